#pragma once

#include <string>

class QPainter;

// The strip of page tabs along the bottom of a report view.
namespace tilma::outview::app {

inline constexpr int kTabWidth = 75;

// Draws the strip (grey, kTabStripPixels high, from `top` across `width` pixels) with one tab per
// page, labelled 1, 2, 3 ...; the current page's tab is drawn last, a pixel wider on each side,
// open towards the page and labelled in heavy type.
void drawPageTabs(QPainter& painter, int top, int width, int pageCount, int currentPage,
                  const std::string& face);

// The tab under a pointer x in the strip (which may be beyond the last page).
inline int tabAt(int x) {
    return x / kTabWidth;
}

} // namespace tilma::outview::app
