#pragma once

#include "MODSVC32.h"
#include "tilma/orchard/weather_buffer.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the runs of the orchard models share around their disease arithmetic: the configuration
// questions of the field and their dialog, the season's dates from the answers, the walk through the
// season that reads the four weather columns every 12 minutes, and the data set of a summary table.
namespace tilma::orchard {

// A question of the field: its key, caption, answer type, help text and, for a list, its choices
// joined with tabs.
struct Question {
    const char* key;
    const char* caption;
    int type;
    const char* help;
    const char* choices;
};

// A model's configuration dialog. Its first two questions are the season's start and finish dates,
// which the dialog hints with the range of the field's archive.
struct ConfigurationDialog {
    const char* title;
    std::span<const Question> questions;
    const char* help;
};

// Mode 0: registers the questions (and the choices of lists) at the field's level.
void registerQuestions(const ConfigurationDialog& dialog);
// Mode 2: shows the dialog with the current answers; returns its result.
int showConfiguration(const ConfigurationDialog& dialog, TRH_MetDataCallback callback);
// A run: the answers joined with tabs, asking the user for the missing ones (outside silent mode);
// nullopt when the user cancelled.
std::optional<std::string> readConfiguration(const ConfigurationDialog& dialog, TRH_MetDataCallback callback);

// "From <first date> To <last date>" of the field's archive (request codes "F" and "L").
std::string archiveRangeHint(TRH_MetDataCallback callback);

// The season of a run in minute counts: from the start date and time to the end of the finish date.
struct SeasonDates {
    int startMinutes = 0;
    int endMinutes = 0; // the finish date + 1 day
};

// The season from the "Start Date", "Finish Date" and "AutoFinishDate" answers. When the automatic
// finish date is on ("1..."), the archive's last date (request code "l") becomes the finish date and
// is stored as the field's "Finish Date" answer. nullopt when a date is missing or not a date, or the
// season would end before it starts.
std::optional<SeasonDates> seasonDates(const std::string& startAnswer, const std::string& finishAnswer,
                                       const std::string& autoFinishAnswer, TRH_MetDataCallback callback);

// How far a walk through the season reads: up to midnight at the start of the day after the finish
// date, that reading included; or on through that day as well, up to the first reading after the
// midnight that ends it.
enum class SeasonWalk { ToEndMidnight, ThroughNextDay };

// Steps a reading time from the season's start in steps of 12 minutes as far as `walk` says, reads the
// four columns at each time and hands each reading that came back to `store` with its minute count
// (the reading's time is left for `store` to set on the model's own axis). The progress gauge follows
// the share of the walk done: from the season's start to its end, or, reading on, from the start's
// midnight to the walk's last midnight.
void readSeason(const SeasonDates& season, TRH_MetDataCallback callback,
                const std::function<void(int minutes, Reading& reading)>& store,
                SeasonWalk walk = SeasonWalk::ToEndMidnight);

// One answer of the register (TDB_QuickInfo of kind 1-3, at most 50 characters); empty when none.
std::string quickInfo(int kind, const char* key);

// Writes a summary table: its lines into <name>.ODD in the current folder, then its data set (titled
// `title`, `columns` sets of `rows` points) and its output record.
void writeSummaryTable(const char* stem, const char* name, const std::vector<std::string>& lines, int columns,
                       int rows, const char* title = "Summary Table");

} // namespace tilma::orchard
