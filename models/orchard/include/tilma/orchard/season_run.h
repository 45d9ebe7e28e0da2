#pragma once

#include "MODSVC32.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/weather_buffer.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the runs of the orchard models share: their field questions, the season they read from the
// answers, the walk through the archive every 12 minutes, and the data sets of their graphs and
// tables.
namespace tilma::orchard {

// A question of the model's configuration dialog (level 2); `choices` (tab-separated) for a choice.
struct Question {
    const char* key;
    const char* caption;
    int type;
    const char* help;
    const char* choices;
};
void registerQuestions(std::span<const Question> questions);

// A model's configuration dialog: its title, the question keys (tab-separated, "Start Date" and
// "Finish Date" first) and their number, the help reference, and the hints that follow those of the
// two date questions (which show the archive's range).
struct Configuration {
    const char* title;
    const char* keys;
    int count;
    const char* help;
    const char* otherHints;
};
// Mode 2: the dialog. Returns its result.
int configurationDialog(const Configuration& configuration, TRH_MetDataCallback callback);
// The start of a run: the met-data call "B", then the answers (TDB_GetInfo, which opens the dialog
// only when answers are missing). False, with no answers, when the dialog was cancelled.
bool runAnswers(const Configuration& configuration, TRH_MetDataCallback callback, std::string& answers);

// An item of the current field's (level 2) or block's (level 3) answers, as TDB_QuickInfo reads it
// (at most 50 characters).
std::string quickInfo(int level, const char* key);

// The season of a run, from answers whose items 0 to 2 are "Start Date", "Finish Date" and
// "AutoFinishDate". With the automatic finish date the archive's last date becomes the finish date
// and is stored as the answer. The end is the finish date + 1 day; the model axis is that of the start
// year. None when the answers hold no start and finish date, or the finish lies before the start.
struct Season {
    int startMinutes = -1;
    int endMinutes = -1;
    ModelAxis axis;
};
std::optional<Season> seasonFrom(const char* answers, TRH_MetDataCallback callback);

// Reads the four columns every 12 minutes from `startMinutes` while the time on the model axis does
// not exceed `lastTime`: each reading goes to `store` with its time, and `progress` is told the time of
// every step.
void readSeason(int startMinutes, const ModelAxis& axis, double lastTime, TRH_MetDataCallback callback,
                const std::function<void(const Reading&)>& store,
                const std::function<void(double)>& progress);

// The time axis of a graph's data set.
struct GraphAxis {
    int startMinutes; // the first point (a day at 00:00)
    int points;
    int interval; // minutes between points
};
// Opens the data set of graph i (0, 1, 2: attached to x axes 6, 5, 3) with the shared settings; the
// caller adds its colours and legends, then closeGraph writes it and its output record.
void openGraph(const char* stem, int i, const char* title, int sets, int yAxisStyle, const GraphAxis& axis);
void closeGraph(const char* stem, const char* name);

// Writes a table's lines into <name>.ODD in the current folder, its data set (4 columns, `rows`
// rows) and its output record.
void writeTable(const char* stem, const char* name, const char* title, const std::vector<std::string>& lines,
                int rows);

} // namespace tilma::orchard
