// The Model Configuration dialog.

#include "tilma/host/ui/model_config_dialog.h"

#include "config_cells.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_config_rows.h"
#include "tilma/host/ui/host_help.h"

#include "TILMAMOD.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tilma::host::ui {

namespace {

// Columns of the outputs grid.
enum OutputColumn { kOutputName, kShow, kType, kPage, kX, kY, kWidth, kHeight, kOutputColumns };
// Columns of the rules grid.
enum RuleColumn { kColumnLabel, kTolerance, kUnits, kAction, kInfo, kRuleColumns };

// Dialog that edits a model's configuration in one of two faces, an outputs grid or a missing-data
// rules grid, chosen by page. fill turns config_ into grid rows of typed cells, edited reads the
// cells back into a new ModelConfig, and accept writes that to the model's configuration file.
// Defaults re-queries the model and refills both grids. OpenModelConfiguration loads the current
// selection's configuration and runs the dialog modally. The headings are tab-separated, and their
// order must match the column enums below.
constexpr const char* kOutputHeaders = "Output\tShow\tType\tPage\tX\tY\tW\tH";
constexpr const char* kRuleHeaders = "Column Label\tTolerance\tUnits\tAction\tInfo";

// Bounds of the whole-number cells besides the places in percent: a page number as large as the file
// holds, a tolerance of up to 10000 of its unit.
constexpr int kLargestStored = 65535;
constexpr int kLargestTolerance = 10000;
// Text cells accept one character less than the buffer sizes.
constexpr int kOutputNameLength = MODEL_OUTPUT_NAME_BUFFER - 1;
constexpr int kRuleInfoLength = MODEL_RULE_TEXT_BUFFER - 1;
// The Type cell also keeps the output's family, which the dialog never changes.
constexpr int kFamilyRole = Qt::UserRole;

// Turns a table of Latin-1 names into the choices a list cell offers.
QStringList listOf(std::span<const char* const> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// Builds an empty grid whose headings come from splitting headers at tabs, so columns must equal
// the number of headings. Cells are edited through ConfigCellDelegate, any key starts an edit, and
// each row is 10 pixels taller than the font.
QTableWidget* grid(QWidget* parent, const char* name, const char* headers, int columns) {
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(QString::fromLatin1(headers).split('\t'));
    table->setItemDelegate(new ConfigCellDelegate(table));
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 10);
    return table;
}

// A framed page: its label over its grid.
QFrame* framed(QWidget* parent, const QString& label, QTableWidget* table) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    auto* caption = new QLabel(label, frame);
    caption->setBuddy(table);
    layout->addWidget(caption);
    layout->addWidget(table);
    return frame;
}

// How wide the dialog must be to show every column of `table` whole, row numbers and frames included.
int neededWidth(const QTableWidget* table) {
    constexpr int kFramesAndMargins = 48;
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() + kFramesAndMargins;
    const QAbstractItemView* view = table; // the cells' own widths, also of a column that stretches
    for (int column = 0; column < table->columnCount(); ++column)
        width +=
            std::max(view->sizeHintForColumn(column), table->horizontalHeader()->sectionSizeHint(column));
    return width;
}

// A grid's open editor writes into its cell before the cells are read.
void commitEditor(QTableWidget* table) {
    // Clearing the current index moves the view off the edited cell, which makes it commit and
    // close that cell's editor.
    table->setCurrentIndex(QModelIndex());
}

// Model texts are held as CP1252 bytes; text and cp1252 convert in each direction.
QString text(const std::string& cp1252) {
    return platform::fromCp1252(cp1252.c_str());
}

std::string cp1252(const QString& text) {
    return platform::toCp1252(text).toStdString();
}

} // namespace

