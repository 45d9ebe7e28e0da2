// The output data set description: how a model's graph or table is to be presented. One description
// per process, kept as the bytes it is written as, so that everything a setter did not touch (unused
// areas, the bytes behind a shortened text) reaches the file as it lies in memory.

#include "MODSVC32.h"
#include "output_files.h"

#include "tilma/platform/guarded.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/message_box.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using tilma::platform::getLittleEndian;
using tilma::platform::putLittleEndian;

// This 4-byte word is written ahead of the header. The file is 4 + 1184 + 12 bytes per set, so 3
// sets give 1224 bytes.
constexpr int kFormatVersion = 3;
constexpr std::size_t kHeaderSize = 1184;
constexpr std::size_t kSetRecordSize = 12;
// There is room for 20 set records. A stored set count above 20 makes both ODS_WriteFile and
// ODS_ReadFile return 0.
constexpr int kSetCount = 20;

// Positions within the header block.
struct TextField {
    std::size_t offset;
    std::size_t size;
};
constexpr TextField kSiteName{0, 50};
constexpr TextField kOutputName{50, 100};
constexpr TextField kGraphTitle{150, 100};
constexpr TextField kBottomTitle{250, 100};
constexpr TextField kRightTitle{350, 100};
constexpr TextField kLeftTitle{450, 100};
// The six text areas run from offset 0 to 1064 with no gap between them, which the static_assert
// below checks.
constexpr TextField kLinks{550, 514};
constexpr std::size_t kNumPoints = 1064;
// Bytes 1076 to 1083, 1132 to 1135 and 1180 to 1183 belong to no accessor here and reach the file
// exactly as they lie.
constexpr std::size_t kXLabelCount = 1068;
constexpr std::size_t kYLabelCount = 1072;
constexpr std::size_t kXAxisStyle = 1084;
constexpr std::size_t kXAxisMax = 1088;
constexpr std::size_t kXAxisMin = 1096;
constexpr std::size_t kXAxisMajor = 1104;
constexpr std::size_t kXAxisMinor = 1112;
constexpr std::size_t kStartDate = 1120;
constexpr std::size_t kStartDateInterval = 1124;
constexpr std::size_t kYAxisStyle = 1128;
constexpr std::size_t kYAxisMax = 1136;
constexpr std::size_t kYAxisMin = 1144;
constexpr std::size_t kYAxisMajor = 1152;
constexpr std::size_t kYAxisMinor = 1160;
constexpr std::size_t kFlags = 1168;
constexpr std::size_t kNumSets = 1172;
constexpr std::size_t kAttachXAxis = 1176;
static_assert(kLinks.offset + kLinks.size == kNumPoints && kAttachXAxis + 8 == kHeaderSize);

// This bit is in the header flags word. The two bits below live in each set's own flags word, so
// the value 2 appearing twice causes no clash.
constexpr int kAnnotationsFlag = 2;
constexpr int kThickLinesFlag = 1;
constexpr int kBarBorderFlag = 2;

// Positions within a set record.
constexpr std::size_t kColour = 0;
// The pattern, bar spacing and table column width calls all use this one field, so the file holds
// whichever was set last.
constexpr std::size_t kPattern = 4;
constexpr std::size_t kSetFlags = 8;

// Sets 0-6 after ODS_Open: red, blue, green, yellow, teal, magenta, white.
constexpr std::array<int, 7> kDefaultColours = {0x020000FF, 0x02FF0000, 0x02008000, 0x0200FFFF,
                                                0x02808000, 0x02FF00FF, 0x02FFFFFF};

// Header and set area are held in file order. A set record reaches the file only if its number is
// below the stored set count.
struct Description {
    std::array<unsigned char, kHeaderSize> header{};
    std::array<unsigned char, kSetCount * kSetRecordSize> sets{};
};

// Zero-filled on first use and never reset as a whole. ODS_Open and ODS_ReadFile overwrite only
// parts of it, so untouched bytes keep whatever an earlier description left there.
Description& current() {
    static Description description;
    return description;
}

int headerInt(std::size_t offset) {
    return getLittleEndian<std::int32_t>(current().header.data() + offset);
}

int setHeaderInt(std::size_t offset, int value) {
    putLittleEndian<std::int32_t>(current().header.data() + offset, value);
    return value;
}

double headerDouble(std::size_t offset) {
    return getLittleEndian<double>(current().header.data() + offset);
}

void setHeaderDouble(std::size_t offset, double value) {
    putLittleEndian(current().header.data() + offset, value);
}

