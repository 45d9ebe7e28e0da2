#pragma once

#include <QMetaType>
#include <QStringList>

// What a cell of the library's grids holds and how it is edited. The grid models describe each cell
// with a CellFormat; one delegate paints and edits every kind.
namespace tilma::db::ui {

enum class CellKind {
    None,         // nothing to edit (the answer cell of a caption row)
    HelpButton,   // the help button of a question
    QuestionText, // the text of a question
    Text,
    Whole,
    Real,
    Check,
    Date,
    Time,
    List,
    FormButton, // opens a model's own form for a block
};

struct CellFormat {
    CellKind kind = CellKind::Text;
    int maxLength = 0;  // text cells; 0: no limit
    int decimals = -1;  // real cells; -1: as typed
    double minimum = 0; // number cells: the range, when maximum > minimum
    double maximum = 0;
    QStringList items; // list cells
    bool bounded() const { return maximum > minimum; }
    bool editable() const; // a cell the user types into or picks from
};

// A format of that kind with nothing else set.
inline CellFormat formatOfKind(CellKind kind) {
    CellFormat format;
    format.kind = kind;
    return format;
}

// Item data roles of the grid models.
enum CellRole {
    FormatRole = Qt::UserRole + 1, // CellFormat of the cell
    LockedRole,                    // bool: locked and greyed
};

// The answer cell of a registered question type: 1 text of `parameter` characters, 2 whole number,
// 3 real number with `parameter` decimals, 4 check box, 5 date, 6 time, 7 list of `items`; 99 and
// 100 and above have no answer cell (None); other types are text cells.
CellFormat answerFormat(int type, int parameter, double minimum, double maximum, const QStringList& items);

} // namespace tilma::db::ui

Q_DECLARE_METATYPE(tilma::db::ui::CellFormat)
