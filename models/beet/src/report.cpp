#include "report.h"

#include "beet_texts.h"

#include "MODSVC32.h"

#include <cstdio>

namespace tilma::beet {

namespace {

constexpr int kBlankRow = 9;
constexpr int kReportColumns = 5;
constexpr int kColumnWidth = 10;

// Seed-price labels by the unit the seed is bought by.
constexpr int kSeedPriceLabel[] = {42, 43, 44};

// A row of a label text (its first three cells), the value and an empty fifth cell.
std::string labelRow(int label, const std::string& value) {
    return text(label) + value + ",0,,0";
}

double fromHundredths(long long value) {
    return static_cast<double>(value) / 100;
}

} // namespace

std::vector<std::string> reportLines(const Inputs& in, const Prediction& p) {
    const Drill& d = in.drill;
    std::vector<std::string> rows = {text(8), text(kBlankRow), text(10)};
    const auto add = [&rows](int label, const std::string& value) {
        rows.push_back(labelRow(label, value));
    };
    const auto blank = [&rows] {
        rows.push_back(text(kBlankRow));
    };

    add(12, format("%i days", in.days));
    add(33, format("%.2f m", d.bedWidth));
    add(34, text(kTextFirstGrade + in.targetGrade) + std::string(text(35)));
    blank();

    if (d.grouped) {
        add(112, format("%i", d.groups));
        add(111, format("%i", d.perGroup));
    } else {
        add(36, format("%i", d.coulters));
    }
    add(37, format("%i", d.lines));
    blank();

    if (d.grouped)
        add(110, format("%.3f m", d.groupDistance));
    add(38, format("%.3f m", d.coulterDistance));
    add(39, format("%.3f m", d.coulterWidth));
    blank();

    add(40, format("%.2f%%", fromHundredths(in.germination)));
    add(41, format("%.2f", in.fieldFactor));
    add(kSeedPriceLabel[in.seedUnit], format("%.2f", fromHundredths(in.seedPrice)));
    add(45, format("%.2f", fromHundredths(in.areaCosts)));
    add(46, format("%.2f%%", fromHundredths(in.yieldLoss)));
    rows.push_back(text(21));

    // One row per class of rows; the rows next to the wheelings have theirs even when the drill has no
    // class at all (a grouped single-line drill of one coulter per group).
    if (p.classes.empty())
        add(24, format("%.1f Seeds per metre of row", 0.0));
    for (const ClassPrediction& c : p.classes)
        add(c.rows.label, format("%.1f Seeds per metre of row", c.seedsPerMetre));
    blank();

    add(27, format("%.1f Seeds per ha", p.seeds));
    add(28, format("%.1f per ha", p.finalStand));
    add(29, format("%.1f tonne per ha", p.totalYield));
    blank();

    rows.push_back(text(22));
    rows.push_back(text(23));
    for (int grade = 0; grade < kGrades; ++grade) {
        const auto g = static_cast<std::size_t>(grade);
        // A drill that yields nothing has no shares rather than divisions by zero.
        const double share = p.totalYield != 0 ? p.yield[g] / p.totalYield * 100 : 0.0;
        const double value = static_cast<double>(in.gradeValues[g]);
        rows.push_back(format("%s,131,%.1f,131,%.1f,131,%.2f,131,%.2f,131", text(kTextFirstGrade + grade),
                              p.yield[g], share, value / 100, p.yield[g] * value / 100));
    }

    rows.push_back(text(30));
    add(31, format("\xA3%.2f per ha", p.seedCost));
    add(32, format("\xA3%.2f per ha", p.income));
    return rows;
}

bool writeDataFile(const std::string& name, const std::vector<std::string>& lines) {
    std::FILE* file = std::fopen((name + ".ODD").c_str(), "wb");
    if (!file)
        return false;
    bool written = true;
    for (const std::string& line : lines)
        written = std::fprintf(file, "%s\n", line.c_str()) >= 0 && written;
    return std::fclose(file) == 0 && written;
}

void writeReport(const char* stem, const std::string& siteName, const std::vector<std::string>& lines) {
    writeDataFile(kReportName, lines);
    ODS_Open(siteName.c_str());
    ODS_SetGraphTitle(text(kTextReportTitle));
    ODS_SetNumSets(kReportColumns);
    for (int column = 0; column < kReportColumns; ++column)
        ODS_SetTableColumnWidth(column, kColumnWidth);
    // Every row written, so that the report shows the last one too.
    ODS_SetNumPoints(static_cast<int>(lines.size()));
    ODS_WriteFile(kReportName);
    ODM_Reset(stem);
    ODM_WriteRecord(stem, kReportName, 0, 0, 100, 100);
}

} // namespace tilma::beet
