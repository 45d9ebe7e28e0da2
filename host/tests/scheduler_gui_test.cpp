/*
 * Drives the scheduler dialog, the main window's polling timer and the run-list editor against a
 * register that SetUp builds. withDialog arms a handler for the modal dialog before openScheduler
 * shows it with the fixture's fixed clock. The handler works on the grid and closes the dialog
 * with a named button, and the test then reads the Schedule table back through sql. The timer test
 * starts a whole HostSession and swaps in the test's clock. The run-list editor gets its register
 * choices handed in, so that test needs no database rows.
 */
#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/scheduler.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/run_list_editor.h"
#include "tilma/host/ui/scheduler_dialog.h"

#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTimeEdit>

using namespace tilma::host;
using namespace tilma::host::ui;

namespace {

using Column = ScheduleGrid::Column;

// The combo's texts in list order, for comparing a whole list at once.
QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A register of two farms with a field each and two classes of models, on a clock in UTC that the
// test sets.
class SchedulerGuiTest : public test::HostTest {
protected:
    // Each farm gets one field. substr(0, 1) keeps the first character of sql's newline-ended
    // output, which is the whole id only while the id has one digit.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareHostStart());
        north_ = addFarmAndField("Orchard Farm", "North Block");
        beet_ = addFarmAndField("Beet Farm", "Low Field");
        orchard_ = sql("SELECT FARM_ID FROM Fields WHERE ID=" + north_).substr(0, 1);
        beetFarm_ = sql("SELECT FARM_ID FROM Fields WHERE ID=" + beet_).substr(0, 1);
    }
    void TearDown() override {
        session_.reset();
        HostTest::TearDown();
    }

    // The farm follows the field: north_ goes with Orchard Farm and any other field with Beet
    // Farm. The frequency is always "1".
    void add(const char* nextRun, const std::string& field, const char* crop, const char* model,
             const char* action = "0") {
        const std::string farm = field == north_ ? orchard_ : beetFarm_;
        ASSERT_EQ(TDB_AddToSchedule(nextRun, "1", farm.c_str(), field.c_str(), crop, action, model), 1);
    }
    // One line per entry in ID order, with columns joined by '|', as the expected strings below
    // show.
    std::string schedule() {
        return sql("SELECT ID, [Next Run], Frequency, FarmID, FieldID, CropID, ModelID, Action FROM Schedule "
                   "ORDER BY ID");
    }

    // Opens the dialog, lets `act` work on it, and answers it with the button named `answer`.
    void withDialog(const std::function<void(SchedulerDialog*, ScheduleGrid*)>& act, const char* answer) {
        // The handler is armed before the dialog opens, because openScheduler returns only once
        // the dialog has been answered. That is also why capturing by reference is enough.
        test::onModal("schedulerDialog", [&](QDialog* dialog) {
            auto* scheduler = static_cast<SchedulerDialog*>(dialog);
            act(scheduler, scheduler->grid());
            test::clickNamed(dialog, answer);
        });
        // No parent window; the clock always gives now_, 2026-12-13 10:00 UTC.
        openScheduler(nullptr, [this] { return now_; });
    }

    // Holds the process's time zone at UTC for the fixture's life, so dates shown in the grid
    // match those stored.
    test::UtcTimeZone utc_;
    std::time_t now_ = test::utcSeconds(2026, 12, 13, 10, 0);
    std::string north_, beet_, orchard_, beetFarm_;
    std::unique_ptr<HostSession> session_;
};

} // namespace

