// FIREMOD from the main window as a grower meets it: Models > Fireblight, the field picked, the
// questions answered in the model's own dialogs, and Run with the progress window, ending in the report.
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

// The captions the progress window showed while the model ran.
QStringList gaugeCaptions;

int noteShow(const char* caption) {
    ShowGauge(caption);
    const ProgressWindow* window = openProgressWindow();
    gaugeCaptions << (window && window->isVisible() ? window->caption() : QString());
    return 1;
}

QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class FireWindow : public tilma::fireblight::test::FireSeason {
protected:
    void SetUp() override {
        FireSeason::SetUp();
        test::prepareHostStart();
        tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        // A second field, so that picking the season's field is a choice, and a variety to choose.
        addFarmAndField("Orchard Farm", "South Block", "FIREMOD");
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Conference'), ('ORVACust(2,1)','Low'), ('ORVACust(3,1)','Low')");
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        gaugeCaptions.clear();
        TRH_RegisterGauge(noteShow, CloseGauge, UpdateGauge, ResetGauge);
    }
    void TearDown() override {
        session_.reset();
        FireSeason::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

TEST_F(FireWindow, ChooseFireblightPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    test::onModal("selectFieldDialog", [](QDialog* dialog) {
        auto* fields = dialog->findChild<QListWidget*>("fields");
        const auto found = fields->findItems("North Block", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        fields->setCurrentItem(found[0]);
        test::clickOk(dialog);
    });
    test::chooseModel(window_, "Fireblight");
    EXPECT_EQ(hostState().selection.fieldKey, field_);
    QMenu* run = window_->menus().runMenu();
    EXPECT_EQ(run->title(), "ORVA");
    QAction* configure = entry(run, "Configure...");
    QAction* orchard = entry(run, "Orchard...");
    ASSERT_TRUE(configure && orchard);

    QString startQuestion;
    test::onModal("questionDialog", [&startQuestion](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Fireblight Configure");
        auto* grid = dialog->findChild<QTableView*>();
        const QModelIndex start = answerCellOf(grid, "Starting Date");
        ASSERT_TRUE(start.isValid());
        startQuestion = start.siblingAtColumn(start.column() - 1).data().toString();
        typeInto(grid, start, "01/05/2005");
        typeInto(grid, answerCellOf(grid, "Finishing Date"), "08/05/2005");
        pickInList(grid, answerCellOf(grid, "Fireblight Variety"), "Pears");
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    EXPECT_EQ(startQuestion.section('\n', 1, 1), "From 2005/05/01 00:00:00 To 2005/05/09 12:00:00");
    EXPECT_EQ(sql("SELECT [Start Date], [Finish Date], [fbVariety] FROM Fields WHERE ID = " + field_),
              "2005-05-01 00:00:00|2005-05-08 00:00:00|Pears\n");

    // The orchard dialog asks the variety of each block, nothing else.
    test::onModal("blockDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure Orchard");
        auto* grid = dialog->findChild<QTableView*>();
        EXPECT_FALSE(answerCellOf(grid, "Scab Conidia").isValid());
        pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Conference");
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = " + field_), "Conference\n");

    test::choose(window_, command::kRun);
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(gaugeCaptions, QStringList{"Processing Fireblight"});
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_TRUE(window_->isEnabled());

    EXPECT_EQ(test::fileLines(sites() + "/FireC.ODD"), test::fileLines(TEST_DATA_DIR "/FireC.expected"));
    // The block has no full bloom date in this field's diary.
    EXPECT_EQ(test::fileLines(sites() + "/FIRETAB.ODD").at(1),
              "Conference (No Full Bloom Date),1037,,12,,12,,14");
    const std::string report = reportPath(reportNumber(field_, "FIREMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
