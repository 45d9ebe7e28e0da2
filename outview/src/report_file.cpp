// The report file: five header texts, the output count and one record per output, little-endian,
// strings as a 16-bit length and their bytes.

#include "byte_stream.h"
#include "tilma/outview/report_document.h"

#include <algorithm>
#include <new>

namespace tilma::outview {

using detail::ByteReader;
using detail::ByteWriter;

namespace {

// Shown when the headers, the output count or any record runs past the end of the data.
constexpr const char* kUnexpectedFormat = "Unexpected file format.";
// The smallest output record: rectangle, page and type of a bad output.
constexpr std::size_t kSmallestRecord = 12;

// Good records are kept and reading goes on; Bad ones stop reading; Truncated throws away
// everything read so far.
enum class RecordRead { Good, Bad, Truncated };

// Replaces only the first "%i" with the number, as "output %i" with 7 gives "output 7"; no other
// formatting is done.
std::string withNumber(const char* format, long number) {
    std::string text(format);
    const auto at = text.find("%i");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

// Column widths are stored one after another and summed into positions: widths 10, 20, 15 give 10,
// 30, 45. Widths and cells are each checked against the bytes left before anything is reserved for
// them.
void readTablePart(ByteReader& in, COutput& out) {
    const std::size_t columns = std::size_t(out.columnCount);
    const std::size_t cells = columns * std::size_t(out.rowCount);
    if (!in.need(columns * 2))
        return;
    std::int64_t position = 0;
    out.columnPositions.reserve(columns);
    for (std::size_t k = 0; k < columns; ++k) {
        position += in.u16();
        out.columnPositions.push_back(position);
    }
    // Every cell holds at least its flags and its text length: a count that runs past the end of the
    // file is found before anything is reserved for it.
    if (!in.need(cells * 4))
        return;
    out.cellFlags.reserve(cells);
    out.cellTexts.reserve(cells);
    // Stops as soon as the reader fails, leaving fewer cells than the counts ask for; readOutput
    // then reports the record as truncated.
    for (std::size_t i = 0; i < cells && in.ok(); ++i) {
        out.cellFlags.push_back(in.u16());
        out.cellTexts.push_back(in.string(kMaxCellText));
    }
}

// Reads in the order writeGraphPart writes. Each column record takes 8 bytes; each row takes 8
// bytes per column plus, with row labels, at least a 2-byte label length. Values are kept row by
// row, so value (r, c) sits at r * columns + c.
void readGraphPart(ByteReader& in, COutput& out) {
    out.bottomTitle = in.string();
    out.leftTitle = in.string();
    out.xStyle = in.u16();
    out.xMinimum = in.f64();
    out.xMaximum = in.f64();
    out.xMajor = in.f64();
    out.xMinor = in.f64();
    out.yStyle = in.u16();
    out.yMinimum = in.f64();
    out.yMaximum = in.f64();
    out.yMajor = in.f64();
    out.yMinor = in.f64();
    out.startMinutes = in.i32();
    out.intervalMinutes = in.u16();
    out.attachMask = in.u16();
    const std::size_t columns = std::size_t(out.columnCount);
    const std::size_t rows = std::size_t(out.rowCount);
    if (columns > 0 && in.need(columns * 8)) {
        out.columns.resize(columns);
        for (auto& column : out.columns) {
            column.colour = in.u32();
            column.pattern = in.u16();
            column.flags = in.u16();
        }
        const bool labels = out.hasRowLabels();
        if (rows > 0 && in.need(rows * (columns * 8 + (labels ? 2 : 0)))) {
            out.values.reserve(rows * columns);
            if (labels)
                out.rowLabels.reserve(rows);
            for (std::size_t r = 0; r < rows && in.ok(); ++r) {
                if (labels)
                    out.rowLabels.push_back(in.string(kMaxCellText));
                for (std::size_t c = 0; c < columns; ++c)
                    out.values.push_back(in.f64());
            }
        }
    }
    // Extremes and annotations are only taken from a complete record. Extremes out of range mark
    // the output bad, but its annotation block is still read.
    if (!in.ok())
        return;
    out.computeColumnExtremes();
    if (out.extremesOutOfRange())
        out.bad = true;
    in.bytes(in.u16(), out.annotations);
}

// The rectangle is stored as corner and size, and each edge is held to at most 100: left 90 with
// width 30 gives right 100, and bottom never lies above top. A type above kLastGoodType ends the
// record after these 12 bytes.
RecordRead readOutput(ByteReader& in, COutput& out) {
    const int left = in.u16();
    const int top = in.u16();
    const int width = in.u16();
    const int height = in.u16();
    out.left = std::min(left, 100);
    out.top = std::min(top, 100);
    out.right = std::min(left + width, 100);
    out.bottom = std::clamp(top + height, out.top, 100);
    out.page = in.u16();
    out.type = in.u16();
    if (!in.ok())
        return RecordRead::Truncated;
    if (out.type > kLastGoodType) {
        out.bad = true;
        return RecordRead::Bad;
    }
    out.columnCount = in.u16();
    out.rowCount = in.u16();
    out.title = in.string();
    out.links = in.string();
    if (out.type == kTable)
        readTablePart(in, out);
    else
        readGraphPart(in, out);
    if (!in.ok())
        return RecordRead::Truncated;
    return out.bad ? RecordRead::Bad : RecordRead::Good;
}

// Arrays whose sizes disagree with the counts are refused before any of the part is written;
// positions go back to widths, the inverse of readTablePart.
void writeTablePart(ByteWriter& w, const COutput& out) {
    const std::size_t cells = std::size_t(out.columnCount) * std::size_t(out.rowCount);
    if (out.columnPositions.size() != std::size_t(out.columnCount) || out.cellFlags.size() != cells ||
        out.cellTexts.size() != cells) {
        w.fail("table arrays do not match the column and row counts");
        return;
    }
    std::int64_t previous = 0;
    for (const std::int64_t position : out.columnPositions) {
        w.u16(position - previous, "column width");
        previous = position;
    }
    for (std::size_t i = 0; i < cells; ++i) {
        w.u16(out.cellFlags[i], "cell flags");
        w.string(out.cellTexts[i], "cell text");
    }
}

// Writes in readGraphPart's order. With no columns, neither column records nor values are written
// whatever the row count, and with no rows no values, just as the reader skips them.
void writeGraphPart(ByteWriter& w, const COutput& out) {
    w.string(out.bottomTitle, "bottom title");
    w.string(out.leftTitle, "left title");
    w.u16(out.xStyle, "x style");
    w.f64(out.xMinimum);
    w.f64(out.xMaximum);
    w.f64(out.xMajor);
    w.f64(out.xMinor);
    w.u16(out.yStyle, "y style");
    w.f64(out.yMinimum);
    w.f64(out.yMaximum);
    w.f64(out.yMajor);
    w.f64(out.yMinor);
    w.i32(out.startMinutes);
    w.u16(out.intervalMinutes, "interval minutes");
    w.u16(out.attachMask, "attach mask");
    const std::size_t columns = std::size_t(out.columnCount);
    const std::size_t rows = std::size_t(out.rowCount);
    if (columns > 0) {
        if (out.columns.size() != columns) {
            w.fail("column records do not match the column count");
            return;
        }
        for (const auto& column : out.columns) {
            w.u32(column.colour);
            w.u16(column.pattern, "pattern word");
            w.u16(column.flags, "column flags");
        }
        if (rows > 0) {
            const bool labels = out.hasRowLabels();
            if (out.values.size() != rows * columns || (labels && out.rowLabels.size() != rows)) {
                w.fail("values or row labels do not match the column and row counts");
                return;
            }
            for (std::size_t r = 0; r < rows; ++r) {
                if (labels)
                    w.string(out.rowLabels[r], "row label");
                for (std::size_t c = 0; c < columns; ++c)
                    w.f64(out.values[r * columns + c]);
            }
        }
    }
    w.u16(std::int64_t(out.annotations.size()), "annotation block");
    w.bytes(out.annotations);
}

// The inverse of readOutput: edges go back to width and height, and a bad type writes only the
// 12-byte head.
void writeOutput(ByteWriter& w, const COutput& out) {
    w.u16(out.left, "left");
    w.u16(out.top, "top");
    w.u16(out.right - out.left, "width");
    w.u16(out.bottom - out.top, "height");
    w.u16(out.page, "page");
    w.u16(out.type, "output type");
    if (out.type > kLastGoodType)
        return;
    w.u16(out.columnCount, "column count");
    w.u16(out.rowCount, "row count");
    w.string(out.title, "title");
    w.string(out.links, "links");
    if (out.type == kTable)
        writeTablePart(w, out);
    else
        writeGraphPart(w, out);
}

} // namespace

// Reading starts from an empty document with the exit request cleared; if the headers or the count
// are cut short, the headers are emptied and the report is not ok. A count of 1000 with 120 bytes
// left reserves only 11 outputs.
ReadReport CViewerDoc::read(const std::uint8_t* data, std::size_t size) {
    ReadReport report;
    outputs_.clear();
    exitRequested_ = false;
    ByteReader in(data, size);
    for (auto& header : headers_)
        header = in.string();
    const int count = in.u16();
    if (!in.ok()) {
        headers_ = {};
        report.messages.push_back(kUnexpectedFormat);
        return report;
    }
    report.ok = true;
    try {
        // Room for the outputs the file can hold at most; a count beyond that is found while reading.
        outputs_.reserve(std::min<std::size_t>(std::size_t(count), in.remaining() / kSmallestRecord + 1));
    } catch (const std::bad_alloc&) {
        // The count in the message is the one read from the file.
        report.messages.push_back(withNumber("Bad memory allocation.  Trying to create %i outputs", count));
        return report;
    }
    for (int i = 0; i < count; ++i) {
        COutput out;
        // Each output takes the document's embedded-drawing flag before its record is read.
        out.embeddedDrawing = embeddedDrawing_;
        const RecordRead result = readOutput(in, out);
        // A truncated record discards every output, even those read fine before it, along with the
        // headers.
        if (result == RecordRead::Truncated) {
            outputs_.clear();
            headers_ = {};
            report.ok = false;
            report.messages.push_back(kUnexpectedFormat);
            return report;
        }
        // A bad record is stored first, so a bad first output stays in the document, while a later
        // one is dropped by the resize, keeping the i outputs before it.
        outputs_.push_back(std::move(out));
        if (result == RecordRead::Bad) {
            report.messages.push_back(
                withNumber("Bad File at output number %i. Model configuration may not be "
                           "available to display the results. See Help.",
                           i + 1));
            // From a bad output on nothing can be shown. A bad first output closes the viewer, so the
            // records after it are not read either.
            if (i > 0)
                outputs_.resize(std::size_t(i));
            else
                exitRequested_ = report.exitRequested = true;
            break;
        }
    }
    return report;
}

// Serialises from scratch in read's order; error is filled only when the writer failed and a place
// for it was given.
bool CViewerDoc::write(std::vector<std::uint8_t>& bytes, std::string* error) const {
    bytes.clear();
    ByteWriter w(bytes);
    for (const auto& header : headers_)
        w.string(header, "header text");
    w.u16(std::int64_t(outputs_.size()), "output count");
    for (const auto& out : outputs_)
        writeOutput(w, out);
    if (!w.ok() && error)
        *error = w.error();
    return w.ok();
}

} // namespace tilma::outview
