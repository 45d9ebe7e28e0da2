/*
 * Drives CViewerView on an offscreen screen with Qt Test mouse events. It checks page tabs,
 * selection, the single-output layout, the links list, zooming, table scroll bars, copying and
 * printing. The fixture wraps a CViewerDoc in an OpenReport, shows a view at a fixed size and
 * swaps the app's runLink so chosen links are recorded instead of run. Click positions come from
 * the painters' plot rectangles, which use a 0 to 32000 space over the page area, and from the tab
 * strip along the bottom 16 pixels. The last case uses CViewerApp itself to check that reopening a
 * file rereads it only when it has changed.
 */
#include "demo_report.h"
#include "test_reports.h"

#include "main_frame.h"
#include "report_view.h"
#include "viewer_app.h"

#include "tilma/outview/table_painter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace outview_test;
using namespace tilma::outview::app;

namespace {

// The view height is the 600-pixel page area plus a 16-pixel tab strip along the bottom, which is
// why pixel sums below subtract 16.
constexpr int kWidth = 800, kHeight = 616; // a page area of 800 x 600

// Builds a three-column table whose cell texts read "row.column", with all flags 0; the column
// positions split lastPosition in thirds, so 30 gives 10, 20 and 30.
COutput bigTable(int rows, int lastPosition) {
    COutput out;
    out.type = kTable;
    out.title = "T";
    out.rowCount = rows;
    out.columnCount = 3;
    out.columnPositions = {lastPosition / 3, 2 * lastPosition / 3, lastPosition};
    // Flags and texts are row by row, one per cell, matching rowCount times columnCount.
    out.cellFlags.assign(std::size_t(rows) * 3, 0);
    for (int i = 0; i < rows * 3; ++i)
        out.cellTexts.push_back(std::to_string(i / 3) + "." + std::to_string(i % 3));
    return out;
}

// A view on a report, shown on the offscreen screen.
class ReportViewTest : public ::testing::Test {
protected:
    // Waits until the window is exposed, so later clicks and grabs act on a shown view.
    void show(CViewerDoc document, QSize size = {kWidth, kHeight}) {
        report_ = std::make_shared<OpenReport>(folder_ + "/report.MPR");
        report_->document() = std::move(document);
        view_ = std::make_unique<CViewerView>(app_, report_);
        view_->resize(size);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        // Each link action is appended to ran_ instead of being run, so the checks can inspect
        // what was chosen.
        app_.runLink = [this](const LinkAction& action) {
            ran_.push_back(action);
        };
    }
    // The middle of output i's plot, in pixels.
    QPoint middleOf(int i) const {
        // Scales from the 0 to 32000 space to pixels: a centre of 16000, 16000 maps to 400, 300.
        const QRectF plot = view_->painters().painter(i).plot();
        return {int(plot.center().x() * kWidth / 32000), int(plot.center().y() * (kHeight - 16) / 32000)};
    }
    // Tabs are 75 pixels apart, so a point 30 pixels in and 8 above the bottom lands inside tab i.
    QPoint tab(int i) const { return {75 * i + 30, view_->height() - 8}; }

    std::string folder_ = freshScratchFolder("report-view");
    CViewerApp app_;
    std::shared_ptr<OpenReport> report_;
    std::unique_ptr<CViewerView> view_;
    std::vector<LinkAction> ran_;
};

} // namespace

