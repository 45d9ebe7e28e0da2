/*
 * The orchard frame shared by the models: its menu, its dialogs and the diary events.
 * registerFrame fills menu slots 2 to 10, registers the block-level variety and conidia questions
 * and the help file, and loads the variety names from the custom table into the AppleVariety list.
 * runFrameMode turns a menu mode into its dialog or report. Each event dialog registers its
 * event-level questions before calling TDB_UserEvent, and addFrameEvent checks the answers of each
 * event type before recording it. findPhenologyDate serves both the models and addPhenologyEvent,
 * which uses it to delete earlier events of the same stage and variety.
 */
#include "tilma/orchard/frame.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "tilma/orchard/date_text.h"
#include "tilma/orchard/orchard_tables.h"
#include "tilma/orchard/text_file.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace tilma::orchard {

namespace {

// Question levels and types of the register.
constexpr int kLevelField = 2;
constexpr int kLevelBlock = 3;
constexpr int kLevelEvent = 11;
constexpr int kTypeYesNo = 4;
constexpr int kTypeTime = 6;
constexpr int kTypeChoice = 7;
// Registering this type under a key that already exists adds the tab-joined choices passed as its
// caption, as the variety, stage, spray-kind and conidia lists do.
constexpr int kAddChoices = 1007;

// The variety table: custom table of the suite-wide store.
constexpr int kVarietyStore = 15;
// The columns are variety name, leaf scab and powdery mildew. The cell buffers hold kCellText
// characters plus the terminator.
constexpr int kVarietyColumns = 3;
constexpr int kCellText = 50;

// These event types are passed to TDB_UserEvent, and addFrameEvent dispatches on them.
constexpr int kEventPhenology = 1;
constexpr int kEventSevereWeather = 2;
constexpr int kEventSpray = 3;
constexpr int kTypeText = 1;
constexpr int kWarningIcon = 0x30;

constexpr char kVarietyHelp[] =
    "Select the variety of apples in this block.  If the variety is not available use Edit Varieties... to "
    "add the variety";
constexpr char kConidiaHelp[] = "Select level of conidial dose of powdery mildew in this variety.";
constexpr char kConidiaChoices[] = "1.High\t2.Moderate\t3.Low";
constexpr char kStageHelp[] = "Select the phenology event to add for this variety.";

struct SevereFlag {
    const char* key;
    const char* help;
};
// The order matters: addSevereWeatherEvent maps answer items 1 to 4 onto these entries in turn,
// matching the key list given to TDB_UserEvent.
constexpr SevereFlag kSevereFlags[] = {
    {"Hail", "Check if the severe weather event involve hail"},
    {"Frost", "Check if the severe weather event involve frost"},
    {"Storm", "Check if the severe weather event involve a storm"},
    {"Other", "Check if the severe weather event involve some other"},
};

// Slots 2 to 10 of the registration block and the modes they call (slot + 1).
constexpr const char* kFrameSlots[] = {"@Orchard...", "@Edit Varieties...", "APhenology", "BEdit...",
                                       "BReport",     "ASevere Weather",    "BEdit...",   "BReport",
                                       "@Sprays..."};

// The kinds of spray, in the order of their value keys (1 and up).
constexpr const char* kSprayKinds[] = {"Protectant", "Curative", "Other"};
constexpr char kSprayKindChoices[] = "Protectant\tCurative\tOther";

int registerQuestion(int level, const char* key, const char* caption, const char* help, int type) {
    return TDB_Register(level, key, caption, help, "", type, 0, 0.0, 0.0);
}

void registerVarietyQuestion(int level) {
    registerQuestion(level, "AppleVariety", "Variety of Apple", kVarietyHelp, kTypeChoice);
}

// It returns 0 so that an event adder can return the warning as its failed result.
int warn(const char* text) {
    TRH_MessageBox(TRH_GetMainWindow(), text, kFamilyKey, kWarningIcon);
    return 0;
}

int orchardDialog(const char* questions, int count) {
    return TDB_QueryInfo(0, "Configure Orchard", kLevelBlock, count, questions, nullptr, nullptr,
                         "@0009ORVA.CHM");
}

// Columns 2 and 3 are each registered as choice columns, followed by one add-choices format per
// entry of the leaf-scab and mildew tables. A result of 1 reloads the AppleVariety list so that
// new rows appear in the block question.
int editVarieties() {
    std::vector<TDB_CellFormat> formats;
    const auto add = [&formats](int column, int type, std::string_view text) {
        TDB_CellFormat format{};
        format.row = -1;
        format.column = column;
        format.type = type;
        std::snprintf(format.text, sizeof format.text, "%.*s", static_cast<int>(text.size()), text.data());
        formats.push_back(format);
    };
    add(1, 1, "");
    add(2, kTypeChoice, "");
    for (const std::string_view choice : kLeafScabChoices)
        add(2, kAddChoices, choice);
    add(3, kTypeChoice, "");
    for (const std::string_view choice : kMildewChoices)
        add(3, kAddChoices, choice);
    const int result =
        TDB_CustomDialog("Edit Varieties", kVarietyStore, kVarietyColumns, -2, kFamilyKey, "ORVA Varieties",
                         "Select the susceptibility to Leaf Scab and Powdery Mildew for each variety. To add "
                         "a new variety select "
                         "\"Insert Row\" from the \"Edit\" menu.",
                         "Variety\tLeaf Scab\tPowdery Mildrew", "", formats.data(),
                         static_cast<int>(formats.size()), "@0121ORVA.CHM");
    if (result == 1)
        refreshVarietyList();
    return result;
}

int phenologyDialog() {
    registerVarietyQuestion(kLevelEvent);
    registerQuestion(kLevelEvent, "PhenType", "Phenology Type", kStageHelp, kTypeChoice);
    std::string stages;
    for (const std::string_view stage : kPhenologyStages)
        stages += std::string(stage) + (stage == kPhenologyStages.back() ? "" : "\t");
    registerQuestion(kLevelEvent, "PhenType", stages.c_str(), "", kAddChoices);
    return TDB_UserEvent(kEventPhenology, "@0151ORVA.CHM", kLevelField, 0, kFamilyKey, "Phenology", nullptr,
                         0, 2, "AppleVariety\tPhenType");
}

int severeWeatherDialog() {
    for (const SevereFlag& flag : kSevereFlags)
        registerQuestion(kLevelEvent, flag.key, flag.key, flag.help, kTypeYesNo);
    return TDB_UserEvent(kEventSevereWeather, "@0002ORVA.CHM", kLevelField, 0, kSevereWeatherKey,
                         "Severe Weather", nullptr, 0, 4, "Hail\tFrost\tStorm\tOther");
}

int sprayDialog() {
    registerQuestion(kLevelEvent, "SprayProduct", "Product", "The name of the product sprayed.", kTypeText);
    registerQuestion(kLevelEvent, "SprayKind", "Kind of Spray",
                     "Protectant: sprayed before infection; curative: after it; other: anything else.",
                     kTypeChoice);
    registerQuestion(kLevelEvent, "SprayKind", kSprayKindChoices, "", kAddChoices);
    registerQuestion(kLevelEvent, "SprayTime", "Time",
                     "The time of day the spray went on (hh:mm, 00:00 to 23:59); left at 00:00 it counts "
                     "from the start of the day.",
                     kTypeTime);
    return TDB_UserEvent(kEventSpray, "@0160ORVA.CHM", kLevelField, 0, kSprayKey, "Sprays", nullptr, 0, 3,
                         "SprayProduct\tSprayKind\tSprayTime");
}

// The spray's date text with the time of day put in: `time` as H:MM, HH:MM or HH:MM:SS (seconds are
// dropped). An empty time keeps the date text as it is (the dialog's dates start at 00:00). False when
// the time is not one.
bool withTimeOfDay(std::string& date, std::string_view time) {
    // An empty time leaves the date text unchanged. Worked cases: "7:05" has its colon at 1 and
    // rest "05", so it becomes " 07:05:00". "07:05:30" has a rest of size 5, and its seconds are
    // checked to be at most 59 and then dropped. "24:00" fails the hour limit, and "7:5" fails the
    // length of rest.
    if (time.empty())
        return true;
    const std::size_t colon = time.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2)
        return false;
    const std::string_view rest = time.substr(colon + 1);
    if (!(rest.size() == 2 || (rest.size() == 5 && rest[2] == ':')))
        return false;
    const auto number = [](std::string_view digits, int most) {
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value <= most ? value : -1;
    };
    const int hours = number(time.substr(0, colon), 23);
    const int minutes = number(rest.substr(0, 2), 59);
    if (hours < 0 || minutes < 0 || (rest.size() == 5 && number(rest.substr(3), 59) < 0))
        return false;
    // A date text shorter than its 10-character date part stays as it is, and the time is still
    // accepted.
    if (date.size() < 10)
        return true;
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d:00", hours, minutes);
    // The first 10 characters are kept (YYYY/MM/DD) and any time already there is replaced.
    date = date.substr(0, 10) + text;
    return true;
}

