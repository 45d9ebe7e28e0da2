// The shared setup window for farms, weather archives, data sources and models.

#include "tilma/host/ui/setup/list_setup_dialog.h"

#include "setup_widgets.h"
#include "tilma/host/host_services.h"
#include "tilma/host/plugin_setup.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/setup/add_plugin_dialog.h"
#include "tilma/host/ui/setup/archive_place_dialog.h"
#include "tilma/host/ui/setup/name_dialogs.h"

#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tilma::host::ui {

// Members in order: title, list label, combo label, instruction, new title, new label, rename
// title and help topic. The empty combo label hides the combo.
ListSetupForm farmsForm() {
    return {QObject::tr("Setup Farms"),
            QObject::tr("Farms:"),
            {},
            QObject::tr(
                "To add a farm, click 'New' and enter the farm name\nTo remove a farm, select the farm and "
                "click 'Delete'\nTo relabel a farm, select the farm and click 'Rename'"),
            QObject::tr("Add New Farm"),
            QObject::tr("Farm Name:"),
            QObject::tr("Rename Farm"),
            topic::kSetupFarms};
}

// The "Data Source:" combo label makes the link combo visible, so each archive can be linked to a
// data source.
ListSetupForm archivesForm() {
    return {
        QObject::tr("Setup Met Data Archives"),
        QObject::tr("Met Data Archive:"),
        QObject::tr("Data Source:"),
        QObject::tr("To associate an archive with a datasource:-\n   Select the archive from the 'Met Data "
                    "Archive' list box\n   Select the data source from the 'Data Source' combo box"),
        QObject::tr("Add Archive"),
        QObject::tr("Archive name:"),
        QObject::tr("Rename Archive"),
        topic::kDataTransfer};
}

// The label after "Add Data Source" labels the available list in AddPluginDialog, and the last
// topic is that dialog's help topic. The empty rename title hides Rename.
ListSetupForm dataSourcesForm() {
    return {QObject::tr("Setup Data Sources"),
            QObject::tr("Data Sources:"),
            {},
            QObject::tr("To add a new data source, click 'New' and insert disk\nTo remove a data source, "
                        "select the data source and click 'Delete'"),
            QObject::tr("Add Data Source"),
            QObject::tr("Available Data Sources:"),
            {},
            topic::kSetupDataSources,
            topic::kAddDataSource};
}

// No rename title, so Rename is hidden; the crop combo is shown.
ListSetupForm modelsForm() {
    return {QObject::tr("Setup Models"),
            QObject::tr("Models:"),
            QObject::tr("Crop:"),
            QObject::tr("To add a new model, click 'New' and insert disk\nTo remove a model, select the "
                        "model and click 'Delete'"),
            QObject::tr("Add New Model"),
            QObject::tr("Models:"),
            {},
            topic::kSetupModels,
            topic::kAddModel};
}

ListSetupDialog::ListSetupDialog(QWidget* owner, ListSetup& setup, ListSetupForm form)
    : QDialog(owner), setup_(setup), form_(std::move(form)), list_(new QListWidget(this)),
      combo_(new QComboBox(this)) {
    setObjectName("listSetupDialog");
    setWindowTitle(form_.title);
    list_->setObjectName("list");
    combo_->setObjectName("links");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(form_.listLabel, this), 0, 0);
    layout->addWidget(list_, 1, 0, 1, 1);
    auto* buttons = new QVBoxLayout;
    // Rename is hidden when the form has no rename title.
    for (const auto& [text, name, slot] :
         {std::tuple{tr("&New"), "new", &ListSetupDialog::addEntry},
          std::tuple{tr("&Delete"), "delete", &ListSetupDialog::deleteEntry},
          std::tuple{tr("&Rename"), "rename", &ListSetupDialog::renameEntry}}) {
        QPushButton* button = addSetupButton(this, buttons, text, name);
        connect(button, &QPushButton::clicked, this, slot);
        button->setVisible(slot != &ListSetupDialog::renameEntry || !form_.renameTitle.isEmpty());
    }
    // An archive's place, clock and forecast source (for archives already in the register).
    if (dynamic_cast<ArchiveSetup*>(&setup_)) {
        place_ = addSetupButton(this, buttons, tr("&Place..."), "place");
        connect(place_, &QPushButton::clicked, this, &ListSetupDialog::editPlace);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    // Without a combo label the combo is hidden but still exists, and showLink keeps setting it.
    if (!form_.comboLabel.isEmpty()) {
        layout->addWidget(new QLabel(form_.comboLabel, this), 2, 0);
        layout->addWidget(combo_, 3, 0);
    } else {
        combo_->hide();
    }
    auto* instruction = new QLabel(form_.instruction, this);
    instruction->setObjectName("instruction");
    layout->addWidget(instruction, 4, 0, 1, 2);
    layout->addWidget(setupButtonBox(this, form_.helpTopic, [this] { commit(); }), 5, 0, 1, 2);

    connect(list_, &QListWidget::currentRowChanged, this, &ListSetupDialog::showLink);
    // activated fires only on a user's choice, so showLink's setCurrentIndex never writes a link.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (const int entry = currentEntry(); entry >= 0)
            setup_.setLink(entry, linkOfComboIndex(index));
    });
}

