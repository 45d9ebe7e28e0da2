#pragma once

#include "tilma/outview/report_document.h"

#include <QObject>
#include <QString>

#include <string>

// A report open in the viewer: the document, the file it came from, and the signals that keep every
// view of it up to date.
namespace tilma::outview::app {

class OpenReport : public QObject {
    Q_OBJECT
public:
    explicit OpenReport(std::string path, QObject* parent = nullptr)
        : QObject(parent), path_(std::move(path)) {}

    CViewerDoc& document() { return document_; }
    const CViewerDoc& document() const { return document_; }
    // The report file; empty for a new report not saved yet.
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    // The document's title as the windows show it.
    QString title() const;

    // Reads the file again when it changed on disk since it was read; every view then rebuilds.
    void reloadIfChanged();

signals:
    // The document was read again: views build their painters anew.
    void reread();
    // Something every view of the document shows has changed.
    void redrawRequested();

private:
    std::string path_;
    CViewerDoc document_;
};

} // namespace tilma::outview::app
