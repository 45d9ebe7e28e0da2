// The records a MetReader keeps of an archive file: a stretch around the times the requests ask for,
// widened as they need more, so that a season over a long archive reads the season.
//
// Every request says what it needs around its time (a Span): the readings before and after it that
// its answer depends on. When the stretch in memory holds them, the answer is the one the whole
// archive would give; otherwise the stretch is widened on the side that falls short, doubling, until
// it does or reaches the end of the file. A request far from the stretch starts a new one there.
#include "tilma/archive/met_reader.h"

#include "archive_records.h"
#include "missing_data.h"

#include <algorithm>
#include <cstring>

namespace tilma::archive {

namespace {

// The usual interval is the median of the intervals of all records of a short archive, and of
// kIntervalRuns runs of kIntervalRun records spread evenly over a longer one.
constexpr std::size_t kIntervalRuns = 16;
constexpr std::size_t kIntervalRun = 256;
// Records read at a time while looking for the first and last stamps that name a real time.
constexpr std::size_t kEndSearch = 256;

bool stampLess(const Stamp& a, const Stamp& b) {
    return std::memcmp(a.data(), b.data(), kStampLength) < 0;
}

constexpr std::size_t kDateDigits = 8; // YYYYMMDD of a stamp

// The seconds since midnight of a stamp's time of day (HHMMSS after the date); nullopt when they are
// not digits naming a time of day.
std::optional<std::int64_t> clockSeconds(const Stamp& stamp) {
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const auto digit = static_cast<unsigned>(stamp[kDateDigits + static_cast<std::size_t>(i)] - '0');
        if (digit > 9)
            return std::nullopt;
        digits[i] = static_cast<int>(digit);
    }
    const int hour = digits[0] * 10 + digits[1];
    const int minute = digits[2] * 10 + digits[3];
    const int second = digits[4] * 10 + digits[5];
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

// The runs of positions, among `count`, whose intervals give the usual interval.
std::vector<std::pair<std::size_t, std::size_t>> intervalRuns(std::size_t count) {
    if (count <= kIntervalRuns * kIntervalRun)
        return {{0, count}};
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t run = 0; run < kIntervalRuns; ++run)
        runs.emplace_back((count - kIntervalRun) * run / (kIntervalRuns - 1), kIntervalRun);
    return runs;
}

// The median of the distances, 0 without any.
std::int64_t medianOf(std::vector<std::int64_t>& distances) {
    if (distances.empty())
        return 0;
    auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

} // namespace

std::int64_t MetReader::usualInterval() const {
    // The median distance between records: a longer distance between two readings is a gap.
    if (usualInterval_ >= 0)
        return usualInterval_;
    std::vector<std::int64_t> distances;
    if (file_) {
        sampleIntervals(distances);
    } else {
        for (const auto& [first, length] : intervalRuns(times_.size()))
            for (std::size_t i = first + 1; i < first + length; ++i)
                if (times_[i] > times_[i - 1])
                    distances.push_back(times_[i] - times_[i - 1]);
    }
    usualInterval_ = medianOf(distances);
    return usualInterval_;
}

bool MetReader::sampleIntervals(std::vector<std::int64_t>& distances) const {
    std::vector<Stamp> stamps;
    std::vector<double> values;
    Stamp previousRun{};
    bool first = true;
    for (const auto& [position, length] : intervalRuns(file_->count())) {
        stamps.clear();
        values.clear();
        file_->read(position, length, stamps, values);
        if (stamps.empty())
            continue;
        if (!first && stampLess(stamps.front(), previousRun))
            return false;
        if (!std::is_sorted(stamps.begin(), stamps.end(), stampLess))
            return false;
        first = false;
        previousRun = stamps.back();
        std::optional<std::int64_t> previous;
        for (const Stamp& stamp : stamps) {
            const auto time = stampSeconds(stamp);
            if (!time)
                continue;
            if (previous && *time > *previous)
                distances.push_back(*time - *previous);
            previous = time;
        }
    }
    return true;
}

int MetReader::open(const std::string& path, std::unique_ptr<MetReader>& reader, std::size_t blockRecords) {
    std::optional<Stamp> seam;
    return open(path, nullptr, seam, reader, blockRecords);
}

int MetReader::openWithForecast(const std::string& path, const Archive& forecast, std::optional<Stamp>& seam,
                                std::unique_ptr<MetReader>& reader, std::size_t blockRecords) {
    return open(path, &forecast, seam, reader, blockRecords);
}

int MetReader::open(const std::string& path, const Archive* forecast, std::optional<Stamp>& seam,
                    std::unique_ptr<MetReader>& reader, std::size_t blockRecords) {
    try {
        std::unique_ptr<ArchiveRecords> file;
        const int code = ArchiveRecords::open(path, file);
        if (code != kArchiveOk)
            return code;
        seam = forecast ? file->continueWith(*forecast) : std::nullopt;
        const std::size_t count = file->count();
        std::unique_ptr<MetReader> opened(
            new MetReader(std::move(file), std::max<std::size_t>(blockRecords, 1)));
        std::vector<std::int64_t> distances;
        // A short archive is read at once; so is one whose sample shows records out of time order,
        // which only the whole file can put in order.
        if (count <= opened->block_ || !opened->sampleIntervals(distances)) {
            opened->readWhole();
        } else {
            opened->usualInterval_ = medianOf(distances);
            opened->findEnds();
        }
        reader = std::move(opened);
        return kArchiveOk;
    } catch (const std::bad_alloc&) {
        return kArchiveOutOfMemory;
    }
}

MetReader::MetReader(std::unique_ptr<ArchiveRecords> file, std::size_t blockRecords)
    : file_(std::move(file)), block_(blockRecords) {
    for (const std::string& name : file_->columnNames()) {
        Column column;
        column.name = name;
        column.amount = isAmountColumn(name);
        columns_.push_back(std::move(column));
    }
}

MetReader::~MetReader() = default;

void MetReader::findEnds() {
    const std::size_t count = file_->count();
    std::vector<Stamp> stamps;
    std::vector<double> values;
    for (std::size_t from = 0; from < count && firstDate_.empty(); from += kEndSearch) {
        stamps.clear();
        values.clear();
        file_->read(from, kEndSearch, stamps, values);
        for (const Stamp& stamp : stamps)
            if (const auto time = parseStamp(stampText(stamp))) {
                firstDate_ = formatDateText(*time);
                break;
            }
    }
    for (std::size_t to = count; to > 0 && lastDate_.empty();) {
        const std::size_t from = to - std::min(to, kEndSearch);
        stamps.clear();
        values.clear();
        file_->read(from, to - from, stamps, values);
        for (auto stamp = stamps.rbegin(); stamp != stamps.rend(); ++stamp)
            if (const auto time = parseStamp(stampText(*stamp))) {
                lastDate_ = formatDateText(*time);
                break;
            }
        to = from;
    }
}

bool MetReader::atStart() const {
    return !file_ || windowFrom_ == 0;
}

bool MetReader::atEnd() const {
    return !file_ || windowTo_ >= file_->count();
}

void MetReader::forgetDerived() const {
    for (Column& column : columns_) {
        column.linked = false;
        column.previousPresent.clear();
        column.nextPresent.clear();
        column.series.reset();
    }
    cursor_ = 0;
    probedDay_ = INT64_MIN;
}

namespace {

// Records as a reader keeps them: the times of the stamps that name a real time, and their values
// column by column.
struct Readings {
    std::vector<std::int64_t> times;
    std::vector<std::vector<double>> columns;
};

Readings readingsOf(const std::vector<Stamp>& stamps, const std::vector<double>& values,
                    std::size_t columns) {
    Readings readings;
    readings.columns.resize(columns);
    readings.times.reserve(stamps.size());
    for (auto& column : readings.columns)
        column.reserve(stamps.size());
    // Records of one day share its date: it is read once, and then only each record's time of day.
    const Stamp* dated = nullptr; // the last stamp that named a real time
    std::int64_t midnight = 0;    // the start of its day
    for (std::size_t r = 0; r < stamps.size(); ++r) {
        const Stamp& stamp = stamps[r];
        std::optional<std::int64_t> time;
        if (dated && std::memcmp(dated->data(), stamp.data(), kDateDigits) == 0) {
            if (const auto clock = clockSeconds(stamp))
                time = midnight + *clock;
        } else if ((time = stampSeconds(stamp))) {
            dated = &stamp;
            midnight = *time - *clockSeconds(stamp);
        }
        // A stamp that names no real time cannot be placed on the time line: the record is left out.
        if (!time)
            continue;
        readings.times.push_back(*time);
        for (std::size_t c = 0; c < columns; ++c)
            readings.columns[c].push_back(values[r * columns + c]);
    }
    return readings;
}

} // namespace

void MetReader::readStretch(std::size_t from, std::size_t to) const {
    std::vector<Stamp> stamps;
    std::vector<double> values;
    file_->read(from, to - from, stamps, values);
    if (!std::is_sorted(stamps.begin(), stamps.end(), stampLess)) {
        readWhole();
        return;
    }
    Readings readings = readingsOf(stamps, values, columns_.size());
    times_ = std::move(readings.times);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        columns_[c].values = std::move(readings.columns[c]);
    windowFrom_ = from;
    windowTo_ = from + stamps.size();
    if (!stamps.empty()) {
        frontStamp_ = stamps.front();
        backStamp_ = stamps.back();
    }
    forgetDerived();
}

void MetReader::widen(bool earlier) const {
    if (windowFrom_ >= windowTo_) {
        // Nothing in memory yet (the file was cut short): start again from its beginning.
        readStretch(0, std::min(file_->count(), block_));
        return;
    }
    const std::size_t grow = std::max(block_, windowTo_ - windowFrom_);
    const std::size_t from = earlier ? windowFrom_ - std::min(windowFrom_, grow) : windowTo_;
    const std::size_t to = earlier ? windowFrom_ : std::min(file_->count(), windowTo_ + grow);
    std::vector<Stamp> stamps;
    std::vector<double> values;
    const bool whole = file_->read(from, to - from, stamps, values);
    if (!whole && !earlier) {
        // The file was cut after it was opened: its records end with what could be read.
        file_->shorten(from + stamps.size());
        if (stamps.empty())
            return;
    }
    if (stamps.empty()) {
        // Records before the stretch that cannot be read: whatever can be is read at once.
        readWhole();
        return;
    }
    const bool inOrder =
        std::is_sorted(stamps.begin(), stamps.end(), stampLess) &&
        (earlier ? !stampLess(frontStamp_, stamps.back()) : !stampLess(stamps.front(), backStamp_));
    if (!inOrder) {
        readWhole();
        return;
    }
    Readings readings = readingsOf(stamps, values, columns_.size());
    const std::size_t kept = times_.size();
    const auto place = [earlier](auto& into, auto& added) {
        into.insert(earlier ? into.begin() : into.end(), added.begin(), added.end());
    };
    place(times_, readings.times);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        place(columns_[c].values, readings.columns[c]);
    if (earlier) {
        windowFrom_ = from;
        frontStamp_ = stamps.front();
        forgetDerived(); // every record moved
        return;
    }
    windowTo_ = from + stamps.size();
    backStamp_ = stamps.back();
    // Records after those in memory leave their places, links and rain series as they were: they
    // are continued, as reading on through a season does.
    for (Column& column : columns_) {
        if (column.linked)
            continueLinks(column, kept);
        if (column.series) {
            std::vector<std::int64_t> times;
            std::vector<double> amounts;
            for (std::size_t i = kept; i < times_.size(); ++i)
                if (detail::isPresent(column.values[i])) {
                    times.push_back(times_[i]);
                    amounts.push_back(column.values[i]);
                }
            column.series->append(times, amounts);
        }
    }
}

void MetReader::continueLinks(Column& column, std::size_t kept) const {
    const std::size_t n = times_.size();
    column.previousPresent.resize(n);
    column.nextPresent.resize(n);
    std::int32_t last = kept > 0 ? column.previousPresent[kept - 1] : -1;
    for (std::size_t i = kept; i < n; ++i) {
        if (detail::isPresent(column.values[i]))
            last = static_cast<std::int32_t>(i);
        column.previousPresent[i] = last;
    }
    std::int32_t next = -1;
    for (std::size_t i = n; i-- > kept;) {
        if (detail::isPresent(column.values[i]))
            next = static_cast<std::int32_t>(i);
        column.nextPresent[i] = next;
    }
    // The records before that found no reading after them may find one now.
    for (std::size_t i = kept; i-- > 0 && column.nextPresent[i] < 0;)
        column.nextPresent[i] = next;
    setReadingTimes(column);
}

void MetReader::readWhole() const {
    std::vector<Stamp> stamps;
    std::vector<double> values;
    file_->read(0, file_->count(), stamps, values);
    if (!std::is_sorted(stamps.begin(), stamps.end(), stampLess)) {
        // As Archive::load puts them: sorted by stamp, records of equal stamps in file order.
        const std::size_t columns = columns_.size();
        std::vector<std::size_t> order(stamps.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return stampLess(stamps[a], stamps[b]); });
        std::vector<Stamp> sortedStamps(stamps.size());
        std::vector<double> sortedValues(values.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            sortedStamps[i] = stamps[order[i]];
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(order[i] * columns), columns,
                        sortedValues.begin() + static_cast<std::ptrdiff_t>(i * columns));
        }
        stamps = std::move(sortedStamps);
        values = std::move(sortedValues);
    }
    Readings readings = readingsOf(stamps, values, columns_.size());
    times_ = std::move(readings.times);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        columns_[c].values = std::move(readings.columns[c]);
    file_.reset();
    usualInterval_ = -1;
    forgetDerived();
    if (!times_.empty()) {
        firstDate_ = formatDateText(fromSeconds(times_.front()));
        lastDate_ = formatDateText(fromSeconds(times_.back()));
    }
}

