// Weather into an archive from the main window's Weather menu with the text data source, then a model
// run over it.

#include "gui_test_support.h"
#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/match_table.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/transfer_dialogs.h"
#include "tilma/host/weather_transfer.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
namespace fs = std::filesystem;

namespace {

// Hourly data for 2013 gives 365 × 24 = 8760 records, the count expected after the transfer.
const std::string kHourly = std::string(TILMA_SOURCE_DIR) + "/data/demo/seattle-2013-hourly-derived.csv";

// Starts a host session with the fruit setup and the text data source installed. The open-file
// dialog is scripted to return kHourly and to record the filters it was offered.
class TransferFromTheWindowTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Setup must finish without a fatal failure before the session is started.
        ASSERT_NO_FATAL_FAILURE(test::prepareFruitHostStart());
        // Installed as the suite installs plug-ins, never written over one the process has loaded.
        tilma::test::installFile(std::string(TILMA_STAGE_DIR) + "/LOGGERS/TEXTLOG32.DLL",
                                 test::dir(TRH_DIR_LOGGERS) + "/TEXTLOG32.DLL");
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        // The files a user would pick in the open dialog.
        TransferDialogs dialogs = setTransferDialogs({});
        dialogs.openFiles = [this](void*, const std::vector<std::string>& filters) {
            filters_ = filters;
            return std::optional<std::vector<std::string>>({kHourly});
        };
        setTransferDialogs(dialogs);
    }
    // The session is reset before the hooks are cleared. The hooks are emptied so later tests
    // never call this fixture's lambdas, which capture this.
    void TearDown() override {
        session_.reset();
        setTransferDialogs({});
        setMatchColumnsHandler({});
        HostTest::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
    std::vector<std::string> filters_;
};

} // namespace

TEST_F(TransferFromTheWindowTest, ACsvFileReachesTheArchiveAndTheModelReadsIt) {
    const std::string field = addField(false);
    ASSERT_EQ(TDB_AddArchive("SEATTLE", "Seattle 2013"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field.c_str(), "SEATTLE"), 1);
    ASSERT_EQ(TDB_AttachLoggerToArchive("SEATTLE", "TEXTLOG32"), 1);
    std::vector<MatchRequest> requests;
    // Stands in for the matching dialog: it records the request and pairs four CSV columns with
    // archive columns by name.
    setMatchColumnsHandler([&requests](const MatchRequest& request, MatchTable& table) {
        requests.push_back(request);
        const char* pairs[][2] = {{"air_temp", "Air Temp"},
                                  {"humidity", "Humidity"},
                                  {"leaf_wet", "Leaf wet"},
                                  {"rainfall", "Rainfall"}};
        table = MatchTable();
        // count is raised only on the second assignment, so each pair's two names share one index.
        for (const auto& [source, archive] : pairs) {
            table.sourceNames[std::size_t(table.count)] = source;
            table.archiveNames[std::size_t(table.count++)] = archive;
        }
        return true;
    });

    // The archive dialog must list only SEATTLE, show its data source as "Text Files" and be
    // accepted.
    test::onModal("selectArchiveDialog", [](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("archives");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("dataSource")->text(), "Text Files");
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kTransfer));
    // The data source's text filter comes first, and "All Files (*)" is added after it.
    EXPECT_EQ(filters_, (std::vector<std::string>{"Text files (*.csv *.txt *.tsv *.dat)", "All Files (*)"}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].archiveName, "Seattle 2013");
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{
                  "'seattle-2013-hourly-derived.csv' into archive 'SEATTLE':\n8760 records added."}));
    tilma::archive::ArchiveHeader header;
    ASSERT_EQ(tilma::archive::readArchiveHeader(sites() + "/SEATTLE.SMF", header),
              tilma::archive::kArchiveOk);
    EXPECT_EQ(header.recordCount, 8760);
    EXPECT_TRUE(fs::exists(sites() + "/SEATTLE.mch"));

    // The field dialog is accepted as it stands. The run's TESTMOD.TXT must name the first and
    // last hourly records, 00:00 on 1 January and 23:00 on 31 December 2013.
    test::onModal("selectFieldDialog", [](QDialog* dialog) { test::clickOk(dialog); });
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Test Model"));
    test::installCompilerAndViewer();
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    const auto notes = test::fileLines(sites() + "/TESTMOD.TXT");
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[1], "first\t2013/01/01 00:00:00");
    EXPECT_EQ(notes[2], "last\t2013/12/31 23:00:00");
}

// File > Setup > Data Sources: New opens Add Data Source, which lists a medium's plug-ins by name and
// installs the chosen one; OK registers it.
TEST_F(TransferFromTheWindowTest, ADataSourceIsInstalledFromAMedium) {
    // The medium holds TOA5LOG.DLL in its Loggers32 subfolder. The plug-in is removed from the
    // Loggers folder and the register, so it counts as not installed.
    const std::string medium = test::freshScratchFolder("medium");
    fs::create_directories(medium + "/Loggers32");
    fs::copy_file(std::string(TILMA_STAGE_DIR) + "/LOGGERS/TOA5LOG.DLL", medium + "/Loggers32/TOA5LOG.DLL");
    fs::remove(test::dir(TRH_DIR_LOGGERS) + "/TOA5LOG.DLL");
    sql("DELETE FROM [Data Sources] WHERE ID='TOA5LOG'"); // a register that came without it

    test::onModal("listSetupDialog", [&medium](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Setup Data Sources");
        EXPECT_FALSE(dialog->findChild<QPushButton*>("rename")->isVisible());
        // This handler is registered before "new" is clicked, so it is ready when the add dialog
        // opens.
        test::onModal("addPluginDialog", [&medium](QDialog* add) {
            auto* folder = add->findChild<QLineEdit*>("folder");
            folder->setText(QString::fromStdString(medium));
            // In Qt, setText alone does not emit editingFinished, so the signal is emitted by hand
            // to make the dialog scan the folder.
            emit folder->editingFinished();
            auto* available = add->findChild<QListWidget*>("available");
            ASSERT_EQ(available->count(), 1);
            EXPECT_EQ(available->item(0)->text(), "TOA5 Station File");
            test::clickNamed(add, "install");
            test::clickNamed(add, "done");
        });
        test::clickNamed(dialog, "new");
        auto* list = dialog->findChild<QListWidget*>("list");
        // The list now holds the already registered text data source and the new one after it.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "TOA5 Station File");
        test::clickOk(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kSetupDataSources));
    // OK wrote the new data source to the register, and the installed plug-in is now in the
    // Loggers folder.
    EXPECT_EQ(sql("SELECT ID || ':' || NAME FROM [Data Sources] ORDER BY ID"),
              "TEXTLOG32:Text Files\nTOA5LOG:TOA5 Station File\n");
    EXPECT_TRUE(fs::exists(test::dir(TRH_DIR_LOGGERS) + "/TOA5LOG.DLL"));
}
