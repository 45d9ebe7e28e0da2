#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Unattended work from the register's schedule: model runs, report page prints and system actions,
// each at its next run time and then again hourly, daily or weekly. The main window polls while it is
// minimised; the scheduler carries out the earliest due entry per poll, in silent mode.
namespace tilma::host {

// The system's seconds since 1970 (UTC). Tests hand in their own clock so that nothing waits.
using SystemClock = std::function<std::time_t()>;

// How long a host started minimised waits before its first scheduled item.
inline constexpr int kStartDelayMinutes = 10;

// Frequencies and actions as the schedule stores them.
inline constexpr const char* kHourly = "0";
inline constexpr const char* kDaily = "1";
inline constexpr const char* kWeekly = "2";
inline constexpr const char* kRunAction = "0";
inline constexpr int kLastPrintedPage = 5;

// A schedule row of TDB_ListSchedule, taken apart.
struct ScheduleEntry {
    std::string nextRun; // YYYY-MM-DD hh:mm:ss
    std::string lastRun;
    std::string frequency;
    std::string farmKey;
    std::string fieldKey;
    std::string crop;
    std::string modelKey; // "~" and a digit in the sixth place: a system action
    std::string action;   // "0" run, "1" to "5" print that report page
    std::string id;
};
ScheduleEntry scheduleEntry(std::string_view row);

// True when the suite's minute count (32-bit, from 1980) holds the date text `nextRun`: a next run
// outside it could be neither waited for nor moved on from.
bool nextRunCountable(const std::string& nextRun);
// The times the minute count holds, as text: "from 1980/01/01 00:00:00 to <the last>".
std::string countableRange();

// The minute count of the entry's next run once it has run at `now` (minutes): its next run advanced by
// an hour ("0"), a week ("2") or a day (anything else) until it is later than now.
long long nextRunAfter(long long nextRun, const std::string& frequency, long long now);

class Scheduler {
public:
    explicit Scheduler(SystemClock clock = {});

    // The next due time from the earliest entry of the schedule; 0 (nothing due) when it is empty.
    // An entry whose next run the minute count cannot hold is passed over, and said once (a box).
    void computeNextDue();
    // Nothing is carried out until `minutes` from now; 0: no delay.
    void startDelay(int minutes);
    // One poll: when the start delay has passed, no data source is collecting and the next due time
    // has passed, carries out the earliest entry, reschedules it and computes the next due time.
    // True when an entry was carried out.
    bool poll();

    std::time_t nextDue() const { return nextDue_; }
    std::time_t delayEnd() const { return delayEnd_; }
    std::time_t now() const { return clock_(); }

    void setClock(SystemClock clock);
    // What ending the program (system action 2) does; by default nothing.
    void setEndProgram(std::function<void()> endProgram) { endProgram_ = std::move(endProgram); }

private:
    // The earliest entry whose next run can be counted; nothing when there is none.
    std::optional<ScheduleEntry> firstEntry();
    void carryOut(const ScheduleEntry& entry);
    void reschedule(const ScheduleEntry& entry);

    SystemClock clock_;
    std::function<void()> endProgram_;
    std::time_t nextDue_ = 0;
    std::time_t delayEnd_ = 0;
    std::set<std::string> reported_; // entries said to be past the minute count
};

// "&Add To Schedule": the current selection as a daily run from `now` (system seconds). The database's
// result (1 when added).
int addSelectionToSchedule(std::time_t now);

// The date text of the host's clock at `seconds`: YYYY/MM/DD hh:mm:00.
std::string clockDateText(std::time_t seconds);

} // namespace tilma::host
