/*
 * Drives the Qt question dialog that TDB_QueryInfo opens over a field's questions, then checks
 * what the call returned, what the grid showed and what reached the Fields table. Questions are
 * set up first with TDB_Register and answers with TDB_SetInfo. The lambda given to whenShown acts
 * on the dialog once the following TDB_QueryInfo call shows it. The fixture's model_ records the
 * CheckStatus and CheckRange calls and answers with the states, refusal or rewrite it is given,
 * and boxes_ collects the message boxes. Cells are found through QuestionGridModel::indexOf with a
 * part and a question number.
 */
#include "TILMADB32.h"
#include "answer_delegate.h"
#include "answer_grid.h"
#include "dialog_fixture.h"
#include "question_dialog.h"

#include "tilma/db/sessions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimeEdit>

#include <memory>

using namespace tilma::db;
using namespace tilma::db::test;
using namespace tilma::db::ui;
namespace p = tilma::platform;
using Part = QuestionGridModel::Part;

class QuestionDialogs : public DialogTest {
protected:
    // Field questions of every answer type, in this order: a caption, text, whole number, real number,
    // check box, date, time and list.
    void registerEveryType() {
        ASSERT_EQ(TDB_Register(2, "Heading", "Orchard details", "", "", 99, 0, 0, 0), 1);
        ASSERT_EQ(TDB_Register(2, "Grower", "Grower", "Who runs the field", "", 1, 20, 0, 0), 1);
        // The last two numbers are the range: 900 typed later is stored as 500.
        ASSERT_EQ(TDB_Register(2, "Trees", "Number of trees", "", "", 2, 0, 1, 500), 1);
        // The 2 before the range makes the stored 2.5 show as 2.50; the text after the second @ is
        // what the status line shows.
        ASSERT_EQ(
            TDB_Register(2, "Spacing", "Row spacing", "@0005ORVA.CHM@Metres between rows", "", 3, 2, 0, 10),
            1);
        ASSERT_EQ(TDB_Register(2, "Irrigated", "Irrigated", "", "", 4, 0, 0, 0), 1);
        ASSERT_EQ(TDB_Register(2, "Planted", "Planting date", "", "", 5, 0, 0, 0), 1);
        ASSERT_EQ(TDB_Register(2, "Checked", "Time of last check", "", "", 6, 0, 0, 0), 1);
        ASSERT_EQ(TDB_Register(2, "Variety", "Main variety", "", "", 7, 0, 0, 0), 1);
        // Type 1007 on the same key Variety gives the list its three tab-separated choices.
        ASSERT_EQ(TDB_Register(2, "Variety", "Gala\tCox\tBramley", "", "", 1007, 0, 0, 0), 1);
    }
    // Keys in registerEveryType's order, tab-separated as TDB_QueryInfo takes them; Heading's
    // place in the answers stays empty.
    static constexpr const char* kEveryType =
        "Heading\tGrower\tTrees\tSpacing\tIrrigated\tPlanted\tChecked\tVariety";

    // Two text questions; A is answered "x", B not.
    void registerTwo() {
        ASSERT_EQ(TDB_Register(2, "A", "Question A", "", "", 1, 10, 0, 0), 1);
        ASSERT_EQ(TDB_Register(2, "B", "Question B", "", "", 1, 10, 0, 0), 1);
        ASSERT_EQ(TDB_SetInfo(2, "A", "x"), 1);
    }
};

