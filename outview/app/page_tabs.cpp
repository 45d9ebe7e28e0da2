// Drawing of the page tabs.

#include "page_tabs.h"

#include "tilma/outview/output_painter.h"

#include <QPainter>
#include <QPolygon>

namespace tilma::outview::app {

namespace {

const QColor kStripGrey(0xC0, 0xC0, 0xC0);
const QColor kShadow(0x80, 0x80, 0x80);
// Labels are 14 pixels high, character cell included.
constexpr int kLabelPixels = 12;

void drawTab(QPainter& painter, int index, int top, bool current, const QFont& font) {
    // A normal tab spans 75·index + 2 to 75·index + 76, and the current one spans a pixel more on
    // each side. Index 2 gives 152–226, or 151–227 when current.
    const int left = kTabWidth * index + (current ? 1 : 2);
    const int right = kTabWidth * index + (current ? 77 : 76);
    const int bottom = top + 15;
    painter.setPen(Qt::black);
    // Black right edge with a bevel into the bottom, and a grey shadow just inside it. The white
    // left and bottom edges give the raised look.
    painter.drawPolyline(QPolygon({QPoint(right, top), QPoint(right, top + 13), QPoint(right - 2, bottom)}));
    painter.setPen(kShadow);
    painter.drawLine(right - 1, top + 13, right - 1, top);
    painter.setPen(Qt::white);
    painter.drawPolyline(QPolygon(
        {QPoint(left, top), QPoint(left, top + 13), QPoint(left + 2, bottom), QPoint(right - 2, bottom)}));
    // Only tabs that are not current get a top line, which leaves the current tab open towards the
    // page above.
    if (!current)
        painter.drawLine(left, top, right, top);

    const QRect label(left + 1, top + 1, right - left - 2, 14);
    painter.save();
    // The clip keeps a wide number inside the tab's interior.
    painter.setClipRect(label);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(label, Qt::AlignCenter, QString::number(index + 1));
    painter.restore();
}

} // namespace

void drawPageTabs(QPainter& painter, int top, int width, int pageCount, int currentPage,
                  const std::string& face) {
    painter.save();
    // Antialiasing is off so that the one-pixel edges stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, top, width, kTabStripPixels), kStripGrey);
    QFont normal(QString::fromStdString(face));
    normal.setPixelSize(kLabelPixels);
    QFont heavy = normal;
    heavy.setWeight(QFont::Black);
    for (int i = 0; i < pageCount; ++i)
        if (i != currentPage)
            drawTab(painter, i, top, false, normal);
    // The current tab is drawn last so its wider outline covers its neighbours'. An out-of-range
    // page, such as −1, gets no highlighted tab.
    if (currentPage >= 0 && currentPage < pageCount)
        drawTab(painter, currentPage, top, true, heavy);
    painter.restore();
}

} // namespace tilma::outview::app