// The answer items are the date, product, kind and time, in the order of the key list, with the
// date first. The time is checked first, then the product, then the kind. The first failure warns
// and returns 0.
int addSprayEvent(const char* answers) {
    std::string date = tabItem(answers, 0);
    const std::string product = tabItem(answers, 1);
    const std::string kind = tabItem(answers, 2);
    if (!withTimeOfDay(date, tabItem(answers, 3)))
        return warn("Please give the time of the spray as hh:mm, from 00:00 to 23:59");
    if (product.empty())
        return warn("Please give the product sprayed");
    int kindKey = 0;
    // The kind is matched exactly, so "Curative" gives key 2. Any other text leaves the key at 0.
    for (std::size_t i = 0; i < std::size(kSprayKinds); ++i)
        if (kind == kSprayKinds[i])
            kindKey = static_cast<int>(i) + 1;
    if (kindKey == 0)
        return warn("Please Select the kind of spray");
    const std::string text = "Spray " + product + " (" + kind + ")";
    // The result is 1 only when the store reports 1. The kind key is stored as the event's value
    // and the product as its last text.
    return TDB_AddEvent(kLevelField, 0, date.c_str(), kSprayKey, text.c_str(), kindKey, product.c_str()) == 1
               ? 1
               : 0;
}

int addPhenologyEvent(const char* answers) {
    const std::string date = tabItem(answers, 0);
    const std::string variety = tabItem(answers, 1);
    const std::string stageName = tabItem(answers, 2);
    if (variety.empty())
        return warn("Please Select a variety");
    // The stage is the name's position in kPhenologyStages, so "Full Bloom" gives 5, which is
    // kFullBloom.
    const int stage = phenologyStageIndex(stageName);
    if (stage < 0)
        return warn("Please Select a phenology event");
    // One date per stage and variety: the new event replaces what was recorded before.
    std::string eventId;
    // Each earlier event of this stage and variety is deleted in turn, because findPhenologyDate
    // returns only the first match. Stopping on a failed delete keeps the loop from finding the
    // same event again and again.
    while (findPhenologyDate(stage, 0, variety, &eventId) != 0)
        if (TDB_DeleteEvent(eventId.c_str()) != 1)
            break;
    const std::string text = stageName + " - " + variety;
    return TDB_AddEvent(kLevelField, 0, date.c_str(), kFamilyKey, text.c_str(), stage, variety.c_str()) == 1
               ? 1
               : 0;
}

