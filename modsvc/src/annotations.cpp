// Graphic annotations of an output data set: lines, arrows, texts and keys that the report draws over
// the graph. Each call appends one record to name + ".ODA"; nothing stays open between calls.

#include "MODSVC32.h"
#include "output_files.h"

#include "tilma/platform/guarded.h"
#include "tilma/platform/little_endian.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using tilma::platform::appendLittleEndian;

// Written as the record's first 16-bit field, and the only field that tells the five record
// layouts apart.
enum RecordType : int { kLine = 1, kHorizontalArrow = 2, kText = 3, kVerticalArrow = 4, kKey = 5 };

// Texts are cut at 32767 bytes, so even the longest record (at most 32 bytes of fields plus the
// text) still fits the 16-bit length written at offset 2.
constexpr std::size_t kLongestText = 32767;

// A record under construction: the type and a length placeholder, then the fields.
class Record {
public:
    // Bytes 0-1 hold the type and bytes 2-3 a zero that bytes() later overwrites with the record's
    // total size, these four bytes included.
    explicit Record(RecordType type) {
        appendLittleEndian<std::int16_t>(bytes_, static_cast<std::int16_t>(type));
        appendLittleEndian<std::uint16_t>(bytes_, 0);
    }
    // Each position goes in as a little-endian double of 8 bytes.
    Record& position(double value) {
        appendLittleEndian(bytes_, value);
        return *this;
    }
    // 16-bit fields take the low half of the caller's int.
    Record& small(int value) {
        // For example, 70000 is stored as 4464, and -1 as 65535.
        appendLittleEndian<std::uint16_t>(bytes_, static_cast<std::uint16_t>(value));
        return *this;
    }
    Record& colour(int value) {
        appendLittleEndian<std::int32_t>(bytes_, value);
        return *this;
    }
    // The text's length as a 16-bit field, then its bytes without a NUL.
    Record& text(const char* text) {
        // strnlen stops at 32767 even when no NUL comes first. A null text gives a zero length and
        // adds no bytes.
        const std::size_t length = text ? strnlen(text, kLongestText) : 0;
        small(static_cast<int>(length));
        bytes_.append(text ? text : "", length);
        return *this;
    }
    // The finished record with its whole length filled in.
    const std::string& bytes() {
        // Worked size: a line record is 4 + 4*8 + 2 + 2 + 4 = 44 bytes, so 44 goes into bytes 2-3.
        // Calling bytes() again rewrites the same value.
        tilma::platform::putLittleEndian<std::uint16_t>(bytes_.data() + 2,
                                                        static_cast<std::uint16_t>(bytes_.size()));
        return bytes_;
    }

private:
    std::string bytes_;
};

// Returns 1 only when the file opened and writeAllAndClose succeeded. Any other outcome records
// the .ODA file's name as the pending output-write failure, which the host takes with
// TRH_TakeOutputWriteFailure, and returns 0.
int append(const char* name, Record& record) noexcept {
    const int fd = GSA_OpenFile(name);
    if (fd >= 0 && tilma::modsvc::writeAllAndClose(fd, record.bytes()))
        return 1;
    // The failure note runs under guarded and its result is ignored; 0 is returned either way.
    tilma::platform::guarded(0, [name] {
        tilma::modsvc::noteWriteFailure(tilma::modsvc::outputFileName(name, ".ODA"));
        return 0;
    });
    return 0;
}

// Both arrow records: three positions (two along the arrow, one across it), then the same fields.
int appendArrow(RecordType type, const char* name, double along1, double along2, double across, int size,
                int heads, int penStyle, int penWidth, int penColour, int brushStyle, int brushColour,
                int brushHatch) {
    // The two arrow kinds differ only in the type field. For GSA_HArrow the along values are x and
    // across is y; for GSA_VArrow it is the reverse. Size: 4 + 24 + 8 + 4 + 2 + 4 + 2 = 48 bytes.
    return tilma::platform::guarded(0, [&] {
        Record record(type);
        record.position(along1).position(along2).position(across);
        record.small(size).small(heads).small(penStyle).small(penWidth).colour(penColour);
        record.small(brushStyle).colour(brushColour).small(brushHatch);
        return append(name, record);
    });
}

} // namespace

extern "C" {

int GSA_OpenFile(const char* name) {
    return tilma::platform::guarded(-1, [&] {
        tilma::modsvc::enterOutputFolder();
        const std::string path = tilma::modsvc::outputFileName(name, ".ODA");
        // There is no O_TRUNC, so an existing file keeps its records and the seek to the end makes
        // the next write append. The caller owns the returned descriptor.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // If the seek fails, the descriptor is closed here, so the caller only ever sees -1 and
        // has nothing to close.
        if (fd >= 0 && ::lseek(fd, 0, SEEK_END) < 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    });
}

int GSA_Reset(const char* name) {
    // The result is 1 on every path, including guarded's fallback.
    return tilma::platform::guarded(1, [&] {
        tilma::modsvc::enterOutputFolder();
        tilma::modsvc::removeOutputFile(name, ".ODA");
        return 1;
    });
}

int GSA_Line(const char* name, double x1, double y1, double x2, double y2, int penStyle, int penWidth,
             int penColour) {
    return tilma::platform::guarded(0, [&] {
        Record record(kLine);
        record.position(x1).position(y1).position(x2).position(y2).small(penStyle).small(penWidth).colour(
            penColour);
        return append(name, record);
    });
}

int GSA_HArrow(const char* name, double x1, double x2, double y, int size, int heads, int penStyle,
               int penWidth, int penColour, int brushStyle, int brushColour, int brushHatch) {
    return appendArrow(kHorizontalArrow, name, x1, x2, y, size, heads, penStyle, penWidth, penColour,
                       brushStyle, brushColour, brushHatch);
}

int GSA_VArrow(const char* name, double y1, double y2, double x, int size, int heads, int penStyle,
               int penWidth, int penColour, int brushStyle, int brushColour, int brushHatch) {
    return appendArrow(kVerticalArrow, name, y1, y2, x, size, heads, penStyle, penWidth, penColour,
                       brushStyle, brushColour, brushHatch);
}

int GSA_Text(const char* name, double x, double y, const char* text, int alignment, int colour,
             int lineOffset) {
    return tilma::platform::guarded(0, [&] {
        Record record(kText);
        // The fixed fields come to 4 + 16 + 2 + 4 + 2 = 28 bytes, followed by the 2-byte length
        // and the text. "Hi" gives a 32-byte record.
        record.position(x).position(y).small(alignment).colour(colour).small(lineOffset).text(text);
        return append(name, record);
    });
}

int GSA_Key(const char* name, double x, double y, int brushStyle, int brushColour, int brushHatch,
            int lineOffset, const char* text) {
    return tilma::platform::guarded(0, [&] {
        Record record(kKey);
        // A key has one more 16-bit field than a text record: 30 bytes before the length and text.
        record.position(x)
            .position(y)
            .small(brushStyle)
            .colour(brushColour)
            .small(brushHatch)
            .small(lineOffset)
            .text(text);
        return append(name, record);
    });
}

} // extern "C"
