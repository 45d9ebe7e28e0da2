/*
 * Runs the fireblight model over a field's season. It reads the configuration answers and builds a
 * FireModel with the variety's symptom threshold. Each reading passes through FireSeason, whose
 * sink writes one debug line and one line to each of the five label files per stepped day. After
 * the last reading it closes the model and writes the record lines, the summary table and the two
 * graphs. The order in runFireblight matters: finish() must step the last partial day before
 * close() dates the open records.
 */
#include "fire_run.h"

#include "TILMADB32.h"
#include "fire_season.h"
#include "fire_summary.h"
#include "tilma/orchard/debug_marker.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/season_run.h"
#include "tilma/orchard/text_file.h"

#include <array>
#include <optional>
#include <string>

namespace tilma::fireblight {

namespace {

using orchard::tabItem;
using orchard::TextFile;

// Levels passed to orchard::quickInfo: the field's name is read at level 2 and each block's
// variety at level 3.
constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;

// Answers in the order of the questions.
enum Answer { kStart, kFinish, kAutoFinish, kVariety };

// The configuration comes back as tab-separated answers in this order, so the Answer enum must
// follow this array index for index.
constexpr orchard::Question kQuestions[] = {
    {"Start Date", "Starting Date", 5, "Date to start the model.", nullptr},
    {"Finish Date", "Finishing Date", 5, "Date to finish the model.", nullptr},
    {"AutoFinishDate", "Automatically update Finishing date", 4,
     "Automatically moves the finish date to the end of the weather data.", nullptr},
    {"fbVariety", "Fireblight Variety", 7, "Select the fireblight Variety.", "Apples\tPears"},
};
constexpr orchard::ConfigurationDialog kConfiguration = {"Fireblight Configure", kQuestions, "@0008ORVA.CHM"};

// Created only when the debug marker is present; it gets a line a day and then every infection
// record.
constexpr char kDebugFile[] = "FIREBLIG.$$$";

// The label files: A the wet hours, B to E the first letters of the shoot infection, blossom infection,
// shoot symptom and blossom symptom labels. File k (B = 2) is drawn as the k-th row of the label graph.
constexpr int kLabelFiles = 5;
// File A holds the wet hours rather than a label, hence -1; every loop over labels starts at file
// 1, so -1 never reaches DayRecord::first.
constexpr int kLabelFileLabels[kLabelFiles] = {-1, kShootInfection, kBlossomInfection, kShootSymptom,
                                               kBlossomSymptom};
// File 0 gives "FireA" and file 2 gives "FireC"; the label files add ".ODD" and the graphs use the
// bare name.
std::string labelFileName(int file) {
    return std::string("Fire") + static_cast<char>('A' + file);
}

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kBlue = 0x02FF0000;
constexpr int kBlack = 0;
// Label texts are centred on their day and stand on their row.
constexpr int kCentredOnBaseRow = 14;
// With the label graph's y axis fixed at 0 to 1, file k's texts stand at k × 0.2, so rows 1 to 4
// sit at 0.2, 0.4, 0.6 and 0.8.
constexpr double kRowHeight = 0.2;

// Gathers each block's variety and phenology dates, then writes the table; a field without blocks
// gets no FIRETAB.
void writeSummary(const char* stem, const FireModel& model) {
    const int blocks = TDB_GetNumberOfBlocks();
    if (blocks < 1)
        return;
    std::vector<BlockPhenology> phenology;
    for (int block = 0; block < blocks; ++block) {
        // Only a result of 1 counts as success; a block that cannot be made active is left out of
        // the table.
        if (TDB_SetActiveBlock(block) != 1)
            continue;
        BlockPhenology b;
        b.variety = orchard::quickInfo(kLevelBlock, "AppleVariety");
        b.fullBloom = orchard::findPhenologyDate(orchard::kFullBloom, 0, b.variety);
        b.petalFall = orchard::findPhenologyDate(orchard::kPetalFall, 0, b.variety);
        phenology.push_back(b);
    }
    const SummaryTable table = buildSummary(orchard::quickInfo(kLevelField, "Name"), phenology, model);
    orchard::writeSummaryTable(stem, "FIRETAB", table.lines, 4, table.rowCount);
}

// The two daily graphs: the wet hours as bars and, over an empty plot, the day labels as texts in four
// rows: shoot and blossom infections, shoot and blossom symptoms.
void writeGraphs(const char* stem, const orchard::SeasonDates& season, const FireModel& model) {
    // finishDay lies one before the end's day count, so the end day gets no point: start day 100
    // and end day 192 give 91 points.
    const int startDay = season.startMinutes / 1440;
    const int finishDay = season.endMinutes / 1440 - 1;
    const char* titles[2] = {"Hours of Wetness", "ORVA Fireblight"};
    for (int graph = 0; graph < 2; ++graph) {
        const std::string name = labelFileName(graph);
        ODS_Open(stem);
        ODS_SetNumPoints(finishDay - startDay);
        ODS_SetNumSets(1);
        ODS_SetXAxisStyle(256);
        ODS_SetStartDate(startDay * 1440);
        // Gives 2 for the bar graph (graph 0) and 1 for the label graph (graph 1).
        ODS_SetAttachXAxis(3 - (1 << graph));
        ODS_SetGraphTitle(titles[graph]);
        ODS_SetYAxisMin(0);
        if (graph == 0) {
            ODS_SetYAxisStyle(196);
            ODS_SetColumnColour(0, kBlue);
            ODS_SetColumnBarSpacing(0, 10);
        } else {
            ODS_SetYAxisMax(1.0);
            ODS_SetYAxisStyle(207);
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(name.c_str());
            for (int file = 1; file < kLabelFiles; ++file)
                for (int line = 0; line < model.dayCount(); ++line) {
                    // The model's day list counts from 1 while x counts from the first point, so
                    // day record n is drawn at x = n − 1.
                    const char text[2] = {model.day(line + 1).first(kLabelFileLabels[file]), '\0'};
                    // A blank line is a day without that label.
                    if (text[0] != ' ')
                        GSA_Text(name.c_str(), line, file * kRowHeight, text, kCentredOnBaseRow, kBlack, 0);
                }
        }
        ODS_WriteFile(name.c_str());
        ODM_WriteRecord(stem, name.c_str(), 0, 0, 100, 100);
    }
}

} // namespace

void registerConfiguration() {
    orchard::registerQuestions(kConfiguration);
}

int configurationDialog(TRH_MetDataCallback callback) {
    return orchard::showConfiguration(kConfiguration, callback);
}

// Returns early with 0 when the configuration is cancelled, before any gauge is opened or any file
// is written.
int runFireblight(const char* stem, TRH_MetDataCallback callback) {
    const std::optional<std::string> configuration = orchard::readConfiguration(kConfiguration, callback);
    if (!configuration)
        return 0;
    const char* answers = configuration->c_str();
    TRH_OpenModelGauge("Processing Fireblight");
    const std::optional<orchard::SeasonDates> season = orchard::seasonDates(
        tabItem(answers, kStart), tabItem(answers, kFinish), tabItem(answers, kAutoFinish), callback);
    // The gauge is already open here, so this return must close it.
    if (!season) {
        TRH_CloseModelGauge();
        return 0;
    }

    FireModel model(symptomThreshold(tabItem(answers, kVariety)));
    TextFile debug;
    if (orchard::debugMarkerPresent())
        debug.create(kDebugFile);
    std::array<TextFile, kLabelFiles> labelFiles;
    for (int file = 0; file < kLabelFiles; ++file)
        labelFiles[static_cast<std::size_t>(file)].create(labelFileName(file) + ".ODD");

    // The sink also runs for days without readings, so every label file and the debug file get
    // exactly one line per day record; this keeps file line n in step with day n.
    FireSeason fire(model, season->startMinutes / 1440,
                    [&](const DayRecord& record, const WindowValues& values) {
                        debug.line(FireModel::debugLine(record));
                        labelFiles[0].line(orchard::scientific(values.wetHours(), 23, 14, 4));
                        for (int file = 1; file < kLabelFiles; ++file)
                            labelFiles[static_cast<std::size_t>(file)].line(
                                std::string(1, record.first(kLabelFileLabels[file])));
                    });
    orchard::readSeason(*season, callback, [&fire](int minutes, orchard::Reading& reading) {
        // The buffer works in fractional date-time days: 144540 minutes (day 100 at 09:00) become
        // 100.375.
        reading.time = minutes / 1440.0;
        fire.store(reading);
    });
    // finish() steps the partly filled last day first, so close() can date still-open records from
    // the true last day.
    fire.finish();
    model.close();
    for (const std::string& line : model.debugRecordLines())
        debug.line(line);
    debug.close();
    // The summary and graphs read the model's day list, which is complete only after finish().
    writeSummary(stem, model);
    for (TextFile& file : labelFiles)
        file.close();
    writeGraphs(stem, *season, model);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::fireblight
