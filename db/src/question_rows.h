#pragma once

#include <string>
#include <string_view>
#include <vector>

// The questions the dialogs show, as the models registered them in the question tables.
namespace tilma::db {

inline constexpr int kCaptionType = 99;
inline constexpr int kFirstTypeWithoutAnswer = 100;
inline constexpr int kListType = 7;
inline constexpr int kEventQuestionLevel = 11;

struct QuestionRow {
    std::string key;
    std::string question;
    std::string help;
    int type = kCaptionType;
    int parameter = 0;
    double minimum = 0;
    double maximum = 0;
    std::vector<std::string> items; // a list question's items, in order
};

// The question row of key at a level (1 farm, 2 field, 3 block, 11 event). A key that is empty or
// was never registered reads as a caption row without text: it has no answer.
QuestionRow questionRow(int level, std::string_view key);

// The items of a list question (its table "_key"), each at most 30 characters.
std::vector<std::string> listItems(std::string_view key);

// True for questions that have an answer column (types below 99).
inline bool hasAnswer(int type) {
    return type < kCaptionType;
}

} // namespace tilma::db
