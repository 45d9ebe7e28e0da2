/*
 * Reads, builds and writes archive files: a little-endian header (format version, column count,
 * record length, header length, two stamp fields, length-prefixed column names and a tail kept as
 * read) followed by fixed-length records of a 14-character stamp and one 8-byte double per column.
 * parseHeader checks a header against the file's length and counts records. Archive::parse and
 * load turn a file into stamps_ and a flat values_ row per record, sorted by stamp, and serialize
 * and save write it back. putRecord, addColumn and merge change an archive in memory while keeping
 * stamps_ ascending and values_ at names_.size() values per record, which insertionPoint and merge
 * rely on.
 */
#include "tilma/archive/archive_file.h"

#include "tilma/platform/file_replacement.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tilma::archive {
namespace {

// Records store each value in 8 bytes, and readDouble and appendDouble copy those bytes straight
// into and out of a double's bits.
static_assert(sizeof(double) == 8, "records hold 8-byte doubles");
// The two stamp fields lie back to back and the column names start right after the second, which
// is the order in which serialize writes them.
static_assert(kLastStampField == kFirstStampField + kStampFieldWidth);
static_assert(kNamesStart == kLastStampField + kStampFieldWidth);

// Placeholder stamps for the header of an archive with no records.
constexpr std::string_view kEmptyFirstStamp = "99999999999999";
constexpr std::string_view kEmptyLastStamp = "00000000000000";

// A signed 16-bit number stored low byte first, read the same on any host: bytes FF 7F give 32767
// and FF FF give -1.
int readInt16(std::string_view bytes, std::size_t offset) {
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Writes the low 16 bits, low byte first; save checks layoutHolds before serializing, so the
// lengths it writes fit.
void appendInt16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Assembles the 8 bytes as a little-endian bit pattern, from the last byte down, then copies the
// bits into a double, so the file's byte order holds on any host.
double readDouble(const char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void appendDouble(std::string& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        out.push_back(static_cast<char>(bits & 0xFF));
}

// Reads up to `limit` bytes of a file (all of it when limit is negative). False when it cannot be read.
bool readFileBytes(const std::string& path, std::string& bytes, long long& fileLength, long long limit) {
    // O_CLOEXEC keeps the descriptor out of programs started by exec while it is open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Anything but a regular file is refused, so st_size is a real length.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    fileLength = info.st_size;
    // A negative limit reads the whole file; otherwise at most `limit` bytes are read.
    const long long wanted = limit < 0 ? fileLength : std::min(limit, fileLength);
    bytes.resize(static_cast<std::size_t>(wanted));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried, and an error or end of file stops the loop
        // with what was read so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank while being read is judged by what was read.
    bytes.resize(done);
    // When the whole file was read, its length becomes the bytes read; with a limit the stat
    // length stays, because only the start was read and callers count records from the full
    // length.
    fileLength = std::min<long long>(fileLength, limit < 0 ? static_cast<long long>(done) : fileLength);
    return true;
}

// Fixed-width digit stamps compare in time order byte by byte.
bool stampLess(const Stamp& a, const Stamp& b) {
    return std::memcmp(a.data(), b.data(), kStampLength) < 0;
}

} // namespace

// Counts records, rounding a trailing partial record to the nearest whole count, with ties going
// to an even count. With a header of 100 and records of 30, a 145-byte file has body 45, whole 1
// and twiceRest 30, a tie with whole odd, so 2. A 115-byte file has whole 0 and the same tie, so
// 0. A 116-byte file gives twiceRest 32 > 30, so 1.
long long recordCountForLength(long long fileLength, int headerLength, int recordLength) {
    if (recordLength <= 0 || fileLength <= headerLength)
        return 0;
    const long long body = fileLength - headerLength;
    const long long whole = body / recordLength;
    const long long twiceRest = 2 * (body % recordLength);
    if (twiceRest > recordLength || (twiceRest == recordLength && whole % 2 == 1))
        return whole + 1;
    return whole;
}

int parseHeader(std::string_view bytes, long long fileLength, ArchiveHeader& header) {
    // The version is checked before the length of the fixed fields, so a short file of another
    // format reports the wrong version rather than damage.
    if (bytes.size() < 2)
        return kArchiveDamaged;
    if (readInt16(bytes, 0) != kFormatVersion)
        return kArchiveWrongVersion;
    if (bytes.size() < kNamesStart)
        return kArchiveDamaged;
    header.columnCount = readInt16(bytes, 2);
    header.recordLength = readInt16(bytes, 4);
    header.headerLength = readInt16(bytes, 6);
    // The record length must follow from the column count (14 stamp characters plus 8 per column),
    // which also keeps it above 0 for the division below. The header must fit both in the file and
    // in the bytes read, since readArchiveHeader reads only kLargestField bytes.
    if (header.columnCount < 0 || header.recordLength != kStampLength + 8 * header.columnCount ||
        header.headerLength < static_cast<int>(kNamesStart) || header.headerLength > fileLength ||
        static_cast<std::size_t>(header.headerLength) > bytes.size())
        return kArchiveDamaged;
    // Each stamp field is copied whole, including the character after its 14 digits, which
    // Archive::parse keeps as a spare.
    header.firstStamp.assign(bytes.substr(kFirstStampField, kStampFieldWidth));
    header.lastStamp.assign(bytes.substr(kLastStampField, kStampFieldWidth));

    const auto end = static_cast<std::size_t>(header.headerLength);
    std::size_t pos = kNamesStart;
    header.columnNames.clear();
    header.columnNames.reserve(static_cast<std::size_t>(header.columnCount));
    // Each name is a 16-bit length followed by that many bytes, and it must end within the header.
    for (int i = 0; i < header.columnCount; ++i) {
        if (pos + 2 > end)
            return kArchiveDamaged;
        const int length = readInt16(bytes, pos);
        pos += 2;
        if (length < 0 || pos + static_cast<std::size_t>(length) > end)
            return kArchiveDamaged;
        header.columnNames.emplace_back(bytes.substr(pos, static_cast<std::size_t>(length)));
        pos += static_cast<std::size_t>(length);
    }
    // Header bytes after the last name are kept unchanged so that serialize can write them back.
    header.tail.assign(bytes.substr(pos, end - pos));
    // recordCount rounds a trailing partial record, while wholeRecords counts only records present
    // in full.
    header.recordCount = recordCountForLength(fileLength, header.headerLength, header.recordLength);
    header.wholeRecords = (fileLength - header.headerLength) / header.recordLength;
    return kArchiveOk;
}

int readArchiveHeader(const std::string& path, ArchiveHeader& header) {
    std::string bytes;
    long long length = 0;
    // Only the first kLargestField bytes are read, while the length from stat still counts the
    // records.
    if (!readFileBytes(path, bytes, length, kLargestField))
        return kArchiveCannotRead;
    return parseHeader(bytes, length, header);
}

Archive::Archive(std::vector<std::string> columnNames) : names_(std::move(columnNames)) {}

int Archive::parse(std::string_view bytes, Archive& archive) {
    try {
        ArchiveHeader header;
        // The bytes are the whole file, so their size serves as the file length.
        const int code = parseHeader(bytes, static_cast<long long>(bytes.size()), header);
        if (code != kArchiveOk)
            return code;
        // The archive is built in a local object and moved into the caller's only on success, so
        // an error code leaves `archive` as it was.
        Archive result(std::move(header.columnNames));
        result.tail_ = std::move(header.tail);
        result.firstStampSpare_ = header.firstStamp[kStampLength];
        result.lastStampSpare_ = header.lastStamp[kStampLength];

        // Only records present in full are read: a trailing partial record that recordCount rounds
        // up is dropped.
        const auto count = static_cast<std::size_t>(std::min(header.recordCount, header.wholeRecords));
        const std::size_t columns = result.names_.size();
        result.stamps_.resize(count);
        result.values_.resize(count * columns);
        const char* record = bytes.data() + header.headerLength;
        for (std::size_t r = 0; r < count; ++r, record += header.recordLength) {
            std::copy(record, record + kStampLength, result.stamps_[r].begin());
            for (std::size_t c = 0; c < columns; ++c)
                result.values_[r * columns + c] = readDouble(record + kStampLength + 8 * c);
        }
        // Out-of-order records are sorted through a permutation of positions. stable_sort keeps
        // records with equal stamps in file order, and duplicates are kept: for stamps B, A, B the
        // order is 1, 0, 2.
        if (!std::is_sorted(result.stamps_.begin(), result.stamps_.end(), stampLess)) {
            std::vector<std::size_t> order(count);
            for (std::size_t i = 0; i < count; ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return stampLess(result.stamps_[a], result.stamps_[b]);
            });
            std::vector<Stamp> stamps(count);
            std::vector<double> values(count * columns);
            for (std::size_t i = 0; i < count; ++i) {
                stamps[i] = result.stamps_[order[i]];
                std::copy_n(result.values_.begin() + static_cast<std::ptrdiff_t>(order[i] * columns), columns,
                            values.begin() + static_cast<std::ptrdiff_t>(i * columns));
            }
            result.stamps_ = std::move(stamps);
            result.values_ = std::move(values);
        }
        archive = std::move(result);
        return kArchiveOk;
    } catch (const std::bad_alloc&) {
        return kArchiveOutOfMemory;
    }
}

int Archive::load(const std::string& path, Archive& archive) {
    try {
        std::string bytes;
        long long length = 0;
        // The whole file is read, since every record is parsed.
        if (!readFileBytes(path, bytes, length, -1))
            return kArchiveCannotRead;
        return parse(bytes, archive);
    } catch (const std::bad_alloc&) {
        return kArchiveOutOfMemory;
    }
}

std::string Archive::serialize() const {
    const std::size_t columns = names_.size();
    // The header length is recomputed from the fixed fields, the tail, and a 2-byte length plus
    // the bytes of each name.
    std::size_t headerLength = kNamesStart + tail_.size();
    for (const auto& name : names_)
        headerLength += 2 + name.size();
    const std::size_t recordLength = kStampLength + 8 * columns;

    std::string out;
    out.reserve(headerLength + recordLength * stamps_.size());
    appendInt16(out, kFormatVersion);
    appendInt16(out, static_cast<int>(columns));
    appendInt16(out, static_cast<int>(recordLength));
    appendInt16(out, static_cast<int>(headerLength));
    // With no records the header gets placeholder stamps. Otherwise it gets the first and last
    // stamps, which are the earliest and latest because stamps_ is kept ascending. Each is
    // followed by the spare character read from the file.
    if (stamps_.empty()) {
        out.append(kEmptyFirstStamp).push_back(firstStampSpare_);
        out.append(kEmptyLastStamp).push_back(lastStampSpare_);
    } else {
        out.append(stampText(stamps_.front())).push_back(firstStampSpare_);
        out.append(stampText(stamps_.back())).push_back(lastStampSpare_);
    }
    for (const auto& name : names_) {
        appendInt16(out, static_cast<int>(name.size()));
        out.append(name);
    }
    out.append(tail_);
    // Each record is its 14 stamp characters followed by its row of values, little-endian.
    for (std::size_t r = 0; r < stamps_.size(); ++r) {
        out.append(stampText(stamps_[r]));
        for (std::size_t c = 0; c < columns; ++c)
            appendDouble(out, values_[r * columns + c]);
    }
    return out;
}

bool Archive::save(const std::string& path, std::string* error) const {
    const auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + " '" + path + "': " + std::strerror(errno);
        return false;
    };
    std::size_t nameBytes = 0;
    for (const auto& name : names_)
        nameBytes += name.size();
    // This is checked first because serialize stores lengths as 16-bit numbers and would write
    // wrong ones for a layout that does not fit.
    if (!layoutHolds(names_.size(), nameBytes)) {
        if (error)
            *error = "cannot write '" + path + "': more columns or longer names than an archive holds";
        return false;
    }
    std::string bytes;
    try {
        bytes = serialize();
    } catch (const std::bad_alloc&) {
        // errno is set so that the message built by fail names the lack of memory.
        errno = ENOMEM;
        return fail("cannot write");
    }
    // Through a link the linked archive gets the records; a read-only archive stays as it is.
    if (!platform::replaceFileContent(path, bytes))
        return fail(errno == EACCES ? "cannot write (the archive is read-only)" : "cannot write");
    return true;
}

