#pragma once

#include <QModelIndex>
#include <QStyleOptionViewItem>

class QEvent;

// Drop-down cells of the suite's grids behave like the drop-down boxes they look like.
namespace tilma::platform {

#define TILMA_PLATFORM_QT_CELLS_API __attribute__((visibility("default")))

// For a delegate's editorEvent on a drop-down cell: a left click on an editable cell opens its editor
// at once and drops its list down (no second click to start editing). True when it did.
TILMA_PLATFORM_QT_CELLS_API bool dropDownOnClick(QEvent* event, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index);

} // namespace tilma::platform
