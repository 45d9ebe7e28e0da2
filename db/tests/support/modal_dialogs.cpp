/*
 * Lets a test answer a modal dialog it expects. onModal starts a timer that polls the active modal
 * widget every 10 ms and runs the test's action once a matching dialog shows. Each pending wait is
 * kept with its caller in a process-wide list. A gtest listener, added once, fails the test at its
 * end for any wait still in that list and deletes its timer. A match or a timeout first removes
 * the entry and stops the timer, so each wait reports at most once.
 */
#include "modal_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tilma::db::test {

namespace {

constexpr int kPollMilliseconds = 10;
// 500 polls of 10 ms make the five seconds that the timeout message names.
constexpr int kPolls = 500;

// A dialog the running test waits for.
struct Expected {
    // QPointer reads as null once the timer is deleted, so the end-of-test cleanup never touches a
    // freed timer.
    QPointer<QTimer> poll;
    std::source_location caller;
};

std::vector<Expected>& expected() {
    static std::vector<Expected> waiting;
    return waiting;
}

void forget(QTimer* poll) {
    auto& waiting = expected();
    waiting.erase(
        std::remove_if(waiting.begin(), waiting.end(), [poll](const Expected& e) { return e.poll == poll; }),
        waiting.end());
    poll->stop();
    // deleteLater is used because forget runs inside the timer's own timeout slot, and deleting
    // the timer there would destroy the running lambda.
    poll->deleteLater();
}

const ::testing::TestResult* currentResult() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->result() : nullptr;
}

int failuresSoFar() {
    const auto* result = currentResult();
    return result ? result->total_part_count() : 0;
}

// Only test parts recorded after `before` are checked, so earlier failures in the test are not
// blamed on the action.
bool fatalFailureSince(int before) {
    const auto* result = currentResult();
    for (int i = before; result && i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).fatally_failed())
            return true;
    return false;
}

void fail(const std::source_location& caller, const char* what) {
    ADD_FAILURE_AT(caller.file_name(), int(caller.line())) << what;
}

// What is still expected when a test ends never opened: the test fails, and the checks go with it.
class ExpectedDialogsAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        // std::exchange empties the list before reporting, so the next test starts with no pending
        // waits.
        for (Expected& e : std::exchange(expected(), {})) {
            fail(e.caller, "the expected dialog did not open before the test ended");
            delete e.poll.data();
        }
    }
};

void watchTestEnds() {
    // The static initializer appends the listener on the first call only; gtest owns it after
    // Append.
    static const bool watching = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ExpectedDialogsAtTestEnd);
        return true;
    }();
    (void)watching;
}

} // namespace

void onModal(std::function<bool(QDialog*)> matches, std::function<void(QDialog*)> act,
             std::source_location caller) {
    watchTestEnds();
    auto* poll = new QTimer(qApp);
    // The count lives outside the lambda so that the connected slot, which is not mutable, can
    // increase it.
    auto polls = std::make_shared<int>(0);
    expected().push_back({poll, caller});
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, polls, caller, matches = std::move(matches), act = std::move(act)] {
                         auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (dialog && matches(dialog)) {
                             forget(poll);
                             const QPointer<QDialog> open(dialog);
                             const int before = failuresSoFar();
                             act(dialog);
                             // The dialog is rejected only after a fatal failure, so its modal
                             // loop returns and the failed test can end.
                             if (fatalFailureSince(before) && open && open->isVisible())
                                 open->reject();
                         } else if (++*polls > kPolls) {
                             forget(poll);
                             fail(caller, "the expected dialog did not open within five seconds");
                             if (dialog)
                                 dialog->reject();
                         }
                     });
    poll->start(kPollMilliseconds);
}

} // namespace tilma::db::test
