#include "output_lines.h"

#include "MODSVC32.h"
#include "tilma/orchard/text_file.h"

#include <optional>

namespace tilma::psyllid {

namespace {

constexpr double kNoLine = -99;
constexpr int kLastSprayGraphDay = 270;

std::string scientific(double value) {
    return orchard::scientific(value, 23, 14, 4);
}

std::string dateOfDay(int year, int day) {
    char date[32] = "";
    TRH_SetDateFromYearStart(year, date, day);
    char formatted[32] = "";
    TRH_GetFormattedDate(formatted, date);
    return formatted;
}

// One temperature column: seven characters, two decimals.
std::string temperature(double value) {
    return orchard::fixed(value, 7, 2);
}

// A series' three temperature columns from its running smoothed mean. A day without a minimum (the
// preset of a day not read, or the archive's -999 for a day nothing served) shows -99 for the
// minimum and the mean and leaves the smoothed mean as it was, so that gaps do not drag it to 0 deg C.
std::string temperatureColumns(double maximum, double minimum, std::optional<double>& smoothed) {
    std::string line = temperature(maximum > kNoLine ? maximum : kNoLine);
    if (minimum >= 99 || minimum <= kNoLine)
        return line + "," + temperature(kNoLine) + "," + temperature(kNoLine);
    const double mean = (maximum + minimum) / 2;
    if (!smoothed)
        smoothed = mean;
    smoothed = 0.2 * mean + 0.8 * *smoothed;
    return line + "," + temperature(minimum) + "," + temperature(*smoothed);
}

} // namespace

std::string graphLine(const std::vector<double>& values, int source) {
    // Half the columns hold no line: their text is written once.
    const std::string noLine = scientific(kNoLine);
    std::string line;
    for (const bool backupColumn : {false, true})
        for (const double value : values) {
            const bool shown = source == kSourceChanges || (source == kBackup) == backupColumn;
            if (!line.empty())
                line += ',';
            line += shown ? scientific(value) : noLine;
        }
    return line;
}

std::string sprayLine(int day, int code) {
    if (day > kLastSprayGraphDay)
        return "0,0";
    switch (code) {
    case kBroadSpectrum:
        return "1,0";
    case kSelectiveSpray:
        return "0,1";
    default:
        return "0,0";
    }
}

std::vector<std::string> recommendationLines(const std::vector<SprayRun>& runs, int year) {
    std::vector<std::string> lines = {"Recommendations,31,Dates,31"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SprayRun& run = runs[i];
        const char* flags = i + 1 == runs.size() ? "11" : "3";
        lines.push_back(std::string(run.code == kBroadSpectrum ? "Broad Spectrum" : "Selective Spray") + "," +
                        flags + "," + dateOfDay(year, run.first) + " To " + dateOfDay(year, run.end) + "," +
                        flags);
    }
    return lines;
}

std::vector<std::string> temperatureLines(const TemperatureSeries& series) {
    std::vector<std::string> lines;
    std::optional<double> recorded;
    std::optional<double> backup;
    for (int day = 1; day <= kDaysInYear; ++day)
        lines.push_back(
            temperatureColumns(series.recordedMaximum[day], series.recordedMinimum[day], recorded) + "," +
            temperatureColumns(series.backupMaximum[day], series.backupMinimum[day], backup));
    return lines;
}

std::string diagnosticLine(int day, const StageCurves& curves, int code) {
    std::string line = orchard::format("%4d", day);
    for (const DaySeries* series : curves.all())
        line += orchard::fixed((*series)[day], 12, 4);
    return line + orchard::format("%4d", code);
}

} // namespace tilma::psyllid
