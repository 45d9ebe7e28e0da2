#pragma once

#include "tilma/outview/output.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The report document: five header texts and the outputs of a report file (.MPR), read from and
// written to that file, and reloaded when the file changes on disk.
namespace tilma::outview {

// Caption of every message the document shows.
inline constexpr const char* kViewerCaption = "TILMA Report Viewer";

// What one reading of a report file found.
struct ReadReport {
    bool ok = false;                   // false: the file is damaged and the document stays unopened
    std::vector<std::string> messages; // texts to show the user, in order
    bool exitRequested = false;        // the first output was bad: the viewer closes
};

// Identity of a file's contents on disk: it changes whenever the file is rewritten or replaced.
struct FileStamp {
    std::int64_t modified = 0; // nanoseconds
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

class CViewerDoc {
public:
    enum class Reload { Unchanged, Reloaded, Failed };

    // Header texts 0-4 (run time, field, model ... as the report compiler chose them).
    const std::string& headerText(int index) const { return headers_.at(index); }
    void setHeaderText(int index, std::string text) { headers_.at(index) = std::move(text); }

    int outputCount() const { return int(outputs_.size()); }
    const COutput& output(int index) const { return outputs_.at(index); }
    const std::vector<COutput>& outputs() const { return outputs_; }
    // Appends an output built in memory (a report compiler's way of filling a document). The column
    // extremes are computed here.
    void addOutput(COutput output);
    void clearOutputs() { outputs_.clear(); }

    // Largest page among outputs that are not bad, plus 1; 1 without such outputs.
    int pageCount() const;
    // header 3 "." header 2 " on " header 0 " (" header 1 ") at " header 4.
    std::string title() const;

    // Set while the document is drawn as an embedded picture; copied into every output read.
    bool embeddedDrawing() const { return embeddedDrawing_; }
    void setEmbeddedDrawing(bool on);

    // Reads a report file's bytes into this document, replacing what it held. Never reads outside
    // `data`; a damaged file gives ok = false and leaves the document empty.
    ReadReport read(const std::uint8_t* data, std::size_t size);
    // The report file's bytes for this document. Fails (false, with a reason) when a count or text
    // does not fit its field or the arrays do not match the counts.
    bool write(std::vector<std::uint8_t>& bytes, std::string* error = nullptr) const;

    // Opens a report file: reads it, records its stamp and shows every message of the reading in a
    // message box. False when the file cannot be read or is damaged (the document is then empty).
    bool open(const std::string& path);
    // True when the last reading asked the viewer to close (its first output was bad).
    bool exitRequested() const { return exitRequested_; }
    // Writes the document to `path` (through a temporary file, so a failed save leaves the old file).
    bool save(const std::string& path, std::string* error = nullptr) const;

    // When the file's stamp differs from the one recorded at the last reading, reads it again and
    // clears the embedded-drawing flag. A file that cannot be opened, or a new file that is damaged,
    // leaves the document as it was.
    Reload reloadIfChanged(const std::string& path);
    const FileStamp& fileStamp() const { return stamp_; }

private:
    std::array<std::string, 5> headers_;
    std::vector<COutput> outputs_;
    bool embeddedDrawing_ = false;
    bool exitRequested_ = false;
    FileStamp stamp_;
};

// The stamp of a file on disk; false when it cannot be examined.
bool fileStampOf(const std::string& path, FileStamp& stamp);

} // namespace tilma::outview
