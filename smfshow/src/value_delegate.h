#pragma once

#include <QStyledItemDelegate>

// The editor of a value cell: a line that takes a number of at most two decimals between -9999999.99
// and 9999999.99, or nothing. Every keystroke reaches the model at once, so leaving the row never
// loses what was typed.
namespace tilma::smfshow {

class ValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace tilma::smfshow
