#pragma once

#include <QDialog>

#include <functional>
#include <source_location>

// Answering the modal dialogs that the code under test opens, from inside the test that expects them.
namespace tilma::db::test {

// Runs `act` on the first dialog that `matches` accepts, as soon as it is the active modal window
// (checked every 10 ms). The failure is the test's own, reported at the caller's line: a dialog that
// has not opened within five seconds fails it then (and whatever other modal dialog is open is closed,
// so that the test goes on), and one that has not opened when the test ends fails it at its end; the
// check never outlives the test. When `act` fails fatally and leaves the dialog open, the dialog is
// closed, so that the failed test ends instead of waiting.
void onModal(std::function<bool(QDialog*)> matches, std::function<void(QDialog*)> act,
             std::source_location caller = std::source_location::current());

} // namespace tilma::db::test
