#pragma once

#include <QStyledItemDelegate>

// Paints and edits every kind of cell of the library's grids (see CellFormat): buttons, check boxes
// and drop-down lists are drawn in the cell; texts, numbers, dates and times are typed into an
// editor, and what was typed goes into the model in grid form. A date that cannot be read keeps its
// editor open with the text, whose tip names the forms a date is typed in (kDateForms).
namespace tilma::db::ui {

inline constexpr const char* kDateForms = "Type the date as 7 Apr 2014, 07/04/2014 or 2014-04-07.";

class AnswerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // A help or form button was pressed.
    void buttonClicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace tilma::db::ui