// Items 1 to 4 are the flags, and "1" means the flag is checked. With Hail and Storm checked, the
// text is "Severe Weather Hail Storm".
int addSevereWeatherEvent(const char* answers) {
    std::string text = "Severe Weather";
    for (int i = 0; i < 4; ++i)
        if (tabItem(answers, i + 1) == "1")
            text += std::string(" ") + kSevereFlags[i].key;
    const std::string date = tabItem(answers, 0);
    return TDB_AddEvent(kLevelField, 0, date.c_str(), kSevereWeatherKey, text.c_str(), 0, "Severe Weather") ==
                   1
               ? 1
               : 0;
}

} // namespace

// Slots are numbered from 1. An out-of-range slot, a null entry or an empty entry changes nothing.
// The text is cut to the size of the item's field.
void setMenuSlot(ModelMenuRecord& record, int slot, const char* entry) {
    if (slot < 1 || slot > static_cast<int>(sizeof record.items / sizeof record.items[0]) || !entry ||
        !*entry)
        return;
    ModelMenuItem& menuItem = record.items[slot - 1];
    menuItem.kind = static_cast<unsigned char>(entry[0]);
    std::snprintf(menuItem.text, sizeof menuItem.text, "%s", entry + 1);
}

// With a null record the menu is skipped, but the questions, the help file and the variety list
// are still registered. The result is the number of variety rows.
int registerFrame(ModelMenuRecord* record) {
    if (record)
        for (int i = 0; i < static_cast<int>(std::size(kFrameSlots)); ++i)
            setMenuSlot(*record, i + 2, kFrameSlots[i]);
    registerVarietyQuestion(kLevelBlock);
    registerQuestion(kLevelBlock, "ScabConidia", "Scab Conidia", kConidiaHelp, kTypeChoice);
    registerQuestion(kLevelBlock, "ScabConidia", kConidiaChoices, "", kAddChoices);
    TDB_RegisterHelpFile(kHelpFile, kFamilyKey);
    return refreshVarietyList();
}

