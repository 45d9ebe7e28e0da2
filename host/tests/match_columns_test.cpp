/*
 * Tests the Match Columns dialog, which pairs a data source's columns with an archive's columns
 * and yields a MatchTable of up to 20 pairs. The fixture registers archive 12 and two models.
 * offer() writes the three inputs: the header file of source columns, site.tmp with the archive's
 * columns and model.tmp with model columns. open() builds a MatchColumnsDialog on the shared
 * MatchRequest, loads it and shows it. Tests then click entries and read back the lists, link,
 * status and pairs, or run the dialog modally through matchColumns and runMatchColumnsDialog with
 * onModal pressing its buttons.
 */
#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/column_pairing.h"
#include "tilma/host/host_state.h"
#include "tilma/host/match_table.h"
#include "tilma/host/ui/match_columns_dialog.h"
#include "tilma/host/ui/match_link.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <utility>

using namespace tilma::host;
using namespace tilma::host::ui;
namespace fs = std::filesystem;

namespace {

QStringList items(const QListWidget* list) {
    // Entry texts of a list, in row order.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QPoint centreOf(const QListWidget* list, const QString& text) {
    // Centre of the first entry whose text matches exactly, in viewport coordinates, or (-1, -1)
    // when there is none.
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? QPoint(-1, -1) : list->visualItemRect(found.front()).center();
}

void click(QListWidget* list, const QString& text, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = centreOf(list, text);
    // A missing entry fails the test here and returns from the helper before any click.
    ASSERT_NE(at, QPoint(-1, -1)) << "no entry " << text.toStdString();
    // Clicks go to the viewport, since visualItemRect gives viewport coordinates.
    QTest::mouseClick(list->viewport(), button, {}, at);
}

// A match file as the transfer keeps one: 20 source names, 20 archive names, the count.
void writeMatchFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& pairs) {
    // 4004 bytes: twenty 100-byte source-name slots from offset 0, twenty archive-name slots from
    // 2000, and the pair count at 4000. The second pair's names start at 100 and 2100. Names are
    // copied without a terminator, so the zero fill ends them.
    std::string bytes(4004, '\0');
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        bytes.replace(i * 100, pairs[i].first.size(), pairs[i].first);
        bytes.replace(2000 + i * 100, pairs[i].second.size(), pairs[i].second);
    }
    // The count is stored low byte first: three pairs give 03 00 00 00.
    for (int b = 0; b < 4; ++b)
        bytes[4000 + std::size_t(b)] = char((pairs.size() >> (8 * b)) & 0xFF);
    tilma::test::writeBytes(path, bytes);
}

// The archive "North Archive" (key 12) of the test field, a data source's header file and the two
// list files the transfer writes before it asks for the matching. Test Model and Columns Only are
// offered under "Model:".
class MatchColumnsTest : public test::HostTest {
protected:
    // Creates the test field and archive key 12 named North Archive, attaches Test Model to the
    // Fruit class, and adds Columns Only under All. model.tmp is removed so that no earlier test's
    // list is read.
    void SetUp() override {
        HostTest::SetUp();
        addField(false);
        ASSERT_EQ(TDB_AddArchive("12", "North Archive"), 1);
        ASSERT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
        ASSERT_EQ(TDB_AddModel("COLSONLY", "Columns Only"), 1);
        ASSERT_EQ(TDB_AttachClassToModel("COLSONLY", "All"), 1);
        header_ = tilma::test::freshScratchFolder("match") + "/header.txt";
        fs::remove(modelList());
        request_.archiveName = "North Archive";
        request_.headerFile = header_;
    }
    void TearDown() override {
        // model.tmp lives in the models folder, not the scratch folder, so it is removed here as
        // well.
        fs::remove(modelList());
        HostTest::TearDown();
    }

    static std::string modelList() { return test::dir(TRH_DIR_MODELS) + "/model.tmp"; }
    std::string siteList() const { return sites() + "/site.tmp"; }

    // Writes the header file, the archive list site.tmp and the model list model.tmp, with lines
    // ended by CR LF; the default model list has three columns.
    void offer(const std::string& headerLines, const std::string& siteLines,
               const std::string& modelLines = "Air Temp\r\nRainfall\r\nLeaf wet\r\n") {
        tilma::test::writeBytes(header_, headerLines);
        tilma::test::writeBytes(siteList(), siteLines);
        tilma::test::writeBytes(modelList(), modelLines);
    }