// The text and its NUL, cut to the area; the bytes behind the NUL stay as they were.
int setText(TextField field, const char* text) {
    // At most size - 1 bytes are copied, so the NUL always fits. A 60-character site name keeps
    // its first 49 characters, and 49 is returned.
    const std::size_t length = text ? strnlen(text, field.size - 1) : 0;
    unsigned char* area = current().header.data() + field.offset;
    if (length > 0)
        std::memcpy(area, text, length);
    area[length] = '\0';
    return static_cast<int>(length);
}

// A file read from disk may fill an area without a NUL: the copy stops at the area's end.
int getText(TextField field, char* buffer) {
    // buffer must hold field.size bytes. With a null buffer only the length is returned.
    const auto* area = reinterpret_cast<const char*>(current().header.data() + field.offset);
    const std::size_t length = strnlen(area, field.size - 1);
    if (buffer) {
        std::memcpy(buffer, area, length);
        buffer[length] = '\0';
    }
    return static_cast<int>(length);
}

// The whole-number part of a double, as far as an int holds it.
int truncated(double value) {
    // NaN and values outside the int range give 0. Other values are truncated toward zero, so 12.7
    // gives 12 and -2.5 gives -2.
    if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return 0;
    return static_cast<int>(value);
}

// A null pointer is returned as given, and nothing is stored.
double* storeDouble(std::size_t offset, double* value) {
    if (value)
        *value = headerDouble(offset);
    return value;
}

bool isSet(int set) {
    return set >= 0 && set < kSetCount;
}

// No range check is done here: callers test isSet first, or, as ODS_Open does, pass only sets 0 to
// 6.
unsigned char* setRecord(int set) {
    return current().sets.data() + static_cast<std::size_t>(set) * kSetRecordSize;
}

// Getters read 0 for a set outside 0 to 19, and no message is shown.
int setField(int set, std::size_t offset) {
    return isSet(set) ? getLittleEndian<std::int32_t>(setRecord(set) + offset) : 0;
}

void putSetField(int set, std::size_t offset, int value) {
    putLittleEndian<std::int32_t>(setRecord(set) + offset, value);
}

// The checked set operations tell the model's developer about a wrong set number whatever the mode.
bool checkedSet(int set, const char* operation) {
    if (isSet(set))
        return true;
    // For set 25 the box reads "Bad Column Reference 25", with the operation's name as its
    // caption. The box's answer is ignored.
    char text[64];
    std::snprintf(text, sizeof text, "Bad Column Reference %i", set);
    tilma::platform::guarded(0, [&] {
        return tilma::platform::messageBox(nullptr, text, operation, tilma::platform::MB_ICONHAND);
    });
    return false;
}

// Returns the bit when turning it on and 0 when turning it off. For example, flags 3 with the bar
// border turned off become 1.
int setFlagBit(int set, int on, int bit, const char* operation) {
    if (!checkedSet(set, operation))
        return 0;
    const int flags = setField(set, kSetFlags);
    putSetField(set, kSetFlags, on ? flags | bit : flags & ~bit);
    return on ? bit : 0;
}

// The raw stored count, which may be 0, negative or above 20. ODS_GetNumSets raises any value
// below 1 to 1.
int numberOfSets() {
    return headerInt(kNumSets);
}

} // namespace

extern "C" {

int ODS_Open(const char* siteName) {
    setText(kSiteName, siteName);
    // Only the fields listed here are reset. Label counts, axis limits, the start date and sets 7
    // to 19 keep whatever the last description or file left.
    for (TextField field : {kOutputName, kGraphTitle, kBottomTitle, kRightTitle, kLeftTitle, kLinks})
        setText(field, "");
    for (std::size_t offset : {kNumPoints, kXAxisStyle, kYAxisStyle, kFlags, kNumSets, kAttachXAxis})
        setHeaderInt(offset, 0);
    // The interval starts at 1440 minutes, one day.
    setHeaderInt(kStartDateInterval, 1440);
    for (std::size_t set = 0; set < kDefaultColours.size(); ++set) {
        putSetField(static_cast<int>(set), kColour, kDefaultColours[set]);
        putSetField(static_cast<int>(set), kPattern, 0);
        putSetField(static_cast<int>(set), kSetFlags, 0);
    }
    return 1;
}

int ODS_WriteFile(const char* name) {
    return tilma::platform::guarded(0, [&] {
        // Without the annotations flag, any .ODA file of this name is removed first, so
        // annotations from an earlier output are not left beside the new data set.
        if ((headerInt(kFlags) & kAnnotationsFlag) == 0)
            GSA_Reset(name);
        tilma::modsvc::enterOutputFolder();
        const int sets = numberOfSets();
        // A count above 20 returns 0 before the file is opened. No write failure is noted, and any
        // existing file stays as it was.
        if (sets > kSetCount)
            return 0;
        const std::string path = tilma::modsvc::outputFileName(name, ".ODS");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            tilma::modsvc::noteWriteFailure(path);
            return 0;
        }
        unsigned char version[4];
        putLittleEndian<std::int32_t>(version, kFormatVersion);
        // A count of 0 or less writes only the version and the header.
        const std::size_t setBytes = sets > 0 ? static_cast<std::size_t>(sets) * kSetRecordSize : 0;
        bool written = std::fwrite(version, 1, sizeof version, file) == sizeof version &&
                       std::fwrite(current().header.data(), 1, kHeaderSize, file) == kHeaderSize &&
                       std::fwrite(current().sets.data(), 1, setBytes, file) == setBytes;
        // fclose runs even after a short write, and an fclose failure on its own also counts as a
        // failed write.
        written = std::fclose(file) == 0 && written;
        if (!written)
            tilma::modsvc::noteWriteFailure(path);
        return written ? 1 : 0;
    });
}

