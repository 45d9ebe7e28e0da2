/*
 * A Qt item delegate for a grid of answers, which picks painting, editing and mouse or key
 * handling for each cell from the CellFormat the model gives under FormatRole. Help and form
 * buttons and check boxes are drawn here and answered in editorEvent without an editor: buttons
 * emit buttonClicked, and check boxes toggle through setData. Lists, times, texts, numbers and
 * dates get editors whose text goes to the model with setData. The filter on date editors keeps an
 * editor open while the model refuses what was typed, and LockedRole draws check boxes and lists
 * as disabled.
 */
#include "answer_delegate.h"

#include "cell_format.h"

#include "tilma/platform/drop_down_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QToolTip>

namespace tilma::db::ui {

namespace {

// The help button is a 24-pixel square; the row height never drops below 28 pixels, and cell
// contents are set 2 pixels in from each edge.
constexpr int kButtonSize = 24;
constexpr int kCellMargin = 2;
constexpr int kMinimumRowHeight = 28;
// The property that tags a date editor with its cell; eventFilter treats only editors that carry
// it as date editors.
constexpr const char* kDateCellProperty = "dateCell";

// A cell without FormatRole data gives a default-constructed CellFormat.
CellFormat formatOf(const QModelIndex& index) {
    return index.data(FormatRole).value<CellFormat>();
}

QStyle* styleOf(const QStyleOptionViewItem& option) {
    // Falls back to the application's style when the option names no widget.
    return option.widget ? option.widget->style() : QApplication::style();
}

// A help button is centred in its cell, e.g. a 100×30 cell at the origin puts it at (38, 3); a
// form button fills the cell less the margin, (2, 2) and 96×26 for the same cell.
QRect buttonRect(const CellFormat& format, const QRect& cell) {
    if (format.kind == CellKind::HelpButton) {
        QRect square(0, 0, kButtonSize, kButtonSize);
        square.moveCenter(cell.center());
        return square;
    }
    return cell.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
}

void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only a background that holds a colour is filled; otherwise nothing is drawn beneath the
    // control.
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QColor>())
        painter->fillRect(option.rect, background.value<QColor>());
}

void paintButton(QPainter* painter, const QStyleOptionViewItem& option, const CellFormat& format) {
    QStyleOptionButton button;
    button.rect = buttonRect(format, option.rect);
    // Only the enabled bit of the view's state is kept; hover and selection do not change the
    // button.
    button.state = option.state & QStyle::State_Enabled;
    button.state |= QStyle::State_Raised;
    button.text = format.kind == CellKind::HelpButton ? QStringLiteral("?") : QStringLiteral("Form…");
    button.fontMetrics = option.fontMetrics;
    styleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

void paintCheck(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                bool locked) {
    QStyleOptionButton check;
    QStyle* style = styleOf(option);
    // The style gives the indicator's size, and the indicator is then centred in the cell.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &check, option.widget);
    check.rect = QRect(QPoint(), indicator.size());
    check.rect.moveCenter(option.rect.center());
    // A locked cell is drawn without State_Enabled, so it looks disabled.
    check.state = locked ? QStyle::State_None : QStyle::State_Enabled;
    check.state |= index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                                         : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
}

void paintList(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool locked) {
    QStyleOptionComboBox box;
    box.rect = option.rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
    box.state = locked ? QStyle::State_None : QStyle::State_Enabled;
    box.currentText = index.data(Qt::DisplayRole).toString();
    box.fontMetrics = option.fontMetrics;
    box.palette = option.palette;
    QStyle* style = styleOf(option);
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
    // The combo box frame is drawn first, then its label with the cell's display text.
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, option.widget);
}

// A left-button release counts only inside `area`; Space and Select count wherever the pointer is.
bool isActivation(const QEvent* event, const QRect& area) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && area.contains(mouse->position().toPoint());
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
    return false;
}

