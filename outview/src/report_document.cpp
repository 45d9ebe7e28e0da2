// The report document as the viewer opens, saves and reloads it.

#include "tilma/outview/report_document.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/message_box.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tilma::outview {

namespace {

// Reads in binary; reaching end of file is normal, so only a failed open or a stream error returns
// false.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

void showMessages(const ReadReport& report) {
    for (const auto& text : report.messages)
        platform::messageBox(nullptr, text.c_str(), kViewerCaption, platform::MB_OK | platform::MB_ICONHAND);
}

void showReadError(const std::string& path) {
    const std::string text = "An unexpected error occurred while reading " + path + ".";
    platform::messageBox(nullptr, text.c_str(), kViewerCaption, platform::MB_OK | platform::MB_ICONHAND);
}

} // namespace

// The stamp is modification time in nanoseconds, inode and size; a change in any of them makes
// reloadIfChanged read the file again.
bool fileStampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    stamp.modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    stamp.size = std::uint64_t(info.st_size);
    return true;
}

// Outputs added here get their column extremes and the document's embedded-drawing flag before
// they are stored.
void CViewerDoc::addOutput(COutput output) {
    output.computeColumnExtremes();
    output.embeddedDrawing = embeddedDrawing_;
    outputs_.push_back(std::move(output));
}

// One past the highest page of any good output, never less than 1: outputs on pages 0 and 2 give
// 3, and a document with no good output still has one page.
int CViewerDoc::pageCount() const {
    int last = -1;
    for (const auto& out : outputs_)
        if (!out.bad)
            last = std::max(last, out.page);
    return std::max(last + 1, 1);
}

// Joins the header texts in the order 3, 2, 0, 1, 4.
std::string CViewerDoc::title() const {
    return headers_[3] + "." + headers_[2] + " on " + headers_[0] + " (" + headers_[1] + ") at " +
           headers_[4];
}

void CViewerDoc::setEmbeddedDrawing(bool on) {
    embeddedDrawing_ = on;
    for (auto& out : outputs_)
        out.embeddedDrawing = on;
}

// The stamp is kept once the bytes are read, even if their content proves bad, so reloadIfChanged
// reacts only to a later change of the file.
bool CViewerDoc::open(const std::string& path) {
    FileStamp stamp;
    std::vector<std::uint8_t> bytes;
    if (!fileStampOf(path, stamp) || !readWholeFile(path, bytes)) {
        showReadError(path);
        return false;
    }
    stamp_ = stamp;
    const ReadReport report = read(bytes.data(), bytes.size());
    showMessages(report);
    return report.ok;
}

bool CViewerDoc::save(const std::string& path, std::string* error) const {
    std::vector<std::uint8_t> bytes;
    if (!write(bytes, error))
        return false;
    if (!platform::replaceFileContent(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        // The message adds the text of errno as the failed replacement left it.
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

CViewerDoc::Reload CViewerDoc::reloadIfChanged(const std::string& path) {
    FileStamp stamp;
    std::vector<std::uint8_t> bytes;
    if (!fileStampOf(path, stamp))
        return Reload::Failed;
    if (stamp == stamp_)
        return Reload::Unchanged;
    if (!readWholeFile(path, bytes))
        return Reload::Failed;
    // Read into a fresh document first: a file caught half-written keeps the report on screen.
    CViewerDoc fresh;
    const ReadReport report = fresh.read(bytes.data(), bytes.size());
    showMessages(report);
    if (!report.ok)
        return Reload::Failed;
    // The new stamp travels with the fresh document, so after the move this document remembers the
    // file it now shows.
    fresh.stamp_ = stamp;
    *this = std::move(fresh);
    return Reload::Reloaded;
}

} // namespace tilma::outview
