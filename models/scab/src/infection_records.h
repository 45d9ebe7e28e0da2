#pragma once

#include "tilma/orchard/kvo_list.h"

#include <array>

namespace tilma::scab {

// Spore types: conidia, ascospores released by day and by night, and fruit scab.
enum SporeType { kConidia = 1, kAscosporeLight = 2, kAscosporeNight = 3, kFruitScab = 4 };
inline constexpr int kSporeTypes = 4;

// What one record holds for one spore type: when the spores landed, when infection was first seen
// (for fruit scab: when the wet period ended) and how severe it was.
struct InfectionSlot {
    double landing = 0;
    double infection = 0;
    double severity = 0;
};

// The infection periods of a run: numbered records, each with one slot per spore type, and a count
// per type of the records that type uses. Reading a number beyond the end gives an empty slot;
// writing one first appends empty records.
class InfectionRecords {
public:
    int count(int type) const { return counts_[static_cast<std::size_t>(type)]; }
    void setCount(int type, int count) { counts_[static_cast<std::size_t>(type)] = count; }

    InfectionSlot get(int type, int number) const;
    void set(int type, int number, const InfectionSlot& slot);
    // Empties a type's slot of a record that exists.
    void clear(int type, int number);

    int records() const { return list_.count(); }

private:
    struct Record {
        std::array<InfectionSlot, kSporeTypes> slots{};
    };
    Record read(int number) const;

    mutable orchard::KVOList list_; // finding a record moves the list's current node
    std::array<int, kSporeTypes + 1> counts_{};
};

} // namespace tilma::scab