    // The dialog opened on the request, filled and on screen.
    std::unique_ptr<MatchColumnsDialog> open() {
        // load() reads the files; waiting for exposure lays out the lists so that clicks land on
        // their entries.
        auto dialog = std::make_unique<MatchColumnsDialog>(request_);
        dialog->load();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Header file in a fresh scratch folder, named in each request.
    std::string header_;
    // Request that every test opens the dialog on; SetUp names the archive and the header file.
    MatchRequest request_;
};

} // namespace

TEST_F(MatchColumnsTest, PairsMoveToTheTopInTheOrderTheyAreMade) {
    // The header's leading blanks and its blank line fall away, leaving source columns T and RH.
    offer("  T\r\n\r\nRH\r\n", "Air Temp\r\nHumidity\r\n");
    QWidget owner;
    request_.owner = &owner;
    // Empties the handler, installs the dialog as the handler, and restores the earlier handler
    // after the run.
    const MatchColumnsHandler previous = setMatchColumnsHandler({});
    installMatchColumnsDialog();
    // Runs when the dialog opens modally: it checks the parent, title and lists, pairs RH with
    // Humidity and then T with Air Temp, and presses OK.
    test::onModal("matchColumnsDialog", [&owner](QDialog* dialog) {
        auto* d = static_cast<MatchColumnsDialog*>(dialog);
        EXPECT_EQ(d->parentWidget(), &owner);
        EXPECT_EQ(d->windowTitle(), "Match Columns for 'North Archive' Archive");
        EXPECT_EQ(items(d->sourceColumns()), (QStringList{"T", "RH"}));
        EXPECT_EQ(items(d->archiveColumns()), (QStringList{"Air Temp", "Humidity"}));
        click(d->sourceColumns(), "RH");
        click(d->archiveColumns(), "Humidity");
        // Each pair moves to the top of both lists, pushing older pairs down.
        EXPECT_EQ(items(d->sourceColumns()), (QStringList{"RH", "T"}));
        EXPECT_EQ(items(d->archiveColumns()), (QStringList{"Humidity", "Air Temp"}));
        click(d->sourceColumns(), "T");
        click(d->archiveColumns(), "Air Temp");
        test::clickNamed(dialog, "ok");
    });
    MatchTable table;
    EXPECT_TRUE(matchColumns(request_, table));
    setMatchColumnsHandler(previous);
    // The later pair, T and Air Temp, is table entry 0 and the earlier RH and Humidity is entry 1;
    // slots past the count stay empty.
    EXPECT_EQ(table.count, 2);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(Pair(table.sourceNames[0], table.archiveNames[0]), Pair("T", "Air Temp"));
    EXPECT_EQ(Pair(table.sourceNames[1], table.archiveNames[1]), Pair("RH", "Humidity"));
    EXPECT_EQ(table.sourceNames[2], "");
}