// The dialog lists every entry; a row's Field list follows its farm and its Model list its crop, and
// OK stores what the rows show.
TEST_F(SchedulerGuiTest, TheDialogShowsTheEntriesAndStoresTheirChanges) {
    // Frequency "1" shows as Daily, the second of Hourly, Daily, Weekly. Action "3" is the fourth
    // choice, Print Page 3.
    add("2026/12/14 06:00:00", north_, "Fruit", "SCABMOD", "3");
    // Sets the last run that the Last Date and Last Time columns show as 13/12/2026 06:00:00.
    ASSERT_EQ(TDB_ScheduleRun("1", "2026/12/14 06:00:00", "2026/12/13 06:00:00"), 1);

    withDialog(
        [&](SchedulerDialog* dialog, ScheduleGrid* grid) {
            EXPECT_EQ(dialog->windowTitle(), "TILMA Task Scheduler");
            EXPECT_TRUE(dialog->isMaximized());
            QStringList headers;
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    headers << grid->horizontalHeaderItem(c)->text();
            EXPECT_EQ(headers.join('\t'),
                      "Next Date\tNext Time\tFrequency\tFarm\tField\tCrop\tModel\tAction\tLast "
                      "Date\tLast Time");
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(grid->rowAt(0).nextRun, QDateTime(QDate(2026, 12, 14), QTime(6, 0)));
            EXPECT_EQ(grid->combo(0, Column::Frequency)->currentText(), "Daily");
            EXPECT_EQ(grid->combo(0, Column::Farm)->currentText(), "Orchard Farm");
            EXPECT_EQ(comboItems(grid->combo(0, Column::Field)), QStringList{"North Block"});
            EXPECT_EQ(grid->combo(0, Column::Model)->currentText(), "Scab");
            EXPECT_EQ(comboItems(grid->combo(0, Column::Frequency)).join(','), "Hourly,Daily,Weekly");
            EXPECT_EQ(comboItems(grid->combo(0, Column::Action)).join(','),
                      "Run,Print Page 1,Print Page 2,Print Page 3,Print Page 4,Print Page 5");
            EXPECT_EQ(grid->combo(0, Column::Action)->currentText(), "Print Page 3");
            EXPECT_EQ(grid->item(0, Column::LastDate)->text() + " " + grid->item(0, Column::LastTime)->text(),
                      "13/12/2026 06:00:00");

            // Choosing a farm refills the Field list with that farm's fields only.
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Farm), "Beet Farm"));
            EXPECT_EQ(comboItems(grid->combo(0, Column::Field)), QStringList{"Low Field"});
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Field), "Low Field"));
            // Choosing the crop Root narrows the models to one, which is stored as BEETSOW.
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Crop), "Root"));
            EXPECT_EQ(comboItems(grid->combo(0, Column::Model)), QStringList{"SOWPLAN: Red-Beet"});
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Model), "SOWPLAN: Red-Beet"));
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Frequency), "Weekly"));
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(0, Column::Action), "Run"));
            // Only the time changes; the date stays 14/12, so the stored next run becomes
            // 2026-12-14 07:30.
            static_cast<QTimeEdit*>(grid->cellWidget(0, Column::NextTime))->setTime(QTime(7, 30));

            // A new row starts now, daily, as a run; it is stored once its field and model are chosen.
            test::clickNamed(dialog, "add");
            ASSERT_EQ(grid->rowCount(), 2);
            const ScheduleGridRow added = grid->rowAt(1);
            // A new row is due at the dialog's clock, now_.
            EXPECT_EQ(added.nextRun, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
            EXPECT_EQ(added.frequency, 1);
            EXPECT_EQ(added.action, 0);
            EXPECT_EQ(added.farmKey, "");
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(1, Column::Farm), "Orchard Farm"));
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(1, Column::Field), "North Block"));
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(1, Column::Crop), "Fruit"));
            ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(1, Column::Model), "Fireblight"));
            // A row whose model is not chosen is not stored.
            test::clickNamed(dialog, "add");
        },
        "ok");
    // Entry 1 is stored weekly (2) as a run (0) for the Beet Farm field. The new row becomes entry
    // 2, and the row left without a model is absent.
    EXPECT_EQ(schedule(), "1|2026-12-14 07:30:00|2|" + beetFarm_ + "|" + beet_ +
                              "|Root|BEETSOW|0\n2|2026-12-13 "
                              "10:00:00|1|" +
                              orchard_ + "|" + north_ + "|Fruit|FIREMOD|0\n");
}

// Delete hides the row until OK; Cancel keeps it. An entry whose field has gone is removed on OK.
TEST_F(SchedulerGuiTest, DeletingTakesEffectOnlyOnOk) {
    add("2026/12/14 06:00:00", north_, "Fruit", "SCABMOD");
    add("2026/12/15 06:00:00", beet_, "Root", "BEETSOW");
    const std::string before = schedule();

    withDialog(
        [](SchedulerDialog* dialog, ScheduleGrid* grid) {
            // The current cell's row is the one Delete acts on.
            grid->setCurrentCell(0, Column::Farm);
            test::clickNamed(dialog, "delete");
            EXPECT_TRUE(grid->isRowHidden(0));
        },
        "cancel");
    EXPECT_EQ(schedule(), before);

    withDialog(
        [](SchedulerDialog* dialog, ScheduleGrid* grid) {
            grid->setCurrentCell(0, Column::Farm);
            test::clickNamed(dialog, "delete");
        },
        "ok");
    // Only entry 2 is left after OK.
    EXPECT_EQ(sql("SELECT ID FROM Schedule"), "2\n");

    ASSERT_EQ(TDB_DeleteField(beet_.c_str()), 1);
    add("2026/12/16 06:00:00", north_, "Fruit", "SCABMOD");
    // An entry for field 99, which was never added as a field.
    sql("INSERT INTO Schedule ([Next Run], Frequency, FarmID, FieldID, CropID, ModelID, Action) VALUES "
        "('2026-12-17 06:00:00', 1, " +
        orchard_ + ", 99, 'Fruit', 'SCABMOD', '0')");
    withDialog([](SchedulerDialog*, ScheduleGrid*) {}, "ok");
    // OK with no edits leaves only entry 3. The entry of the deleted field and the entry for field
    // 99 are gone.
    EXPECT_EQ(sql("SELECT ID FROM Schedule"), "3\n");
}

