// The register's listings taken apart into rows.

#include "tilma/host/register_lists.h"

#include "TILMADB32.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tilma::host {

namespace {

// Rows added by someone else between counting and listing still fit.
constexpr int kSpareRows = 16;

using Lister = std::function<int(char* out, int* count)>;

// A row of tab-separated values.
ListRow splitRow(std::string_view text) {
    const auto items = platform::splitTabList(text);
    return ListRow(items.begin(), items.end());
}

// Asks for the row count first, then for the list into a buffer that holds that many rows of
// `columns` values of at most `width` characters, each followed by a tab.
std::optional<std::vector<ListRow>> listRows(const Lister& lister, std::size_t columns, std::size_t width) {
    int count = 0;
    if (lister(nullptr, &count) != 1)
        return std::nullopt;
    const std::size_t capacity =
        (static_cast<std::size_t>(std::max(count, 0)) + kSpareRows) * columns * (width + 1) + 1;
    std::string buffer(capacity, '\0');
    if (lister(buffer.data(), &count) != 1)
        return std::nullopt;
    buffer.resize(buffer.find('\0'));

    // Every value is followed by a tab: what comes after the last one is no value.
    const auto values = platform::splitTabList(buffer);
    std::vector<ListRow> rows;
    for (std::size_t first = 0; first + columns < values.size(); first += columns)
        rows.emplace_back(values.begin() + std::ptrdiff_t(first),
                          values.begin() + std::ptrdiff_t(first + columns));
    return rows;
}

} // namespace

std::optional<std::vector<ListRow>> listTable(int code) {
    return listRows([code](char* out, int* count) { return TDB_ListTable(code, out, count); }, 2, 49);
}

std::optional<std::vector<ListRow>> listAllTable(int code) {
    return listRows([code](char* out, int* count) { return TDB_ListAllTable(code, out, count); }, 3, 254);
}

std::optional<std::vector<ListRow>> listConstrained(int code, const std::string& key) {
    return listRows(
        [code, &key](char* out, int* count) { return TDB_ListConstrainTable(code, key.c_str(), out, count); },
        2, 254);
}

std::string firstListedValue(int code, const std::string& key, int index, int capacity) {
    const auto rows = listConstrained(code, key);
    if (!rows || rows->empty() || index < 0 || static_cast<std::size_t>(index) >= rows->front().size() ||
        capacity < 1)
        return {};
    return rows->front()[static_cast<std::size_t>(index)].substr(0, static_cast<std::size_t>(capacity - 1));
}

std::vector<ListRow> listReports() {
    return readReports().value_or(std::vector<ListRow>());
}

std::optional<std::vector<ListRow>> readReports() {
    constexpr int kListingFailed = 2;
    constexpr int kNotConnected = 3;
    std::vector<ListRow> rows;
    char row[TDB_REPORT_ROW_CAPACITY] = "";
    int result = TDB_ReportsOpen(row, 1, 0);
    for (; result == 1; result = TDB_ReportsGetNext(row)) {
        rows.push_back(splitRow(row));
        rows.back().resize(reportItem::kCount);
    }
    TDB_ReportsClose();
    if (result == kListingFailed || result == kNotConnected)
        return std::nullopt;
    return rows;
}

std::string registerReadError() {
    char message[512] = "";
    TDB_LastStatementError(message, sizeof message);
    return message;
}

int rowWith(const std::vector<ListRow>& rows, const std::string& value, std::size_t column) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (column < rows[i].size() && rows[i][column] == value)
            return static_cast<int>(i);
    return -1;
}

} // namespace tilma::host
