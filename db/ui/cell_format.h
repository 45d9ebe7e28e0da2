#pragma once

#include <QMetaType>
#include <QStringList>

// What a cell of the library's grids holds and how it is edited. The grid models describe each cell
// with a CellFormat; one delegate paints and edits every kind. What an answer means (its forms, its
// range, its check) is the session's: the delegate hands what the user typed to the grid model, which
// hands it to the session.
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
    int maxLength = 0;     // text cells; 0: no limit
    QStringList items;     // list cells
    bool editable() const; // a cell the user types into or picks from
};

// A format of that kind with nothing else set.
inline CellFormat formatOfKind(CellKind kind) {
    CellFormat format;
    format.kind = kind;
    return format;
}

// The format of an answer cell of a session's kind (TDB_CELL_*).
CellFormat answerCellFormat(int sessionCell, int maxLength, const QStringList& items);

// Item data roles of the grid models.
enum CellRole {
    FormatRole = Qt::UserRole + 1, // CellFormat of the cell
    LockedRole,                    // bool: locked and greyed
};

} // namespace tilma::db::ui

Q_DECLARE_METATYPE(tilma::db::ui::CellFormat)