ModelConfigDialog::ModelConfigDialog(QWidget* owner, int page, std::string modelStem, std::string modelName,
                                     ModelConfig config)
    : QDialog(owner), modelStem_(std::move(modelStem)), modelName_(std::move(modelName)),
      config_(std::move(config)), outputs_(grid(this, "outputs", kOutputHeaders, kOutputColumns)),
      rules_(grid(this, "rules", kRuleHeaders, kRuleColumns)) {
    setObjectName("modelConfigDialog");
    setWindowTitle(tr("Model Configuration"));
    setSizeGripEnabled(true);
    // Any page other than kMissingDataPage opens the outputs face.
    const bool outputPage = page != kMissingDataPage;

    QFrame* outputsFrame = framed(this, tr("Outputs:"), outputs_);
    QFrame* rulesFrame = framed(this, tr("Missing Data Rules:"), rules_);
    outputsFrame->setVisible(outputPage);
    rulesFrame->setVisible(!outputPage);
    outputs_->horizontalHeader()->setSectionResizeMode(kOutputName, QHeaderView::Stretch);
    rules_->horizontalHeader()->setSectionResizeMode(kInfo, QHeaderView::Stretch);

    auto* newButton = new QPushButton(tr("&New"), this);
    newButton->setObjectName("new");
    auto* deleteButton = new QPushButton(tr("D&elete"), this);
    deleteButton->setObjectName("delete");
    // New and Delete act only on rules; the outputs keep the rows the model gives.
    newButton->setVisible(!outputPage);
    deleteButton->setVisible(!outputPage);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* defaults = buttons->addButton(tr("&Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName("defaults");
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName("help");
    // Each face of the dialog has its own page: the outputs (129) or the missing-data rules (130).
    connect(help, &QPushButton::clicked, this,
            [this, outputPage] { openHelp(this, kHelpFile, outputPage ? kOutputPage : kMissingDataPage); });
    platform::bindHelpKey(this, help);
    connect(newButton, &QPushButton::clicked, this, &ModelConfigDialog::newRule);
    connect(deleteButton, &QPushButton::clicked, this, &ModelConfigDialog::deleteRule);
    connect(defaults, &QPushButton::clicked, this, &ModelConfigDialog::restoreDefaults);
    // accept is overridden so that OK writes the file before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &ModelConfigDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(newButton);
    row->addWidget(deleteButton);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 10);
    layout->addWidget(outputsFrame);
    layout->addWidget(rulesFrame);
    layout->addLayout(row);

    // The grids are filled before sizing, so neededWidth measures real contents.
    fill();
    QTableWidget* shown = outputPage ? outputs_ : rules_;
    // The width is the larger of a floor (720 for outputs, 640 for rules) and what the shown grid
    // needs: a need of 850 gives 850, a need of 500 gives 720.
    resize(std::max(outputPage ? 720 : 640, neededWidth(shown)), outputPage ? 320 : 340);
}

void ModelConfigDialog::fill() {
    // Rows are cleared first, so restoreDefaults can refill without duplicates.
    outputs_->setRowCount(0);
    for (const ModelOutput& output : config_.outputs) {
        const int row = outputs_->rowCount();
        outputs_->insertRow(row);
        // type packs a family and a choice within it as family * kOutputFamilySize + choice; were
        // the family size 10, type 23 would be family 2 with choice 3 shown.
        const int family = output.type / kOutputFamilySize;
        outputs_->setItem(row, kOutputName, textCell(text(output.name), kOutputNameLength));
        outputs_->setItem(row, kShow, checkCell(output.show != 0));
        // The list offers only the family's names, so a type can change only within its family,
        // which kFamilyRole carries to edited.
        QTableWidgetItem* type = listCell(listOf(outputTypeNames(family)), output.type % kOutputFamilySize);
        type->setData(kFamilyRole, family);
        outputs_->setItem(row, kType, type);
        // A page runs from 1 to 65535; X may be 0 but Y, width and height start at 1, all up to
        // 100 percent.
        outputs_->setItem(row, kPage, wholeCell(output.page, 1, kLargestStored));
        outputs_->setItem(row, kX, wholeCell(output.x, 0, 100));
        outputs_->setItem(row, kY, wholeCell(output.y, 1, 100));
        outputs_->setItem(row, kWidth, wholeCell(output.width, 1, 100));
        outputs_->setItem(row, kHeight, wholeCell(output.height, 1, 100));
    }

    rules_->setRowCount(0);
    // ruleRows flattens config_ into rows; edited puts them back with setRuleRows.
    for (const RuleRow& rule : ruleRows(config_))
        addRuleRow(rule);
    outputs_->resizeColumnsToContents();
    rules_->resizeColumnsToContents();
}

void ModelConfigDialog::newRule() {
    // A default RuleRow is appended as the last row.
    addRuleRow(RuleRow());
}

void ModelConfigDialog::addRuleRow(const RuleRow& rule) {
    QStringList columns;
    // The column choices are rebuilt from config_.columns for each row, and rule.column indexes
    // into them.
    for (const ModelColumn& column : config_.columns)
        columns << text(column.name);
    const int row = rules_->rowCount();
    rules_->insertRow(row);
    rules_->setItem(row, kColumnLabel, listCell(columns, rule.column));
    rules_->setItem(row, kTolerance, wholeCell(rule.tolerance.value, 1, kLargestTolerance));
    rules_->setItem(row, kUnits, listCell(listOf(kToleranceUnitNames), rule.tolerance.unit));
    rules_->setItem(row, kAction, listCell(listOf(kRuleActionNames), rule.action));
    rules_->setItem(row, kInfo, textCell(text(rule.info), kRuleInfoLength));
}

void ModelConfigDialog::deleteRule() {
    const int row = rules_->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is removed.
    if (row >= 0)
        rules_->removeRow(row);
}

void ModelConfigDialog::restoreDefaults() {
    ModelConfig defaults;
    // Any result but 1 leaves config_ and both grids as they were.
    if (queryModelConfig(modelStem_, defaults) != 1)
        return;
    config_ = std::move(defaults);
    fill();
}

ModelConfig ModelConfigDialog::edited() const {
    commitEditor(outputs_);
    commitEditor(rules_);
    ModelConfig config;
    // The columns cannot be edited here, so they come from config_, which restoreDefaults may have
    // replaced.
    config.columns = config_.columns;
    for (int row = 0; row < outputs_->rowCount(); ++row) {
        const QTableWidgetItem* type = outputs_->item(row, kType);
        // The type is rebuilt as the chosen index plus family times family size, undoing the split
        // in fill.
        config.outputs.push_back({cp1252(cellText(outputs_->item(row, kOutputName))),
                                  cellChecked(outputs_->item(row, kShow)) ? 1 : 0,
                                  cellIndex(type) + kOutputFamilySize * type->data(kFamilyRole).toInt(),
                                  cellNumber(outputs_->item(row, kPage)), cellNumber(outputs_->item(row, kX)),
                                  cellNumber(outputs_->item(row, kY)),
                                  cellNumber(outputs_->item(row, kWidth)),
                                  cellNumber(outputs_->item(row, kHeight))});
    }
    std::vector<RuleRow> rows;
    for (int row = 0; row < rules_->rowCount(); ++row)
        rows.push_back({cellIndex(rules_->item(row, kColumnLabel)),
                        {cellNumber(rules_->item(row, kTolerance)), cellIndex(rules_->item(row, kUnits))},
                        cellIndex(rules_->item(row, kAction)),
                        cp1252(cellText(rules_->item(row, kInfo)))});
    setRuleRows(config, rows);
    return config;
}

void ModelConfigDialog::accept() {
    std::string error;
    // The dialog closes whether or not the write succeeds; the message shows the error text from
    // writeModelConfigFile.
    if (!writeModelConfigFile(modelConfigPath(modelStem_), modelName_, edited(), &error))
        platform::messageBox(this, error.c_str(), "Error", platform::MB_ICONINFORMATION);
    QDialog::accept();
}

void OpenModelConfiguration(QWidget* owner, int page) {
    const CurrentSelection& selection = hostState().selection;
    ModelConfig config;
    // The dialog opens only when loadModelConfig returns 1.
    if (loadModelConfig(selection.modelStem, config) != 1)
        return;
    ModelConfigDialog dialog(owner, page, selection.modelStem, selection.modelName, std::move(config));
    dialog.exec();
}

} // namespace tilma::host::ui