int ODS_ReadFile(const char* path) {
    return tilma::platform::guarded(0, [&] {
        // Unlike ODS_WriteFile, this does not call enterOutputFolder first, so a relative name
        // resolves against the current directory.
        std::FILE* file = std::fopen(tilma::modsvc::outputFileName(path, ".ODS").c_str(), "rb");
        if (!file)
            return 0;
        unsigned char version[4];
        // The header is read straight into the one description. A file that ends early therefore
        // leaves it partly overwritten, and 0 is returned.
        bool complete = std::fread(version, 1, sizeof version, file) == sizeof version &&
                        std::fread(current().header.data(), 1, kHeaderSize, file) == kHeaderSize;
        if (complete) {
            const int sets = numberOfSets();
            const std::size_t setBytes = sets > 0 ? static_cast<std::size_t>(sets) * kSetRecordSize : 0;
            // A count above 20 fails without reading any set records, and the set area stays as it
            // was.
            complete = sets <= kSetCount && std::fread(current().sets.data(), 1, setBytes, file) == setBytes;
        }
        std::fclose(file);
        return complete ? 1 : 0;
    });
}

int ODS_SetOutputName(const char* text) {
    return setText(kOutputName, text);
}
int ODS_SetGraphTitle(const char* text) {
    return setText(kGraphTitle, text);
}
int ODS_SetBottomTitle(const char* text) {
    return setText(kBottomTitle, text);
}
int ODS_SetRightTitle(const char* text) {
    return setText(kRightTitle, text);
}
int ODS_SetLeftTitle(const char* text) {
    return setText(kLeftTitle, text);
}
int ODS_SetLinks(const char* text) {
    return setText(kLinks, text);
}
int ODS_GetSiteName(char* buffer) {
    return getText(kSiteName, buffer);
}
int ODS_GetOutputName(char* buffer) {
    return getText(kOutputName, buffer);
}
int ODS_GetGraphTitle(char* buffer) {
    return getText(kGraphTitle, buffer);
}
int ODS_GetBottomTitle(char* buffer) {
    return getText(kBottomTitle, buffer);
}
int ODS_GetRightTitle(char* buffer) {
    return getText(kRightTitle, buffer);
}
int ODS_GetLeftTitle(char* buffer) {
    return getText(kLeftTitle, buffer);
}
int ODS_GetLinks(char* buffer) {
    return getText(kLinks, buffer);
}

int ODS_SetNumPoints(int value) {
    return setHeaderInt(kNumPoints, value);
}
int ODS_SetNumSets(int value) {
    return setHeaderInt(kNumSets, value);
}
int ODS_SetXLabelCount(int value) {
    return setHeaderInt(kXLabelCount, value);
}
int ODS_SetYLabelCount(int value) {
    return setHeaderInt(kYLabelCount, value);
}
int ODS_SetXAxisStyle(int value) {
    return setHeaderInt(kXAxisStyle, value);
}
int ODS_SetYAxisStyle(int value) {
    return setHeaderInt(kYAxisStyle, value);
}
int ODS_SetStartDate(int minutes) {
    return setHeaderInt(kStartDate, minutes);
}
int ODS_SetStartDateInterval(int minutes) {
    return setHeaderInt(kStartDateInterval, minutes);
}
int ODS_SetAttachXAxis(int value) {
    return setHeaderInt(kAttachXAxis, value);
}
int ODS_GetNumPoints(void) {
    // A stored count of 0 or less reads as 1.
    const int points = headerInt(kNumPoints);
    return points > 0 ? points : 1;
}
int ODS_GetNumSets(void) {
    const int sets = numberOfSets();
    return sets > 0 ? sets : 1;
}
int ODS_GetXLabelCount(void) {
    return headerInt(kXLabelCount);
}
int ODS_GetYLabelCount(void) {
    return headerInt(kYLabelCount);
}
int ODS_GetXAxisStyle(void) {
    return headerInt(kXAxisStyle);
}
int ODS_GetYAxisStyle(void) {
    return headerInt(kYAxisStyle);
}
int ODS_GetStartDate(void) {
    return headerInt(kStartDate);
}
int ODS_GetStartDateInterval(void) {
    return headerInt(kStartDateInterval);
}
int ODS_GetAttachXAxis(void) {
    return headerInt(kAttachXAxis);
}

