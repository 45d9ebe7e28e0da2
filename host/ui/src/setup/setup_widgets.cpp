// Pieces shared by the setup dialogs.

#include "setup_widgets.h"

#include "tilma/host/host_services.h"
#include "tilma/host/ui/host_help.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/qt_bridge.h"

namespace tilma::host::ui {

QPushButton* addSetupButton(QWidget* dialog, QBoxLayout* column, const QString& text, const char* name) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(name);
    // Without auto-default, a column button that has focus does not take over Enter from the
    // dialog's OK.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

QDialogButtonBox* setupButtonBox(QDialog* dialog, int helpTopic, std::function<void()> ok) {
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    // OK runs `ok` instead of accept(), so the caller decides whether the dialog closes, for
    // example through finishCommit.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(ok));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                     [dialog, helpTopic] { openHelp(dialog, kHelpFile, helpTopic); });
    platform::bindHelpKey(dialog, buttons->button(QDialogButtonBox::Help));
    return buttons;
}

void fillLinkCombo(QComboBox* combo, const std::vector<ListRow>& rows) {
    combo->clear();
    combo->addItem(QObject::tr("(none)"));
    for (const ListRow& row : rows)
        combo->addItem(platform::fromCp1252(row[1].c_str()));
}

// Combo index 0 holds "(none)", so link n sits at index n+1 and any negative link maps to 0. For
// example, link 2 gives index 3, and index 0 gives link -1 back.
int comboIndexOfLink(int link) {
    return link < 0 ? 0 : link + 1;
}

int linkOfComboIndex(int index) {
    return index - 1;
}

void removeCurrentRow(QListWidget* list) {
    const int row = list->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, so it must be deleted here. Removing row 2 of 4
    // makes row 1 current, removing row 0 keeps row 0, and removing the last item leaves -1.
    delete list->takeItem(row);
    list->setCurrentRow(list->count() == 0 ? -1 : std::max(row - 1, 0));
}

int currentEntry(const QListWidget* list, const std::vector<int>& shown) {
    const int row = list->currentRow();
    // Rows past the end of `shown` count as no entry, just like -1.
    return row >= 0 && row < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(row)] : -1;
}

void finishCommit(QDialog* dialog, bool committed, const std::function<bool()>& reload) {
    // When the commit fails, the dialog stays open with freshly read lists; only a failing reload
    // closes it with reject.
    if (committed)
        dialog->accept();
    else if (!reload())
        dialog->reject();
}

} // namespace tilma::host::ui
