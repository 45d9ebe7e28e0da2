// From an empty register to a model run, through the main window's menus and dialogs only.

#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/models_menu.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/program_start.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>
#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

// The settings file that the assertions read back.
constexpr const char* kIni = "TILMA.INI";

class HostRunTest : public test::HostTest {
protected:
    // Each test begins with the Fruit settings and a running session; the start with an empty
    // command line must return false.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
    }
    void TearDown() override {
        // The session, and with it the main window, is destroyed before the base fixture's own
        // teardown.
        session_.reset();
        HostTest::TearDown();
    }

    bool enabled(int button) const { return window_->toolbar()->button(button)->isEnabled(); }

    // Programs started and documents opened, recorded instead of done.
    void recordStarts() {
        // The hook records the command line and reports success, so the host goes on as if the
        // program had started.
        hostState().hooks.startProgram = [this](const std::string& commandLine, const std::string&) {
            started_.push_back(commandLine);
            return kStartSucceeded;
        };
        hostState().hooks.openDocument = [this](const std::string& path, const std::string&) {
            opened_.push_back(path);
            return kStartSucceeded;
        };
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
    std::vector<std::string> started_, opened_;
};

} // namespace

TEST_F(HostRunTest, FromAnEmptyRegisterToARunOfTheTestModel) {
    ASSERT_NE(window_, nullptr);
    test::writeArchive(sites() + "/NORTHARCHIVE.SMF");
    test::installCompilerAndViewer();

    // The handler must be registered before the command, because the command opens the dialog
    // modally. Inside it, the name answer is queued before "new" opens the name entry.
    test::onModal("listSetupDialog", [](QDialog* dialog) {
        test::answerName("nameEntryDialog", "Orchard Farm");
        test::clickNamed(dialog, "new");
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kSetupFarms));

    test::onModal("listSetupDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Setup Met Data Archives");
        test::answerName("nameEntryDialog", "North Archive");
        test::clickNamed(dialog, "new");
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kSetupArchives));

    // The new field gets its archive through the combo box, chosen by keyboard.
    test::onModal("setupFieldsDialog", [](QDialog* dialog) {
        test::answerName("nameEntryDialog", "North Block");
        test::clickNamed(dialog, "new");
        ASSERT_NO_FATAL_FAILURE(
            test::pickInCombo(dialog->findChild<QComboBox*>("archives"), "North Archive"));
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kSetupFields));
    // The field stores the archive's key, the stem of the .SMF file written above, not its display
    // name.
    EXPECT_EQ(sql("SELECT NAME || ':' || ARCHIVE FROM Fields"), "North Block:NORTHARCHIVE\n");

    // Run stays grey until a model and a field are chosen.
    EXPECT_FALSE(enabled(kRunButton));
    // OK accepts the field the dialog preselected, the only one in the register.
    test::onModal("selectFieldDialog", [](QDialog* dialog) { test::clickOk(dialog); });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Test Model"));

    // The model's Run menu, built from what it registered.
    QMenu* run = window_->menus().runMenu();
    EXPECT_TRUE(run->menuAction()->isEnabled());
    EXPECT_EQ(run->title(), "Test Model");
    QStringList texts;
    for (const QAction* item : run->actions())
        texts << (item->isSeparator() ? "-" : item->text()) + (item->menu() ? ">" : "") +
                     (item->isEnabled() ? "" : " (grey)");
    EXPECT_EQ(texts, (QStringList{"&Run", "&Select New Field...", "&Output (grey)", "&Add To Schedule", "-",
                                  "Settings...", "-", "Reports>", "Greyed Entry (grey)", "-",
                                  "Model &Configuration...", "&Weather Configuration..."}));
    // Entry 7 is the Reports submenu in the list checked above.
    QMenu* reports = run->actions()[7]->menu();
    ASSERT_EQ(reports->actions().size(), 2);
    EXPECT_EQ(reports->actions()[1]->text(), "Season Report");
    // The entry's data is its command number, the same number that choose looks up further down.
    EXPECT_EQ(reports->actions()[1]->data().toInt(), 304);
    EXPECT_EQ(window_->menus().action(command::kAboutModel)->text(), "About Test Model...");
    for (const int button : {kViewDataButton, kRunButton, kModelConfigButton, kTransferButton})
        EXPECT_TRUE(enabled(button)) << button;
    EXPECT_FALSE(enabled(kOutputButton));
    // Choosing a model creates a sites subfolder named after its stem.
    EXPECT_TRUE(fs::is_directory(sites() + "/TESTMOD"));

    StatusLine* status = window_->statusLine();
    EXPECT_EQ(status->farm(), "Orchard Farm");
    EXPECT_EQ(status->field(), "North Block");
    EXPECT_EQ(status->archive(), "North Archive");
    EXPECT_EQ(status->model(), "Test Model");

    window_->toolbar()->button(kRunButton)->click();
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    const auto notes = test::fileLines(sites() + "/TESTMOD.TXT");
    ASSERT_GE(notes.size(), 2u);
    // The second line of the notes the test model writes during the run.
    EXPECT_EQ(notes[1], "first\t2004/03/01 00:00:00");
    EXPECT_TRUE(fs::exists(sites() + "/" + hostState().selection.fieldKey + ".ODM"));
    // A run leaves the Compiler key in [TILMA] at 0.
    EXPECT_EQ(readProfileInt(kIni, "TILMA", "Compiler", -1), 0);
    EXPECT_TRUE(enabled(kOutputButton));
    EXPECT_TRUE(window_->menus().action(command::kOutput)->isEnabled());
    EXPECT_TRUE(window_->isEnabled()); // the progress window gave the window back

    // The report the compiler wrote opens in the viewer below the window, which is now a bar along
    // the top of the screen.
    const QRect screen = window_->screen()->availableGeometry();
    const std::string report = reportPath(reportNumber(hostState().selection.fieldKey, "TESTMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    // The viewer is placed 101 pixels down and fills the rest of the usable height: a
    // 1080-pixel-high area gives -h979.
    EXPECT_EQ(test::startedViewer(),
              (std::vector<std::string>{"-x0", "-y101", "-w" + std::to_string(screen.width()),
                                        "-h" + std::to_string(screen.height() - 101), report}));
    EXPECT_EQ(window_->frameGeometry().topLeft(), screen.topLeft());
    EXPECT_EQ(window_->width(), screen.width());

    // A model menu entry runs its mode; choosing a new field greys Output again.
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, 304));
    // The model entry's command makes the model add a mode line to its notes.
    EXPECT_EQ(test::fileLines(sites() + "/TESTMOD.TXT").back(), "mode\t6");
    test::onModal("selectFieldDialog", [](QDialog* dialog) { dialog->reject(); });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kSelectNewField));
    EXPECT_FALSE(enabled(kOutputButton));
}

