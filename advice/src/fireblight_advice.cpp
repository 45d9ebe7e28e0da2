// Fireblight: the latest infection of the summary table, its class and the day's signs in words, and
// the symptoms the model marks as due.

#include "readers.h"

#include "tilma/advice/report_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace tilma::advice::readers {

namespace {

// Days that count as "now": an infection or a symptom date older than this is history.
constexpr int kRecentDays = 3;
constexpr std::int32_t kDay = 1440;
// A table day runs from 09:00 to 09:00 the next morning.
constexpr std::int32_t kDayEnd = kDay + 9 * 60 - 1;

// How an infection label's letter came about, in words.
struct Cause {
    char letter;
    const char* words;
    double classWithoutDigit; // the class a label stands for when the day shows none
};
constexpr Cause kCauses[] = {
    {'r', "by rain", 2},
    {'R', "by rain after a warm spell", 2},
    {'b', "by a little rain on a warm day", 1},
    {'B', "by a little rain or a hot day after a long warm spell", 1},
    {'?', "on a dry warm day after a warm spell", 1},
    {'*', "after severe weather", 4},
};

const Cause* causeOf(char letter) {
    for (const Cause& cause : kCauses)
        if (cause.letter == letter)
            return &cause;
    return nullptr;
}

struct Day {
    std::int32_t date = 0;
    std::string signs;                // five signs: degree-days, maximum, mean, rain, class
    std::string blossom, shoot;       // infection labels, "   " for none
    std::string blossomDue, shootDue; // symptom labels
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The meaning of the day's sign in a group of the table's key ("24+"), empty for a blank sign.
std::string signWords(std::size_t group, char sign) {
    const OutputCodes* codes = codesOf("FIREMOD", "Summary Table");
    if (!codes || group >= codes->groups.size() || sign == ' ')
        return {};
    for (const Code& code : codes->groups[group].codes)
        if (code.code.size() == 1 && code.code[0] == sign)
            return std::string(code.meaning);
    return {};
}

// "maximum 24+ °C, rain 10+ mm" for the day's signs.
std::string weatherWords(const Day& day) {
    const struct {
        std::size_t group, at;
        const char *name, *unit;
    } signs[] = {{1, 2, "maximum ",
                  " \xB0"
                  "C"},
                 {2, 4, "mean ",
                  " \xB0"
                  "C"},
                 {3, 6, "rain ", " mm"}};
    std::string words;
    for (const auto& s : signs) {
        const std::string meaning = s.at < day.signs.size() ? signWords(s.group, day.signs[s.at]) : "";
        if (meaning.empty())
            continue;
        words += (words.empty() ? "" : ", ") + std::string(s.name) + meaning + s.unit;
    }
    return words;
}

bool parseDay(const std::string& line, Day& day) {
    const std::vector<std::string> row = files::cells(line);
    day.date = files::tableDate(row.front());
    if (day.date < 0 || row.size() < 7)
        return false;
    day.signs = row[2];
    day.blossom = row[4].substr(0, 3);
    day.blossomDue = row[4].size() >= 11 ? row[4].substr(8, 3) : "";
    day.shoot = row[6].substr(0, 3);
    day.shootDue = row[6].size() >= 12 ? row[6].substr(9, 3) : "";
    return true;
}

// The infection's class: the day's class digit, else what its label stands for.
double classOf(const Day& day, const std::string& label) {
    if (day.signs.size() >= 9 && std::isdigit(static_cast<unsigned char>(day.signs[8])))
        return day.signs[8] - '0';
    const Cause* cause = causeOf(label[0]);
    return cause ? cause->classWithoutDigit : 1;
}

} // namespace

bool fireblight(const Run& run, ModelAdvice& advice) {
    if (!run.has("FireB"))
        return notRun(advice, "not run: the outputs are not those of the fireblight model");
    if (!run.has("FIRETAB"))
        return notRun(advice, "not run: no orchard block, so no fireblight table");
    std::vector<std::string> lines;
    if (!readTable(run.context.folder, "FIRETAB", lines, advice))
        return false;
    // Each block with a full bloom date repeats the days; the first block's are the season's.
    std::vector<Day> days;
    std::set<std::int32_t> seen;
    for (const std::string& line : lines) {
        Day day;
        if (parseDay(line, day) && seen.insert(day.date).second)
            days.push_back(day);
    }
    if (days.empty())
        return notRun(advice, "not run: no block has a full bloom date, so the table lists no days");
    advice.lastReading = days.back().date + kDayEnd;
    // The season's days are the label graph's points, from its start day.
    files::TimeAxis axis;
    std::string error;
    if (!files::readTimeAxis(run.context.folder, "FireB", axis, error))
        return notRead(advice, error);
    advice.seasonEnd = axis.start + axis.points * kDay + kDayEnd - kDay;
    // The cell rests on the recorded days; days that reach into the forecast are the outlook's.
    const auto recorded = std::find_if(days.rbegin(), days.rend(), [&](const Day& day) {
        return !onForecast("FIREMOD", day.date, run.seam);
    });
    const std::int32_t lastDay = recorded == days.rend() ? days.front().date - kDay : recorded->date;
    const std::int32_t recent = lastDay - (kRecentDays - 1) * kDay;

    const Day* latest = nullptr;
    std::string due;
    for (const Day& day : days) {
        const bool onRecord = day.date <= lastDay;
        for (const std::string* label : {&day.blossom, &day.shoot}) {
            if (trimmed(*label).empty())
                continue;
            const double infectionClass = classOf(day, *label);
            advice.periods.push_back(
                {day.date, std::string(label == &day.shoot ? "shoot" : "blossom") + " infection " + *label,
                 infectionClass, levelFor("FIREMOD", infectionClass)});
            if (onRecord)
                latest = &day;
        }
        if (onRecord && day.date >= recent)
            for (const std::string* symptom : {&day.blossomDue, &day.shootDue})
                if (!trimmed(*symptom).empty())
                    due = "symptoms of " + std::string(symptom == &day.shootDue ? "shoot" : "blossom") +
                          " infection " + std::to_string(std::atoi(symptom->c_str() + 1)) + " due " +
                          files::shortDate(day.date, false);
    }

    advice.level = Level::None;
    if (!latest) {
        advice.sentence = recorded == days.rend() ? "No recorded day yet: every day of the table is forecast."
                                                  : "No fireblight infection this season, up to " +
                                                        files::shortDate(lastDay, false) + ".";
        return true;
    }
    // Every infection of the latest day, in words: "blossom infection R04, by rain after a warm spell".
    std::string infections;
    double worstClass = 0;
    for (const Period& period : advice.periods) {
        if (period.start != latest->date)
            continue;
        const Cause* cause = causeOf(period.what[period.what.size() - 3]);
        infections += (infections.empty() ? "" : " and ") + period.what +
                      (cause ? std::string(" ") + cause->words : "");
        worstClass = std::max(worstClass, period.figure);
        if (latest->date >= recent)
            advice.level = std::max(advice.level, period.level);
    }
    const std::string weather = weatherWords(*latest);
    std::string sentence = (latest->date >= recent ? "" : "No infection in the last 3 days; the latest: ") +
                           infections + " on " + files::shortDate(latest->date, false) + ", class " +
                           std::to_string(int(worstClass)) + (weather.empty() ? "" : " (" + weather + ")");
    if (!due.empty()) {
        sentence += "; " + due + ": look for them";
        advice.level = std::max(advice.level, Level::Moderate);
    }
    sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    advice.sentence = sentence + ".";
    return true;
}

} // namespace tilma::advice::readers
