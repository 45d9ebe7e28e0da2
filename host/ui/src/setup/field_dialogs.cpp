// Setup Fields and Select Field.

#include "tilma/host/ui/setup/field_dialogs.h"

#include "setup_widgets.h"
#include "tilma/host/host_state.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/remembered_choices.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/setup/name_dialogs.h"

#include "tilma/platform/qt_bridge.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace tilma::host::ui {

namespace {

// The signal blocker keeps currentIndexChanged from calling selectFarm and fillFields while the
// combo is cleared and refilled. Column 1 of each farm row is the shown name, so every row needs
// at least two columns.
void fillFarms(QComboBox* combo, const FieldLists& lists) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const ListRow& farm : lists.farms())
        combo->addItem(platform::fromCp1252(farm[1].c_str()));
    combo->setCurrentIndex(lists.farm());
}

// Row i shows entries()[shown()[i]]; currentEntry and choose depend on this order. Signals stay
// blocked, so callers set the row and refresh themselves.
void fillFieldList(QListWidget* list, const FieldLists& lists) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const int entry : lists.shown())
        list->addItem(platform::fromCp1252(lists.entries()[static_cast<std::size_t>(entry)].name.c_str()));
}

} // namespace

SetupFieldsDialog::SetupFieldsDialog(QWidget* owner, FieldSetup& setup)
    : QDialog(owner), setup_(setup), farms_(new QComboBox(this)), fields_(new QListWidget(this)),
      archives_(new QComboBox(this)), useForecast_(new QCheckBox(tr("Use weather &forecast"), this)) {
    setObjectName("setupFieldsDialog");
    useForecast_->setObjectName("useForecast");
    setWindowTitle(tr("Setup Fields"));
    farms_->setObjectName("farms");
    fields_->setObjectName("fields");
    archives_->setObjectName("archives");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Farm:"), this), 0, 0);
    layout->addWidget(farms_, 1, 0);
    layout->addWidget(new QLabel(tr("Fields:"), this), 2, 0);
    layout->addWidget(fields_, 3, 0);
    layout->addWidget(new QLabel(tr("Met Archive:"), this), 4, 0);
    layout->addWidget(archives_, 5, 0);
    layout->addWidget(useForecast_, 6, 0);
    auto* buttons = new QVBoxLayout;
    // Each tuple gives the button text, its object name and the slot it calls. The Paste button is
    // kept so Copy and load can enable and disable it.
    for (const auto& [text, name, slot] :
         {std::tuple{tr("&New"), "new", &SetupFieldsDialog::addField},
          std::tuple{tr("&Delete"), "delete", &SetupFieldsDialog::deleteField},
          std::tuple{tr("D&uplicate"), "duplicate", &SetupFieldsDialog::duplicateField},
          std::tuple{tr("&Copy"), "copy", &SetupFieldsDialog::copyField},
          std::tuple{tr("&Paste"), "paste", &SetupFieldsDialog::pasteField},
          std::tuple{tr("&Rename"), "rename", &SetupFieldsDialog::renameField}}) {
        QPushButton* button = addSetupButton(this, buttons, text, name);
        connect(button, &QPushButton::clicked, this, slot);
        if (std::string_view(name) == "paste")
            paste_ = button;
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1, 6, 1);
    // OK runs commit instead of a plain accept.
    layout->addWidget(setupButtonBox(this, topic::kArchiveMissing, [this] { commit(); }), 7, 0, 1, 2);

    // A new farm is passed to the setup first, so fillFields lists that farm's fields.
    connect(farms_, &QComboBox::currentIndexChanged, this, [this](int farm) {
        setup_.selectFarm(farm);
        fillFields();
    });
    connect(fields_, &QListWidget::currentRowChanged, this, &SetupFieldsDialog::showArchive);
    // activated fires only on a user's choice, not on setCurrentIndex in showArchive. Showing a
    // field therefore never writes its archive back.
    connect(archives_, &QComboBox::activated, this, [this](int index) {
        if (const int entry = currentEntry(); entry >= 0)
            setup_.setArchive(entry, linkOfComboIndex(index));
    });
    // clicked likewise fires only on a user's toggle, not on setChecked in showArchive.
    connect(useForecast_, &QCheckBox::clicked, this, [this](bool checked) {
        if (const int entry = currentEntry(); entry >= 0)
            setup_.setUsesForecast(entry, checked);
    });
}

// Loads for the farm of the host selection; any result other than Ready fails. Paste starts
// disabled until Copy is used. The archive combo is filled before the fields, so showArchive can
// map each field's link to an index.
bool SetupFieldsDialog::load() {
    if (setup_.load(hostState().selection.farmKey) != SetupLoad::Ready)
        return false;
    paste_->setEnabled(false);
    fillLinkCombo(archives_, setup_.archives());
    fillFarms(farms_, setup_);
    fillFields();
    return true;
}

// The row is set while the list's signals are on, but showArchive is also called directly. This
// covers the case where no row change is signalled, such as an empty list.
void SetupFieldsDialog::fillFields() {
    fillFieldList(fields_, setup_);
    fields_->setCurrentRow(fields_->count() > 0 ? 0 : -1);
    showArchive();
}

int SetupFieldsDialog::currentEntry() const {
    return ui::currentEntry(fields_, setup_.shown());
}

// The checkbox is enabled only for a field whose key is non-empty and does not begin with '@'.
// Fields with such keys are not yet in the register.
void SetupFieldsDialog::showArchive() {
    const int entry = currentEntry();
    archives_->setEnabled(entry >= 0);
    archives_->setCurrentIndex(entry >= 0 ? comboIndexOfLink(setup_.archive(entry)) : -1);
    // A field gets its answer once it is in the register.
    const bool saved = entry >= 0 && !setup_.entries()[static_cast<std::size_t>(entry)].key.empty() &&
                       setup_.entries()[static_cast<std::size_t>(entry)].key[0] != '@';
    useForecast_->setEnabled(saved);
    useForecast_->setChecked(entry >= 0 && setup_.usesForecast(entry));
}