TEST_F(HostRunTest, AModelThatDoesNotRegisterLeavesTheRunMenuAsItWas) {
    addField(true);
    test::onModal("selectFieldDialog", [](QDialog* dialog) { test::clickOk(dialog); });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Test Model"));
    const int entries = static_cast<int>(window_->menus().runMenu()->actions().size());

    // TESTMOD_REGISTER_RESULT is set to 0 before the copy installed as OTHER is chosen.
    setenv("TESTMOD_REGISTER_RESULT", "0", 1);
    ASSERT_EQ(TDB_AddModel("OTHER", "Other Model"), 1);
    ASSERT_EQ(TDB_AttachClassToModel("OTHER", "Fruit"), 1);
    test::installModel(test::dir(TRH_DIR_MODELS) + "/TESTMOD.DLL", "OTHER");
    // The Models menu was built at start, before OTHER existed, so it is rebuilt for the crop.
    window_->menus().setModelsMenu(*modelsMenuFor("Fruit"));
    test::onModal("selectFieldDialog", [](QDialog* dialog) { test::clickOk(dialog); });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Other Model"));
    // The Run menu keeps the earlier model's entries and title, while the selection and the status
    // line move to OTHER.
    EXPECT_EQ(window_->menus().runMenu()->actions().size(), entries);
    EXPECT_EQ(window_->menus().runMenu()->title(), "Test Model");
    EXPECT_EQ(hostState().selection.modelStem, "OTHER");
    EXPECT_EQ(window_->statusLine()->model(), "Other Model");
    // The copied DLL is removed so that it does not stay in the Models folder.
    fs::remove(test::dir(TRH_DIR_MODELS) + "/OTHER.DLL");
}