TEST_F(MatchColumnsTest, TheLinkFollowsTheMouseUntilAnArchiveColumnIsClicked) {
    offer("T\r\nRH\r\n", "Air Temp\r\nHumidity\r\n");
    auto dialog = open();
    MatchLink* link = dialog->link();
    // Lines starts checked, and no link exists before a source entry is picked.
    EXPECT_TRUE(dialog->linesBox()->isChecked());
    EXPECT_FALSE(link->isActive());

    // Picking a source entry starts the link at the entry's centre, mapped into dialog
    // coordinates, and disables the Lines box until the pair is made.
    click(dialog->sourceColumns(), "RH");
    const QPoint from =
        dialog->sourceColumns()->viewport()->mapTo(dialog.get(), centreOf(dialog->sourceColumns(), "RH"));
    EXPECT_TRUE(link->isActive());
    EXPECT_FALSE(dialog->linesBox()->isEnabled());
    EXPECT_EQ(link->line().p1(), from);

    // Moving over the archive list carries the link's end to the pointer.
    const QPoint to = dialog->archiveColumns()->mapTo(dialog.get(), QPoint(40, 120));
    QTest::mouseMove(dialog->archiveColumns(), QPoint(40, 120));
    EXPECT_EQ(link->line(), QLine(from, to));
    // Drawn in red on the dialog, across the lists.
    const QPoint middle = (from + to) / 2;
    // The link's midpoint is painted in MatchLink::kColour on the dialog itself.
    EXPECT_EQ(dialog->grab().toImage().pixelColor(middle), MatchLink::kColour);

    // Clicking an archive entry ends the link, enables Lines again and removes the drawn colour.
    click(dialog->archiveColumns(), "Humidity");
    EXPECT_FALSE(link->isActive());
    EXPECT_TRUE(dialog->linesBox()->isEnabled());
    EXPECT_NE(dialog->grab().toImage().pixelColor(middle), MatchLink::kColour);

    // Without "Lines" the pairing works the same, with nothing drawn.
    dialog->linesBox()->setChecked(false);
    // With Lines unchecked no link starts, yet the clicks still pair T with Air Temp and move both
    // to the top.
    click(dialog->sourceColumns(), "T");
    EXPECT_FALSE(link->isActive());
    click(dialog->archiveColumns(), "Air Temp");
    EXPECT_EQ(items(dialog->sourceColumns()), (QStringList{"T", "RH"}));
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Humidity"}));

    // Enter chooses an entry as a click does; the link starts from its middle.
    dialog->linesBox()->setChecked(true);
    // Row 1 is RH, since the last pair put T first; Return picks it as a click would.
    dialog->sourceColumns()->setCurrentRow(1);
    QTest::keyClick(dialog->sourceColumns(), Qt::Key_Return);
    EXPECT_EQ(link->line().p1(), dialog->sourceColumns()->viewport()->mapTo(
                                     dialog.get(), centreOf(dialog->sourceColumns(), "RH")));
    dialog->archiveColumns()->setCurrentRow(1);
    // Return on archive row 1, Humidity, completes the pair: both move to the top, and Return does
    // not close the dialog.
    QTest::keyClick(dialog->archiveColumns(), Qt::Key_Return);
    EXPECT_FALSE(link->isActive());
    EXPECT_EQ(items(dialog->sourceColumns()), (QStringList{"RH", "T"}));
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Humidity", "Air Temp"}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MatchColumnsTest, AnArchiveWithoutDataOffersTheCurrentModelsColumns) {
    offer("T\r\n", "");
    // The site list is deleted, so the archive has no columns of its own.
    fs::remove(siteList());
    // With Test Model current, its columns fill both the model list and the archive list, and no
    // box appears.
    hostState().selection.modelStem = "TESTMOD";
    hostState().selection.modelName = "Test Model";
    auto dialog = open();
    const QStringList testModelColumns{"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
    EXPECT_EQ(dialog->modelChoice()->currentText(), "Test Model");
    EXPECT_EQ(items(dialog->modelColumns()), testModelColumns);
    EXPECT_EQ(items(dialog->archiveColumns()), testModelColumns);
    EXPECT_TRUE(boxes_.texts().empty());

    // With no model current the archive offers nothing, and the model columns are everyone's.
    hostState().selection = CurrentSelection();
    dialog = open();
    EXPECT_EQ(dialog->modelChoice()->currentText(), "All model columns");
    EXPECT_TRUE(items(dialog->archiveColumns()).isEmpty());
    EXPECT_EQ(items(dialog->modelColumns()), (QStringList{"Air Temp", "Rainfall", "Leaf wet"}));
}

TEST_F(MatchColumnsTest, TheArchivesEarlierPairsComeBackSideBySide) {
    // "Gone" is no longer delivered: its archive column stays on offer below the pairs.
    writeMatchFile(sites() + "/12.mch", {{"T", "Air Temp"}, {"Gone", "Humidity"}, {"RH", "Leaf wet"}});
    offer("RH\r\nWind\r\nT\r\n", "Air Temp\r\nHumidity\r\nLeaf wet\r\nRainfall\r\n");
    auto dialog = open();
    // Pairs come first in file order, T then RH, followed by the unpaired Wind.
    EXPECT_EQ(items(dialog->sourceColumns()), (QStringList{"T", "RH", "Wind"}));
    // Humidity, left over from the Gone pair, follows the paired archive columns, and Rainfall,
    // listed only in site.tmp, is not offered.
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Leaf wet", "Humidity"}));
    EXPECT_EQ(items(dialog->modelColumns()), (QStringList{"Air Temp", "Rainfall", "Leaf wet"}));

    // A file shorter than a whole table is no match file: the archive's own columns serve.
    tilma::test::writeBytes(sites() + "/12.mch", tilma::test::fileBytes(sites() + "/12.mch").substr(0, 4003));
    dialog = open();
    EXPECT_EQ(items(dialog->sourceColumns()), (QStringList{"RH", "Wind", "T"}));
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Humidity", "Leaf wet", "Rainfall"}));
}

TEST_F(MatchColumnsTest, TheRightButtonRemovesArchiveEntries) {
    offer("T\r\n", "Air Temp\r\nHumidity\r\nLeaf wet\r\n");
    auto dialog = open();
    // A right click on an entry removes that entry.
    click(dialog->archiveColumns(), "Humidity", Qt::RightButton);
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Leaf wet"}));
    // Below the last entry the selected one goes.
    click(dialog->archiveColumns(), "Leaf wet");
    // A right click at (20, 200), below the last entry, removes the entry selected just before,
    // Leaf wet.
    QTest::mouseClick(dialog->archiveColumns()->viewport(), Qt::RightButton, {}, QPoint(20, 200));
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp"}));
    // The other lists keep theirs.
    click(dialog->sourceColumns(), "T", Qt::RightButton);
    EXPECT_EQ(items(dialog->sourceColumns()), (QStringList{"T"}));
}

TEST_F(MatchColumnsTest, TheModelChoiceSwitchesTheModelColumns) {
    // A three-column model.tmp sets the All choice apart from the registered models' own columns.
    offer("T\r\n", "Air Temp\r\n", "Air Temp\r\nHumidity\r\nWind Speed\r\n");
    auto dialog = open();
    QComboBox* models = dialog->modelChoice();
    // Every installed model after the first entry, in the register's order (the seed's six and ours).
    EXPECT_EQ(models->itemText(0), "All model columns");
    EXPECT_EQ(models->count(), 9);
    EXPECT_LT(models->findText("Columns Only"), models->findText("Test Model"));
    EXPECT_EQ(items(dialog->modelColumns()), (QStringList{"Air Temp", "Humidity", "Wind Speed"}));

    // Choosing Columns Only replaces the model columns with its two.
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(models, "Columns Only"));
    EXPECT_EQ(items(dialog->modelColumns()), (QStringList{"Air Temp", "Rainfall"}));
    // A double click offers a model column as a new archive column.
    // A double click as the window system delivers it: a click, then the second press as a double click.
    const QPoint rainfall = centreOf(dialog->modelColumns(), "Rainfall");
    QTest::mouseClick(dialog->modelColumns()->viewport(), Qt::LeftButton, {}, rainfall);
    QTest::mouseDClick(dialog->modelColumns()->viewport(), Qt::LeftButton, {}, rainfall);
    // Rainfall is appended after the archive's Air Temp.
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Rainfall"}));

    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(models, "All model columns"));
    EXPECT_EQ(items(dialog->modelColumns()), (QStringList{"Air Temp", "Humidity", "Wind Speed"}));
    // With model.tmp gone, returning to All leaves the model list empty and shows exactly one
    // hand-icon File open Error box.
    fs::remove(modelList());
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(models, "Test Model"));
    ASSERT_NO_FATAL_FAILURE(test::pickInCombo(models, "All model columns"));
    EXPECT_TRUE(items(dialog->modelColumns()).isEmpty());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Unable to open model.tmp.");
    EXPECT_EQ(boxes_.shown()[0].caption, "File open Error");
    EXPECT_EQ(boxes_.shown()[0].type, tilma::platform::MB_ICONHAND);
}

