/*
 * Serves one-letter requests for weather values from archive records held in memory as per-column
 * vectors aligned with one sorted vector of times. answer reads the request code from the status
 * buffer and dispatches on it. 'S' gives a value at a time, found directly, interpolated, taken
 * from a backup reader's mean data under the missing-data rules, or estimated as leaf wetness from
 * humidity. '\0' probes whether a day has records, 'F', 'L', 'f' and 'l' give the first or last
 * date, and 'D' gives the low and high over a span. Mutable caches keep the search cursor,
 * recently asked columns, the last date text and the last probed day, and each column builds its
 * neighbour links and year index on first use.
 */
#include "tilma/archive/met_reader.h"

#include "archive_records.h"
#include "missing_data.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace tilma::archive {
namespace {

using detail::estimateRule;
using detail::isPresent;
using detail::ruleForGap;
using detail::yearKey;

// Status texts written back over the request code: kNoData when a day probe finds no record,
// kEstimated for a value derived from humidity, kNoValue when a request cannot be answered,
// kFilled when span extremes include filled gaps, and kFromBackup when they come only from the
// backup's mean data.
constexpr char kNoData[] = "XD";
constexpr char kEstimated[] = "E";
constexpr char kHumidityColumn[] = "Humidity";
constexpr double kWetLeaf = 100; // what a wetness sensor reads on a wet leaf
constexpr double kDryLeaf = 0;
constexpr std::int64_t kHourSeconds = 3600;
constexpr char kNoValue[] = "XC";
constexpr char kFilled[] = "I";
constexpr char kFromBackup[] = "B";
// Caps how far strnlen scans the caller's date text.
constexpr std::size_t kLongestRequestDate = 64;
constexpr std::size_t kFullDateLength = 19; // "YYYY/MM/DD HH:MM:SS"
// Layout of the value buffer of a 'D' answer: the low goes as text at offset 40 in at most 20
// bytes, the high at offset 60 in at most 41, so the buffer must hold kValueBuffer bytes.
constexpr std::size_t kMinimumOffset = 40;
constexpr std::size_t kMaximumOffset = 60;
constexpr std::size_t kValueBuffer = 101;
// At most this many asked column names are cached by askedColumn.
constexpr std::size_t kNamesKept = 16;
constexpr std::int64_t kDaySpanMinutes = 1440;
// The longest span a 'D' request may cover, one leap year in minutes.
constexpr std::int64_t kLongestSpanMinutes = 366 * 1440;
// Upper bound of the year keys, used when a span covers a whole year or runs past the year's end.
constexpr std::int64_t kSecondsPerYearKey = 366 * kSecondsPerDay;

// The status buffer must have room for the longest status text and its terminating zero.
void setStatus(char* status, const char* text) {
    std::strcpy(status, text);
}

// Copies the terminating zero as well, so the target needs date.size() + 1 bytes.
void writeDate(char* buffer, const std::string& date) {
    std::memcpy(buffer, date.c_str(), date.size() + 1);
}

// Linear interpolation; equal times return v0 instead of dividing by zero. For readings 10 at 0 s
// and 20 at 600 s, time 150 gives 10 + 10 * 150 / 600 = 12.5.
double interpolate(std::int64_t t0, double v0, std::int64_t t1, double v1, std::int64_t t) {
    if (t1 == t0)
        return v0;
    return v0 + (v1 - v0) * static_cast<double>(t - t0) / static_cast<double>(t1 - t0);
}

// Rounds down for times before the epoch too: time -1 gives day -1, so the start is
// -kSecondsPerDay rather than 0.
std::int64_t startOfDay(std::int64_t time) {
    std::int64_t day = time / kSecondsPerDay;
    if (time % kSecondsPerDay < 0)
        --day;
    return day * kSecondsPerDay;
}

// The request date of a "D" request: a date text, then optionally "+HHH:MM", the length of the span.
bool parseSpan(std::string_view text, std::int64_t& from, std::int64_t& to) {
    std::size_t used = 0;
    const auto start = parseDateText(text, &used);
    if (!start)
        return false;
    // With no '+' part the span is one day.
    std::int64_t minutes = kDaySpanMinutes;
    if (used < text.size() && text[used] == '+') {
        const std::size_t colon = text.find(':', used + 1);
        // Between '+' and ':' there must be one to four characters, and at least two must follow
        // ':'. For "+036:30" hours is 36 and minutes 36 * 60 + 30 = 2190.
        if (colon == std::string_view::npos || colon == used + 1 || colon - used > 5 ||
            colon + 3 > text.size())
            return false;
        std::int64_t hours = 0;
        for (std::size_t i = used + 1; i < colon; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            hours = hours * 10 + (text[i] - '0');
        }
        if (text[colon + 1] < '0' || text[colon + 1] > '9' || text[colon + 2] < '0' || text[colon + 2] > '9')
            return false;
        minutes = hours * 60 + (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
        // A span of zero, such as "+0:00", is refused.
        if (minutes <= 0)
            return false;
    }
    from = toSeconds(*start);
    // Longer spans are cut to kLongestSpanMinutes.
    to = from + std::min(minutes, kLongestSpanMinutes) * 60;
    return true;
}

// What snprintf's "%.10g" writes of `number` into `room` bytes at `at`. to_chars writes the same
// without printf's cost.
void writeNumber(char* at, std::size_t room, double number) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 10);
    // A failed conversion writes an empty text; a longer text is cut to room - 1 characters, so
    // room must be at least 1.
    const std::size_t length = done.ec == std::errc() ? static_cast<std::size_t>(done.ptr - text) : 0;
    const std::size_t kept = std::min(length, room - 1);
    std::memcpy(at, text, kept);
    at[kept] = '\0';
}

