/*
 * Holds a custom table being edited. The constructor reads its cell values from the store by kind
 * and key prefix, edits change only the copy in memory, and commit writes the row count, the
 * column count and every cell back inside one transaction. A cell's format comes from format
 * records in which the last record naming the cell decides, and a list record is followed by its
 * item records. Rows can be added only when the table was opened with a variable row count.
 */
#include "table_session.h"

#include "connection.h"
#include "custom_table.h"
#include "statement.h"
#include "store.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <cstring>

namespace tilma::db {

namespace {

constexpr int kVariableRows = -2;
constexpr int kRealCells = 3;
constexpr int kListCells = 7;
constexpr int kListItem = 1007;
constexpr int kWholeRowOrColumn = -1;
constexpr int kFormattedTextLength = 30;
constexpr int kStoredValueLength = 255; // what the store's value column holds
constexpr const char* kNotStored = "The table could not be stored.";

const std::string kNothing;

std::string recordText(const TDB_CellFormat& record) {
    return std::string(record.text, strnlen(record.text, sizeof record.text));
}

bool names(int32_t wanted, int actual) {
    return wanted == kWholeRowOrColumn || wanted == actual;
}

} // namespace

// A missing or empty title gives the default caption, and the cell width is kept at 1 or more.
TableSession::TableSession(const CustomTableRequest& request)
    : kind_(request.kind), keyPrefix_(request.keyPrefix),
      caption_(request.title && *request.title ? request.title : "TILMA Database"),
      heading_(text(request.heading)), instructions_(text(request.instructions)),
      helpReference_(text(request.helpReference)), cellWidth_(std::max(dialogLayout().cellWidth, 1)),
      columns_(std::max(request.columns, 0)), rowsVariable_(request.rows == kVariableRows) {
    for (std::string_view title : platform::splitTabList(text(request.headers)))
        titles_.emplace_back(title);
    // Titles are padded with empty ones up to the column count, so each column has one; extra
    // titles are kept.
    titles_.resize(std::max(titles_.size(), size_t(columns_)));
    if (request.formats && request.formatCount > 0)
        formats_.assign(request.formats, request.formats + request.formatCount);
    // With a variable row count the number of rows to load comes from customTableSize; otherwise
    // the requested count is used, with a negative count read as 0.
    openedRows_ = rowsVariable_ ? customTableSize(kind_, keyPrefix_, true) : std::max(request.rows, 0);
    for (int row = 0; row < openedRows_; ++row) {
        std::vector<std::string>& cells = cells_.emplace_back();
        for (int column = 0; column < columns_; ++column)
            cells.push_back(storeRead(kind_, keyPrefix_, customCellKey(column + 1, row + 1)).value_or(""));
    }
}

bool TableSession::isCell(int row, int column) const {
    return row >= 0 && row < rows() && column >= 0 && column < columns_;
}

const std::string& TableSession::columnTitle(int column) const {
    // Out-of-range columns and cells return the shared empty kNothing, so the returned reference
    // never dangles.
    return column >= 0 && column < int(titles_.size()) ? titles_[size_t(column)] : kNothing;
}

const std::string& TableSession::cell(int row, int column) const {
    return isCell(row, column) ? cells_[size_t(row)][size_t(column)] : kNothing;
}

// Starts as free text of up to 255 characters. Each record naming the cell, by its 1-based number
// or by -1 for any row or column, replaces the whole format, so the last match wins. For example,
// a record with row -1, column 2 and type 3 makes the second column Real in every row. Item
// records (type 1007) never match and are only read after a list record.
AnswerFormat TableSession::format(int row, int column) const {
    AnswerFormat format;
    format.maxLength = kStoredValueLength;
    for (size_t i = 0; i < formats_.size(); ++i) {
        const TDB_CellFormat& record = formats_[i];
        if (record.type == kListItem || !names(record.row, row + 1) || !names(record.column, column + 1))
            continue;
        format = AnswerFormat{};
        if (record.type == kRealCells) {
            format.kind = CellKind::Real;
        } else if (record.type == kListCells) {
            format.kind = CellKind::List;
            for (size_t item = i + 1; item < formats_.size() && formats_[item].type == kListItem; ++item)
                format.items.push_back(recordText(formats_[item]));
        } else {
            // Any other type gives text of at most 30 characters.
            format.maxLength = kFormattedTextLength;
        }
    }
    return format;
}

bool TableSession::type(int row, int column, std::string_view typed) {
    if (!isCell(row, column))
        return false;
    const AnswerFormat cellFormat = format(row, column);
    // gridFromTyped decides whether the typed text fits the format. A list cell also takes only
    // one of its items or the empty text. A refused entry leaves the cell unchanged.
    std::optional<std::string> value = gridFromTyped(cellFormat, typed);
    if (value && !value->empty() && cellFormat.kind == CellKind::List &&
        std::find(cellFormat.items.begin(), cellFormat.items.end(), *value) == cellFormat.items.end())
        value.reset();
    if (!value)
        return false;
    cells_[size_t(row)][size_t(column)] = std::move(*value);
    return true;
}

bool TableSession::insertRow() {
    if (!rowsVariable_)
        return false;
    // The new row of columns_ empty cells goes at the end.
    cells_.emplace_back(size_t(columns_));
    return true;
}

void TableSession::deleteRow(int row) {
    if (row >= 0 && row < rows())
        cells_.erase(cells_.begin() + row);
}

// Returns 3 without a connection. Returns 2 with the driver's message, or a fixed text, when a
// write or the commit fails. Returns the default Outcome on success.
Outcome TableSession::commit() {
    if (!isConnected())
        return {3, "There is no connection to the register database."};
    const auto failed = [] {
        const std::string& driver = odbc().lastStatementError;
        return Outcome{2, driver.empty() ? kNotStored : driver};
    };
    Transaction together; // the whole table, or nothing of it
    const auto write = [&](const std::string& key, std::string_view value) {
        return storeWrite(kind_, keyPrefix_, key, value) == 1;
    };
    if (!write("Rows", std::to_string(rows())) || !write("Columns", std::to_string(columns_)))
        return failed();
    // Goes up to the larger of the current and loaded row counts, so rows deleted since loading
    // are overwritten with empty cells, because cell() gives the empty text past rows(). For
    // example, with 5 rows loaded and 2 deleted, rows 4 and 5 are written empty.
    for (int row = 0; row < std::max(rows(), openedRows_); ++row)
        for (int column = 0; column < columns_; ++column)
            if (!write(customCellKey(column + 1, row + 1), cell(row, column)))
                return failed();
    if (!together.commit())
        return failed();
    // This runs only after a successful commit, so the next commit blanks only the rows past this
    // count.
    openedRows_ = rows();
    return {};
}

} // namespace tilma::db
