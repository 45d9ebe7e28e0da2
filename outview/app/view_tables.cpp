// Scroll bars of the tables a view shows.

#include "report_view.h"
#include "viewer_app.h"

#include <QScrollBar>

namespace tilma::outview::app {

namespace {

// Steps of the bars: rows and pixels.
constexpr int kRowStep = 1;
constexpr int kRowPage = 20;
constexpr int kPixelStep = 10;
constexpr int kPixelPage = 100;

} // namespace

// Null when the output has no entry in tableBars_ (never shown, or released), or when the bar in
// that orientation was never created.
QScrollBar* CViewerView::tableScrollBar(int output, Qt::Orientation orientation) const {
    const auto it = tableBars_.find(output);
    if (it == tableBars_.end())
        return nullptr;
    return orientation == Qt::Horizontal ? it->second.horizontal : it->second.vertical;
}

// Every output is visited. A table on the shown page, or the single output when single_ >= 0, is
// laid out and has both bars placed. Every other output's bars are released, which also resets its
// scroll.
void CViewerView::syncTableBars() {
    const QRect area = pageArea();
    for (int i = 0; i < painters_.count(); ++i) {
        OutputPainter& painter = painters_.painter(i);
        const COutput& out = *painter.output();
        const bool shown = out.isTable() && (single_ >= 0 ? i == single_ : out.page == page_);
        if (!shown) {
            releaseTable(i);
            continue;
        }
        const TableScreenLayout layout = painter.layOutTable(area, app_.settings().drawSettings());
        const OutputPainter::TableScroll scroll = painter.tableScroll();
        // operator[] adds an entry with both bars null for a table shown for the first time;
        // placeBar creates them.
        TableBars& bars = tableBars_[i];
        placeBar(bars.horizontal, i, Qt::Horizontal, layout.horizontalBar, layout.horizontalMaximum,
                 layout.horizontalBarRect, scroll.offset);
        placeBar(bars.vertical, i, Qt::Vertical, layout.verticalBar, layout.verticalMaximum,
                 layout.verticalBarRect, scroll.firstRow);
    }
}

// The bar is taken by reference so that a newly created bar is stored in its tableBars_ entry.
// When it is not needed, an existing bar is only hidden and kept for later.
void CViewerView::placeBar(QScrollBar*& bar, int output, Qt::Orientation orientation, bool needed,
                           int maximum, const QRect& where, int value) {
    if (!needed) {
        if (bar)
            bar->hide();
        return;
    }
    if (!bar) {
        bar = new QScrollBar(orientation, this);
        const bool rows = orientation == Qt::Vertical;
        bar->setSingleStep(rows ? kRowStep : kPixelStep);
        bar->setPageStep(rows ? kRowPage : kPixelPage);
        // The output index and direction are captured by value. Only the moved field, firstRow for
        // vertical or offset for horizontal, is changed, and the other is kept.
        connect(bar, &QScrollBar::valueChanged, this, [this, output, rows](int position) {
            OutputPainter& painter = painters_.painter(output);
            OutputPainter::TableScroll scroll = painter.tableScroll();
            (rows ? scroll.firstRow : scroll.offset) = position;
            painter.setTableScroll(scroll);
            update();
        });
    }
    // The range is set before the value, so the value is held to 0..maximum. A change of value
    // emits valueChanged and writes it back into the painter's scroll.
    bar->setRange(0, maximum);
    bar->setValue(value);
    bar->setGeometry(where);
    bar->show();
}

void CViewerView::releaseTable(int output) {
    const auto it = tableBars_.find(output);
    if (it == tableBars_.end())
        return;
    // Deleting a null bar does nothing, so an entry with only one bar created is released the same
    // way.
    delete it->second.horizontal;
    delete it->second.vertical;
    tableBars_.erase(it);
    // The bars held the position: shown again, the table starts at its top-left corner.
    if (valid(output))
        painters_.painter(output).setTableScroll({});
}

} // namespace tilma::outview::app
