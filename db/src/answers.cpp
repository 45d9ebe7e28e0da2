// Reading and writing the answers to the models' questions, and asking the user for missing ones.

#include "answers.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "dialog_requests.h"
#include "model_callbacks.h"
#include "operation.h"
#include "run_context.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace tilma::db;
using tilma::platform::copyBounded;

namespace {

// readAnswers cuts each answer to kAnswerCapacity - 1 = 100 characters.
constexpr int kAnswerCapacity = 101; // one answer: 100 characters
// The question state that lets an empty answer stand without a dialog.
constexpr int kNeedsNoAnswer = 1;
// Block questions of this type, or of kFirstTypeWithoutAnswer and up, have no answer to check,
// just as answerFormat gives them no cell.
constexpr int kCaptionType = 99;
constexpr int kFirstTypeWithoutAnswer = 100;

// Where the answers go when the caller passes no buffer.
char* internalAnswers() {
    // One static buffer serves all calls without a buffer of their own, so each such call
    // overwrites the answers of the one before.
    static std::array<char, kAnswerTextCapacity> buffer{};
    return buffer.data();
}

} // namespace

// For kinds 1-3 the key names the answer column and is bracketed into the statement. For kinds 4-6
// it is compared with the Column value, so it is quoted. Kind 3 reads the block activeBlockID()
// gives when called, and getBlockAnswers changes currentBlocks().active before each round of
// kind-3 reads.
std::optional<std::string> tilma::db::quickInfo(int kind, std::string_view key) {
    const RunContext& r = runContext();
    switch (kind) {
    case 1:
        return singleRead(Statement("SELECT [Farms].[")
                          << Bracketed{key} << "] FROM [Farms] WHERE [Farms].[ID]=" << Id{r.farmID} << ";");
    case 2:
        return singleRead(Statement("SELECT [Fields].[")
                          << Bracketed{key} << "] FROM [Fields] WHERE [Fields].[ID]=" << Id{r.fieldID}
                          << ";");
    case 3:
        return singleRead(Statement("SELECT [") << Bracketed{key} << "] FROM [Field Blocks] WHERE [ID]="
                                                << Id{activeBlockID()} << ";");
    case 4:
    case 5: {
        const char* table = kind == 4 ? "Farms Columns" : "Fields Columns";
        return singleRead(Statement("SELECT [")
                          << table << "].[Question],[" << table << "].[Help], [" << table << "].[Type], ["
                          << table << "].[Parameter], [" << table << "].[Miniumn], [" << table
                          << "].[Maxiumn] FROM [" << table << "] WHERE [" << table << "].[Column]='"
                          << Quoted{key} << "';");
    }
    case 6:
        return singleRead(
            Statement("SELECT [Question], [Help], [Type], [Parameter], [Miniumn], [Maxiumn] FROM "
                      "[Field Blocks Columns] WHERE [Column]='")
            << Quoted{key} << "';");
    default:
        return std::nullopt;
    }
}

// The key names the column and the value is written as quoted text; other levels return 2 without
// running a statement.
int tilma::db::storeAnswer(int level, std::string_view key, std::string_view value) {
    const RunContext& r = runContext();
    const Bracketed column{key};
    const Quoted answer{value};
    switch (level) {
    case 1:
        return execute(kAnyFreeSlot, Statement("UPDATE [Farms] SET [Farms].[")
                                         << column << "] = '" << answer
                                         << "' WHERE ([Farms].[ID] = " << Id{r.farmID} << ");");
    case 2:
        return execute(kAnyFreeSlot, Statement("UPDATE [Fields] SET [Fields].[")
                                         << column << "] = '" << answer
                                         << "' WHERE ([Fields].[ID]=" << Id{r.fieldID} << ");");
    case 3:
        return execute(kAnyFreeSlot, Statement("UPDATE [Field Blocks] SET [Field Blocks].[")
                                         << column << "] = '" << answer
                                         << "' WHERE ([Field Blocks].[ID]=" << Id{activeBlockID()} << ");");
    default:
        return 2;
    }
}

