#pragma once

#include "tilma/orchard/kvo_list.h"

#include <cstdint>
#include <vector>

namespace tilma::mildew {

// What the model keeps of one model day (09:00 to 09:00), and what the forecast of a block adds.
struct DayRecord {
    double bloomLogit = 0;       // A: logit of disease in the blossom period
    double nonBloomLogit = 0;    // B: logit of disease outside it
    double infection = 0;        // I: infection index of the day, 0 to 1
    std::int32_t sporeStart = 0; // f: first day of the latent window that completed, 0 = none
    std::int32_t sporeDays = 0;  // c: the number of days that window held
    double latentRate = 0;       // L: the day's progress of the latent period
    double probability = 0;      // P: disease probability, percent (forecast)
    double disease = 0;          // F: disease forecast
    double sporulation = 0;      // Sp: sporulation forecast
};

// The model days of a run, addressed by day number: the record of day q sits at position
// q - first day + 1 of the record list, so days must be appended without gaps.
class DayRecords {
public:
    // The day number of the first record; 0 while there is none.
    int firstDay() const { return firstDay_; }
    int lastDay() const { return firstDay_ == 0 ? 0 : firstDay_ + list_.count() - 1; }
    int count() const { return list_.count(); }

    // Appends the record of day `day`: the first record sets the base, later ones must follow the
    // last day. False (nothing stored) otherwise.
    bool append(int day, const DayRecord& record);
    // The record of a day; an empty record for a day the list does not hold.
    DayRecord get(int day) const;
    bool contains(int day) const { return count() > 0 && day >= firstDay_ && day <= lastDay(); }

    // Every record, from the first day on.
    std::vector<DayRecord> all() const;

private:
    mutable orchard::KVOList list_; // finding a record moves the list's current node
    int firstDay_ = 0;
};

} // namespace tilma::mildew