// A Next Date the scheduler cannot count to is refused on OK: the dialog stays and says why.
TEST_F(SchedulerGuiTest, ANextRunPastTheMinuteCountIsRefused) {
    add("2026/12/14 06:00:00", north_, "Fruit", "SCABMOD");
    const std::string before = schedule();
    withDialog(
        [&](SchedulerDialog* dialog, ScheduleGrid* grid) {
            // 9999-12-31 lies past the scheduler's range of minutes.
            static_cast<QDateEdit*>(grid->cellWidget(0, Column::NextDate))->setDate(QDate(9999, 12, 31));
            test::clickNamed(dialog, "ok");
            EXPECT_TRUE(dialog->isVisible());
            ASSERT_EQ(boxes_.texts().size(), 1u);
            // rfind from position 0 checks that the message starts with this text; the end of the
            // range is not checked.
            EXPECT_EQ(boxes_.texts()[0].rfind("Row 1 is due at 31/12/9999 06:00:00, a time the scheduler "
                                              "cannot count to (from 1980/01/01 00:00:00 to ",
                                              0),
                      0u)
                << boxes_.texts()[0];
        },
        "cancel");
    // Cancel after the refusal leaves the table as it was.
    EXPECT_EQ(schedule(), before);
}

// Timer 1 polls only while the window is minimised; started minimised, the host waits 10 minutes.
TEST_F(SchedulerGuiTest, TheWindowPollsOnlyWhileMinimisedAndAfterTheStartDelay) {
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
    // Due 2026/12/12 06:00, already past at now_.
    add("2026/12/12 06:00:00", north_, "System", "~TASK4");
    // The test reads the ReportCompiler default as a sign: its turning into WEBREPORT32.EXE shows
    // that the task ran.
    const auto medium = [] {
        return tilma::platform::readProfileString("TILMA.INI", "Defaults", "ReportCompiler", "");
    };
    // start(0) fires on the next pass of the event loop, which settle gives it.
    const auto tick = [](MainWindow* window) {
        window->timer1().start(0);
        test::settle();
    };

    session_ = std::make_unique<HostSession>();
    ASSERT_FALSE(session_->start(""));
    MainWindow* window = session_->window();
    // The clock is swapped after start, so the next due time is worked out again against the
    // test's clock.
    window->scheduler().setClock([this] { return now_; });
    window->scheduler().computeNextDue();
    tick(window);
    EXPECT_EQ(medium(), "") << "nothing runs while the window is restored";
    EXPECT_FALSE(window->timer1().isActive());

    window->showMinimized();
    EXPECT_EQ(window->windowTitle(), "TILMA: Scheduling");
    EXPECT_TRUE(window->timer1().isActive());
    // Minimising starts the timer on its scheduler interval.
    EXPECT_EQ(window->timer1().interval(), MainWindow::kSchedulerMilliseconds);
    tick(window);
    EXPECT_EQ(medium(), "WEBREPORT32.EXE");
    EXPECT_TRUE(window->timer1().isActive()) << "polling goes on";
    // The daily entry moves to the first 06:00 after now_: 13/12 06:00 is before 10:00, so it
    // becomes 14/12 06:00.
    EXPECT_EQ(sql("SELECT [Next Run] FROM Schedule"), "2026-12-14 06:00:00\n");
    session_.reset();

    // Started minimised, nothing runs before 10 minutes have passed.
    tilma::platform::writeProfileString("TILMA.INI", "Defaults", "ReportCompiler", "");
    // Makes the entry due again at 13/12 06:00.
    ASSERT_EQ(TDB_ScheduleRun("1", "2026/12/13 06:00:00", ""), 1);
    session_ = std::make_unique<HostSession>();
    // The second argument starts the window minimised.
    ASSERT_FALSE(session_->start("", true));
    window = session_->window();
    EXPECT_TRUE(window->isMinimized());
    // The delay taken at start runs on the real clock, so it is checked only as more than nine
    // minutes ahead.
    EXPECT_GT(window->scheduler().delayEnd(), window->scheduler().now() + 9 * 60);
    window->scheduler().setClock([this] { return now_; });
    // The delay is restarted on the test's clock, so the ticks below can step through it.
    window->scheduler().startDelay(kStartDelayMinutes);
    window->scheduler().computeNextDue();
    // Nine minutes into the delay, nothing runs.
    now_ += 9 * 60;
    tick(window);
    EXPECT_EQ(medium(), "");
    // At ten minutes the delay is over and the due task runs.
    now_ += 60;
    tick(window);
    EXPECT_EQ(medium(), "WEBREPORT32.EXE");
}

