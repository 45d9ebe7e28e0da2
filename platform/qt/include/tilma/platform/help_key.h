#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

// F1, the desktop's help key: pressed anywhere in a window or dialog, it opens that window's help.
namespace tilma::platform {

#define TILMA_PLATFORM_QT_HELP_KEY_API __attribute__((visibility("default")))

// F1 in `window` (whichever of its widgets has the focus) calls `showHelp`. A window of its own inside
// it (a dialog it opened, a help window) keeps its own F1. The binding lives as long as `window`.
TILMA_PLATFORM_QT_HELP_KEY_API void bindHelpKey(QWidget* window, std::function<void()> showHelp);

// F1 in `window` does what its Help button does: clicks `helpButton` (when it is enabled).
TILMA_PLATFORM_QT_HELP_KEY_API void bindHelpKey(QWidget* window, QAbstractButton* helpButton);

} // namespace tilma::platform
