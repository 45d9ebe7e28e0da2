// The cell kinds of the model configuration grids.

#include "config_cells.h"

#include "tilma/platform/drop_down_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidgetItem>

#include <algorithm>

namespace tilma::host::ui {

namespace {

// Stored as an int under kKindRole. An item made without that role reads back as 0, which is Text.
enum class CellKind { Text, Check, List, Whole };

// What a cell keeps besides its text.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole + 2;   // list: the chosen entry
constexpr int kItemsRole = Qt::UserRole + 3;   // list: its entries
constexpr int kMinimumRole = Qt::UserRole + 4; // whole number: the bounds
constexpr int kMaximumRole = Qt::UserRole + 5;
constexpr int kLengthRole = Qt::UserRole + 6; // text: the longest text

// Inset of the drawn drop-down box on each side of its cell. sizeHint adds twice this value to the
// width and the height to match paint.
constexpr int kCellMargin = 1;

CellKind kindOf(const QModelIndex& index) {
    return static_cast<CellKind>(index.data(kKindRole).toInt());
}

// Every cell starts here, so its kind travels in the item and the one delegate can read it back
// through the model index.
QTableWidgetItem* cell(CellKind kind) {
    auto* item = new QTableWidgetItem;
    item->setData(kKindRole, static_cast<int>(kind));
    return item;
}

// With items {"A","B"}, index 1 gives "B", while 2 or -1 gives an empty text; listCell still
// stores that index.
QString entryText(const QStringList& items, int index) {
    return index >= 0 && index < items.size() ? items[index] : QString();
}

} // namespace

QTableWidgetItem* textCell(const QString& text, int maxLength) {
    QTableWidgetItem* item = cell(CellKind::Text);
    item->setText(text); // a longer text from the file stays whole until it is edited
    // The limit only takes effect in createEditor, where it is given to the line editor.
    item->setData(kLengthRole, maxLength);
    return item;
}

QTableWidgetItem* checkCell(bool checked) {
    QTableWidgetItem* item = cell(CellKind::Check);
    // Without the editable flag, the view opens no editor. The check state is toggled by the base
    // editorEvent.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setBackground(QColor(Qt::lightGray));
    return item;
}

QTableWidgetItem* listCell(const QStringList& items, int index) {
    QTableWidgetItem* item = cell(CellKind::List);
    item->setData(kItemsRole, items);
    item->setData(kIndexRole, index);
    item->setText(entryText(items, index));
    return item;
}

QTableWidgetItem* wholeCell(int value, int minimum, int maximum) {
    QTableWidgetItem* item = cell(CellKind::Whole);
    // For a QTableWidgetItem, the edit role is also the shown text, so the number shows as it is,
    // and cellNumber and the spin box read it from this same role.
    item->setData(Qt::EditRole, value);
    item->setData(kMinimumRole, minimum);
    item->setData(kMaximumRole, maximum);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Like the accessors below, this tolerates a null item and then gives false, -1, 0, an empty text
// or an empty list.
bool cellChecked(const QTableWidgetItem* item) {
    return item && item->checkState() == Qt::Checked;
}

int cellIndex(const QTableWidgetItem* item) {
    return item ? item->data(kIndexRole).toInt() : -1;
}

int cellNumber(const QTableWidgetItem* item) {
    return item ? item->data(Qt::EditRole).toInt() : 0;
}

QString cellText(const QTableWidgetItem* item) {
    return item ? item->text() : QString();
}

QStringList cellItems(const QTableWidgetItem* item) {
    return item ? item->data(kItemsRole).toStringList() : QStringList();
}

QWidget* ConfigCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    // The editor follows the kind stored in the item, so setEditorData and setModelData can tell
    // editors apart by their widget type alone.
    switch (kindOf(index)) {
    case CellKind::List: {
        auto* box = new QComboBox(parent);
        box->addItems(index.data(kItemsRole).toStringList());
        // A pick is the answer: it goes into the cell at once.
        connect(box, &QComboBox::activated, this, [this, box] {
            // commitData and closeEditor are signals, and this lambda captures the const this of
            // createEditor, hence the cast.
            auto* self = const_cast<ConfigCellDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    case CellKind::Whole: {
        auto* spin = new QSpinBox(parent);
        spin->setFrame(false);
        // A stored value outside these bounds is clamped by the spin box when setEditorData sets
        // it, so committing after opening the editor replaces the value.
        spin->setRange(index.data(kMinimumRole).toInt(), index.data(kMaximumRole).toInt());
        return spin;
    }
    case CellKind::Text: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setMaxLength(index.data(kLengthRole).toInt());
        return line;
    }
    case CellKind::Check:
        // Check cells never get an editor.
        return nullptr;
    }
    // Reached only for a stored kind outside the four enumerators.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

bool ConfigCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // When platform::dropDownOnClick handles the event, the base class never sees it.
    if (kindOf(index) == CellKind::List && platform::dropDownOnClick(event, option, index))
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ConfigCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(index.data(kIndexRole).toInt());
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(index.data(Qt::EditRole).toInt());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void ConfigCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // currentIndex is -1 when the list has no entries. The cell then keeps its old index and
        // text.
        if (box->currentIndex() < 0)
            return; // an empty list chooses nothing
        // Both roles are written, so cellIndex and the shown text stay in step.
        model->setData(index, box->currentIndex(), kIndexRole);
        model->setData(index, box->currentText(), Qt::EditRole);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes in a number that was typed but not yet confirmed, so closing the editor straight
        // after typing still stores it.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void ConfigCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (kindOf(index) != CellKind::List) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The box style does not paint the selection, so the cell's highlight is filled first.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    QStyleOptionComboBox box;
    box.rect = option.rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
    box.state = option.state & QStyle::State_Enabled;
    box.currentText = index.data(Qt::DisplayRole).toString();
    box.fontMetrics = option.fontMetrics;
    box.palette = option.palette;
    // Without a widget in the option, the application style is used, both here and in sizeHint.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
    // The frame and arrow are drawn first, then the current text over them.
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, option.widget);
}

// The width comes from the widest entry, not the shown one, so picking a shorter entry does not
// change the column's width. With entries "No" and "Yes, daily", the width comes from "Yes, daily"
// even while "No" is chosen.
QSize ConfigCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (kindOf(index) != CellKind::List)
        return size;
    int widest = 0;
    for (const QString& entry : index.data(kItemsRole).toStringList())
        widest = std::max(widest, option.fontMetrics.horizontalAdvance(entry));
    QStyleOptionComboBox box;
    box.fontMetrics = option.fontMetrics;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The style adds its frame and arrow to the bare text size.
    const QSize boxSize = style->sizeFromContents(QStyle::CT_ComboBox, &box,
                                                  QSize(widest, option.fontMetrics.height()), option.widget);
    // Each dimension keeps the larger of the default size and the box plus its margins.
    return size.expandedTo(boxSize + QSize(2 * kCellMargin, 2 * kCellMargin));
}

} // namespace tilma::host::ui
