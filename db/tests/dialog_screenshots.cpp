// Opens each dialog of the database library over a demo register and saves a picture of it:
//
//   dialog_screenshots <folder>
//
// Run it through scripts/dialog-screenshots, which gives it a scratch Home and settings folder and a
// display. The pictures: question-dialog.png, block-dialog.png, custom-dialog.png, event-dialog.png.
#include "TILMADB32.h"
#include "answer_grid.h"
#include "block_dialog.h"
#include "custom_dialog.h"
#include "custom_grid_model.h"
#include "event_dialog.h"
#include "question_dialog.h"
#include "scripted_model.h"
#include "test_register.h"

#include "tilma/db/sessions.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace tilma::db;
using namespace tilma::db::ui;
using tilma::db::client::OwnedQuestions;
using Part = QuestionGridModel::Part;

namespace {

// The folder named on the command line; save writes every picture below it.
std::string folder;

// Shows the dialog at its natural size, waits until it is exposed and then 200 ms more so the grid
// has painted, grabs it into the file `name` and hides it again. Failures only print to stderr, so
// the other pictures are still made.
void save(QWidget& dialog, const char* name) {
    dialog.adjustSize();
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        std::fprintf(stderr, "%s: the window was not shown\n", name);
    QTest::qWait(200);
    const std::string path = folder + "/" + name;
    if (!dialog.grab().save(QString::fromStdString(path)))
        std::fprintf(stderr, "%s: not saved\n", path.c_str());
    dialog.hide();
}

// A list question takes two calls with the same key: type 7 registers the question, then type 1007
// gives its tab-separated items.
void registerList(int level, const char* key, const char* question, const char* items) {
    TDB_Register(level, key, question, "", "", 7, 0, 0, 0);
    TDB_Register(level, key, items, "", "", 1007, 0, 0, 0);
}

void questionDialog() {
    TDB_Register(2, "Heading", "Orchard details", "", "", 99, 0, 0, 0);
    TDB_Register(2, "Grower", "Grower", "Who runs the orchard", "", 1, 30, 0, 0);
    TDB_Register(2, "Trees", "Number of trees", "", "", 2, 0, 1, 5000);
    TDB_Register(2, "Spacing", "Row spacing (m)", "@0005ORVA.CHM@Metres between the rows", "", 3, 2, 1, 10);
    TDB_Register(2, "Irrigated", "Irrigated", "", "", 4, 0, 0, 0);
    TDB_Register(2, "Planted", "Planting date", "", "", 5, 0, 0, 0);
    TDB_Register(2, "Sprayed", "Time of the last spray", "", "", 6, 0, 0, 0);
    registerList(2, "Variety", "Main variety", "Bramley\tCox\tGala\tJonagold");
    TDB_Register(2, "Water", "Water per tree (l/day)", "", "", 3, 1, 0, 100);
    TDB_SetInfo(2, "GROWER", "J. Marsh");
    TDB_SetInfo(2, "TREES", "1200");
    TDB_SetInfo(2, "SPACING", "3.5");
    TDB_SetInfo(2, "IRRIGATED", "0");
    TDB_SetInfo(2, "PLANTED", "2005/04/20 00:00:00");
    TDB_SetInfo(2, "SPRAYED", "07:30");
    TDB_SetInfo(2, "VARIETY", "Cox");
    // The demo model locks the water question while the field is not irrigated.
    tilma::db::test::ScriptedModel model;
    // One state per key, in the order of the keys below; only the ninth, Water, is not 0.
    model.states = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Hints are tab-separated per question: five tabs put the date range on the sixth key,
    // Planted.
    const char* hints = "\t\t\t\t\tFrom 2001/01/01 To 2005/12/31";
    // Widens the cells for this picture only; 15, set back at the end, is the width the library
    // resets dialog settings to.
    TDB_SetDlgCellWidth(16);
    const OwnedQuestions session(
        0x2000, "Orchard Configure", 2, 9,
        "Heading\tGrower\tTrees\tSpacing\tIrrigated\tPlanted\tSprayed\tVariety\tWater", hints,
        "@0005ORVA.CHM");
    QuestionDialog dialog(session, nullptr);
    // Puts the cursor on the answer of the fourth key, Spacing, whose help text starts with a help
    // reference.
    dialog.grid()->setCurrentIndex(dialog.gridModel()->indexOf(Part::Answer, 3));
    save(dialog, "question-dialog.png");
    TDB_SetDlgCellWidth(15);
}

void blockDialog() {
    registerList(3, "AppleVariety", "Variety", "Bramley\tCox\tGala");
    TDB_Register(3, "Rows", "Rows in the block", "Count the rows of trees", "", 2, 0, 1, 200);
    TDB_Register(3, "Planted", "Planting date", "", "", 5, 0, 0, 0);
    TDB_Register(3, "ScabConidia", "Scab seen last season", "", "", 4, 0, 0, 0);
    TDB_Register(3, "SprayForm", "Spray records", "", "", 100, 0, 0, 0);
    const char* answers[][4] = {{"Cox", "24", "1998/03/12 00:00:00", "1"},
                                {"Gala", "18", "2003/04/02 00:00:00", "0"}};
    {
        // A field without blocks gets one as its block questions are opened; a second is added.
        OwnedQuestions blocks(0, nullptr, 3, 1, "Rows");
        // Leaving the braces ends this session before the two blocks get their answers below.
        blocks.addBlock();
    }
    for (int block = 0; block < 2; ++block) {
        // Each block gets its four answers in the order of `keys`: variety, rows, planting date
        // and the scab flag.
        TDB_SetActiveBlock(block);
        const char* keys[] = {"APPLEVARIETY", "ROWS", "PLANTED", "SCABCONIDIA"};
        for (int q = 0; q < 4; ++q)
            TDB_SetInfo(3, keys[q], answers[block][q]);
    }
    const OwnedQuestions session(0, "Configure Orchard", 3, 5,
                                 "AppleVariety\tRows\tPlanted\tScabConidia\tSprayForm", nullptr,
                                 "@0009ORVA.CHM");
    BlockDialog dialog(session, nullptr);
    dialog.grid()->setCurrentIndex(dialog.gridModel()->indexOf(Part::Answer, 1, 1));
    save(dialog, "block-dialog.png");
}

// The record is value-initialised and strncpy copies at most one byte short of the array, so the
// text always ends in a zero.
TDB_CellFormat format(int row, int column, int type, const char* text = "") {
    TDB_CellFormat record{row, column, type, {}};
    std::strncpy(record.text, text, sizeof record.text - 1);
    return record;
}

void customDialog() {
    // A row of -1 gives a column its type; the 1007 records after each type-7 column carry the
    // items of that column's list.
    const TDB_CellFormat formats[] = {
        format(-1, 1, 1),
        format(-1, 2, 7),
        format(0, 0, 1007, "High"),
        format(0, 0, 1007, "Medium"),
        format(0, 0, 1007, "Low"),
        format(0, 0, 1007, "Immune"),
        format(-1, 3, 7),
        format(0, 0, 1007, "High"),
        format(0, 0, 1007, "Medium"),
        format(0, 0, 1007, "Low"),
    };
    const char* table[][3] = {{"Bramley", "Medium", "Low"},
                              {"Cox", "High", "High"},
                              {"Gala", "High", "Medium"},
                              {"Jonagold", "Medium", "Medium"}};
    // The 10 passed below is the number of records in `formats`.
    TDB_TableSession* session = TDB_OpenTable(
        "Edit Varieties", 15, 3, -2, "ORVA", "ORVA Varieties",
        "Select the susceptibility to Leaf Scab and Powdery Mildew for each variety. To add a new "
        "variety select \"Insert Row\" from the \"Edit\" menu.",
        "Variety\tLeaf Scab\tPowdery Mildew", formats, 10, "@0121ORVA.CHM");
    tilma::db::client::Table cells(session);
    // Each row is inserted before its three cells are typed.
    for (int row = 0; row < 4; ++row) {
        cells.insertRow();
        for (int column = 0; column < 3; ++column)
            cells.typeCell(row, column, table[row][column]);
    }
    CustomDialog dialog(cells, nullptr);
    // Row 1, column 1 is the Leaf Scab cell of Cox.
    dialog.grid()->setCurrentIndex(dialog.gridModel()->index(1, 1));
    save(dialog, "custom-dialog.png");
    TDB_CloseTable(session);
}

void eventDialog() {
    // Three field events of source ORVA, so the dialog's list is not empty.
    TDB_AddEvent(2, 0, "2005/03/28 00:00:00", "ORVA", "Bud burst - Cox", 1, nullptr);
    TDB_AddEvent(2, 0, "2005/04/11 00:00:00", "ORVA", "Green cluster - Cox", 2, nullptr);
    TDB_AddEvent(2, 0, "2005/04/25 00:00:00", "ORVA", "Full bloom - Gala", 4, nullptr);
    // Level 11 registers the event questions, here two list questions.
    registerList(11, "AppleVariety", "Variety", "Bramley\tCox\tGala");
    registerList(11, "PhenType", "Growth stage",
                 "Bud burst\tGreen cluster\tPink bud\tFull bloom\tPetal fall");
    TDB_EventSession* session =
        TDB_OpenEvents(1, "@0151ORVA.CHM", 2, "ORVA", "Phenology", nullptr, 0, 2, "AppleVariety\tPhenType");
    const tilma::db::client::Events events(session);
    // Types the date into question 0 and the variety into question 1 of the new event's answers.
    events.newEvent().typeAnswer(0, 0, "9/5/2005");
    events.newEvent().typeAnswer(1, 0, "Cox");
    EventDialog dialog(events, nullptr);
    dialog.eventGrid()->selectRow(0);
    save(dialog, "event-dialog.png");
    TDB_CloseEventSession(session);
}

} // namespace

int main(int argc, char** argv) {
    // Without exactly one folder argument the program stops with 2 before Qt starts.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    QApplication application(argc, argv);
    tilma::platform::installQtMessageBoxHandler();
    // A fresh register, so the farm and field below are its first rows.
    tilma::db::test::freshRegister("screenshots");
    // A failed connection ends the run with 1 before any picture is made.
    if (TDB_ConnectToDatabase() != 1)
        return 1;
    TDB_AddFarm("Brook Farm");
    TDB_AddField("Long Orchard", "1");
    // Makes farm 1 and field 1 current for the model DLGMOD.
    TDB_RegisterInfo("1", "1", "DLGMOD");

    // Each function registers its own questions before it builds its dialog and saves it.
    questionDialog();
    blockDialog();
    customDialog();
    eventDialog();
    TDB_DisconnectFromDatabase();
    return 0;
}