TEST_F(HostRunTest, AFieldWithoutAnArchiveIsReportedBeforeTheRun) {
    addField(false);
    test::onModal("selectFieldDialog", [](QDialog* dialog) { test::clickOk(dialog); });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Test Model"));
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    // The run is refused before it starts, and the box names both the field and the model.
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{
                  "An archive must be attached to field 'North Block' before the 'Test Model' model "
                  "can be used.  Do you want more help?"}));
    EXPECT_FALSE(enabled(kOutputButton));
}

TEST_F(HostRunTest, TheReportsMenuListsTheRegistersReportsAndOpensThemInTheChosenMedium) {
    recordStarts();
    const std::string north = addFarmAndField("Home", "North");
    const std::string south = addFarmAndField("Home", "South");
    // Reports only exist once a field is linked to a model of the class, so the attachment is made
    // before the report numbers.
    ASSERT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
    const int northReport = reportNumber(north, "TESTMOD");
    reportNumber(south, "TESTMOD");
    // The reports were numbered after the window was built, so the menu has to be rebuilt to show
    // them.
    window_->menus().rebuildReports();

    QMenu* menu = window_->menus().reportsMenu();
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(texts, (QStringList{"Report &Media...", "&All Reports", "-", "Home", "-", "Overview &Page"}));
    QMenu* farm = menu->actions()[3]->menu();
    ASSERT_EQ(farm->actions().size(), 2);
    EXPECT_EQ(farm->actions()[1]->text(), "South");
    // "Home" is a farm submenu; its first entry, North, is itself a submenu holding one entry per
    // model.
    QAction* entry = farm->actions()[0]->menu()->actions()[0];
    EXPECT_EQ(entry->text(), "Test Model");
    EXPECT_EQ(entry->data().toInt(), 5001);

    entry->trigger();
    ASSERT_EQ(started_.size(), 1u);
    // The viewer's last argument is the report's .MPR path.
    EXPECT_EQ(splitCommandLine(started_[0]).back(), reportPath(northReport, ".MPR"));

    // HTML chosen in the Report Media dialog: the same entry opens the report's page.
    test::onModal("reportMediaDialog", [](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("media");
        EXPECT_EQ(list->currentItem()->text(), "TILMA Standard Report Viewer");
        // Row 1 is the HTML medium; OK stores its compiler under ReportCompiler in [Defaults].
        list->setCurrentRow(1);
        test::clickNamed(dialog, "ok");
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kReportMedia));
    EXPECT_EQ(readProfileString(kIni, "Defaults", "ReportCompiler", ""), "WEBREPORT32.EXE");
    test::onModal("reportMediaDialog", [](QDialog* dialog) {
        dialog->findChild<QListWidget*>("media")->setCurrentRow(0);
        // Reject discards the row change, so the stored compiler stays the HTML one.
        dialog->reject();
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kReportMedia));
    EXPECT_EQ(readProfileString(kIni, "Defaults", "ReportCompiler", ""), "WEBREPORT32.EXE") << "cancelled";
    entry->trigger();
    // With HTML chosen, the entry opens the report folder's INDEX.HTM as a document instead of
    // starting the viewer.
    EXPECT_EQ(opened_, (std::vector<std::string>{reportPath(northReport, "\\INDEX.HTM")}));

    // All Reports: the HTML compiler makes the index, which then opens.
    hostState().hooks.startProgram = [this](const std::string& commandLine, const std::string&) {
        started_.push_back(commandLine);
        // Besides recording, the hook sets the Compiler key to 0, the value a run leaves there.
        writeProfileString(kIni, "TILMA", "Compiler", "0");
        return kStartSucceeded;
    };
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kAllReports));
    // The index is made by the HTML compiler in the Outputs folder, started with --index.
    EXPECT_EQ(started_.back(), test::dir(TRH_DIR_OUTPUTS) + "/WEBREPORT32.EXE --index");
    EXPECT_EQ(opened_.back(), allReportsPath());

    // Without a browser the index cannot show: a box says so and names the page.
    hostState().hooks.openDocument = [](const std::string&, const std::string&) {
        // Every document open now reports that no program is associated with the page.
        return kStartNoAssociation;
    };
    // Earlier message boxes are cleared so that only the one from this command is compared.
    boxes_.clear();
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kAllReports));
    // The message is kNoBrowserMessage followed by the index page's path and a full stop.
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{kNoBrowserMessage + allReportsPath() + "."}));
}
