// The advice of a model's latest run: finding the run's files, choosing the model's reader and
// telling whether the archive has moved on since the run.

#include "readers.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace tilma::advice {

namespace readers {

// An exact, case-sensitive match against the data set names read from the output record.
bool Run::has(const std::string& name) const {
    return std::any_of(dataSets.begin(), dataSets.end(), [&](const std::string& set) { return set == name; });
}

// Example: start 1000, interval 60, last line with data at index 2 gives lastReading 1000+3*60-1 =
// 1179, the final minute of that line. With 10 points, seasonEnd is 1600, the first minute after
// the axis.
bool lastReadingOf(const std::string& folder, const std::string& graph, ModelAdvice& advice,
                   std::string& error) {
    files::TimeAxis axis;
    std::vector<std::string> lines;
    if (!files::readTimeAxis(folder, graph, axis, error) ||
        !files::readDataLines(folder, graph, lines, error))
        return false;
    // The step multiplies both results, so a zero step would put every reading at the start.
    if (axis.interval <= 0) {
        error = "the data set description " + graph + ".ODS has no time step";
        return false;
    }
    const int last = files::lastLineWithData(lines);
    advice.lastReading = last < 0 ? -1 : axis.start + (last + 1) * axis.interval - 1;
    advice.seasonEnd = axis.start + axis.points * axis.interval;
    return true;
}

// A model without a threshold table, such as the drilling plan, always gets None.
Level levelFor(std::string_view model, double figure) {
    const ThresholdTable* table = thresholdsOf(model);
    return table ? levelOf(*table, figure) : Level::None;
}

std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Two decimals, e.g. 0.456 reads "0.46".
std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The latest spray at or before `before`; among equal minutes the first listed wins, because the
// test is strict.
const Spray* lastSprayBefore(const std::vector<Spray>& sprays, std::int32_t before) {
    const Spray* last = nullptr;
    for (const Spray& spray : sprays)
        if (spray.minutes <= before && (!last || spray.minutes > last->minutes))
            last = &spray;
    return last;
}

bool readTable(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
               ModelAdvice& advice) {
    files::TimeAxis axis;
    std::string error;
    if (!files::readTimeAxis(folder, name, axis, error) || !files::readDataLines(folder, name, lines, error))
        return notRead(advice, error);
    // Fewer rows than the description's points means the table was cut; it is reported as damaged.
    // Extra rows are not checked.
    if (int(lines.size()) < axis.points)
        return notRun(advice,
                      "the table " + name + ".ODD is cut: " + std::to_string(lines.size()) + " of " +
                          std::to_string(axis.points) + " rows",
                      true);
    return true;
}

// Always returns false, so a reader can end with `return notRun(...)`.
bool notRun(ModelAdvice& advice, std::string problem, bool damaged) {
    advice.level = Level::NotRun;
    advice.problem = std::move(problem);
    advice.damaged = damaged;
    return false;
}

// A read error counts as damage only when its text reports a cut file.
bool notRead(ModelAdvice& advice, const std::string& error) {
    return notRun(advice, error, error.find(" is cut") != std::string::npos);
}

bool readGraph(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
               files::TimeAxis& axis, std::string& error) {
    return files::readDataLines(folder, name, lines, error) && files::readTimeAxis(folder, name, axis, error);
}

} // namespace readers

namespace {

using Reader = bool (*)(const readers::Run&, ModelAdvice&);

struct ModelReader {
    std::string_view model;
    Reader read;
};

constexpr ModelReader kReaders[] = {
    {"SCABMOD", readers::scab},   {"FIREMOD", readers::fireblight}, {"NECTMOD", readers::nectria},
    {"MILDMOD", readers::mildew}, {"PSYLLID", readers::psyllid},    {"BEETSOW", readers::beet},
};

// The run's output record file: the one named, else the only .ODM file of the folder.
std::string outputRecordFile(const RunContext& context, std::string& problem) {
    // A named file is looked up ignoring case; an empty result means it is missing.
    if (!context.outputRecordFile.empty()) {
        const std::string found = platform::findPathNoCase(context.outputRecordFile);
        if (found.empty())
            problem = "not run: no output record file " + context.outputRecordFile;
        return found;
    }
    // Exactly one .ODM file is required: none or several give no file and a reason.
    const std::vector<std::string> found = platform::filesWithSuffix(context.folder, ".ODM");
    if (found.size() == 1)
        return platform::joinPath(context.folder, found.front());
    problem = found.empty() ? "not run: no outputs in " + context.folder
                            : "not run: more than one run's outputs in " + context.folder;
    return {};
}

} // namespace

ModelAdvice readAdvice(std::string_view modelStem, const RunContext& context) {
    ModelAdvice advice;
    const auto reader = std::find_if(std::begin(kReaders), std::end(kReaders),
                                     [&](const ModelReader& r) { return r.model == modelStem; });
    // The default level NotRun stays, with the reason in `problem`.
    if (reader == std::end(kReaders)) {
        advice.problem = "no advice for model " + std::string(modelStem);
        return advice;
    }
    const std::string records = outputRecordFile(context, advice.problem);
    if (records.empty())
        return advice;
    readers::Run run{context, {}};
    std::string error;
    // An output record that cannot be read counts as damaged.
    if (!files::readOutputNames(records, run.dataSets, error)) {
        advice.problem = error;
        advice.damaged = true;
        return advice;
    }
    // The reader fills a separate advice, so a failed reader's partial periods and sentence are
    // dropped; only its problem and damage flag carry over.
    ModelAdvice read;
    bool readable = false;
    try {
        // The seam is found inside the try, so its exceptions also end as a damaged NotRun.
        run.seam = readers::forecastSeam(run);
        readable = reader->read(run, read);
    } catch (const std::exception& e) {
        readers::notRun(read, std::string("the run's files could not be read: ") + e.what(), true);
    }
    if (!readable) {
        advice.problem = read.problem;
        advice.damaged = read.damaged;
        return advice;
    }
    advice = std::move(read);
    // The outlook is taken from the reader's periods before the out-of-date check, so an OutOfDate
    // cell still has it.
    advice.outlook = outlookOf(modelStem, advice, run.seam);
    // The season went on when the run stops more than a minute before its season end, or when no
    // end is known. Example: seasonEnd 1600 and lastReading 1599 mean the run used the whole
    // season.
    const bool seasonWentOn = advice.seasonEnd < 0 || advice.lastReading < advice.seasonEnd - 1;
    // Example: newest archive reading 2000, lastReading 1599, seasonEnd 1600: the season did not
    // go on, so the cell is out of date only if the archive was written since the run.
    if (context.newestReading >= 0 && advice.lastReading >= 0 && context.newestReading > advice.lastReading &&
        (seasonWentOn || context.archiveWrittenSinceRun)) {
        advice.problem = "out of date: the archive has readings up to " +
                         files::shortDate(context.newestReading) + ", the run ends at " +
                         files::shortDate(advice.lastReading);
        // Only the level and the problem change; the run's sentence, periods and outlook are kept.
        advice.level = Level::OutOfDate;
    }
    return advice;
}

} // namespace tilma::advice
