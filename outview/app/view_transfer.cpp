// Copying the shown page to the clipboard and writing page pictures.

#include "report_view.h"
#include "viewer_app.h"

#include "MODSVC32.h"
#include "tilma/outview/table_painter.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/qt_bridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>

namespace tilma::outview::app {

// The picture size comes from the look settings. With pictureFont, the font size index is replaced
// by kFontPicture, and the table font is left as it is.
PageExportOptions CViewerView::pictureOptions(bool pictureFont) const {
    PageExportOptions options;
    options.look = app_.settings().look();
    options.width = options.look.pictureWidth;
    options.height = options.look.pictureHeight;
    options.settings = app_.settings().drawSettings();
    if (pictureFont)
        options.settings.fontSizeIndex = kFontPicture;
    return options;
}

// The run mode is set to kRunPictures while drawing and restored afterwards. A page with any table
// copies the first table's text, converted from CP1252. Otherwise one QMimeData carries both an
// SVG and a bitmap of the page, and the clipboard takes it over.
void CViewerView::copy() {
    const int runMode = app_.runMode();
    app_.setRunMode(kRunPictures);
    const int table = painters_.firstTable(page_);
    if (table < 0) {
        const PageExportOptions options = pictureOptions(false);
        auto* data = new QMimeData;
        data->setData("image/svg+xml",
                      renderPageSvg(painters_, report_->document().title(), page_, options, single_));
        data->setImageData(renderPageImage(painters_, page_, options, single_));
        QGuiApplication::clipboard()->setMimeData(data);
    } else {
        const std::string text = tableText(*painters_.painter(table).output());
        QGuiApplication::clipboard()->setText(platform::fromCp1252(QByteArray::fromStdString(text)));
    }
    app_.setRunMode(runMode);
    // Drawing the picture laid the graphs out for it: the screen lays them out again.
    update();
}

// Writes PAGE<n>.SVG, with n zero-based, into the sites folder for each page that has no table,
// and returns how many were written. For example, with three pages where page 1 holds a table, it
// writes PAGE0.SVG and PAGE2.SVG and returns 2. Afterwards page_ is left at the last page drawn.
int CViewerView::writePagePictures() {
    const std::string sites = CViewerApp::directory(TRH_DIR_SITES);
    platform::makeDirectories(sites);
    const PageExportOptions options = pictureOptions(app_.settings().pictureFont());
    int written = 0;
    for (int page = 0; page < pageCount_; ++page) {
        if (painters_.firstTable(page) >= 0)
            continue;
        page_ = page;
        const QByteArray svg = renderPageSvg(painters_, report_->document().title(), page, options);
        // A picture that cannot be written is skipped; the others are still written.
        QSaveFile file(
            QString::fromStdString(platform::joinPath(sites, "PAGE" + std::to_string(page) + ".SVG")));
        // The checks stop at the first failure, so a short write never commits. QSaveFile then
        // discards its temporary file and leaves any earlier PAGE file untouched.
        if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.commit())
            ++written;
    }
    update();
    return written;
}

// The count written is not checked: the exit code is 0 even when no picture was written.
void CViewerView::exportPages() {
    writePagePictures();
    app_.setRunMode(kRunExitAfterPrint);
    app_.postExit(0);
}

} // namespace tilma::outview::app
