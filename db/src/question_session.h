#pragma once

#include "dialog_requests.h"
#include "session_questions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a question dialog asks, without the dialog: the questions of a request with an answer slot
// per answer column (one for farm and field questions, one per block of the current field for block
// questions), each answer in grid form, the cells the model locks, the checks of OK, and storing
// every answer in one transaction. The dialogs are views over a session (TDB_QuestionSession in the
// C interface).
namespace tilma::db {

// What a write came to: 1 done; 2 a statement failed and nothing was written (the driver's message,
// or the library's when the statement never reached the driver); 3 no connection.
struct Outcome {
    int result = 1;
    std::string message;
    bool done() const { return result == 1; }
};

// Why OK cannot store the answers yet, and the answer cell to go to (-1 when the model refused them).
struct Refusal {
    std::string message;
    int question = -1;
    int slot = -1;
};

// What typing into an answer cell came to.
enum class Typed { Unreadable = 0, Taken = 1, NotOpen = 2 };

class QuestionSession {
public:
    // The questions of a request (levels 1 farm, 2 field, 3 blocks) with their stored answers; for
    // levels 1 and 2 the model's CheckStatus has set the states. A field without blocks gets one.
    // The request's answers buffer is cleared; a commit fills it.
    explicit QuestionSession(const QuestionRequest& request);
    // Questions that are asked but not stored (the new event's), one slot, no model checks.
    explicit QuestionSession(std::vector<SessionQuestion> questions);

    int level() const { return level_; }
    int flags() const { return flags_; }
    const std::string& caption() const { return caption_; }
    const std::string& helpReference() const { return helpReference_; }
    // The farm's name for level 1, else the field's.
    std::string ownerName() const;
    // The layout asked for with TDB_SetDlgCellWidth and TDB_SetDlgNumColumns when the session opened.
    const DialogLayout& layout() const { return layout_; }

    int questionCount() const { return int(questions_.size()); }
    int slotCount() const { return int(values_.size()); }
    const SessionQuestion& question(int q) const { return questions_[size_t(q)]; }
    bool isCell(int q, int slot) const;

    // The answer of question q in a slot, in grid form (empty outside the cells).
    const std::string& answer(int q, int slot) const;
    bool locked(int q, int slot) const;
    // Puts what the user typed (or picked) into an answer cell in grid form; for levels 1 and 2 the
    // model's CheckStatus then looks at the answers again. A list answer must be one of the list's
    // items, a check box answer "0" or "1".
    Typed type(int q, int slot, std::string_view typed);
    // Clears every answer (the new event's questions after an event was added).
    void clear();
    // True when an answer differs from what the session opened with.
    bool changed() const;

    // The answers of a slot joined with tabs, each followed by one, as the model's checks read them.
    std::string answerText(int slot) const;

    // The checks of OK: with flags 0x2000 every open answer cell must be answered; then, for levels 1
    // and 2 with non-zero flags, the model's CheckRange. nullopt when the answers may be stored.
    std::optional<Refusal> check();
    // Stores every answer (each block made active in turn) in one transaction. Done: the request's
    // answers buffer receives the stored forms joined with tabs and committed() is true. Failed:
    // nothing is stored and the answers stay as typed.
    Outcome commit();
    bool committed() const { return committed_; }

    // Block questions: stores the answers and adds a block, or deletes the block of a slot (with its
    // private values), in one transaction; then the slots are those of the field's blocks again.
    Outcome addBlock();
    Outcome deleteBlock(int slot);
    // A form button: makes the slot's block active and calls the model's export named by the question
    // key with `window` as the main window. nullopt when it was called, else why not.
    std::optional<std::string> openForm(int q, int slot, void* window);

private:
    void readAnswers();
    void checkStatus();
    // Stores the answers of every slot; the first failure's outcome.
    Outcome storeAnswers();
    // Stores the answers and changes the blocks in one transaction, then reads the blocks again.
    Outcome changeBlocks(const std::function<int()>& change);

    int level_ = 0;
    int flags_ = 0;
    std::string caption_;
    std::string helpReference_;
    char* answersOut_ = nullptr;
    DialogLayout layout_;
    bool stored_ = true; // a session over registered questions, not the new event's
    bool committed_ = false;
    std::vector<SessionQuestion> questions_;
    std::vector<std::vector<std::string>> values_; // [slot][question], grid form
    std::vector<std::vector<bool>> locked_;
    std::vector<std::vector<std::string>> opened_; // the values the session opened with
};

} // namespace tilma::db

// The session as the C interface hands it out.
struct TDB_QuestionSession : tilma::db::QuestionSession {
    using QuestionSession::QuestionSession;
};