// Every answer type is edited in its own kind of cell and stored in the field's columns: texts with
// the apostrophe as 0xB4, numbers brought into range and shown with their decimals, the date from
// the calendar as YYYY-MM-DD 00:00:00.
TEST_F(QuestionDialogs, EditEveryAnswerTypeAndStoreWhatTheGridShows) {
    ASSERT_NO_FATAL_FAILURE(registerEveryType());
    // The lower-case key still sets Spacing, so keys are matched without regard to case.
    ASSERT_EQ(TDB_SetInfo(2, "SPACING", "2.5"), 1);
    QString title, owner, plantingText, spacingShown;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        title = dialog->windowTitle();
        owner = dialog->findChild<QLabel*>("ownerName")->text();
        AnswerGrid* grid = dialog->grid();
        QuestionGridModel* model = dialog->gridModel();
        const auto answer = [&](int q) {
            return model->indexOf(Part::Answer, q);
        };
        // Planted is question 5, so it takes the sixth tab-separated field of QueryInfo's seventh
        // argument, "After 1990", between its text and the calendar hint.
        plantingText = model->indexOf(Part::Text, 5).data().toString();
        spacingShown = answer(3).data().toString();

        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answer(1), "O'Neill"));
        // 900 is above Trees' maximum of 500, so 500 is stored.
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answer(2), "900"));
        // One click ticks the check box, stored as 1.
        clickCell(grid, answer(4));
        ASSERT_NO_FATAL_FAILURE(pickDate(grid, answer(5), QDate(2005, 4, 20)));
        grid->setCurrentIndex(answer(6));
        grid->edit(answer(6));
        // The time editor is the cell's index widget; Return commits 07:30 and processEvents runs
        // the queued events before the next cell is edited.
        auto* time = qobject_cast<QTimeEdit*>(grid->indexWidget(answer(6)));
        ASSERT_NE(time, nullptr);
        time->setTime(QTime(7, 30));
        QTest::keyClick(time, Qt::Key_Return);
        QCoreApplication::processEvents();
        grid->setCurrentIndex(answer(7));
        grid->edit(answer(7));
        auto* list = qobject_cast<QComboBox*>(grid->indexWidget(answer(7)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 3);
        QTest::keyClick(list, Qt::Key_Down);
        dialog->okButton()->click();
    });
    // The buffer starts with text so the check proves it is rewritten: one tab-ended answer per
    // question, the caption's empty.
    char answers[1001] = "stale";
    EXPECT_EQ(TDB_QueryInfo(0, "Orchard", 2, 8, kEveryType, answers, "\t\t\t\t\tAfter 1990", nullptr), 1);

    EXPECT_EQ(title, "Orchard");
    EXPECT_EQ(owner, "North");
    EXPECT_EQ(plantingText, "Planting date\nAfter 1990\nDouble click for calendar.");
    EXPECT_EQ(spacingShown, "2.50");
    EXPECT_STREQ(answers, "\tO\xB4Neill\t500\t2.50\t1\t2005-04-20 00:00:00\t07:30\tBramley\t");
    // A time alone is a time of the desktop database's day zero where dates are dates.
    EXPECT_EQ(sql("SELECT GROWER, TREES, SPACING, IRRIGATED, PLANTED, CHECKED, VARIETY FROM Fields"),
              std::string("O\xC2\xB4Neill|500|2.5|1|2005-04-20 00:00:00|") +
                  (onPostgreSQL() ? "1899-12-30 07:30:00" : "07:30") + "|Bramley\n");
    // TDB_QuickInfo reads the date back with slashes, while QueryInfo's answers use dashes.
    char stored[32];
    ASSERT_EQ(TDB_QuickInfo(2, "PLANTED", stored, sizeof stored), 1);
    EXPECT_STREQ(stored, "2005/04/20 00:00:00") << "read back as a date text";
    // The first call comes as the dialog opens, before any typing: flags, then the eight answers
    // joined by bars, only Spacing and the unticked box filled.
    EXPECT_EQ(firstCall("CheckStatus"), "CheckStatus 0 |||2.50|0||||");
}

