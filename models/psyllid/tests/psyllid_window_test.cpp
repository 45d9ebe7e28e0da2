// PSYLLID from the main window as a grower meets it: the model chosen in the Models menu, the field
// picked, the year chosen in the model's configuration dialog, and a run with the progress window that
// ends in the report.
#include "grid_input.h"
#include "gui_test_support.h"
#include "year_fixture.h"

#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32_host.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTableView>

#include <filesystem>
#include <memory>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::clickCell;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

// The captions and the last value the progress window showed.
QStringList captions;
int lastPercent = -1;

int noteShow(const char* caption) {
    ShowGauge(caption);
    captions << caption;
    return 1;
}

int noteUpdate(int percent) {
    lastPercent = percent;
    return UpdateGauge(percent);
}

class PsyllidWindow : public tilma::psyllid::test::PsyllidYear {
protected:
    void SetUp() override {
        PsyllidYear::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::prepareHostStart());
        tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", "Fruit");
        addFarmAndField("Pear Farm", "Comice", "PSYLLID"); // so that picking the field is a choice
        session_ = std::make_unique<HostSession>();
        ASSERT_FALSE(session_->start(""));
        window_ = session_->window();
        captions.clear();
        lastPercent = -1;
        TRH_RegisterGauge(noteShow, CloseGauge, noteUpdate, ResetGauge);
    }
    void TearDown() override {
        session_.reset();
        PsyllidYear::TearDown();
    }

    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

TEST_F(PsyllidWindow, ChoosePearPsyllidPickAFieldChooseTheYearAndRun) {
    test::installCompilerAndViewer();
    test::pickField("Conference");
    ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, "Pear Psyllid"));
    EXPECT_EQ(hostState().selection.fieldKey, field_);
    QMenu* run = window_->menus().runMenu();
    EXPECT_EQ(run->title(), "VERMALT");
    QAction* configure = nullptr;
    for (QAction* action : run->actions())
        if (action->text() == "VERMALT Configuration...")
            configure = action;
    ASSERT_TRUE(configure);

    // Choosing the model answered the year questions: automatic, this year. The grower turns the
    // automatic year off and asks for 2013.
    bool wasAutomatic = false;
    test::onModal("questionDialog", [&wasAutomatic](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "VERMALT Configuration");
        auto* grid = dialog->findChild<QTableView*>();
        const QModelIndex automatic = answerCellOf(grid, "Auto Year Selection");
        ASSERT_TRUE(automatic.isValid());
        wasAutomatic = automatic.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        clickCell(grid, automatic);
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Year"), "2013"));
        test::clickNamed(dialog, "ok");
    });
    configure->trigger();
    EXPECT_TRUE(wasAutomatic);
    EXPECT_EQ(sql("SELECT VermaltAutoYear, VermaltYear FROM Fields WHERE ID = " + field_), "0|2013\n");

    // The run asks nothing; the progress window follows the reading of the year to its end.
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(captions, QStringList{"Processing Pear Psyllid"});
    EXPECT_EQ(lastPercent, 99);
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_TRUE(window_->isEnabled());

    EXPECT_EQ(test::fileLines(sites() + "/" + field_ + "E.ODD"),
              test::fileLines(TEST_DATA_DIR "/graphE.expected"));
    const std::string report = reportPath(reportNumber(field_, "PSYLLID"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
