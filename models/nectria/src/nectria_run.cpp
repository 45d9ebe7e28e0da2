#include "nectria_run.h"

#include "TILMADB32.h"
#include "nectria_season.h"
#include "summary.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/hourly_graphs.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace tilma::nectria {

namespace {

using orchard::ModelAxis;

constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;

constexpr int kAutoFinish = 2; // the answer of "AutoFinishDate", the third question

constexpr orchard::Question kQuestions[] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
};
constexpr orchard::ConfigurationDialog kConfiguration = {"Nectria Configure", kQuestions, "@0007ORVA.CHM"};

// The phenology stages the summary looks up beside full bloom: 10 %, 50 % and 90 % leaf fall.
constexpr int kLeafFallStages[] = {9, 10, 11};

// The y axes say what they count; the wetness bars (1 for a wet hour) have their scale like the others.
constexpr std::array<orchard::HourlyGraph, 3> kGraphs = {
    {{"NectA", "ORVA Nectria", 2, 204, "% infection"},
     {"NectB", "Temperature", 1, 192, orchard::kCelsiusScale},
     {"NectC", "Wetness", 1, 192, ""}}};
constexpr orchard::Legend kLegends[] = {{" Rots", 0}, {" Canker", 1}};

// The day of the start year of a variety's phenology stage; 0 when none is recorded.
int phenologyDay(int stage, int year, const std::string& variety) {
    return static_cast<int>(orchard::findPhenologyDate(stage, year, variety));
}

void writeSummary(const char* stem, const ModelAxis& axis, const NectriaModel& model) {
    using orchard::quickInfo;
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = quickInfo(kLevelField, "Name");
    input.januaryFirstMinutes = axis.originMinutes + 1440;
    for (int block = 0; block < blocks; ++block) {
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = quickInfo(kLevelBlock, "AppleVariety");
        in.days.fullBloom = phenologyDay(orchard::kFullBloom, axis.startYear, in.variety);
        for (std::size_t stage = 0; stage < in.days.leafFall.size(); ++stage)
            in.days.leafFall[stage] = phenologyDay(kLeafFallStages[stage], axis.startYear, in.variety);
        input.blocks.push_back(in);
    }
    const SummaryTable table = buildSummary(input, model);
    orchard::writeSummaryTable(stem, "NECTTAB", table.lines, 5, table.rowCount);
    // The forecasts are worked out for every run: their debug file is always written.
    orchard::TextFile debug;
    debug.create(kDebugFile);
    for (const std::string& line : table.debug)
        debug.line(line);
    debug.close();
}

} // namespace

void registerConfiguration() {
    orchard::registerQuestions(kConfiguration);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::showConfiguration(kConfiguration, callback);
}

int runNectria(const char* stem, TRH_MetDataCallback callback) {
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");
    const std::optional<std::string> configuration = orchard::readConfiguration(kConfiguration, callback);
    if (!configuration)
        return 0;
    // The dates are the field's answers as stored, the finish date moved to the archive's end first
    // when that is asked for.
    const std::optional<orchard::SeasonDates> season = orchard::seasonDates(
        orchard::quickInfo(kLevelField, "Start Date"), orchard::quickInfo(kLevelField, "Finish Date"),
        orchard::tabItem(configuration->c_str(), kAutoFinish), callback);
    if (!season)
        return 0;
    TRH_OpenModelGauge("Processing Nectria");

    const ModelAxis axis = ModelAxis::forMinutes(season->startMinutes);
    NectriaModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    orchard::setUpHourlyGraphs(stem, *season, kGraphs, kLegends, graphFiles);
    const int firstDay = static_cast<int>(std::floor(axis.time(season->startMinutes)));
    NectriaSeason nectria(model, firstDay, [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.infection);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });
    // The run reads on to the first reading after the day that follows the finish date.
    orchard::readSeason(
        *season, callback,
        [&nectria, &axis](int minutes, orchard::Reading& reading) {
            reading.time = axis.time(minutes);
            nectria.store(reading);
        },
        orchard::SeasonWalk::ThroughNextDay);
    nectria.finish();
    model.close();
    writeSummary(stem, axis, model);
    for (orchard::TextFile& file : graphFiles)
        file.close();
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::nectria