// A date cell reads what it shows and the usual day-first and year-first forms; what it cannot read
// keeps the editor open with the text, and says how to type a date. The calendar of an empty date
// opens on the season's start (the first date of the dialog); a list drops down on the first click.
TEST_F(QuestionDialogs, DatesAreTypedAsTheyAreShownAndListsDropDownOnTheFirstClick) {
    ASSERT_EQ(TDB_Register(2, "Start", "Start date", "", "", 5, 0, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "Finish", "Finish date", "", "", 5, 0, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "Variety", "Main variety", "", "", 7, 0, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "Variety", "Gala\tCox\tBramley", "", "", 1007, 0, 0, 0), 1);
    // Finish is left empty, so its calendar opens on the dialog's first date, Start's 1 March
    // 2014.
    ASSERT_EQ(TDB_SetInfo(2, "Start", "2014/03/01 00:00:00"), 1);
    QStringList read;
    QString kept, tip;
    bool stayedOpen = false, dropped = false;
    QDate ownStart, emptyStart;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        AnswerGrid* grid = dialog->grid();
        QuestionGridModel* model = dialog->gridModel();
        const QModelIndex start = model->indexOf(Part::Answer, 0);
        const QModelIndex finish = model->indexOf(Part::Answer, 1);
        ownStart = grid->calendarStart(start);
        emptyStart = grid->calendarStart(finish);
        // Each form of 7 April 2014 must be read the same, day first or year first.
        for (const char* typed : {"7 Apr 2014", "07/04/2014", "2014-04-07", "7.4.2014"}) {
            ASSERT_NO_FATAL_FAILURE(typeInto(grid, finish, typed));
            read << model->value(1);
        }
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, finish, "April the 7th"));
        // Text that is no date keeps a QLineEdit open on the cell; Escape then drops it and keeps
        // the earlier value.
        auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(finish));
        stayedOpen = line != nullptr;
        if (line) {
            kept = line->text();
            tip = line->toolTip();
            QTest::keyClick(line, Qt::Key_Escape);
        }
        read << model->value(1);

        clickCell(grid, model->indexOf(Part::Answer, 2));
        auto* list = qobject_cast<QComboBox*>(grid->indexWidget(model->indexOf(Part::Answer, 2)));
        // One click must already show the popup; it is closed before cancelling.
        dropped = list && list->view()->isVisible();
        if (list)
            list->hidePopup();
        dialog->cancelButton()->click();
    });
    TDB_QueryInfo(0, nullptr, 2, 3, "Start\tFinish\tVariety", nullptr, nullptr, nullptr);
    EXPECT_EQ(ownStart, QDate(2014, 3, 1));
    EXPECT_EQ(emptyStart, QDate(2014, 3, 1));
    // value(1) holds a date as month, day, year, so 04072014 is 7 April 2014; the fifth entry,
    // after Escape, shows the unreadable text changed nothing.
    EXPECT_EQ(read, QStringList({"04072014", "04072014", "04072014", "04072014", "04072014"}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, "April the 7th");
    EXPECT_EQ(tip, kDateForms);
    EXPECT_TRUE(dropped);
}

// Which checks OK makes depends on the flags; a refused OK keeps the dialog open and stores nothing.
TEST_F(QuestionDialogs, OkChecksAnswersAsTheFlagsSay) {
    ASSERT_NO_FATAL_FAILURE(registerTwo());
    // With 0x2000 an empty answer refuses OK unless the model locks that question, as states {0,
    // 1} lock B; CheckRange then gets the flags without 0x2000 and the answers, and a refusal text
    // is shown in a box captioned with the dialog's title.
    struct Case {
        const char* name;
        int flags;
        std::vector<int> states; // what the model's CheckStatus answers
        const char* refusal;     // what its CheckRange refuses with
        int result;
        const char* box;          // the message shown, if any
        const char* rangeChecked; // the CheckRange call, if any
    } cases[] = {
        {"flags 0: no checks", 0, {}, "never", 1, nullptr, nullptr},
        {"an empty answer", 0x2000, {}, nullptr, 0, "An answer to all questions is required.", nullptr},
        {"an empty locked answer", 0x2000, {0, 1}, nullptr, 1, nullptr, "CheckRange 0 y||"},
        {"refused by the model",
         0x2001,
         {0, 1},
         "Rows do not fit the drill.",
         0,
         "Rows do not fit the drill.",
         "CheckRange 1 y||"},
    };
    // Each case resets A to x, the recorded calls and the boxes, then sets the model's answers;
    // the dialog types y into A and presses OK, cancelling if OK was refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_.calls.clear();
        boxes_.clear();
        ASSERT_EQ(TDB_SetInfo(2, "A", "x"), 1);
        model_.states = c.states;
        model_.refusal = c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt;
        whenShown<QuestionDialog>([](QuestionDialog* dialog) {
            ASSERT_NO_FATAL_FAILURE(
                typeInto(dialog->grid(), dialog->gridModel()->indexOf(Part::Answer, 0), "y"));
            dialog->okButton()->click();
            if (dialog->isVisible())
                dialog->cancelButton()->click();
        });
        char answers[1001] = "stale";
        EXPECT_EQ(TDB_QueryInfo(c.flags, "Drill", 2, 2, "A\tB", answers, nullptr, nullptr), c.result);
        // A refused, cancelled OK empties the answers buffer and leaves A as x in the table.
        EXPECT_STREQ(answers, c.result == 1 ? "y\t\t" : "");
        EXPECT_EQ(sql("SELECT A FROM Fields"), c.result == 1 ? "y\n" : "x\n");
        ASSERT_EQ(boxes_.shown().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes_.shown()[0].text, c.box);
            EXPECT_EQ(boxes_.shown()[0].caption, "Drill");
        }
        EXPECT_EQ(firstCall("CheckRange"), c.rangeChecked ? c.rangeChecked : "");
    }
}

