/*
 * Runs the apple scab model one three-minute step at a time. step decides whether the step is wet.
 * releaseLogic may then start spore releases, stepSpores moves each running type through its three
 * compartments, and stepFruit follows fruit scab. Each release opens a numbered record with its
 * landing time, and the first detection stamps its infection time. When developing spores fall
 * below a threshold, endPeriod writes the severity or drops records by lowering the count; close
 * does the same for periods still open at the end. Sunrise and sunset come from the day of the
 * year on the model axis.
 */
#include "scab_model.h"

#include <cmath>

namespace tilma::scab {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;
// The axial tilt in degrees, used for the solar declination in sunTimes.
constexpr double kTilt = 23.45;

// A step counts as wet with this little evaporative demand, this much rain or a wet leaf.
constexpr double kWetDeficit = 0.09;
constexpr double kWetRain = 0.1;
constexpr double kWetLeaf = 0.5;

// A type does not release while this many spores are still developing.
constexpr double kFullCompartments = 50;
// Development a second release needs before it takes over as the followed release.
constexpr double kSecondReleaseDevelopment = 0.6;
// Infection percentages above these count as detected and as worth recording.
constexpr double kDetectedInfection = 0.002;
constexpr double kRecordedInfection = 0.01;
// Below this many developing spores a period ends.
constexpr double kPeriodEnd = 0.5;

// Drying factors of the three compartments by relative humidity (at least the bound).
struct Drying {
    double humidity;
    double factors[3];
};
// Bands are checked in order and the first bound the humidity reaches wins, so 85% gives {0.5,
// 0.25, 0.13}; below 70% all three compartments dry at factor 1.
constexpr Drying kCompartmentDrying[] = {
    {90, {0.33, 0.17, 0.1}},
    {80, {0.5, 0.25, 0.13}},
    {70, {0.75, 0.38, 0.25}},
};
constexpr double kFastDrying[3] = {1, 1, 1};

// Fruit drying per step by relative humidity (above the bound).
struct FruitDrying {
    double humidity;
    double factor;
};
// The comparison is strict, so exactly 90% falls in the 0.25 band; 70% or less dries at factor
// 1.0.
constexpr FruitDrying kFruitDrying[] = {{90, 0.15}, {80, 0.25}, {70, 0.4}};
constexpr double kFruitFastDrying = 1.0;
// Drying adds factor × 0.05 per dry step. At factor 1 a fruit period closes after 20 dry steps,
// one hour; at 0.15 it needs 134 steps.
constexpr double kFruitDry = 0.9999;

int daysInYear(int year) {
    return year % 4 == 0 ? 366 : 365;
}

// Takes the temperature in tens of degrees; the result, tripled, becomes every compartment's rate
// on a wet step.
double conidiaDevelopment(double t10) {
    return 0.7184 / (11.36 * std::pow(t10, 4) - 73.11 * std::pow(t10, 3) + 172.01 * std::pow(t10, 2) -
                     176.8 * t10 + 76.54);
}

double ascosporeDevelopment(double t10) {
    return 0.7184 / (8.06 * std::pow(t10, 4) - 53.44 * std::pow(t10, 3) + 132.52 * std::pow(t10, 2) -
                     148.81 * t10 + 71.2);
}

// Each age class first loses drying × a × kStepScale, floored at 0. It then passes rate ×
// kStepScale × a × kAgeClasses to the next class and receives the previous class's share. The
// first class receives inflow, and the last class's share becomes outflow to the next compartment.
void stepCompartment(Compartment& c, bool fresh) {
    if (fresh)
        c.classes.fill(0);
    double moved = c.inflow; // what moves into class n from class n - 1
    for (double& a : c.classes) {
        a -= c.drying * a * kStepScale;
        if (a < 0)
            a = 0;
        const double move = c.rate * kStepScale * a * kAgeClasses;
        a = a - move + moved;
        moved = move;
    }
    c.outflow = moved;
    c.total = 0;
    for (const double a : c.classes)
        c.total += a;
}

} // namespace

double roundToFourDecimals(double value) {
    const double whole = std::trunc(value);
    return whole + std::floor((value - whole) * 10000 + 0.5) / 10000;
}

SporeSelection SporeSelection::fromAnswer(const char* answer) {
    SporeSelection selection;
    // Only the first character counts; a null answer or any other letter keeps all types on.
    if (answer && answer[0] == 'C')
        selection.ascospores = false;
    else if (answer && answer[0] == 'A')
        selection.conidia = false;
    return selection;
}

