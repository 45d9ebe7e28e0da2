// The codes of the shipped models' reports, as data.

#include "tilma/advice/report_codes.h"

#include <algorithm>

namespace tilma::advice {

namespace {

// The fireblight label graph: one letter a day in four rows, from the bottom.
constexpr Code kShootInfectionLetters[] = {{"r", "rain"}, {"*", "severe weather"}};
// Of these letters, only "r" also appears in the shoot row, with the same meaning.
constexpr Code kBlossomInfectionLetters[] = {{"r", "rain"},
                                             {"R", "rain after a warm spell"},
                                             {"b", "a little rain on a warm day"},
                                             {"B", "a little rain or a hot day after a long warm spell"},
                                             {"?", "a dry warm day after a warm spell"}};
constexpr Code kSymptomLetters[] = {{"D", "symptoms due"}};
// The rows are listed bottom first, and the third value rises by 0.2 a row. Both symptom rows
// point at the same one-letter array, so a legend built from the graph shows "D" once.
constexpr CodeGroup kFireblightGraph[] = {
    {"Shoot infections", kShootInfectionLetters, 0.2},
    {"Blossom infections", kBlossomInfectionLetters, 0.4},
    {"Shoot symptoms", kSymptomLetters, 0.6},
    {"Blossom symptoms", kSymptomLetters, 0.8},
};

// The fireblight summary table: five signs a day under "Weather Conditions", and the labels of the
// infections (with the infection's number) under "Blossom Infection" and "Shoot Infection".
constexpr Code kDegreeDaySigns[] = {
    {" ", "below 17"}, {"m", "17+"}, {"H", "34+"}, {"X", "51+"}, {"U", "68+"}};
// Each sign is a lower bound that holds up to the next one: a maximum of 22 shows "m", and 30 or
// more shows "U". A blank covers everything below the first bound.
constexpr Code kMaximumSigns[] = {{" ", "below 18"}, {".", "18+"}, {"m", "21+"},
                                  {"H", "24+"},      {"X", "27+"}, {"U", "30+"}};
constexpr Code kMeanSigns[] = {{" ", "below 13"}, {".", "13+"}, {"m", "15+"},
                               {"H", "18+"},      {"X", "20+"}, {"U", "22+"}};
constexpr Code kRainSigns[] = {{" ", "below 0.1"}, {".", "0.1+"}, {"m", "1+"},
                               {"H", "3+"},        {"X", "10+"},  {"U", "20+"}};
// "2 to 6" is a range written out rather than a printed sign, so codeList shows it as that text.
constexpr Code kClassSigns[] = {{"2 to 6", "from rain and warmth, the higher the worse"}, {" ", "none"}};
// The numbered labels are shown in their form for infection number 1; "f" carries no number.
constexpr Code kBlossomLabels[] = {
    {"r01", "infection number 1, by rain"},
    {"R01", "by rain after a warm spell"},
    {"b01", "by a little rain on a warm day after a warm spell"},
    {"B01", "by a little rain or a hot day after a long warm spell"},
    {"?01", "on a dry warm day after a warm spell (dew may wet the blossom)"},
    {"D01", "symptoms of infection number 1 due"},
    {"f", "in flower: from the variety's full bloom to its petal fall"},
};
constexpr Code kShootLabels[] = {
    {"r01", "infection number 1, by rain"},
    {"*01", "after severe weather (hail, frost, storm)"},
    {"D01", "symptoms of infection number 1 due"},
};
// Each "\xB0" "C" is split into two literals because a hex escape would otherwise take the
// following C as another hex digit. The weather groups set two more fields (0, true); the label
// groups leave theirs at the type's defaults.
constexpr CodeGroup kFireblightTable[] = {
    {"Weather Conditions, 1st sign: warm degree-days", kDegreeDaySigns, 0, true},
    {"2nd sign: maximum temperature (\xB0"
     "C)",
     kMaximumSigns, 0, true},
    {"3rd sign: mean temperature (\xB0"
     "C)",
     kMeanSigns, 0, true},
    {"4th sign: rain (mm)", kRainSigns, 0, true},
    {"5th sign: infection class", kClassSigns, 0, true},
    {"Blossom Infection", kBlossomLabels},
    {"Shoot Infection", kShootLabels},
};

// The powdery mildew model's temperature graph: the day's highest and lowest running mean.
constexpr std::string_view kMildewTemperatureSets[] = {"Maximum", "Minimum"};

// Entries are found by model stem and output title together, since FIREMOD has two outputs here.
// The mildew entry has no code groups, only the names of its two data sets.
constexpr OutputCodes kReportCodes[] = {
    {"FIREMOD", "ORVA Fireblight", kFireblightGraph},
    {"FIREMOD", "Summary Table", kFireblightTable},
    {"MILDMOD", "Min / Max Temperatures", {}, kMildewTemperatureSets},
};

} // namespace

std::span<const OutputCodes> reportCodes() {
    return kReportCodes;
}

// Scans in table order, and the first entry matching both strings exactly wins. A pair not listed
// gives nullptr.
const OutputCodes* codesOf(std::string_view model, std::string_view outputTitle) {
    for (const OutputCodes& codes : kReportCodes)
        if (codes.model == model && codes.output == outputTitle)
            return &codes;
    return nullptr;
}

// Joins each code and its meaning with a space and the pairs with commas, writing a lone blank as
// the word blank. For example, kMaximumSigns gives "blank below 18, . 18+, m 21+, H 24+, X 27+, U
// 30+".
std::string codeList(const CodeGroup& group) {
    std::string list;
    for (const Code& code : group.codes) {
        if (!list.empty())
            list += ", ";
        list += code.code == " " ? std::string_view("blank") : code.code;
        list += ' ';
        list += code.meaning;
    }
    return list;
}

// Keeps only the first entry of each code text across the groups, in order. For the fireblight
// graph, "r" keeps the shoot row's "rain" and "D" appears once. For the summary table, a blank
// means "below 17".
std::vector<Code> distinctCodes(const OutputCodes& codes) {
    std::vector<Code> distinct;
    for (const CodeGroup& group : codes.groups)
        for (const Code& code : group.codes)
            if (std::none_of(distinct.begin(), distinct.end(),
                             [&](const Code& c) { return c.code == code.code; }))
                distinct.push_back(code);
    return distinct;
}

} // namespace tilma::advice