TEST_F(QuestionDialogs, TwoAnswerColumnsHoldTwoQuestionsALine) {
    for (const char* key : {"Q1", "Q2", "Q3", "Q4", "Q5"})
        ASSERT_EQ(TDB_Register(2, key, key, "", "", 1, 10, 0, 0), 1);
    // Three answer columns and two give different results, 1 and 2; with two, five questions fill
    // three lines of six grid columns, and column 5 of the last line is empty.
    EXPECT_EQ(TDB_SetDlgNumColumns(3), 1);
    EXPECT_EQ(TDB_SetDlgNumColumns(2), 2);
    EXPECT_EQ(TDB_SetDlgCellWidth(20), 20);
    int rows = 0, columns = 0;
    QuestionGridModel::Cell lastLine, afterLast;
    QModelIndex fifth;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        QuestionGridModel* model = dialog->gridModel();
        rows = model->rowCount();
        columns = model->columnCount();
        lastLine = model->cellAt(model->index(2, 2));
        afterLast = model->cellAt(model->index(2, 5));
        fifth = model->indexOf(Part::Answer, 4);
        dialog->cancelButton()->click();
    });
    // Cancelling makes TDB_QueryInfo return 0.
    EXPECT_EQ(TDB_QueryInfo(0, nullptr, 2, 5, "Q1\tQ2\tQ3\tQ4\tQ5", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(lastLine.part, Part::Answer);
    EXPECT_EQ(lastLine.question, 4);
    EXPECT_EQ(afterLast.part, Part::None);
    EXPECT_EQ(fifth.row(), 2);
    EXPECT_EQ(fifth.column(), 2);
    // The settings held for that dialog only.
    const tilma::db::client::OwnedQuestions next(0, nullptr, 2, 1, "Q1");
    // One answer column and width 15 are what a dialog gets when nothing was set.
    EXPECT_EQ(next.answerColumns(), 1);
    EXPECT_EQ(next.cellWidth(), 15);
}

// CheckStatus runs when the dialog opens and after every change: it locks cells and rewrites them.
TEST_F(QuestionDialogs, TheModelLocksAndRewritesCellsAsAnswersChange) {
    ASSERT_NO_FATAL_FAILURE(registerTwo());
    // With these states B is locked and shows the second tab-separated field of the rewrite; A
    // keeps its own answer, so "ignored" is never shown.
    model_.states = {2, 5};
    model_.rewrite = "ignored\trewritten\t";
    bool locked = false, editable = true;
    QString rewritten;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        QuestionGridModel* model = dialog->gridModel();
        const QModelIndex b = model->indexOf(Part::Answer, 1);
        locked = b.data(LockedRole).toBool();
        editable = b.flags() & Qt::ItemIsEditable;
        rewritten = b.data().toString();
        ASSERT_NO_FATAL_FAILURE(typeInto(dialog->grid(), model->indexOf(Part::Answer, 0), "Gala"));
        dialog->cancelButton()->click();
    });
    EXPECT_EQ(TDB_QueryInfo(0x2000, nullptr, 2, 2, "A\tB", nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(editable);
    EXPECT_EQ(rewritten, "rewritten");
    const auto& calls = model_.calls;
    // One call as the dialog opens and one after A was changed to Gala, with B's rewritten value.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "CheckStatus 0 x||") << "the flags reach the model without 0x2000";
    EXPECT_EQ(calls[1], "CheckStatus 0 Gala|rewritten|");
}

// The status line follows the focus; Tab and Shift+Tab leave the grid, from a cell or its editor.
TEST_F(QuestionDialogs, StatusLineAndTabLeavingTheGrid) {
    // A bare help-file reference points to the info button instead, and a CR LF becomes one space
    // in the status line.
    ASSERT_EQ(TDB_Register(2, "A", "A", "@0005ORVA.CHM@Metres between rows", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "@0005ORVA.CHM", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "C", "C", "Line one\r\nline two", "", 1, 10, 0, 0), 1);
    QStringList status;
    QWidget *afterTab = nullptr, *afterBacktab = nullptr, *afterEditorTab = nullptr;
    QPushButton *ok = nullptr, *help = nullptr;
    QString typed;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        ok = dialog->okButton();
        help = dialog->helpButton();
        // The focus checks below need the dialog to be the active window.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        AnswerGrid* grid = dialog->grid();
        for (int q = 0; q < 3; ++q) {
            grid->setCurrentIndex(dialog->gridModel()->indexOf(Part::Answer, q));
            status << dialog->statusLine()->text();
        }
        grid->setFocus();
        // Tab from the grid goes to OK ("Click to continue."), Shift+Tab to Help ("Click for
        // Help.").
        QTest::keyClick(grid, Qt::Key_Tab);
        afterTab = QApplication::focusWidget();
        status << dialog->statusLine()->text();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        afterBacktab = QApplication::focusWidget();
        status << dialog->statusLine()->text();
        // Tab inside the editor commits "abc" before focus moves to OK.
        ASSERT_NO_FATAL_FAILURE(
            typeInto(grid, dialog->gridModel()->indexOf(Part::Answer, 0), "abc", Qt::Key_Tab));
        afterEditorTab = QApplication::focusWidget();
        typed = dialog->gridModel()->value(0);
        dialog->cancelButton()->click();
    });
    TDB_QueryInfo(0, nullptr, 2, 3, "A\tB\tC", nullptr, nullptr, nullptr);
    EXPECT_EQ(status, QStringList({"Metres between rows", "Click info button for more help.",
                                   "Line one line two", "Click to continue.", "Click for Help."}));
    EXPECT_EQ(afterTab, ok);
    EXPECT_EQ(afterBacktab, help);
    EXPECT_EQ(afterEditorTab, ok);
    EXPECT_EQ(typed, "abc");
}

