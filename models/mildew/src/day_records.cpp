/*
 * Keeps the model days as raw record bytes in a list, where a day's position follows from its day
 * number. append refuses gaps, get copies a record back out, and all walks every day in order.
 */
#include "day_records.h"

#include <cstring>
#include <span>

namespace tilma::mildew {

bool DayRecords::append(int day, const DayRecord& record) {
    if (count() == 0)
        firstDay_ = day;
    else if (day != lastDay() + 1)
        return false;
    // Moves the current node to the last record so the new bytes land after it, at position q -
    // first day + 1.
    list_.find(list_.count()); // appends go at the end
    list_.append(std::as_bytes(std::span(&record, 1)));
    return true;
}

DayRecord DayRecords::get(int day) const {
    DayRecord record;
    if (!contains(day))
        return record;
    std::byte bytes[sizeof(DayRecord)] = {};
    if (list_.copy(day - firstDay_ + 1, bytes) == sizeof(DayRecord))
        std::memcpy(&record, bytes, sizeof(DayRecord));
    return record;
}

std::vector<DayRecord> DayRecords::all() const {
    std::vector<DayRecord> records;
    records.reserve(static_cast<std::size_t>(count()));
    for (int day = firstDay_; count() > 0 && day <= lastDay(); ++day)
        records.push_back(get(day));
    return records;
}

} // namespace tilma::mildew
