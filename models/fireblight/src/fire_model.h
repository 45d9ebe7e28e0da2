#pragma once

#include "record_list.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The fireblight model proper, one day at a time. Each day's weather (from 09:00 to 09:00) gives
// symbols of its warmth and rain, a rain-and-temperature infection class and a running sum of warm
// degree-days; together they open blossom and shoot infection records, and each open record gathers
// degree-days above 13 deg C until the symptoms of that infection are due. Everything the model tells
// the grower is a short label of the day.
//
// Days are day counts of the date-time type: the minute count divided by 1440.
namespace tilma::fireblight {

// Degree-days above this mean temperature bring symptoms nearer.
inline constexpr double kSymptomBase = 13;
// Degree-days above kSymptomBase until an infection shows: apple and pear trees.
inline constexpr double kApplesSymptoms = 47;
inline constexpr double kPearsSymptoms = 17;
// The threshold of a "fbVariety" answer: apples when it starts with "A", else pears.
double symptomThreshold(std::string_view fbVarietyAnswer);

// The day's labels, in the order the day record keeps them.
enum Label {
    kDegreeDaySymbol,
    kMaximumSymbol,
    kMeanSymbol,
    kRainSymbol,
    kClassDigit,
    kBlossomInfection,
    kShootInfection,
    kBlossomSymptom,
    kShootSymptom,
    kLabelCount
};

// A band of a symbol table: values below `below` (and not below an earlier band) get `symbol`. Values
// above every band of a table get kTopSymbol.
struct SymbolBand {
    double below;
    char symbol;
};
inline constexpr char kTopSymbol = 'U';
inline constexpr SymbolBand kDegreeDaySymbols[] = {{17, ' '}, {34, 'm'}, {51, 'H'}, {68, 'X'}};
inline constexpr SymbolBand kMaximumSymbols[] = {{18, ' '}, {21, '.'}, {24, 'm'}, {27, 'H'}, {30, 'X'}};
inline constexpr SymbolBand kMeanSymbols[] = {{13, ' '}, {15, '.'}, {18, 'm'}, {20, 'H'}, {22, 'X'}};
inline constexpr SymbolBand kRainSymbols[] = {
    {0.1, ' '}, {0.999, '.'}, {2.999, 'm'}, {9.999, 'H'}, {19.999, 'X'}};
char symbolOf(double value, std::span<const SymbolBand> table);

// Infection classes: 0 none, 1 a little rain on a warm day, 2 to 6 rain by amount and warmth, 9 a dry
// warm day. `previousMean` is 0 when there was no day before.
inline constexpr int kLightRainClass = 1;
inline constexpr int kDryWarmClass = 9;
int infectionClass(double rainfall, double mean, double previousMean);

// The four severe-weather flags a day may carry.
struct SevereWeather {
    bool hail = false;
    bool storm = false;
    bool frost = false;
    bool other = false;
    bool any() const { return hail || storm || frost || other; }
};

// One day's weather as the model takes it (deg C and mm).
struct DayWeather {
    double rainfall = 0;
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    SevereWeather flags;
};

// What the model keeps of each day: its day count and its nine labels, each "   " (three blanks)
// until the day's step sets it.
struct DayRecord {
    int day = 0;
    std::array<std::array<char, 8>, kLabelCount> labels{};

    std::string_view label(int which) const { return labels[static_cast<std::size_t>(which)].data(); }
    char first(int which) const { return label(which).empty() ? ' ' : label(which).front(); }
};

// An infection of blossom or shoots: the day it was recorded, the day's class, the degree-days above
// kSymptomBase since then and the day its symptoms were due (0 until then).
struct InfectionRecord {
    int day = 0;
    int infectionClass = 0;
    double degreeDays = 0;
    int symptomDay = 0;
};

class FireModel {
public:
    explicit FireModel(double symptomThreshold = kApplesSymptoms) : threshold_(symptomThreshold) {}

    // The daily step for the day `day`; returns the day's record (also kept in the day list).
    const DayRecord& step(int day, const DayWeather& weather);
    // At the end of the run: every record still without symptoms gets the day after the last day.
    void close();

    // The day list, numbered from 1.
    int dayCount() const { return days_.count(); }
    DayRecord day(int number) const { return days_.get(number); }

    int blossomCount() const { return blossom_.list.count(); }
    int shootCount() const { return shoots_.list.count(); }
    InfectionRecord blossom(int number) const { return blossom_.list.get(number); }
    InfectionRecord shoot(int number) const { return shoots_.list.get(number); }

    // The warm-day degree-day sum and the cool-day count after the last step.
    double degreeDays() const { return degreeDays_; }
    int coolDays() const { return coolDays_; }

    // The debug file's line of a day: its day count and the nine labels, each right-aligned in 4.
    static std::string debugLine(const DayRecord& record);
    // The debug file's closing lines: every blossom record, then every shoot record.
    std::vector<std::string> debugRecordLines() const;

private:
    struct Infections {
        RecordList<InfectionRecord> list;
        int firstWithoutSymptoms = 1;
    };

    void advanceSymptoms(Infections& infections, double mean, int day, DayRecord& record, int label);
    double nextDegreeDays(double maximum);

    double threshold_;
    RecordList<DayRecord> days_;
    Infections blossom_;
    Infections shoots_;
    DayRecord today_;
    double degreeDays_ = 0;
    int coolDays_ = 0;
    std::optional<DayWeather> previous_; // the day before, once there was one
};

} // namespace tilma::fireblight
