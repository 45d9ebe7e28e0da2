// Start-up, the open operation, settings changes and the printer settings of the viewer.

#include "viewer_app.h"

#include "help_pages.h"
#include "main_frame.h"
#include "report_view.h"

#include "MODSVC32.h"
#include "tilma/platform/help_viewer.h"
#include "tilma/platform/message_box.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <cstdio>

namespace tilma::outview::app {

namespace {

bool printsPage(int runMode) {
    return runMode >= 1 && runMode <= 9;
}

} // namespace

CViewerApp::CViewerApp() = default;

CViewerApp::~CViewerApp() = default;

void CViewerApp::start(const ViewerCommandLine& line) {
    settings_.load();
    frame_ = std::make_unique<CMainFrame>(*this);
    if (!line.file.empty()) {
        const OpenRequest request = splitOpenText(line.file);
        runMode_ = request.runMode;
        CViewerView* view = openFile(request.path);
        if (!view && runMode_ != kRunInteractive) {
            // Nothing to print or draw: a viewer started for that alone would wait unseen for ever.
            postExit(2);
            return;
        }
        // A page the report does not have would print as a blank page that looks like success.
        if (view && printsPage(runMode_) && runMode_ > view->report().document().pageCount()) {
            std::fprintf(stderr, "OUTVIEW32: %s: the report has no page %d\n", request.path.c_str(),
                         runMode_);
            postExit(3);
            return;
        }
    }
    if (printsPage(runMode_))
        QTimer::singleShot(0, this, [this] {
            if (CViewerView* view = frame_->activeView())
                view->print();
        });
    else if (runMode_ == kRunPictures)
        QTimer::singleShot(0, this, [this] {
            if (CViewerView* view = frame_->activeView())
                view->exportPages();
        });
    if (runMode_ != kRunInteractive)
        return; // the main window stays hidden
    if (line.placed()) {
        frame_->setGeometry(line.left, line.top, line.width, line.height);
        frame_->show();
    } else {
        frame_->showMaximized();
    }
}

CViewerView* CViewerApp::openFile(const std::string& path) {
    if (!frame_)
        return nullptr;
    if (CViewerView* view = frame_->findView(path)) {
        view->report().reloadIfChanged();
        if (QWidget* window = view->parentWidget())
            window->setFocus();
        return view;
    }
    auto report = std::make_shared<OpenReport>(
        QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    if (!report->document().open(path))
        return nullptr;
    settings_.addRecentFile(report->path());
    CViewerView* view = frame_->addView(report);
    // A damaged first output closes the viewer; a run with a suffix says so in its exit code, as
    // MPRRENDER does.
    if (report->document().exitRequested()) {
        if (runMode_ != kRunInteractive)
            std::fprintf(stderr, "OUTVIEW32: %s: the report's first output is damaged\n", path.c_str());
        postExit(runMode_ != kRunInteractive ? 2 : 0);
    }
    return view;
}

void CViewerApp::openHandedOver(const QString& openText) {
    if (!frame_)
        return;
    frame_->bringToFront();
    const OpenRequest request = splitOpenText(openText.toStdString());
    if (request.path.empty())
        return;
    CViewerView* view = openFile(request.path);
    if (!view)
        return;
    // This viewer is in use: it carries out the request and stays open.
    if (printsPage(request.runMode)) {
        view->showPage(request.runMode - 1);
        view->printDirect();
    } else if (request.runMode == kRunPictures) {
        view->writePagePictures();
    }
}

void CViewerApp::changeSetting(void (ViewerSettings::*setter)(int), int value) {
    (settings_.*setter)(value);
    emit settingsChanged();
}

QPrinter& CViewerApp::printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool CViewerApp::noPrinter() {
    return QPrinterInfo::availablePrinterNames().isEmpty();
}

std::string CViewerApp::directory(int code) {
    char folder[1024];
    TRH_GetTILMADir(code, folder, sizeof folder);
    return folder;
}

void CViewerApp::postExit(int code) {
    emit exitRequested(code);
}

void CViewerApp::showHelpContents() {
    if (!openHelpTopic(kViewerHelpFile, kContentsTopic))
        platform::messageBox(frame_.get(),
                             platform::missingHelpMessage(kViewerHelpFile, kContentsTopic).c_str(),
                             kViewerCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace tilma::outview::app
