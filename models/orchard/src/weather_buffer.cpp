/*
 * Buffers weather readings into per-minute slots for the current and previous day, fills the
 * minutes between readings, and hands each finished day to a routine. store puts each reading at
 * its day and minute and drops any reading earlier than the last. When the day changes, the old
 * day's tail is filled, the routine runs on it, the two buffers swap, and the new day's head is
 * filled. Gaps shorter than 60 minutes are interpolated, with rain spread evenly; longer gaps
 * leave empty slots. sample looks in today's buffer and then the previous one, adding vapour
 * pressure deficit, and finish passes the last day to the routine.
 */
#include "tilma/orchard/weather_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tilma::orchard {

namespace {

// Readings further apart than this many whole minutes leave the minutes between them empty.
constexpr int kLongestFilledGap = 60;

long long absoluteMinute(int day, int minute) {
    // Counts minutes across midnight so that gaps spanning days subtract correctly; long long
    // keeps large day numbers from overflowing.
    return static_cast<long long>(day) * kMinutesPerDay + minute;
}

} // namespace

DayMinute dayMinuteOf(double time) {
    const double whole = std::floor(time);
    int day = static_cast<int>(whole);
    // Adding 0.8 takes a fraction within 0.2 of the next minute up to that minute, so a fraction
    // worth 719.3 minutes becomes minute 720.
    int minute = static_cast<int>((time - whole) * kMinutesPerDay + 0.8);
    // Rounding can reach the end of the day; that moment is then minute 0 of the next day.
    if (minute >= kMinutesPerDay) {
        ++day;
        minute -= kMinutesPerDay;
    }
    return {day, minute};
}

double vapourPressureDeficit(double temperature, double humidity) {
    // This is zero at 100% humidity, grows linearly as humidity falls below 100 and grows
    // exponentially with temperature.
    return 0.04669724 * std::exp(0.06241 * temperature) * (100 - humidity);
}

WeatherBuffer::WeatherBuffer(DayRoutine routine)
    : routine_(std::move(routine)), today_(std::make_unique<DayBuffer>()),
      previous_(std::make_unique<DayBuffer>()) {}

void WeatherBuffer::store(const Reading& reading) {
    const auto [day, minute] = dayMinuteOf(reading.time);
    if (!haveLast_) {
        // The first reading of a run is kept like every other, at its own minute with its own values
        // (rain included); the next reading fills the minutes after it.
        haveLast_ = true;
        today_->day = day;
        today_->clear();
    } else if (reading.time < last_.time) {
        // A reading earlier than the last one is dropped whole. A reading at the same time still
        // goes through and overwrites its minute.
        return;
    } else {
        fillSinceLastReading(day, minute, reading);
    }

    MinuteSlot& slot = today_->minutes[static_cast<std::size_t>(minute)];
    // A reading flag of 1 marks measured minutes; filled minutes get 0.
    slot = {1, reading.temperature, reading.humidity, reading.rainfall, reading.leafWetness, 1};
    today_->lastMinute = std::max(today_->lastMinute, minute);
    if (today_->firstMinute < 0)
        today_->firstMinute = minute;
    today_->lastReadingTime = reading.time;

    last_ = reading;
    lastDay_ = day;
    lastMinute_ = minute;
}

void WeatherBuffer::fillSinceLastReading(int day, int minute, const Reading& reading) {
    // Counts whole kMinuteStep units between the readings, truncated.
    const int gap = static_cast<int>((reading.time - last_.time) / kMinuteStep);
    const long long newAbsolute = absoluteMinute(day, minute);
    if (day != today_->day) {
        // The finished day gets the gap up to its last minute, so that its evening samples do not
        // fail for want of a reading before midnight.
        if (lastDay_ == today_->day)
            fill(*today_, today_->lastMinute + 1, kMinutesPerDay - 1, gap, newAbsolute, reading);
        // The routine runs before the swap, so it sees the finished day as today_ and the day
        // before it as previous_.
        routine_(*this, today_->day);
        std::swap(today_, previous_);
        today_->day = day;
        today_->clear();
        // The new day's head is filled only when it directly follows. After a skipped day, the
        // minutes before the first reading stay empty, and the skipped day never reaches the
        // routine.
        if (day == lastDay_ + 1)
            fill(*today_, 0, minute - 1, gap, newAbsolute, reading);
    } else {
        fill(*today_, today_->lastMinute + 1, minute - 1, gap, newAbsolute, reading);
    }
}

void WeatherBuffer::fill(DayBuffer& buffer, int fromMinute, int toMinute, int gapMinutes,
                         long long newAbsolute, const Reading& reading) {
    fromMinute = std::max(fromMinute, 0);
    toMinute = std::min(toMinute, kMinutesPerDay - 1);
    if (fromMinute > toMinute)
        return;
    // Only gaps of 1 to 59 are interpolated; a gap of 0 or of 60 or more clears the slots.
    const bool interpolate = gapMinutes > 0 && gapMinutes < kLongestFilledGap;
    const long long lastAbsolute = absoluteMinute(lastDay_, lastMinute_);
    // The weight is taken over the absolute minutes. With the last reading at minute 100 and the
    // new one at 130, minute 110 gets w = 1/3.
    const double span = static_cast<double>(newAbsolute - lastAbsolute);
    for (int minute = fromMinute; minute <= toMinute; ++minute) {
        MinuteSlot& slot = buffer.minutes[static_cast<std::size_t>(minute)];
        if (interpolate) {
            const double w = static_cast<double>(absoluteMinute(buffer.day, minute) - lastAbsolute) / span;
            slot.present = 1;
            slot.temperature = last_.temperature + (reading.temperature - last_.temperature) * w;
            slot.humidity = last_.humidity + (reading.humidity - last_.humidity) * w;
            slot.leafWetness = last_.leafWetness + (reading.leafWetness - last_.leafWetness) * w;
            // Rain is shared evenly, so 0.6 over a 30-minute gap puts 0.02 in each filled minute.
            slot.rainfall = reading.rainfall / gapMinutes;
        } else {
            slot = MinuteSlot{};
        }
        slot.reading = 0;
    }
    // The filled range widens the day's known range, so sample accepts these minutes.
    if (buffer.firstMinute < 0 || buffer.firstMinute > fromMinute)
        buffer.firstMinute = fromMinute;
    buffer.lastMinute = std::max(buffer.lastMinute, toMinute);
}

void WeatherBuffer::finish() {
    if (!today_->empty())
        routine_(*this, today_->day);
}

const MinuteSlot* WeatherBuffer::slotFor(const DayBuffer& buffer, int day, int minute) {
    // The wrong day, an empty buffer or a minute outside first..last gives no slot.
    if (buffer.day != day || buffer.empty() || minute < buffer.firstMinute || minute > buffer.lastMinute)
        return nullptr;
    return &buffer.minutes[static_cast<std::size_t>(minute)];
}

bool WeatherBuffer::sample(double time, Sample& out) const {
    const auto [day, minute] = dayMinuteOf(time);
    const MinuteSlot* slot = slotFor(*today_, day, minute);
    if (!slot)
        slot = slotFor(*previous_, day, minute);
    // A slot that exists but is not present counts as missing and yields an empty sample.
    if (!slot || slot->present != 1) {
        out = Sample{};
        return false;
    }
    out = {slot->temperature, slot->humidity, slot->rainfall,
           slot->leafWetness, slot->reading,  vapourPressureDeficit(slot->temperature, slot->humidity)};
    return true;
}

} // namespace tilma::orchard
