// The scheduler: which entry is due, carrying it out in silent mode, and moving it on.

#include "tilma/host/scheduler.h"

#include "tilma/host/alerts.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/reports.h"
#include "tilma/host/weather_transfer.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <vector>

namespace tilma::host {

namespace {

constexpr long long kHourMinutes = 60;
constexpr long long kDayMinutes = 1440;
constexpr long long kWeekMinutes = 10080;
constexpr std::size_t kSystemActionPosition = 5; // "~" and the action digit in the sixth place
constexpr int kCropCapacity = 31;
constexpr int kArchiveKeyCapacity = 100;
constexpr int kDateTextCapacity = 20;

std::time_t systemNow() {
    return std::time(nullptr);
}

long long clockMinutes(std::time_t seconds) {
    return clockMinutesAt(seconds, daylightSavingAt(seconds));
}

std::string minutesToDateText(long long minutes) {
    char text[kDateTextCapacity] = "";
    TRH_MinutesToDate(text, static_cast<int>(minutes));
    return text;
}

// Silent mode for as long as the object lives: models and libraries show no message meanwhile.
class SilentMode {
public:
    SilentMode() { TRH_SetSilentMode(1); }
    ~SilentMode() { TRH_SetSilentMode(0); }
    SilentMode(const SilentMode&) = delete;
    SilentMode& operator=(const SilentMode&) = delete;
};

// A transfer of new weather into the archive of the entry's field; a field without an archive has
// nothing to transfer into (asking for an archive would wait for a user who is not there).
void transferForField(const ScheduleEntry& entry) {
    char archive[kArchiveKeyCapacity] = "";
    TDB_WhichArchiveToField(entry.fieldKey.c_str(), archive, sizeof archive);
    if (archive[0] != '\0')
        TransferWeather(TRH_GetMainWindow(), archive, false, false);
}

} // namespace

bool nextRunCountable(const std::string& nextRun) {
    return TRH_DateToMinutes(nextRun.c_str()) >= 0;
}

std::string countableRange() {
    char last[kDateTextCapacity] = "";
    TRH_MinutesToDate(last, std::numeric_limits<std::int32_t>::max());
    return "from 1980/01/01 00:00:00 to " + std::string(last);
}

ScheduleEntry scheduleEntry(std::string_view row) {
    const auto items = platform::splitTabList(row);
    const auto item = [&items](std::size_t i) {
        return i < items.size() ? std::string(items[i]) : std::string();
    };
    return {item(0), item(1), item(2), item(3), item(4), item(5), item(6), item(7), item(8)};
}

long long nextRunAfter(long long nextRun, const std::string& frequency, long long now) {
    const long long step = frequency == kHourly   ? kHourMinutes
                           : frequency == kWeekly ? kWeekMinutes
                                                  : kDayMinutes;
    if (nextRun > now)
        return nextRun;
    return nextRun + ((now - nextRun) / step + 1) * step;
}

Scheduler::Scheduler(SystemClock clock) {
    setClock(std::move(clock));
}

void Scheduler::setClock(SystemClock clock) {
    clock_ = clock ? std::move(clock) : SystemClock(systemNow);
}

std::optional<ScheduleEntry> Scheduler::firstEntry() {
    std::optional<ScheduleEntry> first;
    std::vector<ScheduleEntry> uncountable;
    char row[TDB_SCHEDULE_ROW_CAPACITY] = "";
    for (int result = TDB_ListSchedule(row, 0); result == 1; result = TDB_NextScheduleItem(row)) {
        ScheduleEntry entry = scheduleEntry(row);
        if (nextRunCountable(entry.nextRun)) {
            first = std::move(entry);
            break;
        }
        uncountable.push_back(std::move(entry));
    }
    TDB_CloseSchedule();
    // Said once the listing is closed: the box lets other work reach the register meanwhile.
    for (const ScheduleEntry& entry : uncountable)
        if (reported_.insert(entry.id).second)
            hostMessage("The scheduled entry " + entry.id + " (model " + platform::printable(entry.modelKey) +
                            ", field " + platform::printable(entry.fieldKey) + ") is due at " +
                            platform::printable(entry.nextRun) + ", a time the scheduler cannot count to (" +
                            countableRange() +
                            "): it is never carried out.  Give it another Next Date in File > Schedule.",
                        platform::MB_ICONEXCLAMATION);
    return first;
}

void Scheduler::computeNextDue() {
    const auto entry = firstEntry();
    nextDue_ =
        entry ? systemSecondsFor(TRH_DateToMinutes(entry->nextRun.c_str()), daylightSavingAt(clock_())) : 0;
}

void Scheduler::startDelay(int minutes) {
    delayEnd_ = minutes == 0 ? 0 : clock_() + std::time_t(minutes) * 60;
}

bool Scheduler::poll() {
    const std::time_t now = clock_();
    if (nextDue_ == 0 || now < delayEnd_ || hostState().collectingData || now <= nextDue_)
        return false;
    const auto entry = firstEntry();
    if (entry) {
        carryOut(*entry);
        reschedule(*entry);
    }
    computeNextDue();
    return entry.has_value();
}

void Scheduler::carryOut(const ScheduleEntry& entry) {
    const SilentMode silent;
    const std::string& model = entry.modelKey;
    if (!model.empty() && model[0] == '~') {
        const char action = model.size() > kSystemActionPosition ? model[kSystemActionPosition] : '\0';
        switch (action) {
        case '1':
            transferForField(entry);
            break;
        case '2':
            if (endProgram_)
                endProgram_();
            break;
        case '3':
            setReportMedium(kStandardMedium);
            break;
        case '4':
            setReportMedium(kHtmlMedium);
            break;
        default:
            break;
        }
        return;
    }
    const char first = entry.action.empty() ? '\0' : entry.action[0];
    if (first >= '1' && first <= '0' + kLastPrintedPage)
        printReportPage(model, entry.fieldKey, first - '0');
    else if (runModelForField(model, entry.fieldKey) == MODEL_RESULT_OUTPUTS)
        alertAfterRun(model, entry.fieldKey, std::cerr);
}

// The entry moves on from its own next run, which the due time was made from: counting from the
// due time instead would shift the entry by an hour when daylight saving time began or ended since.
void Scheduler::reschedule(const ScheduleEntry& entry) {
    const long long now = clockMinutes(clock_());
    const long long next = nextRunAfter(TRH_DateToMinutes(entry.nextRun.c_str()), entry.frequency, now);
    TDB_ScheduleRun(entry.id.c_str(), minutesToDateText(next).c_str(), minutesToDateText(now).c_str());
}

int addSelectionToSchedule(std::time_t now) {
    const CurrentSelection& s = hostState().selection;
    const std::string crop = firstListedValue(listing::kClassOfModel, s.modelStem, 1, kCropCapacity);
    return TDB_AddToSchedule(clockDateText(now).c_str(), kDaily, s.farmKey.c_str(), s.fieldKey.c_str(),
                             crop.c_str(), kRunAction, s.modelStem.c_str());
}

std::string clockDateText(std::time_t seconds) {
    return minutesToDateText(clockMinutes(seconds));
}

} // namespace tilma::host
