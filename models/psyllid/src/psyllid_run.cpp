/*
 * Runs the pear psyllid model for one year and writes every output the host shows. runPsyllid
 * reads the year's temperatures, steps the population, scales its curves with postProcess, and
 * derives spray codes from the scaled curves. Output then goes to the current directory, which is
 * switched to the Sites folder first. writeGraphs resets the output record list under the stem and
 * must run before the other writers, which only add records to it. Each writer follows the same
 * pattern: write name.ODD with the data lines, describe the data set between ODS_Open and
 * ODS_WriteFile, then record it with ODM_WriteRecord.
 */
#include "psyllid_run.h"

#include "TILMADB32.h"
#include "output_lines.h"
#include "population.h"
#include "spray_periods.h"
#include "temperatures.h"
#include "tilma/orchard/text_file.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace tilma::psyllid {

namespace {

constexpr char kProduct[] = "VERMALT";
constexpr char kHelpFile[] = "VERMALT.CHM";
constexpr int kLevelField = 2;
constexpr int kTypeWholeNumber = 2;
constexpr int kTypeYesNo = 4;
constexpr char kAutoYear[] = "VermaltAutoYear";
constexpr char kYear[] = "VermaltYear";
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr int kAnswerBuffer = 101;
constexpr int kStemBuffer = 101; // the stem is kept to 100 characters
constexpr int kSiteNameBuffer = 50;

// Colours as palette-relative values 0x02BBGGRR.
constexpr int kGreen = 0x02007700;
constexpr int kBlue = 0x02FF0000;
constexpr int kRed = 0x020000FF;
constexpr int kTeal = 0x02777700;
constexpr int kMagenta = 0x02FF00FF;
constexpr double kAxisMinimum = -1E-80;

constexpr int kGraphPoints = 366;
constexpr int kDailyXAxis = 257;
constexpr int kSprayXAxis = 256;
// The y axis from 0 with its scale and tick marks; zooming keeps both ends. The populations are
// relative: each series in percent of its peak over the year. The spray graph (1 on a suitable day) is
// too low for a title beside its scale.
constexpr int kPopulationYAxis = 196;
constexpr char kPopulationScale[] = "% of peak";
constexpr char kSprayScale[] = "";
constexpr int kThickPattern = 100;
constexpr int kThinPattern = 2;

// Returns an empty string when TDB_QuickInfo does not report 1, so an empty answer stands both for
// an unanswered question and for a failed read.
std::string answer(const char* key) {
    char text[kAnswerBuffer] = "";
    if (TDB_QuickInfo(kLevelField, key, text, sizeof text) != 1)
        return {};
    return text;
}

// A graph's data set description, opened under the field's name for the run's year.
void openGraph(const std::string& siteName, const char* title, int sets, int year, int xAxis, int attach,
               const char* scale = kPopulationScale) {
    ODS_Open(siteName.c_str());
    ODS_SetGraphTitle(title);
    ODS_SetLeftTitle(scale);
    ODS_SetNumPoints(kGraphPoints);
    ODS_SetNumSets(sets);
    ODS_SetYear(year);
    ODS_SetXAxisStyle(xAxis);
    ODS_SetYAxisStyle(kPopulationYAxis);
    ODS_SetAttachXAxis(attach);
}

// A pattern of 0 leaves the set's pattern as the library has it, rather than setting it.
void styleSet(int set, int colour, bool thick, int pattern) {
    ODS_SetColumnColour(set, colour);
    ODS_SetColumnThickLines(set, thick ? 1 : 0);
    if (pattern)
        ODS_SetColumnPattern(set, pattern);
}

// A legend of coloured texts stacked from the axis minimum.
struct LegendEntry {
    const char* text;
    int colour;
};
// Entries get line numbers 0, 1, 2… in the order given, so the first entry sits lowest in the
// stack.
void writeLegend(const std::string& name, std::initializer_list<LegendEntry> entries) {
    ODS_SetGraphicAnnotations(1);
    GSA_Reset(name.c_str());
    int line = 0;
    for (const LegendEntry& entry : entries)
        GSA_Text(name.c_str(), kAxisMinimum, kAxisMinimum, entry.text, 0, entry.colour, line++);
}

// Writes the open description under `name` and adds it to the stem's record list with a full-size
// frame of 0, 0, 100, 100.
void finishGraph(const std::string& stem, const std::string& name) {
    ODS_WriteFile(name.c_str());
    ODM_WriteRecord(stem.c_str(), name.c_str(), 0, 0, 100, 100);
}

void writeLines(const std::string& fileName, const std::vector<std::string>& lines) {
    orchard::TextFile file;
    file.create(fileName);
    for (const std::string& line : lines)
        file.line(line);
}

// The four population graphs and the spray graph: data files and descriptions.
void writeGraphs(const std::string& stem, const std::string& siteName, int year, const StageCurves& curves,
                 const SprayCodes& codes, const TemperatureSeries& temperatures) {
    // Writes one data line per day 1 to 365, built from the values the callable returns for that
    // day and from the day's temperature source.
    const auto graphFile = [&](const std::string& name, auto values) {
        std::vector<std::string> lines;
        for (int day = 1; day <= kDaysInYear; ++day)
            lines.push_back(graphLine(values(day), temperatures.source[day]));
        writeLines(name + ".ODD", lines);
    };
    // Returns a callable that collects day `day` from each series in array order; for eggs that
    // gives three values, generation 1 to 3. It keeps a reference to `series`, which is safe here
    // only because graphFile calls it at once.
    const auto byGeneration = [](const auto& series) {
        return [&series](int day) {
            std::vector<double> values;
            for (const DaySeries& s : series)
                values.push_back(s[day]);
            return values;
        };
    };
    // Clears the record list that finishGraph and the later writers append to.
    ODM_Reset(stem.c_str());

    // The winter adults graph uses the bare stem as its name; the other graphs add the suffixes A
    // to D.
    graphFile(stem, [&curves](int day) { return std::vector<double>{curves.winterAdults[day]}; });
    openGraph(siteName, "Winter Adults", 2, year, kDailyXAxis, 30);
    styleSet(0, kGreen, true, kThickPattern);
    styleSet(1, kGreen, false, kThinPattern);
    finishGraph(stem, stem);

    const struct {
        const char* suffix;
        const char* title;
        int attach;
        const std::array<DaySeries, kGenerations>& series;
    } young[] = {{"A", "Eggs", 29, curves.eggs}, {"B", "Larvae", 27, curves.larvae}};
    for (const auto& graph : young) {
        const std::string name = stem + graph.suffix;
        graphFile(name, byGeneration(graph.series));
        openGraph(siteName, graph.title, 6, year, kDailyXAxis, graph.attach);
        const int colours[] = {kGreen, kBlue, kRed};
        // Sets 0 to 2 are thick with the thick pattern, and sets 3 to 5 are thin with no pattern.
        // The colours repeat, so set 3 is green like set 0 and set 5 is red like set 2.
        for (int set = 0; set < 6; ++set)
            styleSet(set, colours[set % 3], set < 3, set < 3 ? kThickPattern : 0);
        finishGraph(stem, name);
    }

    const std::string adults = stem + "C";
    graphFile(adults, byGeneration(curves.summerAdults));
    openGraph(siteName, "Summer Adults", 4, year, kDailyXAxis, 23);
    for (int set = 0; set < 4; ++set)
        styleSet(set, set % 2 ? kRed : kBlue, set < 2, set < 2 ? kThickPattern : kThinPattern);
    writeLegend(adults,
                {{"First Generation", kGreen}, {"Second Generation", kBlue}, {"Third Generation", kRed}});
    finishGraph(stem, adults);

    const std::string sprays = stem + "D";
    std::vector<std::string> lines;
    for (int day = 1; day <= kDaysInYear; ++day)
        lines.push_back(sprayLine(day, codes[day]));
    writeLines(sprays + ".ODD", lines);
    openGraph(siteName, "Suitable Spray Periods", 2, year, kSprayXAxis, 15, kSprayScale);
    const int colours[] = {kTeal, kMagenta};
    // Both spray bar sets get no border and a bar spacing of -1.
    for (int set = 0; set < 2; ++set) {
        ODS_SetColumnColour(set, colours[set]);
        ODS_SetColumnBarBorder(set, 0);
        ODS_SetColumnBarSpacing(set, -1);
    }
    writeLegend(sprays, {{"Broad Spectrum", kTeal}, {"Selective Spray", kMagenta}});
    finishGraph(stem, sprays);
}

void writeRecommendations(const std::string& stem, const std::string& siteName, int year,
                          const SprayCodes& codes) {
    const std::vector<SprayRun> runs = sprayRuns(codes);
    const std::string name = stem + "E";
    writeLines(name + ".ODD", recommendationLines(runs, year));
    ODS_Open(siteName.c_str());
    // Asks for one more point than there are runs; three runs give four points. The table's record
    // has a zero frame of 0, 0, 0, 0.
    ODS_SetNumPoints(static_cast<int>(runs.size()) + 1);
    ODS_SetNumSets(2);
    ODS_SetTableColumnWidth(0, 20);
    ODS_SetTableColumnWidth(1, 20);
    ODS_SetGraphTitle("Recommendations");
    ODS_WriteFile(name.c_str());
    ODM_WriteRecord(stem.c_str(), name.c_str(), 0, 0, 0, 0);
}

// Always uses the fixed name TEMPER, whatever the stem is, and opens the description under the
// stem instead of the site name.
void writeTemperatureGraph(const std::string& stem, int year, const TemperatureSeries& temperatures) {
    writeLines("TEMPER.ODD", temperatureLines(temperatures));
    ODS_Open(stem.c_str());
    ODS_SetGraphTitle("Temperature Graph");
    // The literal is split so that the hex escape ends at \xB0; written as "\xB0C" the C would be
    // read as a further hex digit.
    ODS_SetLeftTitle("\xB0"
                     "C");
    ODS_SetNumSets(6);
    ODS_SetNumPoints(kDaysInYear);
    const int patterns[] = {30, 30, 100, 30, 30, 100};
    for (int set = 0; set < 6; ++set)
        styleSet(set, set < 3 ? kBlue : kGreen, true, patterns[set]);
    ODS_SetYear(year);
    ODS_SetXAxisStyle(kSprayXAxis);
    writeLegend("TEMPER", {{" Backup Data", kGreen}, {" Recorded Data", kBlue}});
    ODS_WriteFile("TEMPER");
    ODM_WriteRecord(stem.c_str(), "TEMPER", 0, 0, 100, 100);
}

void writeDiagnostics(const StageCurves& curves, const SprayCodes& codes) {
    std::vector<std::string> lines;
    for (int day = 1; day <= kDaysInYear; ++day)
        lines.push_back(diagnosticLine(day, curves, codes[day]));
    writeLines("CACO16.TXT", lines);
}

} // namespace