ScabModel::ScabModel(int startYear, SporeSelection selection, std::optional<SummerWindow> summer)
    : startYear_(startYear), summer_(summer) {
    state(kConidia).on = selection.conidia;
    state(kAscosporeLight).on = selection.ascospores;
    state(kAscosporeNight).on = selection.ascospores;
}

double ScabModel::yearOffset(double t) const {
    // The model-axis time of 31 December 00:00 before t's calendar year: 0 in the start year.
    double offset = 0;
    // With a 2012 start, t = 367.5 passes 0 + 366 + 1, so the offset is 366. The next test,
    // against 366 + 365 + 1, fails, leaving t on day 1.5 of 2013.
    for (int year = startYear_; t >= offset + daysInYear(year) + 1; ++year)
        offset += daysInYear(year);
    return offset;
}

SunTimes ScabModel::sunTimes(double t) const {
    const double offset = yearOffset(t);
    const double d = t - offset;
    const double declination =
        -std::asin(std::sin(kTilt * kRadiansPerDegree) * std::cos((d + 10) * (2 * kPi) / 365));
    const double latitude = kLatitude * kRadiansPerDegree;
    const double x =
        std::sin(latitude) * std::sin(declination) / (std::cos(latitude) * std::cos(declination));
    // Day length in hours: a declination of 0 makes x = 0 and gives 12 hours.
    const double dayLength = (std::asin(x) * 2 / kPi + 1) * 12;
    const double day = std::trunc(d);
    SunTimes sun;
    // For a 12-hour day, sunrise is day + 0.25 + 0.0833 = day + 0.3333, where day is the whole
    // part of d.
    sun.sunrise = roundToFourDecimals(day + ((12 - dayLength / 2) / 24 + kDaylightDelay));
    sun.sunset = roundToFourDecimals(day + ((12 + dayLength / 2) / 24));
    // The summer window is compared with t on the model axis, not with the day of the year.
    if (summer_ && summer_->firstDay <= t && t <= summer_->lastDay) {
        sun.sunrise = roundToFourDecimals(sun.sunrise + kSummerTimeShift);
        sun.sunset = roundToFourDecimals(sun.sunset + kSummerTimeShift);
    }
    // Back on the model axis, so that days after the start year compare with t as well.
    sun.sunrise += offset;
    sun.sunset += offset;
    return sun;
}

void ScabModel::step(double t, const StepWeather& weather) {
    // Any one of the three conditions makes the step wet.
    const bool wet = weather.vapourPressureDeficit <= kWetDeficit || weather.rainfall >= kWetRain ||
                     weather.leafWetness > kWetLeaf;
    if (wet) {
        releaseLogic(t, weather);
    } else {
        // Releases are pulses: a dry step feeds nothing into the first compartments.
        for (int type = kConidia; type <= kAscosporeNight; ++type)
            state(type).inflow = 0;
    }
    for (int type = kConidia; type <= kAscosporeNight; ++type)
        if (state(type).running && state(type).on)
            stepSpores(type, t, wet, weather);
    // Each dry step adds 3 minutes, and any wet step clears them in releaseLogic, so 20
    // consecutive dry steps are needed for a dry spell.
    if (!wet)
        dryMinutes_ += 3;
    stepFruit(t, wet, weather);
    lastStep_ = t;
}

// The inflow of 100 is a one-step pulse. A release while the type is already running is a second
// release: the compartments keep going, and the earlier record waits for its severity.
void ScabModel::release(int type, double t, bool movesNextRelease) {
    SporeState& s = state(type);
    s.inflow = 100;
    if (movesNextRelease)
        s.nextRelease = roundToFourDecimals(t + kReleaseInterval);
    const int number = records_.count(type) + 1;
    records_.setCount(type, number);
    InfectionSlot slot = records_.get(type, number);
    slot.landing = t;
    records_.set(type, number, slot);
    if (s.running) {
        s.wetAccumulator = 0;
        s.pending = true;
    } else {
        s.running = true;
    }
}

