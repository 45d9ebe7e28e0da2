// Report numbers: one per field and model, assigned by the database, and the listing of every report
// with its farm, field, model and class for the host's Reports menu.

#include "TILMADB32.h"
#include "operation.h"

#include "tilma/platform/text.h"

#include <charconv>

using namespace tilma::db;

namespace {

constexpr size_t kReportValueWidth = 49;
constexpr int kReportColumns = 8;
constexpr int kReportIdCopies = 4; // the look-up hands the number out four more times
constexpr size_t kReportIdWidth = 999;

// Reads the pair's report number: -1 when the statement fails, there is no row, or its value is not
// a whole number. The copies go to the callers' buffers that are not null.
int lookUpReportID(const char* fieldID, const char* modelID, char* const (&copies)[kReportIdCopies]) {
    const Statement find =
        Statement("SELECT Reports.ReportID, Reports.ReportID, Reports.ReportID, Reports.ReportID, "
                  "Reports.ReportID FROM Reports WHERE ((Reports.FieldID=")
        << Id{text(fieldID)} << ") AND (Reports.ModelID='" << Quoted{text(modelID)} << "'));";
    const int slot = open(kGeneralSlot, find);
    if (slot < 0)
        return -1;
    int number = -1;
    if (fetch(slot)) {
        const std::string value(tilma::platform::trimmed(cutTo(columnText(slot, 1), kReportIdWidth)));
        int parsed = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (!value.empty() && error == std::errc() && end == value.data() + value.size())
            number = parsed;
        for (int i = 0; i < kReportIdCopies; ++i)
            if (copies[i])
                tilma::platform::copyBounded(
                    copies[i], kReportValueWidth + 1,
                    tilma::platform::trimmed(cutTo(columnText(slot, i + 2), kReportValueWidth)));
    }
    close(slot);
    return number;
}

int nextReport(char* out) {
    if (!fetch(kGeneralSlot))
        return 5;
    std::string row;
    for (int column = 1; column <= kReportColumns; ++column) {
        if (column > 1)
            row += '\t';
        row += cutTo(columnText(kGeneralSlot, column), kReportValueWidth);
    }
    if (out)
        tilma::platform::copyBounded(out, TDB_REPORT_ROW_CAPACITY, row);
    return 1;
}

} // namespace

extern "C" {

int TDB_GetReportID(const char* fieldID, const char* modelID, char* out2, char* out3, char* out4,
                    char* out5) {
    return whenConnected(-1, -1, [&] {
        char* const copies[kReportIdCopies] = {out2, out3, out4, out5};
        const int number = lookUpReportID(fieldID, modelID, copies);
        if (number != -1)
            return number;
        // A pair without a number yet is the normal first run of a model for a field: the row is
        // made here and its number read back. A refused insert (the row appeared meanwhile, or the
        // arguments are no IDs) leaves the second look-up to answer.
        execute(kGeneralSlot, Statement("INSERT INTO Reports ( FieldID, ModelID ) SELECT ")
                                  << Id{text(fieldID)} << " AS NewFieldID, '" << Quoted{text(modelID)}
                                  << "' AS NewModelID;");
        return lookUpReportID(fieldID, modelID, copies);
    });
}

int TDB_ReportsOpen(char* out, int position, int closeAfter) {
    return whenConnected([&] {
        close(kGeneralSlot);
        const Statement listing("SELECT Farms.NAME, Fields.NAME, Models.NAME, [Model Classes].ID, Farms.ID, "
                                "Fields.ID, Models.ID, "
                                "Reports.ReportID"
                                " FROM [Model Classes] INNER JOIN (Models INNER JOIN (Farms INNER JOIN "
                                "(Fields INNER JOIN Reports ON "
                                "Fields.ID = Reports.FieldID) ON Farms.ID = Fields.FARM_ID) ON Models.ID = "
                                "Reports.ModelID) ON [Model "
                                "Classes].ID = Models.CLASS"
                                " ORDER BY Farms.NAME, Fields.NAME, Models.NAME, [Model Classes].ID;");
        if (open(kGeneralSlot, listing) < 0)
            return 2;
        for (int skip = 1; skip < position; ++skip)
            if (!fetch(kGeneralSlot))
                break;
        const int result = nextReport(out);
        if (closeAfter != 0)
            close(kGeneralSlot);
        return result;
    });
}

int TDB_ReportsGetNext(char* out) {
    return whenConnected(3, 2, [&] { return nextReport(out); });
}

int TDB_ReportsClose(void) {
    return whenConnected(3, 2, [] {
        close(kGeneralSlot);
        return 1;
    });
}

} // extern "C"