int ODS_SetYear(int year) {
    char date[20];
    TRH_SetDate(date, year, 1, 1, 0, 0, 0);
    // Stores the minutes since 1980 of 1 January of that year. 1981 gives 1440 * 366 = 527040,
    // since 1980 is a leap year. Years before 1980 give -1.
    setHeaderInt(kStartDate, TRH_DateToMinutes(date));
    return year;
}

int ODS_SetXAxisMax(double value) {
    setHeaderDouble(kXAxisMax, value);
    return truncated(value);
}
int ODS_SetXAxisMin(double value) {
    setHeaderDouble(kXAxisMin, value);
    return truncated(value);
}
int ODS_SetXAxisMajor(double value) {
    setHeaderDouble(kXAxisMajor, value);
    return truncated(value);
}
int ODS_SetXAxisMinor(double value) {
    setHeaderDouble(kXAxisMinor, value);
    return truncated(value);
}
int ODS_SetYAxisMax(double value) {
    setHeaderDouble(kYAxisMax, value);
    return 1;
}
int ODS_SetYAxisMin(double value) {
    setHeaderDouble(kYAxisMin, value);
    return truncated(value);
}
int ODS_SetYAxisMajor(double value) {
    setHeaderDouble(kYAxisMajor, value);
    return truncated(value);
}
int ODS_SetYAxisMinor(double value) {
    setHeaderDouble(kYAxisMinor, value);
    return truncated(value);
}
double* ODS_GetXAxisMax(double* value) {
    return storeDouble(kXAxisMax, value);
}
double* ODS_GetXAxisMin(double* value) {
    return storeDouble(kXAxisMin, value);
}
double* ODS_GetXAxisMajor(double* value) {
    return storeDouble(kXAxisMajor, value);
}
double* ODS_GetXAxisMinor(double* value) {
    return storeDouble(kXAxisMinor, value);
}
double* ODS_GetYAxisMax(double* value) {
    return storeDouble(kYAxisMax, value);
}
double* ODS_GetYAxisMin(double* value) {
    return storeDouble(kYAxisMin, value);
}
double* ODS_GetYAxisMajor(double* value) {
    return storeDouble(kYAxisMajor, value);
}
double* ODS_GetYAxisMinor(double* value) {
    return storeDouble(kYAxisMinor, value);
}

int ODS_SetGraphicAnnotations(int on) {
    setHeaderInt(kFlags, on ? headerInt(kFlags) | kAnnotationsFlag : 0);
    return 1;
}
// Returns 1 whenever bit 2 of the header flags is set, whatever the other bits hold.
int ODS_GetGraphicAnnotations(void) {
    return (headerInt(kFlags) & kAnnotationsFlag) ? 1 : 0;
}

int ODS_SetColumnColour(int set, int colour) {
    if (!checkedSet(set, "ODS_SetColumnColour"))
        return 0;
    putSetField(set, kColour, colour);
    return colour;
}
int ODS_SetColumnPattern(int set, int value) {
    if (!checkedSet(set, "ODS_SetColumnPattern"))
        return 0;
    putSetField(set, kPattern, value);
    return value;
}
int ODS_SetColumnBarSpacing(int set, int value) {
    if (!checkedSet(set, "ODS_SetColumnBarSpacing"))
        return 0;
    putSetField(set, kPattern, value);
    return value;
}
int ODS_SetTableColumnWidth(int set, int value) {
    // Unlike the other set setters, a bad set number returns 0 here without a message box.
    if (!isSet(set))
        return 0;
    putSetField(set, kPattern, value);
    return value;
}
int ODS_SetColumnThickLines(int set, int on) {
    return setFlagBit(set, on, kThickLinesFlag, "ODS_SetColumnThickLines");
}
int ODS_SetColumnBarBorder(int set, int on) {
    return setFlagBit(set, on, kBarBorderFlag, "ODS_SetColumnBarBorder");
}
int ODS_GetColumnColour(int set) {
    return setField(set, kColour);
}
int ODS_GetColumnPattern(int set) {
    return setField(set, kPattern);
}
int ODS_GetTableColumnWidth(int set) {
    return setField(set, kPattern);
}
int ODS_GetColumnFlags(int set) {
    return setField(set, kSetFlags);
}

} // extern "C"
