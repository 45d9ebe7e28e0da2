/*
 * Runs the scab model for one field. The saved answers become the run's dates, spore choice,
 * summer window and model axis, and three hourly graph files are opened. Every weather reading
 * from start to finish is timed on that axis and stored in a ScabSeason, which steps the ScabModel
 * and writes each hour's graph lines. After the last partial day is stepped, the model and graph
 * files are closed, and a summary table is built from the model's infection records for each block
 * that can be made active.
 */
#include "scab_run.h"

#include "TILMADB32.h"
#include "debug_dump.h"
#include "scab_season.h"
#include "summary.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/debug_marker.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/hourly_graphs.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tilma::scab {

namespace {

using orchard::ModelAxis;

// Answers in the order of the questions.
enum Answer { kStart, kFinish, kAutoFinish, kSpores, kSummerStart, kSummerFinish, kAscospore };

// The Answer values pick answers by position, so a question added or moved here must move its
// Answer entry too; the last field lists the tab-separated choices offered, null where there are
// none.
constexpr orchard::Question kQuestions[] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
    {"ScabSpore", "Scab Inoculum", 7, "Select the spore type(s) included in models.",
     "Conidia\tAscospore\tBoth"},
    {"SummerStart Date", "Summer Time Start Date", 5, "Enter the date of the first day of summer.", nullptr},
    {"SummerFinish Date", "Summer Time Finish Date", 5, "Enter the date of the last day of summer.", nullptr},
    {"ScabAscospore", "Scab Ascospore", 7, "Select the level of scab ascospore dose in this orchard.",
     "1.High\t2.Low"},
};
constexpr orchard::ConfigurationDialog kConfiguration = {"Scab Configure", kQuestions, "@0005ORVA.CHM"};

// The y axes say what they count; the wetness bars (1 for a wet hour) have their scale like the others.
constexpr std::array<orchard::HourlyGraph, 3> kGraphs = {
    {{"ScabA", "ORVA Leaf Scab", 3, 204, "% infection"},
     {"ScabB", "Temperature", 1, 192, orchard::kCelsiusScale},
     {"ScabC", "Wetness", 1, 192, ""}}};

// The run's dates and choices, read from the answers.
struct RunSettings {
    int startMinutes = -1;
    int endMinutes = -1; // the finish date + 1 day
    SporeSelection spores;
    std::optional<SummerWindow> summer;
    std::string ascospore;
    // Built from the start date's year, so the whole season is timed on the axis of the year it
    // starts in.
    ModelAxis axis;
};