TEST_F(MatchColumnsTest, OkKeepsTwentyPairsAndCancelKeepsTheTable) {
    std::string archives;
    // 21 archive columns, one more than a table holds.
    for (int i = 0; i < 21; ++i)
        archives += "Column " + std::to_string(i) + "\r\n";
    offer("T\r\nRH\r\n", archives);
    auto dialog = open();
    // pairs() pairs the lists row by row: 20 pairs, the 21st archive column dropped, and rows
    // without a source column given an empty source name.
    const MatchTable table = dialog->pairs();
    EXPECT_EQ(table.count, 20);
    EXPECT_EQ(table.archiveNames[19], "Column 19");
    EXPECT_EQ(table.sourceNames[1], "RH");
    EXPECT_EQ(table.sourceNames[2], ""); // no data-source column: left out of the transfer

    MatchTable kept;
    kept.count = 1;
    kept.sourceNames[0] = "T";
    kept.archiveNames[0] = "Air Temp";
    // The modal run removes Column 3 and then cancels.
    test::onModal("matchColumnsDialog", [](QDialog* d) {
        click(static_cast<MatchColumnsDialog*>(d)->archiveColumns(), "Column 3", Qt::RightButton);
        test::clickNamed(d, "cancel");
    });
    // Cancel returns false and leaves the caller's table as it was, whatever changed in the
    // dialog.
    EXPECT_FALSE(runMatchColumnsDialog(request_, kept));
    EXPECT_EQ(kept.count, 1);
    EXPECT_EQ(kept.archiveNames[0], "Air Temp");
}

