// The archive choice before a transfer or a view.

#include "tilma/host/ui/setup/select_archive_dialog.h"

#include "setup_widgets.h"
#include "tilma/host/host_state.h"

#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tilma::host::ui {

SelectArchiveDialog::SelectArchiveDialog(QWidget* owner)
    : QDialog(owner), archives_(new QListWidget(this)), dataSource_(new QLineEdit(this)) {
    setObjectName("selectArchiveDialog");
    setWindowTitle(tr("Select Met Data Archive"));
    archives_->setObjectName("archives");
    dataSource_->setObjectName("dataSource");
    dataSource_->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Met Data Archive:"), this));
    layout->addWidget(archives_);
    auto* form = new QFormLayout;
    form->addRow(tr("Data Source:"), dataSource_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // Each change of row updates the read-only Data Source field; a double-click on an item
    // accepts the dialog like OK.
    connect(archives_, &QListWidget::currentRowChanged, this, &SelectArchiveDialog::showDataSource);
    connect(archives_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returns false without touching the widgets when the setup lists cannot be read, and
// selectArchive then never shows the dialog. Rows are added in entries() order, and the row whose
// key equals the current selection's archive key is made current. With no match that is row 0, and
// with several matches the last one wins.
bool SelectArchiveDialog::load() {
    if (lists_.load() != SetupLoad::Ready)
        return false;
    archives_->clear();
    int current = 0;
    for (const SetupRecord& archive : lists_.entries()) {
        if (archive.key == hostState().selection.archiveKey)
            current = archives_->count();
        archives_->addItem(platform::fromCp1252(archive.name.c_str()));
    }
    // An empty list gets row -1, since there is no row 0 to select.
    archives_->setCurrentRow(archives_->count() > 0 ? current : -1);
    // Called directly so the field is also set when no row-change signal fires, for example an
    // empty list that stays at -1.
    showDataSource();
    return true;
}

// Maps the current row to an entry through lists_.shown(). It gives an empty key when no row is
// current or the row lies outside shown().
std::string SelectArchiveDialog::chosenKey() const {
    const int entry = currentEntry(archives_, lists_.shown());
    return entry < 0 ? std::string() : lists_.entries()[static_cast<std::size_t>(entry)].key;
}

void SelectArchiveDialog::showDataSource() {
    const int entry = currentEntry(archives_, lists_.shown());
    // A missing entry or a negative link leaves the field empty. Otherwise it shows column 1 of
    // the linked row, the name in an (ID, name) row.
    const int link = entry < 0 ? kNoLink : lists_.link(entry);
    dataSource_->setText(
        link < 0 ? QString()
                 : platform::fromCp1252(lists_.links()[static_cast<std::size_t>(link)][1].c_str()));
}

std::optional<std::string> selectArchive(QWidget* owner) {
    SelectArchiveDialog dialog(owner);
    // Gives nullopt when the lists are unreadable, when the dialog is cancelled, or when OK is
    // pressed with no row chosen.
    if (!dialog.load() || dialog.exec() != QDialog::Accepted || dialog.chosenKey().empty())
        return std::nullopt;
    return dialog.chosenKey();
}

} // namespace tilma::host::ui