// Links are loaded into the combo before the list is filled, so showLink can map the first entry's
// link to an index.
bool ListSetupDialog::load() {
    if (setup_.load() != SetupLoad::Ready)
        return false;
    fillLinkCombo(combo_, setup_.links());
    fillList(0);
    return true;
}

// The row is clamped to the list: with 3 rows, row 5 becomes 2 and -1 becomes 0; an empty list
// gets -1. showLink is called so the combo and Place match the row even when no row change is
// signalled.
void ListSetupDialog::fillList(int row) {
    list_->clear();
    for (const int entry : setup_.shown())
        list_->addItem(platform::fromCp1252(setup_.entries()[static_cast<std::size_t>(entry)].name.c_str()));
    list_->setCurrentRow(list_->count() > 0 ? std::clamp(row, 0, list_->count() - 1) : -1);
    showLink();
}

int ListSetupDialog::currentEntry() const {
    return ui::currentEntry(list_, setup_.shown());
}

// The archive's links are passed as its forecast sources. That dialog writes the place to the
// settings when its OK succeeds, outside this setup's commit and cancel.
void ListSetupDialog::editPlace() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const SetupRecord& record = setup_.entries()[static_cast<std::size_t>(entry)];
    ArchivePlaceDialog dialog(this, record.key, record.name, setup_.links());
    dialog.exec();
}

void ListSetupDialog::showLink() {
    const int entry = currentEntry();
    combo_->setEnabled(entry >= 0);
    // A new archive has no key before OK: its place is set once it is in the register.
    if (place_)
        place_->setEnabled(entry >= 0 && !setup_.entries()[static_cast<std::size_t>(entry)].key.empty() &&
                           setup_.entries()[static_cast<std::size_t>(entry)].key[0] != '@');
    combo_->setCurrentIndex(entry >= 0 ? comboIndexOfLink(setup_.link(entry)) : -1);
}

// Plugin setups use AddPluginDialog, which refills the list after each install and keeps the
// current row. Other setups ask for a name, and the row is added whatever add returns.
void ListSetupDialog::addEntry() {
    if (auto* plugins = dynamic_cast<PluginSetup*>(&setup_)) {
        AddPluginDialog dialog(this, *plugins, form_.newTitle, form_.newLabel, form_.newHelpTopic,
                               [this] { fillList(list_->currentRow()); });
        dialog.exec();
        return;
    }
    const auto name = askNewName(this, form_.newTitle, form_.newLabel);
    if (!name)
        return;
    setup_.add(*name);
    list_->addItem(platform::fromCp1252(name->c_str()));
    list_->setCurrentRow(list_->count() - 1);
}

// The row text is set even though rename's result is not checked.
void ListSetupDialog::renameEntry() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const auto name =
        askRename(this, form_.renameTitle, setup_.entries()[static_cast<std::size_t>(entry)].name);
    if (!name)
        return;
    setup_.rename(entry, *name);
    list_->currentItem()->setText(platform::fromCp1252(name->c_str()));
}

// The row is removed only when the setup agrees to remove the entry.
void ListSetupDialog::deleteEntry() {
    const int entry = currentEntry();
    if (entry < 0 || !setup_.remove(entry))
        return;
    removeCurrentRow(list_);
    showLink();
}

void ListSetupDialog::commit() {
    finishCommit(this, setup_.commit(), [this] { return load(); });
}

// Pending changes are cancelled before the dialog closes.
void ListSetupDialog::reject() {
    setup_.cancel();
    QDialog::reject();
}

namespace {

// Nothing when the dialog was cancelled or could not open, else whether something was deleted.
std::optional<bool> runListSetup(QWidget* owner, ListSetup& setup, const ListSetupForm& form) {
    ListSetupDialog dialog(owner, setup, form);
    if (!dialog.load() || dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return setup.anyDeleted();
}

} // namespace

// Cancel and "nothing deleted" both give false.
bool setupFarms(QWidget* owner) {
    FarmSetup setup;
    return runListSetup(owner, setup, farmsForm()).value_or(false);
}

bool setupArchives(QWidget* owner) {
    ArchiveSetup setup;
    return runListSetup(owner, setup, archivesForm()).value_or(false);
}

// The result is ignored.
void setupDataSources(QWidget* owner) {
    DataSourceSetup setup;
    runListSetup(owner, setup, dataSourcesForm());
}

// The optional is passed on, so callers can tell a cancel from a commit that deleted nothing.
std::optional<bool> setupModels(QWidget* owner) {
    ModelSetup setup;
    return runListSetup(owner, setup, modelsForm());
}

} // namespace tilma::host::ui
