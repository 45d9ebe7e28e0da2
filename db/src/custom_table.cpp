// Custom tables: their stored size and cells, and the dialog that edits them.

#include "custom_table.h"

#include "TILMADB32.h"
#include "dialog_requests.h"
#include "operation.h"
#include "store.h"

#include "tilma/platform/text.h"

#include <cstdio>
#include <cstdlib>

namespace tilma::db {

// Builds the cell key. For example, column 2 and row 3 give "Cust(2,3)". 32 bytes hold the text
// even with two full-width ints.
std::string customCellKey(int column, int row) {
    char key[32];
    std::snprintf(key, sizeof key, "Cust(%i,%i)", column, row);
    return key;
}

int customTableSize(int kind, std::string_view keyPrefix, bool rows) {
    // With rows true the key read is "Rows", otherwise "Columns". atoi turns a stored text that is
    // not a number into 0, the same as nothing stored.
    const auto stored = storeRead(kind, keyPrefix, rows ? "Rows" : "Columns");
    return stored ? std::atoi(stored->c_str()) : 0;
}

} // namespace tilma::db

using namespace tilma::db;

extern "C" {

int TDB_CustomDialog(const char* title, int kind, int columns, int rows, const char* keyPrefix,
                     const char* heading, const char* instructions, const char* headers,
                     const char* /*reserved*/, const TDB_CellFormat* cellFormats, int formatCount,
                     const char* helpReference) {
    // Without a connection there is nothing to show or store.
    whenConnected(0, 0, [&] {
        // A null cellFormats forces the format count to 0, so formatCount is never paired with a
        // missing array.
        editCustomTable(CustomTableRequest{title, kind, columns, rows, text(keyPrefix), heading, instructions,
                                           headers, cellFormats, cellFormats ? formatCount : 0,
                                           helpReference});
        return 1;
    });
    // The result is 1 whether or not a connection was there to show the dialog.
    return 1;
}

int TDB_GetCustomRowsColumns(int kind, const char* keyPrefix, int which) {
    // A which of 0 asks for the row count; any other value asks for the column count.
    return whenConnected(3, 0, [&] { return customTableSize(kind, text(keyPrefix), which == 0); });
}

int TDB_GetCustomCell(int kind, int column, int row, const char* keyPrefix, char* out, int capacity) {
    // out is emptied first, so the caller gets the empty text when no connection or no stored cell
    // supplies a value.
    tilma::platform::copyBounded(out, capacity, "");
    return whenConnected(3, 0, [&] {
        const auto value = storeRead(kind, text(keyPrefix), customCellKey(column, row));
        tilma::platform::copyBounded(out, capacity, value.value_or(""));
        return 1;
    });
}

} // extern "C"