TEST_F(ReportViewTest, PageTabsChoosePagesAndADoubleClickShowsOneOutputAlone) {
    ASSERT_NO_FATAL_FAILURE(show(viewerDemoReport()));
    EXPECT_EQ(view_->pageCount(), 3);
    const QImage strip = view_->grab().toImage();
    const int top = kHeight - 16;
    // In the tab strip, the current tab has a black right edge and a grey top that joins it to the
    // page, while other tabs show a white top.
    EXPECT_EQ(strip.pixelColor(77, top + 5), QColor(Qt::black)) << "right side of the current tab";
    EXPECT_EQ(strip.pixelColor(110, top), QColor(Qt::white)) << "top of another tab";
    EXPECT_EQ(strip.pixelColor(40, top), QColor(0xC0, 0xC0, 0xC0)) << "the current tab is open to the page";

    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, middleOf(2));
    EXPECT_EQ(view_->selectedOutput(), 2);
    // A double-click shows output 1 alone, stretching its region to the full 0 to 32000 height.
    QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, middleOf(1));
    EXPECT_EQ(view_->singleOutput(), 1);
    EXPECT_EQ(view_->painters().painter(1).region().top, 0);
    EXPECT_EQ(view_->painters().painter(1).region().bottom, 32000);
    // Another double-click returns to the page layout, where output 1 starts again at 36 × 320.
    QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(view_->singleOutput(), -1);
    EXPECT_EQ(view_->painters().painter(1).region().top, 36 * 320);

    QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, middleOf(0));
    ASSERT_EQ(view_->singleOutput(), 0);
    // Choosing a tab leaves the single layout and selects the first output of that page, output 4.
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, tab(2));
    EXPECT_EQ(view_->singleOutput(), -1) << "a tab returns to the Multiple layout";
    EXPECT_EQ(view_->currentPage(), 2);
    EXPECT_EQ(view_->selectedOutput(), 4) << "the first output of the page";
    EXPECT_EQ(view_->painters().painter(0).region().bottom, 36 * 320);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, tab(3));
    EXPECT_EQ(view_->currentPage(), 2) << "beyond the last tab";
}

TEST_F(ReportViewTest, PagesWithoutOutputsStillHaveTheirTabs) {
    CViewerDoc doc;
    // Outputs on pages 0, 0 and 2: page 1 holds none but still gets a tab, giving three pages.
    for (const int page : {0, 0, 2}) {
        COutput out = graphOutput(kLineGraph, {{1}, {2}}, 1);
        out.page = page;
        doc.addOutput(out);
    }
    ASSERT_NO_FATAL_FAILURE(show(std::move(doc)));
    EXPECT_EQ(view_->pageCount(), 3);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, tab(1));
    EXPECT_EQ(view_->currentPage(), 1);
    EXPECT_EQ(view_->selectedOutput(), 0) << "an empty page keeps the selection";
}

TEST_F(ReportViewTest, LinksListShowsLabelsAndRunsTheChosenTarget) {
    ASSERT_NO_FATAL_FAILURE(show(viewerDemoReport()));
    // A right click over an output opens a 200 by 100 list of that output's links.
    QTest::mouseClick(view_.get(), Qt::RightButton, {}, middleOf(0));
    QListWidget* list = view_->linksList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Apple scab help");
    EXPECT_EQ(list->item(2)->text(), "Weather service");
    EXPECT_EQ(list->size(), QSize(200, 100));
    // Double-clicking an entry runs it through runLink and closes the list.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(view_->linksList(), nullptr);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].kind, LinkAction::Kind::Program);
    // A program link's command line is rooted at CViewerApp::directory(0).
    EXPECT_EQ(ran_[0].commandLine, CViewerApp::directory(0) + "/DOCSHELF 0001 SCAB.DOC");

    QTest::mouseClick(view_.get(), Qt::RightButton, {}, middleOf(2));
    ASSERT_EQ(view_->linksList()->count(), 1);
    emit view_->linksList()->itemDoubleClicked(view_->linksList()->item(0));
    ASSERT_EQ(ran_.size(), 2u);
    EXPECT_EQ(ran_[1].kind, LinkAction::Kind::Help);
    EXPECT_EQ(ran_[1].helpFile, "SCAB.HLP");
    EXPECT_EQ(ran_[1].context, 45);

    // A left click removes the list; an output without links gives an empty one.
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, middleOf(1));
    EXPECT_EQ(view_->linksList(), nullptr);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, tab(2));
    QTest::mouseClick(view_.get(), Qt::RightButton, {}, middleOf(4));
    ASSERT_NE(view_->linksList(), nullptr);
    EXPECT_EQ(view_->linksList()->count(), 0);
}

