#pragma once

#include "answer_forms.h"
#include "question_rows.h"

#include <string>
#include <string_view>
#include <vector>

// A question as a session asks it: its registered row, the text a view shows beside its answer,
// the status text while its answer has the focus, and the form of its answer.
namespace tilma::db {

struct SessionQuestion {
    QuestionRow row;
    std::string text;   // the question, its hint on a new line, and for dates how to get the calendar
    std::string status; // see statusForHelp
    AnswerFormat format;

    // A question with an answer of its own (not a caption or a form).
    bool hasAnswer() const { return db::hasAnswer(row.type); }
    // A question of type 100 or above: in the block dialog a button that opens the model's form.
    bool isForm() const { return row.type >= kFirstTypeWithoutAnswer; }
};

SessionQuestion makeQuestion(QuestionRow row, std::string_view hint);

// The first `count` questions of a tab-separated key list at a level, with their hints (one per
// question, tab-separated).
std::vector<SessionQuestion> loadQuestions(int level, std::string_view keys, int count,
                                           std::string_view hints);

// The status text of a question's help: the status text of a help reference ("@NNNN<file>@status";
// the second '@' comes after the reference's six characters), "Click info button for more help." for
// a reference without one, plain help with its line breaks as blanks.
std::string statusForHelp(std::string_view help);

} // namespace tilma::db
