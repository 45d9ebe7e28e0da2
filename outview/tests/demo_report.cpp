/*
 * Builds the demo reports used by the tests and the viewer. Each helper fills one COutput with
 * made-up hourly or daily rows, styles, colours and annotations, then places it on a page.
 * demoReport adds four graphs over two pages. viewerDemoReport starts from that report and
 * rebuilds it in a new order, adding a risk graph and a table. The order of addOutput calls
 * matters, because the attach masks name outputs by their index.
 */
#include "demo_report.h"

#include "MODSVC32.h"
#include "test_reports.h"

#include "tilma/outview/table_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace outview_test {

namespace {

constexpr std::uint32_t kRed = 0x020000C0;
constexpr std::uint32_t kBlue = 0x02C06000;
constexpr std::uint32_t kGreen = 0x0200A000;
constexpr std::uint32_t kOrange = 0x000080FF | 0x02000000;
constexpr std::uint32_t kNavy = 0x02800000;

// Works on a copy and sets the rectangle from a corner and a size, together with the page.
COutput placed(COutput out, int left, int top, int width, int height, int page) {
    out.left = left, out.top = top, out.right = left + width, out.bottom = top + height;
    out.page = page;
    return out;
}

int minutesOf(const char* date) {
    return TRH_DateToMinutes(date);
}

// Four days of hourly readings.
COutput temperatureGraph() {
    std::vector<std::vector<double>> rows;
    for (int h = 0; h < 96; ++h) {
        // A 24-hour sine wave peaking where h % 24 is 15, plus a drift of 0.03 per hour.
        const double temperature = 11 + 6 * std::sin((h % 24 - 9) * M_PI / 12) + h * 0.03;
        // 14.5 for hours 30 to 51, the 22 rows of the wet spell; the -99 code everywhere else.
        const double wetness = (h >= 30 && h < 52) ? 14.5 : -99; // missing outside the wet spell
        rows.push_back({temperature, wetness});
    }
    COutput out = graphOutput(kLineGraph, rows, 2);
    out.title = "Temperature and Wet Hours";
    out.bottomTitle = "Date";
    out.leftTitle = "Degrees C";
    out.xStyle = kStyleDateAxis;
    fixY(out, 0, 20);
    out.startMinutes = minutesOf("2005/04/20 00:00:00");
    out.intervalMinutes = 60;
    // Bit 1 names output index 1, which is rainGraph, because demoReport adds it second.
    out.attachMask = 0x2; // the graph below follows this one's zoom
    out.columns[0] = {kRed, 60, kColumnThickLine};
    out.columns[1] = {kBlue, 0, kColumnThickLine};
    out.columns[1].pattern = 120;
    std::vector<std::uint8_t>& notes = out.annotations;
    appendAnnotation(notes, textNote(kAtAxisMinimum, kAtAxisMaximum, " Conidia", 0, kNavy, 0));
    appendAnnotation(notes, textNote(kAtAxisMinimum, kAtAxisMaximum, " Ascospore Light", 0, kGreen, 1));
    // The arrow runs over points 30 to 52 at height 17, spanning the wet spell. The text below it
    // sits at 41, the middle of that span.
    appendAnnotation(notes, arrowNote(kAnnotationHorizontalArrow, 30, 52, 17, 2, 3, 0x020000FF));
    appendAnnotation(notes, textNote(41, 17, "Infection period", 14, 0x02000000, 0));
    // A line from 0 to 20 at point 72 crosses the whole fixed y range.
    appendAnnotation(notes, lineNote(72, 0, 72, 20, 2, 0, 0x02FF0000));
    appendAnnotation(notes, textNote(72, 2, " Spray", 0, 0x02FF0000, 0));
    return placed(out, 0, 0, 100, 55, 0);
}

COutput rainGraph() {
    std::vector<std::vector<double>> rows;
    for (int h = 0; h < 96; ++h) {
        // Wetness is 100 in the spell, 60 in hours 26 to 55 outside it, and 10 elsewhere. Divided
        // by 50 below, these become 2, 1.2 and 0.2.
        const double wetness = (h >= 30 && h < 52) ? 100 : (h >= 26 && h < 56 ? 60 : 10);
        const double rain = (h >= 30 && h < 40) ? 0.4 + 0.3 * std::sin(h) : (h == 45 ? 1.2 : 0);
        rows.push_back({wetness / 50, rain});
    }
    COutput out = graphOutput(kLineBarGraph, rows, 2);
    out.title = "Leaf Wetness and Rain";
    out.bottomTitle = "Date";
    out.leftTitle = "mm";
    out.xStyle = kStyleDateAxis;
    out.startMinutes = minutesOf("2005/04/20 00:00:00");
    out.intervalMinutes = 60;
    out.columns[0] = {kGreen, 40, kColumnThickLine};
    out.columns[1] = {kBlue, 20, kColumnBarBorder};
    // Sits under the temperature graph: top 55, height 45, reaching 100.
    return placed(out, 0, 55, 100, 45, 0);
}

COutput sporeGraph() {
    const std::vector<std::vector<double>> rows = {{12, 5, 2},  {30, 14, 6}, {46, 20, 11},
                                                   {25, 18, 9}, {10, 8, 15}, {4, 3, 7}};
    // The largest row sum, 46 + 20 + 11 = 77, sets the top of the stacked bars.
    COutput out = graphOutput(kStackedBarGraph, rows, 3);
    out.title = "Ascospores per Week";
    out.bottomTitle = "Week";
    out.leftTitle = "Spores";
    out.xStyle = kStyleRowLabels;
    out.rowLabels = {"w14", "w15", "w16", "w17", "w18", "w19"};
    out.columns[0] = {kNavy, 25, kColumnBarBorder};
    out.columns[1] = {kOrange, 25, kColumnBarBorder};
    out.columns[2] = {kGreen, 25, kColumnBarBorder};
    appendAnnotation(out.annotations, keyNote(4, kAtAxisMaximum, "Mature", kNavy, 0));
    appendAnnotation(out.annotations, keyNote(4, kAtAxisMaximum, "Ejected", kOrange, 1));
    appendAnnotation(out.annotations, keyNote(4, kAtAxisMaximum, "Trapped", kGreen, 2, 2, 5));
    return placed(out, 0, 0, 50, 100, 1);
}

COutput climbHangGraph() {
    std::vector<std::vector<double>> rows;
    for (int d = 0; d < 30; ++d) {
        // These formulas match those of readingsTable, so its first 30 rows show the same rain and
        // wet hours.
        const double rain = std::max(0.0, 8 * std::sin(d * 0.7) + 2);
        const double wet = std::max(0.0, 6 + 5 * std::cos(d * 0.45));
        rows.push_back({rain, wet});
    }
    COutput out = graphOutput(kClimbHangGraph, rows, 2);
    out.title = "Rain and Wet Hours per Day";
    out.bottomTitle = "Date";
    out.leftTitle = "mm / hours";
    out.xStyle = kStyleDateAxis;
    // Wet hours stay between 1 and 11 (6 ± 5), inside this fixed range.
    fixY(out, 0, 24);
    out.startMinutes = minutesOf("2005/04/01 00:00:00");
    out.intervalMinutes = 1440;
    out.columns[0] = {kBlue, 30, 0};
    out.columns[1] = {kGreen, 30, kColumnBarBorder};
    // A vertical arrow takes y1, y2 and then x: it runs from 20 down to 12 at x 16.5. The "Risk"
    // text sits just above it at 20.3.
    appendAnnotation(out.annotations, arrowNote(kAnnotationVerticalArrow, 20, 12, 16.5, 20, 2, 0x020000FF));
    appendAnnotation(out.annotations, textNote(16.5, 20.3, "Risk", 14, 0x02000000, 0));
    return placed(out, 50, 0, 50, 100, 1);
}

// Infection risk over the same four days, as a climb & hang graph of risk and dry hours.
COutput riskGraph() {
    std::vector<std::vector<double>> rows;
    for (int h = 0; h < 96; ++h) {
        // Risk climbs 3.5 per hour through the spell, reaching 20 + 21 * 3.5 = 93.5 at hour 51,
        // within the fixed 0 to 100. Dry hours are 0 in the spell and 25 outside it.
        const double risk = (h >= 30 && h < 52) ? 20 + (h - 30) * 3.5 : 5;
        rows.push_back({risk, (h >= 30 && h < 52) ? 0.0 : 25.0});
    }
    COutput out = graphOutput(kClimbHangGraph, rows, 2);
    out.title = "Infection Risk";
    out.bottomTitle = "Date";
    out.leftTitle = "Index";
    out.xStyle = kStyleDateAxis;
    fixY(out, 0, 100);
    out.startMinutes = minutesOf("2005/04/20 00:00:00");
    out.intervalMinutes = 60;
    out.columns[0] = {kRed, 0, 0};
    out.columns[1] = {kOrange, 0, 0};
    // Not placed here; viewerDemoReport gives it its rectangle.
    return out;
}

COutput readingsTable() {
    COutput out;
    out.type = kTable;
    out.title = "Daily Readings, Long Acre";
    const std::vector<std::string> heads = {"Date",
                                            "Rain mm",
                                            "Wet hours",
                                            "Mean \xB0"
                                            "C",
                                            "Risk",
                                            "Action"};
    out.columnCount = int(heads.size());
    // Each value is a column's right edge; its left edge is the previous column's right edge, or
    // 0. The table is 88 units wide.
    out.columnPositions = {12, 22, 33, 43, 52, 88};
    const auto add = [&out](const std::string& text, int flags) {
        out.cellTexts.push_back(text);
        out.cellFlags.push_back(flags);
    };
    for (const auto& h : heads)
        add(h, kCellBold | kCellCentred | kCellOpaque | kCellTopEdge | kCellBottomEdge);
    for (int d = 0; d < 40; ++d) {
        // The day wraps after 30, so rows 30 to 39 fall in the following month.
        const int day = 1 + d % 30, month = 4 + d / 30;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/2005", day, month);
        const double rain = std::max(0.0, 8 * std::sin(d * 0.7) + 2);
        const double wet = std::max(0.0, 6 + 5 * std::cos(d * 0.45));
        const bool risk = wet > 9;
        char numbers[3][16];
        std::snprintf(numbers[0], 16, "%.1f", rain);
        std::snprintf(numbers[1], 16, "%.0f", wet);
        std::snprintf(numbers[2], 16, "%.1f", 10 + 4 * std::sin(d * 0.2));
        add(date, kCellFixedFont | kCellItalic);
        add(numbers[0], kCellAlignRight);
        add(numbers[1], kCellAlignRight);
        add(numbers[2], kCellAlignRight);
        add(risk ? "High" : "Low", kCellCentred | (risk ? kCellBold : 0));
        add(risk ? "Spray within 48 hours of the wet spell" : "", risk ? kCellItalic : 0);
    }
    // The heading row plus 40 data rows. The 246 texts and flags must equal rowCount times
    // columnCount, or tableIsWhole fails and no cells are drawn.
    out.rowCount = 41;
    return placed(out, 0, 0, 100, 100, 1);
}

} // namespace

