// Printing the shown page: the landscape rule, the sheets of its tables, and a PDF file where the
// machine has no printer.

#include "report_view.h"
#include "viewer_app.h"

#include "MODSVC32.h"
#include "tilma/platform/locations.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <ctime>

namespace tilma::outview::app {

namespace {

// Without a printer a page is printed to "<report>-page<n>.pdf" beside the report (in the Reports
// folder for a report not saved yet).
QString pdfFileFor(const std::string& reportPath, int page) {
    const QString suffix = QStringLiteral("-page%1.pdf").arg(page + 1);
    if (reportPath.empty())
        return QString::fromStdString(platform::joinPath(CViewerApp::directory(TRH_DIR_REPORTS), "report")) +
               suffix;
    const QFileInfo report(QString::fromStdString(reportPath));
    return report.absoluteDir().filePath(report.completeBaseName() + suffix);
}

} // namespace

void CViewerView::prepareOrientation(QPrinter& printer) const {
    const bool table =
        single_ >= 0 ? painters_.painter(single_).output()->isTable() : painters_.firstTable(page_) >= 0;
    // Pages of graphs print on their side; the setting stays for the jobs after this one.
    if (!table)
        printer.setPageOrientation(QPageLayout::Landscape);
}

bool CViewerView::printOnto(QPrinter& printer) {
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    SheetRequest request{page_, 1, landscape, single_, report_->document().title(), std::time(nullptr)};
    const int sheets = painters_.sheets(page_, landscape, single_);
    const QRectF sheet(0, 0, printer.width(), printer.height());
    for (request.sheet = 1; request.sheet <= sheets; ++request.sheet) {
        if (request.sheet > 1)
            printer.newPage();
        drawPrintedSheet(painter, sheet, painters_, request, app_.settings().drawSettings(),
                         app_.settings().look());
    }
    const bool done = painter.end();
    // Printing laid the graphs out for paper: the screen lays them out again.
    update();
    return done;
}

bool CViewerView::printDirect() {
    QPrinter& printer = app_.printer();
    prepareOrientation(printer);
    if (CViewerApp::noPrinter()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFileFor(report_->path(), page_));
    }
    return printOnto(printer);
}

void CViewerView::print() {
    if (app_.runMode() != kRunInteractive) {
        // Started to print: no dialog, and the viewer ends with the job.
        app_.setRunMode(kRunExitAfterPrint);
        app_.postExit(printDirect() ? 0 : 3);
        return;
    }
    QPrinter& printer = app_.printer();
    prepareOrientation(printer);
    if (CViewerApp::noPrinter()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFileFor(report_->path(), page_));
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printOnto(printer);
}

void CViewerView::printPreview() {
    QPrinter& printer = app_.printer();
    prepareOrientation(printer);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printOnto(*target); });
    preview.exec();
}

} // namespace tilma::outview::app
