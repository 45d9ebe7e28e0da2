// The automatic data collection at start-up, and the host's clock it is timed by.

#include "tilma/host/model_run.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/weather_transfer.h"

#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tilma::host {

namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr long long kMinutes1970To1980 = 5258880;
constexpr std::time_t kSeconds1970To1980 = 315532800;
constexpr long long kDaylightSavingMinutes = 60;

// The suite's minute counts are 32-bit: a setting past that, or below 0, is read at the nearest end,
// so that adding two of them cannot overflow.
constexpr long long kLatestMinute = std::numeric_limits<std::int32_t>::max();

// A setting as a whole number of minutes; what does not start with digits counts as 0.
long long minutesSetting(const std::string& text) {
    return std::clamp(std::strtoll(text.c_str(), nullptr, 10), 0LL, kLatestMinute);
}

} // namespace

bool daylightSavingAt(std::time_t seconds) {
    std::tm local{};
    return localtime_r(&seconds, &local) && local.tm_isdst > 0;
}

long long clockMinutesAt(std::time_t seconds, bool daylightSaving) {
    return static_cast<long long>(seconds / 60) - kMinutes1970To1980 +
           (daylightSaving ? kDaylightSavingMinutes : 0);
}

long long ClockMinutes() {
    const std::time_t now = std::time(nullptr);
    return clockMinutesAt(now, daylightSavingAt(now));
}

std::time_t systemSecondsFor(long long minutes, bool daylightSaving) {
    return static_cast<std::time_t>((daylightSaving ? minutes - kDaylightSavingMinutes : minutes) * 60) +
           kSeconds1970To1980;
}

void CheckAutoCollection() {
    const std::string last = platform::readProfileString(kSettingsFile, "TILMA", "LastAutoCheckLoggers", "0");
    const std::string interval =
        platform::readProfileString(kSettingsFile, "TILMA", "AutoCheckLoggers", "60");
    platform::writeProfileString(kSettingsFile, "TILMA", "AutoCheckLoggers", interval);
    const long long now = ClockMinutes();
    // A last check later than now was noted by a clock that ran ahead, or by a hand: waiting for it
    // would skip every start until then, so the collection runs now and notes the true time.
    const long long lastCheck = minutesSetting(last);
    if (lastCheck <= now && now <= lastCheck + minutesSetting(interval))
        return;
    platform::writeProfileString(kSettingsFile, "TILMA", "LastAutoCheckLoggers", std::to_string(now));
    const auto sources = listTable(listing::kDataSources);
    if (!sources)
        return;
    for (const ListRow& source : *sources)
        if (!source.empty())
            runAutoCollection(source.front());
}

} // namespace tilma::host
