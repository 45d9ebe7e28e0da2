/*
 * Reads and edits archive files of a header followed by fixed-length records, each a 14-character
 * stamp and one little-endian double per column, through POSIX descriptors. readRecordHeader and
 * readRecords only read: the header is parsed from a prefix of the file, and records are clamped
 * to those wholly present on disk. writeRecordValues overwrites one record's values in place, then
 * rewrites the header's first and last stamp fields from the first and last records, keeping every
 * overwritten region's old bytes so that a failure puts them back. deleteRecordRange copies all
 * but the deleted records into a temporary file beside the archive, fixes the stamp fields and
 * permissions there, and renames it over the archive.
 */
#include "tilma/archive/record_file.h"

#include "tilma/platform/file_replacement.h"
#include "tilma/platform/little_endian.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tilma::archive {
namespace {

// Both stamp fields are written with these two texts when the file holds no whole record.
constexpr std::string_view kEmptyFirstStamp = "99999999999999";
constexpr std::string_view kEmptyLastStamp = "00000000000000";
// Copies between files go in pieces of this size.
constexpr std::size_t kCopyPiece = 10000;

// A file descriptor closed when it goes out of scope.
class File {
public:
    // O_CLOEXEC keeps the descriptor out of programs started by exec; a failed open leaves fd_ at
    // -1, which isOpen reports.
    File(const std::string& path, int flags, mode_t mode = 0)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    // Takes over an already opened descriptor, such as the one createTemporaryBeside returns; a
    // negative one counts as not open.
    explicit File(int fd) : fd_(fd) {}
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying is deleted so that exactly one File closes a given descriptor.
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now, so that a failing close is seen.
    bool close() {
        // fd_ becomes -1 before closing, so the destructor never closes the descriptor a second
        // time, even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Returns false so callers can write `return fail(...)`; the message is `what`, the quoted path
// and strerror's text for `code`.
bool fail(std::string* error, const std::string& what, const std::string& path, int code) {
    if (error)
        *error = what + " '" + path + "': " + std::strerror(code);
    return false;
}

// Reads or writes all `size` bytes at `offset`, going on after interruptions and short transfers;
// false with errno set otherwise (EIO when a read meets the end of the file).
template <typename Transfer> bool transferAt(Transfer transfer, int fd, long long offset, std::size_t size) {
    // `done` counts the bytes moved so far; each call asks for the rest, at offset plus done.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            transfer(fd, done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        // An interrupted call moved nothing and is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero bytes means the end of the file came first; EIO gives the caller's errno-based
            // message a reason.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The lambda moves the destination forward by `done`, so each retry fills the part still missing.
bool readAt(int fd, long long offset, char* into, std::size_t size) {
    return transferAt(
        [into](int f, std::size_t done, std::size_t n, off_t at) { return ::pread(f, into + done, n, at); },
        fd, offset, size);
}

bool writeAt(int fd, long long offset, std::string_view bytes) {
    return transferAt([&bytes](int f, std::size_t done, std::size_t n,
                               off_t at) { return ::pwrite(f, bytes.data() + done, n, at); },
                      fd, offset, bytes.size());
}

// -1 when fstat fails, with errno left as fstat set it.
long long fileLength(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// The header of an open archive file; kArchiveCannotRead with errno set when it cannot be read.
int readHeaderOf(int fd, ArchiveHeader& header) {
    const long long length = fileLength(fd);
    if (length < 0)
        return kArchiveCannotRead;
    try {
        // Only up to kLargestField bytes are read; parseHeader also receives the full length. A
        // file shorter than that is read whole.
        std::string bytes(static_cast<std::size_t>(std::min<long long>(length, kLargestField)), '\0');
        if (!readAt(fd, 0, bytes.data(), bytes.size()))
            return kArchiveCannotRead;
        return parseHeader(bytes, length, header);
    } catch (const std::bad_alloc&) {
        // Allocation failure becomes its own code, not a read error.
        return kArchiveOutOfMemory;
    }
}

// Only a wrong version and a lack of memory have their own wording; every other code reads as a
// damaged archive.
const char* headerProblem(int code) {
    switch (code) {
    case kArchiveWrongVersion:
        return "not a version-3 weather archive";
    case kArchiveOutOfMemory:
        return "out of memory";
    default:
        return "a damaged weather archive";
    }
}

bool headerFailed(std::string* error, const std::string& path, int code) {
    // Only kArchiveCannotRead comes with an errno from a failed call; other codes are parse
    // results, so their text comes from headerProblem.
    if (code == kArchiveCannotRead)
        return fail(error, "cannot read", path, errno);
    if (error)
        *error = "'" + path + "' is " + headerProblem(code);
    return false;
}

// The 14 characters of both stamp fields as they should read for the file's records.
std::pair<std::string, std::string> stampFieldsFor(int fd, const ArchiveHeader& header) {
    if (header.wholeRecords <= 0)
        return {std::string(kEmptyFirstStamp), std::string(kEmptyLastStamp)};
    std::string first(kStampLength, '\0');
    std::string last(kStampLength, '\0');
    // Offset of the last whole record, whose first bytes are its stamp: with a 100-byte header,
    // 30-byte records and 5 records, 100 + 4 * 30 = 220.
    const long long lastAt = header.headerLength + (header.wholeRecords - 1) * header.recordLength;
    if (!readAt(fd, header.headerLength, first.data(), first.size()) ||
        !readAt(fd, lastAt, last.data(), last.size()))
        return {};
    return {first, last};
}

// One region of a file overwritten, with the bytes it held, so that it can be put back.
struct Overwrite {
    long long offset;
    std::string before;
};

// Overwrites a region after keeping what it held in `done`; false with errno set.
bool overwrite(int fd, long long offset, std::string_view bytes, std::vector<Overwrite>& done) {
    // The old bytes are read first; if that fails, nothing is written or recorded.
    std::string before(bytes.size(), '\0');
    if (!readAt(fd, offset, before.data(), before.size()))
        return false;
    // Recorded before the write, so a partly written region is also restored by putBack.
    done.push_back({offset, std::move(before)});
    return writeAt(fd, offset, bytes);
}

// Puts back every overwritten region, the latest first.
void putBack(int fd, const std::vector<Overwrite>& done) {
    // Latest first, so a region written twice ends with its oldest bytes; failures while restoring
    // are not reported.
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        writeAt(fd, it->offset, it->before);
}

// Copies `size` bytes at `offset` of one file to the end of another, in pieces, calling `copied` after
// each.
bool copyRange(int from, long long offset, long long size, int to, long long& written,
               const std::function<void()>& copied) {
    // One buffer serves every piece.
    std::string piece(kCopyPiece, '\0');
    while (size > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<long long>(size, kCopyPiece));
        if (!readAt(from, offset, piece.data(), n) ||
            !writeAt(to, written, std::string_view(piece.data(), n)))
            return false;
        offset += static_cast<long long>(n);
        written += static_cast<long long>(n);
        size -= static_cast<long long>(n);
        // Called after every piece; deleteRecordRange reports progress from it.
        copied();
    }
    return true;
}

} // namespace

// Reads only the header; the file closes on return.
int readRecordHeader(const std::string& path, ArchiveHeader& header) {
    File file(path, O_RDONLY);
    if (!file.isOpen())
        return kArchiveCannotRead;
    return readHeaderOf(file.fd(), header);
}

// Records are counted from the length on disk, not from the header: a 250-byte file with a
// 100-byte header and 30-byte records holds 5, so first 3 and count 10 read 2.
bool readRecords(const std::string& path, const ArchiveHeader& header, long long first, long long count,
                 std::vector<Stamp>& stamps, std::vector<double>& values, std::string* error) {
    stamps.clear();
    values.clear();
    File file(path, O_RDONLY);
    if (!file.isOpen())
        return fail(error, "cannot open", path, errno);
    const long long length = fileLength(file.fd());
    // A file shorter than its header holds no records.
    const long long whole =
        length < header.headerLength ? 0 : (length - header.headerLength) / header.recordLength;
    first = std::max(first, 0LL);
    count = std::min(count, whole - first);
    // An empty or out-of-range request succeeds with both outputs empty.
    if (count <= 0)
        return true;
    try {
        const auto columns = static_cast<std::size_t>(header.columnCount);
        const auto recordLength = static_cast<std::size_t>(header.recordLength);
        // All requested records are read in one transfer.
        std::string bytes(static_cast<std::size_t>(count) * recordLength, '\0');
        if (!readAt(file.fd(), header.headerLength + first * header.recordLength, bytes.data(), bytes.size()))
            return fail(error, "cannot read", path, errno);
        stamps.resize(static_cast<std::size_t>(count));
        values.resize(static_cast<std::size_t>(count) * columns);
        for (std::size_t r = 0; r < stamps.size(); ++r) {
            const char* record = bytes.data() + r * recordLength;
            std::copy_n(record, kStampLength, stamps[r].begin());
            for (std::size_t c = 0; c < columns; ++c)
                values[r * columns + c] = platform::getLittleEndian<double>(record + kStampLength + 8 * c);
        }
        return true;
    } catch (const std::bad_alloc&) {
        // Cleared again so that a failure never leaves partial results.
        stamps.clear();
        values.clear();
        return fail(error, "cannot read", path, ENOMEM);
    }
}

bool writeRecordValues(const std::string& path, long long position, std::span<const double> values,
                       std::string* error) {
    // A read-only archive stays as it is, for a privileged user too.
    if (!platform::mayRewrite(path))
        return fail(error, "cannot open for writing", path, errno);
    File file(path, O_RDWR);
    if (!file.isOpen())
        return fail(error, "cannot open for writing", path, errno);
    ArchiveHeader header;
    if (const int code = readHeaderOf(file.fd(), header); code != kArchiveOk)
        return headerFailed(error, path, code);
    // The position must name a whole record and the values must match the column count exactly;
    // the message counts rows from 1, so position 0 reads as row 1.
    if (position < 0 || position >= header.wholeRecords ||
        values.size() != static_cast<std::size_t>(header.columnCount)) {
        if (error)
            *error = "'" + path + "' holds no whole record at row " + std::to_string(position + 1);
        return false;
    }
    std::string bytes;
    for (double value : values)
        platform::appendLittleEndian(bytes, value);

    std::vector<Overwrite> done;
    // The offset skips the stamp, so only the values change.
    const long long at = header.headerLength + position * header.recordLength + kStampLength;
    bool written = overwrite(file.fd(), at, bytes, done);
    if (written) {
        // Read back from disk after the write, so the stamp fields follow the records as they now
        // stand.
        const auto [first, last] = stampFieldsFor(file.fd(), header);
        // The stamp fields are tracked in `done` too, so a failure restores them with the values.
        written = !first.empty() && overwrite(file.fd(), kFirstStampField, first, done) &&
                  overwrite(file.fd(), kLastStampField, last, done);
    }
    // The data must reach the disk before the edit counts as stored.
    written = written && ::fdatasync(file.fd()) == 0;
    if (!written) {
        // errno is kept before putBack, whose writes could change it.
        const int code = errno;
        putBack(file.fd(), done);
        return fail(error, "cannot write", path, code);
    }
    // A close that fails can report a write that did not reach the file, so it is checked.
    if (!file.close())
        return fail(error, "cannot write", path, errno);
    return true;
}

// first and last are inclusive, 0-based record positions.
bool deleteRecordRange(const std::string& path, long long first, long long last, std::string* error,
                       const std::function<void(int percent)>& progress) {
    // Through a link the linked archive loses the records, and the link stays.
    const std::string archive = platform::linkTarget(path);
    File source(archive, O_RDONLY);
    if (!source.isOpen())
        return fail(error, "cannot open", path, errno);
    // fstat gives the full length, trailing partial bytes included, and the permission bits copied
    // to the new file.
    struct stat info {};
    if (::fstat(source.fd(), &info) != 0)
        return fail(error, "cannot read", path, errno);
    ArchiveHeader header;
    if (const int code = readHeaderOf(source.fd(), header); code != kArchiveOk)
        return headerFailed(error, path, code);
    const long long length = static_cast<long long>(info.st_size);
    // The range is clamped to the whole records: with 10 records, -2 to 50 deletes all ten; an
    // empty range succeeds without writing anything.
    last = std::min(last, header.wholeRecords - 1);
    first = std::max(first, 0LL);
    if (first > last)
        return true;
    // Renaming would replace a file that may not be written without asking.
    if (!platform::mayRewrite(archive))
        return fail(error, "cannot write", path, errno);

    // Filled by createTemporaryBeside with the new file's path.
    std::string temporaryPath;
    File target(platform::createTemporaryBeside(archive, temporaryPath));
    if (!target.isOpen())
        return fail(error, "cannot create a temporary file beside", path, errno);
    // Removes the temporary file, leaving the archive untouched; the message names the temporary
    // path.
    const auto abandon = [&](const char* what, int code) {
        ::unlink(temporaryPath.c_str());
        return fail(error, what, temporaryPath, code);
    };
    long long written = 0;
    // With a 100-byte header, 30-byte records, first 2 and last 4: keptBefore is 160 and resumeAt
    // 250, and a 400-byte file gives total 160 + 150 = 310.
    const long long keptBefore = header.headerLength + first * header.recordLength;
    const long long resumeAt = header.headerLength + (last + 1) * header.recordLength;
    // Bytes after resumeAt are copied as they are, including any partial record.
    const long long total = keptBefore + (length - resumeAt);
    // Up to 99 while copying: 100 says that the copy is whole.
    const auto report = [&] {
        if (progress)
            progress(total > 0 ? static_cast<int>(written * 99 / total) : 0);
    };
    if (!copyRange(source.fd(), 0, keptBefore, target.fd(), written, report) ||
        !copyRange(source.fd(), resumeAt, length - resumeAt, target.fd(), written, report))
        return abandon("cannot write", errno);

    // The copy's header is parsed again to learn its record count; a parse failure may leave errno
    // at zero, so EIO stands in.
    ArchiveHeader copied;
    if (readHeaderOf(target.fd(), copied) != kArchiveOk)
        return abandon("cannot read back", errno ? errno : EIO);
    const auto [firstStamp, lastStamp] = stampFieldsFor(target.fd(), copied);
    if (firstStamp.empty() || !writeAt(target.fd(), kFirstStampField, firstStamp) ||
        !writeAt(target.fd(), kLastStampField, lastStamp) ||
        ::fchmod(target.fd(), info.st_mode & 07777) != 0 || ::fsync(target.fd()) != 0)
        return abandon("cannot write", errno);
    if (!target.close())
        return abandon("cannot write", errno);
    // 100 is reported only once the copy is complete and closed, before the rename.
    if (progress)
        progress(100);
    // Renaming over the archive replaces it in one step: there is never a moment without it.
    if (::rename(temporaryPath.c_str(), archive.c_str()) != 0) {
        // errno is kept before unlink can change it.
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return fail(error, "cannot replace", path, code);
    }
    return true;
}

} // namespace tilma::archive