// A key or focus change that ends the editing of a cell.
bool endsEditing(const QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

bool AnswerDelegate::eventFilter(QObject* object, QEvent* event) {
    // A date that cannot be read does not end the editing: the editor keeps the text and says how a
    // date is typed (leaving it would silently restore the old date).
    auto* line = qobject_cast<QLineEdit*>(object);
    // An empty date is not checked here and ends the editing as usual; setData returning false
    // means the model could not read the text.
    if (line && endsEditing(event) && line->property(kDateCellProperty).isValid()) {
        const auto cell = line->property(kDateCellProperty).value<QPersistentModelIndex>();
        // The persistent index only gives a const model, and setData needs a non-const one.
        auto* model = const_cast<QAbstractItemModel*>(cell.model());
        if (cell.isValid() && model && !line->text().trimmed().isEmpty() &&
            !model->setData(cell, line->text(), Qt::EditRole)) {
            line->setToolTip(QString::fromLatin1(kDateForms));
            line->setStyleSheet("QLineEdit { background: #ffe8e0; }");
            // The tool tip is shown at once only while the editor is visible.
            if (line->isVisible())
                QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), line->toolTip(), line);
            // After a key the text is selected, so typing again replaces it; after a focus change
            // it is left as it is.
            if (event->type() == QEvent::KeyPress)
                line->selectAll();
            // Returning true swallows the event, so the base filter does not commit and close the
            // editor.
            return true;
        }
    }
    // A date the model accepted above is written again when the base filter commits through
    // setModelData.
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* AnswerDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const CellFormat format = formatOf(index);
    switch (format.kind) {
    case CellKind::List: {
        auto* box = new QComboBox(parent);
        box->addItems(format.items);
        // A pick is an answer: it goes into the cell at once.
        connect(box, &QComboBox::activated, this, [this, box] {
            emit const_cast<AnswerDelegate*>(this)->commitData(box);
            emit const_cast<AnswerDelegate*>(this)->closeEditor(box);
        });
        return box;
    }
    case CellKind::Time: {
        auto* time = new QTimeEdit(parent);
        time->setDisplayFormat("HH:mm");
        return time;
    }
    case CellKind::Text:
    case CellKind::Whole:
    case CellKind::Real:
    case CellKind::Date: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (format.kind == CellKind::Text && format.maxLength > 0)
            line->setMaxLength(format.maxLength);
        if (format.kind == CellKind::Whole)
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(-?\d*)"), line));
        if (format.kind == CellKind::Real)
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(R"(-?\d*\.?\d*([eE][-+]?\d*)?)"), line));
        if (format.kind == CellKind::Date) {
            line->setPlaceholderText("dd/mm/yyyy");
            // The cell the editor writes to, for the check of what was typed before it closes.
            line->setProperty(kDateCellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
        }
        return line;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void AnswerDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString grid = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Text that is no item leaves the box with no current item, and setModelData then writes
        // nothing unless the user picks one.
        box->setCurrentIndex(box->findText(grid));
    } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
        time->setTime(QTime::fromString(grid, "HH:mm"));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // What the cell shows is what the user edits: a date as "20 Apr 2005", which reads back.
        line->setText(index.data(Qt::DisplayRole).toString());
        line->selectAll();
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void AnswerDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A box with no current item writes nothing, so the answer stays as it was.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
    } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
        model->setData(index, time->time().toString("HH:mm"), Qt::EditRole);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The grid model hands the text to its session, which reads it in the answer's form; what
        // cannot be read leaves the answer as it was.
        model->setData(index, line->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void AnswerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const CellFormat format = formatOf(index);
    const bool locked = index.data(LockedRole).toBool();
    switch (format.kind) {
    case CellKind::HelpButton:
    case CellKind::FormButton:
        paintButton(painter, option, format);
        return;
    case CellKind::Check:
        paintBackground(painter, option, index);
        paintCheck(painter, option, index, locked);
        return;
    case CellKind::List:
        paintBackground(painter, option, index);
        paintList(painter, option, index, locked);
        return;
    default: {
        QStyleOptionViewItem text = option;
        // Question texts are left-aligned, whole and real numbers right-aligned, and every other
        // kind keeps the view's alignment.
        text.displayAlignment = format.kind == CellKind::QuestionText ? Qt::AlignLeft | Qt::AlignVCenter
                                                                      : option.displayAlignment;
        if (format.kind == CellKind::Whole || format.kind == CellKind::Real)
            text.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        QStyledItemDelegate::paint(painter, text, index);
    }
    }
}

QSize AnswerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height is the base hint plus both margins, but at least 28; a help column is 28 pixels
    // wide.
    size.setHeight(std::max(size.height() + 2 * kCellMargin, kMinimumRowHeight));
    if (formatOf(index).kind == CellKind::HelpButton)
        size.setWidth(kButtonSize + 2 * kCellMargin);
    return size;
}

bool AnswerDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    const CellFormat format = formatOf(index);
    switch (format.kind) {
    case CellKind::HelpButton:
    case CellKind::FormButton:
        // A click on the button emits buttonClicked; a double-click is swallowed so that it opens
        // no editor, and other events go back to the view.
        if (isActivation(event, buttonRect(format, option.rect))) {
            emit buttonClicked(index);
            return true;
        }
        return event->type() == QEvent::MouseButtonDblClick;
    case CellKind::Check:
        // A check cell that is not user-checkable leaves every event to the view.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        if (isActivation(event, option.rect)) {
            const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            // Toggles the box; the result of setData is returned, so a toggle the model refuses
            // counts as not handled.
            return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return event->type() == QEvent::MouseButtonDblClick;
    case CellKind::List:
        // The drop-down opens on the first click, as a drop-down box does.
        return platform::dropDownOnClick(event, option, index) ||
               QStyledItemDelegate::editorEvent(event, model, option, index);
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

} // namespace tilma::db::ui
