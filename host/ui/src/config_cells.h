#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidgetItem;

// The cells of the model configuration grids: texts, check boxes, drop-down lists whose value is the
// index of the chosen entry, and whole numbers within bounds. A cell's kind and bounds travel in its
// item, so one delegate serves every column.
namespace tilma::host::ui {

// The editor takes at most maxLength characters.
QTableWidgetItem* textCell(const QString& text, int maxLength);
QTableWidgetItem* checkCell(bool checked);
// Shows items[index]; an index outside the list shows nothing and is kept until a pick replaces it.
QTableWidgetItem* listCell(const QStringList& items, int index);
// Shows the number; the editor takes minimum to maximum. A value outside them is kept until edited.
QTableWidgetItem* wholeCell(int value, int minimum, int maximum);

// A check cell's state, a list cell's index, a whole cell's number.
bool cellChecked(const QTableWidgetItem* item);
int cellIndex(const QTableWidgetItem* item);
int cellNumber(const QTableWidgetItem* item);
QString cellText(const QTableWidgetItem* item);
// The entries of a list cell's drop-down.
QStringList cellItems(const QTableWidgetItem* item);

// Edits every kind of cell: a line for texts (cut at the cell's length), a spin box for whole
// numbers, a drop-down list whose pick goes into the cell at once. Check boxes need no editor.
class ConfigCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // List cells are drawn as a drop-down box, so that they look as choosable as they are.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A list cell drops its list down on the first click.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // A list cell is wide enough for the box around its longest entry.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tilma::host::ui
