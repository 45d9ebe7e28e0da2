/*
 * Makes a left-button release on an editable cell start editing at once. The cell becomes current,
 * its view is asked to edit it, and when the editor the view placed on the cell is a QComboBox,
 * its list drops down.
 */
#include "tilma/platform/drop_down_cells.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>

namespace tilma::platform {

bool dropDownOnClick(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!event || event->type() != QEvent::MouseButtonRelease ||
        static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton ||
        !(index.flags() & Qt::ItemIsEditable))
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    if (!view)
        return false;
    view->setCurrentIndex(index);
    view->edit(index);
    // When the editor is not a combo box the result is false, although editing has already begun.
    auto* box = qobject_cast<QComboBox*>(view->indexWidget(index));
    if (!box)
        return false;
    box->showPopup();
    return true;
}

} // namespace tilma::platform
