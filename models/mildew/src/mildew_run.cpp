#include "mildew_run.h"

#include "TILMADB32.h"
#include "forecast.h"
#include "mildew_season.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/debug_marker.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tilma::mildew {

namespace {

constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;
constexpr int kQuestionCount = 4;
constexpr char kQuestionKeys[] = "Start Date\tFinish Date\tAutoFinishDate\tPMConidia";
constexpr int kShootGrowthStops = 7;
constexpr char kDebugFile[] = "OIDEX.$$$";

// Answers in the order of kQuestionKeys.
enum Answer { kStart, kFinish, kAutoFinish, kConidia };

constexpr orchard::Question kQuestions[kQuestionCount] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
    {"PMConidia", "Powdery Mildew Conidia", 7, "Select the level of powdery mildew conidia in this orchard.",
     "1.High\t2.Moderate\t3.Low"},
};

// The configuration dialog; the hints after the two date questions' are empty.
constexpr orchard::Configuration kConfiguration{"Configure", kQuestionKeys, kQuestionCount, "@0006ORVA.CHM",
                                                "\t\t"};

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

// Creates the three graphs' data files (left open for the daily lines) and writes their data set
// descriptions and output records: one point a day from the start day.
void setUpGraphs(const char* stem, const orchard::Season& season, std::array<orchard::TextFile, 3>& files) {
    ODM_Reset(stem);
    const orchard::GraphAxis axis{season.startMinutes / 1440 * 1440,
                                  static_cast<int>(std::floor(season.axis.time(season.endMinutes)) -
                                                   std::floor(season.axis.time(season.startMinutes))),
                                  1440};
    for (int i = 0; i < 3; ++i) {
        const Graph& graph = kGraphs[i];
        files[static_cast<std::size_t>(i)].create(std::string(graph.name) + ".ODD");
        orchard::openGraph(stem, i, graph.title, graph.sets, graph.yAxisStyle, axis);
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
        orchard::closeGraph(stem, graph.name);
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

void writeSummary(const char* stem, int startYear, const std::string& conidia, const MildewModel& model,
                  bool debug) {
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = orchard::quickInfo(kLevelField, "Name");
    input.conidiaAnswer = conidia;
    input.startYear = startYear;
    const std::vector<orchard::Variety> varieties = orchard::readVarietyTable();
    for (int block = 0; block < blocks; ++block) {
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = orchard::quickInfo(kLevelBlock, "AppleVariety");
        if (const auto variety = orchard::findVariety(varieties, in.variety))
            in.mildewCell = variety->mildew;
        in.fullBloom =
            static_cast<int>(orchard::findPhenologyDate(orchard::kFullBloom, startYear, in.variety));
        in.shootStop = static_cast<int>(orchard::findPhenologyDate(kShootGrowthStops, startYear, in.variety));
        input.blocks.push_back(in);
    }
    const SummaryTable table = buildSummary(input, model.records(), debug);
    if (debug)
        appendDebugLines(table.debugLines);
    orchard::writeTable(stem, "MILDTAB", "Summary Table", table.lines, table.rowCount);
}

} // namespace

void registerConfiguration() {
    orchard::registerQuestions(kQuestions);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::configurationDialog(kConfiguration, callback);
}

int runMildew(const char* stem, TRH_MetDataCallback callback) {
    const bool debug = orchard::debugMarkerPresent();
    std::string answers;
    if (!orchard::runAnswers(kConfiguration, callback, answers))
        return 0;
    TRH_OpenModelGauge("Processing Powdery Mildew");
    const std::optional<orchard::Season> season = orchard::seasonFrom(answers.c_str(), callback);
    if (!season) {
        TRH_CloseModelGauge();
        return 0;
    }

    // Readings every 12 minutes up to 00:00 of the second day after the finish date, so that the
    // model day of the finish date and the one after it have their mornings.
    const double t0 = std::floor(season->axis.time(season->startMinutes));
    const double limit = std::floor(season->axis.time(season->endMinutes)) + 1;
    MildewModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    setUpGraphs(stem, *season, graphFiles);
    MildewSeason days(model, static_cast<int>(t0), [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.infection);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });
    orchard::readSeason(
        season->startMinutes, season->axis, limit, callback,
        [&days](const orchard::Reading& reading) { days.store(reading); },
        [&](double t) { TRH_UpDateModelGauge(static_cast<int>((t - t0) * 100 / (limit - t0))); });
    days.finish();
    for (orchard::TextFile& file : graphFiles)
        file.close();
    writeSummary(stem, season->axis.startYear, orchard::tabItem(answers.c_str(), kConidia), model, debug);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::mildew