// The row is added only when the setup accepts the name. Selecting the new last row fires
// currentRowChanged, which refreshes the archive and checkbox.
void SetupFieldsDialog::addField() {
    const auto name = askNewName(this, tr("New Field"), tr("Field Name:"));
    if (!name || !setup_.add(*name))
        return;
    fields_->addItem(platform::fromCp1252(name->c_str()));
    fields_->setCurrentRow(fields_->count() - 1);
}

// The row text changes only when the setup accepts the new name.
void SetupFieldsDialog::renameField() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const auto name =
        askRename(this, tr("Rename Field"), setup_.entries()[static_cast<std::size_t>(entry)].name);
    if (!name || !setup_.rename(entry, *name))
        return;
    fields_->currentItem()->setText(platform::fromCp1252(name->c_str()));
}

// The setup entry is removed before the row. showArchive then refreshes for whatever row becomes
// current.
void SetupFieldsDialog::deleteField() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    setup_.remove(entry);
    removeCurrentRow(fields_);
    showArchive();
}

void SetupFieldsDialog::copyField() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    setup_.copy(entry);
    paste_->setEnabled(true);
}

// paste returns the new entry's index, or nothing when there is nothing to paste. The new row is
// appended and selected.
void SetupFieldsDialog::pasteField() {
    const auto entry = setup_.paste();
    if (!entry)
        return;
    fields_->addItem(platform::fromCp1252(setup_.entries()[static_cast<std::size_t>(*entry)].name.c_str()));
    fields_->setCurrentRow(fields_->count() - 1);
}

// Duplicate is Copy then Paste, so it also replaces the copied record and enables Paste.
void SetupFieldsDialog::duplicateField() {
    if (currentEntry() < 0)
        return;
    copyField();
    pasteField();
}

// finishCommit gets the commit result and a reload callback that runs load again.
void SetupFieldsDialog::commit() {
    finishCommit(this, setup_.commit(), [this] { return load(); });
}

// ExtendedSelection lets the user choose several fields with Shift and Ctrl.
SelectFieldDialog::SelectFieldDialog(QWidget* owner)
    : QDialog(owner), farms_(new QComboBox(this)), fields_(new QListWidget(this)) {
    setObjectName("selectFieldDialog");
    setWindowTitle(tr("Select Field"));
    farms_->setObjectName("farms");
    fields_->setObjectName("fields");
    fields_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Farm:"), this));
    layout->addWidget(farms_);
    layout->addWidget(new QLabel(tr("Fields:"), this));
    layout->addWidget(fields_);
    layout->addWidget(setupButtonBox(this, topic::kFieldSelection, [this] { choose(); }));

    connect(farms_, &QComboBox::currentIndexChanged, this, [this](int farm) {
        lists_.selectFarm(farm);
        fillFields();
    });
    connect(fields_, &QListWidget::itemDoubleClicked, this, &SelectFieldDialog::choose);
}

// If a preferred field is given, its farm is looked up, and column 0 of the first row is that
// farm's key. When the lookup fails or is empty, the farm of the host selection is used.
bool SelectFieldDialog::load(const std::string& preferredField) {
    preferredField_ = preferredField;
    std::string farm = hostState().selection.farmKey;
    if (!preferredField.empty())
        if (const auto farms = listConstrained(listing::kFarmOfField, preferredField);
            farms && !farms->empty())
            farm = farms->front()[0];
    if (lists_.load(farm) != SetupLoad::Ready)
        return false;
    fillFarms(farms_, lists_);
    fillFields();
    return true;
}

// The preferred field's row is selected alone, or row 0 if it is absent; a later match wins. For
// example, with shown() = {4, 7, 9} and entry 7 holding the preferred key, row 1 is selected.
void SelectFieldDialog::fillFields() {
    fillFieldList(fields_, lists_);
    const std::vector<int> shown = lists_.shown();
    int row = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!preferredField_.empty() &&
            lists_.entries()[static_cast<std::size_t>(shown[i])].key == preferredField_)
            row = static_cast<int>(i);
    if (fields_->count() > 0)
        fields_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Selected rows map back to entry indexes through shown(), in row order. The result of
// chooseFields, given those entries and the selection count, ends the dialog and becomes exec's
// result.
void SelectFieldDialog::choose() {
    const std::vector<int> shown = lists_.shown();
    std::vector<int> chosen;
    for (int row = 0; row < fields_->count(); ++row)
        if (fields_->item(row)->isSelected())
            chosen.push_back(shown[static_cast<std::size_t>(row)]);
    done(chooseFields(lists_, chosen, static_cast<std::size_t>(fields_->selectedItems().size())));
}

// Returns false on a failed load or cancel, else whether anything was deleted.
bool setupFields(QWidget* owner) {
    FieldSetup setup;
    SetupFieldsDialog dialog(owner, setup);
    if (!dialog.load() || dialog.exec() != QDialog::Accepted)
        return false;
    return setup.anyDeleted();
}

// The preferred field is the current one, or the last field used with this model when none is
// current. A failed load returns kFieldSelectionCancelled; otherwise the value passed to done is
// returned.
int selectFields(QWidget* owner, const std::string& modelStem) {
    SelectFieldDialog dialog(owner);
    const std::string& current = hostState().selection.fieldKey;
    if (!dialog.load(current.empty() ? lastFieldOfModel(modelStem) : current))
        return kFieldSelectionCancelled;
    return dialog.exec();
}

} // namespace tilma::host::ui