void ScabModel::releaseLogic(double t, const StepWeather& weather) {
    SporeState& conidia = state(kConidia);
    SporeState& light = state(kAscosporeLight);
    SporeState& dark = state(kAscosporeNight);
    // Types 2 and 3 share the ascospores' next release, kept with type 2; a night release does not
    // move it.
    if (dryMinutes_ >= 60 * kDryHoursBeforeAscospores)
        drySpell_ = true;
    if (weather.rainfall < kReleaseRain) {
        conidia.inflow = light.inflow = dark.inflow = 0;
    } else {
        // Conidia are held back while 50 or more are still developing or while a second release is
        // being followed.
        if (conidia.on && t >= conidia.nextRelease && conidia.sum < kFullCompartments && !conidia.pending)
            release(kConidia, t, true);
        else
            conidia.inflow = 0;

        // sun_ is kept between steps for the morning check below.
        sun_ = sunTimes(t);
        if (t < sun_.sunrise || t > sun_.sunset) {
            // After sunset the next day's times are used, so the morning check waits until the
            // next sunrise. At t = 100.9 these are day 101's times.
            if (t > sun_.sunset)
                sun_ = sunTimes(t + 1);
            light.inflow = 0;
            if (drySpell_)
                night_ = true;
            // A night release is gated by the shared next release time but passes false, so it
            // does not move that time.
            if (t >= light.nextRelease && dark.sum < kFullCompartments && drySpell_ && !dark.pending) {
                release(kAscosporeNight, t, false);
                drySpell_ = false;
            } else {
                dark.inflow = 0;
            }
        } else {
            night_ = false;
            dark.inflow = 0;
            if (t >= light.nextRelease && light.sum < kFullCompartments && drySpell_ && !light.pending) {
                release(kAscosporeLight, t, true);
                drySpell_ = false;
            } else {
                light.inflow = 0;
            }
        }
    }
    // After a night release the morning's first rain may release the day's ascospores.
    if (night_ && !drySpell_ && t >= sun_.sunrise) {
        night_ = false;
        if (t >= light.nextRelease && light.sum < kFullCompartments && !light.pending) {
            release(kAscosporeLight, t, true);
            drySpell_ = false;
        }
    }
    // Every wet step resets the dry minutes.
    dryMinutes_ = 0;
}

void ScabModel::stepSpores(int type, double t, bool wet, const StepWeather& weather) {
    SporeState& s = state(type);
    const double t10 = weather.temperature / 10;
    double f = 0;
    if (wet) {
        f = type == kConidia ? conidiaDevelopment(t10) : ascosporeDevelopment(t10);
        for (Compartment& c : s.compartments) {
            // Wet steps develop spores and dry none; dry steps do the opposite, with factors
            // chosen by humidity.
            c.rate = 3 * f;
            c.drying = 0;
        }
    } else {
        const double* factors = kFastDrying;
        for (const Drying& band : kCompartmentDrying)
            if (weather.humidity >= band.humidity) {
                factors = band.factors;
                break;
            }
        for (int i = 0; i < 3; ++i) {
            s.compartments[static_cast<std::size_t>(i)].rate = 0;
            s.compartments[static_cast<std::size_t>(i)].drying = factors[i];
        }
    }

    // The compartments are chained first to third, and fresh zeroes all three, so a new period
    // starts empty.
    s.compartments[0].inflow = s.inflow;
    stepCompartment(s.compartments[0], s.fresh);
    s.compartments[1].inflow = s.compartments[0].outflow;
    stepCompartment(s.compartments[1], s.fresh);
    s.compartments[2].inflow = s.compartments[1].outflow;
    stepCompartment(s.compartments[2], s.fresh);

    s.sum = s.compartments[0].total + s.compartments[1].total + s.compartments[2].total;
    // Infection only accumulates what leaves the third compartment, capped at 100 percent.
    s.infection += s.compartments[2].outflow;
    if (s.infection > 100)
        s.infection = 100;

    const int newest = records_.count(type);
    if (s.pending) {
        // f is 0 on dry steps, so only wet steps bring the second release toward taking over. On
        // take-over the newest record gets infection time t, the earlier one gets the severity so
        // far, and infection restarts from 0.
        s.wetAccumulator += f * kStepScale;
        if (s.wetAccumulator >= kSecondReleaseDevelopment) {
            InfectionSlot last = records_.get(type, newest);
            last.infection = t;
            records_.set(type, newest, last);
            InfectionSlot before = records_.get(type, newest - 1);
            before.severity = s.infection;
            records_.set(type, newest - 1, before);
            s.infection = 0;
            s.wetAccumulator = 0;
            s.pending = false;
        } else if (s.infection > kDetectedInfection) {
            InfectionSlot before = records_.get(type, newest - 1);
            if (before.infection == 0) {
                before.infection = t;
                records_.set(type, newest - 1, before);
            }
        }
    } else if (s.infection > kDetectedInfection) {
        InfectionSlot last = records_.get(type, newest);
        if (last.infection == 0) {
            last.infection = t;
            records_.set(type, newest, last);
        }
    }

    // A period ends below 0.5 developing spores; otherwise the age classes carry over to the next
    // step.
    if (s.sum < kPeriodEnd)
        endPeriod(type);
    else
        s.fresh = false;
}

