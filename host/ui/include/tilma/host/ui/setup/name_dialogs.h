#pragma once

#include <QDialog>
#include <QLineEdit>

#include <optional>
#include <string>

// The two small dialogs of the setup lists: entering a new name and renaming.
namespace tilma::host::ui {

// A name for a new entry: a label and an edit of at most 50 characters.
class NameEntryDialog : public QDialog {
public:
    NameEntryDialog(QWidget* owner, const QString& title, const QString& label);
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// The old name and an edit of at most 100 characters holding it at first.
class RenameDialog : public QDialog {
public:
    RenameDialog(QWidget* owner, const QString& title, const QString& oldName);
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// The name typed (Windows-1252), or nothing when cancelled.
std::optional<std::string> askNewName(QWidget* owner, const QString& title, const QString& label);
std::optional<std::string> askRename(QWidget* owner, const QString& title, const std::string& oldName);

} // namespace tilma::host::ui