TEST_F(ReportViewTest, ZoomingTheFirstGraphZoomsTheGraphsLinkedToIt) {
    ASSERT_NO_FATAL_FAILURE(show(viewerDemoReport()));
    // Counts redrawRequested on the shared report, which should fire once for the whole zoom drag.
    QSignalSpy redraws(report_.get(), &OpenReport::redrawRequested);
    const QRectF plot = view_->painters().painter(0).plot();
    const auto pixel = [](double x, double y) {
        return QPoint(int(x * kWidth / 32000), int(y * (kHeight - 16) / 32000));
    };
    view_->zoom();
    EXPECT_TRUE(view_->zoomMode());
    // Dragging from a quarter to a half of the plot width, 200 units inside its top and bottom, on
    // an axis that resets to a maximum of 96, should select about 24 to 48.
    const QPoint from = pixel(plot.left() + plot.width() / 4, plot.top() + 200);
    const QPoint to = pixel(plot.left() + plot.width() / 2, plot.bottom() - 200);
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view_.get(), to);
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, to);
    const auto& zoomed = view_->painters().painter(0).x();
    EXPECT_NEAR(zoomed.minimum, 24, 1);
    EXPECT_NEAR(zoomed.maximum, 48, 1);
    // Outputs 1 and 2 follow output 0 and must take exactly the same x range.
    for (const int linked : {1, 2}) {
        EXPECT_EQ(view_->painters().painter(linked).x().minimum, zoomed.minimum);
        EXPECT_EQ(view_->painters().painter(linked).x().maximum, zoomed.maximum);
    }
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_TRUE(view_->zoomMode()) << "zoom mode stays on";

    // resetZoom ends zoom mode and restores the full axis on output 0 and on the outputs linked to
    // it.
    view_->resetZoom();
    EXPECT_FALSE(view_->zoomMode());
    EXPECT_EQ(view_->painters().painter(0).x().maximum, 96);
    EXPECT_EQ(view_->painters().painter(2).x().maximum, 96);
}

TEST_F(ReportViewTest, TableScrollBarsHaveTheRangesAndStepsOfTheirTable) {
    CViewerDoc doc;
    doc.addOutput(bigTable(100, 30));
    COutput wide = bigTable(3, 40);
    wide.page = 1;
    doc.addOutput(wide);
    // 30 rows of 16 pixels fit below the 36-pixel heading band.
    ASSERT_NO_FATAL_FAILURE(show(std::move(doc), QSize(300, 36 + 30 * 16 + 16)));
    QScrollBar* rows = view_->tableScrollBar(0, Qt::Vertical);
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->isVisible());
    EXPECT_EQ(rows->maximum(), 70);
    // The three columns fit the width, so there is no horizontal bar.
    EXPECT_EQ(view_->tableScrollBar(0, Qt::Horizontal), nullptr);
    rows->setValue(60);
    // A page step from 60 stops at the maximum of 70, and the page step back then lands on 50.
    rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(rows->value(), 70) << "page down from 60 stops at the end";
    rows->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(rows->value(), 50);
    rows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The bar sets the painter's first row directly: one single step from 50 gives row 51.
    EXPECT_EQ(view_->painters().painter(0).tableScroll().firstRow, 51);

    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, tab(1));
    // Changing page removes the old page's bars and resets that table to row 0.
    EXPECT_EQ(view_->tableScrollBar(0, Qt::Vertical), nullptr) << "the bars go with their page";
    EXPECT_EQ(view_->painters().painter(0).tableScroll().firstRow, 0);
    QScrollBar* across = view_->tableScrollBar(1, Qt::Horizontal);
    ASSERT_NE(across, nullptr);
    // The wide table needs 400 pixels in a 300-pixel view, so the maximum is 400 − 300 + 30 = 130.
    EXPECT_EQ(across->maximum(), 130) << "400 pixels in 300, plus 30";
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One page step followed by one single step moves the offset to 110.
    EXPECT_EQ(view_->painters().painter(1).tableScroll().offset, 110);
}

TEST_F(ReportViewTest, CopyPutsAPictureOfAGraphPageOrTheTextOfTheFirstTable) {
    CViewerDoc doc = viewerDemoReport();
    COutput small = bigTable(2, 30);
    small.title = "T";
    small.page = 1;
    doc.addOutput(small); // a second table on the table page: the first one is copied
    ASSERT_NO_FATAL_FAILURE(show(std::move(doc)));
    // On a graph page, copy puts both SVG and an 800 by 600 image on the clipboard, and the run
    // mode stays interactive.
    view_->copy();
    const QMimeData* picture = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->data("image/svg+xml").contains("<svg"));
    EXPECT_EQ(qvariant_cast<QImage>(picture->imageData()).size(), QSize(800, 600));
    EXPECT_EQ(app_.runMode(), kRunInteractive);

    // On a table page, copy puts plain text: the title, then tab-separated rows, each ending in CR
    // LF.
    view_->showPage(1);
    view_->copy();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(
        "Daily Readings, Long Acre\r\nDate\tRain mm\tWet hours\tMean \u00B0C\tRisk\tAction\r\n"))
        << text.left(80).toStdString();

    CViewerDoc twoByThree;
    COutput t = bigTable(2, 30);
    t.title = "T";
    twoByThree.addOutput(t);
    // Calling show again replaces the view and the report with a second document.
    ASSERT_NO_FATAL_FAILURE(show(std::move(twoByThree)));
    view_->copy();
    // Two rows of three cells give the title line followed by 0.0 0.1 0.2 and 1.0 1.1 1.2.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "T\r\n0.0\t0.1\t0.2\r\n1.0\t1.1\t1.2\r\n");
}

