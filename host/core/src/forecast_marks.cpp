// Marking a run's graphs and tables where they rest on forecast weather or estimated leaf wetness.

#include "tilma/host/forecast_marks.h"

#include "tilma/host/output_check.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace tilma::host {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDateAxisStyle = 0x100;
// Annotation positions that stand for the ends of an axis.
constexpr double kAxisMinimum = -1e-80;
constexpr double kAxisMaximum = -2e-80;
constexpr int kDashedPen = 1;
// Pen widths from 2 up are fiftieths of a hundredth of the page: about three pixels on a screen.
constexpr int kSeamPenWidth = 2;
constexpr int kBlack = 0;
constexpr int kSeamColour = 0x02800000; // dark blue, clear on the grey and white plots
constexpr int kAlignTopLeft = 0;
constexpr int kTextRecord = 3;
constexpr std::size_t kTextRecordFixed = 30;
constexpr const char* kForecastMark = " (forecast)";
constexpr const char* kEstimatedWetness = "leaf wetness estimated from humidity";

// "25 Jun 2013 05:00" at the start of a table cell as a date text "2013/06/25 05:00:00".
std::optional<std::string> cellTime(const std::string& cell) {
    int day = 0, year = 0, hour = 0, minute = 0;
    char month[4] = "";
    int used = 0;
    if (std::sscanf(cell.c_str(), "%2d %3s %4d %2d:%2d%n", &day, month, &year, &hour, &minute, &used) != 5 ||
        used != 17)
        return std::nullopt;
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (std::strcmp(month, kMonths[m]) == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d/%02zu/%02d %02d:%02d:00", year, m + 1, day, hour, minute);
            return std::string(text);
        }
    return std::nullopt;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Marks the rows of a table's data file that rest on forecast weather: true when any was marked.
bool markTableRows(const std::string& dataFile, const std::string& forecastFrom) {
    std::string text;
    if (dataFile.empty() || !readText(dataFile, text))
        return false;
    std::string marked;
    bool changed = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        const std::string first = line.substr(0, comma);
        const auto time = cellTime(first);
        if (time && *time >= forecastFrom && first.find(kForecastMark) == std::string::npos) {
            line.insert(first.size(), kForecastMark);
            changed = true;
        }
        marked += line + "\n";
    }
    if (!changed)
        return false;
    // A data file cut by a full disk would be worse than an unmarked one: written beside, then renamed.
    const std::string temporary = dataFile + ".mark";
    std::ofstream out(temporary, std::ios::binary);
    out << marked;
    if (!out.flush() || (out.close(), std::rename(temporary.c_str(), dataFile.c_str()) != 0)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The line after the last of the legend a graph's annotation file hangs from the axes' lower left
// corner (texts at the axis minimum of both axes), which the report lays out clear of the data: a
// note added there joins the legend instead of covering it. 0 without a legend.
int nextLegendLine(const std::string& annotationFile) {
    std::string bytes;
    if (annotationFile.empty() || !readText(annotationFile, bytes))
        return 0;
    int next = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        std::int16_t type = 0, length = 0;
        std::memcpy(&type, bytes.data() + at, 2);
        std::memcpy(&length, bytes.data() + at + 2, 2);
        if (length < 4 || at + static_cast<std::size_t>(length) > bytes.size())
            break;
        if (type == kTextRecord && static_cast<std::size_t>(length) >= kTextRecordFixed) {
            double x = 0, y = 0;
            std::int16_t offset = 0;
            std::memcpy(&x, bytes.data() + at + 4, 8);
            std::memcpy(&y, bytes.data() + at + 12, 8);
            std::memcpy(&offset, bytes.data() + at + 26, 2);
            if (x == kAxisMinimum && y == kAxisMinimum && offset >= 0)
                next = std::max(next, offset + 1);
        }
        at += static_cast<std::size_t>(length);
    }
    return next;
}

} // namespace

std::string forecastLabel(const std::string& forecastFrom) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(forecastFrom.c_str(), "%4d/%2d/%2d %2d:%2d", &year, &month, &day, &hour, &minute) != 5 ||
        month < 1 || month > 12)
        return "Forecast from " + forecastFrom;
    char text[96];
    std::snprintf(text, sizeof text, "Forecast from %02d %s %04d %02d:%02d", day, kMonths[month - 1], year,
                  hour, minute);
    return text;
}

int markRunOutputs(const std::string& outputFile, const std::string& forecastFrom, bool wetnessEstimated) {
    if (forecastFrom.empty() && !wetnessEstimated)
        return 0;
    std::string problem;
    const std::string folder = std::filesystem::path(outputFile).parent_path().string();
    char seamText[32] = "";
    std::snprintf(seamText, sizeof seamText, "%s", forecastFrom.c_str());
    const int seam = forecastFrom.empty() ? -1 : TRH_DateToMinutes(seamText);
    const std::string label = forecastLabel(forecastFrom);
    int changed = 0;
    for (const std::string& name : runDataSets(outputFile, problem)) {
        if (!platform::isPlainFileName(name))
            continue;
        const std::string stem = platform::joinPath(folder, name);
        if (ODS_ReadFile(stem.c_str()) != 1)
            continue;
        const bool timeAxis = (ODS_GetXAxisStyle() & kDateAxisStyle) != 0 && ODS_GetStartDateInterval() > 0;
        if (!timeAxis) {
            if (!forecastFrom.empty() && markTableRows(platform::findPathNoCase(stem + ".ODD"), forecastFrom))
                ++changed;
            continue;
        }
        const double x =
            seam < 0 ? -1 : static_cast<double>(seam - ODS_GetStartDate()) / ODS_GetStartDateInterval();
        const bool seamShown = x > 0 && x < ODS_GetNumPoints();
        if (!seamShown && !wetnessEstimated)
            continue;
        // The legend line is counted before anything is added: the file may be one the model left.
        const int legendLine = nextLegendLine(platform::findPathNoCase(stem + ".ODA"));
        ODS_SetGraphicAnnotations(1);
        // The words join the legend, which the report places clear of the data; the seam's words in
        // the line's colour.
        int line = legendLine;
        if (seamShown) {
            GSA_Line(name.c_str(), x, kAxisMinimum, x, kAxisMaximum, kDashedPen, kSeamPenWidth, kSeamColour);
            GSA_Text(name.c_str(), kAxisMinimum, kAxisMinimum, label.c_str(), kAlignTopLeft, kSeamColour,
                     line++);
        }
        if (wetnessEstimated)
            GSA_Text(name.c_str(), kAxisMinimum, kAxisMinimum, kEstimatedWetness, kAlignTopLeft, kBlack,
                     line);
        ODS_WriteFile(name.c_str());
        ++changed;
    }
    return changed;
}

} // namespace tilma::host
