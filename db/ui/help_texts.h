#pragma once

#include <string>

class QWidget;

// Help of the dialogs: a question's help text (plain, or a help reference "@NNNN<file>" optionally
// followed by "@" and a status text) and the help reference of a whole dialog.
namespace tilma::db::ui {

// Help topics of the suite's own help file for dialogs that bring no help reference.
inline constexpr int kQuestionDialogHelpTopic = 19;
inline constexpr int kEventDialogHelpTopic = 28;

// A question's help button: opens the referenced help page, or shows plain help in a box.
void showQuestionHelp(QWidget* owner, const std::string& help);

// A dialog's Help button: its help reference, or the suite's help file at `defaultTopic`.
void showDialogHelp(QWidget* owner, const std::string& helpReference, int defaultTopic);

} // namespace tilma::db::ui
