// The multiple-run file commands of the main window, driven through its menus and file dialogs.
#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/run_file_commands.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <iostream>
#include <sstream>

using namespace tilma::host;
using namespace tilma::host::ui;
namespace fs = std::filesystem;

namespace {

class RunFileWindowTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
        fs::remove_all(scratch(""));
        fs::create_directories(scratch(""));
    }
    void TearDown() override {
        session_.reset();
        HostTest::TearDown();
    }

    MainWindow* start(const std::string& commandLine = "") {
        session_ = std::make_unique<HostSession>();
        EXPECT_FALSE(session_->start(commandLine));
        return session_->window();
    }

    bool runButtonEnabled() const { return session_->window()->toolbar()->button(kRunButton)->isEnabled(); }

    static std::string scratch(const std::string& name) {
        return std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/runs/" + name;
    }

    static void writeList(const std::string& path, const std::vector<RunListEntry>& entries) {
        std::string problem;
        ASSERT_TRUE(writeRunListFile(path, entries, problem)) << problem;
    }

    // Answers the file dialog `name` with `path`.
    static void answerFileDialog(const QString& name, const std::string& path) {
        test::onModal(name, [path](QDialog* dialog) {
            // The name as the user types it. Typing drops the dialog's own choice of a file in its
            // list (the current name, selected once the folder is read), which would win otherwise.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            QTest::qWait(300); // the dialog reads its folder on a thread of its own
            name->setText(QString::fromStdString(path));
            for (auto* view : dialog->findChildren<QAbstractItemView*>())
                view->clearSelection();
            dialog->accept(); // QFileDialog's own accept() takes the name typed, as OK does
        });
    }

    std::unique_ptr<HostSession> session_;
};

std::vector<RunListEntry> readList(const std::string& path) {
    std::vector<RunListEntry> entries;
    std::string problem;
    EXPECT_TRUE(readRunListFile(path, entries, problem)) << problem;
    return entries;
}

} // namespace

TEST_F(RunFileWindowTest, NewSaveAsAndOpenNameTheListInTheTitle) {
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    test::settle();
    EXPECT_FALSE(runButtonEnabled());

    test::choose(window, command::kNewRunFile);
    EXPECT_EQ(window->windowTitle(), "TILMA - NEW.MRP");
    EXPECT_EQ(hostState().runList.fileName, test::dir(TRH_DIR_HOME) + "/NEW.MRP");
    EXPECT_TRUE(runButtonEnabled());
    EXPECT_TRUE(window->menus().runMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(window->menus().action(command::kSelectNewField)->isEnabled());

    // Save As: ".MRP" is added to a name without a full stop, and only there.
    hostState().runList.entries = {{"1", "TESTMOD"}};
    answerFileDialog("saveRunFile", scratch("spring"));
    test::choose(window, command::kSaveRunFileAs);
    EXPECT_EQ(window->windowTitle(), "TILMA - spring.MRP");
    EXPECT_EQ(readList(scratch("spring.MRP")), hostState().runList.entries);
    EXPECT_FALSE(fs::exists(scratch("spring")));
    answerFileDialog("saveRunFile", scratch("spring.v2"));
    test::choose(window, command::kSaveRunFileAs);
    EXPECT_EQ(window->windowTitle(), "TILMA - spring.v2");
    EXPECT_TRUE(fs::exists(scratch("spring.v2")));

    // Save writes the list as it is now into the file in use.
    hostState().runList.entries.push_back({"2", "TESTMOD"});
    test::choose(window, command::kSaveRunFile);
    EXPECT_EQ(readList(scratch("spring.v2")).size(), 2u);

    // Open: the chosen file's list.
    writeList(scratch("autumn.mrp"), {{"3", "FIREMOD"}, {"4", "SCABMOD"}, {"5", "TESTMOD"}});
    answerFileDialog("openRunFile", scratch("autumn.mrp"));
    test::choose(window, command::kOpenRunFile);
    EXPECT_EQ(window->windowTitle(), "TILMA - autumn.mrp");
    EXPECT_EQ(hostState().runList.entries, readList(scratch("autumn.mrp")));
    EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(RunFileWindowTest, ADamagedFileIsRefusedWithAMessageAndAKeyThatDoesNotFitIsNotSaved) {
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    writeList(scratch("cut.MRP"), {{"1", "TESTMOD"}, {"2", "TESTMOD"}});
    fs::resize_file(scratch("cut.MRP"), 4 + 265);
    hostState().runList.entries = {{"9", "SCABMOD"}};
    answerFileDialog("openRunFile", scratch("cut.MRP"));
    test::choose(window, command::kOpenRunFile);
    EXPECT_EQ(hostState().runList.entries, (std::vector<RunListEntry>{{"9", "SCABMOD"}}));
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{
                  "The multiple-run file '" + scratch("cut.MRP") +
                  "' cannot be read: the file is damaged: its count says 2 entries, its length 1."}));

    hostState().runList.entries = {{"1234567890", "SCABMOD"}};
    test::choose(window, command::kSaveRunFile);
    EXPECT_EQ(fs::file_size(scratch("cut.MRP")), 4u + 265u);
    EXPECT_EQ(boxes_.texts().back(),
              "The multiple-run file '" + scratch("cut.MRP") +
                  "' was not saved: entry 1 does not fit a multiple-run file (field keys "
                  "hold 9 characters, model keys 254).");
}

