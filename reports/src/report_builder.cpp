// Building a report document from a run's data sets and the model's output configuration.

#include "tilma/reports/report_builder.h"

#include "tilma/reports/code_keys.h"

#include "tilma/outview/output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace tilma::reports {

namespace {

using outview::COutput;

// A placement type that selects fileOutput in buildReport. The output that fileOutput makes
// carries the table type, so this value is not stored in the document.
constexpr int kFileOutput = 200;
constexpr int kLargestCount = 0xFFFF;         // rows, columns, widths and other 16-bit fields
constexpr int kAttachBits = 16;               // the attach mask is a 16-bit word
constexpr std::size_t kHeaderTextLimit = 199; // longer header texts are outside what the viewer reads
constexpr double kLargestValue = 1e10;        // beyond this a graph cannot be drawn
// Smallest width, in column units, that a column gets when its width is measured from its texts.
constexpr int kNarrowestColumn = 8;

// Where and as what one data set is shown. Left, top, width and height are later clamped into 0 to
// 100. The defaults give a line graph over the whole of page 0.
struct Placement {
    int type = outview::kLineGraph;
    int page = 0;
    int left = 0, top = 0, width = 100, height = 100;
};

// Trims only spaces and tabs at both ends; a text of blanks alone gives an empty view.
std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits at every comma with no quoting, so "a,,b" gives three fields with an empty middle one. An
// empty line still gives one empty field, and callers rely on there always being at least one.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// A leading '+' is dropped by hand because std::from_chars does not accept it. The whole trimmed
// text must be used, so " +2.5 " gives 2.5, while "2.5x" or an empty text gives nothing.
// from_chars also reads inf and nan, which graphValue screens out.
std::optional<double> number(std::string_view text) {
    text = trimmedBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Unlike number, no '+' is accepted, so "+3" is not a whole number while "-3" is. parseTableRow
// uses this test to tell cell codes from text.
std::optional<int> wholeNumber(std::string_view text) {
    text = trimmedBlanks(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// What a value field stands for in a graph: the missing value when it cannot be drawn.
double graphValue(std::string_view field) {
    // For example "1e11", "abc" and "nan" all give kMissingValue, as does any value outside plus
    // or minus 1e10.
    const auto value = number(field);
    return value && std::isfinite(*value) && std::abs(*value) <= kLargestValue ? *value
                                                                               : outview::kMissingValue;
}

std::string cutText(const std::string& text, std::size_t limit) {
    return text.size() > limit ? text.substr(0, limit) : text;
}

int sixteenBits(int value) {
    // Keeps the low 16 bits, so -1 becomes 65535 and 0x12345 becomes 0x2345.
    return value & 0xFFFF;
}

// The first output of the configuration named as the data set's graph title, preferring one not
// taken yet.
const host::ModelOutput* matchingOutput(const host::ModelConfig& config, const std::string& title,
                                        std::vector<bool>& taken) {
    // A later output of the same name replaces the one found only when the found one is taken and
    // the later one is free. With A taken and B free, both named alike, B is chosen; when all are
    // taken, the first is returned again. taken needs one entry per configured output.
    int found = -1;
    for (std::size_t i = 0; i < config.outputs.size(); ++i)
        if (config.outputs[i].name == title && (found < 0 || (taken[std::size_t(found)] && !taken[i])))
            found = int(i);
    if (found < 0)
        return nullptr;
    taken[std::size_t(found)] = true;
    return &config.outputs[std::size_t(found)];
}

// Only the first non-blank line decides. A non-empty field that is not a number makes a table,
// while all numbers make a graph. A data set with no non-blank lines also counts as a graph.
bool looksLikeTable(const DataSet& dataSet) {
    for (const std::string& line : dataSet.dataLines) {
        if (trimmedBlanks(line).empty())
            continue;
        for (std::string_view field : splitFields(line))
            if (!trimmedBlanks(field).empty() && !number(field))
                return true;
        return false;
    }
    return false;
}

// Negative counts become 0. A count above 65535 is cut and noted, so 70000 rows gives "name: rows
// cut from 70000 to 65535".
int countOf(int count, const std::string& what, const DataSet& dataSet, std::vector<std::string>& notes) {
    if (count <= kLargestCount)
        return std::max(count, 0);
    notes.push_back(dataSet.name + ": " + what + " cut from " + std::to_string(count) + " to " +
                    std::to_string(kLargestCount));
    return kLargestCount;
}

// Column units a text needs: a character of the cell font takes about three quarters of a unit.
int widthOfText(const std::string& text) {
    // Counts bytes: a ten-character text needs ceil(7.5) + 2 = 10 units.
    return int(std::ceil(double(text.size()) * 0.75)) + 2;
}

// Column positions of a table: the stored widths where the model gave them, else the longest text
// that is clipped to its cell.
std::vector<std::int64_t> columnPositions(const COutput& table, const DataSet& dataSet) {
    // Positions are running right edges, so widths 10 and 8 give positions 10 and 18. Each width
    // is capped at 65535 before it is added, and the sum is kept in 64 bits. The cell texts and
    // flags must already be filled, as tableOutput does before calling this.
    std::vector<std::int64_t> positions;
    std::int64_t right = 0;
    for (int column = 0; column < table.columnCount; ++column) {
        // The column's pattern value serves as its stored width here.
        int width =
            std::size_t(column) < dataSet.columns.size() ? dataSet.columns[std::size_t(column)].pattern : 0;
        if (width <= 0) {
            width = kNarrowestColumn;
            // Cells whose flag has bit 0x400 set are left out of the measured width.
            for (int row = 0; row < table.rowCount; ++row)
                if ((table.cellFlag(row, column) & 0x400) == 0)
                    width = std::max(width, widthOfText(table.cellText(row, column)));
        }
        right += std::min(width, kLargestCount);
        positions.push_back(right);
    }
    return positions;
}

COutput tableOutput(const DataSet& dataSet, std::vector<std::string>& notes) {
    // Cell texts and flags are stored row after row, columnCount entries for each row, since
    // parseTableRow always returns exactly that many pairs.
    COutput table;
    table.type = outview::kTable;
    table.columnCount = countOf(int(dataSet.columns.size()), "columns", dataSet, notes);
    table.rowCount = countOf(dataSet.points, "rows", dataSet, notes);
    for (int row = 0; row < table.rowCount; ++row) {
        // When the point count exceeds the data lines, the extra rows are parsed from an empty
        // line, so they hold empty cells with flags 0.
        const std::string line =
            std::size_t(row) < dataSet.dataLines.size() ? dataSet.dataLines[std::size_t(row)] : std::string();
        for (auto& [text, flags] : parseTableRow(line, table.columnCount)) {
            table.cellTexts.push_back(cutText(text, outview::kMaxCellText));
            table.cellFlags.push_back(sixteenBits(flags));
        }
    }
    table.columnPositions = columnPositions(table, dataSet);
    return table;
}

// A "File" output: the data file's lines, one per row, in the fixed face.
COutput fileOutput(const DataSet& dataSet, std::vector<std::string>& notes) {
    COutput table;
    table.type = outview::kTable;
    table.columnCount = 1;
    // The row count follows the data lines themselves rather than the point count, so indexing
    // dataLines stays in range.
    table.rowCount = countOf(int(dataSet.dataLines.size()), "lines", dataSet, notes);
    for (int row = 0; row < table.rowCount; ++row) {
        table.cellTexts.push_back(cutText(dataSet.dataLines[std::size_t(row)], outview::kMaxCellText));
        table.cellFlags.push_back(kFileLineFlags);
    }
    // The single column is as wide as the longest stored line needs, at least kNarrowestColumn and
    // at most 65535.
    int width = kNarrowestColumn;
    for (const std::string& line : table.cellTexts)
        width = std::max(width, widthOfText(line));
    table.columnPositions = {std::min(width, kLargestCount)};
    return table;
}

COutput graphOutput(const DataSet& dataSet, int type, std::vector<std::string>& notes) {
    // Values are stored row after row, columnCount values for each row. A row past the data lines,
    // or a field missing from a line, gives kMissingValue, and fields beyond the columns are
    // ignored.
    COutput graph;
    graph.type = type;
    graph.columnCount = countOf(int(dataSet.columns.size()), "sets", dataSet, notes);
    graph.rowCount = countOf(dataSet.points, "points", dataSet, notes);
    graph.bottomTitle = dataSet.bottomTitle;
    graph.leftTitle = dataSet.leftTitle;
    graph.xStyle = sixteenBits(dataSet.xStyle);
    graph.yStyle = sixteenBits(dataSet.yStyle);
    graph.xMinimum = dataSet.xMinimum;
    graph.xMaximum = dataSet.xMaximum;
    graph.xMajor = dataSet.xMajor;
    graph.xMinor = dataSet.xMinor;
    graph.yMinimum = dataSet.yMinimum;
    graph.yMaximum = dataSet.yMaximum;
    graph.yMajor = dataSet.yMajor;
    graph.yMinor = dataSet.yMinor;
    graph.startMinutes = dataSet.startMinutes;
    // Negative intervals become 0 and larger ones are capped at 65535.
    graph.intervalMinutes = std::clamp(dataSet.intervalMinutes, 0, kLargestCount);
    for (const DataSetColumn& column : dataSet.columns)
        graph.columns.push_back({column.colour, sixteenBits(column.pattern), sixteenBits(column.flags)});
    // Asked once, after the styles and columns are set. When it is true, the first field of each
    // line is that row's label and the values start at the next field.
    const bool labels = graph.hasRowLabels();
    for (int row = 0; row < graph.rowCount; ++row) {
        const std::string_view line = std::size_t(row) < dataSet.dataLines.size()
                                          ? std::string_view(dataSet.dataLines[std::size_t(row)])
                                          : std::string_view();
        const auto fields = splitFields(line);
        std::size_t next = 0;
        if (labels)
            graph.rowLabels.push_back(cutText(std::string(fields[next++]), outview::kMaxCellText));
        for (int column = 0; column < graph.columnCount; ++column, ++next)
            graph.values.push_back(next < fields.size() ? graphValue(fields[next]) : outview::kMissingValue);
    }
    graph.annotations = dataSet.annotations;
    return graph;
}

// The data set's attach mask over the outputs that stay in the report.
int attachMask(int dataSetMask, const std::vector<int>& outputIndex) {
    // Bit n of the data set's mask names data set n, and it is moved to that data set's place
    // among the shown outputs. With data set 1 hidden, outputIndex is {0, -1, 1}, so mask 0b101
    // becomes 0b11. Bits for hidden sets, and places of 16 or more, are dropped.
    int mask = 0;
    for (std::size_t set = 0; set < outputIndex.size() && set < std::size_t(kAttachBits); ++set)
        if ((dataSetMask & (1 << set)) != 0 && outputIndex[set] >= 0 && outputIndex[set] < kAttachBits)
            mask |= 1 << outputIndex[set];
    return mask;
}

} // namespace

// A row is read as text, code, text, code and so on, one pair per cell. A cell's first field is
// always its text, even when it is numeric. A missing field gives an empty text with flags 0.
std::vector<std::pair<std::string, int>> parseTableRow(const std::string& line, int columns) {
    const std::vector<std::string_view> fields = splitFields(line);
    std::vector<std::pair<std::string, int>> cells;
    std::size_t next = 0;
    for (int cell = 0; cell < columns; ++cell) {
        if (next >= fields.size()) {
            cells.emplace_back(std::string(), 0);
            continue;
        }
        std::string text(fields[next++]);
        // Fields the later cells do not need, up to the next code, belong to this text; so does all
        // that follows the last cell's text up to a code.
        const bool last = cell == columns - 1;
        // Each later cell needs a text and a code, and this cell needs its own code. With two
        // columns and "a,b,5,c,7", cell 0 needs 3 fields after "a": 4 remain, so "b" joins the
        // text; then 3 remain and it stops. The result is ("a,b",5) and ("c",7).
        const std::size_t needed = 1 + 2 * std::size_t(columns - cell - 1);
        while (next < fields.size() && (last || fields.size() - next > needed) && !wholeNumber(fields[next]))
            text += "," + std::string(fields[next++]);
        // A text in double quotes keeps its blanks; the quotes are not part of it.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        int flags = 0;
        // When the next field is not a whole number, flags stay 0 and that field is left as the
        // next cell's text.
        if (next < fields.size())
            if (const auto code = wholeNumber(fields[next])) {
                flags = *code;
                ++next;
            }
        cells.emplace_back(std::move(text), flags);
    }
    return cells;
}

// Works in passes over the data sets. First each gets the placement of the configured output named
// by its graph title, or none when that output is hidden. Then unmatched sets go on new pages
// after the last configured one. Finally the shown sets are built in order, so their order matches
// the places attachMask uses.
outview::CViewerDoc buildReport(const RunOutputs& run, const host::ModelConfig& config,
                                const ReportHeader& header, std::vector<std::string>& notes) {
    outview::CViewerDoc document;
    // The five header texts, in the slot order setHeaderText takes, each cut to kHeaderTextLimit
    // bytes.
    const std::string texts[] = {header.field, header.farm, header.model, header.crop, header.runTime};
    for (int i = 0; i < 5; ++i)
        document.setHeaderText(i, cutText(texts[i], kHeaderTextLimit));

    // Where each data set goes; hidden ones go nowhere.
    std::vector<bool> taken(config.outputs.size(), false);
    // Holds one entry per data set: empty when it is hidden, a Placement otherwise. configured
    // records whether an output matched.
    std::vector<std::optional<Placement>> placements;
    std::vector<bool> configured;
    // Starts at -1 so that, with no configured pages, the first unmatched data set goes to page 0.
    int lastPage = -1;
    for (const DataSet& dataSet : run.dataSets) {
        const host::ModelOutput* output = matchingOutput(config, dataSet.graphTitle, taken);
        configured.push_back(output != nullptr);
        if (!output) {
            // A placeholder that the second pass fills in.
            placements.emplace_back(Placement{});
            continue;
        }
        // Hidden outputs take no page and do not move lastPage.
        if (output->show == 0) {
            placements.emplace_back(std::nullopt);
            continue;
        }
        // Configured pages count from 1, the report's from 0.
        Placement place{output->type,  std::max(output->page - 1, 0), output->x, output->y, output->width,
                        output->height};
        lastPage = std::max(lastPage, place.page);
        placements.emplace_back(place);
    }
    // Each unmatched data set gets a new page, in data set order. With configured pages up to
    // report page 2, two unmatched sets go to pages 3 and 4.
    for (std::size_t i = 0; i < run.dataSets.size(); ++i) {
        if (configured[i])
            continue;
        const DataSet& dataSet = run.dataSets[i];
        notes.push_back(dataSet.name + ": no configured output is named \"" + dataSet.graphTitle +
                        "\"; it gets a page of its own");
        Placement& place = *placements[i];
        place.type = looksLikeTable(dataSet) ? outview::kTable : outview::kLineGraph;
        place.page = ++lastPage;
        const auto& v = dataSet.record.values;
        // The output record's first four values give left, top, width and height. They are used
        // only when both width and height are positive; otherwise the placeholder's full-page area
        // stays.
        if (v[2] > 0 && v[3] > 0)
            place = Placement{place.type, place.page, v[0], v[1], v[2], v[3]};
    }

    // Maps each data set to its place among the shown outputs, or to -1 when hidden: shown,
    // hidden, shown gives 0, -1, 1.
    std::vector<int> outputIndex;
    int shown = 0;
    for (const auto& place : placements)
        outputIndex.push_back(place ? shown++ : -1);

    for (std::size_t i = 0; i < run.dataSets.size(); ++i) {
        if (!placements[i])
            continue;
        const DataSet& dataSet = run.dataSets[i];
        const Placement& place = *placements[i];
        // Any type other than the table and the file output is built as a graph of that type.
        COutput output = place.type == outview::kTable ? tableOutput(dataSet, notes)
                         : place.type == kFileOutput   ? fileOutput(dataSet, notes)
                                                       : graphOutput(dataSet, place.type, notes);
        if (output.isGraph())
            output.attachMask = attachMask(dataSet.attachXAxis, outputIndex);
        output.title = dataSet.graphTitle;
        output.links = dataSet.links;
        addCodeKey(output, header.modelId, notes);
        output.page = std::clamp(place.page, 0, kLargestCount);
        output.left = std::clamp(place.left, 0, 100);
        output.top = std::clamp(place.top, 0, 100);
        // Right and bottom are clamped to no less than left and top. So left 80 with width 40
        // gives right 100, and a negative width gives a zero-wide output at left.
        output.right = std::clamp(place.left + std::max(place.width, 0), output.left, 100);
        output.bottom = std::clamp(place.top + std::max(place.height, 0), output.top, 100);
        document.addOutput(std::move(output));
    }
    return document;
}

} // namespace tilma::reports
