#include "tilma/orchard/season_run.h"

#include "TILMADB32.h"
#include "tilma/orchard/column_reader.h"

#include <algorithm>
#include <cmath>

namespace tilma::orchard {

namespace {

constexpr int kLevelField = 2;
constexpr int kCellWidth = 20; // characters of the configuration dialog's answer cells
constexpr int kStepsPerDay = 480;
constexpr int kStepsPerHour = 20;

// Colours as palette-relative values 0x02BBGGRR: the sets of the infection graph, and the others.
constexpr int kSetColours[] = {0x020000FF, 0x02008000, 0x02FF0000}; // red, green, blue
constexpr int kTeal = 0x02808000;
constexpr double kAxisMinimum = -1E-80;

// The hints of the configuration dialog: the archive's range for the two date questions, empty for the
// others, each hint followed by a tab.
std::string dateHints(TRH_MetDataCallback callback, int questionCount) {
    const MetReply first = requestMetData(callback, "", kColumnNames[0], "F");
    const MetReply last = requestMetData(callback, "", kColumnNames[0], "L");
    const std::string range = std::string("From ") + first.value + " To " + last.value;
    return range + "\t" + range + "\t" +
           std::string(static_cast<std::size_t>(std::max(questionCount - 2, 0)), '\t');
}

} // namespace

std::string quickInfo(int level, const char* key) {
    char text[51] = "";
    TDB_QuickInfo(level, key, text, sizeof text);
    return text;
}

int askConfiguration(const Configuration& configuration, TRH_MetDataCallback callback) {
    const std::string hints = dateHints(callback, configuration.questionCount);
    TDB_SetDlgCellWidth(kCellWidth);
    return TDB_QueryInfo(0, configuration.title, kLevelField, configuration.questionCount, configuration.keys,
                         nullptr, hints.c_str(), configuration.help);
}

bool readConfiguration(const Configuration& configuration, TRH_MetDataCallback callback, char* answers) {
    const std::string hints = dateHints(callback, configuration.questionCount);
    TDB_SetDlgCellWidth(kCellWidth);
    return TDB_GetInfo(0, configuration.title, kLevelField, configuration.questionCount, configuration.keys,
                       answers, hints.c_str(), configuration.help) == 1;
}

std::optional<RunDates> runDates(const std::string& start, const std::string& finish, bool automaticFinish,
                                 TRH_MetDataCallback callback) {
    RunDates dates;
    dates.startMinutes = minutesOf(start);
    std::string finishText = finish;
    if (automaticFinish) {
        const MetReply last = requestMetData(callback, "", kColumnNames[0], "l");
        if (minutesOf(last.dateTime) >= 0) {
            finishText = last.dateTime;
            TDB_SetInfo(kLevelField, "Finish Date", finishText.c_str());
        }
    }
    const int finishMinutes = minutesOf(finishText);
    if (dates.startMinutes < 0 || finishMinutes < 0 || finishMinutes + 1440 <= dates.startMinutes)
        return std::nullopt;
    dates.endMinutes = finishMinutes + 1440;
    int year = 0;
    TRH_GetDate(dateTextOf(dates.startMinutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr, nullptr);
    dates.axis = ModelAxis::forYear(year);
    return dates;
}

void setUpHourlyGraphs(const char* stem, const RunDates& dates, const std::array<HourlyGraph, 3>& graphs,
                       std::span<const Legend> legends, std::array<TextFile, 3>& files) {
    ODM_Reset(stem);
    const int startDay = dates.startMinutes / 1440 * 1440;
    const int points = 24 * static_cast<int>(std::floor(dates.axis.time(dates.endMinutes)) -
                                             std::floor(dates.axis.time(dates.startMinutes)));
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const HourlyGraph& graph = graphs[i];
        files[i].create(std::string(graph.name) + ".ODD");
        ODS_Open(stem);
        ODS_SetNumPoints(points);
        ODS_SetNumSets(graph.sets);
        ODS_SetXAxisStyle(256);
        ODS_SetStartDate(startDay);
        ODS_SetStartDateInterval(1440 / 24);
        ODS_SetAttachXAxis(7 - (1 << i));
        ODS_SetGraphTitle(graph.title);
        ODS_SetYAxisStyle(graph.yAxisStyle);
        if (i == 0) {
            ODS_SetYAxisMin(0);
            ODS_SetYAxisMax(100);
            for (int set = 0; set < graph.sets && set < 3; ++set) {
                ODS_SetColumnColour(set, kSetColours[set]);
                ODS_SetColumnThickLines(set, 1);
                ODS_SetColumnPattern(set, 75);
            }
            ODS_SetGraphicAnnotations(1);
            GSA_Reset(graph.name);
            for (const Legend& legend : legends)
                GSA_Text(graph.name, kAxisMinimum, kAxisMinimum, legend.text, 0, kSetColours[legend.set % 3],
                         legend.set);
        } else {
            ODS_SetColumnColour(0, kTeal);
        }
        ODS_WriteFile(graph.name);
        ODM_WriteRecord(stem, graph.name, 0, 0, 100, 100);
    }
}

void DaySteps::run(const WeatherBuffer& buffer, int day, const Step& step, const Hour& hour) {
    for (int i = 0; i < kStepsPerDay; ++i) {
        const double t = day + i * 3 * kMinuteStep;
        Sample sample;
        if (!buffer.sample(t, sample)) {
            missing_ = true;
            continue;
        }
        step(t, sample);
        if (i % kStepsPerHour == 0)
            hour(sample, missing_);
        missing_ = false;
    }
}

} // namespace tilma::orchard
