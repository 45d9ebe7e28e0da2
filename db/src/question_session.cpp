/*
 * Holds a question dialog's answers in grid form, indexed [slot][question], along with lock flags
 * and a snapshot (opened_) that changed() compares against. The constructor reads the stored
 * answers for each block at block level, then runs the model's CheckStatus for farm and field
 * levels; that check may lock or unlock cells and rewrite answers. type() validates a typed
 * answer, stores it and runs the status check again. OK calls check() and then commit(), which
 * stores every slot in one transaction. changeBlocks stores the answers and adds or deletes a
 * block in the same transaction, then rebuilds the slots.
 */
#include "question_session.h"

#include "answers.h"
#include "model_callbacks.h"
#include "run_context.h"
#include "statement.h"

#include "TILMADB32.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <functional>

namespace tilma::db {

namespace {

constexpr int kBlockLevel = 3;
constexpr const char* kDefaultCaption = "TILMA Database";
constexpr const char* kEveryAnswerRequired = "An answer to all questions is required.";
constexpr const char* kNotStored = "The answers could not be stored.";

// A lasting empty string lets answer() return a reference for cells that do not exist.
const std::string kNoAnswer;

// Makes each block active in turn and gives the active block back as it was.
template <typename Visit> void forEachBlock(Visit visit) {
    BlockList& blocks = currentBlocks();
    const int active = blocks.active;
    for (int b = 0; b < int(blocks.ids.size()); ++b) {
        blocks.active = b;
        visit(b);
    }
    blocks.active = active;
}

// The outcome of a failed write: the driver's message when a statement reached it.
Outcome failed() {
    // Without a connection the result is 3; otherwise it is 2, with the driver's last statement
    // error or the library's own message when that error is empty.
    if (!isConnected())
        return {3, "There is no connection to the register database."};
    const std::string& driver = odbc().lastStatementError;
    return {2, driver.empty() ? kNotStored : driver};
}

} // namespace

QuestionSession::QuestionSession(const QuestionRequest& request)
    : level_(request.level), flags_(request.flags),
      caption_(request.title && *request.title ? request.title : kDefaultCaption),
      helpReference_(text(request.helpReference)), answersOut_(request.answers), layout_(dialogLayout()) {
    // A block session needs at least one slot, so a field without blocks gets one.
    if (level_ == kBlockLevel && currentBlocks().ids.empty())
        db::addBlock();
    questions_ = loadQuestions(level_, request.keys, request.count, text(request.hints));
    // The answers buffer stays empty until a commit succeeds.
    if (answersOut_)
        answersOut_[0] = '\0';
    readAnswers();
    checkStatus();
}

QuestionSession::QuestionSession(std::vector<SessionQuestion> questions)
    : caption_(kDefaultCaption), stored_(false), questions_(std::move(questions)) {
    readAnswers();
}

std::string QuestionSession::ownerName() const {
    return quickInfo(level_ == 1 ? 1 : 2, "Name").value_or("");
}

bool QuestionSession::isCell(int q, int slot) const {
    return q >= 0 && q < questionCount() && slot >= 0 && slot < slotCount();
}

const std::string& QuestionSession::answer(int q, int slot) const {
    return isCell(q, slot) ? values_[size_t(slot)][size_t(q)] : kNoAnswer;
}

bool QuestionSession::locked(int q, int slot) const {
    return !isCell(q, slot) || locked_[size_t(slot)][size_t(q)];
}

void QuestionSession::readAnswers() {
    const int slots = level_ == kBlockLevel ? int(currentBlocks().ids.size()) : 1;
    values_.assign(size_t(slots), std::vector<std::string>(questions_.size()));
    locked_.assign(size_t(slots), std::vector<bool>(questions_.size(), false));
    const auto read = [&](int slot) {
        for (size_t q = 0; q < questions_.size(); ++q) {
            const SessionQuestion& question = questions_[q];
            std::string stored;
            // The new event's session (stored_ false), captions and questions with empty keys all
            // start from the grid form of empty text.
            if (stored_ && question.hasAnswer() && !question.row.key.empty())
                stored = quickInfo(level_, question.row.key).value_or("");
            values_[size_t(slot)][q] = gridFromStored(question.format, stored);
        }
    };
    if (level_ == kBlockLevel)
        forEachBlock(read);
    else
        read(0);
    // The snapshot that changed() compares against.
    opened_ = values_;
}

void QuestionSession::checkStatus() {
    if (level_ != 1 && level_ != 2)
        return;
    // A preset of 0 leaves no state bits on any question the model does not write.
    const auto check = db::checkStatus(flags_, answerText(0), questionCount(), 0);
    if (!check || check->result == 0)
        return;
    for (int q = 0; q < questionCount(); ++q) {
        const int32_t state = check->states[size_t(q)];
        // ENABLE is tested after DISABLE, so a state with both bits set leaves the cell open.
        if (state & TDB_QUESTION_DISABLE)
            locked_[0][size_t(q)] = true;
        if (state & TDB_QUESTION_ENABLE)
            locked_[0][size_t(q)] = false;
        // The model's rewritten item q goes into the cell as it is, without gridFromTyped.
        if (state & TDB_QUESTION_WRITE_ANSWER)
            values_[0][size_t(q)] = std::string(tabItem(check->answers, q));
    }
}

Typed QuestionSession::type(int q, int slot, std::string_view typed) {
    if (!isCell(q, slot) || !question(q).hasAnswer() || locked(q, slot))
        return Typed::NotOpen;
    const AnswerFormat& format = question(q).format;
    std::optional<std::string> grid = gridFromTyped(format, typed);
    // An empty list answer is accepted; a non-empty one must match one of the items exactly.
    if (grid && !grid->empty() && format.kind == CellKind::List &&
        std::find(format.items.begin(), format.items.end(), *grid) == format.items.end())
        grid.reset();
    if (grid && format.kind == CellKind::Check && *grid != "0" && *grid != "1")
        grid.reset();
    if (!grid)
        return Typed::Unreadable;
    std::string& value = values_[size_t(slot)][size_t(q)];
    // An unchanged value is accepted without running CheckStatus again.
    if (*grid == value)
        return Typed::Taken;
    value = std::move(*grid);
    checkStatus();
    return Typed::Taken;
}

void QuestionSession::clear() {
    for (size_t slot = 0; slot < values_.size(); ++slot)
        for (size_t q = 0; q < questions_.size(); ++q)
            values_[slot][q] = gridFromStored(questions_[q].format, "");
    // Resets the snapshot, so changed() is false right after clearing.
    opened_ = values_;
}

bool QuestionSession::changed() const {
    return values_ != opened_;
}

// Answers "5", "" and "x" give "5\t\tx\t".
std::string QuestionSession::answerText(int slot) const {
    std::string text;
    for (int q = 0; q < questionCount(); ++q)
        text += answer(q, slot) + '\t';
    return text;
}

std::optional<Refusal> QuestionSession::check() {
    const bool everyAnswer = (flags_ & kEveryQuestionMustBeAnswered) != 0;
    // The first empty open cell, scanning slots first and then questions, is reported with its
    // coordinates.
    if (everyAnswer)
        for (int slot = 0; slot < slotCount(); ++slot)
            for (int q = 0; q < questionCount(); ++q)
                if (question(q).hasAnswer() && !locked(q, slot) && answer(q, slot).empty())
                    return Refusal{kEveryAnswerRequired, q, slot};
    // Block sessions and zero flags never call CheckRange; a message from it is a refusal with no
    // cell.
    if (level_ == kBlockLevel || flags_ == 0)
        return std::nullopt;
    if (auto message = checkRange(flags_, answerText(0)))
        return Refusal{std::move(*message), -1, -1};
    return std::nullopt;
}

Outcome QuestionSession::storeAnswers() {
    Outcome outcome;
    const auto store = [&](int slot) {
        // The outcome stops the loop at the first failed store, and later blocks then store
        // nothing.
        for (int q = 0; q < questionCount() && outcome.done(); ++q) {
            const SessionQuestion& question = this->question(q);
            // Captions and form questions have no answer column to store into.
            if (!question.hasAnswer() || question.row.key.empty())
                continue;
            if (storeAnswer(level_, question.row.key, storedFromGrid(question.format, answer(q, slot))) != 1)
                outcome = failed();
        }
    };
    if (level_ == kBlockLevel)
        forEachBlock([&](int block) {
            // Skips any block that is not yet a slot in this session.
            if (block < slotCount())
                store(block);
        });
    else
        store(0);
    return outcome;
}

Outcome QuestionSession::commit() {
    // The new event's session never writes answers.
    if (!stored_)
        return {2, kNotStored};
    if (!isConnected())
        return failed();
    // Returning before together.commit() stores nothing, as the header promises.
    Transaction together; // every answer of the dialog, or none
    if (Outcome outcome = storeAnswers(); !outcome.done())
        return outcome;
    if (!together.commit())
        return failed();
    // At block level the answers text stays empty, so the buffer receives an empty string.
    std::string answers;
    if (level_ != kBlockLevel)
        for (int q = 0; q < questionCount(); ++q)
            answers += storedFromGrid(question(q).format, answer(q, 0)) + '\t';
    if (answersOut_)
        platform::copyBounded(answersOut_, kAnswerTextCapacity, answers);
    // Committed answers become the new snapshot, so changed() is false.
    opened_ = values_;
    committed_ = true;
    return {};
}

Outcome QuestionSession::changeBlocks(const std::function<int()>& change) {
    {
        // The inner scope ends the transaction before the slots are read again.
        Transaction together; // the answers typed so far go with the change of blocks
        if (Outcome outcome = storeAnswers(); !outcome.done())
            return outcome;
        if (change() != 1 || !together.commit())
            return failed();
    }
    // The slots are rebuilt from the field's blocks, and the stored answers are read back into
    // them.
    discardBlocks();
    readAnswers();
    return {};
}

Outcome QuestionSession::addBlock() {
    if (level_ != kBlockLevel || !isConnected())
        return failed();
    return changeBlocks([] { return db::addBlock(); });
}

Outcome QuestionSession::deleteBlock(int slot) {
    const auto& ids = currentBlocks().ids;
    if (level_ != kBlockLevel || slot < 0 || slot >= int(ids.size()) || !isConnected())
        return failed();
    // The block ID is copied before the change, because the change alters the block list.
    return changeBlocks([block = ids[size_t(slot)]] { return db::deleteBlock(block); });
}

std::optional<std::string> QuestionSession::openForm(int q, int slot, void* window) {
    if (!isCell(q, slot) || !question(q).isForm() || level_ != kBlockLevel)
        return "There is no form to open.";
    // Slots count from 0 while the message counts from 1: slot 2 gives "There is no block 3.".
    if (TDB_SetActiveBlock(slot) != 1)
        return "There is no block " + std::to_string(slot + 1) + ".";
    return callForm(question(q).row.key, window, activeBlockID());
}

} // namespace tilma::db
