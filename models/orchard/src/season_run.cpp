/*
 * Handles the configuration dialog and walks a season through the met archive. Questions are
 * registered at level 2, along with their choice lists. They are then shown or read through the
 * dialog using tab-joined keys and hints, the first two hints giving the archive's date range.
 * seasonDates turns the start and finish answers into a minute range, optionally moving the finish
 * to the archive's last data. readSeason steps through that range 12 minutes at a time, passing
 * each reading to store and updating the model gauge. writeSummaryTable writes lines to a data
 * file and records them as a table graph.
 */
#include "tilma/orchard/season_run.h"

#include "TILMADB32.h"
#include "tilma/orchard/column_reader.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/text_file.h"

namespace tilma::orchard {

namespace {

constexpr int kLevelField = 2;
constexpr int kReadingStep = 12; // minutes between two readings of the archive
constexpr int kMinutesPerDayCount = 1440;
// Used as the type when a question's choice list is registered under its key.
constexpr int kAddChoices = 1007;
constexpr int kCellWidth = 20;
// Holds the answer text with its terminator; the dialog fills it.
constexpr int kAnswersBuffer = 1001;

// Writes the hours and minutes of `minuteOfDay` into a date text "YYYY/MM/DD HH:MM:SS".
void writeTimeOfDay(char* dateText, int minuteOfDay) {
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    // Positions 11–12 and 14–15 are HH and MM, and the seconds are left alone. Minute 735 writes
    // 12:15.
    dateText[11] = static_cast<char>('0' + hour / 10);
    dateText[12] = static_cast<char>('0' + hour % 10);
    dateText[14] = static_cast<char>('0' + minute / 10);
    dateText[15] = static_cast<char>('0' + minute % 10);
}

std::string keysOf(const ConfigurationDialog& dialog) {
    std::string keys;
    for (const Question& q : dialog.questions)
        keys += (keys.empty() ? "" : "\t") + std::string(q.key);
    return keys;
}

// The date questions' hints: the archive's range for the first two questions, none for the others.
std::string hintsOf(const ConfigurationDialog& dialog, TRH_MetDataCallback callback) {
    const std::string range = archiveRangeHint(callback);
    std::string hints = range + "\t" + range;
    // Each later question gets an empty hint, so there is one tab-separated field per question.
    for (std::size_t i = 2; i < dialog.questions.size(); ++i)
        hints += '\t';
    return hints;
}

} // namespace

void registerQuestions(const ConfigurationDialog& dialog) {
    for (const Question& q : dialog.questions) {
        TDB_Register(kLevelField, q.key, q.caption, q.help, "", q.type, 0, 0.0, 0.0);
        if (q.choices)
            TDB_Register(kLevelField, q.key, q.choices, "", "", kAddChoices, 0, 0.0, 0.0);
    }
}

int showConfiguration(const ConfigurationDialog& dialog, TRH_MetDataCallback callback) {
    const std::string hints = hintsOf(dialog, callback);
    TDB_SetDlgCellWidth(kCellWidth);
    return TDB_QueryInfo(0, dialog.title, kLevelField, static_cast<int>(dialog.questions.size()),
                         keysOf(dialog).c_str(), nullptr, hints.c_str(), dialog.help);
}

std::optional<std::string> readConfiguration(const ConfigurationDialog& dialog,
                                             TRH_MetDataCallback callback) {
    char answers[kAnswersBuffer] = "";
    const std::string hints = hintsOf(dialog, callback);
    TDB_SetDlgCellWidth(kCellWidth);
    // Only a result of 1 counts as answered; anything else gives nullopt.
    if (TDB_GetInfo(0, dialog.title, kLevelField, static_cast<int>(dialog.questions.size()),
                    keysOf(dialog).c_str(), answers, hints.c_str(), dialog.help) != 1)
        return std::nullopt;
    return std::string(answers);
}

std::string archiveRangeHint(TRH_MetDataCallback callback) {
    const MetReply first = requestMetData(callback, "", kColumnNames[0], "F");
    const MetReply last = requestMetData(callback, "", kColumnNames[0], "L");
    return std::string("From ") + first.value + " To " + last.value;
}

std::optional<SeasonDates> seasonDates(const std::string& startAnswer, const std::string& finishAnswer,
                                       const std::string& autoFinishAnswer, TRH_MetDataCallback callback) {
    std::string finish = finishAnswer;
    // An auto-finish answer starting with '1' replaces the finish by the date of the archive's
    // last reply. This happens only if that date parses, and the new finish is also written back
    // as the "Finish Date" answer.
    if (!autoFinishAnswer.empty() && autoFinishAnswer[0] == '1') {
        const MetReply last = requestMetData(callback, "", kColumnNames[0], "l");
        if (minutesOf(last.dateTime) >= 0) {
            finish = last.dateTime;
            TDB_SetInfo(kLevelField, "Finish Date", finish.c_str());
        }
    }
    const int startMinutes = minutesOf(startAnswer);
    const int finishMinutes = minutesOf(finish);
    // The end is one day past the finish so that the finish day is included. A finish equal to the
    // start therefore gives one day, and a finish a full day before the start is rejected.
    if (startMinutes < 0 || finishMinutes < 0 || finishMinutes + kMinutesPerDayCount <= startMinutes)
        return std::nullopt;
    return SeasonDates{startMinutes, finishMinutes + kMinutesPerDayCount};
}

void readSeason(const SeasonDates& season, TRH_MetDataCallback callback,
                const std::function<void(int minutes, Reading& reading)>& store, SeasonWalk walk) {
    const auto midnightOf = [](int minutes) {
        return minutes / kMinutesPerDayCount * kMinutesPerDayCount;
    };
    const bool readsOn = walk == SeasonWalk::ThroughNextDay;
    // ThroughNextDay reads on to the midnight after the end's day and measures the gauge from the
    // start's midnight.
    const int lastMidnight = midnightOf(season.endMinutes) + (readsOn ? kMinutesPerDayCount : 0);
    const int gaugeFrom = readsOn ? midnightOf(season.startMinutes) : season.startMinutes;
    const double length = (readsOn ? lastMidnight : season.endMinutes) - gaugeFrom;
    char date[32] = "";
    int minutes = season.startMinutes;
    // Copies the 19 characters "YYYY/MM/DD HH:MM:SS"; the zeroed buffer supplies the terminator.
    dateTextOf(minutes).copy(date, 19);
    int askedDay = -1; // the day whose data was asked for last
    for (;;) {
        // Without reading on, the loop stops before any step past lastMidnight. With it, one such
        // step is read and the loop then breaks below.
        const bool past = minutes > lastMidnight;
        if (past && !readsOn)
            break;
        Reading reading;
        const int day = minutes / kMinutesPerDayCount;
        // Only the first step of each new day asks whether the day has data.
        const bool askDay = day != askedDay;
        askedDay = day;
        if (readColumns(date, callback, reading, askDay))
            store(minutes, reading);
        else
            minutes = TRH_DateToMinutes(date); // a day without data moves the date to its last step
        // Shows progress as a percentage of length from gaugeFrom.
        TRH_UpDateModelGauge(static_cast<int>(100 * (minutes - gaugeFrom) / length));
        // The next step's date text: within a day only its time changes.
        const int next = minutes + kReadingStep;
        // 23:48 plus 12 minutes crosses midnight, so the whole date is rebuilt; within a day only
        // HH:MM is rewritten.
        if (next / kMinutesPerDayCount == minutes / kMinutesPerDayCount)
            writeTimeOfDay(date, next % kMinutesPerDayCount);
        else
            TRH_MinutesToDate(date, next);
        minutes = next;
        if (past)
            break;
    }
}

std::string quickInfo(int kind, const char* key) {
    // The info is cut to 50 characters plus the terminator.
    char text[51] = "";
    TDB_QuickInfo(kind, key, text, sizeof text);
    return text;
}

void writeSummaryTable(const char* stem, const char* name, const std::vector<std::string>& lines, int columns,
                       int rows, const char* title) {
    TextFile file;
    // The lines go to name.ODD and are closed before the graph settings are written under the same
    // name.
    file.create(std::string(name) + ".ODD");
    for (const std::string& line : lines)
        file.line(line);
    file.close();
    ODS_Open(stem);
    ODS_SetGraphTitle(title);
    ODS_SetNumSets(columns);
    ODS_SetNumPoints(rows);
    ODS_WriteFile(name);
    ODM_WriteRecord(stem, name, 0, 0, 100, 100);
}

} // namespace tilma::orchard
