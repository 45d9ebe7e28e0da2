/*
 * Serves as the process's question view through one static routine, which finds the live
 * ScriptedViews through a file-level pointer and takes the scripts from its queue in the order
 * `expect` added them. Each question dialog that opens records its caption, takes the front script
 * and has `play` run that script's checks and steps on the session. `play` then either leaves the
 * session alone (cancel) or checks it and commits it. The destructor hands the view back and fails
 * the test for every script that no dialog used.
 */
#include "scripted_views.h"

#include <gtest/gtest.h>

namespace tilma::db::test {

namespace {

// The instance whose queue showQuestions reads: set by the constructor, cleared by the destructor,
// so a second live ScriptedViews would take over and the first one's destructor would clear it for
// both.
ScriptedViews* current = nullptr;

// Labels a failing step, e.g. key "FIELD", slot 0, text "x" gives "'FIELD' slot 0 'x'".
std::string describe(const Step& step) {
    return "'" + step.key + "' slot " + std::to_string(step.slot) + " '" + step.text + "'";
}

} // namespace

ScriptedViews::ScriptedViews() {
    current = this;
    // Only the question routine is given; the other two routines are passed as null.
    TDB_RegisterDialogs(showQuestions, nullptr, nullptr);
}

ScriptedViews::~ScriptedViews() {
    TDB_RegisterDialogs(nullptr, nullptr, nullptr);
    current = nullptr;
    EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " dialogs that were expected did not open";
}

void ScriptedViews::expect(DialogScript script) {
    scripts_.push_back(std::move(script));
}

void ScriptedViews::showQuestions(TDB_QuestionSession* handle) {
    client::Questions session(handle);
    // The caption is noted before the queue is looked at, so shown() also lists dialogs that no
    // script expected.
    current->shown_.push_back(session.caption());
    if (current->scripts_.empty()) {
        ADD_FAILURE() << "a question dialog opened that no script expects: " << session.caption();
        return;
    }
    // The script leaves the queue before it is played, so a dialog that opens while this one plays
    // takes the next script, not this one.
    const DialogScript script = std::move(current->scripts_.front());
    current->scripts_.pop_front();
    play(session, script);
}

void ScriptedViews::play(client::Questions& session, const DialogScript& script) {
    SCOPED_TRACE("dialog " + session.caption());
    if (!script.title.empty()) {
        EXPECT_EQ(session.caption(), script.title);
    }
    if (script.questions >= 0) {
        EXPECT_EQ(session.questionCount(), script.questions);
    }
    if (script.inspect)
        script.inspect(session);
    for (const Step& step : script.steps) {
        const int q = session.questionKeyed(step.key);
        switch (step.kind) {
        case Step::Kind::Answer:
            // An ASSERT failure returns from play, so the remaining steps and the final OK are
            // skipped for a missing question.
            ASSERT_GE(q, 0) << describe(step);
            EXPECT_EQ(session.typeAnswer(q, step.slot, step.text), 1) << describe(step);
            break;
        case Step::Kind::Locked:
            EXPECT_TRUE(q >= 0 && session.locked(q, step.slot)) << describe(step);
            break;
        case Step::Kind::Open:
            EXPECT_TRUE(q >= 0 && !session.locked(q, step.slot)) << describe(step);
            break;
        case Step::Kind::Absent:
            EXPECT_LT(q, 0) << describe(step);
            break;
        case Step::Kind::Shows:
            EXPECT_EQ(session.answer(q, step.slot), step.text) << describe(step);
            break;
        case Step::Kind::Refused: {
            // The refusal comes from check() when it has one; otherwise commit() is tried and its
            // message stands for the refusal, so a commit that goes through makes the EXPECT_FALSE
            // below fail.
            const auto refusal = session.check();
            const std::string message =
                refusal ? refusal->message : (session.committed() ? "" : session.commit().message);
            EXPECT_EQ(message, step.text) << "OK was not refused as expected";
            EXPECT_FALSE(session.committed());
            break;
        }
        }
    }
    // Cancel is simply not committing: the session is handed back as it is.
    if (script.cancel)
        return;
    const auto refusal = session.check();
    ASSERT_FALSE(refusal) << "OK refused: " << refusal->message;
    const client::Written stored = session.commit();
    EXPECT_TRUE(stored.done()) << stored.message;
}

} // namespace tilma::db::test
