// The phenology and severe-weather reports: a table of the field's diary events, written as a data
// file in the Sites folder and described to the viewer.
#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/frame.h"
#include "tilma/orchard/text_file.h"

#include <string>

namespace tilma::orchard {

namespace {

struct DiaryReport {
    const char* name;     // data set and file name
    const char* source;   // key of the events
    const char* heading;  // first words of the title line
    const char* column;   // heading of the event column
    const char* title;    // graph title
    int eventColumnWidth; // 0: the viewer's default
};

constexpr DiaryReport kPhenology = {
    "PHENREP", kFamilyKey, "Phenology Report for ", "Date,143,Phenology,143", "Phenology Report", 0};
constexpr DiaryReport kSevereWeather = {"WEATHREP",
                                        kSevereWeatherKey,
                                        "Severe Weather Report for ",
                                        "Date,143,Weather,143",
                                        "Severe Weather Report",
                                        28};

int writeReport(const DiaryReport& report, const char* stem) {
    TRH_ChangeToTILMADir(TRH_DIR_SITES);
    TextFile file;
    file.create(std::string(report.name) + ".ODD");
    char farm[51] = "";
    TDB_QuickInfo(1, "Name", farm, sizeof farm);
    file.line(std::string(report.heading) + farm + ",0,,0");
    file.line(report.column);
    int events = 0;
    char row[512] = "";
    for (int more = TDB_ListEvents(2, 0, report.source, 0, 1, row); more == 1; more = TDB_GetNextEvent(row)) {
        file.line(formattedDate(tabItem(row, 1)) + ",131," + tabItem(row, 2) + ",131");
        ++events;
    }
    TDB_CloseEvents();
    file.line(",4,,4");
    file.close();

    ODS_Open(stem);
    ODS_SetGraphTitle(report.title);
    ODS_SetNumSets(2);
    ODS_SetNumPoints(events + 3);
    if (report.eventColumnWidth > 0)
        ODS_SetTableColumnWidth(1, report.eventColumnWidth);
    ODS_WriteFile(report.name);
    ODM_Reset(stem);
    ODM_WriteRecord(stem, report.name, 0, 0, 100, 100);
    return 2;
}

} // namespace

int phenologyReport(const char* stem) {
    return writeReport(kPhenology, stem);
}

int severeWeatherReport(const char* stem) {
    return writeReport(kSevereWeather, stem);
}

} // namespace tilma::orchard
