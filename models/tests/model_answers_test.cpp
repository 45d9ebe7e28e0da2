// Each shipped model asked its questions through question sessions, without a window: the family
// tables of model_cases.cpp played by a scripted front end (answers typed as a user types them, the
// model's checks locking, opening and refusing), the answers as the register then holds them, and a
// run over them whose outputs are the expected ones.
#include "model_cases.h"

#include "orchard_season.h"
#include "scripted_views.h"

#include "beet_field.h"
#include "year_fixture.h"

#include "tilma/host/batch_run.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"

#include <gtest/gtest.h>

using namespace tilma::models::test;
using tilma::db::test::ScriptedViews;

namespace {

// What the family tests need of their fixture.
struct Field {
    std::string id;
    std::string archiveKey;
    std::function<std::string(const std::string&)> sql;
};

// Makes the field current for the host core, as picking it in the window does.
void selectField(const Field& field) {
    tilma::host::CurrentSelection& selection = tilma::host::hostState().selection;
    selection.clear();
    selection.fieldKey = field.id;
    selection.farmKey = field.sql("SELECT FARM_ID FROM Fields WHERE ID = " + field.id);
    selection.farmKey.erase(selection.farmKey.find_last_not_of('\n') + 1);
    selection.archiveKey = field.archiveKey;
}

// The Run menu command of an entry.
int commandOf(const tilma::host::RunMenu& menu, const std::string& entry) {
    for (const tilma::host::RunMenuEntry& candidate : menu.entries)
        if (candidate.text == entry)
            return candidate.command;
    return 0;
}

// Chooses the model, plays its dialogs through sessions and checks what each stored.
void answerThroughSessions(const ModelCase& model, const Field& field) {
    if (!model.setup.empty())
        field.sql(model.setup);
    selectField(field);
    const auto menu = tilma::host::selectModel(model.stem, model.menuName);
    ASSERT_TRUE(menu) << "the model did not register";
    EXPECT_EQ(menu->title, model.runMenu);
    ScriptedViews views;
    for (const DialogCase& dialog : model.dialogs) {
        SCOPED_TRACE(dialog.menuEntry);
        if (!dialog.before.empty())
            field.sql(dialog.before);
        tilma::db::test::DialogScript script = dialog.script;
        if (!dialog.hintKey.empty())
            script.inspect = [&dialog](tilma::db::client::Questions& session) {
                const int q = session.questionKeyed(dialog.hintKey);
                const std::string text = session.text(q);
                const size_t line = text.find('\n');
                EXPECT_EQ(text.substr(line + 1, text.find('\n', line + 1) - line - 1), dialog.hint);
            };
        views.expect(script);
        const int command = commandOf(*menu, dialog.menuEntry);
        ASSERT_NE(command, 0) << "no Run menu entry " << dialog.menuEntry;
        tilma::host::runMenuCommand(command);
        EXPECT_EQ(views.pending(), 0u) << "the dialog did not open";
        if (!dialog.storedQuery.empty()) {
            EXPECT_EQ(field.sql(withField(dialog.storedQuery, field.id)), dialog.stored);
        }
    }
}

} // namespace

// A model family's fixture that plays the family's table: answers through sessions, then a run over
// them whose outputs the table names.
template <class Fixture> class FamilyAnswers : public Fixture, public testing::WithParamInterface<ModelCase> {
protected:
    template <typename... Args>
    explicit FamilyAnswers(Args&&... args) : Fixture(std::forward<Args>(args)...) {}

    void answerAndRun(const std::string& archiveKey) {
        const ModelCase& model = this->GetParam();
        ASSERT_NO_FATAL_FAILURE(
            answerThroughSessions(model, {this->field_, archiveKey, [this](const std::string& statement) {
                                              return this->sql(statement);
                                          }}));
        ASSERT_EQ(this->run(), tilma::host::kBatchRunOutputs) << this->errors_;
        expectOutputs(model, this->sites(), this->field_);
    }
};

// The orchard family: scab, fireblight, nectria and mildew over a season of their own.
class OrchardAnswers : public FamilyAnswers<tilma::orchard::test::OrchardSeason> {
protected:
    OrchardAnswers() : FamilyAnswers(GetParam().stem, GetParam().modelFile, GetParam().seasonFile) {}
};
TEST_P(OrchardAnswers, AnsweredThroughSessionsStoredAndRun) {
    answerAndRun("21");
}
INSTANTIATE_TEST_SUITE_P(OrchardFamily, OrchardAnswers, testing::ValuesIn(orchardCases()), CaseName());

// The pear psyllid model over a year of real weather.
using PsyllidAnswers = FamilyAnswers<tilma::psyllid::test::PsyllidYear>;
TEST_P(PsyllidAnswers, AnsweredThroughSessionsStoredAndRun) {
    answerAndRun("31");
}
INSTANTIATE_TEST_SUITE_P(PsyllidFamily, PsyllidAnswers, testing::ValuesIn(psyllidCases()), CaseName());

// The red-beet drilling model, which checks its answers itself and reads no weather.
using BeetAnswers = FamilyAnswers<tilma::beet::test::BeetField>;
TEST_P(BeetAnswers, AnsweredThroughSessionsStoredAndRun) {
    answerAndRun("");
}
INSTANTIATE_TEST_SUITE_P(BeetFamily, BeetAnswers, testing::ValuesIn(beetCases()), CaseName());
