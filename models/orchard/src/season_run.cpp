#include "tilma/orchard/season_run.h"

#include "TILMADB32.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/text_file.h"

#include <cstring>

namespace tilma::orchard {

namespace {

constexpr int kLevelField = 2;
constexpr int kAddChoices = 1007;
constexpr int kDateXAxis = 256;
constexpr int kTableColumns = 4;
constexpr int kCellWidth = 20;
constexpr int kAnswersBuffer = 1001;

// The hints of the dialog: the archive's range for the two date questions, then the model's own.
std::string dateHints(const Configuration& configuration, TRH_MetDataCallback callback) {
    const MetReply first = requestMetData(callback, "", kColumnNames[0], "F");
    const MetReply last = requestMetData(callback, "", kColumnNames[0], "L");
    const std::string range = std::string("From ") + first.value + " To " + last.value;
    return range + "\t" + range + configuration.otherHints;
}

} // namespace

void registerQuestions(std::span<const Question> questions) {
    for (const Question& q : questions) {
        TDB_Register(kLevelField, q.key, q.caption, q.help, "", q.type, 0, 0.0, 0.0);
        if (q.choices)
            TDB_Register(kLevelField, q.key, q.choices, "", "", kAddChoices, 0, 0.0, 0.0);
    }
}

int configurationDialog(const Configuration& configuration, TRH_MetDataCallback callback) {
    const std::string hints = dateHints(configuration, callback);
    TDB_SetDlgCellWidth(kCellWidth);
    return TDB_QueryInfo(0, configuration.title, kLevelField, configuration.count, configuration.keys,
                         nullptr, hints.c_str(), configuration.help);
}

bool runAnswers(const Configuration& configuration, TRH_MetDataCallback callback, std::string& answers) {
    requestMetData(callback, "", kColumnNames[0], "B");
    char text[kAnswersBuffer] = "";
    const std::string hints = dateHints(configuration, callback);
    TDB_SetDlgCellWidth(kCellWidth);
    if (TDB_GetInfo(0, configuration.title, kLevelField, configuration.count, configuration.keys, text,
                    hints.c_str(), configuration.help) != 1)
        return false;
    answers = text;
    return true;
}

std::string quickInfo(int level, const char* key) {
    char text[51] = "";
    TDB_QuickInfo(level, key, text, sizeof text);
    return text;
}

std::optional<Season> seasonFrom(const char* answers, TRH_MetDataCallback callback) {
    Season season;
    season.startMinutes = minutesOf(tabItem(answers, 0));
    std::string finish = tabItem(answers, 1);
    if (tabItem(answers, 2).starts_with('1')) {
        const MetReply last = requestMetData(callback, "", kColumnNames[0], "l");
        if (minutesOf(last.dateTime) >= 0) {
            finish = last.dateTime;
            TDB_SetInfo(kLevelField, "Finish Date", finish.c_str());
        }
    }
    const int finishMinutes = minutesOf(finish);
    if (season.startMinutes < 0 || finishMinutes < 0 || finishMinutes + 1440 <= season.startMinutes)
        return std::nullopt;
    season.endMinutes = finishMinutes + 1440;
    int year = 0;
    TRH_GetDate(dateTextOf(season.startMinutes).c_str(), &year, nullptr, nullptr, nullptr, nullptr, nullptr);
    season.axis = ModelAxis::forYear(year);
    return season;
}

void readSeason(int startMinutes, const ModelAxis& axis, double lastTime, TRH_MetDataCallback callback,
                const std::function<void(const Reading&)>& store,
                const std::function<void(double)>& progress) {
    char date[32] = "";
    dateTextOf(startMinutes).copy(date, 19);
    for (;;) {
        const double t = axis.time(TRH_DateToMinutes(date));
        if (t > lastTime)
            break;
        Reading reading;
        if (readColumns(date, callback, reading)) {
            reading.time = t;
            store(reading);
        }
        progress(t);
        TRH_IncDateTime(date, date, 12);
    }
}

void openGraph(const char* stem, int i, const char* title, int sets, int yAxisStyle, const GraphAxis& axis) {
    ODS_Open(stem);
    ODS_SetNumPoints(axis.points);
    ODS_SetNumSets(sets);
    ODS_SetXAxisStyle(kDateXAxis);
    ODS_SetStartDate(axis.startMinutes);
    ODS_SetStartDateInterval(axis.interval);
    ODS_SetAttachXAxis(7 - (1 << i));
    ODS_SetGraphTitle(title);
    ODS_SetYAxisStyle(yAxisStyle);
}

void closeGraph(const char* stem, const char* name) {
    ODS_WriteFile(name);
    ODM_WriteRecord(stem, name, 0, 0, 100, 100);
}

void writeTable(const char* stem, const char* name, const char* title, const std::vector<std::string>& lines,
                int rows) {
    TextFile file;
    file.create(std::string(name) + ".ODD");
    for (const std::string& line : lines)
        file.line(line);
    file.close();
    ODS_Open(stem);
    ODS_SetGraphTitle(title);
    ODS_SetNumSets(kTableColumns);
    ODS_SetNumPoints(rows);
    ODS_WriteFile(name);
    ODM_WriteRecord(stem, name, 0, 0, 100, 100);
}

} // namespace tilma::orchard