// The names are taken from column 1 in row order. When the table has no rows, null is passed so
// the list gets no items.
int refreshVarietyList() {
    const int rows = TDB_GetCustomRowsColumns(kVarietyStore, kFamilyKey, 0);
    // Every run registers the list; the register writes it only when the table has changed.
    std::string items;
    for (int row = 1; row <= rows; ++row) {
        char cell[kCellText + 1] = "";
        TDB_GetCustomCell(kVarietyStore, 1, row, kFamilyKey, cell, sizeof cell);
        items += (row > 1 ? "\t" : "") + std::string(cell);
    }
    TDB_SetListItems("AppleVariety", rows > 0 ? items.c_str() : nullptr);
    return rows;
}

// Each row yields one Variety of name, leaf-scab cell and mildew cell. The zero-filled cells stay
// empty for any cell the store does not fill.
std::vector<Variety> readVarietyTable() {
    std::vector<Variety> table;
    const int rows = TDB_GetCustomRowsColumns(kVarietyStore, kFamilyKey, 0);
    for (int row = 1; row <= rows; ++row) {
        char cells[kVarietyColumns][kCellText + 1] = {};
        for (int column = 1; column <= kVarietyColumns; ++column)
            TDB_GetCustomCell(kVarietyStore, column, row, kFamilyKey, cells[column - 1], kCellText + 1);
        table.push_back({cells[0], cells[1], cells[2]});
    }
    return table;
}

// The name is matched exactly and the first match wins, so later rows with the same name are never
// returned.
std::optional<Variety> findVariety(const std::vector<Variety>& table, const std::string& name) {
    for (const Variety& variety : table)
        if (variety.name == name)
            return variety;
    return std::nullopt;
}

// The row items used are 0 for the event id, 1 for the date, 4 for the stored stage value and 5
// for the variety. Only the first matching row with a readable date counts. A result of 0 means
// nothing was found: with a year, the day numbers start at 1, and without one, the count is at
// least kPhenologyDayOffset.
double findPhenologyDate(int stage, int year, const std::string& variety, std::string* eventId) {
    char row[512] = "";
    double found = 0;
    // Listing by stage 0 lists every stage, so the stage is checked on each row as well.
    for (int more = TDB_ListEvents(kLevelField, 0, kFamilyKey, stage, 1, row); more == 1;
         more = TDB_GetNextEvent(row)) {
        if (tabItem(row, 5) != variety || tabItem(row, 4) != std::to_string(stage))
            continue;
        const int minutes = minutesOf(tabItem(row, 1));
        if (minutes < 0)
            continue;
        if (year != 0) {
            char januaryFirst[20];
            TRH_SetDate(januaryFirst, year, 1, 1, 0, 0, 0);
            // This gives the day of the year, counting 1 January as 1: a date 31 whole days after
            // 1 January gives 32. Both minute counts are divided as integers, so the time of day
            // is dropped.
            found = minutes / 1440 - TRH_DateToMinutes(januaryFirst) / 1440 + 1;
        } else {
            found = minutes / 1440.0 + kPhenologyDayOffset;
        }
        if (eventId)
            *eventId = tabItem(row, 0);
        break;
    }
    // The listing is closed after the break too, so every call leaves the events closed.
    TDB_CloseEvents();
    return found;
}

// The modes are the menu slot plus 1, following kFrameSlots.
int runFrameMode(int mode, const char* stem, const char* orchardQuestions, int orchardQuestionCount) {
    switch (mode) {
    case 3:
        return orchardDialog(orchardQuestions, orchardQuestionCount);
    case 4:
        return editVarieties();
    case 6:
        return phenologyDialog();
    case 7:
        return phenologyReport(stem);
    case 9:
        return severeWeatherDialog();
    case 10:
        return severeWeatherReport(stem);
    case 11:
        return sprayDialog();
    default: // 5 and 8 are submenu headings
        return 0;
    }
}

int addFrameEvent(int type, const char* answers) {
    switch (type) {
    case kEventPhenology:
        return addPhenologyEvent(answers);
    case kEventSevereWeather:
        return addSevereWeatherEvent(answers);
    case kEventSpray:
        return addSprayEvent(answers);
    default:
        return 0;
    }
}

int frameAbout(int item, char* text) {
    static constexpr const char* kAbout[] = {kHelpFile, "ORVA for TILMA",
                                             "Copyright (c) the TILMA developers", "The TILMA developers"};
    if (text && item >= 0 && item < 4)
        std::strcpy(text, kAbout[item]);
    return 1;
}

} // namespace tilma::orchard