namespace {

// Nobody to ask: running unattended, or no dialogs installed. What exists must do.
bool unattended() {
    return TRH_SilentMode() != 0 || !dialogViews().questions;
}

// Where the answers are missing: the dialog, except when nobody can be asked.
int askForMissing(const QuestionRequest& request) {
    // When unattended, the answers already in place stand and the result is 1, the same as a
    // confirmed dialog.
    return unattended() ? 1 : askQuestions(request);
}

struct Answers {
    std::string text;        // each answer followed by a tab
    std::vector<bool> empty; // per question: a key without an answer
};

// Gives one entry per question, in key order. An empty key gives an empty answer that is not
// counted as missing. Two answers "Wheat" and "" give "Wheat" followed by two tabs.
Answers readAnswers(int level, std::string_view keys, int count) {
    Answers answers;
    for (int i = 0; i < count; ++i) {
        const std::string_view key = tabItem(keys, i);
        std::string answer;
        if (!key.empty())
            answer = cutTo(quickInfo(level, key).value_or(""), kAnswerCapacity - 1);
        answers.empty.push_back(!key.empty() && answer.empty());
        answers.text += answer + '\t';
    }
    return answers;
}

// Asks the current model which questions need no answer (state 1). Without the model or its
// CheckStatus every question needs one.
std::vector<int32_t> questionStates(int flags, const std::string& answerText, int count) {
    // Without a result every question gets state 2, which differs from kNeedsNoAnswer, so any
    // empty answer can open the dialog.
    constexpr int32_t kNeedsAnswer = 2;
    if (auto check = checkStatus(flags, answerText, count, kNeedsAnswer))
        return std::move(check->states);
    return std::vector<int32_t>(size_t(count), kNeedsAnswer);
}

int getFieldOrFarmAnswers(const QuestionRequest& request) {
    const auto hand = [&](const Answers& answers) {
        // Each pass of answers is copied into the caller's buffer within kAnswerTextCapacity.
        copyBounded(request.answers, kAnswerTextCapacity, answers.text);
    };
    Answers answers = readAnswers(request.level, request.keys, request.count);
    hand(answers);
    if (std::find(answers.empty.begin(), answers.empty.end(), true) != answers.empty.end()) {
        // The model's check gets the answer text cut to fit that same buffer.
        const auto states =
            questionStates(request.flags, cutTo(answers.text, kAnswerTextCapacity - 1), request.count);
        // The answers are read again after the check, so the buffer and the missing flags show the
        // register as it stands now.
        answers = readAnswers(request.level, request.keys, request.count);
        hand(answers);
        for (int i = 0; i < request.count; ++i)
            if (answers.empty[size_t(i)] && states[size_t(i)] != kNeedsNoAnswer && !unattended())
                return askQuestions(request);
    }
    // Reached only when no dialog opened: the width and columns set by TDB_SetDlgCellWidth and
    // TDB_SetDlgNumColumns are reset here.
    dialogLayout() = DialogLayout{};
    return 1;
}

// The type of a block question; questions without an answer column are skipped.
bool blockQuestionHasAnswer(std::string_view key) {
    // Types are read with std::atoi, so text that is no number counts as 0 and has an answer. "99"
    // or "120" give false, and "3" gives true.
    if (key.empty())
        return false;
    const auto type = singleRead(Statement("SELECT [Type] FROM [Field Blocks Columns] WHERE [Column]='")
                                 << Quoted{key} << "';");
    if (!type)
        return true; // an unknown question is read like any other
    const int value = std::atoi(type->c_str());
    return value != kCaptionType && value < kFirstTypeWithoutAnswer;
}

int getBlockAnswers(const QuestionRequest& request) {
    BlockList& blocks = currentBlocks();
    // With no blocks there is nothing to read, so the result is the dialog, or 1 when unattended.
    if (blocks.ids.empty())
        return askForMissing(request);
    std::vector<std::string_view> answered;
    for (int i = 0; i < request.count; ++i)
        if (const std::string_view key = tabItem(request.keys, i); blockQuestionHasAnswer(key))
            answered.push_back(key);
    // Each block is made active in turn and every answered question is read; the first empty
    // answer sends the whole request to the dialog. blocks.active is left at the last block looked
    // at, and this path writes nothing to request.answers itself.
    for (size_t block = 0; block < blocks.ids.size(); ++block) {
        blocks.active = int(block);
        for (std::string_view key : answered)
            if (quickInfo(3, key).value_or("").empty())
                return askForMissing(request);
    }
    return 1;
}

QuestionRequest makeRequest(int flags, const char* title, int level, int count, const char* keys,
                            char* answers, const char* hints, const char* helpReference) {
    // The count is held to 0..kMaxQuestions before any per-question loop uses it.
    return QuestionRequest{flags,      title,   level, std::clamp(count, 0, kMaxQuestions),
                           text(keys), answers, hints, helpReference};
}

int getInfo(QuestionRequest request) {
    // From here on every path can write answers, whether the caller gave a buffer or not.
    if (!request.answers)
        request.answers = internalAnswers();
    // Level 3 goes to the blocks. Every other level, valid or not, takes the farm and field path,
    // with that level passed on as quickInfo's kind.
    return request.level == 3 ? getBlockAnswers(request) : getFieldOrFarmAnswers(request);
}

} // namespace

extern "C" {

int TDB_QuickInfo(int kind, const char* key, char* out, int capacity) {
    return whenConnected(0, 0, [&] {
        const auto value = quickInfo(kind, text(key));
        // Returns 0 when nothing was read; otherwise the value goes into out within capacity and
        // the result is 1.
        if (!value)
            return 0;
        copyBounded(out, capacity, *value);
        return 1;
    });
}

int TDB_SetInfo(int level, const char* key, const char* value) {
    return whenConnected([&] { return storeAnswer(level, text(key), text(value)); });
}

int TDB_SetDlgCellWidth(int width) {
    // The width is stored as given, unchecked, and used until a get without a dialog resets the
    // layout.
    dialogLayout().cellWidth = width;
    return width;
}

int TDB_SetDlgNumColumns(int columns) {
    // Any value but 2 gives one column, so 3 gives 1.
    dialogLayout().answerColumns = columns == 2 ? 2 : 1;
    return dialogLayout().answerColumns;
}

int TDB_GetInfo(int flags, const char* title, int level, int count, const char* keys, char* answers,
                const char* hints, const char* helpReference) {
    // Asks the user only when an answer is missing.
    return whenConnected(3, 0, [&] {
        return getInfo(makeRequest(flags, title, level, count, keys, answers, hints, helpReference));
    });
}

int TDB_QueryInfo(int flags, const char* title, int level, int count, const char* keys, char* answers,
                  const char* hints, const char* helpReference) {
    return whenConnected(3, 0, [&] {
        const QuestionRequest request =
            makeRequest(flags, title, level, count, keys, answers, hints, helpReference);
        // Shows the dialog even when every answer is present; when unattended it reads the answers
        // like TDB_GetInfo.
        return unattended() ? getInfo(request) : askQuestions(request);
    });
}

} // extern "C"