// The seconds of a time of day "HH:MM:SS", nullopt for any other text.
std::optional<std::int64_t> clockOf(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    int fields[3];
    for (int f = 0; f < 3; ++f) {
        // The unsigned cast turns characters below '0' into large values, so the single test
        // against 9 rejects every non-digit. For "07:05:30" the result is 7 * 3600 + 5 * 60 + 30 =
        // 25530.
        const auto high = static_cast<unsigned>(text[static_cast<std::size_t>(3 * f)] - '0');
        const auto low = static_cast<unsigned>(text[static_cast<std::size_t>(3 * f + 1)] - '0');
        if (high > 9 || low > 9)
            return std::nullopt;
        fields[f] = static_cast<int>(high * 10 + low);
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

} // namespace

void MetReader::Extremes::add(double v) {
    // The first value sets both bounds; any tells an empty set from one holding real values.
    if (!any) {
        low = high = v;
        any = true;
    } else {
        low = std::min(low, v);
        high = std::max(high, v);
    }
}

MetReader::MetReader(const Archive& archive) {
    const int columnCount = archive.columnCount();
    columns_.resize(static_cast<std::size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c) {
        Column& column = columns_[static_cast<std::size_t>(c)];
        column.name = archive.columnNames()[static_cast<std::size_t>(c)];
        // Amount columns are answered in answer by rainSinceLastRead rather than by the value at
        // the time.
        column.amount = isAmountColumn(column.name);
    }

    // Records with a stamp that names no real time cannot be placed on the time line and are skipped.
    // The archive is sorted by stamp text, which for valid stamps is time order. Record indices fit
    // 32 bits: an archive of more records could not have been read into memory.
    const std::size_t count =
        std::min<std::size_t>(archive.recordCount(), std::numeric_limits<std::int32_t>::max());
    times_.reserve(count);
    for (auto& column : columns_)
        column.values.reserve(count);
    std::optional<CivilTime> first;
    std::optional<CivilTime> last;
    for (std::size_t r = 0; r < count; ++r) {
        // A skipped record adds neither a time nor values, so times_ and every column's values
        // keep the same length and indices.
        const auto time = parseStamp(stampText(archive.stamp(r)));
        if (!time)
            continue;
        if (!first)
            first = time;
        last = time;
        times_.push_back(toSeconds(*time));
        for (int c = 0; c < columnCount; ++c)
            columns_[static_cast<std::size_t>(c)].values.push_back(archive.value(r, c));
    }
    // With no valid stamp both dates stay empty, and 'F' and 'L' requests then report kNoValue.
    if (first) {
        firstDate_ = formatDateText(*first);
        lastDate_ = formatDateText(*last);
    }
}

// An exact match wins first; then the first column equal after trimming and ignoring case; -1 when
// none matches.
int MetReader::columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name)
            return static_cast<int>(i);
    // A name that differs in case or surrounding blanks still names the column.
    const std::string_view wanted = platform::trimmed(name);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (platform::equalsNoCase(platform::trimmed(columns_[i].name), wanted))
            return static_cast<int>(i);
    return -1;
}

