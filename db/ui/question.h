#pragma once

#include "cell_format.h"
#include "question_rows.h"

#include <QString>

#include <string_view>
#include <vector>

// A question as the dialogs show it: its registered row, the text of its question cell, the status
// text of its answer cell and the format of that cell.
namespace tilma::db::ui {

struct Question {
    QuestionRow row;
    QString text;   // the question, its hint on a new line, and for dates how to get the calendar
    QString status; // the status line while its answer cell has the focus
    CellFormat format;

    bool hasAnswer() const { return db::hasAnswer(row.type); }
    bool isForm() const { return row.type >= kFirstTypeWithoutAnswer; }
};

Question makeQuestion(QuestionRow row, const QString& hint);

// The first `count` questions of a tab-separated key list at a level, with the hints (one per
// question, tab-separated, or null).
std::vector<Question> loadQuestions(int level, std::string_view keys, int count, const char* hints);

// The stored answer to a question at a level (of the active block at level 3), in grid form; empty
// for questions without an answer.
QString storedAnswer(int level, const Question& question);

// Each grid value followed by a tab, as the models read answers (Windows-1252).
std::string answerText(const std::vector<QString>& values);

} // namespace tilma::db::ui
