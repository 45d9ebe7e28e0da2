// The schedule grid and the register lists it offers.

#include "tilma/host/ui/schedule_grid.h"

#include "tilma/host/host_services.h"
#include "tilma/host/ui/host_help.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/qt_bridge.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>

namespace tilma::host::ui {

namespace {

// Listing numbers passed to listTable and listAllTable.
constexpr int kFarmsListing = 1;
constexpr int kFieldsListing = 2;
constexpr int kCropsListing = 13;
constexpr int kModelsListing = 12;
constexpr int kListDecoration = 40; // the drop-down arrow and the margins of a list
// Extra pixels added to each column beyond its widest cell.
constexpr int kCellPadding = 8;
constexpr const char* kAllCrops = "All"; // a model of this class is offered under every crop

// One header per column, in column order, ending with the empty one.
const char* const kHeaders[] = {"Next Date", "Next Time", "Frequency", "Farm",      "Field", "Crop",
                                "Model",     "Action",    "Last Date", "Last Time", ""};
const char* const kFrequencies[] = {"Hourly", "Daily", "Weekly"};
const char* const kActions[] = {"Run",          "Print Page 1", "Print Page 2",
                                "Print Page 3", "Print Page 4", "Print Page 5"};

QString text(const std::string& value) {
    return platform::fromCp1252(value.c_str());
}

// Keys travel as the register's bytes.
QByteArray keyData(const std::string& key) {
    // The bytes are kept unconverted, so findData matches the register's key exactly.
    return QByteArray::fromStdString(key);
}

std::string keyOf(const QComboBox* combo) {
    // With nothing selected the key is empty.
    return combo->currentIndex() < 0 ? std::string() : combo->currentData().toByteArray().toStdString();
}

QComboBox* newCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    return combo;
}

// Adds an entry per row (shown: value `shownAt`, kept: value 0) and selects the one kept as `key`.
void fillCombo(QComboBox* combo, const std::vector<ListRow>& rows, std::size_t shownAt,
               const std::string& key, const std::function<bool(const ListRow&)>& offered) {
    // Signals are blocked so refilling fires no currentIndexChanged, which would otherwise refill
    // the row's field or model list partway through.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const ListRow& row : rows)
        if (row.size() > shownAt && offered(row))
            combo->addItem(text(row[shownAt]), keyData(row[0]));
    // An empty key, or one not among the entries, leaves nothing selected (index -1).
    combo->setCurrentIndex(key.empty() ? -1 : combo->findData(keyData(key)));
}

// Model IDs and classes compare without regard to case, as the register compares them.
bool sameKey(const std::string& a, const std::string& b) {
    // Both sides are converted from Cp1252 before comparing, so case is ignored beyond plain ASCII
    // as well.
    return text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

} // namespace

RegisterChoices readRegisterChoices() {
    RegisterChoices c;
    // A failed listing leaves that list empty instead of failing the whole read.
    c.farms = listTable(kFarmsListing).value_or(std::vector<ListRow>());
    c.fields = listAllTable(kFieldsListing).value_or(std::vector<ListRow>());
    c.crops = listTable(kCropsListing).value_or(std::vector<ListRow>());
    c.models = listAllTable(kModelsListing).value_or(std::vector<ListRow>());
    return c;
}

ScheduleGrid::ScheduleGrid(RegisterChoices choices, QWidget* parent)
    : QTableWidget(0, Key + 1, parent), choices_(std::move(choices)) {
    setObjectName("scheduleGrid");
    QStringList headers;
    for (const char* header : kHeaders)
        headers << tr(header);
    setHorizontalHeaderLabels(headers);
    setColumnHidden(Key, true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

int ScheduleGrid::appendRow(const ScheduleGridRow& values) {
    const int row = rowCount();
    insertRow(row);

    auto* date = new QDateEdit(values.nextRun.date(), this);
    date->setDisplayFormat("dd/MM/yyyy");
    date->setCalendarPopup(true);
    date->setFrame(false);
    setCellWidget(row, NextDate, date);
    auto* time = new QTimeEdit(values.nextRun.time(), this);
    time->setDisplayFormat("HH:mm:ss");
    time->setFrame(false);
    setCellWidget(row, NextTime, time);

    QComboBox* frequency = newCombo(this);
    for (const char* f : kFrequencies)
        frequency->addItem(tr(f));
    frequency->setCurrentIndex(
        values.frequency >= 0 && values.frequency < frequency->count() ? values.frequency : 1);
    setCellWidget(row, Frequency, frequency);

    QComboBox* farm = newCombo(this);
    fillCombo(farm, choices_.farms, 1, values.farmKey, [](const ListRow&) { return true; });
    setCellWidget(row, Farm, farm);
    setCellWidget(row, Field, newCombo(this));
    QComboBox* crop = newCombo(this);
    fillCombo(crop, choices_.crops, 1, values.crop, [](const ListRow&) { return true; });
    setCellWidget(row, Crop, crop);
    setCellWidget(row, Model, newCombo(this));

    QComboBox* action = newCombo(this);
    for (const char* a : kActions)
        action->addItem(tr(a));
    // An action outside the list falls back to index 0, Run.
    action->setCurrentIndex(values.action >= 0 && values.action < action->count() ? values.action : 0);
    setCellWidget(row, Action, action);

    // lastRun is split into date and time at the space; a missing part becomes an empty cell
    // through value().
    const QStringList last = values.lastRun.split(' ');
    for (const auto& [column, value] :
         {std::pair{LastDate, last.value(0)}, std::pair{LastTime, last.value(1)}}) {
        auto* item = new QTableWidgetItem(value);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, item);
    }
    // The key is shown nowhere but is read back by rowAt, and an empty key marks a new row.
    setItem(row, Key, new QTableWidgetItem(text(values.key)));

    // Farm and crop must be selected before this, as the field and model lists are filtered by
    // them.
    fillFields(row);
    // The field is found by its exact key bytes; no match leaves it unselected.
    combo(row, Field)->setCurrentIndex(combo(row, Field)->findData(keyData(values.fieldKey)));
    fillModels(row);
    QComboBox* model = combo(row, Model);
    // The model is matched without regard to case; if several match, the last one stays selected.
    for (int i = 0; i < model->count(); ++i)
        if (sameKey(model->itemData(i).toByteArray().toStdString(), values.modelKey))
            model->setCurrentIndex(i);

    // A change of the row's farm or crop offers that farm's fields or that crop's models.
    connect(farm, &QComboBox::currentIndexChanged, this, [this, farm] {
        // The row is found by its widget on each change because row numbers shift as rows are
        // removed, so a captured number would go stale.
        for (int r = 0; r < rowCount(); ++r)
            if (cellWidget(r, Farm) == farm)
                fillFields(r);
    });
    connect(crop, &QComboBox::currentIndexChanged, this, [this, crop] {
        for (int r = 0; r < rowCount(); ++r)
            if (cellWidget(r, Crop) == crop)
                fillModels(r);
    });
    return row;
}

QComboBox* ScheduleGrid::combo(int row, Column column) const {
    return qobject_cast<QComboBox*>(cellWidget(row, column));
}

void ScheduleGrid::fillFields(int row) {
    const std::string farm = keyOf(combo(row, Farm));
    // A field is offered when its third value equals the farm key; with no farm, none are offered,
    // and the list refill drops the field that was selected.
    fillCombo(combo(row, Field), choices_.fields, 1, "", [&farm](const ListRow& field) {
        return !farm.empty() && field.size() > 2 && field[2] == farm;
    });
}

void ScheduleGrid::fillModels(int row) {
    const std::string crop = keyOf(combo(row, Crop));
    fillCombo(combo(row, Model), choices_.models, 1, "", [&crop](const ListRow& model) {
        // A model is offered when its class matches the crop or is "All"; with no crop, none are
        // offered.
        return !crop.empty() && model.size() > 2 && (sameKey(model[2], crop) || sameKey(model[2], kAllCrops));
    });
}

ScheduleGridRow ScheduleGrid::rowAt(int row) const {
    ScheduleGridRow values;
    // Every row made by appendRow has these widgets.
    const auto* date = qobject_cast<QDateEdit*>(cellWidget(row, NextDate));
    const auto* time = qobject_cast<QTimeEdit*>(cellWidget(row, NextTime));
    values.nextRun = QDateTime(date->date(), time->time());
    values.frequency = combo(row, Frequency)->currentIndex();
    values.farmKey = keyOf(combo(row, Farm));
    values.fieldKey = keyOf(combo(row, Field));
    values.crop = keyOf(combo(row, Crop));
    values.modelKey = keyOf(combo(row, Model));
    values.action = combo(row, Action)->currentIndex();
    // The last-run cells are rejoined with a space, matching the split in appendRow.
    values.lastRun = item(row, LastDate)->text() + " " + item(row, LastTime)->text();
    // The key is turned back into Cp1252 bytes, the reverse of text() in appendRow.
    values.key = platform::toCp1252(item(row, Key)->text()).toStdString();
    return values;
}

void ScheduleGrid::showRunListColumns() {
    // Every column, Key included, is hidden except Farm, Field, Crop and Model.
    for (int column = 0; column <= Key; ++column)
        setColumnHidden(column, column != Farm && column != Field && column != Crop && column != Model);
}

void ScheduleGrid::fitColumns() {
    // Column widths start from the contents and then only widen.
    resizeColumnsToContents();
    for (int column = 0; column < columnCount(); ++column) {
        int width = columnWidth(column);
        for (int row = 0; row < rowCount(); ++row) {
            const QWidget* cell = cellWidget(row, column);
            if (!cell)
                continue;
            // A list is as wide as its longest entry (its size hint may date from before it was filled).
            int needed = cell->sizeHint().width();
            if (const auto* list = qobject_cast<const QComboBox*>(cell))
                for (int i = 0; i < list->count(); ++i)
                    needed = std::max(needed, list->fontMetrics().horizontalAdvance(list->itemText(i)) +
                                                  kListDecoration);
            // A list whose longest entry is 120 pixels needs 120 + 40 = 160, so its column is at
            // least 168 wide.
            width = std::max(width, needed + kCellPadding);
        }
        setColumnWidth(column, width);
    }
}

QDialogButtonBox* addGridButtons(QDialog* dialog, QBoxLayout* layout, int helpTopic,
                                 std::function<void()> add, std::function<void()> remove) {
    const auto button = [dialog](QDialogButtonBox* box, const QString& text,
                                 QDialogButtonBox::ButtonRole role, const char* name) {
        QPushButton* pushButton = box->addButton(text, role);
        pushButton->setObjectName(name);
        // With auto-default off, Enter does not press Add or Delete.
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    auto* editing = new QDialogButtonBox(dialog);
    QObject::connect(button(editing, QObject::tr("&Add"), QDialogButtonBox::ActionRole, "add"),
                     &QPushButton::clicked, dialog, std::move(add));
    QObject::connect(button(editing, QObject::tr("&Delete"), QDialogButtonBox::ActionRole, "delete"),
                     &QPushButton::clicked, dialog, std::move(remove));
    auto* closing = new QDialogButtonBox(dialog);
    button(closing, QObject::tr("&OK"), QDialogButtonBox::AcceptRole, "ok");
    button(closing, QObject::tr("&Cancel"), QDialogButtonBox::RejectRole, "cancel");
    QPushButton* help = button(closing, QObject::tr("&Help"), QDialogButtonBox::HelpRole, "help");
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog, helpTopic] { openHelp(dialog, kHelpFile, helpTopic); });
    platform::bindHelpKey(dialog, help);
    auto* row = new QHBoxLayout;
    row->addWidget(editing);
    row->addStretch(1);
    row->addWidget(closing);
    layout->addLayout(row);
    // Only the closing box is returned; OK and Cancel are not connected here, so the caller must
    // connect accepted and rejected.
    return closing;
}

} // namespace tilma::host::ui