// A null record is allowed; the questions and the help file are registered either way.
int registerModel(ModelMenuRecord* record) {
    if (record) {
        record->flags = 0;
        std::snprintf(record->title, sizeof record->title, "%s", kProduct);
        record->items[0].kind = MODEL_MENU_ENTRY;
        std::snprintf(record->items[0].text, sizeof record->items[0].text, "%s Configuration...", kProduct);
    }
    TDB_Register(kLevelField, kAutoYear, "Auto Year Selection",
                 "Check to automatically select the current year.", "", kTypeYesNo, 0, 0.0, 0.0);
    TDB_Register(kLevelField, kYear, "Year", "Enter the year on which to run the model.", "",
                 kTypeWholeNumber, 0, kFirstYear, kLastYear);
    // Seeds the answers when no year has been stored: automatic selection "-1" and the current
    // year. modelYear treats "-1" as on, because only an answer starting with '0' turns it off.
    if (answer(kYear).empty()) {
        TDB_SetInfo(kLevelField, kAutoYear, "-1");
        TDB_SetInfo(kLevelField, kYear, std::to_string(TRH_ThisYear()).c_str());
    }
    TDB_RegisterHelpFile(kHelpFile, kProduct);
    return MODEL_RESULT_REGISTERED;
}

int configurationDialog() {
    // The question keys are passed as a single tab-separated string.
    const std::string keys = std::string(kAutoYear) + "\t" + kYear;
    return TDB_QueryInfo(0, "VERMALT Configuration", kLevelField, 2, keys.c_str(), nullptr, "",
                         "@0006VERMALT.CHM");
}

