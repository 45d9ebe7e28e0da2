#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a model's latest run says for a field today, read from the files the run left (its output
// record file, data sets and tables), in a grower's words. It never recomputes a model: every figure
// comes from what the model wrote.
namespace tilma::advice {

// The answer of one cell of the overview, from the worst down to "no answer".
enum class Level { None, Low, Moderate, High, NotRun, OutOfDate };

// "none", "low", "moderate", "high", "not run", "out of date".
std::string_view levelName(Level level);

// A spray recorded in the field's diary: when, with what, and of which kind.
struct Spray {
    std::int32_t minutes = 0; // minute count (dates and times of the suite)
    std::string product;
    std::string kind; // "protectant", "curative" or "other"
};

// What a reader is given besides the run's files.
struct RunContext {
    std::string folder;                  // where the run's files are (Sites, or a kept copy of them)
    std::string outputRecordFile;        // the run's .ODM file; empty: the one file *.ODM in `folder`
    std::int32_t newestReading = -1;     // minute count of the archive's newest reading; -1: unknown
    bool archiveWrittenSinceRun = false; // the archive file changed after the run's files were written
    std::vector<Spray> sprays;           // the field's sprays, in any order
};

// One period behind an answer: an infection period, a day, a spray window.
struct Period {
    std::int32_t start = 0; // minute count
    std::string what;       // "leaf infection", "blossom infection r02", "selective spray window" ...
    double figure = 0;      // the model's figure for it (forecast %, class, disease forecast ...)
    Level level = Level::None;
};

// What the run's forecast hours say, up to three days after the seam (the first forecast hour): the
// level of the periods there, by the same table as the cell's level, and one sentence.
struct Outlook {
    std::int32_t forecastFrom = -1; // minute count of the seam; -1: the run read no forecast
    int days = 0;                   // the days after the seam the outlook covers (1 to 3)
    Level level = Level::None;
    std::string sentence; // "Scab infection likely on Thu 14 from rain in the forecast."
};

struct ModelAdvice {
    Level level = Level::NotRun;
    std::string sentence;          // one sentence in plain words
    std::int32_t lastReading = -1; // minute count of the last weather reading the run used; -1: none
    std::int32_t seasonEnd = -1;   // where the run's season ends: later readings cannot change the run
    std::vector<Period> periods;   // the periods behind the answer, oldest first
    std::string problem;           // why there is no level: no run, a damaged file, newer readings
    bool damaged = false;          // a file of the run could not be read as the model writes it
    Outlook outlook;               // the days after the seam, where the run read forecast weather
};

// The advice of model `modelStem` ("SCABMOD", "FIREMOD", "NECTMOD", "MILDMOD", "PSYLLID", "BEETSOW")
// from the run's files. A missing run gives NotRun with the reason; a damaged or cut file gives NotRun,
// damaged set and the reader's message in `problem`; readings in the archive newer than the run's last
// give OutOfDate, with the run's own sentence kept, when the run's season went on after its last
// reading or the archive was written since the run (a past season over an unchanged archive stays). A model
// without a reader gives NotRun.
ModelAdvice readAdvice(std::string_view modelStem, const RunContext& context);

// The outlook of a model's advice whose run read forecast weather from `forecastFrom` (minute count of
// the seam; -1: none): the periods that start within three days of it, up to the run's last reading.
// A daily model's period counts when its day reaches past the seam.
Outlook outlookOf(std::string_view modelStem, const ModelAdvice& advice, std::int32_t forecastFrom);

// The models that have a reader, in the overview's column order.
std::span<const std::string_view> advisedModels();

// One row of a model's threshold table: a figure of at least `from` gives `level`.
struct Threshold {
    double from;
    Level level;
    std::string_view reason;
};

// What turns a model's figure into a level, lowest first, and what the figure is ("forecast % of
// scabbed leaves"). Empty for a model without levels (the drilling plan).
struct ThresholdTable {
    std::string_view model;
    std::string_view figure;
    std::span<const Threshold> rows;
};
std::span<const ThresholdTable> thresholdTables();
const ThresholdTable* thresholdsOf(std::string_view modelStem);

// The level a figure reaches in a table: the last row whose `from` it reaches, None below the first.
Level levelOf(const ThresholdTable& table, double figure);

} // namespace tilma::advice
