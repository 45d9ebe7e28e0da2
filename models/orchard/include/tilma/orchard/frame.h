#pragma once

#include "TILMAMOD.h"

#include <optional>
#include <string>
#include <vector>

// The part of the orchard models that is not about a disease: the registration block's shared
// entries, the orchard block questions and the variety table, the phenology and severe-weather
// diaries with their reports, and the About texts. Everything is kept in the register database
// (answers, the custom table of varieties, events); nothing lasts between calls.
namespace tilma::orchard {

// Key of the family in the database and its help file.
inline constexpr char kFamilyKey[] = "ORVA";
inline constexpr char kHelpFile[] = "ORVA.CHM";
// Severe-weather events of every orchard model are kept under this key, so all share one diary.
inline constexpr char kSevereWeatherKey[] = "FIREMOD";
// Sprays of every model are kept under this key, one diary per field; the kind is the event's value
// key (1 protectant, 2 curative, 3 other) and the product its comment.
inline constexpr char kSprayKey[] = "SPRAY";

// Puts an entry into slot `slot` (1 and up) of the registration block: the text's first character
// is the entry's kind, the rest its text.
void setMenuSlot(ModelMenuRecord& record, int slot, const char* entry);

// Mode 0: writes slots 2 to 10, registers the orchard block questions and the help file, and
// refreshes the variety list. Returns the number of varieties.
int registerFrame(ModelMenuRecord* record);
// Registers the varieties of the variety table as the choices of "AppleVariety"; returns their
// number.
int refreshVarietyList();

// Runs one of the family's menu modes 3 to 11 (orchard dialog, variety editor, phenology and
// severe-weather dialogs and reports, the spray diary; 5 and 8 are submenu headings). `orchardQuestions` are
// the keys the orchard dialog asks, joined with tabs. Returns what the mode returns; 0 for other modes.
int runFrameMode(int mode, const char* stem, const char* orchardQuestions, int orchardQuestionCount);

// The AddEvent export: type 1 phenology, type 2 severe weather, type 3 spray. 1 when the event was stored.
int addFrameEvent(int type, const char* answers);

// The About export.
int frameAbout(int item, char* text);

// One row of the variety table.
struct Variety {
    std::string name;
    std::string leafScab;
    std::string mildew;
};
std::vector<Variety> readVarietyTable();
// The variety's row (the first of that name), if the table has one.
std::optional<Variety> findVariety(const std::vector<Variety>& table, const std::string& name);

// The date of a variety's phenology stage: 0 when none is recorded; with a year the day of that
// year (1 for 1 January), without one (year 0) the phenology day count (minutes / 1440 + 722815).
// The event's identity goes into eventId when it is not null.
double findPhenologyDate(int stage, int year, const std::string& variety, std::string* eventId = nullptr);

// Modes 7 and 10: the diary reports. Both return 2.
int phenologyReport(const char* stem);
int severeWeatherReport(const char* stem);

} // namespace tilma::orchard
