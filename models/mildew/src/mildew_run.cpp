#include "mildew_run.h"

#include "TILMADB32.h"
#include "forecast.h"
#include "mildew_season.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/debug_marker.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/text_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace tilma::mildew {

namespace {

using orchard::ModelAxis;

constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;
constexpr int kQuestionCount = 4;
constexpr char kQuestionKeys[] = "Start Date\tFinish Date\tAutoFinishDate\tPMConidia";
constexpr char kTitle[] = "Configure";
constexpr char kHelp[] = "@0006ORVA.CHM";
constexpr int kAnswersBuffer = 1001;
constexpr int kShootGrowthStops = 7;
constexpr char kDebugFile[] = "OIDEX.$$$";

// Answers in the order of kQuestionKeys.
enum Answer { kStart, kFinish, kAutoFinish, kConidia };

struct Question {
    const char* key;
    const char* caption;
    int type;
    const char* help;
    const char* choices;
};
constexpr Question kQuestions[kQuestionCount] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
    {"PMConidia", "Powdery Mildew Conidia", 7, "Select the level of powdery mildew conidia in this orchard.",
     "1.High\t2.Moderate\t3.Low"},
};

// Graph data sets: name, title, number of sets, y-axis style.
struct Graph {
    const char* name;
    const char* title;
    int sets;
    int yAxisStyle;
};
constexpr Graph kGraphs[3] = {{"MildewA", "ORVA Powdery Mildew", 2, 204},
                              {"MildewB", "Min / Max Temperatures", 2, 192},
                              {"MildewC", "Hours of Wetness", 1, 192}};

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kRed = 0x020000FF;
constexpr int kGreen = 0x02008000;
constexpr int kBlue = 0x02FF0000;
constexpr int kMagenta = 0x02FF00FF;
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

// The run's dates, read from the answers.
struct RunSettings {
    int startMinutes = -1;
    int endMinutes = -1; // the finish date + 1 day
    std::string conidia;
    ModelAxis axis;
};

std::optional<RunSettings> settingsFrom(const char* answers, TRH_MetDataCallback callback) {
    RunSettings settings;
    settings.startMinutes = orchard::minutesOf(orchard::tabItem(answers, kStart));
    std::string finish = orchard::tabItem(answers, kFinish);
    if (orchard::tabItem(answers, kAutoFinish).starts_with('1')) {
        const orchard::MetReply last = orchard::requestMetData(callback, "", orchard::kColumnNames[0], "l");
        if (orchard::minutesOf(last.dateTime) >= 0) {
            finish = last.dateTime;
            TDB_SetInfo(kLevelField, "Finish Date", finish.c_str());
        }
    }
    const int finishMinutes = orchard::minutesOf(finish);
    if (settings.startMinutes < 0 || finishMinutes < 0 || finishMinutes + 1440 <= settings.startMinutes)
        return std::nullopt;
    settings.endMinutes = finishMinutes + 1440;
    settings.conidia = orchard::tabItem(answers, kConidia);
    int year = 0;
    TRH_GetDate(orchard::dateTextOf(settings.startMinutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr,
                nullptr);
    settings.axis = ModelAxis::forYear(year);
    return settings;
}

// Creates the three graphs' data files (left open for the daily lines) and writes their data set
// descriptions and output records.
void setUpGraphs(const char* stem, const RunSettings& settings, std::array<orchard::TextFile, 3>& files) {
    ODM_Reset(stem);
    const int startDay = settings.startMinutes / 1440 * 1440;
    const int points = static_cast<int>(std::floor(settings.axis.time(settings.endMinutes)) -
                                        std::floor(settings.axis.time(settings.startMinutes)));
    for (int i = 0; i < 3; ++i) {
        const Graph& graph = kGraphs[i];
        files[static_cast<std::size_t>(i)].create(std::string(graph.name) + ".ODD");
        ODS_Open(stem);
        ODS_SetNumPoints(points);
        ODS_SetNumSets(graph.sets);
        ODS_SetXAxisStyle(256);
        ODS_SetStartDate(startDay);
        ODS_SetStartDateInterval(1440);
        ODS_SetAttachXAxis(7 - (1 << i));
        ODS_SetGraphTitle(graph.title);
        ODS_SetYAxisStyle(graph.yAxisStyle);
        if (i == 0) {
            ODS_SetYAxisMin(0);
            ODS_SetYAxisMax(100);
            const int colours[2] = {kGreen, kMagenta};
            for (int set = 0; set < 2; ++set) {
                ODS_SetColumnColour(set, colours[set]);
                ODS_SetColumnThickLines(set, 1);
                ODS_SetColumnPattern(set, 100);
            }
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(graph.name);
            GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, " Infection", 0, kGreen, 0);
            GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, " Sporulation", 0, kMagenta, 1);
        } else if (i == 1) {
            ODS_SetColumnColour(0, kRed);
            ODS_SetColumnColour(1, kBlue);
        } else {
            ODS_SetColumnColour(0, kTeal);
            ODS_SetColumnPattern(0, 10);
        }
        ODS_WriteFile(graph.name);
        ODM_WriteRecord(stem, graph.name, 0, 0, 100, 100);
    }
}