int modelYear() {
    const std::string automatic = answer(kAutoYear);
    if (!automatic.empty() && automatic[0] == '0') {
        const std::string text = answer(kYear);
        char* end = nullptr;
        // Only a leading number is needed, so "1985x" gives 1985. "abc", or a year outside 1900 to
        // 2100, falls back to the current year.
        const long year = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() && year >= kFirstYear && year <= kLastYear)
            return static_cast<int>(year);
    }
    return TRH_ThisYear();
}

int runPsyllid(const char* outputStem, TRH_MetDataCallback callback) {
    char stemText[kStemBuffer] = "";
    // Truncated to 100 characters by the buffer size; a longer stem is cut, not rejected.
    std::snprintf(stemText, sizeof stemText, "%s", outputStem);
    const std::string stem = stemText;
    TRH_OpenModelGauge("Processing Pear Psyllid");
    const int year = modelYear();
    const TemperatureSeries temperatures =
        readTemperatures(year, callback, [](int day) { TRH_UpDateModelGauge(100 * day / 366); });

    // Changes the directory only after the temperatures have been read, so every file written
    // below lands in the Sites folder.
    TRH_ChangeToTILMADir(TRH_DIR_SITES);
    YearRun run = simulateYear(temperatures);
    // Must come before sprayCodes, whose 25 % and 50 % thresholds are percent of each curve's
    // peak.
    postProcess(run.curves);
    const SprayCodes codes = sprayCodes(run.curves, run.firstLayingDay);
    char siteName[kSiteNameBuffer] = "";
    TDB_QuickInfo(kLevelField, "Name", siteName, sizeof siteName);
    writeGraphs(stem, siteName, year, run.curves, codes, temperatures);
    writeRecommendations(stem, siteName, year, codes);
    writeTemperatureGraph(stem, year, temperatures);
    writeDiagnostics(run.curves, codes);
    TRH_CloseModelGauge();
    return MODEL_RESULT_OUTPUTS;
}

} // namespace tilma::psyllid
