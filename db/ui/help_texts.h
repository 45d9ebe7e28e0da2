#pragma once

#include <QString>

#include <string>

class QWidget;

// Help of the dialogs: a question's help text (plain, or a help reference "@NNNN<file>" optionally
// followed by "@" and a status text) and the help reference of a whole dialog.
namespace tilma::db::ui {

// Help topics of the suite's own help file for dialogs that bring no help reference.
inline constexpr int kQuestionDialogHelpTopic = 19;
inline constexpr int kEventDialogHelpTopic = 28;

// The status-line text while a question's answer cell has the focus: the status text of a help
// reference, "Click info button for more help." for a reference without one, plain help with its
// line breaks as blanks.
QString statusForHelp(const std::string& help);

// A question's help button: opens the referenced help page, or shows plain help in a box.
void showQuestionHelp(QWidget* owner, const std::string& help);

// A dialog's Help button: its help reference, or the suite's help file at `defaultTopic`.
void showDialogHelp(QWidget* owner, const char* helpReference, int defaultTopic);

} // namespace tilma::db::ui
