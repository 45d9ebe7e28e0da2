// Every shipped model from the main window as a grower meets it: the model chosen in the Models menu,
// the field picked, the questions answered in the model's own dialogs (the family tables of
// model_cases.cpp, typed and picked into the dialogs' cells), and a run with the progress window that
// ends in the report. The dialogs are views over the same question sessions as the family tests play:
// what they store is what the tables say.
#include "model_cases.h"

#include "grid_input.h"
#include "gui_test_support.h"
#include "orchard_season.h"
#include "question_grid_model.h"

#include "beet_field.h"
#include "year_fixture.h"

#include "tilma/host/host_state.h"
#include "tilma/host/reports.h"
#include "tilma/host/ui/commands.h"
#include "tilma/host/ui/host_menus.h"
#include "tilma/host/ui/host_session.h"
#include "tilma/host/ui/main_window.h"
#include "tilma/host/ui/progress_window.h"
#include "tilma/platform/settings_file.h"

#include "MODSVC32_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace tilma::host;
using namespace tilma::host::ui;
using namespace tilma::models::test;
using tilma::db::test::Step;
using tilma::db::ui::QuestionGridModel;
namespace fs = std::filesystem;

namespace {

// What the progress window showed while the model ran, noted around the host's own routines.
struct GaugeNotes {
    QStringList captions;
    bool visible = false;
    bool ownerDisabled = false;
    std::vector<int> lengths; // the bar's filled length after each update
    int lastPercent = -1;
    int closes = 0;
};
GaugeNotes gauge;

int noteShow(const char* caption) {
    ShowGauge(caption);
    const ProgressWindow* window = openProgressWindow();
    gauge.captions << (window ? window->caption() : QString());
    gauge.visible = window && window->isVisible();
    gauge.ownerDisabled = !static_cast<QWidget*>(TRH_GetMainWindow())->isEnabled();
    return 1;
}

int noteUpdate(int percent) {
    UpdateGauge(percent);
    gauge.lastPercent = percent;
    if (const ProgressWindow* window = openProgressWindow())
        gauge.lengths.push_back(window->bar()->filledLength());
    return 1;
}

int noteClose() {
    ++gauge.closes;
    return CloseGauge();
}

// The answer cell of the question keyed `key` in a block's column (slot), invalid when none has it.
QModelIndex answerCell(QTableView* grid, const std::string& key, int slot) {
    auto* model = qobject_cast<QuestionGridModel*>(grid->model());
    if (!model)
        return {};
    for (int q = 0; q < model->questionCount(); ++q)
        if (model->question(q).key == key)
            return model->indexOf(QuestionGridModel::Part::Answer, q, slot);
    return {};
}

// With TILMA_TEST_PICTURES naming a folder (a run on a real display, say under xvfb-run), each dialog
// answered and the window after the run are kept there as <case>-<n>.png, for looking at the walk.
void keepPicture(QWidget* widget, const std::string& name) {
    const char* folder = std::getenv("TILMA_TEST_PICTURES");
    if (!folder || !*folder)
        return;
    QApplication::processEvents();
    widget->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

bool takesAnswer(const QModelIndex& cell) {
    return cell.isValid() && !cell.data(tilma::db::ui::LockedRole).toBool();
}

// Does in a dialog's widgets what one step of a table says.
void play(QDialog* dialog, QTableView* grid, const Step& step) {
    const QModelIndex cell = answerCell(grid, step.key, step.slot);
    const std::string where = "'" + step.key + "'";
    switch (step.kind) {
    case Step::Kind::Answer: {
        ASSERT_TRUE(cell.isValid()) << where;
        const auto kind = cell.data(tilma::db::ui::FormatRole).value<tilma::db::ui::CellFormat>().kind;
        if (kind == tilma::db::ui::CellKind::List)
            ASSERT_NO_FATAL_FAILURE(
                tilma::db::test::pickInList(grid, cell, QString::fromStdString(step.text)));
        else if (kind == tilma::db::ui::CellKind::Check) {
            if (cell.data(Qt::EditRole).toString().toStdString() != step.text)
                tilma::db::test::clickCell(grid, cell);
        } else
            ASSERT_NO_FATAL_FAILURE(tilma::db::test::typeInto(grid, cell, QString::fromStdString(step.text)));
        EXPECT_EQ(cell.data(Qt::EditRole).toString().isEmpty(), step.text.empty()) << where;
        break;
    }
    case Step::Kind::Locked:
        EXPECT_FALSE(takesAnswer(cell)) << where;
        break;
    case Step::Kind::Open:
        EXPECT_TRUE(takesAnswer(cell) && (cell.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            << where;
        break;
    case Step::Kind::Absent:
        EXPECT_FALSE(cell.isValid()) << where;
        break;
    case Step::Kind::Shows:
        EXPECT_EQ(cell.data(Qt::EditRole).toString().toStdString(), step.text) << where;
        break;
    case Step::Kind::Refused:
        test::clickNamed(dialog, "ok");
        EXPECT_TRUE(dialog->isVisible()) << "OK was not refused";
        break;
    }
}

// The main window over a model's fixture: started for the model's crop, with a second field to
// choose from where the family has one, and the progress routines noting what the window showed.
template <class Fixture> class ModelWindow : public Fixture, public testing::WithParamInterface<ModelCase> {
protected:
    template <typename... Args> explicit ModelWindow(Args&&... args) : Fixture(std::forward<Args>(args)...) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(test::prepareHostStart());
        test::installCompilerAndViewer();
        const ModelCase& model = GetParam();
        if (!secondFarm_.empty())
            this->addFarmAndField(secondFarm_, secondField_, model.stem);
        if (!model.setup.empty())
            this->sql(model.setup);
        gauge = GaugeNotes{};
        session_ = std::make_unique<HostSession>();
        if (model.chosenAtStart) {
            // The host offers the crop's models and asks at once for the field of the first.
            test::pickField(QString::fromStdString(model.fieldName));
            ASSERT_FALSE(session_->start(model.crop));
            test::settle(200);
        } else {
            tilma::platform::writeProfileString("TILMA.INI", "Defaults", "Crop", model.crop);
            ASSERT_FALSE(session_->start(""));
        }
        window_ = session_->window();
        TRH_RegisterGauge(noteShow, noteClose, noteUpdate, ResetGauge);
    }
    void TearDown() override {
        session_.reset();
        Fixture::TearDown();
    }

    void chooseAnswerAndRun(const std::string& field) {
        const ModelCase& model = GetParam();
        ASSERT_NE(window_, nullptr);
        if (model.chosenAtStart) {
            EXPECT_NE(test::menuEntry(window_->menus().modelsMenu(), QString::fromStdString(model.menuName)),
                      nullptr);
        } else {
            test::pickField(QString::fromStdString(model.fieldName));
            ASSERT_NO_FATAL_FAILURE(test::chooseModel(window_, QString::fromStdString(model.menuName)));
        }
        EXPECT_EQ(hostState().selection.fieldKey, field);
        const QMenu* run = window_->menus().runMenu();
        EXPECT_EQ(run->title().toStdString(), model.runMenu);
        for (const std::string& entry : model.greyedEntries) {
            const QAction* greyed = test::menuEntry(run, QString::fromStdString(entry));
            ASSERT_TRUE(greyed) << entry;
            EXPECT_FALSE(greyed->isEnabled()) << entry;
        }

        for (const DialogCase& dialog : model.dialogs) {
            SCOPED_TRACE(dialog.menuEntry);
            if (!dialog.before.empty())
                this->sql(dialog.before);
            QAction* entry = test::menuEntry(run, QString::fromStdString(dialog.menuEntry));
            ASSERT_TRUE(entry);
            bool closed = false;
            test::onModal(QString::fromStdString(dialog.objectName), [&](QDialog* shown) {
                EXPECT_EQ(shown->windowTitle().toStdString(), dialog.script.title);
                auto* grid = shown->findChild<QTableView*>();
                auto* questions = qobject_cast<QuestionGridModel*>(grid->model());
                ASSERT_TRUE(questions);
                if (dialog.script.questions >= 0) {
                    EXPECT_EQ(questions->questionCount(), dialog.script.questions);
                }
                if (!dialog.hintKey.empty()) {
                    const QModelIndex answer = answerCell(grid, dialog.hintKey, 0);
                    ASSERT_TRUE(answer.isValid());
                    const QString text = answer.siblingAtColumn(answer.column() - 1).data().toString();
                    EXPECT_EQ(text.section('\n', 1, 1).toStdString(), dialog.hint);
                }
                for (const Step& step : dialog.script.steps)
                    ASSERT_NO_FATAL_FAILURE(play(shown, grid, step));
                keepPicture(shown, model.name + "-" + std::to_string(&dialog - model.dialogs.data() + 1));
                test::clickNamed(shown, "ok");
                closed = !shown->isVisible();
            });
            entry->trigger();
            EXPECT_TRUE(closed) << "OK did not close the dialog";
            if (!dialog.storedQuery.empty()) {
                EXPECT_EQ(this->sql(withField(dialog.storedQuery, field)), dialog.stored);
            }
        }
        EXPECT_EQ(this->boxes_.texts(), model.refusals());

        // The run asks nothing more; the progress window covers it and hands the window back.
        ASSERT_NO_FATAL_FAILURE(test::choose(window_, command::kRun));
        EXPECT_EQ(this->boxes_.texts(), model.refusals());
        if (!model.gauge.empty()) {
            EXPECT_EQ(gauge.captions, QStringList{QString::fromStdString(model.gauge)});
            EXPECT_TRUE(gauge.visible);
            EXPECT_TRUE(gauge.ownerDisabled);
            ASSERT_FALSE(gauge.lengths.empty());
            EXPECT_TRUE(std::is_sorted(gauge.lengths.begin(), gauge.lengths.end()));
            EXPECT_GT(gauge.lengths.back(), gauge.lengths.front());
            EXPECT_EQ(gauge.closes, 1);
        }
        if (model.lastPercent >= 0) {
            EXPECT_EQ(gauge.lastPercent, model.lastPercent);
        }
        EXPECT_EQ(openProgressWindow(), nullptr);
        EXPECT_TRUE(window_->isEnabled());
        keepPicture(window_, model.name + "-run");

        // The outputs, and the report the compiler made of them in the viewer.
        expectOutputs(model, this->sites(), field);
        const std::string report = reportPath(reportNumber(field, model.stem), ".MPR");
        EXPECT_TRUE(fs::exists(report));
        const std::vector<std::string> viewer = test::startedViewer();
        ASSERT_FALSE(viewer.empty());
        EXPECT_EQ(viewer.back(), report);
        EXPECT_TRUE(window_->menus().action(command::kOutput)->isEnabled());
    }

    std::string secondFarm_, secondField_;
    std::unique_ptr<HostSession> session_;
    MainWindow* window_ = nullptr;
};

} // namespace

class OrchardWindow : public ModelWindow<tilma::orchard::test::OrchardSeason> {
protected:
    OrchardWindow() : ModelWindow(GetParam().stem, GetParam().modelFile, GetParam().seasonFile) {
        secondFarm_ = "Orchard Farm";
        secondField_ = "South Block";
    }
};
TEST_P(OrchardWindow, ChooseTheModelPickAFieldAnswerItsDialogsAndRun) {
    chooseAnswerAndRun(field_);
}
INSTANTIATE_TEST_SUITE_P(OrchardFamily, OrchardWindow, testing::ValuesIn(orchardCases()), CaseName());

class PsyllidWindow : public ModelWindow<tilma::psyllid::test::PsyllidYear> {
protected:
    PsyllidWindow() {
        secondFarm_ = "Pear Farm";
        secondField_ = "Comice";
    }
};
TEST_P(PsyllidWindow, ChooseTheModelPickAFieldAnswerItsDialogsAndRun) {
    chooseAnswerAndRun(field_);
}
INSTANTIATE_TEST_SUITE_P(PsyllidFamily, PsyllidWindow, testing::ValuesIn(psyllidCases()), CaseName());

using BeetWindow = ModelWindow<tilma::beet::test::BeetField>;
TEST_P(BeetWindow, ChooseTheModelPickAFieldAnswerItsDialogsAndRun) {
    chooseAnswerAndRun(field_);
}
INSTANTIATE_TEST_SUITE_P(BeetFamily, BeetWindow, testing::ValuesIn(beetCases()), CaseName());
