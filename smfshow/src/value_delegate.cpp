/*
 * Provides the value cells' editor: a right-aligned line with a number validator that hands its
 * text to the model on each keystroke.
 */
#include "value_delegate.h"

#include "archive_table_model.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace tilma::smfshow {

QWidget* ValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    // Up to two decimals, within plus or minus the model's largest value.
    auto* validator =
        new QDoubleValidator(-ArchiveTableModel::kLargestValue, ArchiveTableModel::kLargestValue, 2, editor);
    validator->setNotation(QDoubleValidator::StandardNotation);
    editor->setValidator(validator);
    editor->setAlignment(Qt::AlignRight);
    // createEditor is const, but commitData is a signal of a non-const delegate.
    connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { emit const_cast<ValueDelegate*>(this)->commitData(editor); });
    return editor;
}

void ValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The text as it stands, also when it is not a number yet: the write-back decides.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

} // namespace tilma::smfshow
