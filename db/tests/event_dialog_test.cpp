/*
 * Drives the event dialog of TDB_UserEvent on a field with three events, two of source TEST,
 * through adding, a refused overwrite, deleting, help and closing. whenShown runs each script once
 * the modal dialog opens; the script gathers list rows and texts into locals, which are checked
 * after TDB_UserEvent returns, because an ASSERT inside the script only leaves the script. Message
 * boxes are answered ahead through boxes_.answerNext, and the model's calls are read back through
 * firstCall.
 */
#include "TILMADB32.h"
#include "answer_grid.h"
#include "dialog_fixture.h"
#include "event_dialog.h"
#include "question_grid_model.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBrowser>

using namespace tilma::db::test;
using namespace tilma::db::ui;
namespace p = tilma::platform;
using Part = QuestionGridModel::Part;

namespace {

// Joins columns 1 and 2 of each row of the event list, the date and name as shown, for example "2
// May 2005 Full bloom".
QStringList eventRows(EventDialog* dialog) {
    QStringList rows;
    const QAbstractItemModel* model = dialog->eventGrid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 1).data().toString() + " " + model->index(row, 2).data().toString();
    return rows;
}

// Clicks the dialog's push button whose object name is `button`.
void click(EventDialog* dialog, const char* button) {
    dialog->findChild<QPushButton*>(button)->click();
}

} // namespace

class EventDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(TDB_AddEvent(2, 0, "2005/04/20 00:00:00", "TEST", "Bud burst", 1, nullptr), 1);
        ASSERT_EQ(TDB_AddEvent(2, 0, "2005/05/02 00:00:00", "TEST", "Full bloom", 1, nullptr), 1);
        // The OTHER event never appears in the lists, since the dialog shows source TEST only.
        ASSERT_EQ(TDB_AddEvent(2, 0, "2005/05/09 00:00:00", "OTHER", "Hail", 1, nullptr), 1);
        // Level 11 registers Name as the event question; it follows the date, so it is answer 1.
        ASSERT_EQ(TDB_Register(11, "Name", "Event name", "Say what happened", "", 1, 30, 0, 0), 1);
    }
    // Opens the dialog for source TEST on the current field, level 2; each test here expects 1
    // back.
    int showEvents() { return TDB_UserEvent(1, nullptr, 2, 0, "TEST", "Spray Diary", nullptr, 1, 1, "Name"); }
};

// The events so far are listed newest first; Add hands the date and answers to the model's AddEvent,
// which stores the event, and the list and the answers start again.
TEST_F(EventDialogs, AddListAndDeleteEvents) {
    QStringList atOpen, afterAdd, afterRefusedAdd, afterDelete;
    QString status, dateQuestion;
    whenShown<EventDialog>([&](EventDialog* dialog) {
        QuestionGridModel* answers = dialog->answerModel();
        status = dialog->statusLine()->text();
        dateQuestion = answers->indexOf(Part::Text, 0).data().toString();
        atOpen = eventRows(dialog);

        ASSERT_NO_FATAL_FAILURE(typeInto(dialog->answerGrid(), answers->indexOf(Part::Answer, 1), "Spray"));
        click(dialog, "add"); // no date yet
        ASSERT_NO_FATAL_FAILURE(
            pickDate(dialog->answerGrid(), answers->indexOf(Part::Answer, 0), QDate(2005, 6, 10)));
        // With a date and a name, Add stores 10 Jun 2005 Spray and empties both answers.
        click(dialog, "add");
        afterAdd = eventRows(dialog);
        EXPECT_EQ(answers->value(0), "");
        EXPECT_EQ(answers->value(1), "");

        // The model asks before it replaces the event of that day; No keeps it and the answers.
        boxes_.answerNext(p::IDNO);
        ASSERT_NO_FATAL_FAILURE(
            pickDate(dialog->answerGrid(), answers->indexOf(Part::Answer, 0), QDate(2005, 6, 10)));
        ASSERT_NO_FATAL_FAILURE(typeInto(dialog->answerGrid(), answers->indexOf(Part::Answer, 1), "Again"));
        click(dialog, "add");
        afterRefusedAdd = eventRows(dialog);
        EXPECT_EQ(answers->value(1), "Again");

        // Row 1 of the three-row list is Full bloom; Delete removes it without a message box.
        dialog->eventGrid()->selectRow(1);
        click(dialog, "delete");
        afterDelete = eventRows(dialog);
        // "Again" is still typed, so Close asks before losing it; Yes lets it close.
        boxes_.answerNext(p::IDYES);
        click(dialog, "close");
    });
    EXPECT_EQ(showEvents(), 1);
    EXPECT_EQ(status, "Enter the date of next event to add");
    EXPECT_EQ(dateQuestion, "Date of New Event\nDouble click for calendar.");
    EXPECT_EQ(atOpen, QStringList({"2 May 2005 Full bloom", "20 Apr 2005 Bud burst"}));
    EXPECT_EQ(afterAdd, QStringList({"10 Jun 2005 Spray", "2 May 2005 Full bloom", "20 Apr 2005 Bud burst"}));
    EXPECT_EQ(afterRefusedAdd, afterAdd);
    EXPECT_EQ(afterDelete, QStringList({"10 Jun 2005 Spray", "20 Apr 2005 Bud burst"}));
    // The model's log shows the tab between date and name as '|'.
    EXPECT_EQ(firstCall("AddEvent"), "AddEvent 1 2005/06/10 00:00:00|Spray");
    EXPECT_EQ(boxes_.texts(),
              std::vector<std::string>({"Please enter a date",
                                        "There is already a \x93Spray\x94 on the 10 Jun 2005.  "
                                        "Do you want to overwrite this record?",
                                        "Are you sure you want to lose this information?"}));
    EXPECT_EQ(boxes_.shown()[0].caption, "Add Event");
    EXPECT_EQ(boxes_.shown()[0].type, p::MB_OK | p::MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes_.shown()[2].caption, "TILMA32 Database");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Events Columns]"), "0\n")
        << "the event questions go with the dialog";
}

// Close asks only when typed answers would be lost; No keeps the dialog open. Help without a
// reference opens the suite's help on the event dialog.
TEST_F(EventDialogs, CloseAsksBeforeAnswersAreLost) {
    // The help browser shows this page as plain text, "Events".
    writeHelpPage("TILMA4/28.html", "<p>Events</p>");
    bool openAfterNo = false;
    QString help;
    whenShown<EventDialog>([&](EventDialog* dialog) {
        // Nothing typed yet: Close shuts the dialog without a box.
        click(dialog, "close");
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(showEvents(), 1);

    // The first dialog removed the event questions as it closed, so Name is registered again.
    ASSERT_EQ(TDB_Register(11, "Name", "Event name", "", "", 1, 30, 0, 0), 1);
    whenShown<EventDialog>([&](EventDialog* dialog) {
        click(dialog, "help");
        auto* browser = dialog->findChild<QTextBrowser*>("helpBrowser");
        help = browser ? browser->toPlainText() : QString();
        ASSERT_NO_FATAL_FAILURE(
            typeInto(dialog->answerGrid(), dialog->answerModel()->indexOf(Part::Answer, 1), "Note"));
        boxes_.answerNext(p::IDNO);
        click(dialog, "close");
        // No on the question keeps the dialog visible.
        openAfterNo = dialog->isVisible();
        boxes_.answerNext(p::IDYES);
        click(dialog, "close");
    });
    EXPECT_EQ(showEvents(), 1);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(help, "Events");
    // Two boxes: the refused close and the accepted one.
    EXPECT_EQ(boxes_.texts().size(), 2u);
}
