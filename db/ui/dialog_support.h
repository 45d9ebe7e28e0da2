#pragma once

#include <QString>

#include <string>

class QLabel;
class QWidget;

// What every dialog of the library shares: its owner, caption, placement and status line.
namespace tilma::db::ui {

// True when the process has a QApplication to show dialogs in.
bool canShowDialogs();

// The host's main window, which owns the dialogs (null: none).
QWidget* mainWindow();

// The caption of a dialog: its title, or "TILMA Database".
QString captionOf(const char* title);

// A text of the suite (Windows-1252) and back.
QString fromSuite(const std::string& text);
std::string toSuite(const QString& text);

// Places a dialog in the middle of the screen it is on.
void centreOnScreen(QWidget* dialog);

// The sunken one-line status text at the bottom of a dialog.
QLabel* makeStatusLine(QWidget* parent);

// "Farm:" or "Field:" for an owner level (levels 2 and 3 are field levels), and the owner's name.
struct OwnerLabel {
    QString label;
    QString name;
};
OwnerLabel ownerLabel(int level);

} // namespace tilma::db::ui
