// The outlook of a run into forecast weather: where the forecast begins, read from the words the host
// writes at the seam of the run's graphs, and what the model's periods after it say.

#include "readers.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include "MODSVC32.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tilma::advice {

namespace {

constexpr std::int32_t kDay = 24 * 60;
constexpr int kOutlookDays = 3;
constexpr std::string_view kSeamWords = "Forecast from ";
constexpr std::size_t kSeamTimeLength = 17; // "01 Oct 2013 00:00"
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// How a model's outlook reads: what is likely on a day, what is not expected, and whether its periods
// are days (a day reaching past the seam rests on forecast weather).
struct OutlookWords {
    std::string_view model;
    std::string_view likely; // "Scab infection likely"
    std::string_view cause;  // " from rain", or empty
    std::string_view none;   // "No infection expected"
    bool daily;
};

constexpr OutlookWords kWords[] = {
    {"SCABMOD", "Scab infection likely", " from rain", "No infection expected", false},
    {"FIREMOD", "Fireblight infection likely", "", "No infection expected", true},
    {"NECTMOD", "Nectria infection likely", " from rain", "No infection expected", false},
    {"MILDMOD", "Mildew infection weather", "", "No mildew infection weather expected", true},
    {"PSYLLID", "A spray window opens", "", "No spray window opens", true},
};

// A fireblight table day runs from 09:00 to 09:00 the next morning.
constexpr std::int32_t kFireblightDayEnd = kDay + 9 * 60 - 1;

// A spray window opening in the forecast days opens within the next seven days: the psyllid table's 2.
constexpr double kPsyllidWindowSoon = 2;

// "Thu 14" for a sentence.
std::string dayName(std::int32_t minutes) {
    char text[32] = "";
    TRH_MinutesToDate(text, minutes);
    const std::chrono::year_month_day date{std::chrono::year(std::atoi(text)),
                                           std::chrono::month(unsigned(std::atoi(text + 5))),
                                           std::chrono::day(unsigned(std::atoi(text + 8)))};
    if (!date.ok())
        return files::shortDate(minutes, false);
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
    return std::string(kWeekdays[weekday]) + " " + std::to_string(std::atoi(text + 8));
}

} // namespace

namespace readers {

bool onForecast(std::string_view model, std::int32_t start, std::int32_t seam) {
    if (seam < 0)
        return false;
    const auto words = std::find_if(std::begin(kWords), std::end(kWords),
                                    [&](const OutlookWords& w) { return w.model == model; });
    const bool daily = words != std::end(kWords) && words->daily;
    const std::int32_t reach = !daily ? 0 : model == "FIREMOD" ? kFireblightDayEnd : kDay - 1;
    return start + reach >= seam;
}

std::int32_t recordedEnd(const ModelAdvice& advice, std::int32_t seam) {
    return seam < 0 || advice.lastReading < seam ? advice.lastReading : seam - 1;
}

void cutAtSeam(std::vector<std::string>& lines, std::int32_t start, std::int32_t interval,
               std::int32_t seam) {
    if (seam < 0 || interval <= 0)
        return;
    const std::int32_t before = seam <= start ? 0 : (seam - start) / interval;
    if (std::size_t(before) < lines.size())
        lines.resize(std::size_t(before));
}

std::int32_t forecastSeam(const Run& run) {
    for (const std::string& name : run.dataSets) {
        if (!platform::isPlainFileName(name))
            continue;
        const std::string path =
            platform::findPathNoCase(platform::joinPath(run.context.folder, name + ".ODA"));
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in)
            continue;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = bytes.find(kSeamWords); at != std::string::npos;
             at = bytes.find(kSeamWords, at + 1)) {
            const std::int32_t seam = files::tableDate(bytes.substr(at + kSeamWords.size(), kSeamTimeLength));
            if (seam >= 0)
                return seam;
        }
    }
    return -1;
}

} // namespace readers

Outlook outlookOf(std::string_view modelStem, const ModelAdvice& advice, std::int32_t forecastFrom) {
    Outlook outlook;
    const auto words = std::find_if(std::begin(kWords), std::end(kWords),
                                    [&](const OutlookWords& w) { return w.model == modelStem; });
    if (forecastFrom < 0 || advice.lastReading < forecastFrom || words == std::end(kWords))
        return outlook;
    outlook.forecastFrom = forecastFrom;
    const std::int32_t end = std::min(forecastFrom + kOutlookDays * kDay, advice.lastReading + 1);
    outlook.days = std::clamp(int((end - forecastFrom + kDay - 1) / kDay), 1, kOutlookDays);
    const Period* worst = nullptr;
    for (const Period& period : advice.periods) {
        if (!readers::onForecast(modelStem, period.start, forecastFrom) || period.start >= end)
            continue;
        const Level level =
            readers::levelFor(modelStem, modelStem == "PSYLLID" ? kPsyllidWindowSoon : period.figure);
        if (level > outlook.level) {
            outlook.level = level;
            worst = &period;
        }
    }
    outlook.sentence = worst ? std::string(words->likely) + " on " + dayName(worst->start) +
                                   std::string(words->cause) + " in the forecast."
                             : std::string(words->none) + " in the next " +
                                   readers::counted(std::size_t(outlook.days), "day") + ".";
    return outlook;
}

} // namespace tilma::advice