TEST_F(QuestionDialogs, HelpButtonsOpenHelpPagesOrExplainTheQuestion) {
    // Help references are looked up in the Help folder by file stem and topic: @0005ORVA.CHM opens
    // ORVA/5.html. The dialog's own Help button opens TILMA4/19.html.
    writeHelpPage("ORVA/5.html", "<p>Row spacing</p>");
    writeHelpPage("TILMA4/19.html", "<p>Questions</p>");
    ASSERT_EQ(TDB_Register(2, "A", "A", "@0005ORVA.CHM@Metres between rows", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "B", "B", "Who runs the field", "", 1, 10, 0, 0), 1);
    ASSERT_EQ(TDB_Register(2, "C", "C", "@0001NOPE.CHM", "", 1, 10, 0, 0), 1);
    QStringList pages;
    const auto shownPage = [](QWidget* dialog) {
        auto* browser = dialog->findChild<QTextBrowser*>("helpBrowser");
        return browser ? browser->source().fileName() + " " + browser->toPlainText() : QString();
    };
    const auto clickHelpOf = [](QuestionDialog* dialog, int q) {
        clickCell(dialog->grid(), dialog->gridModel()->indexOf(Part::Help, q));
    };
    // A help reference with a page opens the browser, plain help text shows an information box,
    // and a reference whose pages are missing shows an error box.
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        clickHelpOf(dialog, 0);
        pages << shownPage(dialog);
        clickHelpOf(dialog, 1);
        clickHelpOf(dialog, 2);
        dialog->helpButton()->click();
        pages << shownPage(dialog);
        // F1 in the grid shows the dialog's help as its Help button does.
        delete dialog->findChild<QTextBrowser*>("helpBrowser")->window();
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(dialog->grid(), Qt::Key_F1);
        pages << shownPage(dialog);
        dialog->cancelButton()->click();
    });
    TDB_QueryInfo(0, nullptr, 2, 3, "A\tB\tC", nullptr, nullptr, nullptr);
    EXPECT_EQ(pages, QStringList({"5.html Row spacing", "19.html Questions", "19.html Questions"}));
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, "Who runs the field");
    EXPECT_EQ(boxes_.shown()[0].caption, "Question Help");
    EXPECT_EQ(boxes_.shown()[0].type, p::MB_OK | p::MB_ICONINFORMATION);
    EXPECT_EQ(boxes_.shown()[1].text,
              "There is no help page for topic 1 of NOPE.CHM: the Help folder does not hold its pages.");
    EXPECT_EQ(boxes_.shown()[1].caption, "SpreadQuickHelp Error");

    // A dialog whose help file is missing says so, naming the kind of help file.
    boxes_.clear();
    whenShown<QuestionDialog>([](QuestionDialog* dialog) {
        dialog->helpButton()->click();
        dialog->cancelButton()->click();
    });
    // The last argument names the dialog's help file; a .HLP file that is missing gets the WinHelp
    // error caption.
    TDB_QueryInfo(0, nullptr, 2, 1, "A", nullptr, nullptr, "@0002OLD.HLP");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].caption, "QuestionsHelp Error WinHelp");
}

