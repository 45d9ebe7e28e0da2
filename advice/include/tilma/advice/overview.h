#pragma once

#include "tilma/advice/model_advice.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every field and every model run for it, on one page: per farm a row per field, a cell per model with
// the advice of the model's latest run (kept beside its report), the field's sprays and the newest
// reading of its archive. The host's overview window and the overview pages present this; they compute
// nothing of their own.
namespace tilma::advice {

struct OverviewCell {
    std::string modelId;   // "SCABMOD"
    std::string modelName; // as the register names it
    int reportNumber = 0;
    std::string runFolder; // where the run's files are kept
    ModelAdvice advice;
};

struct OverviewField {
    std::string fieldId, fieldName;
    std::vector<Spray> sprays;       // oldest first
    std::vector<OverviewCell> cells; // in the overview's column order, only the models run for it
    const OverviewCell* cell(std::string_view modelId) const;
};

struct OverviewFarm {
    std::string farmId, farmName;
    std::vector<OverviewField> fields;
};

struct Overview {
    std::vector<OverviewFarm> farms;
    std::vector<std::string> models;     // the columns: model IDs, the advised models' order first
    std::vector<std::string> modelNames; // their names, in the same order
    std::vector<std::string> problems;   // "<field> / <model>: <reason>" for each damaged cell
};

// Reads the overview from the connected register, the kept runs in the Reports folder and the archives
// in the Sites folder. Per farm, a row per field that is answered for a model or has a report; per field,
// a cell per such model ("not run" where it has no report). nullopt with the reason when the register's
// reports, farms or fields cannot be read.
std::optional<Overview> readOverview(std::string& error);

// The advised models the field is answered for: those whose field questions that mark it set up for
// the model have an answer in the register (a season's start, a variety, a year ...). The field
// becomes the database library's current one.
std::vector<std::string> modelsAnsweredFor(const std::string& farmId, const std::string& fieldId);

// The sprays in a field's diary, oldest first. The database library lists the events of its current
// field: the field becomes current (the caller gives its own context back when it has one).
std::vector<Spray> fieldSprays(const std::string& fieldId);

// The latest spray of a list, or nullptr.
const Spray* lastSpray(const std::vector<Spray>& sprays);

// The parts of a cell every presentation shows, in order: a heading and the text of one cell. The
// presentations lay out these parts and nothing else, so a part added here shows everywhere.
// A presentation that shows no headings puts the heading before a `headed` part's text
// ("Weather: to 2 Dec 00:59"): that text goes on from its heading.
struct CellPart {
    std::string_view heading;
    std::string (*text)(const OverviewCell& cell);
    bool headed = false;
};
std::span<const CellPart> cellParts();

} // namespace tilma::advice