// An exact, case-sensitive match; -1 when no column has the name.
int Archive::findColumn(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    return -1;
}

int Archive::findColumnNoCase(std::string_view name) const {
    // An exact match wins over one that differs only in case, so of two such columns the exact one
    // is found.
    const int exact = findColumn(name);
    if (exact >= 0)
        return exact;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (platform::equalsNoCase(names_[i], name))
            return static_cast<int>(i);
    return -1;
}

// Checks a layout of `columns` columns whose names total `nameBytes` bytes: every current name,
// the record length and the header length must each be within kLargestField. Callers pass the
// counts as they will be after their change, with the new names included.
bool Archive::layoutHolds(std::size_t columns, std::size_t nameBytes) const {
    for (const auto& name : names_)
        if (name.size() > static_cast<std::size_t>(kLargestField))
            return false;
    const std::size_t recordLength = kStampLength + 8 * columns;
    const std::size_t headerLength = kNamesStart + tail_.size() + 2 * columns + nameBytes;
    return recordLength <= kLargestField && headerLength <= kLargestField;
}

int Archive::addColumn(std::string name) {
    std::size_t nameBytes = name.size();
    for (const auto& existing : names_)
        nameBytes += existing.size();
    // Refused with -1, before anything changes, when the new name or the widened layout does not
    // fit.
    if (name.size() > static_cast<std::size_t>(kLargestField) || !layoutHolds(names_.size() + 1, nameBytes))
        return -1;
    const std::size_t oldColumns = names_.size();
    // Rows are rebuilt one value wider: each old row is copied to its new place, and the new last
    // column is kMissingValue. With 2 records of 2 columns, row 1 moves from values 2-3 to 3-4,
    // and values 2 and 5 are missing.
    std::vector<double> values(stamps_.size() * (oldColumns + 1), kMissingValue);
    for (std::size_t r = 0; r < stamps_.size(); ++r)
        std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(r * oldColumns), oldColumns,
                    values.begin() + static_cast<std::ptrdiff_t>(r * (oldColumns + 1)));
    values_ = std::move(values);
    names_.push_back(std::move(name));
    return static_cast<int>(oldColumns);
}