// The debug file collects the forecasts of every run and block.
void appendDebugLines(const std::vector<std::string>& lines) {
    std::FILE* file = std::fopen(kDebugFile, "ab");
    if (!file)
        return;
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
}

void writeSummary(const char* stem, const RunSettings& settings, const MildewModel& model, bool debug) {
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = quickInfo(kLevelField, "Name");
    input.conidiaAnswer = settings.conidia;
    input.startYear = settings.axis.startYear;
    const std::vector<orchard::Variety> varieties = orchard::readVarietyTable();
    for (int block = 0; block < blocks; ++block) {
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = quickInfo(kLevelBlock, "AppleVariety");
        if (const auto variety = orchard::findVariety(varieties, in.variety))
            in.mildewCell = variety->mildew;
        in.fullBloom =
            static_cast<int>(orchard::findPhenologyDate(orchard::kFullBloom, input.startYear, in.variety));
        in.shootStop =
            static_cast<int>(orchard::findPhenologyDate(kShootGrowthStops, input.startYear, in.variety));
        input.blocks.push_back(in);
    }
    const SummaryTable table = buildSummary(input, model.records(), debug);
    if (debug)
        appendDebugLines(table.debugLines);
    orchard::TextFile file;
    file.create("MILDTAB.ODD");
    for (const std::string& line : table.lines)
        file.line(line);
    file.close();
    ODS_Open(stem);
    ODS_SetGraphTitle("Summary Table");
    ODS_SetNumSets(4);
    ODS_SetNumPoints(table.rowCount);
    ODS_WriteFile("MILDTAB");
    ODM_WriteRecord(stem, "MILDTAB", 0, 0, 100, 100);
}

} // namespace

void registerConfiguration() {
    for (const Question& q : kQuestions) {
        TDB_Register(kLevelField, q.key, q.caption, q.help, "", q.type, 0, 0.0, 0.0);
        if (q.choices)
            TDB_Register(kLevelField, q.key, q.choices, "", "", 1007, 0, 0.0, 0.0);
    }
}

int configurationDialog(TRH_MetDataCallback callback) {
    const std::string hints = dateHints(callback);
    TDB_SetDlgCellWidth(20);
    return TDB_QueryInfo(0, kTitle, kLevelField, kQuestionCount, kQuestionKeys, nullptr, hints.c_str(),
                         kHelp);
}

int runMildew(const char* stem, TRH_MetDataCallback callback) {
    const bool debug = orchard::debugMarkerPresent();
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");

    char answers[kAnswersBuffer] = "";
    const std::string hints = dateHints(callback);
    TDB_SetDlgCellWidth(20);
    if (TDB_GetInfo(0, kTitle, kLevelField, kQuestionCount, kQuestionKeys, answers, hints.c_str(), kHelp) !=
        1)
        return 0;
    TRH_OpenModelGauge("Processing Powdery Mildew");
    const std::optional<RunSettings> settings = settingsFrom(answers, callback);
    if (!settings) {
        TRH_CloseModelGauge();
        return 0;
    }

    const ModelAxis& axis = settings->axis;
    const double t0 = std::floor(axis.time(settings->startMinutes));
    const double limit = std::floor(axis.time(settings->endMinutes)) + 1;
    MildewModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    setUpGraphs(stem, *settings, graphFiles);
    MildewSeason season(model, static_cast<int>(t0), [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.infection);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });

    // Readings every 12 minutes up to 00:00 of the second day after the finish date, so that the
    // model day of the finish date and the one after it have their mornings.
    std::string start = orchard::dateTextOf(settings->startMinutes);
    char date[32] = "";
    start.copy(date, 19);
    for (;;) {
        const double t = axis.time(TRH_DateToMinutes(date));
        if (t > limit)
            break;
        orchard::Reading reading;
        if (orchard::readColumns(date, callback, reading)) {
            reading.time = t;
            season.store(reading);
        }
        TRH_UpDateModelGauge(static_cast<int>((t - t0) * 100 / (limit - t0)));
        TRH_IncDateTime(date, date, 12);
    }
    season.finish();
    for (orchard::TextFile& file : graphFiles)
        file.close();
    writeSummary(stem, *settings, model, debug);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::mildew
