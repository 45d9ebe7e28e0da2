// Reading the files a model run leaves.

#include "run_files.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_reading.h"
#include "tilma/platform/little_endian.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace tilma::advice::files {

namespace {

// Each output record is 36 bytes, with the data set's name NUL-padded in its first 20.
// kLargestFile is the size cap handed to the platform reader.
constexpr std::size_t kRecordSize = 36;
constexpr std::size_t kRecordNameArea = 20;
constexpr std::uintmax_t kLargestFile = 64u * 1024 * 1024;

// Offsets in a data set description: its version word comes first.
constexpr std::size_t kPointsAt = 4 + 1064, kStartAt = 4 + 1120, kIntervalAt = 4 + 1124;
// A description shorter than this is reported as cut. The three fields read here all lie inside
// it, the last ending at byte 1132.
constexpr std::size_t kHeaderSize = 1188;

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool readWhole(const std::string& path, std::string& bytes) {
    return platform::readWholeFileUpTo(path, kLargestFile, bytes);
}

// Looks the name up without regard to case; callers treat an empty result as the file being
// absent.
std::string fileIn(const std::string& folder, const std::string& name) {
    return platform::findPathNoCase(platform::joinPath(folder, name));
}

} // namespace

bool readOutputNames(const std::string& path, std::vector<std::string>& names, std::string& error) {
    std::string bytes;
    if (!readWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    // An empty file and any size that is not a multiple of 36 both count as cut, so a 50-byte file
    // fails here.
    if (bytes.empty() || bytes.size() % kRecordSize != 0) {
        error = path + " is cut: not a whole number of output records";
        return false;
    }
    names.clear();
    for (std::size_t at = 0; at < bytes.size(); at += kRecordSize)
        names.emplace_back(bytes.data() + at, ::strnlen(bytes.data() + at, kRecordNameArea));
    return true;
}

bool readTimeAxis(const std::string& folder, const std::string& name, TimeAxis& axis, std::string& error) {
    const std::string path = fileIn(folder, name + ".ODS");
    std::string bytes;
    // A missing file and one that fails to read both give the same message.
    if (path.empty() || !readWhole(path, bytes)) {
        error = "the data set description " + name + ".ODS is missing";
        return false;
    }
    if (bytes.size() < kHeaderSize) {
        error = "the data set description " + name + ".ODS is cut";
        return false;
    }
    // The values are taken as stored; a zero or negative interval or point count is not rejected
    // here.
    axis.points = platform::getLittleEndian<std::int32_t>(bytes.data() + kPointsAt);
    axis.start = platform::getLittleEndian<std::int32_t>(bytes.data() + kStartAt);
    axis.interval = platform::getLittleEndian<std::int32_t>(bytes.data() + kIntervalAt);
    return true;
}

bool readDataLines(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
                   std::string& error) {
    const std::string path = fileIn(folder, name + ".ODD");
    std::string text;
    if (path.empty() || !readWhole(path, text)) {
        error = "the data file " + name + ".ODD is missing";
        return false;
    }
    lines = platform::splitLines(text);
    return true;
}

bool hasDataFile(const std::string& folder, const std::string& name) {
    return !fileIn(folder, name + ".ODD").empty();
}

std::vector<std::string> cells(const std::string& line) {
    // Starts with one empty cell, so even an empty line yields a cell and callers may take
    // front(). Quotes only switch comma splitting off and on: "10 Apr 2005 08:00",1.5 gives two
    // cells, with blanks kept.
    std::vector<std::string> result(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            result.emplace_back();
        else
            result.back() += c;
    }
    return result;
}

bool number(const std::string& cell, double& value) {
    const char* begin = cell.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin)
        return false;
    // strtod already skips leading whitespace, and only trailing spaces are allowed: "1.5 "
    // passes, while "1.5x" or a trailing tab fails.
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

std::int32_t tableDate(const std::string& cell) {
    int day = 0, year = 0, hour = 0, minute = 0;
    char month[4] = "";
    int used = 0;
    const int read =
        std::sscanf(cell.c_str(), " %d %3s %d%n %d:%d", &day, month, &year, &used, &hour, &minute);
    // %n adds nothing to the count, so 3 means a date alone (hour and minute stay 0, midnight) and
    // 5 means a date with time. A count of 4, an hour without minutes, is refused. "10 April 2005"
    // also fails: %3s takes "Apr" and %d then meets "il".
    if (read < 3 || (read > 3 && read < 5))
        return -1;
    int monthNumber = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (kMonths[i] == month)
            monthNumber = int(i) + 1;
    if (monthNumber == 0 || day < 1 || day > 31 || year < 1980 || year > 2100 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return -1;
    // "10 Apr 2005 08:00" becomes "2005/04/10 08:00:00", the text form the date service turns into
    // a minute count.
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", year, monthNumber, day, hour, minute);
    return TRH_DateToMinutes(text);
}

std::string shortDate(std::int32_t minutes, bool withTime) {
    char text[32] = "";
    TRH_MinutesToDate(text, minutes);
    // Reads fixed positions of the "YYYY/MM/DD hh:mm:ss" text: the month at 5, the day at 8 and
    // the time at 11. atoi drops the day's leading zero, giving "1 Apr".
    const int month = std::atoi(text + 5);
    std::string result = std::to_string(std::atoi(text + 8)) + " " +
                         std::string(month >= 1 && month <= 12 ? kMonths[std::size_t(month - 1)] : "?");
    if (withTime)
        result += " " + std::string(text + 11, 5);
    return result;
}

int lastLineWithData(const std::vector<std::string>& lines) {
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const std::string first = cells(lines[std::size_t(i)]).front();
        double value = 0;
        // A line whose first cell is not a number is skipped like a missing one;
        // "-9.90000000000000e+0001" parses to -99.
        if (number(first, value) && value != -99)
            return i;
    }
    return -1;
}

} // namespace tilma::advice::files
