#include "tilma/archive/csv.h"

#include "csv_stamps.h"
#include "tilma/archive/physical_limits.h"
#include "tilma/platform/cp1252.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <new>

namespace tilma::archive {
namespace {

// The fields of one line; double quotes group a field and "" inside them is a quote.
std::vector<std::string> splitFields(std::string_view line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

// A value field: a finite number (a decimal comma read as a point when the text uses one), else
// kMissingValue.
double parseValue(std::string_view field, bool decimalComma) {
    field = platform::trimmed(field);
    std::string pointed;
    if (decimalComma && field.find(',') != std::string_view::npos) {
        pointed = field;
        for (char& c : pointed)
            if (c == ',')
                c = '.';
        field = pointed;
    }
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return kMissingValue;
    return value;
}

// A name is quoted when it holds a separator the reader might take (it splits the header line by
// whichever of comma, semicolon and tab gives the most fields), a quote or a line end.
std::string quotedIfNeeded(const std::string& text) {
    if (text.find_first_of(",;\t\"\n\r") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

void appendNumber(std::string& out, double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// The lines of a text, ended by LF, CR LF or a lone CR, with their numbers counted from 1.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text), size_(text.size()) {}

    bool next(std::string_view& line) {
        if (text_.empty())
            return false;
        const std::size_t end = text_.find_first_of("\r\n");
        line = text_.substr(0, end);
        if (end == std::string_view::npos)
            text_ = {};
        else
            text_.remove_prefix(
                end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1));
        ++number_;
        return true;
    }
    // The next line that is not blank.
    bool nextFilled(std::string_view& line) {
        while (next(line))
            if (!platform::trimmed(line).empty())
                return true;
        return false;
    }
    std::size_t number() const { return number_; }
    int percentRead() const { return size_ == 0 ? 100 : int(100 - text_.size() * 100 / size_); }

private:
    std::string_view text_;
    std::size_t size_;
    std::size_t number_ = 0;
};

constexpr std::size_t kLinesScannedForDecimalComma = 50;

// The separator that splits the header line into the most fields; a comma on a tie.
char separatorOf(std::string_view headerLine) {
    char best = ',';
    std::size_t most = 0;
    for (const char candidate : {',', ';', '\t'}) {
        const std::size_t fields = splitFields(headerLine, candidate).size();
        if (fields > most) {
            best = candidate;
            most = fields;
        }
    }
    return best;
}

// "12,5" or "-0,3": a number written with a decimal comma.
bool hasDecimalComma(std::string_view field) {
    field = platform::trimmed(field);
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    const std::size_t comma = field.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == field.size())
        return false;
    return field.find_first_not_of("0123456789", 0) == comma &&
           field.find_first_not_of("0123456789", comma + 1) == std::string_view::npos;
}

// The text of a line's stamp: its date field, and its time field after a blank.
std::string stampTextOf(const std::vector<std::string>& fields, const CsvLayout& layout) {
    std::string stamp(platform::trimmed(layout.dateField < fields.size() ? fields[layout.dateField] : ""));
    if (layout.timeField && *layout.timeField < fields.size())
        stamp.append(" ").append(platform::trimmed(fields[*layout.timeField]));
    return stamp;
}

// Reads the header and looks at the data lines after it; `lines` is left before the first data line.
bool readLayout(LineReader& lines, const CsvOptions& options, CsvLayout& layout, std::string& error) {
    std::string_view line;
    for (std::size_t i = 0; i <= options.linesBeforeHeader; ++i)
        if (!lines.next(line)) {
            error = "the text is empty: a header line of column names is needed";
            return false;
        }
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    layout = CsvLayout();
    layout.separator = separatorOf(line);
    layout.header = splitFields(line, layout.separator);
    for (auto& name : layout.header)
        name = std::string(platform::trimmed(name));
    // A header field that reads as a date and time is a record: the line of names is missing.
    for (const auto& name : layout.header)
        if (csvstamps::readStampCell(name, csvstamps::DateOrder::DayFirst) ||
            csvstamps::readStampCell(name, csvstamps::DateOrder::MonthFirst)) {
            error = "the header line holds the date '" + platform::printable(name) +
                    "': a header line of column names is needed";
            return false;
        }
    for (std::size_t i = 0; i < options.linesAfterHeader; ++i)
        lines.next(line);

    // The stamp: the first field of the first data line that holds a date, and the field after it
    // when that is a time and the date stands alone.
    LineReader ahead = lines;
    std::vector<std::vector<std::string>> sample;
    while (sample.size() < kLinesScannedForDecimalComma && ahead.nextFilled(line))
        sample.push_back(splitFields(line, layout.separator));
    if (!sample.empty()) {
        const auto& fields = sample.front();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            bool dateOnly = false;
            if (!csvstamps::readStampCell(fields[i], csvstamps::DateOrder::DayFirst, &dateOnly) &&
                !csvstamps::readStampCell(fields[i], csvstamps::DateOrder::MonthFirst, &dateOnly))
                continue;
            layout.dateField = i;
            if (dateOnly && i + 1 < fields.size() && csvstamps::readTimeOfDay(fields[i + 1]))
                layout.timeField = i + 1;
            break;
        }
    }
    for (std::size_t i = 0; i < layout.header.size(); ++i)
        if (i != layout.dateField && i != layout.timeField)
            layout.valueFields.push_back(i);

    if (layout.separator != ',')
        for (const auto& fields : sample)
            for (std::size_t i : layout.valueFields)
                if (i < fields.size() && hasDecimalComma(fields[i]))
                    layout.decimalComma = true;

    // Day or month first: the first date whose leading numbers decide it.
    ahead = lines;
    while (ahead.nextFilled(line)) {
        const auto numbers = csvstamps::readDateNumbers(
            platform::trimmed(stampTextOf(splitFields(line, layout.separator), layout)));
        if (!numbers || numbers->yearFirst)
            break;
        if (numbers->first > 12 || numbers->second > 12) {
            layout.monthFirst = numbers->second > 12;
            break;
        }
    }
    return true;
}

} // namespace

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "the file cannot be opened";
        return false;
    }
    try {
        constexpr std::size_t kPiece = 65536;
        char piece[kPiece];
        std::size_t lineLength = 0;
        while (file) {
            file.read(piece, kPiece);
            const std::string_view read(piece, std::size_t(file.gcount()));
            for (const char c : read) {
                lineLength = c == '\n' || c == '\r' ? 0 : lineLength + 1;
                if (lineLength > kLongestTextLine) {
                    error = "a line is longer than " + std::to_string(kLongestTextLine >> 20) +
                            " MB: the file is no text of lines";
                    std::string().swap(text);
                    return false;
                }
            }
            text.append(read);
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(text);
        error = "the file does not fit the memory";
        return false;
    }
    if (file.bad()) {
        error = "the file cannot be read";
        return false;
    }
    // UTF-16: a byte order mark, or a first character whose other byte is 0.
    const bool utf16 = text.size() >= 2 &&
                       ((text[0] == '\xFF' && text[1] == '\xFE') ||
                        (text[0] == '\xFE' && text[1] == '\xFF') || ((text[0] == '\0') != (text[1] == '\0')));
    if (utf16) {
        error = "UTF-16 text is not supported: save the file as UTF-8 text";
        return false;
    }
    return true;
}

