/*
 * Checks how the Run menu is built from a model's fixed-size menu record. Each item's kind byte
 * makes it an item, a pop-up or an entry inside the last pop-up, and can grey it. Entries take
 * command numbers from 300 in record order, and three host entries close the menu. `record` fills
 * a zeroed record, so the first item left at zero ends the list, and `expectHostTail` checks that
 * tail. The last test ties command numbers to run modes through modeForRunMenuCommand.
 */
#include "tilma/host/run_menu.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tilma::host;
using Kind = RunMenuEntry::Kind;

namespace {

// The record is zeroed first, so every item after the given ones has kind 0. strncpy copies at
// most one byte less than the field, leaving the last byte as a NUL from memset.
ModelMenuRecord record(std::initializer_list<std::pair<unsigned char, const char*>> items) {
    ModelMenuRecord r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.title, "&Scab");
    int k = 0;
    for (const auto& [kind, text] : items) {
        r.items[k].kind = kind;
        std::strncpy(r.items[k].text, text, sizeof r.items[k].text - 1);
        ++k;
    }
    return r;
}

// The checks are ASSERTs inside a helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// the test when the tail is missing.
void expectHostTail(const RunMenu& menu) {
    ASSERT_GE(menu.entries.size(), 3u);
    const auto n = menu.entries.size();
    EXPECT_EQ(menu.entries[n - 3].kind, Kind::Separator);
    EXPECT_EQ(menu.entries[n - 2].text, "Model &Configuration...");
    EXPECT_EQ(menu.entries[n - 2].command, 108);
    EXPECT_EQ(menu.entries[n - 1].text, "&Weather Configuration...");
    EXPECT_EQ(menu.entries[n - 1].command, 131);
}

} // namespace

TEST(RunMenu, EntryKindsPlacementAndCommandNumbers) {
    // '@' is a plain item, 'A' opens a pop-up, 'B' goes into the last pop-up, and adding 4 greys
    // an entry. The text "-" makes a separator whatever the kind, and kind 3 stays an ordinary
    // item.
    const RunMenu menu = buildRunMenu(record({{'@', "Run &Settings..."},
                                              {'@', "-"},
                                              {'A', "&Reports"},
                                              {'B', "&Daily"},
                                              {'B', "-"},
                                              {'B' | 4, "&Season"},
                                              {'@' | 4, "Greyed"},
                                              {3, "Kind three"}}));
    EXPECT_EQ(menu.title, "&Scab");
    // Eight entries from the record plus the host's three.
    ASSERT_EQ(menu.entries.size(), 8u + 3u);
    const struct {
        Kind kind;
        const char* text;
        int popup;
        bool greyed;
    } expected[] = {{Kind::Item, "Run &Settings...", -1, false},
                    {Kind::Separator, "-", -1, false},
                    {Kind::Popup, "&Reports", -1, false},
                    {Kind::Item, "&Daily", 2, false},
                    {Kind::Separator, "-", 2, false},
                    {Kind::Item, "&Season", 2, true},
                    {Kind::Item, "Greyed", -1, true},
                    {Kind::Item, "Kind three", -1, false}};
    for (int k = 0; k < 8; ++k) {
        const RunMenuEntry& entry = menu.entries[static_cast<std::size_t>(k)];
        EXPECT_EQ(entry.kind, expected[k].kind) << k;
        EXPECT_EQ(entry.text, expected[k].text) << k;
        // Entries of a pop-up hold the index of the pop-up's own entry, here 2; other entries hold
        // -1.
        EXPECT_EQ(entry.popup, expected[k].popup) << k;
        EXPECT_EQ(entry.greyed, expected[k].greyed) << k;
        EXPECT_EQ(entry.command, 300 + k) << k; // separators and pop-ups take their numbers too
    }
    ASSERT_NO_FATAL_FAILURE(expectHostTail(menu));
}

TEST(RunMenu, EmptyFirstEntryGivesOnlyTheHostsEntries) {
    // record({}) leaves item 0 at kind 0, which ends the list at once.
    ModelMenuRecord r = record({});
    r.items[1].kind = '@'; // after the end of the list: not read
    std::strcpy(r.items[1].text, "Hidden");
    const RunMenu menu = buildRunMenu(r);
    EXPECT_EQ(menu.entries.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(expectHostTail(menu));
}

// Texts that fill their whole field are read no further; an entry of a pop-up without a pop-up before
// it stays in the Run menu.
TEST(RunMenu, FullFieldsAndOrphanPopupEntries) {
    ModelMenuRecord r = record({{'B', "Orphan"}});
    // Neither the title nor the item text has a terminator anywhere in its field.
    std::memset(r.title, 'T', sizeof r.title);
    std::memset(r.items[0].text, 'x', sizeof r.items[0].text);
    const RunMenu menu = buildRunMenu(r);
    EXPECT_EQ(menu.title, std::string(40, 'T'));
    EXPECT_EQ(menu.entries[0].text, std::string(39, 'x'));
    // A 'B' item with no 'A' before it belongs to no pop-up.
    EXPECT_EQ(menu.entries[0].popup, -1);
}

TEST(RunMenu, OnlyTheFirstTwentyEntriesAct) {
    ModelMenuRecord r = record({});
    // All 25 items are filled in, more than the twenty that act.
    for (int k = 0; k < 25; ++k) {
        r.items[k].kind = '@';
        std::snprintf(r.items[k].text, sizeof r.items[k].text, "Entry %d", k + 1);
    }
    const RunMenu menu = buildRunMenu(r);
    ASSERT_EQ(menu.entries.size(), 25u + 3u);
    EXPECT_EQ(menu.entries[20].command, 320); // the 21st entry is in the menu...
    const struct {
        int command;
        int mode;
    } cases[] = {{300, 2}, {301, 3}, {319, 21}, {320, 0}, {324, 0}, {299, 0}, {108, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(modeForRunMenuCommand(c.command), c.mode) << c.command; // ...but does nothing
}