std::ptrdiff_t MetReader::locate(std::int64_t time) const {
    // Index of the last record at or before `time`, or -1. A run asks for times a little later than
    // the last one: a few steps forward from the cursor find them without a search.
    const std::size_t n = times_.size();
    if (n == 0)
        return -1;
    // The cursor may lie past the end, so it is clamped to the last record.
    std::size_t at = std::min(cursor_, n - 1);
    if (times_[at] <= time) {
        // Example: times 0, 600, 1200, cursor 0, time 700: record 1 at 600 is not after 700, so at
        // becomes 1; record 2 at 1200 is, so 1 is returned. After four steps a binary search
        // starts from at, which is known to lie at or before time.
        for (int step = 0; step < 4; ++step) {
            if (at + 1 >= n || times_[at + 1] > time) {
                cursor_ = at;
                return static_cast<std::ptrdiff_t>(at);
            }
            ++at;
        }
        at = static_cast<std::size_t>(
                 std::upper_bound(times_.begin() + static_cast<std::ptrdiff_t>(at), times_.end(), time) -
                 times_.begin()) -
             1;
    } else {
        const auto it =
            std::upper_bound(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(at), time);
        if (it == times_.begin())
            return -1;
        at = static_cast<std::size_t>(it - times_.begin()) - 1;
    }
    cursor_ = at;
    return static_cast<std::ptrdiff_t>(at);
}

std::size_t MetReader::firstAtOrAfter(std::int64_t time) const {
    // Index of the first record at or after time, or the record count when there is none.
    return static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), time) - times_.begin());
}

void MetReader::link(Column& column) const {
    // For each record index, previousPresent holds the nearest index at or before it with a
    // present value and nextPresent the nearest at or after it, -1 where there is none. Built once
    // per column, they let later lookups find the readings around a time from a single locate.
    if (column.linked)
        return;
    const std::size_t n = times_.size();
    column.previousPresent.resize(n);
    column.nextPresent.resize(n);
    std::int32_t last = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (isPresent(column.values[i]))
            last = static_cast<std::int32_t>(i);
        column.previousPresent[i] = last;
    }
    last = -1;
    for (std::size_t i = n; i-- > 0;) {
        if (isPresent(column.values[i]))
            last = static_cast<std::int32_t>(i);
        column.nextPresent[i] = last;
    }
    setReadingTimes(column);
    column.linked = true;
}

void MetReader::setReadingTimes(Column& column) const {
    // The first two readings and the last one, which tell whether the records in memory reach far
    // enough for a request.
    const std::size_t n = times_.size();
    const std::int32_t first = n > 0 ? column.nextPresent[0] : -1;
    const std::int32_t second = first >= 0 && static_cast<std::size_t>(first) + 1 < n
                                    ? column.nextPresent[static_cast<std::size_t>(first) + 1]
                                    : -1;
    const std::int32_t final = n > 0 ? column.previousPresent[n - 1] : -1;
    const auto timeAt = [this](std::int32_t i, std::int64_t none) {
        return i >= 0 ? times_[static_cast<std::size_t>(i)] : none;
    };
    // A missing reading stands as INT64_MAX for the first two and INT64_MIN for the last, so a
    // missing first reading lies after every time and a missing last one before every time.
    column.readingTimes = {timeAt(first, INT64_MAX), timeAt(second, INT64_MAX), timeAt(final, INT64_MIN)};
}

