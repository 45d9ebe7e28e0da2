#pragma once

#include "tilma/host/host_state.h"

#include <string>
#include <vector>

// What the host remembers from one start to the next in TILMA.INI: the current farm, field and model
// ([Defaults] Farm, Field, Model) and, per model, the field last used with it ([Last Fields]).
namespace tilma::host {

struct RememberedSelection {
    std::string farmKey;
    std::string fieldKey;
    std::string modelStem;
};

// Writes the selection's farm, field and model; a field and model together also become the model's
// last field.
void rememberSelection(const CurrentSelection& selection);
RememberedSelection rememberedSelection();

// The field last used with `modelStem`; empty when there is none.
std::string lastFieldOfModel(const std::string& modelStem);

// Makes `fieldKey` the current field, with its farm and archive from the register. False (and the
// selection unchanged) when the register has no such field.
bool selectRegisteredField(const std::string& fieldKey);

// The current field and model have a compiled report in the report medium now chosen.
bool selectionHasReport();

} // namespace tilma::host