bool readCsvLayout(std::string_view text, const CsvOptions& options, CsvLayout& layout, std::string& error) {
    LineReader lines(text);
    return readLayout(lines, options, layout, error);
}

namespace {

bool readRecords(std::string_view text, const std::vector<CsvColumn>& columns, const CsvOptions& options,
                 Archive& archive, CsvSummary& summary, std::string& error) {
    summary = CsvSummary();
    LineReader lines(text);
    if (!readLayout(lines, options, summary.layout, error))
        return false;
    const CsvLayout& layout = summary.layout;

    // Field index of each archive column.
    std::vector<std::size_t> sources;
    std::vector<std::string> names;
    if (columns.empty()) {
        for (std::size_t i : layout.valueFields) {
            sources.push_back(i);
            names.push_back(platform::utf8ToCp1252(layout.header[i]));
        }
    } else {
        for (const auto& column : columns) {
            const auto found = std::find_if(layout.valueFields.begin(), layout.valueFields.end(),
                                            [&](std::size_t i) { return layout.header[i] == column.source; });
            if (found == layout.valueFields.end()) {
                error = "the header line has no column '" + platform::printable(column.source) + "'";
                return false;
            }
            sources.push_back(*found);
            names.push_back(platform::utf8ToCp1252(column.name.empty() ? column.source : column.name));
        }
    }

    // Two columns of one archive name (as merging compares names, without regard to case) would put
    // two series into one column; a control character in a name would reach every screen and file
    // that shows the archive's columns.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto control = std::find_if(names[i].begin(), names[i].end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (control != names[i].end()) {
            error = "the column name '" + platform::printable(platform::cp1252ToUtf8(names[i])) +
                    "' holds a control character";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j)
            if (platform::equalsNoCase(names[i], names[j])) {
                error = "two columns would be named '" +
                        platform::printable(platform::cp1252ToUtf8(names[i])) +
                        "' in the archive: name one of them another way";
                return false;
            }
    }

    Archive result;
    std::vector<int> indices;
    std::vector<std::optional<PhysicalLimits>> limits;
    for (auto& name : names) {
        const int index = result.addColumn(name);
        if (index < 0) {
            error = "too many columns, or names too long, for an archive";
            return false;
        }
        indices.push_back(index);
        limits.push_back(options.rejectImplausibleLines ? physicalLimitsOf(name) : std::nullopt);
    }

    // Records are put in stamp order once all are read: text that runs newest first would otherwise
    // move every record already read for each new one.
    struct Pending {
        Stamp stamp;
        std::size_t first; // of its values in `values`
    };
    std::vector<Pending> pending;
    std::vector<double> values;
    const auto order = layout.monthFirst ? csvstamps::DateOrder::MonthFirst : csvstamps::DateOrder::DayFirst;
    std::string_view line;
    int reported = -1;
    while (lines.nextFilled(line)) {
        if (options.progress && lines.percentRead() != reported)
            options.progress(reported = lines.percentRead());
        const std::vector<std::string> fields = splitFields(line, layout.separator);
        if (fields.size() > layout.header.size()) {
            error = "line " + std::to_string(lines.number()) + " has more fields than the header line";
            return false;
        }
        const std::string stampText = stampTextOf(fields, layout);
        const auto time = csvstamps::readStampCell(stampText, order);
        if (!time) {
            error = "line " + std::to_string(lines.number()) + ": '" + platform::printable(stampText) +
                    "' is not a date and time (such as 2013-04-01 13:00 or 01/04/2013 13:00)";
            return false;
        }
        ++summary.lines;
        const std::size_t first = values.size();
        bool plausible = true;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            values.push_back(sources[i] < fields.size() ? parseValue(fields[sources[i]], layout.decimalComma)
                                                        : kMissingValue);
            if (limits[i] && values.back() != kMissingValue && !limits[i]->holds(values.back()))
                plausible = false;
        }
        if (!plausible) {
            ++summary.rejected;
            values.resize(first);
            continue;
        }
        pending.push_back({makeStamp(*time), first});
    }
    // Lines with one stamp stay in the order of the text: the first is kept, the others counted.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.stamp < b.stamp; });
    for (std::size_t p = 0; p < pending.size(); ++p) {
        if (p > 0 && pending[p].stamp == pending[p - 1].stamp) {
            ++summary.repeated;
            continue;
        }
        result.putRecord(pending[p].stamp, indices,
                         std::span<const double>(values.data() + pending[p].first, sources.size()));
    }
    archive = std::move(result);
    return true;
}

} // namespace

bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, const CsvOptions& options,
             Archive& archive, CsvSummary& summary, std::string& error) {
    try {
        return readRecords(text, columns, options, archive, summary, error);
    } catch (const std::bad_alloc&) {
        error = "the text does not fit the memory";
        return false;
    }
}

bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, Archive& archive,
             std::string& error) {
    CsvSummary summary;
    return readCsv(text, columns, CsvOptions(), archive, summary, error);
}

std::string writeCsv(const Archive& archive) {
    std::string out = "stamp";
    for (const auto& name : archive.columnNames())
        out.append(",").append(quotedIfNeeded(platform::cp1252ToUtf8(name)));
    out.push_back('\n');
    for (std::size_t r = 0; r < archive.recordCount(); ++r) {
        const auto time = parseStamp(stampText(archive.stamp(r)));
        out.append(time ? formatDateText(*time) : std::string(stampText(archive.stamp(r))));
        for (int c = 0; c < archive.columnCount(); ++c) {
            out.push_back(',');
            appendNumber(out, archive.value(r, c));
        }
        out.push_back('\n');
    }
    return out;
}

} // namespace tilma::archive