// The position of the first stamp not before `stamp`: its own position when present, or else the
// place that keeps stamps_ ascending.
std::size_t Archive::insertionPoint(const Stamp& stamp) const {
    // Writers mostly append: check the end before searching.
    if (stamps_.empty() || stampLess(stamps_.back(), stamp))
        return stamps_.size();
    return static_cast<std::size_t>(std::lower_bound(stamps_.begin(), stamps_.end(), stamp, stampLess) -
                                    stamps_.begin());
}

bool Archive::contains(const Stamp& stamp) const {
    const std::size_t at = insertionPoint(stamp);
    return at < stamps_.size() && stamps_[at] == stamp;
}

void Archive::putRecord(const Stamp& stamp, std::span<const int> columns, std::span<const double> values) {
    const std::size_t width = names_.size();
    const std::size_t at = insertionPoint(stamp);
    // A new stamp gets a row of kMissingValue at its sorted place, while an existing stamp keeps
    // its other columns.
    if (at == stamps_.size() || stamps_[at] != stamp) {
        stamps_.insert(stamps_.begin() + static_cast<std::ptrdiff_t>(at), stamp);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at * width), width, kMissingValue);
    }
    // Columns are paired with values up to the shorter span, and column indexes outside the
    // archive are skipped.
    const std::size_t count = std::min(columns.size(), values.size());
    for (std::size_t i = 0; i < count; ++i)
        if (columns[i] >= 0 && static_cast<std::size_t>(columns[i]) < width)
            values_[at * width + static_cast<std::size_t>(columns[i])] = values[i];
}

