// The progress window of a model run.

#include "tilma/host/ui/progress_window.h"

#include "MODSVC32_host.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tilma::host::ui {

namespace {

// Gap in pixels between the widget's outline and the bar on each side.
constexpr int kInset = 2;

// The one open gauge window; QPointer turns null once the window is deleted, including by its own
// close, so callers never see a deleted window.
QPointer<ProgressWindow>& window() {
    static QPointer<ProgressWindow> open;
    return open;
}

QWidget* mainWindow() {
    return static_cast<QWidget*>(TRH_GetMainWindow());
}

// Without a QApplication no gauge window is made and no events are processed, but every gauge call
// still returns 1.
bool haveApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(300, 24);
}

QRect GaugeBar::barRect() const {
    return rect().adjusted(kInset, kInset, -kInset, -kInset);
}

int GaugeBar::lengthFor(int percent) const {
    // Percent above 100 is capped; with the fixed 300-pixel width the bar is 296 wide, so 50
    // percent gives 296 * 50 / 100 = 148 pixels.
    return barRect().width() * std::min(percent, 100) / 100;
}

void GaugeBar::fillTo(int percent) {
    // A season calls this on every 12-minute step; the bar is drawn again only when it grows.
    if (percent < 1 || lengthFor(percent) <= filled_)
        return;
    // Only this call grows filled_; the immediate repaint draws the bar at once rather than
    // waiting for the event loop.
    filled_ = lengthFor(percent);
    repaint();
}

void GaugeBar::clearFrom(int percent) {
    // The bar can only shrink here: filled 200 and percent 100 gives 296, clamped back to 200,
    // while a negative percent clamps to 0.
    filled_ = std::clamp(lengthFor(percent), 0, filled_);
    repaint();
}

void GaugeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is reduced by one pixel so the outline falls inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect bar = barRect();
    painter.fillRect(bar, kEmpty);
    painter.fillRect(QRect(bar.topLeft(), QSize(filled_, bar.height())), kFilled);
}

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      caption_(new QLabel(this)), bar_(new GaugeBar(this)) {
    setWindowTitle(QStringLiteral("TILMA Process Bar"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    // A fixed-size constraint sizes the window to its caption and bar, and placeOnScreen relies on
    // that size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::setCaption(const QString& caption) {
    caption_->setText(caption);
}

void ProgressWindow::placeOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = sizeHint();
    // Centred across the screen, and vertically centred on the line a quarter of the way down.
    move(area.left() + (area.width() - size.width()) / 2, area.top() + area.height() / 4 - size.height() / 2);
}

int ShowGauge(const char* caption) {
    if (!haveApplication())
        return 1;
    // Deleting any earlier gauge first keeps at most one open; deleting a null pointer does
    // nothing.
    delete window().data();
    auto* gauge = new ProgressWindow(mainWindow());
    window() = gauge;
    gauge->setCaption(platform::fromCp1252(caption ? caption : ""));
    gauge->placeOnScreen();
    gauge->show();
    // The main window is disabled while the gauge shows; CloseGauge enables it again.
    if (QWidget* owner = mainWindow())
        owner->setEnabled(false);
    // Enabled explicitly after its owner is disabled, so the gauge itself stays usable.
    gauge->setEnabled(true);
    return 1;
}

int UpdateGauge(int percent) {
    if (ProgressWindow* gauge = window())
        gauge->bar()->fillTo(percent);
    // Long runs stay responsive: the window's events are handled on every step.
    if (haveApplication())
        QCoreApplication::processEvents();
    return 1;
}

int ResetGauge(const char* caption, int percent) {
    if (ProgressWindow* gauge = window()) {
        gauge->setCaption(platform::fromCp1252(caption ? caption : ""));
        // Unlike fillTo, this can move the bar back to a lower percent.
        gauge->bar()->clearFrom(percent);
    }
    return 1;
}

int CloseGauge() {
    // The main window is enabled again even when no gauge is open.
    if (QWidget* owner = mainWindow())
        owner->setEnabled(true);
    if (ProgressWindow* gauge = window()) {
        gauge->bar()->fillTo(100);
        delete gauge;
    }
    return 1;
}

ProgressWindow* openProgressWindow() {
    return window();
}

void registerProgressWindow() {
    // Hands the four gauge functions to the runtime; unregisterProgressWindow passes nulls in
    // their place.
    TRH_RegisterGauge(ShowGauge, CloseGauge, UpdateGauge, ResetGauge);
}

void unregisterProgressWindow() {
    TRH_RegisterGauge(nullptr, nullptr, nullptr, nullptr);
}

} // namespace tilma::host::ui