// The register refuses the answers on OK (another desktop holds it; on PostgreSQL the server has gone
// away): the dialog shows the driver's message and stays open with what was typed, and nothing is
// stored. With the register back, OK stores them.
TEST_F(QuestionDialogs, ALockedOrLostRegisterKeepsTheDialogOpenWithTheDriversMessage) {
    ASSERT_NO_FATAL_FAILURE(registerTwo());
    if (!onPostgreSQL()) {
        // On SQLite the busy timeout is shortened and all connections reopened, so the library's
        // connection uses the shorter wait when the lock refuses OK.
        shortenBusyTimeout(register_, 200);
        disconnectAll();
        ASSERT_EQ(TDB_ConnectToDatabase(), 1);
    }
    std::unique_ptr<RegisterLock> lock;
    bool stayedOpen = false;
    QString kept;
    whenShown<QuestionDialog>([&](QuestionDialog* dialog) {
        ASSERT_NO_FATAL_FAILURE(typeInto(dialog->grid(), dialog->gridModel()->indexOf(Part::Answer, 0), "y"));
        // The register is taken away only after typing, so the dialog opened and read the answers
        // normally.
        if (onPostgreSQL())
            dropServerConnections(register_);
        else
            lock = std::make_unique<RegisterLock>(register_);
        dialog->okButton()->click();
        stayedOpen = dialog->isVisible();
        kept = dialog->gridModel()->value(0);
        // Only on SQLite is the register given back, and a second OK then stores y; on PostgreSQL
        // the dialog is cancelled and QueryInfo returns 0.
        if (lock) {
            lock->release();
            dialog->okButton()->click();
        }
        if (dialog->isVisible())
            dialog->cancelButton()->click();
    });
    char answers[1001] = "stale";
    const int result = TDB_QueryInfo(0, "Drill", 2, 2, "A\tB", answers, nullptr, nullptr);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, "y");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const auto& box = boxes_.shown()[0];
    EXPECT_EQ(box.caption, "Drill");
    EXPECT_EQ(box.type, p::MB_OK | p::MB_ICONHAND);
    EXPECT_EQ(box.text.rfind("The answers could not be stored.\n\n", 0), 0u) << box.text;
    if (onPostgreSQL()) {
        // Longer than the fixed opening line and blank line, so some driver text follows it.
        EXPECT_GT(box.text.size(), 36u) << "the driver's message follows";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(sql("SELECT A FROM Fields"), "x\n");
    } else {
        EXPECT_NE(box.text.find("locked"), std::string::npos) << box.text;
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(answers, "y\t\t");
        EXPECT_EQ(sql("SELECT A FROM Fields"), "y\n");
    }
}