TEST_F(ReportViewTest, PrintingTurnsGraphPagesOnTheirSideAndTablesOverSheets) {
    CViewerDoc doc = viewerDemoReport();
    COutput long130 = bigTable(130, 30);
    long130.page = 3;
    doc.addOutput(long130);
    ASSERT_NO_FATAL_FAILURE(show(std::move(doc)));

    // Prints to a PDF in the scratch folder after prepareOrientation picks the orientation, and
    // returns the number of sheets.
    const auto printTo = [this](QPrinter& printer, const QString& name) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(folder_) + "/" + name);
        view_->prepareOrientation(printer);
        EXPECT_TRUE(view_->printOnto(printer));
        return pdfPageCount(printer.outputFileName().toStdString());
    };
    QPrinter portrait(QPrinter::HighResolution);
    view_->showPage(3);
    // Upright sheets hold 62 rows, so 130 rows take 62 + 62 + 6, which is three sheets.
    EXPECT_EQ(printTo(portrait, "table-upright.pdf"), 3) << "rows 1-62, 63-124, 125-130";
    EXPECT_EQ(portrait.pageLayout().orientation(), QPageLayout::Portrait);

    // The app's printer is shared, so the landscape orientation set for the graph page carries
    // over to the next print.
    QPrinter& printer = app_.printer();
    view_->showPage(0);
    EXPECT_EQ(printTo(printer, "graphs.pdf"), 1);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    view_->showPage(3);
    // Landscape sheets hold 48 rows, so 48 + 48 + 34 still makes three sheets, and the table does
    // not set the printer back to portrait.
    EXPECT_EQ(printTo(printer, "table-on-its-side.pdf"), 3) << "48 rows a sheet";
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "the orientation stays";
}

TEST(ViewerReload, ReOpeningReadsTheFileAgainOnlyWhenItChanged) {
    const std::string folder = freshScratchFolder("reload");
    const std::string path = folder + "/00000001.MPR";
    // Saves the demo report to disk so that openFile reads a real file.
    ASSERT_TRUE(viewerDemoReport().save(path));
    CViewerApp app;
    app.start({});
    CViewerView* view = app.openFile(path);
    ASSERT_NE(view, nullptr);
    QSignalSpy rereads(&view->report(), &OpenReport::reread);
    view->showPage(2);
    // Zooms output 4 so that a later reread can be seen to reset it.
    view->painters().zoom(4, {8000, 8000}, {12000, 20000});
    const double zoomed = view->painters().painter(4).x().maximum;

    // Opening the unchanged path returns the open view, with no reread and the zoom kept.
    EXPECT_EQ(app.openFile(path), view);
    EXPECT_EQ(rereads.count(), 0);
    EXPECT_EQ(view->painters().painter(4).x().maximum, zoomed);

    CViewerDoc changed = viewerDemoReport();
    // Changing header 1 makes the saved file differ from the one already open.
    changed.setHeaderText(1, "Other Farm");
    ASSERT_TRUE(changed.save(path));
    // The path with "/./" names the same file, so the same view is reused and rereads once,
    // keeping its page but not its zoom.
    EXPECT_EQ(app.openFile(folder + "/./00000001.MPR"), view);
    EXPECT_EQ(rereads.count(), 1);
    EXPECT_EQ(view->currentPage(), 2) << "the page stays";
    EXPECT_NE(view->painters().painter(4).x().maximum, zoomed) << "zooms start afresh";
    EXPECT_TRUE(view->report().title().contains("Other Farm"));
    EXPECT_EQ(app.mainFrame()->views().size(), 1);
}
