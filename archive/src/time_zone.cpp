/*
 * Builds time zones either as a fixed offset from UTC or from a compiled TZif zone file, and
 * answers the offset in effect at a given UTC second. fromSetting trims the setting and tries, in
 * order: the names UTC, GMT and Z; offsets after a UTC or GMT prefix; bare offsets; the computer's
 * /etc/localtime when the setting is empty; and finally a named file under the zone folder.
 * fromZoneFile fills parallel, time-sorted transitions_ and offsets_ vectors, and offsetAt
 * binary-searches them.
 */
#include "tilma/archive/time_zone.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace tilma::archive {
namespace {

constexpr std::size_t kZoneHeaderLength = 44;
constexpr std::int64_t kLongestOffset = 26 * 3600; // no zone is further from UTC than this
constexpr std::size_t kLargestZoneFile = 1 << 20;

// Reads `width` bytes most significant first; only width 4 is sign-extended, so bytes FF FF F1 F0
// give -3600 rather than 4294963696.
std::int64_t bigEndian(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    if (width == 4)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

// The counts of a zone file's header at `at`: UT/local flags, standard/wall flags, leap seconds,
// transitions, local time types and designation characters.
struct ZoneCounts {
    std::size_t utc = 0, standard = 0, leaps = 0, times = 0, types = 0, chars = 0;
};

bool readCounts(const std::string& bytes, std::size_t at, ZoneCounts& counts) {
    if (bytes.size() < at + kZoneHeaderLength || bytes.compare(at, 4, "TZif") != 0)
        return false;
    // The six counts sit 20 bytes into the header, four bytes each, in the order of ZoneCounts'
    // fields.
    const auto count = [&](int i) {
        return static_cast<std::size_t>(bigEndian(bytes, at + 20 + 4 * i, 4));
    };
    counts = {count(0), count(1), count(2), count(3), count(4), count(5)};
    // A transition's type index is one byte, so at most 256 types can be addressed, and at least
    // one is needed for initialOffset_.
    return counts.types > 0 && counts.types <= 256 && counts.times <= bytes.size();
}

std::size_t dataLength(const ZoneCounts& c, std::size_t timeWidth) {
    // Each transition has a time and a one-byte type index, each type takes 6 bytes, and each leap
    // record is a time plus 4 bytes; for example, 3 times, 2 types and 8 characters with 4-byte
    // times give 12 + 3 + 12 + 8 = 35.
    return c.times * timeWidth + c.times + c.types * 6 + c.chars + c.leaps * (timeWidth + 4) + c.standard +
           c.utc;
}

// "+01:00", "-0530", "+2": seconds ahead of UTC, or false.
bool parseOffset(std::string_view text, std::int64_t& seconds) {
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return false;
    const int sign = text[0] == '-' ? -1 : 1;
    std::string digits;
    for (const char c : text.substr(1))
        if (c != ':')
            digits += c;
    if (digits.empty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return false;
    // Up to two digits are all hours; with more, the last two are minutes: "-0530" gives hours 5,
    // minutes 30 and -19800 seconds, and "+130" gives 1:30.
    const int hours = std::stoi(digits.size() <= 2 ? digits : digits.substr(0, digits.size() - 2));
    const int minutes = digits.size() <= 2 ? 0 : std::stoi(digits.substr(digits.size() - 2));
    if (hours > 23 || minutes > 59)
        return false;
    seconds = sign * (hours * 3600LL + minutes * 60LL);
    return true;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    return bytes.size() <= kLargestZoneFile;
}

} // namespace

TimeZone TimeZone::fixed(std::int64_t seconds) {
    TimeZone zone;
    zone.fixedOffset_ = seconds;
    return zone;
}

bool TimeZone::fromZoneFile(const std::string& bytes, TimeZone& zone) {
    ZoneCounts counts;
    if (!readCounts(bytes, 0, counts))
        return false;
    std::size_t at = kZoneHeaderLength;
    std::size_t timeWidth = 4;
    // Version 2 and later repeat the data with 64-bit times after the first block: take those.
    if (bytes[4] != '\0') {
        const std::size_t second = at + dataLength(counts, 4);
        if (!readCounts(bytes, second, counts))
            return false;
        at = second + kZoneHeaderLength;
        timeWidth = 8;
    }
    if (bytes.size() < at + dataLength(counts, timeWidth))
        return false;
    // Within the block, the transition times come first, then one index byte per transition, then
    // the 6-byte type records.
    const std::size_t indices = at + counts.times * timeWidth;
    const std::size_t types = indices + counts.times;
    std::vector<std::int64_t> typeOffsets;
    for (std::size_t t = 0; t < counts.types; ++t) {
        // Only the first four bytes of each type record, its UT offset, are used.
        const std::int64_t offset = bigEndian(bytes, types + 6 * t, 4);
        if (offset < -kLongestOffset || offset > kLongestOffset)
            return false;
        typeOffsets.push_back(offset);
    }
    TimeZone read;
    read.initialOffset_ = typeOffsets[0];
    for (std::size_t i = 0; i < counts.times; ++i) {
        const std::int64_t time = bigEndian(bytes, at + i * timeWidth, timeWidth);
        const auto type = static_cast<unsigned char>(bytes[indices + i]);
        // Times must rise strictly, which keeps the std::upper_bound in offsetAt valid.
        if (type >= typeOffsets.size() || (!read.transitions_.empty() && time <= read.transitions_.back()))
            return false;
        read.transitions_.push_back(time);
        read.offsets_.push_back(typeOffsets[type]);
    }
    // A file with no transitions then answers type 0's offset through the empty-transitions path
    // of offsetAt.
    read.fixedOffset_ = read.initialOffset_;
    // `zone` is assigned only here, so any refusal leaves the caller's zone unchanged.
    zone = std::move(read);
    return true;
}

bool TimeZone::fromSetting(const std::string& setting, TimeZone& zone, std::string& error,
                           const std::string& zoneFolder) {
    const std::string folder = zoneFolder.empty() ? "/usr/share/zoneinfo" : zoneFolder;
    std::string name = setting;
    // An all-blank setting trims to empty and so selects the computer's zone.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    std::int64_t offset = 0;
    if (name == "UTC" || name == "GMT" || name == "Z") {
        zone = fixed(0);
        return true;
    }
    if ((name.starts_with("UTC") || name.starts_with("GMT")) &&
        parseOffset(std::string_view(name).substr(3), offset)) {
        zone = fixed(offset);
        return true;
    }
    if (parseOffset(name, offset)) {
        zone = fixed(offset);
        return true;
    }
    std::string bytes;
    if (name.empty()) {
        // The computer's zone; a computer without one keeps UTC.
        if (!readFile("/etc/localtime", bytes)) {
            zone = fixed(0);
            return true;
        }
        if (fromZoneFile(bytes, zone))
            return true;
        error = "the computer's time zone (/etc/localtime) cannot be read";
        return false;
    }
    // A zone name is letters, digits and "/_-+"; never a path that climbs out of the zone folder.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+';
    });
    if (!plain || name.find("..") != std::string::npos || name[0] == '/' ||
        !readFile(folder + "/" + name, bytes) || !fromZoneFile(bytes, zone)) {
        error = "unknown time zone '" + name + "'";
        return false;
    }
    return true;
}

std::int64_t TimeZone::offsetAt(std::int64_t utcSeconds) const {
    if (transitions_.empty())
        return fixedOffset_;
    // A time equal to a transition already takes that transition's offset: with transitions {100,
    // 200}, time 200 uses offsets_[1], time 150 uses offsets_[0], and time 50 uses initialOffset_.
    const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utcSeconds);
    if (after == transitions_.begin())
        return initialOffset_;
    return offsets_[static_cast<std::size_t>(after - transitions_.begin() - 1)];
}

} // namespace tilma::archive
