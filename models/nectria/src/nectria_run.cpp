#include "nectria_run.h"

#include "TILMADB32.h"
#include "nectria_season.h"
#include "summary.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/orchard_tables.h"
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
constexpr char kQuestionKeys[] = "Start Date\tFinish Date\tAutoFinishDate";
constexpr char kTitle[] = "Nectria Configure";
constexpr char kHelp[] = "@0007ORVA.CHM";
constexpr int kAnswersBuffer = 1001;
enum Answer { kStart, kFinish, kAutoFinish };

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

// Graph data sets: name, title, number of sets, y-axis style.
struct Graph {
    const char* name;
    const char* title;
    int sets;
    int yAxisStyle;
};
constexpr Graph kGraphs[3] = {
    {"NectA", "ORVA Nectria", 2, 204}, {"NectB", "Temperature", 1, 192}, {"NectC", "Wetness", 1, 195}};

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kRed = 0x020000FF;
constexpr int kGreen = 0x02008000;
constexpr int kTeal = 0x02808000;
constexpr double kAxisMinimum = -1E-80;

// The hint of the two date questions: the range of the archive.
std::string dateHints(TRH_MetDataCallback callback) {
    const orchard::MetReply first = orchard::requestMetData(callback, "", orchard::kColumnNames[0], "F");
    const orchard::MetReply last = orchard::requestMetData(callback, "", orchard::kColumnNames[0], "L");
    const std::string range = std::string("From ") + first.value + " To " + last.value;
    return range + "\t" + range + "\t\t";
}

std::string quickInfo(int level, const char* key) {
    char text[51] = "";
    TDB_QuickInfo(level, key, text, sizeof text);
    return text;
}

struct RunDates {
    int startMinutes = -1;
    int endMinutes = -1; // the finish date + 1 day
    ModelAxis axis;
};

std::optional<RunDates> runDates(const char* answers, TRH_MetDataCallback callback) {
    RunDates dates;
    dates.startMinutes = orchard::minutesOf(quickInfo(kLevelField, "Start Date"));
    std::string finish;
    if (orchard::tabItem(answers, kAutoFinish).starts_with('1')) {
        const orchard::MetReply last = orchard::requestMetData(callback, "", orchard::kColumnNames[0], "l");
        if (orchard::minutesOf(last.dateTime) >= 0) {
            finish = last.dateTime;
            TDB_SetInfo(kLevelField, "Finish Date", finish.c_str());
        }
    }
    if (finish.empty())
        finish = quickInfo(kLevelField, "Finish Date");
    const int finishMinutes = orchard::minutesOf(finish);
    if (dates.startMinutes < 0 || finishMinutes < 0 || finishMinutes + 1440 <= dates.startMinutes)
        return std::nullopt;
    dates.endMinutes = finishMinutes + 1440;
    int year = 0;
    TRH_GetDate(orchard::dateTextOf(dates.startMinutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr,
                nullptr);
    dates.axis = ModelAxis::forYear(year);
    return dates;
}

// Creates the three graphs' data files (left open for the hourly lines) and writes their data set
// descriptions and output records.
void setUpGraphs(const char* stem, const RunDates& dates, std::array<orchard::TextFile, 3>& files) {
    ODM_Reset(stem);
    const int startDay = dates.startMinutes / 1440 * 1440;
    const int points = 24 * static_cast<int>(std::floor(dates.axis.time(dates.endMinutes)) -
                                             std::floor(dates.axis.time(dates.startMinutes)));
    for (int i = 0; i < 3; ++i) {
        const Graph& graph = kGraphs[i];
        files[static_cast<std::size_t>(i)].create(std::string(graph.name) + ".ODD");
        ODS_Open(stem);
        ODS_SetNumPoints(points);
        ODS_SetNumSets(graph.sets);
        ODS_SetXAxisStyle(256);
        ODS_SetAttachXAxis(7 - (1 << i));
        ODS_SetStartDate(startDay);
        ODS_SetStartDateInterval(1440 / 24);
        ODS_SetGraphTitle(graph.title);
        ODS_SetYAxisStyle(graph.yAxisStyle);
        if (i == 0) {
            ODS_SetYAxisMin(0);
            ODS_SetYAxisMax(100);
            const int colours[2] = {kRed, kGreen};
            for (int set = 0; set < 2; ++set) {
                ODS_SetColumnColour(set, colours[set]);
                ODS_SetColumnThickLines(set, 1);
                ODS_SetColumnPattern(set, 75);
            }
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(graph.name);
            GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, " Rots", 0, kRed, 0);
            GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, " Canker", 0, kGreen, 1);
        } else {
            ODS_SetColumnColour(0, kTeal);
        }
        ODS_WriteFile(graph.name);
        ODM_WriteRecord(stem, graph.name, 0, 0, 100, 100);
    }
}

// The day of the start year of a variety's phenology stage; 0 when none is recorded.
int phenologyDay(int stage, int year, const std::string& variety) {
    return static_cast<int>(orchard::findPhenologyDate(stage, year, variety));
}

void writeSummary(const char* stem, const RunDates& dates, const NectriaModel& model) {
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
    const std::string hints = dateHints(callback);
    TDB_SetDlgCellWidth(20);
    return TDB_QueryInfo(0, kTitle, kLevelField, kQuestionCount, kQuestionKeys, nullptr, hints.c_str(),
                         kHelp);
}

int runNectria(const char* stem, TRH_MetDataCallback callback) {
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");
    char answers[kAnswersBuffer] = "";
    const std::string hints = dateHints(callback);
    TDB_SetDlgCellWidth(20);
    if (TDB_GetInfo(0, kTitle, kLevelField, kQuestionCount, kQuestionKeys, answers, hints.c_str(), kHelp) !=
        1)
        return 0;
    const std::optional<RunDates> dates = runDates(answers, callback);
    if (!dates)
        return 0;
    TRH_OpenModelGauge("Processing Nectria");

    const ModelAxis& axis = dates->axis;
    NectriaModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    setUpGraphs(stem, *dates, graphFiles);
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