CViewerDoc viewerDemoReport() {
    CViewerDoc doc = demoReport();
    // Copies the four graphs out and clears the document, so the outputs can be re-added in the
    // order the masks need.
    std::vector<COutput> outputs = doc.outputs();
    doc.clearOutputs();
    COutput temperature = placed(outputs[0], 0, 0, 100, 36, 0);
    // Bits 1 and 2 name rain and risk, the next two outputs added below.
    temperature.attachMask = 0x6; // the graphs below follow this one's zoom
    // Captions and their targets alternate, separated by tabs.
    temperature.links = "Apple scab help\tH0123SCAB.HLP\tSpray leaflet\tF0001SCAB.DOC\tWeather "
                        "service\thttps://example.org/weather";
    COutput rain = placed(outputs[1], 0, 36, 100, 32, 0);
    rain.links = "Rain gauge notes\tF0002GAUGE.DOC";
    COutput risk = placed(riskGraph(), 0, 68, 100, 32, 0);
    risk.links = "Infection periods\tH0045SCAB.HLP";
    doc.addOutput(temperature);
    doc.addOutput(rain);
    doc.addOutput(risk);
    // The table becomes output 3, alone on page 1.
    doc.addOutput(readingsTable());
    COutput spores = outputs[2], hang = outputs[3];
    // Moved to page 2 because the table now takes page 1.
    spores.page = hang.page = 2;
    doc.addOutput(spores);
    doc.addOutput(hang);
    return doc;
}

CViewerDoc demoReport() {
    CViewerDoc doc;
    // Header texts fill indices 0 to 4.
    doc.setHeaderText(0, "2005/04/24 08:00:00");
    doc.setHeaderText(1, "Home Farm");
    doc.setHeaderText(2, "SCABMOD");
    doc.setHeaderText(3, "Bramley, Long Acre");
    doc.setHeaderText(4, "2005/04/24 08:05:12");
    // The temperature graph is added first and the rain graph second, so the temperature graph's
    // mask 0x2 reaches the rain graph.
    doc.addOutput(temperatureGraph());
    doc.addOutput(rainGraph());
    doc.addOutput(sporeGraph());
    doc.addOutput(climbHangGraph());
    return doc;
}

} // namespace outview_test
