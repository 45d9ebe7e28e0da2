/*
 * Reads an archive file's records by position through a descriptor it keeps open, and can continue
 * them with a forecast's records held in memory. open reads only the header's bytes, checks them
 * with parseHeader and hands the descriptor to the object, whose destructor closes it.
 * continueWith stores the forecast rows at full width and may add columns, so names_ can grow
 * wider than header_.columnCount. read then serves positions below fileCount_ from the file,
 * widening their rows, and positions above it from memory. shorten lowers both counts and drops
 * the forecast.
 */
#include "archive_records.h"

#include "tilma/archive/forecast_join.h"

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
    // pread may return fewer bytes than asked, so it loops. An EINTR is retried, and a 0 means end
    // of file, which gives a short count rather than -1.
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
    // Values are stored little-endian, so only big-endian hosts swap. The memcpy calls avoid
    // reading an unaligned double.
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap64(bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// names_ is copied from header_ after header_ is moved in; this works because header_ is declared,
// and so initialised, before names_.
ArchiveRecords::ArchiveRecords(int descriptor, ArchiveHeader header, std::size_t count)
    : descriptor_(descriptor), header_(std::move(header)), names_(header_.columnNames), fileCount_(count),
      count_(count) {}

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
    // A failed fstat or a file that is not regular leaves got at -1, so the result is
    // kArchiveCannotRead.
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
    // Shrinks the buffer to the bytes actually read when the file is shorter than the size asked
    // for.
    bytes.resize(static_cast<std::size_t>(got));
    ArchiveHeader header;
    const int code = parseHeader(bytes, static_cast<long long>(info.st_size), header);
    if (code != kArchiveOk) {
        ::close(descriptor);
        return code;
    }
    // The smaller of the header's recordCount and wholeRecords. For example, if the header claims
    // 100 but wholeRecords is 97, only 97 are served.
    const auto count = static_cast<std::size_t>(std::min(header.recordCount, header.wholeRecords));
    try {
        // From here on the object owns the descriptor; every earlier failure path closes it
        // itself.
        records.reset(new ArchiveRecords(descriptor, std::move(header), count));
    } catch (const std::bad_alloc&) {
        ::close(descriptor);
        return kArchiveOutOfMemory;
    }
    return kArchiveOk;
}

void ArchiveRecords::shorten(std::size_t count) {
    if (count >= count_)
        return;
    // For example, with fileCount_ 100 and a 20-record forecast (count_ 120), shorten(110) gives
    // 100 and shorten(90) gives 90; either way the forecast is cleared.
    count_ = std::min(count, fileCount_);
    fileCount_ = count_;
    forecastStamps_.clear();
    forecastValues_.clear();
}

std::optional<Stamp> ArchiveRecords::continueWith(const Archive& forecast) {
    std::vector<Stamp> last;
    std::vector<double> ignored;
    // The last few file stamps, at most kForecastSeamStamps, let forecastTail find where the
    // forecast continues the file.
    const std::size_t sample = std::min(fileCount_, kForecastSeamStamps);
    if (!read(fileCount_ - sample, sample, last, ignored))
        return std::nullopt;
    ForecastTail tail = forecastTail(forecast, last);
    // The columns as merging the forecast into the archive would leave them.
    Archive joined(names_);
    if (!tail.first || !joined.merge(Archive(tail.records.columnNames())))
        return std::nullopt;
    const std::size_t width = joined.columnNames().size();
    std::vector<std::size_t> into;
    for (const std::string& name : tail.records.columnNames())
        into.push_back(static_cast<std::size_t>(joined.findColumnNoCase(name)));
    const std::size_t records = tail.records.recordCount();
    // Each forecast row starts missing in every column; only the forecast's own columns are
    // filled.
    forecastValues_.assign(records * width, kMissingValue);
    forecastStamps_.clear();
    for (std::size_t r = 0; r < records; ++r) {
        forecastStamps_.push_back(tail.records.stamp(r));
        for (std::size_t c = 0; c < into.size(); ++c)
            forecastValues_[r * width + into[c]] = tail.records.value(r, static_cast<int>(c));
    }
    names_ = joined.columnNames();
    // File records keep their positions; forecast records follow at fileCount_ and above.
    count_ = fileCount_ + records;
    return tail.first;
}

