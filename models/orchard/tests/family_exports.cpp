/*
 * Loads an orchard model plug-in and checks, through gtest expectations, the exports every orchard
 * model shares: Describe, the four weather columns with their interpolation rules, the outputs,
 * the mode-0 menu record from Process, and the zero answers for other modes and for AddEvent. A
 * ScopedTrace ties every failure to the caller's line. With FrameMenu::OrchardAndPhenologyDialogs
 * the report and severe-weather entries are expected greyed, and their modes and the
 * severe-weather event are expected to return 0.
 */
#include "family_exports.h"

#include "TILMAMOD.h"
#include "tilma/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tilma::orchard::test {

void expectFamilyExports(const std::string& pluginFile, const char* name,
                         std::span<const ExpectedOutput> outputs, FrameMenu menu,
                         std::source_location caller) {
    // Without the trace a failure would name only this helper's lines, not the test that called
    // it.
    const ::testing::ScopedTrace trace(caller.file_name(), int(caller.line()), "the exports checked here");
    const auto plugin = platform::DynamicLibrary::load(pluginFile);
    // ASSERT returns from this helper only; nothing below runs without a loaded plug-in.
    ASSERT_TRUE(plugin);
    char group[30] = "", described[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, described);
    EXPECT_STREQ(group, "Fruit");
    EXPECT_STREQ(described, name);
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 4);
    EXPECT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 4);
    const char* columns[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
    for (int i = 0; i < 4; ++i) {
        char column[30] = "";
        EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, i), i);
        EXPECT_STREQ(column, columns[i]);
        // Sentinels (-1, "x") show that Rules writes every out parameter: rule i guards column i,
        // with a gap of 720, interpolation and empty text.
        int guarded = -1, gap = 0, kind = -1;
        char text[100] = "x";
        EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(i, &guarded, &gap, &kind, text), i);
        EXPECT_EQ(guarded, i);
        EXPECT_EQ(gap, 720);
        EXPECT_EQ(kind, MODEL_RULE_INTERPOLATE);
        EXPECT_STREQ(text, "");
    }
    host::test::expectOutputs(plugin, outputs, caller);

    const auto process = plugin.function<ModelProcessFn>("Process");
    // Zero-initialised, so any item Process does not fill keeps kind 0.
    ModelMenuRecord record{};
    char stem[] = "1";
    EXPECT_EQ(process(0, stem, &record, nullptr), 1);
    EXPECT_EQ(record.flags, 0);
    EXPECT_STREQ(record.title, "ORVA");
    // The first character of each entry is the kind its item must carry, and the rest is its text;
    // index 0 is the model's own "Configure...".
    const char* entries[] = {"@Configure...", "@Orchard...", "@Edit Varieties...", "APhenology",
                             "BEdit...",      "BReport",     "ASevere Weather",    "BEdit...",
                             "BReport",       "@Sprays..."};
    // Without the reports and the severe-weather diary, the entries from the phenology report on (slots
    // 6 to 9) stay in their places, greyed, and their modes (7, 9, 10) return 0; the spray diary stays.
    const bool dialogsOnly = menu == FrameMenu::OrchardAndPhenologyDialogs;
    // The greyed range is indices 5 to 8: the phenology report, the severe-weather heading, its
    // edit and its report. For example, i=4 (phenology edit) is not greyed, i=5 is greyed, and i=9
    // (sprays) is not.
    constexpr std::size_t kFirstReportEntry = 5, kSprayEntry = 9;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const int greyed = dialogsOnly && i >= kFirstReportEntry && i < kSprayEntry ? MODEL_MENU_GREYED : 0;
        EXPECT_EQ(record.items[i].kind, entries[i][0] | greyed) << entries[i];
        EXPECT_STREQ(record.items[i].text, entries[i] + 1);
    }
    // The slot after the last entry must have kind 0, which ends the menu.
    EXPECT_EQ(record.items[std::size(entries)].kind, 0);
    // Here a mode is the entry's index plus 2, so 5 and 8 are the two submenu headings, while 12,
    // 99 and -1 lie outside the menu.
    for (int mode : {5, 8, 12, 99, -1})
        EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;
    const auto addEvent = plugin.function<ModelAddEventFn>("AddEvent");
    EXPECT_EQ(addEvent(3, "2005/04/01 00:00:00"), 0);
    // Only the dialogs-only model is checked for refusing these; a full model's answers are not
    // tested here.
    if (dialogsOnly) {
        for (int mode : {7, 9, 10})
            EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;
        EXPECT_EQ(addEvent(MODEL_EVENT_SEVERE_WEATHER, "2005/05/01 00:00:00\t1\t0\t0\t0"), 0);
    }
}

} // namespace tilma::orchard::test