// Returns nothing when seasonDates gives no season, and runScab then ends without output; the
// start and finish, including the automatic finish, come from seasonDates.
std::optional<RunSettings> settingsFrom(const char* answers, TRH_MetDataCallback callback) {
    const std::optional<orchard::SeasonDates> season =
        orchard::seasonDates(orchard::tabItem(answers, kStart), orchard::tabItem(answers, kFinish),
                             orchard::tabItem(answers, kAutoFinish), callback);
    if (!season)
        return std::nullopt;
    RunSettings settings;
    settings.startMinutes = season->startMinutes;
    settings.endMinutes = season->endMinutes;
    settings.spores = SporeSelection::fromAnswer(orchard::tabItem(answers, kSpores).c_str());
    settings.ascospore = orchard::tabItem(answers, kAscospore);
    int year = 0;
    // Only the year is asked for; it fixes the axis that every later time and day number of the
    // run is measured on.
    TRH_GetDate(orchard::dateTextOf(settings.startMinutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr,
                nullptr);
    settings.axis = ModelAxis::forYear(year);
    const int summerStart = orchard::minutesOf(orchard::tabItem(answers, kSummerStart));
    const int summerFinish = orchard::minutesOf(orchard::tabItem(answers, kSummerFinish));
    // A summer date that minutesOf cannot read gives a negative count and leaves the window unset;
    // each bound is floored, so any hour of a day gives the same day number as its midnight.
    if (summerStart >= 0 && summerFinish >= 0)
        settings.summer = SummerWindow{std::floor(settings.axis.time(summerStart)),
                                       std::floor(settings.axis.time(summerFinish))};
    return settings;
}

// Creates the three graphs' data files (left open for the hourly lines) and writes their data set
// descriptions and output records, with a legend for each spore type in the run.
void setUpGraphs(const char* stem, const RunSettings& settings, std::array<orchard::TextFile, 3>& files) {
    // Numbered 0 to 2 in the same order as the three infection columns of each ScabA line; without
    // conidia only the two ascospore legends are added.
    std::vector<orchard::Legend> legends;
    if (settings.spores.conidia)
        legends.push_back({" Conidia", 0});
    if (settings.spores.ascospores) {
        legends.push_back({" Ascospore Light", 1});
        legends.push_back({" Ascospore Night", 2});
    }
    orchard::setUpHourlyGraphs(stem, {settings.startMinutes, settings.endMinutes}, kGraphs, legends, files);
}

void writeSummary(const char* stem, const RunSettings& settings, const ScabModel& model) {
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = orchard::quickInfo(2, "Name");
    input.ascosporeAnswer = settings.ascospore;
    input.startYear = settings.axis.startYear;
    char today[32] = "";
    TRH_CurrentTime(today);
    input.now = elapsedTimeNow(settings.axis, orchard::minutesOf(today), settings.endMinutes);
    const std::vector<orchard::Variety> varieties = orchard::readVarietyTable();
    for (int block = 0; block < blocks; ++block) {
        // A block that cannot be made active is left out of the table; the others still get their
        // rows.
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = orchard::quickInfo(3, "AppleVariety");
        in.conidia = orchard::quickInfo(3, "ScabConidia");
        // leafScab stays empty for a variety not in the variety table, which the summary heads as
        // Unknown and forecasts as highly susceptible.
        if (const auto variety = orchard::findVariety(varieties, in.variety))
            in.leafScab = variety->leafScab;
        // A bloom date of 0 counts as none found; the block then gets only a "not available" line
        // in the fruit section.
        if (const double bloom = orchard::findPhenologyDate(orchard::kFullBloom, 0, in.variety); bloom != 0)
            in.fullBloom = bloom;
        input.blocks.push_back(in);
    }
    const SummaryTable table = buildSummary(input, model.records(), settings.spores);
    orchard::writeSummaryTable(stem, "SCABTAB", table.lines, 4, table.rowCount, "Scab Summary Table");
}

} // namespace

void registerConfiguration() {
    orchard::registerQuestions(kConfiguration);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::showConfiguration(kConfiguration, callback);
}

// Returns 0 when the answers cannot be read or give no season, and 2 after a full run; once
// opened, the gauge is closed on both later paths.
int runScab(const char* stem, TRH_MetDataCallback callback) {
    const bool debug = orchard::debugMarkerPresent();
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");

    const std::optional<std::string> configuration = orchard::readConfiguration(kConfiguration, callback);
    if (!configuration)
        return 0;
    TRH_OpenModelGauge("Processing Scab");
    const std::optional<RunSettings> settings = settingsFrom(configuration->c_str(), callback);
    if (!settings) {
        TRH_CloseModelGauge();
        return 0;
    }

    const ModelAxis& axis = settings->axis;
    ScabModel model(axis.startYear, settings->spores, settings->summer);
    std::array<orchard::TextFile, 3> graphFiles;
    setUpGraphs(stem, *settings, graphFiles);
    const int firstDay = static_cast<int>(std::floor(axis.time(settings->startMinutes)));
    // Each finished hour writes one line to each graph file, in the order of kGraphs: infection,
    // temperature, wetness.
    ScabSeason season(model, settings->spores, firstDay, [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.leafScab);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });

    orchard::readSeason({settings->startMinutes, settings->endMinutes}, callback,
                        [&season, &axis](int minutes, orchard::Reading& reading) {
                            reading.time = axis.time(minutes);
                            season.store(reading);
                        });
    // Without this, the hours of a last day that the weather does not complete would never be
    // stepped or written to the graphs.
    season.finish();
    model.close();
    if (debug)
        writeDebugDump(model);
    // Closed only after finish, since finish still writes lines through the sink.
    for (orchard::TextFile& file : graphFiles)
        file.close();
    writeSummary(stem, *settings, model);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::scab
