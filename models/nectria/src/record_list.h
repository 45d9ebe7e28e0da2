#pragma once

#include "tilma/orchard/kvo_list.h"

#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace tilma::nectria {

// Numbered records of one fixed layout kept in the frame's record list: reading record n copies it
// out (an empty record when there is none), writing record n replaces it or, beyond the end, appends
// it.
template <typename Record> class RecordList {
    static_assert(std::is_trivially_copyable_v<Record>, "records are kept as bytes");

public:
    int count() const { return list_.count(); }

    Record read(int number) const {
        Record record{};
        std::byte bytes[sizeof(Record)] = {};
        if (list_.copy(number, bytes) == sizeof(Record))
            std::memcpy(&record, bytes, sizeof(Record));
        return record;
    }

    void write(int number, const Record& record) {
        if (number < 1)
            return;
        const auto bytes = std::as_bytes(std::span(&record, 1));
        if (number <= list_.count()) {
            list_.replace(number, bytes);
            return;
        }
        list_.find(list_.count()); // appends go after the current node: make that the last one
        list_.append(bytes);
    }

    // Every record in order.
    std::vector<Record> all() const {
        std::vector<Record> records;
        records.reserve(static_cast<std::size_t>(count()));
        for (int number = 1; number <= count(); ++number)
            records.push_back(read(number));
        return records;
    }

private:
    mutable orchard::KVOList list_; // finding a record moves the list's current node
};

} // namespace tilma::nectria
