// NECTMOD from the main window as a user meets it: the model chosen in the Models menu, the field
// picked, the questions answered in the model's own dialogs, and a run that ends in the report.
#include "grid_input.h"
#include "gui_test_support.h"
#include "season_fixture.h"

#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include <filesystem>
#include <memory>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::pickInList;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

// The captions the progress window showed during the run.
QStringList gaugeCaptions;
int showGauge(const char* caption) {
    ShowGauge(caption);
    const ProgressWindow* window = openProgressWindow();
    gaugeCaptions << (window ? window->caption() : QString());
    return 1;
}

QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class NectriaWindow : public tilma::nectria::test::OctoberSeason {
protected:
    void SetUp() override {
        OctoberSeason::SetUp();
        test::prepareHostStart();
        tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        addFarmAndField("Orchard Farm", "South Block", "NECTMOD");
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        gaugeCaptions.clear();
        TRH_RegisterGauge(showGauge, CloseGauge, UpdateGauge, ResetGauge);
    }
    void TearDown() override {
        session_.reset();
        OctoberSeason::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

TEST_F(NectriaWindow, ChooseNectriaPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    test::onModal("selectFieldDialog", [](QDialog* dialog) {
        auto* fields = dialog->findChild<QListWidget*>("fields");
        const auto found = fields->findItems("North Block", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        fields->setCurrentItem(found[0]);
        test::clickOk(dialog);
    });
    test::chooseModel(window_, "Nectria");
    EXPECT_EQ(hostState().selection.fieldKey, field_);
    QMenu* run = window_->menus().runMenu();
    EXPECT_EQ(run->title(), "ORVA");
    QAction* configure = entry(run, "Configure...");
    QAction* orchard = entry(run, "Orchard...");
    ASSERT_TRUE(configure && orchard);

    // The configuration: three questions, the archive's range as the date questions' hint.
    QString startQuestion;
    test::onModal("questionDialog", [&startQuestion](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Nectria Configure");
        auto* grid = dialog->findChild<QTableView*>();
        EXPECT_EQ(grid->model()->rowCount(), 3);
        const QModelIndex start = answerCellOf(grid, "Starting Date");
        ASSERT_TRUE(start.isValid());
        startQuestion = start.siblingAtColumn(start.column() - 1).data().toString();
        typeInto(grid, start, "10/10/2005");
        typeInto(grid, answerCellOf(grid, "Finishing Date"), "11/10/2005");
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    EXPECT_EQ(startQuestion.section('\n', 1, 1), "From 2005/10/10 00:00:00 To 2005/10/12 12:00:00");
    EXPECT_EQ(sql("SELECT [Start Date], [Finish Date] FROM Fields WHERE ID = " + field_),
              "2005-10-10 00:00:00|2005-10-11 00:00:00\n");

    // The orchard: one block, asked only for its variety.
    test::onModal("blockDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Orchard");
        auto* grid = dialog->findChild<QTableView*>();
        EXPECT_FALSE(answerCellOf(grid, "Scab Conidia").isValid());
        pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Cox");
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = " + field_), "Cox\n");

    // The run asks nothing more and ends in the report.
    test::choose(window_, command::kRun);
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(gaugeCaptions, QStringList{"Processing Nectria"});
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_EQ(test::fileLines(sites() + "/NectA.ODD"), test::fileLines(TEST_DATA_DIR "/NectA.expected"));
    EXPECT_EQ(test::fileLines(sites() + "/NECTTAB.ODD").at(3), "Cox,1037,,12,,12,,14,,0");
    const std::string report = reportPath(reportNumber(field_, "NECTMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
