#pragma once

#include "open_report.h"

#include "tilma/outview/page_export.h"
#include "tilma/outview/report_painters.h"

#include <QPoint>
#include <QWidget>

#include <map>
#include <memory>

class QListWidget;
class QPrinter;
class QRubberBand;
class QScrollBar;

namespace tilma::outview::app {

class CViewerApp;

// A report shown page by page: the outputs of the current page above a strip of page tabs. The view
// owns one painter per output; it selects outputs, shows one alone, zooms, lists and runs links,
// copies the page, writes page pictures and prints.
class CViewerView : public QWidget {
    Q_OBJECT
public:
    // Builds the painters; when the viewer was started to print page n, the view opens on page n.
    CViewerView(CViewerApp& app, std::shared_ptr<OpenReport> report, QWidget* parent = nullptr);
    ~CViewerView() override;

    OpenReport& report() { return *report_; }
    const std::shared_ptr<OpenReport>& sharedReport() const { return report_; }
    ReportPainters& painters() { return painters_; }

    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    int selectedOutput() const { return selected_; }
    int singleOutput() const { return single_; } // -1 in the Multiple layout
    bool zoomMode() const { return zoomMode_; }
    // The page area (all but the tab strip), in pixels.
    QRect pageArea() const;

    // Shows a page in the Multiple layout and selects its first output.
    void showPage(int page);
    // Draws the view again for changed settings (table sizes may change its scroll bars).
    void refresh();

    // Commands.
    void zoom();
    void resetZoom();
    void single();
    void multiple();
    void copy();
    void print();
    void printPreview();
    // The posted page export: pictures of every page without tables, then the viewer exits.
    void exportPages();

    // Prints the current page without asking (a print request of the command line or of another
    // viewer). False when it could not print.
    bool printDirect();
    // Writes PAGE<n>.SVG in the Sites folder for every page without a table; the number written.
    int writePagePictures();
    // Turns the printer to landscape when the shown outputs hold no table.
    void prepareOrientation(QPrinter& printer) const;
    // Prints every sheet of the shown page on a printer made ready. False when it cannot print.
    bool printOnto(QPrinter& printer);

    // The links list while it is open, and a table's scroll bar while it exists.
    QListWidget* linksList() const { return links_; }
    QScrollBar* tableScrollBar(int output, Qt::Orientation orientation) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct TableBars {
        QScrollBar* horizontal = nullptr;
        QScrollBar* vertical = nullptr;
    };

    void rebuild();
    bool valid(int output) const { return output >= 0 && output < painters_.count(); }
    QPointF toPage(QPoint pixel) const;
    void selectAt(QPoint pixel);
    void showSingle(int output);
    void backToMultiple();
    void drawAgain(bool wholeDocument);
    PageExportOptions pictureOptions(bool pictureFont) const;

    // Tables' scroll bars.
    void syncTableBars();
    void placeBar(QScrollBar*& bar, int output, Qt::Orientation orientation, bool needed, int maximum,
                  const QRect& where, int value);
    void releaseTable(int output);

    // Links list.
    void openLinksList(QPoint at);
    void removeLinksList();
    void runLinkEntry(int entry);

    CViewerApp& app_;
    std::shared_ptr<OpenReport> report_;
    ReportPainters painters_;
    int page_ = 0;
    int pageCount_ = 1;
    int selected_ = 0;
    int single_ = -1;
    bool zoomMode_ = false;
    bool dragging_ = false;
    QPoint dragStart_, dragCorner_;
    QRubberBand* band_ = nullptr;
    QListWidget* links_ = nullptr;
    std::map<int, TableBars> tableBars_;
};

} // namespace tilma::outview::app
