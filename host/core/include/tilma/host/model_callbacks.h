#pragma once

#include "TILMADB32.h"

#include <string>

// The current model's callbacks as the host hands them to the database library: the question dialogs
// and the answer check call CheckStatus and CheckRange, the event dialog AddEvent, the block dialog
// the model's form exports. Each routine calls <Models>/<stem>.DLL as the process's plug-in catalogue
// holds it (loaded once, not for each call: a question dialog calls CheckStatus at every edit); a
// model without the export answers as one that accepts everything.
namespace tilma::host {

struct ModelCallbacks {
    TDB_CheckStatusRoutine checkStatus;
    TDB_CheckRangeRoutine checkRange;
    TDB_AddEventRoutine addEvent;
    TDB_FormRoutine form;
};

// Makes the plug-in of `modelStem` the one the routines call and hands them to the database library;
// an empty stem takes them back (the library then calls no model).
void registerModelCallbacks(const std::string& modelStem);

// The routines the host hands over.
const ModelCallbacks& modelCallbacks();

} // namespace tilma::host