// Several fields chosen after a Models-menu item fill the list with that model; Run goes through it
// five seconds apart on the clock it is given; one model chosen for one field ends the list.
TEST_F(RunFileWindowTest, SeveralFieldsFillTheListAndRunRunsItUntilAModelIsChosen) {
    const std::string north = addField(true);
    const std::string farm = sql("SELECT ID FROM Farms").substr(0, 1);
    for (const char* name : {"South Block", "West Block"}) {
        ASSERT_EQ(TDB_AddField(name, farm.c_str()), 1);
        char id[10] = "";
        TDB_GetFieldID(name, farm.c_str(), id, sizeof id);
        ASSERT_EQ(TDB_AttachArchiveToField(id, "12"), 1);
    }
    test::installCompilerAndViewer();
    MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    test::settle();

    test::onModal("selectFieldDialog", [](QDialog* dialog) {
        auto* fields = dialog->findChild<QListWidget*>("fields");
        for (int row = 0; row < fields->count(); ++row)
            fields->item(row)->setSelected(true);
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window, "Test Model"));
    const std::vector<RunListEntry> entries = hostState().runList.entries;
    ASSERT_EQ(entries.size(), 3u);
    for (const RunListEntry& entry : entries)
        EXPECT_EQ(entry.modelKey, "TESTMOD");
    EXPECT_EQ(window->windowTitle(), "TILMA - NEW.MRP");
    EXPECT_TRUE(runButtonEnabled());

    std::int64_t now = 0;
    RunListPacing pacing;
    pacing.clockSeconds = [&now] {
        return now;
    };
    pacing.whileWaiting = [&now] {
        ++now;
    };
    hostState().runList.entries.insert(hostState().runList.entries.begin() + 1, {"999", "TESTMOD"});
    const auto outcomes = runRunFileList(*window, pacing);
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].result, 2);
    EXPECT_EQ(outcomes[1].result, 0); // a field not in the register stops only its own entry
    EXPECT_EQ(outcomes[2].result, 2);
    EXPECT_EQ(outcomes[3].result, 2);
    EXPECT_GE(outcomes[2].startSecond - outcomes[0].startSecond, 10);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Reports"), "3\n");

    test::pickField("North Block");
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window, "Test Model"));
    EXPECT_EQ(hostState().runList.fileName, "");
    EXPECT_TRUE(hostState().runList.entries.empty());
    EXPECT_EQ(window->windowTitle(), "TILMA");
    EXPECT_EQ(hostState().selection.fieldKey, north);
}

// The start-up form is the one for unattended use: an empty file runs nothing and ends with 0; a
// damaged file, or an entry whose field is not in the register, ends the program too, said on the
// error output and in the exit code (as TILMA32 --batch does) and never in a box that would wait.
TEST_F(RunFileWindowTest, AStartUpFileSaysWhatFailedOnTheErrorOutputAndInTheExitCode) {
    writeList(scratch("none.MRP"), {});
    writeList(scratch("cut.MRP"), {{"1", "TESTMOD"}});
    fs::resize_file(scratch("cut.MRP"), 100);
    writeList(scratch("stranger.MRP"), {{"999", "TESTMOD"}});
    const struct {
        const char* file;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"none.MRP", 0, ""},
        {"cut.MRP", 2,
         "TILMA32: the multiple-run file " + scratch("cut.MRP") + " cannot be read: the file is damaged"},
        {"stranger.MRP", 1, "TILMA32: field 999, TESTMOD: failed: field 999 is not in the register\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream errors;
        std::streambuf* const errorOutput = std::cerr.rdbuf(errors.rdbuf());
        MainWindow* window = start(scratch(c.file));
        const bool shown = window && window->isVisible();
        test::settle(100);
        const bool ended = window && !window->isVisible();
        std::cerr.rdbuf(errorOutput);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(ended);
        EXPECT_EQ(session_->finish(), c.exitCode);
        EXPECT_EQ(errors.str().substr(0, c.errors.size()), c.errors);
        EXPECT_EQ(errors.str().empty(), c.errors.empty()) << errors.str();
        session_.reset();
    }
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
}
