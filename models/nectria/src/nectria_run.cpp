#include "nectria_run.h"

#include "TILMADB32.h"
#include "nectria_season.h"
#include "summary.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/frame.h"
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
constexpr int kQuestionCount = 3;
constexpr orchard::Configuration kConfiguration = {
    "Nectria Configure", kQuestionCount, "Start Date\tFinish Date\tAutoFinishDate", "@0007ORVA.CHM"};
constexpr int kAnswersBuffer = 1001;
constexpr int kAutoFinish = 2; // the answer of "AutoFinishDate"

struct Question {
    const char* key;
    const char* caption;
    int type;
    const char* help;
};
constexpr Question kQuestions[kQuestionCount] = {
    {"Start Date", "Starting Date", 5, "Date to start the model."},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model."},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data."},
};

// The phenology stages the summary looks up: full bloom, then 10 %, 50 % and 90 % leaf fall.
constexpr int kLeafFallStages[] = {9, 10, 11};

constexpr std::array<orchard::HourlyGraph, 3> kGraphs = {
    {{"NectA", "ORVA Nectria", 2, 204}, {"NectB", "Temperature", 1, 192}, {"NectC", "Wetness", 1, 195}}};
constexpr orchard::Legend kLegends[] = {{" Rots", 0}, {" Canker", 1}};

// The day of the start year of a variety's phenology stage; 0 when none is recorded.
int phenologyDay(int stage, int year, const std::string& variety) {
    return static_cast<int>(orchard::findPhenologyDate(stage, year, variety));
}

void writeSummary(const char* stem, const orchard::RunDates& dates, const NectriaModel& model) {
    using orchard::quickInfo;
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = quickInfo(kLevelField, "Name");
    input.januaryFirstMinutes = dates.axis.originMinutes + 1440;
    const int year = dates.axis.startYear;
    for (int block = 0; block < blocks; ++block) {
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = quickInfo(kLevelBlock, "AppleVariety");
        in.days.fullBloom = phenologyDay(orchard::kFullBloom, year, in.variety);
        for (std::size_t stage = 0; stage < in.days.leafFall.size(); ++stage)
            in.days.leafFall[stage] = phenologyDay(kLeafFallStages[stage], year, in.variety);
        input.blocks.push_back(in);
    }
    const SummaryTable table = buildSummary(input, model);
    orchard::TextFile file;
    file.create("NECTTAB.ODD");
    for (const std::string& line : table.lines)
        file.line(line);
    file.close();
    // The forecasts are worked out for every run: their debug file is always written.
    orchard::TextFile debug;
    debug.create(kDebugFile);
    for (const std::string& line : table.debug)
        debug.line(line);
    debug.close();
    ODS_Open(stem);
    ODS_SetGraphTitle("Summary Table");
    ODS_SetNumSets(5);
    ODS_SetNumPoints(table.rowCount);
    ODS_WriteFile("NECTTAB");
    ODM_WriteRecord(stem, "NECTTAB", 0, 0, 100, 100);
}

} // namespace

void registerConfiguration() {
    for (const Question& q : kQuestions)
        TDB_Register(kLevelField, q.key, q.caption, q.help, "", q.type, 0, 0.0, 0.0);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::askConfiguration(kConfiguration, callback);
}

int runNectria(const char* stem, TRH_MetDataCallback callback) {
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");
    char answers[kAnswersBuffer] = "";
    if (!orchard::readConfiguration(kConfiguration, callback, answers))
        return 0;
    const std::optional<orchard::RunDates> dates = orchard::runDates(
        orchard::quickInfo(kLevelField, "Start Date"), orchard::quickInfo(kLevelField, "Finish Date"),
        orchard::tabItem(answers, kAutoFinish).starts_with('1'), callback);
    if (!dates)
        return 0;
    TRH_OpenModelGauge("Processing Nectria");

    const ModelAxis& axis = dates->axis;
    NectriaModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    orchard::setUpHourlyGraphs(stem, *dates, kGraphs, kLegends, graphFiles);
    NectriaSeason season(model, [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.infection);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });

    // The run reads on to the first reading after the day that follows the finish date.
    const double t0 = std::floor(axis.time(dates->startMinutes));
    const double limit = std::floor(axis.time(dates->endMinutes)) + 1;
    char date[32] = "";
    orchard::dateTextOf(dates->startMinutes).copy(date, 19);
    double t = t0;
    do {
        t = axis.time(TRH_DateToMinutes(date));
        orchard::Reading reading;
        if (orchard::readColumns(date, callback, reading)) {
            reading.time = t;
            season.store(reading);
        }
        TRH_UpDateModelGauge(static_cast<int>((t - t0) * 100 / (limit - t0)));
        TRH_IncDateTime(date, date, 12);
    } while (t <= limit);
    season.finish();
    model.close();
    writeSummary(stem, *dates, model);
    for (orchard::TextFile& file : graphFiles)
        file.close();
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::nectria
