/*
 * Stores infection records as fixed-size byte blobs in a KVOList, one Record of four slots per
 * number. read copies a whole blob back into a Record, get picks one slot from it, and set
 * rewrites the whole blob after changing one slot. set first grows the list with empty records;
 * clear works only on records that already exist.
 */
#include "infection_records.h"

#include <cstring>
#include <span>

namespace tilma::scab {

InfectionRecords::Record InfectionRecords::read(int number) const {
    Record record;
    std::byte bytes[sizeof(Record)] = {};
    // When the copy does not return a full Record, for example for a number past the end, the
    // result stays all zeros.
    if (list_.copy(number, bytes) == sizeof(Record))
        std::memcpy(&record, bytes, sizeof(Record));
    return record;
}

InfectionSlot InfectionRecords::get(int type, int number) const {
    if (type < 1 || type > kSporeTypes)
        return {};
    return read(number).slots[static_cast<std::size_t>(type - 1)];
}

void InfectionRecords::set(int type, int number, const InfectionSlot& slot) {
    if (type < 1 || type > kSporeTypes || number < 1)
        return;
    const Record empty;
    // With 2 records in the list, setting number 5 first appends 3 empty records.
    while (list_.count() < number) {
        list_.find(list_.count()); // appends go at the end
        list_.append(std::as_bytes(std::span(&empty, 1)));
    }
    // Reading before replacing keeps the other spore types' slots of the same record.
    Record record = read(number);
    record.slots[static_cast<std::size_t>(type - 1)] = slot;
    list_.replace(number, std::as_bytes(std::span(&record, 1)));
}

void InfectionRecords::clear(int type, int number) {
    // Numbers outside the list are ignored, so clear never grows the list the way set does.
    if (number >= 1 && number <= list_.count())
        set(type, number, {});
}

} // namespace tilma::scab
