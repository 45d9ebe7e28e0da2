// NECTMOD from the main window as a user meets it: the model chosen in the Models menu, the field
// picked, the questions answered in the model's own dialogs, and a run that ends in the report.
#include "grid_input.h"
#include "orchard_window.h"
#include "season_fixture.h"

#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/progress_window.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"

#include <gtest/gtest.h>

#include <QTableView>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::host::ui;
using tilma::db::test::answerCellOf;
using tilma::db::test::pickInList;
using tilma::db::test::typeInto;
namespace fs = std::filesystem;

namespace {

class NectriaWindow : public tilma::orchard::test::OrchardWindow<tilma::nectria::test::OctoberSeason> {
protected:
    void afterStart() override {
        // The orchard's variety table, for the orchard dialog's choice.
        sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
            "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
    }
};

} // namespace

TEST_F(NectriaWindow, ChooseNectriaPickAFieldConfigureAndRun) {
    test::installCompilerAndViewer();
    const auto [configure, orchard] = chooseModel("Nectria");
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
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, start, "10/10/2005"));
        ASSERT_NO_FATAL_FAILURE(typeInto(grid, answerCellOf(grid, "Finishing Date"), "11/10/2005"));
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
        ASSERT_NO_FATAL_FAILURE(pickInList(grid, answerCellOf(grid, "Variety of Apple"), "Cox"));
        test::clickNamed(dialog, "ok");
    });
    orchard->trigger();
    EXPECT_EQ(sql("SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = " + field_), "Cox\n");

    // The run asks nothing more and ends in the report.
    ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
    EXPECT_TRUE(boxes_.texts().empty()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(tilma::orchard::test::gaugeCaptions(), QStringList{"Processing Nectria"});
    EXPECT_EQ(openProgressWindow(), nullptr);
    EXPECT_EQ(test::fileLines(sites() + "/NectA.ODD"), test::fileLines(TEST_DATA_DIR "/NectA.expected"));
    EXPECT_EQ(test::fileLines(sites() + "/NECTTAB.ODD").at(3), "Cox,1037,,12,,12,,14,,0");
    const std::string report = reportPath(reportNumber(field_, "NECTMOD"), ".MPR");
    EXPECT_TRUE(fs::exists(report));
    const std::vector<std::string> viewer = test::startedViewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.back(), report);
}