bool Archive::merge(const Archive& other, std::vector<std::string>* added) {
    // The merged layout is checked before any column is added, so a refused merge leaves the
    // archive as it was.
    std::size_t nameBytes = 0;
    std::size_t columns = names_.size();
    for (const auto& name : names_)
        nameBytes += name.size();
    for (const auto& name : other.names_) {
        if (findColumnNoCase(name) < 0) {
            if (name.size() > static_cast<std::size_t>(kLargestField))
                return false;
            nameBytes += name.size();
            ++columns;
        }
    }
    if (!layoutHolds(columns, nameBytes))
        return false;
    std::vector<int> mapping;
    // mapping[c] is this archive's column for the other's column c. Names found without regard to
    // case are shared; the rest are appended by addColumn and reported in `added`.
    for (const auto& name : other.names_) {
        const int found = findColumnNoCase(name);
        if (found < 0 && added)
            added->push_back(name);
        mapping.push_back(found >= 0 ? found : addColumn(name));
    }
    // Both record lists are sorted: one pass through them, since putting older records one by one
    // into a long archive would move its records once for each.
    const std::size_t width = names_.size();
    const std::size_t otherWidth = other.names_.size();
    std::vector<Stamp> stamps;
    std::vector<double> values;
    stamps.reserve(stamps_.size() + other.stamps_.size());
    values.reserve((stamps_.size() + other.stamps_.size()) * width);
    std::size_t mine = 0;
    // This merges two ascending lists. Our records before each of theirs are copied unchanged, and
    // a record with the same stamp becomes the base row; otherwise a row of kMissingValue is
    // started. Every mapped column then takes the other's value, whatever it is, so the other
    // archive wins where both have a record.
    for (std::size_t theirs = 0; theirs < other.stamps_.size(); ++theirs) {
        const Stamp& stamp = other.stamps_[theirs];
        for (; mine < stamps_.size() && stampLess(stamps_[mine], stamp); ++mine) {
            stamps.push_back(stamps_[mine]);
            values.insert(values.end(), values_.begin() + static_cast<std::ptrdiff_t>(mine * width),
                          values_.begin() + static_cast<std::ptrdiff_t>((mine + 1) * width));
        }
        const std::size_t row = values.size();
        if (mine < stamps_.size() && stamps_[mine] == stamp) {
            values.insert(values.end(), values_.begin() + static_cast<std::ptrdiff_t>(mine * width),
                          values_.begin() + static_cast<std::ptrdiff_t>((mine + 1) * width));
            ++mine;
        } else {
            values.insert(values.end(), width, kMissingValue);
        }
        stamps.push_back(stamp);
        for (std::size_t c = 0; c < otherWidth; ++c)
            values[row + static_cast<std::size_t>(mapping[c])] = other.values_[theirs * otherWidth + c];
    }
    // Our records after the other's last stamp follow unchanged.
    stamps.insert(stamps.end(), stamps_.begin() + static_cast<std::ptrdiff_t>(mine), stamps_.end());
    values.insert(values.end(), values_.begin() + static_cast<std::ptrdiff_t>(mine * width), values_.end());
    stamps_ = std::move(stamps);
    values_ = std::move(values);
    return true;
}

} // namespace tilma::archive