void ArchiveRecords::widenRows(std::vector<double>& values, std::size_t firstValue) const {
    const auto fileWidth = static_cast<std::size_t>(header_.columnCount);
    const std::size_t width = names_.size();
    if (width == fileWidth || values.size() <= firstValue)
        return;
    // For example, with fileWidth 3, width 5 and two rows from index 0, the size grows from 6 to
    // 10. Row 1 moves from 3..5 to 5..7 and 8..9 becomes missing; row 0 stays at 0..2 and 3..4
    // becomes missing.
    const std::size_t rows = (values.size() - firstValue) / fileWidth;
    values.resize(firstValue + rows * width, kMissingValue);
    // From the last row back, so that no row is overwritten before it moved.
    for (std::size_t r = rows; r-- > 0;) {
        const std::size_t from = firstValue + r * fileWidth;
        const std::size_t to = firstValue + r * width;
        // The destination overlaps the source and lies after it, so the copy must run backward.
        std::copy_backward(values.begin() + static_cast<std::ptrdiff_t>(from),
                           values.begin() + static_cast<std::ptrdiff_t>(from + fileWidth),
                           values.begin() + static_cast<std::ptrdiff_t>(to + fileWidth));
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(to + fileWidth),
                  values.begin() + static_cast<std::ptrdiff_t>(to + width), kMissingValue);
    }
}

bool ArchiveRecords::read(std::size_t first, std::size_t number, std::vector<Stamp>& stamps,
                          std::vector<double>& values) const {
    // A stretch starting past the end appends nothing and counts as whole.
    if (first >= count_)
        return true;
    number = std::min(number, count_ - first);
    if (first + number > fileCount_) {
        // The forecast's records, after what the file gives of the stretch.
        const std::size_t fromFile = first < fileCount_ ? fileCount_ - first : 0;
        if (fromFile > 0 && !read(first, fromFile, stamps, values))
            return false;
        const std::size_t width = names_.size();
        // from and to index forecast rows; for a stretch that starts inside the file, from is 0.
        const std::size_t from = std::max(first, fileCount_) - fileCount_;
        const std::size_t to = first + number - fileCount_;
        stamps.insert(stamps.end(), forecastStamps_.begin() + static_cast<std::ptrdiff_t>(from),
                      forecastStamps_.begin() + static_cast<std::ptrdiff_t>(to));
        // Forecast rows are already width wide, like the widened file rows before them.
        values.insert(values.end(), forecastValues_.begin() + static_cast<std::ptrdiff_t>(from * width),
                      forecastValues_.begin() + static_cast<std::ptrdiff_t>(to * width));
        return true;
    }
    // Marks where this call's rows begin, so that widenRows leaves alone the rows the caller had
    // appended before.
    const std::size_t firstValue = values.size();
    const auto length = static_cast<std::size_t>(header_.recordLength);
    std::vector<char> bytes(number * length);
    const long long got = readAt(descriptor_, bytes.data(), bytes.size(),
                                 header_.headerLength + static_cast<long long>(first * length));
    // A trailing partial record is dropped, and a failed read counts as no records.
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
    widenRows(values, firstValue);
    // Fewer whole records than asked means the file now holds fewer bytes than it did at open.
    return whole == number;
}

bool ArchiveRecords::stampAt(std::size_t position, Stamp& stamp) const {
    if (position >= count_)
        return false;
    if (position >= fileCount_) {
        // Forecast stamps come from memory; no file read is needed.
        stamp = forecastStamps_[position - fileCount_];
        return true;
    }
    const long long offset = header_.headerLength +
                             static_cast<long long>(position) * static_cast<long long>(header_.recordLength);
    // Reads only the stamp bytes at the start of the record.
    return readAt(descriptor_, stamp.data(), kStampLength, offset) == kStampLength;
}

} // namespace tilma::archive
