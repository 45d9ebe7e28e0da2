/*
 * Converts the document title from Windows-1252 for display, and signals reread only after a saved
 * report was actually read again.
 */
#include "open_report.h"

#include "tilma/platform/qt_bridge.h"

namespace tilma::outview::app {

QString OpenReport::title() const {
    return platform::fromCp1252(QByteArray::fromStdString(document_.title()));
}

void OpenReport::reloadIfChanged() {
    if (!path_.empty() && document_.reloadIfChanged(path_) == CViewerDoc::Reload::Reloaded)
        emit reread();
}

} // namespace tilma::outview::app
