// The viewer window driven as a user drives it: opening, editing, adding, deleting, adding columns.

#include "strip_chart.h"
#include "viewer_fixture.h"
#include "viewer_window.h"

#include "MODSVC32.h"
#include "file_size_limit.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

using namespace tilma::smfshow;
using namespace tilma::smfshow::test;
using tilma::platform::ScriptedMessageBoxes;

namespace {

// Reads the text the grid shows, not the stored number, so a value such as 3.0625 comes back
// rounded to two decimals as "3.06".
QString cell(ViewerWindow& window, int row, int column) {
    return window.model().data(window.model().index(row, column), Qt::DisplayRole).toString();
}

// Reads a number from the file on disk, bypassing the window. `column` counts archive columns from
// 0, one less than the grid column, since grid column 0 holds the stamp. Each record is 14 bytes
// before its values plus 8 per column, so 30 fits only two columns. For example, record 3, column
// 1 is at 58 + 90 + 14 + 8 = 170.
double storedValue(const std::string& path, int record, int column) {
    // Two columns of 8-character names: header 58 bytes, records of 30.
    return tilma::test::doubleAt(fileBytes(path),
                                 58 + 30 * std::size_t(record) + 14 + 8 * std::size_t(column));
}

// Selects rows `first` to `last` as a block of cells, as a drag down the grid does.
void selectRows(ViewerWindow& window, int first, int last) {
    // The block runs from column 0 to the last grid column, and ClearAndSelect drops any earlier
    // selection first.
    const auto& model = window.model();
    window.table()->selectionModel()->select(
        QItemSelection(model.index(first, 0), model.index(last, model.columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

// Types into a cell of the row being edited, through the cell's own editor.
void typeInto(ViewerWindow& window, int row, int column, const QString& text) {
    // The cell must be current before edit() so the table opens the editor on that cell.
    const QModelIndex index = window.model().index(row, column);
    window.table()->setCurrentIndex(index);
    window.table()->edit(index);
    // Takes the first line editor under the table, which is the open cell editor. If none opened,
    // the ASSERT ends only this helper, not the calling test.
    auto* editor = window.table()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting all and erasing before typing replaces the old value; with an empty `text` the
    // cell is left empty.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}

// Moving the current cell to another row is what leaves the edited row and writes it back.
// processEvents delivers pending events so the caller sees the result.
void moveToRow(ViewerWindow& window, int row) {
    window.table()->setCurrentIndex(window.model().index(row, 1));
    QCoreApplication::processEvents();
}

} // namespace

TEST(Viewer, OpensAnArchiveIntoTheGridAndTheStatusBar) {
    const std::string path = tenHours(freshScratchFolder("open"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    EXPECT_EQ(window.statusTexts(), (QStringList{QString::fromStdString(path), "2 columns by 10 rows",
                                                 "From 2003/04/01 00:00:00", "to 2003/04/01 09:00:00"}));
    EXPECT_EQ(window.model().rowCount(), 10);
    EXPECT_EQ(window.model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Rainfall");
    EXPECT_EQ(cell(window, 3, 0), "2003/04/01 03:00:00");
    EXPECT_EQ(cell(window, 3, 1), "3.06");
    EXPECT_EQ(cell(window, 3, 2), "30.00");
    EXPECT_TRUE(window.editMenu()->isEnabled());
    // Every row is locked on grey until it is edited.
    EXPECT_EQ(window.model().data(window.model().index(3, 1), Qt::BackgroundRole).value<QColor>().rgb() &
                  0xFFFFFF,
              0xC0C0C0u);
    // A locked row has no editable flag, besides the grey background checked above with the alpha
    // masked off.
    EXPECT_FALSE(window.model().flags(window.model().index(3, 1)) & Qt::ItemIsEditable);
}

// Covers three refusals: a missing file, an archive of another version and a truncated one. Each
// must say why in exactly one box.
TEST(Viewer, SaysWhyAFileCannotBeShown) {
    const std::string folder = freshScratchFolder("open-bad");
    tilma::test::writeBytes(folder + "/V2.SMF", std::string("\x02\x00", 2) + std::string(60, '\0'));
    tilma::test::writeBytes(folder + "/CUT.SMF", std::string("\x03\x00\x02\x00", 4));
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"NONE.SMF", "does not exist"},
                 {"V2.SMF", "not a weather archive of version 3"},
                 {"CUT.SMF", "is damaged"}};
    // Each case gets its own scripted boxes and window, so the count of one box is per file and no
    // state carries over.
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        ViewerWindow window;
        EXPECT_FALSE(window.openArchive(QString::fromStdString(folder + "/" + c.file))) << c.file;
        ASSERT_EQ(boxes.texts().size(), 1u) << c.file;
        EXPECT_NE(boxes.texts()[0].find(c.says), std::string::npos) << boxes.texts()[0];
        // A refused file leaves the window as if nothing were open: no edit menu, hidden grid, no
        // rows.
        EXPECT_FALSE(window.editMenu()->isEnabled());
        EXPECT_FALSE(window.table()->isVisibleTo(&window));
        EXPECT_EQ(window.model().rowCount(), 0);
    }
}

TEST(Viewer, AnEmptiedCellIsStoredAsMissingWhenTheRowIsLeft) {
    const std::string path = tenHours(freshScratchFolder("edit"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    // Rows 3 and 4 are selected, but only the first selected row, 3, is opened, and the selection
    // is cleared.
    selectRows(window, 3, 4);
    window.action("&Edit...")->trigger();
    ASSERT_EQ(window.model().editedRow(), 3);
    EXPECT_TRUE(window.table()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(window.model().data(window.model().index(3, 1), Qt::BackgroundRole).value<QColor>().rgb() &
                  0xFFFFFF,
              0xFFFFFFu);

    // Grid column 2 is archive column 1, "Rainfall", whose stored 30 becomes the missing value
    // -9999 once row 3 is left.
    typeInto(window, 3, 2, "");
    moveToRow(window, 6);
    EXPECT_EQ(window.model().editedRow(), -1);
    EXPECT_EQ(storedValue(path, 3, 1), -9999.0);
    // The cell left alone keeps its value to the last digit, not the two decimals it shows.
    EXPECT_EQ(storedValue(path, 3, 0), 3.0625);
    EXPECT_EQ(cell(window, 3, 2), "-9999.00");
}

// A write-back the disk refuses shows the error, keeps the row in edit with what was typed, and
// leaves the file as it was; once the disk takes it, leaving the row writes it.
TEST(Viewer, AFailedWriteBackKeepsTheRowInEditAndTheFileAsItWas) {
    const std::string path = tenHours(freshScratchFolder("edit-fails"));
    const std::string before = fileBytes(path);
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    // Rows are selected before "&Edit..." is triggered, since editing opens a row from the
    // selection.
    selectRows(window, 5, 5);
    window.action("&Edit...")->trigger();
    typeInto(window, 5, 1, "21.5");
    {
        ScriptedMessageBoxes boxes;
        tilma::test::FileSizeLimit full(100); // record 6 lies beyond
        moveToRow(window, 8);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("could not be written"), std::string::npos) << boxes.texts()[0];
        EXPECT_NE(boxes.texts()[0].find("File too large"), std::string::npos) << boxes.texts()[0];
    }
    QCoreApplication::processEvents();
    // The whole file is compared byte for byte with its copy from before editing, so a partial
    // write would also fail this.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(window.model().editedRow(), 5);
    EXPECT_EQ(window.table()->currentIndex().row(), 5);
    // The cell shows "21.5" as typed, not "21.50" as a stored value is shown, because the row
    // still holds the typed text.
    EXPECT_EQ(cell(window, 5, 1), "21.5");

    // With the limit gone, leaving the row again writes it: grid column 1 is archive column 0.
    moveToRow(window, 8);
    EXPECT_EQ(window.model().editedRow(), -1);
    EXPECT_EQ(storedValue(path, 5, 0), 21.5);
}

TEST(Viewer, ClosingTheWindowWritesTheRowBeingEdited) {
    const std::string path = tenHours(freshScratchFolder("edit-close"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    selectRows(window, 2, 2);
    // Calls editSelectedRow directly, not through the menu action.
    window.editSelectedRow();
    typeInto(window, 2, 2, "4.75");
    // Closing without moving to another row must still write grid column 2, archive column 1, of
    // row 2.
    window.close();
    EXPECT_EQ(storedValue(path, 2, 1), 4.75);
}

TEST(Viewer, AddingARecordAtQuarterPastNineOpensItForEditing) {
    const std::string path = tenHours(freshScratchFolder("add"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    // The seconds are dropped: 09:15:42 becomes 09:15:00. Being later than 09:00, the new record
    // is the last row, 10, with every value missing.
    ASSERT_TRUE(window.addRecord(QDate(2003, 4, 1), QTime(9, 15, 42)));
    EXPECT_EQ(window.statusTexts()[1], "2 columns by 11 rows");
    EXPECT_EQ(window.model().editedRow(), 10);
    EXPECT_EQ(window.table()->currentIndex().row(), 10);
    EXPECT_EQ(cell(window, 10, 0), "2003/04/01 09:15:00");
    EXPECT_EQ(storedValue(path, 10, 0), -9999.0);
    EXPECT_EQ(storedValue(path, 10, 1), -9999.0);

    // A time that has its record already opens it and keeps its values.
    ASSERT_TRUE(window.addRecord(QDate(2003, 4, 1), QTime(3, 0)));
    EXPECT_EQ(window.model().editedRow(), 3);
    EXPECT_EQ(window.statusTexts()[1], "2 columns by 11 rows");
    EXPECT_EQ(storedValue(path, 3, 1), 30.0);
}

TEST(Viewer, DeletingRowsThreeToFiveOfTen) {
    const std::string path = tenHours(freshScratchFolder("delete"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    // Grid rows 2 to 4 are the stamps 02:00, 03:00 and 04:00, so 10 - 3 = 7 rows remain and row 2
    // becomes 05:00.
    selectRows(window, 2, 4);
    ASSERT_TRUE(window.deleteSelectedRows());
    EXPECT_EQ(window.statusTexts()[1], "2 columns by 7 rows");
    EXPECT_EQ(window.model().rowCount(), 7);
    EXPECT_EQ(cell(window, 1, 0), "2003/04/01 01:00:00");
    EXPECT_EQ(cell(window, 2, 0), "2003/04/01 05:00:00");
    EXPECT_EQ(cell(window, 6, 0), "2003/04/01 09:00:00");

    // Nothing selected: nothing deleted.
    window.table()->clearSelection();
    // With no selection, deleteSelectedRows returns false and the row count stays the same.
    EXPECT_FALSE(window.deleteSelectedRows());
    EXPECT_EQ(window.model().rowCount(), 7);
}

TEST(Viewer, DeletingEveryRowLeavesTheEmptyStamps) {
    const std::string path = tenHours(freshScratchFolder("delete-all"));
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    window.table()->selectAll();
    ASSERT_TRUE(window.deleteSelectedRows());
    // mid(1) skips the file name; with no records left the range texts show the stamps of an
    // archive without records.
    EXPECT_EQ(window.statusTexts().mid(1),
              (QStringList{"2 columns by 0 rows", "From 99999999999999", "to 00000000000000"}));
    EXPECT_EQ(window.model().rowCount(), 0);
}

// The deletion copies through a temporary file of a name of its own: an archive named as the
// temporary file once was ("~TILMA.SMF", which a killed deletion left) loses its first row like any
// other archive, and whatever else carries that name beside it stays as it is.
TEST(Viewer, DeletingTheFirstRowOfAnArchiveNamedAsATemporaryFile) {
    const std::string folder = freshScratchFolder("delete-temporary-name");
    const std::string path = folder + "/~TILMA.SMF";
    std::filesystem::rename(tenHours(folder), path);
    // A folder whose name differs from the archive's only in letter case, with something inside
    // it, must survive the deletion.
    std::filesystem::create_directories(folder + "/~tilma.smf/inside");
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    selectRows(window, 0, 0);
    ASSERT_TRUE(window.deleteSelectedRows());
    EXPECT_EQ(window.statusTexts()[1], "2 columns by 9 rows");
    EXPECT_EQ(cell(window, 0, 0), "2003/04/01 01:00:00");
    // A second window reads the file afresh, so nine rows here show the deletion reached the disk
    // and not only the grid.
    ViewerWindow again;
    ASSERT_TRUE(again.openArchive(QString::fromStdString(path)));
    EXPECT_EQ(again.model().rowCount(), 9);
    EXPECT_TRUE(std::filesystem::exists(folder + "/~tilma.smf/inside"));
}

TEST(Viewer, AddingRainfallAndHumidityColumns) {
    const std::string folder = freshScratchFolder("columns");
    // One column, one record holding 7.5.
    const std::string path = makeArchive(folder + "/ONE.SMF", {"Air Temp"}, {stampOf(2003, 4, 1, 0, 0)},
                                         [](int, int) { return 7.5; });
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    ASSERT_TRUE(window.addColumns({"Rainfall", "Humidity"}));
    EXPECT_EQ(window.model().columnNames(), (QStringList{"Air Temp", "Rainfall", "Humidity"}));
    EXPECT_EQ(window.statusTexts()[1], "3 columns by 1 rows");
    EXPECT_EQ(cell(window, 0, 1), "7.50");
    // Added columns start as missing: grid column 3 is "Humidity", shown as -9999.00.
    EXPECT_EQ(cell(window, 0, 3), "-9999.00");
}

TEST(Viewer, TheChartShowsTheLastFourteenDaysAndLocksTheEditMenu) {
    const std::string folder = freshScratchFolder("chart-window");
    std::vector<tilma::archive::Stamp> stamps;
    // 7 days of May hourly (168 records), then 1 to 14 June in full (336) and 15 June up to 10:00
    // (11): 515 records, the last at 15 June 10:00.
    for (int day = 25; day <= 31; ++day)
        for (int h = 0; h < 24; ++h)
            stamps.push_back(stampOf(2003, 5, day, h, 0));
    for (int day = 1; day <= 15; ++day)
        for (int h = 0; h < 24 && (day < 15 || h <= 10); ++h)
            stamps.push_back(stampOf(2003, 6, day, h, 0));
    const std::string path = makeArchive(folder + "/JUNE.SMF", {"Air Temp", "Rainfall"}, stamps,
                                         [](int i, int c) { return c + i; });
    ViewerWindow window;
    ASSERT_TRUE(window.openArchive(QString::fromStdString(path)));
    window.action("Chart")->trigger();
    // The edit menu is disabled while the chart is shown and enabled again once "Table" is chosen
    // below.
    EXPECT_FALSE(window.editMenu()->isEnabled());

    const ChartData& data = window.chart()->chartData();
    // Hourly from 2 June 01:00 to 15 June 10:00: 13 days and 10 hours; midnight of 2 June is out.
    ASSERT_EQ(data.minutes.size(), 13u * 24 + 10);
    EXPECT_EQ(data.minutes.front(), TRH_DateToMinutes("2003/06/02 01:00:00"));
    EXPECT_EQ(data.minutes.back(), TRH_DateToMinutes("2003/06/15 10:00:00"));
    ASSERT_EQ(data.columns.size(), 2u);
    // columns[1] is the archive's second column, "Rainfall"; its last point is the last record of
    // the archive.
    EXPECT_EQ(data.columns[1].back(), 1.0 + double(stamps.size() - 1));

    window.action("Table")->trigger();
    EXPECT_TRUE(window.editMenu()->isEnabled());
}

TEST(Viewer, AMaximisedWindowWritesItsPlaceForTheHost) {
    ViewerWindow window;
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A short wait after exposure lets the maximised state and its frame settle before they are
    // read.
    QTest::qWait(50);
    ASSERT_TRUE(window.isMaximized());
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(tilma::platform::readProfileInt("TILMA.INI", "MaxPosition", "Width", -1), frame.width());
    EXPECT_EQ(tilma::platform::readProfileInt("TILMA.INI", "MaxPosition", "Top", -1), frame.top());
    EXPECT_EQ(tilma::platform::readProfileInt("TILMA.INI", "MaxPosition", "Left", -1), frame.left());
    // Only Width, Top and Left are written under MaxPosition; Height must stay absent, so the
    // default "none" comes back.
    EXPECT_EQ(tilma::platform::readProfileString("TILMA.INI", "MaxPosition", "Height", "none"), "none");
}

// F1 (and Help) shows the suite's page on viewing an archive, titled by the page; without the page a
// message names the topic instead of an empty window.
TEST(Viewer, F1ShowsThePageOnViewingAnArchive) {
    char helpFolder[1024];
    TRH_GetTILMADir(TRH_DIR_HELP, helpFolder, sizeof helpFolder);
    // Removing the TILMA4 pages makes the first F1 find no page.
    std::filesystem::remove_all(std::string(helpFolder) + "/TILMA4");
    ScriptedMessageBoxes boxes;
    ViewerWindow window;
    window.show();
    // The window must be active for the key click on the table to reach its F1 handling.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.table(), Qt::Key_F1);
    EXPECT_EQ(window.findChild<QTextBrowser*>("helpBrowser"), nullptr);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"There is no help page for topic 16 of TILMA4.CHM: the Help "
                                       "folder does not hold its pages."});

    // Writing page 16.html makes the same key open a browser, whose window title comes from the
    // page's title element.
    std::filesystem::create_directories(std::string(helpFolder) + "/TILMA4");
    std::ofstream(std::string(helpFolder) + "/TILMA4/16.html")
        << "<html><head><title>Viewing an archive</title></head><body>Rows and columns</body></html>";
    QTest::keyClick(window.table(), Qt::Key_F1);
    auto* browser = window.findChild<QTextBrowser*>("helpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->window()->windowTitle(), "Viewing an archive");
}
