/*
 * Turns registered question rows into the Question records the dialogs show, and converts answers
 * between the grid and the library. Stored answers are read at a level through the library and
 * turned into grid form by the question's cell format.
 */
#include "question.h"

#include "TILMADB32.h"
#include "answer_values.h"
#include "dialog_support.h"
#include "help_texts.h"
#include "statement.h"

namespace tilma::db::ui {

namespace {

constexpr int kDateType = 5;
constexpr int kStoredAnswerCapacity = 256;

} // namespace

Question makeQuestion(QuestionRow row, const QString& hint) {
    Question q;
    // CR LF pairs become single newlines before the hint and the date note are appended on lines
    // of their own.
    q.text = fromSuite(row.question).replace("\r\n", "\n");
    if (!hint.isEmpty())
        q.text += "\n" + hint;
    if (row.type == kDateType)
        q.text += "\nDouble click for calendar.";
    q.status = statusForHelp(row.help);
    QStringList items;
    for (const std::string& item : row.items)
        items << fromSuite(item);
    q.format = answerFormat(row.type, row.parameter, row.minimum, row.maximum, items);
    // The row is moved in last, after every field that reads from it.
    q.row = std::move(row);
    return q;
}

std::vector<Question> loadQuestions(int level, std::string_view keys, int count, const char* hints) {
    std::vector<Question> questions;
    const std::string_view hintList = text(hints);
    for (int i = 0; i < count; ++i)
        questions.push_back(
            makeQuestion(questionRow(level, tabItem(keys, i)), fromSuite(std::string(tabItem(hintList, i)))));
    return questions;
}

QString storedAnswer(int level, const Question& question) {
    if (question.row.key.empty() || !question.hasAnswer())
        return {};
    // The stored answer is read into a zeroed buffer of kStoredAnswerCapacity bytes.
    char value[kStoredAnswerCapacity] = {};
    TDB_QuickInfo(level, question.row.key.c_str(), value, sizeof value);
    return gridFromStored(question.format, fromSuite(value));
}

std::string answerText(const std::vector<QString>& values) {
    std::string text;
    for (const QString& value : values)
        text += toSuite(value) + '\t';
    return text;
}

} // namespace tilma::db::ui