// With count 5, a pending second release and infection 0.005, the count drops to 3 and records 4
// and 5 are cleared. If the infection was recorded, record 4 gets the severity and only 5 is
// cleared.
void ScabModel::endPeriod(int type) {
    SporeState& s = state(type);
    int count = records_.count(type);
    const bool recorded = s.infection > kRecordedInfection;
    if (s.pending && !recorded) {
        count -= 2;
        records_.clear(type, count + 1);
        records_.clear(type, count + 2);
    } else if (s.pending) {
        count -= 1;
        InfectionSlot slot = records_.get(type, count);
        slot.severity = s.infection;
        records_.set(type, count, slot);
        records_.clear(type, count + 1);
    } else if (!recorded) {
        count -= 1;
        records_.clear(type, count + 1);
    } else {
        InfectionSlot slot = records_.get(type, count);
        slot.severity = s.infection;
        records_.set(type, count, slot);
    }
    records_.setCount(type, count);
    s.pending = false;
    s.wetAccumulator = 0;
    s.infection = 0;
    s.sum = 0;
    s.running = false;
    s.fresh = true;
}

// A fruit period opens on a rainy wet step once nextRelease has passed. Each further rainy step
// while it is open adds temperature × 0.05 to its severity, so 10 °C for 20 steps gives 10.0. Wet
// steps without release rain change nothing.
void ScabModel::stepFruit(double t, bool wet, const StepWeather& weather) {
    const int number = records_.count(kFruitScab);
    if (wet && weather.rainfall >= kReleaseRain) {
        if (!fruit_.open && t >= fruit_.nextRelease) {
            fruit_.drying = 0;
            records_.setCount(kFruitScab, number + 1);
            fruit_.nextRelease = roundToFourDecimals(t + kReleaseInterval);
            fruit_.open = true;
            InfectionSlot slot = records_.get(kFruitScab, number + 1);
            slot.severity = weather.temperature * kStepScale;
            slot.landing = t;
            records_.set(kFruitScab, number + 1, slot);
        } else if (fruit_.open) {
            InfectionSlot slot = records_.get(kFruitScab, number);
            slot.severity += weather.temperature * kStepScale;
            records_.set(kFruitScab, number, slot);
        }
    } else if (!wet && fruit_.open) {
        double g = kFruitFastDrying;
        for (const FruitDrying& band : kFruitDrying)
            if (weather.humidity > band.humidity) {
                g = band.factor;
                break;
            }
        fruit_.drying += g * kStepScale;
        // The infection field of a fruit record holds the time the drying finished.
        if (fruit_.drying > kFruitDry) {
            fruit_.open = false;
            InfectionSlot slot = records_.get(kFruitScab, number);
            slot.infection = t;
            records_.set(kFruitScab, number, slot);
        }
    }
}

// Settles open periods in the same four cases as endPeriod, but only lowers counts without
// clearing slots or resetting state. An open fruit period is closed at the last step's time, so
// close belongs after the final step.
void ScabModel::close() {
    for (int type = kConidia; type <= kAscosporeNight; ++type) {
        SporeState& s = state(type);
        if (!s.on || !s.running)
            continue;
        int count = records_.count(type);
        const bool recorded = s.infection > kRecordedInfection;
        if (!s.pending && recorded) {
            InfectionSlot slot = records_.get(type, count);
            slot.severity = s.infection;
            records_.set(type, count, slot);
        } else if (!s.pending) {
            count -= 1;
        } else if (recorded) {
            count -= 1;
            InfectionSlot slot = records_.get(type, count);
            slot.severity = s.infection;
            records_.set(type, count, slot);
        } else {
            count -= 2;
        }
        records_.setCount(type, count);
    }
    if (fruit_.open) {
        const int number = records_.count(kFruitScab);
        InfectionSlot slot = records_.get(kFruitScab, number);
        slot.infection = lastStep_;
        records_.set(kFruitScab, number, slot);
    }
}

} // namespace tilma::scab
