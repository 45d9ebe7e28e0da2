#include "fire_model.h"

#include "tilma/orchard/text_file.h"

#include <cstdio>

namespace tilma::fireblight {

namespace {

constexpr char kBlank[] = "   ";

// Warm days add their maximum above this to the degree-day sum.
constexpr double kWarmDay = 18;
// After a warm spell a day below kWarmDay counts as one cool day, below kCoolDay as two; the spell's
// sum lasts while the count stays at 2 (compared with a little room).
constexpr double kCoolDay = 16;
constexpr double kCoolDaysKept = 2.1;

// Rain bands of the infection class: rain above `above` mm gives the first class whose warmth, today's
// or yesterday's mean, is at least kWarmth's value (18, 15, 13 deg C), else 0.
struct RainBand {
    double above;
    int classes[3];
};
constexpr RainBand kRainBands[] = {{19.999, {6, 5, 4}}, {9.999, {5, 4, 3}}, {2.999, {4, 3, 2}}};
constexpr double kWarmth[] = {18, 15, 13};
// Below the bands: a warm day (mean at least kWarmMean) with at least kLightRain mm or without it.
constexpr double kLightRain = 0.2;
constexpr double kWarmMean = 15;

// Degree-day sums that make a warm spell and a hot one, and what makes a day hot.
constexpr double kWarmSpell = 17;
constexpr double kHotSpell = 34;
constexpr double kHotMean = 20;
constexpr double kHotMaximum = 27;
// Rain classes from this one open shoot infections without severe weather.
constexpr int kShootRainClass = 4;

bool rainClass(int c) {
    return c >= 2 && c <= 8;
}

void setLabel(DayRecord& record, int which, const char* text) {
    auto& label = record.labels[static_cast<std::size_t>(which)];
    std::snprintf(label.data(), label.size(), "%s", text);
}

// A letter and a record number of at least two digits ("r03"); a label never runs past its space.
void setLabel(DayRecord& record, int which, char letter, int number) {
    auto& label = record.labels[static_cast<std::size_t>(which)];
    std::snprintf(label.data(), label.size(), "%c%02d", letter, number);
}

void setSymbol(DayRecord& record, int which, char symbol) {
    const char text[2] = {symbol, '\0'};
    setLabel(record, which, text);
}

} // namespace

double symptomThreshold(std::string_view fbVarietyAnswer) {
    return !fbVarietyAnswer.empty() && fbVarietyAnswer.front() == 'A' ? kApplesSymptoms : kPearsSymptoms;
}

char symbolOf(double value, std::span<const SymbolBand> table) {
    for (const SymbolBand& band : table)
        if (value < band.below)
            return band.symbol;
    return kTopSymbol;
}

int infectionClass(double rainfall, double mean, double previousMean) {
    for (const RainBand& band : kRainBands) {
        if (!(rainfall > band.above))
            continue;
        for (std::size_t i = 0; i < std::size(kWarmth); ++i)
            if (previousMean >= kWarmth[i] || mean >= kWarmth[i])
                return band.classes[i];
        return 0;
    }
    if (mean >= kWarmMean)
        return rainfall >= kLightRain ? kLightRainClass : kDryWarmClass;
    return 0;
}

const DayRecord& FireModel::step(int day, const DayWeather& weather) {
    today_ = DayRecord{};
    today_.day = day;
    for (int which = 0; which < kLabelCount; ++which)
        setLabel(today_, which, kBlank);

    if (previous_ && weather.mean >= kSymptomBase) {
        advanceSymptoms(shoots_, weather.mean, day, today_, kShootSymptom);
        advanceSymptoms(blossom_, weather.mean, day, today_, kBlossomSymptom);
    }

    const double dd = nextDegreeDays(weather.maximum);
    setSymbol(today_, kDegreeDaySymbol, symbolOf(dd, kDegreeDaySymbols));
    setSymbol(today_, kMaximumSymbol, symbolOf(weather.maximum, kMaximumSymbols));
    setSymbol(today_, kMeanSymbol, symbolOf(weather.mean, kMeanSymbols));
    setSymbol(today_, kRainSymbol, symbolOf(weather.rainfall, kRainSymbols));

    const int c = infectionClass(weather.rainfall, weather.mean, previous_ ? previous_->mean : 0);
    if (rainClass(c))
        setSymbol(today_, kClassDigit, static_cast<char>('0' + c));

    // The blossom record's letter is the first of these that applies; when none does, no record opens.
    const bool warmSpell = dd >= kWarmSpell;
    const bool hotSpell = dd >= kHotSpell && (weather.mean >= kHotMean || weather.maximum >= kHotMaximum);
    const struct {
        bool applies;
        char letter;
    } blossomKinds[] = {
        {warmSpell && c == kLightRainClass && dd >= kHotSpell, 'B'},
        {warmSpell && c == kLightRainClass, 'b'},
        {warmSpell && c > 1 && c < 9, 'R'},
        {rainClass(c), 'r'},
        {hotSpell, 'B'},
        {warmSpell && c == kDryWarmClass, '?'},
    };
    for (const auto& kind : blossomKinds) {
        if (!kind.applies)
            continue;
        const int number = blossom_.list.append({day, c, 0, 0});
        setLabel(today_, kBlossomInfection, kind.letter, number);
        break;
    }

    const bool severe = weather.flags.any() || (previous_ && previous_->flags.any());
    if ((c > 1 && c < 9 && severe) || (c >= kShootRainClass && c <= 8)) {
        const int number = shoots_.list.append({day, c, 0, 0});
        setLabel(today_, kShootInfection, severe ? '*' : 'r', number);
    }

    days_.append(today_);
    degreeDays_ = dd;
    previous_ = weather;
    return today_;
}

void FireModel::advanceSymptoms(Infections& infections, double mean, int day, DayRecord& record, int label) {
    for (int number = infections.firstWithoutSymptoms; number <= infections.list.count(); ++number) {
        InfectionRecord infection = infections.list.get(number);
        infection.degreeDays += mean - kSymptomBase;
        infections.list.set(number, infection);
        if (infection.degreeDays < threshold_)
            continue;
        // This record and every one before it now show symptoms.
        for (int earlier = infections.firstWithoutSymptoms; earlier <= number; ++earlier) {
            InfectionRecord due = infections.list.get(earlier);
            due.symptomDay = day;
            infections.list.set(earlier, due);
        }
        infections.firstWithoutSymptoms = number + 1;
        setLabel(record, label, 'D', number);
    }
}

double FireModel::nextDegreeDays(double maximum) {
    if (!previous_)
        return maximum >= kWarmDay ? maximum - kWarmDay : 0;
    if (maximum >= kWarmDay)
        return maximum + degreeDays_ - kWarmDay;
    if (!(degreeDays_ > 0))
        return 0;
    coolDays_ += maximum >= kCoolDay ? 1 : 2;
    if (coolDays_ <= kCoolDaysKept)
        return degreeDays_;
    coolDays_ = 0;
    return 0;
}

void FireModel::close() {
    const int afterLastDay = dayCount() > 0 ? day(dayCount()).day + 1 : 0;
    for (Infections* infections : {&blossom_, &shoots_})
        for (int number = infections->firstWithoutSymptoms; number <= infections->list.count(); ++number) {
            InfectionRecord infection = infections->list.get(number);
            infection.symptomDay = afterLastDay;
            infections->list.set(number, infection);
        }
}

std::string FireModel::debugLine(const DayRecord& record) {
    std::string line = orchard::format("%d", record.day);
    for (int which = 0; which < kLabelCount; ++which)
        line += orchard::format("%4s", record.labels[static_cast<std::size_t>(which)].data());
    return line;
}

std::vector<std::string> FireModel::debugRecordLines() const {
    std::vector<std::string> lines;
    const auto add = [&lines](const char* heading, const Infections& infections) {
        for (int number = 1; number <= infections.list.count(); ++number) {
            const InfectionRecord infection = infections.list.get(number);
            lines.push_back(orchard::format("%s%6d%3d%10.2f", heading, number, infection.infectionClass,
                                            infection.degreeDays));
        }
    };
    add("Blossom infection:   ", blossom_);
    add("Shoot infection:    ", shoots_);
    return lines;
}

} // namespace tilma::fireblight