// The list editor shows the Farm, Field, Crop and Model of each entry; Delete removes a row at once,
// OK rebuilds the list without the rows it cannot resolve, Cancel keeps the list.
TEST_F(SchedulerGuiTest, TheRunListEditorEditsFieldAndModelPairs) {
    // Farms, fields with their farm's key, crops, and models with their crop.
    const RegisterChoices choices{
        {{"1", "Orchard Farm"}, {"2", "Beet Farm"}},
        {{"11", "North Block", "1"}, {"12", "South Block", "1"}, {"21", "Low Field", "2"}},
        {{"Fruit", "Fruit"}, {"Root", "Root"}},
        {{"SCABMOD", "Scab", "Fruit"}, {"BEETSOW", "Beet", "Root"}}};
    // Field 99 is missing from the choices.
    std::vector<RunListEntry> rows = {{"11", "SCABMOD"}, {"21", "BEETSOW"}, {"99", "SCABMOD"}};
    const std::vector<RunListEntry> original = rows;

    test::onModal("runListEditor", [](QDialog* dialog) {
        auto* grid = dialog->findChild<ScheduleGrid*>();
        // The title is the name given to editRunList.
        EXPECT_EQ(dialog->windowTitle(), "FRUIT.MRP");
        QStringList visible;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                visible << grid->horizontalHeaderItem(c)->text();
        EXPECT_EQ(visible.join(','), "Farm,Field,Crop,Model");
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->combo(1, Column::Farm)->currentText(), "Beet Farm");
        EXPECT_EQ(grid->combo(1, Column::Crop)->currentText(), "Root");
        grid->setCurrentCell(0, Column::Farm);
        test::clickNamed(dialog, "delete");
        // Delete removes the row at once, unlike the scheduler dialog, which only hides it.
        EXPECT_EQ(grid->rowCount(), 2);
        test::clickNamed(dialog, "cancel");
    });
    // Cancel returns false and leaves `rows` untouched, even after a row was deleted.
    EXPECT_FALSE(editRunList(nullptr, "FRUIT.MRP", rows, choices));
    EXPECT_EQ(rows, original);

    test::onModal("runListEditor", [](QDialog* dialog) {
        auto* grid = dialog->findChild<ScheduleGrid*>();
        grid->setCurrentCell(0, Column::Farm);
        test::clickNamed(dialog, "delete");
        test::clickNamed(dialog, "add");
        // Three rows: 21 and 99 remain after the delete, and the new one is row 2.
        ASSERT_EQ(grid->rowCount(), 3);
        ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(2, Column::Farm), "Orchard Farm"));
        // The new row's Field list holds only Orchard Farm's fields.
        EXPECT_EQ(comboItems(grid->combo(2, Column::Field)), (QStringList{"North Block", "South Block"}));
        ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(2, Column::Field), "South Block"));
        ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(2, Column::Crop), "Fruit"));
        ASSERT_NO_FATAL_FAILURE(test::pickInCombo(grid->combo(2, Column::Model), "Scab"));
        test::clickNamed(dialog, "ok");
    });
    EXPECT_TRUE(editRunList(nullptr, "FRUIT.MRP", rows, choices));
    // The deleted entry of field 11 is gone, the entry of field 21 stays, and the new pair 12 with
    // SCABMOD comes last.
    EXPECT_EQ(rows, (std::vector<RunListEntry>{{"21", "BEETSOW"}, {"12", "SCABMOD"}}))
        << "the entry of a field not in the register is left out";
}