std::size_t MetReader::filePosition(std::int64_t time) const {
    const Stamp wanted = makeStamp(fromSeconds(time));
    std::size_t low = 0;
    std::size_t high = file_->count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        Stamp stamp;
        if (!file_->stampAt(middle, stamp) || stampLess(wanted, stamp))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool MetReader::covered(const Span& span, bool& earlier, bool& later) const {
    // The first, second and last reading of the column (of any record for -1) in memory.
    std::int64_t first = INT64_MAX;
    std::int64_t second = INT64_MAX;
    std::int64_t last = INT64_MIN;
    if (span.column >= 0) {
        Column& column = columns_[static_cast<std::size_t>(span.column)];
        link(column);
        first = column.readingTimes[0];
        second = column.readingTimes[1];
        last = column.readingTimes[2];
    } else if (!times_.empty()) {
        first = times_.front();
        second = times_.size() > 1 ? times_[1] : INT64_MAX;
        last = times_.back();
    }
    // The records are contiguous in the file: holding the `before`-th reading before the span and a
    // reading after it, they hold every record between the two.
    const std::int64_t before = span.before > 1 ? second : first;
    earlier = !atStart() && (span.beforeStrictly ? before >= span.from : before > span.from);
    later = !atEnd() && (span.afterStrictly ? last <= span.to : last < span.to);
    return !earlier && !later;
}

void MetReader::coverFromFile(const Span& span) const {
    // A stretch far from the span (more than its own length away) is replaced, not widened to it.
    const bool far =
        !times_.empty() && (span.from > times_.back() + (times_.back() - times_.front()) + kSecondsPerDay ||
                            span.to < times_.front() - (times_.back() - times_.front()) - kSecondsPerDay);
    if (windowFrom_ >= windowTo_ || far) {
        const std::size_t position = filePosition(span.from);
        const std::size_t before = std::min(position, block_ / 8 + 2);
        readStretch(position - before, std::min(file_->count(), position + block_));
    }
    bool earlier = false;
    bool later = false;
    while (file_ && !covered(span, earlier, later)) {
        if (earlier)
            widen(true);
        if (later && file_)
            widen(false);
    }
}

} // namespace tilma::archive
