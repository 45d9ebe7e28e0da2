/*
 * Decides which cell kinds take input, and maps a session's cell code to a CellFormat.
 */
#include "cell_format.h"

#include "TILMADB32.h"

namespace tilma::db::ui {

bool CellFormat::editable() const {
    switch (kind) {
    case CellKind::Text:
    case CellKind::Whole:
    case CellKind::Real:
    case CellKind::Date:
    case CellKind::Time:
    case CellKind::List:
        return true;
    default:
        return false;
    }
}

CellFormat answerCellFormat(int sessionCell, int maxLength, const QStringList& items) {
    static const CellKind kinds[] = {CellKind::None, CellKind::Text,  CellKind::Whole,
                                     CellKind::Real, CellKind::Check, CellKind::Date,
                                     CellKind::Time, CellKind::List,  CellKind::FormButton};
    CellFormat format;
    // The session code indexes the kinds table directly; codes outside 0 to TDB_CELL_FORM become
    // None, text cells alone keep maxLength, and list cells alone keep their items.
    format.kind = sessionCell >= 0 && sessionCell <= TDB_CELL_FORM ? kinds[sessionCell] : CellKind::None;
    format.maxLength = format.kind == CellKind::Text ? maxLength : 0;
    if (format.kind == CellKind::List)
        format.items = items;
    return format;
}

} // namespace tilma::db::ui
