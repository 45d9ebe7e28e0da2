#include "tilma/archive/csv.h"

#include "tilma/platform/cp1252.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

double parseValue(std::string_view field) {
    field = platform::trimmed(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return kMissingValue;
    return value;
}

std::string quotedIfNeeded(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos)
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

} // namespace

bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, Archive& archive,
             std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t lineNumber = 0;
    const auto nextLine = [&](std::string_view& line) {
        if (text.empty())
            return false;
        // Lines end in LF, CR LF or a CR alone.
        const std::size_t end = text.find_first_of("\r\n");
        line = text.substr(0, end);
        const std::size_t next =
            end == std::string_view::npos ? text.size() : end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        text.remove_prefix(next);
        ++lineNumber;
        return true;
    };

    std::string_view line;
    if (!nextLine(line)) {
        error = "the text is empty: a header line of column names is needed";
        return false;
    }
    const char separator =
        line.find(',') == std::string_view::npos && line.find('\t') != std::string_view::npos ? '\t' : ',';
    std::vector<std::string> header = splitFields(line, separator);
    for (auto& name : header)
        name = std::string(platform::trimmed(name));
    // A first line that starts with a date is a record: the header line of names is missing.
    if (std::size_t used = 0; parseDateText(header[0], &used) && used == header[0].size()) {
        error = "the first line starts with the date '" + platform::printable(header[0]) +
                "': a header line of column names is needed";
        return false;
    }

    // Field index of each archive column.
    std::vector<std::size_t> sources;
    std::vector<std::string> names;
    if (columns.empty()) {
        for (std::size_t i = 1; i < header.size(); ++i) {
            sources.push_back(i);
            names.push_back(platform::utf8ToCp1252(header[i]));
        }
    } else {
        for (const auto& column : columns) {
            std::size_t found = 0;
            for (std::size_t i = 1; i < header.size() && !found; ++i)
                if (header[i] == column.source)
                    found = i;
            if (!found) {
                error = "the header line has no column '" + platform::printable(column.source) + "'";
                return false;
            }
            sources.push_back(found);
            names.push_back(platform::utf8ToCp1252(column.name.empty() ? column.source : column.name));
        }
    }

    Archive result;
    std::vector<int> indices;
    for (auto& name : names) {
        const int index = result.addColumn(name);
        if (index < 0) {
            error = "too many columns, or names too long, for an archive";
            return false;
        }
        indices.push_back(index);
    }

    // Records are put in stamp order once all are read: text that runs newest first would otherwise
    // move every record already read for each new one. Of two lines with one stamp the later wins.
    struct Pending {
        Stamp stamp;
        std::size_t first; // of its values in `values`
    };
    std::vector<Pending> pending;
    std::vector<double> values;
    while (nextLine(line)) {
        if (platform::trimmed(line).empty())
            continue;
        const std::vector<std::string> fields = splitFields(line, separator);
        if (fields.size() > header.size()) {
            error = "line " + std::to_string(lineNumber) + " has more fields than the header line";
            return false;
        }
        const std::string_view stampField = platform::trimmed(fields[0]);
        std::size_t used = 0;
        const auto time = parseDateText(stampField, &used);
        if (!time || used != stampField.size()) {
            error = "line " + std::to_string(lineNumber) + ": '" + platform::printable(stampField) +
                    "' is not a date and time (YYYY-MM-DD HH:MM or YYYY/MM/DD HH:MM:SS)";
            return false;
        }
        pending.push_back({makeStamp(*time), values.size()});
        for (std::size_t i = 0; i < sources.size(); ++i)
            values.push_back(sources[i] < fields.size() ? parseValue(fields[sources[i]]) : kMissingValue);
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.stamp < b.stamp; });
    for (const Pending& record : pending)
        result.putRecord(record.stamp, indices,
                         std::span<const double>(values.data() + record.first, sources.size()));
    archive = std::move(result);
    return true;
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
