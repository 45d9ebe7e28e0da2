// The report view: painters, page tabs, selection, the Single and Multiple layouts and zooming.

#include "report_view.h"

#include "main_frame.h"
#include "page_tabs.h"
#include "viewer_app.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace tilma::outview::app {

CViewerView::CViewerView(CViewerApp& app, std::shared_ptr<OpenReport> report, QWidget* parent)
    : QWidget(parent), app_(app), report_(std::move(report)) {
    // paintEvent fills the page area and the tab strip itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Run modes 1 to 9 open the view on page runMode − 1 (mode 3 gives page 2); any other mode
    // starts on page 0.
    if (app_.runMode() >= 1 && app_.runMode() <= 9)
        page_ = app_.runMode() - 1;
    rebuild();
    connect(report_.get(), &OpenReport::reread, this, [this] {
        rebuild();
        refresh();
    });
    connect(report_.get(), &OpenReport::redrawRequested, this, &CViewerView::refresh);
    connect(&app_, &CViewerApp::settingsChanged, this, &CViewerView::refresh);
}

CViewerView::~CViewerView() = default;

void CViewerView::rebuild() {
    // The iterator moves on before the call, so it stays valid if releaseTable erases that entry.
    for (auto it = tableBars_.begin(); it != tableBars_.end();)
        releaseTable((it++)->first);
    painters_.build(report_->document());
    pageCount_ = report_->document().pageCount();
    // The page and the layout stay; every zoom starts afresh.
    if (!valid(single_))
        single_ = -1;
    else
        painters_.painter(single_).setRegion(0, 0, 100, 100);
    if (!valid(selected_))
        selected_ = 0;
    setWindowTitle(report_->title());
}

QRect CViewerView::pageArea() const {
    // A window shorter than the tab strip gets an empty page area, not a negative height.
    return QRect(0, 0, width(), std::max(height() - kTabStripPixels, 0));
}

QPointF CViewerView::toPage(QPoint pixel) const {
    const QRect area = pageArea();
    // An empty area maps every pixel to the origin instead of dividing by zero.
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    return {pixel.x() * kPageUnits / area.width(), pixel.y() * kPageUnits / area.height()};
}

void CViewerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect area = pageArea();
    painter.fillRect(area, Qt::white);
    if (!area.isEmpty()) {
        painter.save();
        mapPageOnto(painter, area);
        const DrawContext context{DrawTarget::Screen, app_.settings().look()};
        painters_.drawPage(painter, page_, app_.settings().drawSettings(), context, single_);
        painter.restore();
    }
    // area.bottom() + 1 is the first pixel row below the page area, where the strip begins.
    drawPageTabs(painter, area.bottom() + 1, width(), pageCount_, page_, app_.settings().look().graphicsFace);
}

void CViewerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncTableBars();
}

void CViewerView::refresh() {
    syncTableBars();
    update();
}

void CViewerView::showPage(int page) {
    // Leaving Single first restores that output's own rectangle. If no output lies on `page`, the
    // previous selection is kept.
    if (single_ >= 0)
        backToMultiple();
    page_ = page;
    for (int i = 0; i < painters_.count(); ++i)
        if (painters_.painter(i).output()->page == page) {
            selected_ = i;
            break;
        }
    refresh();
}

void CViewerView::selectAt(QPoint pixel) {
    const int hit = painters_.outputAt(page_, toPage(pixel));
    // A click that hits no output keeps the current selection.
    if (hit >= 0)
        selected_ = hit;
}

void CViewerView::showSingle(int output) {
    if (!valid(output))
        return;
    single_ = output;
    painters_.painter(output).setRegion(0, 0, 100, 100);
}

void CViewerView::backToMultiple() {
    if (valid(single_)) {
        const COutput& out = *painters_.painter(single_).output();
        // Puts the output back into its own rectangle as left, top, width and height.
        painters_.painter(single_).setRegion(out.left, out.top, out.right - out.left, out.bottom - out.top);
    }
    single_ = -1;
}

void CViewerView::drawAgain(bool wholeDocument) {
    // redrawRequested reaches every view of the report, including other windows sharing it;
    // otherwise only this view redraws.
    if (wholeDocument)
        emit report_->redrawRequested();
    else
        refresh();
}

void CViewerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Any left or right press closes an open links list first.
        removeLinksList();
        if (zoomMode_) {
            selectAt(event->pos());
            // The drag selects the output under the pointer, and the rubber band is made once and
            // reused.
            dragStart_ = dragCorner_ = event->pos();
            dragging_ = true;
            if (!band_)
                band_ = new QRubberBand(QRubberBand::Rectangle, this);
            band_->setGeometry(QRect(dragStart_, QSize()));
            band_->show();
        }
    } else if (event->button() == Qt::RightButton) {
        removeLinksList();
        // In Single the shown output stays selected; only Multiple selects under the pointer.
        if (single_ < 0)
            selectAt(event->pos());
        openLinksList(event->pos());
    }
}

void CViewerView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    dragCorner_ = event->pos();
    band_->setGeometry(QRect(dragStart_, dragCorner_).normalized());
}

void CViewerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (zoomMode_) {
        if (!dragging_)
            return;
        dragging_ = false;
        band_->hide();
        if (valid(selected_))
            drawAgain(painters_.zoom(selected_, toPage(dragStart_), toPage(dragCorner_)));
        return;
    }
    // Below the page area lies the tab strip. tabAt can name a tab past the last page, which is
    // ignored.
    if (event->pos().y() > pageArea().bottom()) {
        const int tab = tabAt(event->pos().x());
        if (tab < pageCount_)
            showPage(tab);
        return;
    }
    selectAt(event->pos());
}

void CViewerView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on the page toggles between Single and Multiple; one in the tab strip does
    // nothing.
    if (event->button() != Qt::LeftButton || event->pos().y() > pageArea().bottom())
        return;
    if (single_ < 0) {
        selectAt(event->pos());
        showSingle(selected_);
    } else {
        backToMultiple();
    }
    drawAgain(true);
}

void CViewerView::zoom() {
    // Only sets the mode: the next left drag does the zooming.
    zoomMode_ = true;
    dragging_ = false;
    setCursor(Qt::CrossCursor);
}

void CViewerView::resetZoom() {
    zoomMode_ = false;
    unsetCursor();
    // Leaves zoom mode even when no valid output is selected to reset.
    if (valid(selected_))
        drawAgain(painters_.resetZoom(selected_));
}

void CViewerView::single() {
    // Already in Single, the command changes nothing.
    if (single_ >= 0)
        return;
    showSingle(selected_);
    refresh();
}

void CViewerView::multiple() {
    if (single_ < 0)
        return;
    backToMultiple();
    refresh();
}

} // namespace tilma::outview::app
