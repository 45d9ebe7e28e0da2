#pragma once

#include "tilma/archive/stamp.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The weather archive file (".SMF", version 3). All integers little-endian.
//
//   offset  width     content
//   0       int16     format version, 3
//   2       int16     number of columns c
//   4       int16     record length, 14 + 8 * c
//   6       int16     header length h: offset of the first record
//   8       15 bytes  stamp of the first record (14 used)
//   23      15 bytes  stamp of the last record (14 used)
//   38      ...       c column names, each an int16 length and that many bytes
//   h       ...       the records in time order: a 14-digit stamp and c doubles each
//
// An archive without records carries "99999999999999" and "00000000000000" in the stamp fields.
namespace tilma::archive {

constexpr int kFormatVersion = 3;
constexpr std::size_t kFirstStampField = 8;
constexpr std::size_t kLastStampField = 23;
constexpr std::size_t kStampFieldWidth = 15;
constexpr std::size_t kNamesStart = 38;
constexpr int kLargestField = 32767; // every size field of the header is a signed 16-bit number

// The value that marks a missing reading.
constexpr double kMissingValue = -9999.0;

// Results of reading an archive; the archive library returns them as its negative open codes.
constexpr int kArchiveOk = 0;
constexpr int kArchiveOutOfMemory = -1;
constexpr int kArchiveCannotRead = -2; // missing, unreadable, or cannot be written
constexpr int kArchiveWrongVersion = -3;
constexpr int kArchiveDamaged = -4;  // truncated, or header sizes that contradict each other or the file
constexpr int kArchiveTooLarge = -5; // more columns or longer names than the layout can hold

// Number of records of a file: (file length - h) / record length, rounded to the nearest whole number
// with halves going to the even neighbour; 0 when the file is no longer than its header.
long long recordCountForLength(long long fileLength, int headerLength, int recordLength);

struct ArchiveHeader {
    int columnCount = 0;
    int recordLength = 0;
    int headerLength = 0;
    std::string firstStamp; // the 15 bytes of each stamp field as stored
    std::string lastStamp;
    std::vector<std::string> columnNames;
    std::string tail;           // bytes between the last name and the first record
    long long recordCount = 0;  // by the rounding rule above
    long long wholeRecords = 0; // records whose bytes are all present
};

// Checks and reads the header at the start of `bytes`, a file of `fileLength` bytes. Returns
// kArchiveOk, kArchiveWrongVersion, or kArchiveDamaged when the bytes run out, the record length
// does not match the column count, h lies outside the file or the names run past h.
int parseHeader(std::string_view bytes, long long fileLength, ArchiveHeader& header);

// Reads only the header of the file at `path` (column matching reads nothing else).
int readArchiveHeader(const std::string& path, ArchiveHeader& header);

// A whole archive in memory: column names and records sorted by stamp.
class Archive {
public:
    Archive() = default;
    explicit Archive(std::vector<std::string> columnNames);

    // Reads an archive from a file's bytes or from a file. A file whose records are not in time
    // order is sorted (stably); a trailing partial record is left out. Returns one of the codes above.
    static int parse(std::string_view bytes, Archive& archive);
    static int load(const std::string& path, Archive& archive);

    // The file's bytes: header with fresh stamp fields, then every record.
    std::string serialize() const;
    // Writes the file through a temporary file in the same folder that is renamed over `path`, so an
    // interrupted write leaves the old file whole. False (and `error`) when it could not be written.
    bool save(const std::string& path, std::string* error = nullptr) const;

    const std::vector<std::string>& columnNames() const { return names_; }
    int columnCount() const { return static_cast<int>(names_.size()); }
    std::size_t recordCount() const { return stamps_.size(); }
    const Stamp& stamp(std::size_t record) const { return stamps_[record]; }
    double value(std::size_t record, int column) const {
        return values_[record * names_.size() + static_cast<std::size_t>(column)];
    }

    // True when a record has this stamp.
    bool contains(const Stamp& stamp) const;
    // Index of the column named exactly `name`, or -1.
    int findColumn(std::string_view name) const;
    // Appends a column holding kMissingValue in every record; returns its index, or -1 when the
    // layout cannot take another column or a name that long.
    int addColumn(std::string name);

    // Puts `values[i]` into column `columns[i]` of the record stamped `stamp` (entries with a
    // negative column are skipped). A new stamp becomes a new record in time order, holding
    // kMissingValue in the other columns; an existing stamp keeps its other columns.
    void putRecord(const Stamp& stamp, std::span<const int> columns, std::span<const double> values);

    // Adds the columns of `other` that this archive lacks, then puts every record of `other`.
    // False (nothing changed) when the columns do not fit the layout.
    bool merge(const Archive& other);

private:
    std::size_t insertionPoint(const Stamp& stamp) const;
    bool layoutHolds(std::size_t columns, std::size_t nameBytes) const;

    std::vector<std::string> names_;
    std::string tail_;
    char firstStampSpare_ = '\0'; // the 15th bytes of the stamp fields, kept as found
    char lastStampSpare_ = '\0';
    std::vector<Stamp> stamps_;
    std::vector<double> values_; // row after row
};

} // namespace tilma::archive
