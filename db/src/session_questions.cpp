/*
 * Builds the questions a session asks from their registered rows. loadQuestions looks up each key
 * of a tab-separated list at a level and pairs it with the hint at the same position. makeQuestion
 * then composes the shown text, the status text and the answer format from that row before moving
 * the row into the question. The status text comes from statusForHelp, which picks it out of a
 * help reference or puts plain help on one line.
 */
#include "session_questions.h"

#include "statement.h"

namespace tilma::db {

namespace {

constexpr int kDateType = 5;
constexpr size_t kStatusSearchStart = 6; // the status text's '@' follows the reference's six characters

// Every line break, CR LF included, as `replacement`.
std::string withLineBreaks(std::string_view text, std::string_view replacement) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR directly followed by LF is skipped, so the pair yields one replacement while a lone
        // CR or LF yields one each: "a\r\nb\rc" with "\n" gives "a\nb\nc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            result += replacement;
        else
            result += text[i];
    }
    return result;
}

} // namespace

SessionQuestion makeQuestion(QuestionRow row, std::string_view hint) {
    SessionQuestion q;
    q.text = withLineBreaks(row.question, "\n");
    if (!hint.empty())
        q.text += "\n" + std::string(hint);
    if (row.type == kDateType)
        q.text += "\nDouble click for calendar.";
    q.status = statusForHelp(row.help);
    q.format = answerFormat(row.type, row.parameter, row.minimum, row.maximum, row.items);
    // The row is moved only after its fields have fed the text, status and format, since its
    // strings are in an unspecified state after the move.
    q.row = std::move(row);
    return q;
}

std::vector<SessionQuestion> loadQuestions(int level, std::string_view keys, int count,
                                           std::string_view hints) {
    std::vector<SessionQuestion> questions;
    for (int i = 0; i < count; ++i)
        questions.push_back(makeQuestion(questionRow(level, tabItem(keys, i)), tabItem(hints, i)));
    return questions;
}

std::string statusForHelp(std::string_view help) {
    if (!help.empty() && help.front() == '@') {
        const size_t second = help.find('@', kStatusSearchStart);
        if (second == std::string_view::npos)
            return "Click info button for more help.";
        return std::string(help.substr(second + 1));
    }
    // Plain help, the empty text included, has each line break as one blank, so the status stays
    // on a single line.
    return withLineBreaks(help, " ");
}

} // namespace tilma::db
