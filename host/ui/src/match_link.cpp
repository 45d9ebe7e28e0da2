// The link drawn while a data-source column waits for its archive column.

#include "tilma/host/ui/match_link.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tilma::host::ui {

// Overlay spanning the whole window that draws finished column pairs and, while a match is under
// way, a line from the start point to the mouse. start installs an application-wide event filter
// and stop removes it, with active_ recording which state holds. The filter on the window keeps
// the overlay's geometry equal to the window's rect after each resize. Mouse events pass through
// the overlay to the widgets beneath.
MatchLink::MatchLink(QWidget* window) : QWidget(window), window_(window) {
    setObjectName("matchLink");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

MatchLink::~MatchLink() {
    // The application filter exists only while active_, so only then is it removed, and only if
    // the application object is still there.
    if (active_ && qApp)
        qApp->removeEventFilter(this);
}

void MatchLink::start(QPoint from) {
    // The line starts with zero length; the first mouse move in the window sets its end.
    line_ = QLine(from, from);
    if (!active_)
        // Mouse moves reach the application's filters whichever widget is under the mouse, also the
        // ones that do not track the mouse themselves.
        qApp->installEventFilter(this);
    active_ = true;
    raise();
    update();
}

void MatchLink::stop() {
    if (active_)
        qApp->removeEventFilter(this);
    active_ = false;
    update();
}

bool MatchLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        setGeometry(window_->rect());
    // Moves in other top-level windows are ignored, and the end point is mapped from the global
    // position, so the widget under the mouse does not matter.
    if (active_ && event->type() == QEvent::MouseMove && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        const QPoint at =
            window_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // A repaint happens only when the end point really moves.
        if (at != line_.p2()) {
            line_.setP2(at);
            update();
        }
    }
    // The base filter's answer is returned, so the event still goes on to its target.
    return QWidget::eventFilter(watched, event);
}

void MatchLink::setPairLines(const QList<QLine>& lines) {
    // An unchanged list skips the raise and the repaint.
    if (lines == pairs_)
        return;
    pairs_ = lines;
    raise();
    update();
}

void MatchLink::paintEvent(QPaintEvent*) {
    // With no pairs and no match under way, nothing is painted and the overlay stays see-through.
    if (!active_ && pairs_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 110, 200), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(pairs_);
    // The pairs lie beneath the moving line, which is drawn only while active_.
    if (!active_)
        return;
    painter.setPen(QPen(kColour, kWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line_);
}

} // namespace tilma::host::ui
