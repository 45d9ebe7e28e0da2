#pragma once

#include "tilma/db/sessions.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A front end of the library's sessions without a window, for tests: while a ScriptedViews lives it
// is the process's question view (TDB_RegisterDialogs) and does with each question session what the
// next script says, as a user would in the dialog. A session that comes without a script is left
// alone (as a dialog cancelled at once) and fails the test.
namespace tilma::db::test {

// One thing a user does or sees in a question dialog.
struct Step {
    enum class Kind {
        Answer,  // types or picks `text` as the answer of question `key`; it must be taken
        Locked,  // the answer of `key` takes nothing now
        Open,    // the answer of `key` takes an answer
        Absent,  // no question has the key `key`
        Shows,   // the answer of `key` is `text` (in grid form: check boxes "0" or "1", dates MMDDYYYY)
        Refused, // OK is refused with the message `text` and the dialog stays open
    };
    Kind kind = Kind::Answer;
    std::string key;
    std::string text;
    int slot = 0; // the block, for block questions
};

// What the user does in one dialog: its steps in order, then OK (or Cancel).
struct DialogScript {
    std::string title; // the caption the dialog must have; empty: not checked
    std::vector<Step> steps;
    int questions = -1;  // how many questions it must ask; -1: not checked
    bool cancel = false; // Cancel instead of OK at the end
    // Looks at the session before the steps (for what the test notes of it).
    std::function<void(client::Questions&)> inspect;
};

// A dialog the user cancels at once.
inline DialogScript cancelledDialog() {
    DialogScript script;
    script.cancel = true;
    return script;
}

class ScriptedViews {
public:
    ScriptedViews();  // installs the views
    ~ScriptedViews(); // takes them back
    ScriptedViews(const ScriptedViews&) = delete;
    ScriptedViews& operator=(const ScriptedViews&) = delete;

    // The script of the next question dialog to open.
    void expect(DialogScript script);
    // Scripts not used yet.
    size_t pending() const { return scripts_.size(); }
    // The captions of the question dialogs shown so far.
    const std::vector<std::string>& shown() const { return shown_; }

    // Does what a script says with a session (the views do this with what the library hands them).
    static void play(client::Questions& session, const DialogScript& script);

private:
    static void showQuestions(TDB_QuestionSession* session);

    std::deque<DialogScript> scripts_;
    std::vector<std::string> shown_;
};

} // namespace tilma::db::test
