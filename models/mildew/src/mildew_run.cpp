/*
 * Connects the mildew model to the orchard framework: its configuration questions, its run and its
 * outputs. runMildew reads the answers and works out the season dates. It then sets up the three
 * daily graphs and passes each weather reading to a MildewSeason, which feeds model days to the
 * model and daily lines to the open graph files. After the readings it finishes the season, closes
 * the files, and builds the summary table from the model's records and the database's blocks. The
 * gauge, opened once the configuration has been read, is closed on both later returns.
 */
#include "mildew_run.h"

#include "TILMADB32.h"
#include "forecast.h"
#include "mildew_season.h"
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
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tilma::mildew {

namespace {

constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;
// Phenology stage passed to findPhenologyDate, as orchard::kFullBloom is for full bloom.
constexpr int kShootGrowthStops = 7;
constexpr char kDebugFile[] = "OIDEX.$$$";

// Answers in the order of the questions.
enum Answer { kStart, kFinish, kAutoFinish, kConidia };

// The order must match the Answer enum, since each answer is taken by that index from the
// tab-separated reply.
constexpr orchard::Question kQuestions[] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatic Finish Date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
    {"PMConidia", "Powdery Mildew Conidia", 7, "Select the level of powdery mildew conidia in this orchard.",
     "1.High\t2.Moderate\t3.Low"},
};
constexpr orchard::ConfigurationDialog kConfiguration = {"Configure", kQuestions, "@0006ORVA.CHM"};

// The y axes say what they count.
constexpr std::array<orchard::DailyGraph, 3> kGraphs = {
    {{"MildewA", "ORVA Powdery Mildew", 2, 204, "%"},
     {"MildewB", "Min / Max Temperatures", 2, 192, orchard::kCelsiusScale},
     {"MildewC", "Hours of Wetness", 1, 192, ""}}};

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kRed = 0x020000FF;
constexpr int kGreen = 0x02008000;
constexpr int kBlue = 0x02FF0000;
constexpr int kMagenta = 0x02FF00FF;
constexpr int kTeal = 0x02808000;
// Legends stand at the axes' origin; the viewer stacks them by their set.
constexpr double kAxisMinimum = -1E-80;

// Resets the run's output records, creates the three graphs' data files (left open for the daily
// lines) and writes their data set descriptions and output records: one point a day from the start day.
void setUpGraphs(const char* stem, const orchard::SeasonDates& season,
                 std::array<orchard::TextFile, 3>& files) {
    ODM_Reset(stem);
    for (std::size_t i = 0; i < kGraphs.size(); ++i) {
        const orchard::DailyGraph& graph = kGraphs[i];
        orchard::openGraph(stem, season, 1, i, graph, files[i]);
        // Only the first graph gets a fixed 0 to 100 axis, two styled data sets and a legend text
        // for each set.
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
        // The description is closed before the next graph is opened, while its data file stays
        // open in `files`.
        orchard::closeGraph(stem, graph);
    }
}

// The debug file collects the forecasts of every run and block.
void appendDebugLines(const std::vector<std::string>& lines) {
    // Append mode lets lines from every run and block pile up. If the file cannot be opened, the
    // lines are dropped.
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
    // Without blocks, no summary table is written at all.
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    SummaryInput input;
    input.fieldName = orchard::quickInfo(kLevelField, "Name");
    input.conidiaAnswer = conidia;
    input.startYear = startYear;
    const std::vector<orchard::Variety> varieties = orchard::readVarietyTable();
    for (int block = 0; block < blocks; ++block) {
        // A block that cannot be made active is left out, so the table may show fewer blocks than
        // the database holds.
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockInput in;
        in.variety = orchard::quickInfo(kLevelBlock, "AppleVariety");
        // A variety missing from the variety table leaves mildewCell empty, which the table shows
        // as "Unknown".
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
    orchard::writeSummaryTable(stem, "MILDTAB", table.lines, 4, table.rowCount);
}

} // namespace

void registerConfiguration() {
    orchard::registerQuestions(kConfiguration);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::showConfiguration(kConfiguration, callback);
}

int runMildew(const char* stem, TRH_MetDataCallback callback) {
    // Checked once per run, so every block's debug lines follow from the same setting.
    const bool debug = orchard::debugMarkerPresent();
    orchard::requestMetData(callback, "", orchard::kColumnNames[0], "B");
    const std::optional<std::string> answers = orchard::readConfiguration(kConfiguration, callback);
    // A cancelled or unreadable configuration returns before the gauge opens, so nothing needs
    // closing.
    if (!answers)
        return 0;
    TRH_OpenModelGauge("Processing Powdery Mildew");
    const auto answer = [&answers](Answer item) {
        return orchard::tabItem(answers->c_str(), item);
    };
    const std::optional<orchard::SeasonDates> season =
        orchard::seasonDates(answer(kStart), answer(kFinish), answer(kAutoFinish), callback);
    if (!season) {
        TRH_CloseModelGauge();
        return 0;
    }

    const orchard::ModelAxis axis = orchard::ModelAxis::forMinutes(season->startMinutes);
    MildewModel model;
    std::array<orchard::TextFile, 3> graphFiles;
    setUpGraphs(stem, *season, graphFiles);
    // The day number of the start date, which is the first day the daily graphs count from.
    const int firstDay = static_cast<int>(std::floor(axis.time(season->startMinutes)));
    // The sink gets one set of lines per model day, including filler lines for skipped days, and
    // writes each part to its own graph file.
    MildewSeason days(model, firstDay, [&graphFiles](const GraphLines& lines) {
        graphFiles[0].line(lines.infection);
        graphFiles[1].line(lines.temperature);
        graphFiles[2].line(lines.wetness);
    });
    // The run reads on through the day after the finish date, to the first reading after the midnight
    // that ends it: the model day of the finish date has its morning up to 09:00, and the day after it
    // is handed over as far as it goes.
    orchard::readSeason(
        *season, callback,
        [&days, &axis](int minutes, orchard::Reading& reading) {
            reading.time = axis.time(minutes);
            days.store(reading);
        },
        orchard::SeasonWalk::ThroughNextDay);
    days.finish();
    for (orchard::TextFile& file : graphFiles)
        file.close();
    // Comes after the walk and finish, so the model's records cover the whole season.
    writeSummary(stem, axis.startYear, answer(kConidia), model, debug);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::mildew
