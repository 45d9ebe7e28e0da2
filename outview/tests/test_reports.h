/*
 * Builds inputs for the report tests. Bytes appends little-endian integers, doubles and
 * length-prefixed strings to a public byte vector through chained calls, and readInto hands that
 * vector to CViewerDoc::read. graphOutput, fixX, fixY and the annotation helpers fill COutput and
 * Annotation values directly in memory, so no bytes are read. pdfPageCount counts the page objects
 * in a PDF file by searching its text.
 */
#pragma once

#include "tilma/outview/annotations.h"
#include "tilma/outview/report_document.h"

#include "test_files.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Helpers shared by the report tests: report bytes written field by field (independently of the
// document's writer), and graph outputs built in memory.
namespace outview_test {

using namespace tilma::outview;
using tilma::test::fileBytes;
using tilma::test::freshScratchFolder;

class Bytes {
public:
    // Each writer returns *this so calls chain, and values go lowest byte first: u16(0x1234)
    // appends 0x34 then 0x12.
    Bytes& u16(unsigned v) { return little(v, 2); }
    // A negative value becomes its two's-complement unsigned form before splitting, so i32(-1)
    // appends four 0xFF bytes.
    Bytes& i32(std::int32_t v) { return little(std::uint32_t(v), 4); }
    Bytes& f64(double v) {
        // memcpy takes the double's bit pattern unchanged, and those eight bytes are then written
        // lowest first like an integer.
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return little(bits, 8);
    }
    Bytes& str(const std::string& s) {
        // The text goes out as a 16-bit length followed by its bytes, with no terminator; only the
        // low 16 bits of a longer length are written.
        u16(unsigned(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<std::uint8_t>& b) {
        data.insert(data.end(), b.begin(), b.end());
        return *this;
    }
    // Five header texts and the output count.
    Bytes& header(unsigned outputs, const std::string& h0 = "", const std::string& h1 = "",
                  const std::string& h2 = "", const std::string& h3 = "", const std::string& h4 = "") {
        // The output count comes after all five texts, so the order of the chained calls is the
        // record layout.
        return str(h0).str(h1).str(h2).str(h3).str(h4).u16(outputs);
    }
    // The common part of an output record up to the type.
    Bytes& place(unsigned left, unsigned top, unsigned width, unsigned height, unsigned page, unsigned type) {
        return u16(left).u16(top).u16(width).u16(height).u16(page).u16(type);
    }
    // A whole graph record with one value per row per column, given row by row.
    Bytes& graph(unsigned type, unsigned columns, unsigned rows, const std::vector<double>& values,
                 unsigned xStyle = 0, const std::vector<std::string>& labels = {},
                 const std::vector<std::uint8_t>& annotations = {}, unsigned page = 0) {
        // Every graph written here has the same fixed texts and zero-filled fields; only type,
        // page, the column and row counts, xStyle, labels, values and annotations vary.
        place(0, 0, 100, 100, page, type).u16(columns).u16(rows).str("Title").str("Label\tF:x.doc");
        str("Days").str("mm");
        u16(xStyle).f64(0).f64(0).f64(0).f64(0);
        u16(0).f64(0).f64(0).f64(0).f64(0);
        i32(13149 * 1440).u16(1440).u16(0);
        for (unsigned c = 0; c < columns; ++c)
            i32(std::int32_t(0x02000000u | (0x10 * (c + 1)))).u16(10).u16(c % 3);
        // With no columns no row data is written at all, even when rows is nonzero.
        if (columns > 0)
            for (unsigned r = 0; r < rows; ++r) {
                // With bit 0x200 of xStyle set, each row starts with its label; labels.at throws
                // if there are fewer labels than rows.
                if (xStyle & 0x200)
                    str(labels.at(r));
                for (unsigned c = 0; c < columns; ++c)
                    f64(values.at(r * columns + c));
            }
        // The count written is the number of annotation bytes, which follow as they are.
        u16(unsigned(annotations.size()));
        return raw(annotations);
    }

    std::vector<std::uint8_t> data;

private:
    Bytes& little(std::uint64_t v, int n) {
        // Byte i takes bits 8i to 8i+7 of v, so n decides how many bytes are kept.
        for (int i = 0; i < n; ++i)
            data.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
};

inline ReadReport readInto(CViewerDoc& doc, const Bytes& bytes) {
    return doc.read(bytes.data.data(), bytes.data.size());
}

// A graph output of `type` whose columns hold the given rows (each row one value per column).
inline COutput graphOutput(int type, const std::vector<std::vector<double>>& rows, int columnCount) {
    COutput out;
    out.type = type;
    out.columnCount = columnCount;
    out.rowCount = int(rows.size());
    // Rows are flattened one after another, so values holds rowCount times columnCount numbers
    // when every row has columnCount entries.
    out.columns.assign(std::size_t(columnCount), ColumnRecord{});
    for (const auto& row : rows)
        out.values.insert(out.values.end(), row.begin(), row.end());
    // Called after values is filled, so it works on the complete data.
    out.computeColumnExtremes();
    return out;
}

// Fixes both ends of an axis.
inline void fixX(COutput& out, double low, double high) {
    // Both fixed bits are ORed in, leaving any other style bits as they were.
    out.xStyle |= kStyleFixedMinimum | kStyleFixedMaximum;
    out.xMinimum = low;
    out.xMaximum = high;
}
inline void fixY(COutput& out, double low, double high) {
    out.yStyle |= kStyleFixedMinimum | kStyleFixedMaximum;
    out.yMinimum = low;
    out.yMaximum = high;
}

// Annotation records as the models write them.
inline Annotation lineNote(double x1, double y1, double x2, double y2, int style, int width,
                           std::uint32_t colour) {
    Annotation a;
    a.type = kAnnotationLine;
    a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
    a.penStyle = style, a.penWidth = width, a.penColour = colour;
    return a;
}
inline Annotation arrowNote(int type, double from, double to, double at, int size, int heads,
                            std::uint32_t fill) {
    Annotation a;
    a.type = type;
    // A horizontal arrow runs from x1 to x2 at height y1; any other type is taken as vertical,
    // running from y1 to y2 at x1.
    if (type == kAnnotationHorizontalArrow)
        a.x1 = from, a.x2 = to, a.y1 = at;
    else
        a.y1 = from, a.y2 = to, a.x1 = at;
    a.size = size, a.heads = heads, a.brushColour = fill;
    return a;
}
inline Annotation textNote(double x, double y, const std::string& text, int alignment = 0,
                           std::uint32_t colour = 0x02000000, int lineOffset = 0) {
    Annotation a;
    a.type = kAnnotationText;
    a.x1 = x, a.y1 = y, a.text = text;
    a.alignment = alignment, a.textColour = colour, a.lineOffset = lineOffset;
    return a;
}
inline Annotation keyNote(double x, double y, const std::string& text, std::uint32_t fill, int lineOffset = 0,
                          int brushStyle = 0, int hatch = 0) {
    Annotation a;
    a.type = kAnnotationKey;
    a.x1 = x, a.y1 = y, a.text = text;
    a.brushStyle = brushStyle, a.brushColour = fill, a.brushHatch = hatch, a.lineOffset = lineOffset;
    return a;
}

// Pages of a PDF file written by Qt.
inline int pdfPageCount(const std::string& path) {
    // The search includes the newline, so "/Type /Pages" (the page tree) does not match;
    // restarting at at + 1 moves past each match.
    const std::string bytes = fileBytes(path);
    int pages = 0;
    for (auto at = bytes.find("/Type /Page\n"); at != std::string::npos;
         at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    return pages;
}

} // namespace outview_test
