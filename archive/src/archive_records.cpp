#include "archive_records.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tilma::archive {

namespace {

// Reads `size` bytes at `offset`; the number read (less at the end of the file), or -1.
long long readAt(int descriptor, char* into, std::size_t size, long long offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(descriptor, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

double littleEndianDouble(const char* bytes) {
    std::uint64_t bits;
    std::memcpy(&bits, bytes, sizeof bits);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap64(bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

ArchiveRecords::ArchiveRecords(int descriptor, ArchiveHeader header, std::size_t count)
    : descriptor_(descriptor), header_(std::move(header)), count_(count) {}

ArchiveRecords::~ArchiveRecords() {
    ::close(descriptor_);
}

int ArchiveRecords::open(const std::string& path, std::unique_ptr<ArchiveRecords>& records) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return kArchiveCannotRead;
    struct stat info {};
    std::string bytes;
    long long got = -1;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        try {
            // The header fits the largest size field; its names are all it needs of the file.
            bytes.resize(static_cast<std::size_t>(std::min<long long>(info.st_size, kLargestField)));
            got = readAt(descriptor, bytes.data(), bytes.size(), 0);
        } catch (const std::bad_alloc&) {
            ::close(descriptor);
            return kArchiveOutOfMemory;
        }
    }
    if (got < 0) {
        ::close(descriptor);
        return kArchiveCannotRead;
    }
    bytes.resize(static_cast<std::size_t>(got));
    ArchiveHeader header;
    const int code = parseHeader(bytes, static_cast<long long>(info.st_size), header);
    if (code != kArchiveOk) {
        ::close(descriptor);
        return code;
    }
    const auto count = static_cast<std::size_t>(std::min(header.recordCount, header.wholeRecords));
    try {
        records.reset(new ArchiveRecords(descriptor, std::move(header), count));
    } catch (const std::bad_alloc&) {
        ::close(descriptor);
        return kArchiveOutOfMemory;
    }
    return kArchiveOk;
}

bool ArchiveRecords::read(std::size_t first, std::size_t number, std::vector<Stamp>& stamps,
                          std::vector<double>& values) const {
    if (first >= count_)
        return true;
    number = std::min(number, count_ - first);
    const auto length = static_cast<std::size_t>(header_.recordLength);
    std::vector<char> bytes(number * length);
    const long long got = readAt(descriptor_, bytes.data(), bytes.size(),
                                 header_.headerLength + static_cast<long long>(first * length));
    const std::size_t whole = got < 0 ? 0 : static_cast<std::size_t>(got) / length;
    const auto columns = static_cast<std::size_t>(header_.columnCount);
    stamps.reserve(stamps.size() + whole);
    values.reserve(values.size() + whole * columns);
    for (std::size_t r = 0; r < whole; ++r) {
        const char* record = bytes.data() + r * length;
        Stamp stamp;
        std::copy(record, record + kStampLength, stamp.begin());
        stamps.push_back(stamp);
        for (std::size_t c = 0; c < columns; ++c)
            values.push_back(littleEndianDouble(record + kStampLength + 8 * c));
    }
    return whole == number;
}

bool ArchiveRecords::stampAt(std::size_t position, Stamp& stamp) const {
    if (position >= count_)
        return false;
    const long long offset = header_.headerLength +
                             static_cast<long long>(position) * static_cast<long long>(header_.recordLength);
    return readAt(descriptor_, stamp.data(), kStampLength, offset) == kStampLength;
}

} // namespace tilma::archive
