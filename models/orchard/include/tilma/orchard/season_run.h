#pragma once

#include "MODSVC32.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/text_file.h"
#include "tilma/orchard/weather_buffer.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

// What the runs of the orchard models share: the configuration dialog's hints, the run's dates, the
// three hourly graphs each run describes and fills, and the three-minute steps through each day.
namespace tilma::orchard {

// An answer of the register at a level (1 farm, 2 field, 3 block), at most 50 characters.
std::string quickInfo(int level, const char* key);

// A model's configuration: its questions of the field, the start and the finish date first.
struct Configuration {
    const char* title;
    int questionCount;
    const char* keys; // joined with tabs
    const char* help;
};
// Mode 2: the configuration dialog, the archive's range ("From <first date> To <last date>") as the
// hint of the two date questions. Returns the dialog's result.
int askConfiguration(const Configuration& configuration, TRH_MetDataCallback callback);
// The run's answers, joined with tabs, into `answers` (1001 bytes); the dialog opens when one is
// missing. False when it was cancelled.
bool readConfiguration(const Configuration& configuration, TRH_MetDataCallback callback, char* answers);

struct RunDates {
    int startMinutes = -1;
    int endMinutes = -1; // the finish date + 1 day
    ModelAxis axis;      // of the start's year
};
// The run's dates from the start and finish answers. With the automatic finish date the archive's last
// date is the finish date, stored as the field's "Finish Date". Nothing when a date is missing or the
// finish lies before the start.
std::optional<RunDates> runDates(const std::string& start, const std::string& finish, bool automaticFinish,
                                 TRH_MetDataCallback callback);

// One of the three hourly graphs of a run: infection, temperature and wetness.
struct HourlyGraph {
    const char* name; // data set and data file
    const char* title;
    int sets;
    int yAxisStyle;
};
// A legend text of the first graph, in the colour of its set.
struct Legend {
    const char* text;
    int set;
};
// Resets the run's output records, then for each graph creates its data file (left open in `files`
// for the hourly lines) and writes its description and output record: 24 points a day from the start
// day at 00:00 up to the end day, hourly, the x axes following each other; the first graph from 0 to
// 100 with its sets red, green and blue in thick lines and the legends, the others teal.
void setUpHourlyGraphs(const char* stem, const RunDates& dates, const std::array<HourlyGraph, 3>& graphs,
                       std::span<const Legend> legends, std::array<TextFile, 3>& files);

// The day routine's steps: each day handed over by the weather buffer is sampled every three minutes
// from 00:00; `step` runs for each sample that holds data, then `hour` for those on the hour, told
// whether the sample before failed. That flag carries over from one day to the next.
class DaySteps {
public:
    using Step = std::function<void(double t, const Sample& sample)>;
    using Hour = std::function<void(const Sample& sample, bool afterMissing)>;

    void run(const WeatherBuffer& buffer, int day, const Step& step, const Hour& hour);

private:
    bool missing_ = false; // the sample three minutes earlier failed
};

} // namespace tilma::orchard
