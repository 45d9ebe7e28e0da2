#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One output of a report: a graph or a table placed on a page. The document owns its outputs; the
// painters read them. Texts are Windows-1252 bytes.
namespace tilma::outview {

// Output type codes.
inline constexpr int kLineGraph = 0;
inline constexpr int kClusterBarGraph = 7;
inline constexpr int kStackedBarGraph = 8;
inline constexpr int kClimbHangGraph = 16;
inline constexpr int kLineBarGraph = 17;
inline constexpr int kTable = 100;
// Types above this one mark an output the viewer cannot show; their records end after the type.
inline constexpr int kLastGoodType = 300;

// Bits of the x and y style words.
inline constexpr int kStyleHideLabels = 0x1;
inline constexpr int kStyleHideGrid = 0x2;
inline constexpr int kStyleFixedMinimum = 0x4;
inline constexpr int kStyleFixedMaximum = 0x8;
inline constexpr int kStyleZoomKeepsMinimum = 0x40;
inline constexpr int kStyleZoomKeepsMaximum = 0x80;
inline constexpr int kStyleDateAxis = 0x100;
inline constexpr int kStyleRowLabels = 0x200;

// Bits of a column record's flags.
inline constexpr int kColumnThickLine = 0x1;
inline constexpr int kColumnBarBorder = 0x2;

// Value codes: a missing value, and (in some graphs) a value that fell back to zero.
inline constexpr double kMissingValue = -99.0;
inline constexpr double kFallenValue = -98.0;

// Column extremes of a column without any value.
inline constexpr double kEmptyColumnMinimum = 1e10;
inline constexpr double kEmptyColumnMaximum = -1e10;

// Cell texts and row labels keep at most this many bytes.
inline constexpr std::size_t kMaxCellText = 999;

struct ColumnRecord {
    std::uint32_t colour = 0x02000000; // 0x02BBGGRR
    int pattern = 0;                   // thin pen style, thick pen width, or bar gap in percent
    int flags = 0;                     // kColumnThickLine, kColumnBarBorder
};

struct COutput {
    // Rectangle on the page in percent (0-100) and the page (0-based).
    int left = 0, top = 0, right = 100, bottom = 100;
    int page = 0;
    int type = kLineGraph;
    int columnCount = 0; // graphs: data columns; tables: columns
    int rowCount = 0;    // graphs: points; tables: rows
    std::string title;
    std::string links; // tab-separated label / target pairs

    // Graphs.
    std::string bottomTitle, leftTitle;
    int xStyle = 0, yStyle = 0;
    double xMinimum = 0, xMaximum = 0, xMajor = 0, xMinor = 0;
    double yMinimum = 0, yMaximum = 0, yMajor = 0, yMinor = 0;
    std::int32_t startMinutes = 0;
    int intervalMinutes = 0;
    int attachMask = 0; // bit n: output n follows this output's x-axis zoom
    std::vector<ColumnRecord> columns;
    std::vector<std::string> rowLabels; // only with kStyleRowLabels
    std::vector<double> values;         // rowCount x columnCount, row by row
    std::vector<double> columnMinimum, columnMaximum;
    std::vector<std::uint8_t> annotations; // graphic annotation records as stored

    // Tables.
    std::vector<std::int64_t> columnPositions; // cumulative right edges, in column units
    std::vector<int> cellFlags;                // rowCount x columnCount, row by row
    std::vector<std::string> cellTexts;        // rowCount x columnCount, row by row

    bool bad = false;
    bool embeddedDrawing = false;

    bool isTable() const { return type == kTable; }
    bool isGraph() const { return type != kTable && type <= kLastGoodType; }
    bool hasRowLabels() const { return (xStyle & kStyleRowLabels) != 0; }
    double value(int row, int column) const { return values[std::size_t(row) * columnCount + column]; }
    int cellFlag(int row, int column) const { return cellFlags[std::size_t(row) * columnCount + column]; }
    const std::string& cellText(int row, int column) const {
        return cellTexts[std::size_t(row) * columnCount + column];
    }

    // Sets the per-column minimum and maximum over all rows, leaving out missing and fallen values;
    // a column without any value gets kEmptyColumnMinimum and kEmptyColumnMaximum.
    void computeColumnExtremes();
    // True when the extremes of the last column lie beyond +-1e10: such a graph cannot be drawn.
    bool extremesOutOfRange() const;
};

} // namespace tilma::outview