TEST_F(MatchColumnsTest, AnUnreadableHeaderFileLeavesTheSourceListEmpty) {
    offer("T\r\n", "Air Temp\r\n");
    // The request points at a header file that does not exist.
    request_.headerFile = header_ + ".missing";
    auto dialog = open();
    // The source list stays empty while the archive list still loads, and one hand-icon box
    // reports the unreadable header.
    EXPECT_TRUE(items(dialog->sourceColumns()).isEmpty());
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp"}));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Unable to read the variables supplied by the data source.");
    EXPECT_EQ(boxes_.shown()[0].caption, "TILMA Match Columns");
    EXPECT_EQ(boxes_.shown()[0].type, tilma::platform::MB_ICONHAND);
}

// Columns whose names differ only in case, blanks and units stand side by side when the dialog opens;
// "Lines" draws a line for each pair in view, and every move of an entry is said.
TEST_F(MatchColumnsTest, AlikeNamesArePairedOnOpeningAndTheLinesShowThePairs) {
    // Only AIR_TEMP (C) and Air Temp share a key, airtemp. rain_mm gives rain and Rainfall gives
    // rainfall, which differ, so one pair is made.
    offer("TIMESTAMP\r\nrain_mm\r\nAIR_TEMP (C)\r\nRH %\r\nBattV\r\n",
          "Air Temp\r\nHumidity\r\nRainfall\r\n");
    auto dialog = open();
    // The pair moves to the top, and the other source columns keep their file order.
    EXPECT_EQ(items(dialog->sourceColumns()),
              (QStringList{"AIR_TEMP (C)", "TIMESTAMP", "rain_mm", "RH %", "BattV"}));
    EXPECT_EQ(items(dialog->archiveColumns()), (QStringList{"Air Temp", "Humidity", "Rainfall"}));
    EXPECT_EQ(dialog->statusText(),
              "1 pair of columns with alike names was made: it stands at the top of both lists.");
    // One line per pair whose two entries are in view, from the source entry to the archive entry.
    const QList<QLine> lines = dialog->link()->pairLines();
    ASSERT_EQ(lines.size(), 3);
    const QRect first = dialog->sourceColumns()->visualItemRect(dialog->sourceColumns()->item(0));
    // The first line starts at the height of the first source entry's centre and runs rightward to
    // the archive list.
    EXPECT_EQ(lines[0].p1().y(),
              dialog->sourceColumns()->viewport()->mapTo(dialog.get(), first.center()).y());
    EXPECT_LT(lines[0].p1().x(), lines[0].p2().x());
    // Unchecking Lines removes every pair line.
    dialog->linesBox()->setChecked(false);
    EXPECT_TRUE(dialog->link()->pairLines().isEmpty());

    // The status line says what the pending source entry waits for, then names the new pair as
    // pair 1.
    click(dialog->sourceColumns(), "RH %");
    EXPECT_EQ(dialog->statusText(),
              "'RH %' waits for its archive column: click one in the Archive Columns list.");
    click(dialog->archiveColumns(), "Humidity");
    EXPECT_EQ(dialog->statusText(),
              "'RH %' and 'Humidity' are now pair 1: both moved to the top of their lists.");
    EXPECT_EQ(items(dialog->sourceColumns()).first(), "RH %");

    // The names as pairing compares them.
    const struct {
        const char* name;
        const char* key;
    } keys[] = {{"Air Temp (C)", "airtemp"},
                {"air_temp", "airtemp"},
                {"AIRTEMP", "airtemp"},
                {"Rain [mm]", "rain"},
                {"Rain_mm", "rain"},
                {"Leaf wet", "leafwet"},
                {"Temp degC", "temp"},
                {"C", "c"},
                {"RH %", "rh"}};
    // In these cases, letter case, blanks, underscores and a trailing unit make no difference:
    // "Rain [mm]" and "Rain_mm" both give rain and "Temp degC" gives temp, while a lone "C" stays
    // c.
    for (const auto& k : keys)
        EXPECT_EQ(nameKey(k.name), k.key) << k.name;
}
