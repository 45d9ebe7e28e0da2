// Name entry and rename dialogs.

#include "tilma/host/ui/setup/name_dialogs.h"

#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace tilma::host::ui {

namespace {

// Most characters the edit accepts for a new name, against 100 (kRenameLength) for a rename.
constexpr int kNameLength = 50;
constexpr int kRenameLength = 100;

// OK and Cancel under the form; OK only with a name to take.
void addButtons(QDialog* dialog, QFormLayout* form, QLineEdit* edit) {
    // OK starts out enabled only if the edit already holds non-blank text, and textChanged keeps
    // it in step after that. The rename dialog's prefilled old name therefore enables OK at once,
    // while an empty entry dialog starts with OK disabled. Whitespace alone, such as "  ", counts
    // as blank.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(!edit->text().trimmed().isEmpty());
    QObject::connect(edit, &QLineEdit::textChanged, ok,
                     [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
}

// Runs the dialog modally and gives nullopt on Cancel or close. Otherwise it returns the edit's
// text, untrimmed, converted to Windows-1252 bytes; the trimming in addButtons only decides
// whether OK can be pressed.
std::optional<std::string> typed(QDialog& dialog, QLineEdit* edit) {
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return platform::toCp1252(edit->text()).toStdString();
}

} // namespace

NameEntryDialog::NameEntryDialog(QWidget* owner, const QString& title, const QString& label)
    : QDialog(owner), edit_(new QLineEdit(this)) {
    setObjectName("nameEntryDialog");
    setWindowTitle(title);
    edit_->setObjectName("name");
    edit_->setMaxLength(kNameLength);
    edit_->setMinimumWidth(260);
    auto* form = new QFormLayout(this);
    form->addRow(label, edit_);
    addButtons(this, form, edit_);
}

RenameDialog::RenameDialog(QWidget* owner, const QString& title, const QString& oldName)
    : QDialog(owner), edit_(new QLineEdit(oldName, this)) {
    setObjectName("renameDialog");
    setWindowTitle(title);
    edit_->setObjectName("newName");
    edit_->setMaxLength(kRenameLength);
    edit_->setMinimumWidth(260);
    // With the old name selected, the first keystroke replaces it instead of appending to it.
    edit_->selectAll();
    auto* old = new QLabel(oldName, this);
    old->setObjectName("oldName");
    // Plain text, so a name that looks like markup is shown as typed.
    old->setTextFormat(Qt::PlainText);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Old name:"), old);
    form->addRow(tr("New name:"), edit_);
    addButtons(this, form, edit_);
}

std::optional<std::string> askNewName(QWidget* owner, const QString& title, const QString& label) {
    NameEntryDialog dialog(owner, title, label);
    return typed(dialog, dialog.edit());
}

std::optional<std::string> askRename(QWidget* owner, const QString& title, const std::string& oldName) {
    // The stored name is Windows-1252, so it is converted for both the label and the edit.
    RenameDialog dialog(owner, title, platform::fromCp1252(oldName.c_str()));
    return typed(dialog, dialog.edit());
}

} // namespace tilma::host::ui
