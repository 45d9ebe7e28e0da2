#pragma once

#include "tilma/orchard/kvo_list.h"

#include <span>
#include <type_traits>

namespace tilma::fireblight {

// A KVOList of fixed-size records of one type, numbered from 1. Reading a number that does not exist
// gives a record of zeros.
template <typename Record> class RecordList {
    static_assert(std::is_trivially_copyable_v<Record>, "records are kept as bytes");

public:
    int append(const Record& record) { return list_.append(std::as_bytes(std::span(&record, 1))); }
    void set(int number, const Record& record) {
        list_.replace(number, std::as_bytes(std::span(&record, 1)));
    }
    Record get(int number) const {
        Record record{};
        list_.copy(number, std::as_writable_bytes(std::span(&record, 1)));
        return record;
    }
    int count() const { return list_.count(); }

private:
    mutable orchard::KVOList list_; // finding a record moves the list's current node
};

} // namespace tilma::fireblight
