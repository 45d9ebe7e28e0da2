#pragma once

#include <QDate>
#include <QString>

#include <string>

class QLabel;
class QWidget;

// What every dialog of the library shares: its owner, placement, status line and texts.
namespace tilma::db::ui {

// True when the process has a QApplication to show dialogs in.
bool canShowDialogs();

// The host's main window, which owns the dialogs (null: none).
QWidget* mainWindow();

// A text of the suite (Windows-1252) and back.
QString fromSuite(const std::string& text);
std::string toSuite(const QString& text);

// Places a dialog in the middle of the screen it is on.
void centreOnScreen(QWidget* dialog);

// The sunken one-line status text at the bottom of a dialog.
QLabel* makeStatusLine(QWidget* parent);

// "Farm:" for owner level 1, "Field:" for the field levels 2 and 3.
QString ownerLabel(int level);

// Dates between the calendar and the grid form MMDDYYYY (an invalid date for anything else).
QString gridFromDate(const QDate& date);
QDate dateFromGrid(const QString& grid);

// Tells the user that a session could not write what the dialog holds: `what` went wrong, then the
// driver's message, in a box captioned `caption`. The dialog stays open with what was typed.
void reportNotWritten(QWidget* dialog, const std::string& what, const std::string& message,
                      const QString& caption);

} // namespace tilma::db::ui