void MetReader::indexByYear(Column& column) const {
    if (column.yearIndexed)
        return;
    // Runs once per column and leaves year keys in strictly rising order beside their values, for
    // the binary searches of meanValue and meanExtremes.
    std::vector<std::pair<std::int64_t, double>> readings;
    for (std::size_t i = 0; i < times_.size(); ++i)
        if (isPresent(column.values[i]))
            readings.emplace_back(yearKey(times_[i]), column.values[i]);
    // Of several years, the earliest reading at a position of the year serves.
    std::stable_sort(readings.begin(), readings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The stable sort keeps readings of equal key in record order, which is time order, so unique
    // keeps the earliest.
    readings.erase(std::unique(readings.begin(), readings.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   readings.end());
    for (const auto& [key, v] : readings) {
        column.yearKeys.push_back(key);
        column.yearValues.push_back(v);
    }
    column.yearIndexed = true;
}

std::optional<double> MetReader::valueAt(int c, std::int64_t time, const MetReader* backup,
                                         const MissingDataRule* rules, int firstRule) const {
    cover({time, time, c, 1, false, true});
    Column& column = columns_[static_cast<std::size_t>(c)];
    link(column);
    const std::ptrdiff_t at = locate(time);
    // before is the nearest reading at or before time; one exactly at time is returned as it is,
    // with no rule consulted.
    const std::int32_t before = at >= 0 ? column.previousPresent[static_cast<std::size_t>(at)] : -1;
    if (before >= 0 && times_[static_cast<std::size_t>(before)] == time)
        return column.values[static_cast<std::size_t>(before)];
    // at + 1 is 0 when time precedes every record; after is then the first reading, but before is
    // -1 and the result is nullopt.
    const auto nextIndex = static_cast<std::size_t>(at + 1);
    const std::int32_t after = nextIndex < times_.size() ? column.nextPresent[nextIndex] : -1;
    // Without a reading on both sides nothing is filled, even when a backup is given.
    if (before < 0 || after < 0)
        return std::nullopt;
    const std::int64_t t0 = times_[static_cast<std::size_t>(before)];
    const std::int64_t t1 = times_[static_cast<std::size_t>(after)];
    // The rule is chosen by the distance between the two readings. Example: readings 10 at 0 s and
    // 16 at 1800 s, time 600, and an interpolation rule covering 1800 s give 12; a mean-data rule
    // asks the backup instead, and with no backup the result is nullopt.
    const MissingDataRule* rule = ruleForGap(rules, firstRule, t1 - t0);
    if (!rule)
        return std::nullopt;
    if (rule->action == SMF_RULE_INTERPOLATE)
        return interpolate(t0, column.values[static_cast<std::size_t>(before)], t1,
                           column.values[static_cast<std::size_t>(after)], time);
    if (rule->action == SMF_RULE_USE_MEAN_DATA && backup)
        return backup->meanValue(column.name, time);
    return std::nullopt;
}

bool MetReader::hasRecordOnDay(std::int64_t dayStart) const {
    // Only the last probed day is remembered; a record in any column whose time lies in [dayStart,
    // dayStart + kSecondsPerDay) counts.
    if (dayStart != probedDay_) {
        cover({dayStart, dayStart + kSecondsPerDay, -1, 1, true, false});
        const std::size_t first = firstAtOrAfter(dayStart);
        probedDayHasRecord_ = first < times_.size() && times_[first] < dayStart + kSecondsPerDay;
        probedDay_ = dayStart;
    }
    return probedDayHasRecord_;
}

std::optional<double> MetReader::meanValue(std::string_view name, std::int64_t time) const {
    // Mean data is looked up by the day of the year over all years: it needs every record.
    if (file_)
        readWhole();
    const int c = columnIndex(name);
    if (c < 0)
        return std::nullopt;
    Column& column = columns_[static_cast<std::size_t>(c)];
    indexByYear(column);
    const std::int64_t key = yearKey(time);
    const auto it = std::lower_bound(column.yearKeys.begin(), column.yearKeys.end(), key);
    const auto i = static_cast<std::size_t>(it - column.yearKeys.begin());
    // An exact key gives its value; otherwise the two neighbouring keys are interpolated. A key
    // before the first or after the last gives nullopt, with no interpolation across the end of
    // the year.
    if (i < column.yearKeys.size() && column.yearKeys[i] == key)
        return column.yearValues[i];
    if (i == 0 || i == column.yearKeys.size())
        return std::nullopt;
    return interpolate(column.yearKeys[i - 1], column.yearValues[i - 1], column.yearKeys[i],
                       column.yearValues[i], key);
}

bool MetReader::meanExtremes(std::string_view name, std::int64_t from, std::int64_t to,
                             Extremes& extremes) const {
    if (file_)
        readWhole();
    const int c = columnIndex(name);
    // Values found are added to the caller's extremes, and the result tells whether any were
    // found.
    if (c < 0 || to < from)
        return false;
    Column& column = columns_[static_cast<std::size_t>(c)];
    indexByYear(column);
    const auto take = [&](std::int64_t low, std::int64_t high) {
        bool found = false;
        auto it = std::lower_bound(column.yearKeys.begin(), column.yearKeys.end(), low);
        for (; it != column.yearKeys.end() && *it <= high; ++it) {
            extremes.add(column.yearValues[static_cast<std::size_t>(it - column.yearKeys.begin())]);
            found = true;
        }
        return found;
    };
    // A span of 365 days or more takes every year key.
    if (to - from >= 365 * kSecondsPerDay)
        return take(0, kSecondsPerYearKey);
    const std::int64_t low = yearKey(from);
    const std::int64_t high = yearKey(to);
    if (low <= high)
        return take(low, high);
    // The span runs over the turn of the year.
    const bool late = take(low, kSecondsPerYearKey);
    const bool early = take(0, high);
    return late || early;
}

void MetReader::dayExtremes(int c, std::int64_t from, std::int64_t to, const MetReader* backup,
                            const MissingDataRule* rules, int firstRule, char* value, char* status) const {
    cover({from, to, c, 1, true, false});
    Column& column = columns_[static_cast<std::size_t>(c)];
    link(column);
    const std::size_t n = times_.size();
    // The span holds the records in [from, to): begin is the first at or after from, end the first
    // at or after to.
    const std::size_t begin = firstAtOrAfter(from);
    const std::size_t end = firstAtOrAfter(to);
    const std::int64_t usual = usualInterval();

    Extremes extremes;
    bool filled = false;
    // Fills what lies within the span between two readings (index -1: none on that side) when they
    // are further apart than usual and a rule covers the distance.
    const auto fillGap = [&](std::int32_t a, std::int32_t b) {
        if (a < 0 || b < 0)
            return;
        const std::int64_t t0 = times_[static_cast<std::size_t>(a)];
        const std::int64_t t1 = times_[static_cast<std::size_t>(b)];
        // Only gaps longer than one and a half usual intervals are filled: with readings usually
        // 600 s apart, a gap must exceed 900 s.
        if (t1 - t0 <= usual + usual / 2)
            return;
        const MissingDataRule* rule = ruleForGap(rules, firstRule, t1 - t0);
        if (!rule)
            return;
        // The gap is clipped to the span.
        const std::int64_t low = std::max(t0, from);
        const std::int64_t high = std::min(t1, to);
        // A line reaches its extremes at its ends, so only the two clipped ends are added.
        if (rule->action == SMF_RULE_INTERPOLATE) {
            const double v0 = column.values[static_cast<std::size_t>(a)];
            const double v1 = column.values[static_cast<std::size_t>(b)];
            extremes.add(interpolate(t0, v0, t1, v1, low));
            extremes.add(interpolate(t0, v0, t1, v1, high));
            filled = true;
        } else if (rule->action == SMF_RULE_USE_MEAN_DATA && backup) {
            filled = backup->meanExtremes(column.name, low, high, extremes) || filled;
        }
    };

    // previous is the last reading before the span, so the gap between it and the first reading
    // inside is filled too.
    std::int32_t previous = begin > 0 ? column.previousPresent[begin - 1] : -1;
    std::int32_t reading = begin < n ? column.nextPresent[begin] : -1;
    while (reading >= 0 && static_cast<std::size_t>(reading) < end) {
        fillGap(previous, reading);
        extremes.add(column.values[static_cast<std::size_t>(reading)]);
        previous = reading;
        const auto next = static_cast<std::size_t>(reading) + 1;
        reading = next < n ? column.nextPresent[next] : -1;
    }
    // Fills from the last reading up to the next one at or after the span's end. If the span holds
    // no reading, this one call covers a span lying wholly inside a gap.
    fillGap(previous, end < n ? column.nextPresent[end] : -1);

    // With values found, the status is set only when a gap was filled and is otherwise left as it
    // was. With none, the backup's mean extremes over [from, to - 1] are tried, to - 1 because
    // meanExtremes takes an inclusive range; failing that, both bounds are -999.
    if (extremes.any) {
        if (filled)
            setStatus(status, kFilled);
    } else if (backup && backup->meanExtremes(column.name, from, to - 1, extremes)) {
        setStatus(status, kFromBackup);
    } else {
        extremes.low = extremes.high = -999;
    }
    if (value) {
        // Numbers are written with ten significant digits at fixed offsets; -999 appears as
        // "-999".
        writeNumber(value + kMinimumOffset, kMaximumOffset - kMinimumOffset, extremes.low);
        writeNumber(value + kMaximumOffset, kValueBuffer - kMaximumOffset, extremes.high);
    }
}

int MetReader::askedColumn(const char* name) const {
    // The columns come in the same order at every step: the one after the last comes first.
    const std::size_t count = askedColumns_.size();
    // Example: with A, B and C cached and B found last, C is tried first, then A, then B.
    for (std::size_t k = 0, i = lastAsked_; k < count; ++k) {
        i = i + 1 < count ? i + 1 : 0;
        if (std::strcmp(askedColumns_[i].name.c_str(), name) == 0) {
            lastAsked_ = i;
            return askedColumns_[i].index;
        }
    }
    const int index = columnIndex(name);
    // Names beyond the few a run asks for are looked up each time rather than kept.
    if (count < kNamesKept) {
        askedColumns_.push_back({name, index});
        lastAsked_ = count;
    }
    return index;
}

std::optional<std::int64_t> MetReader::timeOf(const char* dateTime) const {
    // The requests of one time step (the day probe and each column) carry the same date text.
    if (askedDateKnown_ && std::strncmp(dateTime, askedDate_.c_str(), askedDate_.size() + 1) == 0)
        return askedTime_;
    // Any other text replaces the cached one, and its result, nullopt included, is cached with it;
    // the comparison above includes the terminator, so a longer text with the same start counts as
    // different.
    const std::string_view date(dateTime, ::strnlen(dateTime, kLongestRequestDate));
    askedDate_.assign(date);
    askedDateKnown_ = true;
    // The steps of a day differ in their time of day only: with the day of the last full date text,
    // the time is its start and the clock.
    const std::size_t dayLength = sizeof askedDay_;
    // The shortcut needs a full-length text whose leading sizeof askedDay_ bytes match the day
    // last parsed and whose rest is a valid clock.
    if (date.size() == kFullDateLength && askedDayStart_ != INT64_MIN &&
        std::memcmp(date.data(), askedDay_, dayLength) == 0) {
        if (const auto clock = clockOf(date.substr(dayLength))) {
            askedTime_ = askedDayStart_ + *clock;
            return askedTime_;
        }
    }
    const auto time = parseDateText(date);
    askedTime_ = time ? std::optional<std::int64_t>(toSeconds(*time)) : std::nullopt;
    // The day is remembered only from a full-length text that parsed and ends in a valid clock,
    // with the day start at midnight of that date.
    if (time && date.size() == kFullDateLength && clockOf(date.substr(dayLength))) {
        std::memcpy(askedDay_, date.data(), dayLength);
        askedDayStart_ = toSeconds(CivilTime{time->year, time->month, time->day, 0, 0, 0});
    }
    return askedTime_;
}

std::optional<double> MetReader::wetFromHumidity(const MissingDataRule& rule, const char* date) const {
    const int humidity = askedColumn(kHumidityColumn);
    const auto time = humidity >= 0 ? timeOf(date) : std::nullopt;
    if (!time)
        return std::nullopt;
    // Humidity at a model's step between readings: interpolated across at most two usual intervals.
    const std::int64_t span = std::max<std::int64_t>(2 * usualInterval(), kHourSeconds);
    const MissingDataRule interpolate = {static_cast<std::int32_t>(span / 60), SMF_RULE_INTERPOLATE, -1, 0};
    // No backup is passed, so only interpolation can supply the humidity at time.
    const auto relative = valueAt(humidity, *time, nullptr, &interpolate, 0);
    if (!relative)
        return std::nullopt;
    // At or above the rule's tolerance the leaf counts as wet (100), below it as dry (0).
    return *relative >= rule.tolerance ? kWetLeaf : kDryLeaf;
}

int MetReader::answer(const MetReader* backup, const MissingDataRule* rules, int firstRule, char* dateTime,
                      const char* column, char* value, char* status) {
    if (!status)
        return 0;
    // A request is a code of one letter, or none ('\0'); anything longer is no request of ours.
    const char code = status[0] == '\0' ? '\0' : status[1] == '\0' ? status[0] : '?';
    static const char kNoDate[] = "";
    // A null dateTime is read as empty text.
    const char* date = dateTime ? dateTime : kNoDate;

    if (code == 'S') {
        // The request of every column at every step of a run comes first.
        const int c = column ? askedColumn(column) : -1;
        const auto time = c >= 0 ? timeOf(date) : std::nullopt;
        const auto found = time ? valueAt(c, *time, backup, rules, firstRule) : std::nullopt;
        // The humidity estimate is tried only when no value was found and the rules hold an
        // estimate rule.
        if (!found && estimateRule(rules, firstRule)) {
            const auto wet = wetFromHumidity(*estimateRule(rules, firstRule), date);
            if (wet) {
                // Answers are raw double bytes, so value must hold sizeof(double) bytes.
                if (value)
                    std::memcpy(value, &*wet, sizeof(double));
                setStatus(status, kEstimated);
                return 1;
            }
        }
        if (!found) {
            setStatus(status, kNoValue);
            return 0;
        }
        // For an amount column the found value only shows that data exists; the answer is the
        // amount from rainSinceLastRead.
        const double answered = columns_[static_cast<std::size_t>(c)].amount
                                    ? rainSinceLastRead(c, *time, backup, rules, firstRule)
                                    : *found;
        if (value)
            std::memcpy(value, &answered, sizeof(double));
        return 1;
    }
    if (code == '\0') {
        const auto time = timeOf(date);
        // A day probe returns 0 either way and sets kNoData only when the date fails to parse or
        // the day has no record.
        if (!time || !hasRecordOnDay(startOfDay(*time)))
            setStatus(status, kNoData);
        return 0;
    }
    if (code == 'F' || code == 'L' || code == 'f' || code == 'l') {
        const std::string& text = code == 'F' || code == 'f' ? firstDate_ : lastDate_;
        // Upper-case codes write the date into value, lower-case ones into dateTime itself.
        char* target = code == 'F' || code == 'L' ? value : dateTime;
        if (text.empty() || !target) {
            setStatus(status, kNoValue);
            return 0;
        }
        writeDate(target, text);
        return 1;
    }
    // 'B' is answered with 0 and the status untouched.
    if (code == 'B')
        return 0;
    if (code == 'D') {
        const int c = column ? askedColumn(column) : -1;
        std::int64_t from = 0;
        std::int64_t to = 0;
        // A missing column or a malformed span reports kNoValue; otherwise dayExtremes writes the
        // answer and 1 is returned.
        if (c < 0 || !parseSpan(std::string_view(date, ::strnlen(date, kLongestRequestDate)), from, to)) {
            setStatus(status, kNoValue);
            return 0;
        }
        dayExtremes(c, from, to, backup, rules, firstRule, value, status);
        return 1;
    }
    setStatus(status, kNoValue);
    return 0;
}

} // namespace tilma::archive
