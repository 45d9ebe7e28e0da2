#pragma once

#include <QRect>

// Where the main window goes: [Position] and [MaxPosition] of TILMA.INI.
namespace tilma::host::ui {

struct WindowPlacement {
    QRect rect;
    bool picturePane = false; // [Position] WindowBar is not 1
    bool maximised = false;   // [Position] State, with the picture pane only
};

// [Position] at start-up. Left and Top below -10 become 0; Width defaults to the screen's width,
// Height to 1 (the bar's layout sets the real height).
WindowPlacement readWindowPlacement(int screenWidth);

// The [MaxPosition] rectangle (the toolbar's "Reposition" in bar mode), with the same defaults.
QRect readMaxPosition(int screenWidth);

// [Position] when the window closes: WindowBar and State always, the rectangle only for a window
// that is neither minimised nor maximised.
void writeWindowPlacement(const QRect& rect, bool picturePane, bool maximised, bool minimised);

} // namespace tilma::host::ui
