// The Match Columns dialog.

#include "tilma/host/ui/match_columns_dialog.h"

#include "match_column_lists.h"

#include "tilma/host/column_pairing.h"
#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_columns.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/ui/host_help.h"
#include "tilma/host/ui/match_link.h"

#include "tilma/models/model_plugin.h"
#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tilma::host::ui {

namespace {

// Runs the Match Columns dialog, which pairs data-source columns with archive columns by position:
// entry i of each list is pair i, and pairs() reads them back that way. A click on a source makes
// it wait; a click on an archive then moves both to the top as the newest pair, while a MatchLink
// over the dialog draws a line from the waiting source and lines between visible pairs. load()
// must run between construction and exec() to fill the model choice and the three lists;
// runMatchColumnsDialog does both, and installMatchColumnsDialog registers it as the host's
// handler. The constants below hold message texts and the lists' minimum size.
constexpr const char* kAllModelColumns = "All model columns";
constexpr const char* kHeaderUnreadable = "Unable to read the variables supplied by the data source.";
constexpr const char* kHeaderUnreadableTitle = "TILMA Match Columns";
constexpr const char* kModelListUnreadable = "Unable to open model.tmp.";
constexpr const char* kModelListUnreadableTitle = "File open Error";
constexpr int kListMinimumWidth = 170;
constexpr int kListMinimumHeight = 220;

QString text(const std::string& cp1252) {
    return platform::fromCp1252(cp1252.c_str());
}

// The list is cleared first, so fill replaces rather than appends.
void fill(QListWidget* list, const match::Names& names) {
    list->clear();
    for (const std::string& name : names)
        list->addItem(text(name));
}

QListWidget* columnList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumSize(kListMinimumWidth, kListMinimumHeight);
    return list;
}

QLabel* wrappedLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

// Moves `item` to the top of its list and makes it the list's selected entry.
void moveToTop(QListWidget* list, QListWidgetItem* item) {
    // The same item object moves, so pointers to it stay valid; an item at row 3 goes to row 0 and
    // rows 0 to 2 move down one.
    list->insertItem(0, list->takeItem(list->row(item)));
    list->setCurrentRow(0);
}

} // namespace

// The owner becomes the parent widget; the three lists are made here, before the body builds the
// layout.
MatchColumnsDialog::MatchColumnsDialog(const MatchRequest& request)
    : QDialog(static_cast<QWidget*>(request.owner)), headerFile_(request.headerFile),
      archiveName_(request.archiveName), sources_(columnList(this, "sourceColumns")),
      archives_(columnList(this, "archiveColumns")), models_(columnList(this, "modelColumns")),
      modelChoice_(new QComboBox(this)), lines_(new QCheckBox(tr("Lines"), this)), status_(new QLabel(this)) {
    setObjectName("matchColumnsDialog");
    setWindowTitle(tr("Match Columns for '%1' Archive").arg(text(request.archiveName)));
    modelChoice_->setObjectName("model");
    lines_->setObjectName("lines");
    // Pair lines are drawn from the start.
    lines_->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(wrappedLabel(tr("Choose a name from Data Source list. Click to select."), this), 0, 0);
    grid->addWidget(wrappedLabel(tr("Choose a name from Archive list. Click to select."), this), 0, 1);
    auto* modelRow = new QHBoxLayout;
    auto* modelLabel = new QLabel(tr("Model:"), this);
    modelLabel->setBuddy(modelChoice_);
    modelRow->addWidget(modelLabel);
    modelRow->addWidget(modelChoice_, 1);
    grid->addLayout(modelRow, 0, 2, Qt::AlignBottom);
    const std::pair<const char*, QListWidget*> captions[] = {
        {"Data Source Columns:", sources_}, {"Archive Columns:", archives_}, {"Model Columns:", models_}};
    for (int column = 0; column < 3; ++column) {
        auto* caption = new QLabel(tr(captions[column].first), this);
        caption->setBuddy(captions[column].second);
        grid->addWidget(caption, 1, column);
        grid->addWidget(captions[column].second, 2, column);
        grid->setColumnStretch(column, 1);
    }
    grid->setRowStretch(2, 1);

    auto* hint = wrappedLabel(tr("Watch names align at top of lists. The right mouse button can be used to "
                                 "remove entries from the \"Archive Column\" list box."),
                              this);
    hint->setObjectName("hint");
    status_->setObjectName("matchStatus");
    status_->setWordWrap(true);
    lines_->setToolTip(tr("Draw a line between the two columns of each pair"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName("help");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lines_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(hint);
    layout->addWidget(status_);
    layout->addLayout(bottom);

    // Over everything else, so that the link crosses the lists.
    link_ = new MatchLink(this);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { openHelp(this, kHelpFile, topic::kMatchColumns); });
    platform::bindHelpKey(this, help);
    connect(sources_, &QListWidget::itemClicked, this, &MatchColumnsDialog::sourceClicked);
    connect(archives_, &QListWidget::itemClicked, this, &MatchColumnsDialog::archiveClicked);
    // A double-clicked model column is appended to the end of the archive list, below any pairs.
    connect(models_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { archives_->addItem(item->text()); });
    connect(modelChoice_, &QComboBox::currentIndexChanged, this, &MatchColumnsDialog::showModelColumns);
    connect(lines_, &QCheckBox::toggled, this, &MatchColumnsDialog::drawPairLines);
    // Lines follow the lists: scrolling, inserting or removing entries redraws them.
    for (QListWidget* list : {sources_, archives_}) {
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &MatchColumnsDialog::drawPairLines);
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &MatchColumnsDialog::drawPairLines);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &MatchColumnsDialog::drawPairLines);
    }
    // Keys reach the list itself and mouse presses its viewport, so both are filtered.
    for (QListWidget* list : {sources_, archives_}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
}

void MatchColumnsDialog::load() {
    // Signals stay blocked for the whole of load(), so neither refilling nor setCurrentIndex calls
    // showModelColumns; the explicit call near the end does it once.
    const QSignalBlocker quiet(modelChoice_);
    modelChoice_->clear();
    // The first choice carries empty data, which showModelColumns takes as the all-models list in
    // model.tmp.
    modelChoice_->addItem(tr(kAllModelColumns), QString());
    // Rows need two cells: the second is shown, the first is kept as the item's data and used as
    // the plug-in's stem.
    for (const ListRow& row : listTable(listing::kInstalledModels).value_or(std::vector<ListRow>{}))
        if (row.size() >= 2)
            modelChoice_->addItem(text(row[1]), text(row[0]));

    match::Names sources;
    // An unreadable header file is reported and the dialog goes on with no source names.
    if (auto lines = match::readNameLines(headerFile_))
        sources = std::move(*lines);
    else
        platform::messageBox(this, kHeaderUnreadable, kHeaderUnreadableTitle, platform::MB_ICONHAND);

    match::Names archives;
    const std::string currentModel = hostState().selection.modelStem;
    const auto earlier = match::earlierPairs(match::archiveKeyNamed(archiveName_));
    // Earlier pairs win; without them the archive's site.tmp is read, and without that the current
    // model's columns.
    if (earlier) {
        match::alignEarlierPairs(*earlier, sources, archives);
    } else if (auto site = match::readNameLines(match::archiveColumnList())) {
        archives = std::move(*site);
    } else if (!currentModel.empty()) {
        // An archive without data yet: the current model's columns are the ones it will need.
        int choice = modelChoice_->findData(text(currentModel), Qt::UserRole, Qt::MatchFixedString);
        if (choice < 0) {
            modelChoice_->addItem(text(hostState().selection.modelName), text(currentModel));
            choice = modelChoice_->count() - 1;
        }
        modelChoice_->setCurrentIndex(choice);
        archives = modelColumnNames(models::modelPluginPath(currentModel));
    }
    // Columns of alike names need no clicking; the earlier pairs are the user's own choice and stay.
    const int alike = earlier ? 0 : pairByName(sources, archives);
    fill(sources_, sources);
    fill(archives_, archives);
    showModelColumns(modelChoice_->currentIndex());
    if (alike == 1)
        note(tr("1 pair of columns with alike names was made: it stands at the top of both lists."));
    else if (alike > 1)
        note(tr("%1 pairs of columns with alike names were made: they stand at the top of both lists.")
                 .arg(alike));
    drawPairLines();
}

QString MatchColumnsDialog::statusText() const {
    return status_->text();
}

void MatchColumnsDialog::note(const QString& text) {
    status_->setText(text);
}

void MatchColumnsDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    drawPairLines();
}

void MatchColumnsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    drawPairLines();
}

void MatchColumnsDialog::drawPairLines() {
    QList<QLine> lines;
    // Only as many pairs as the shorter list has; with Lines off or the dialog hidden the loop
    // draws nothing and the link gets an empty list.
    const int pairs = std::min(sources_->count(), archives_->count());
    for (int i = 0; lines_->isChecked() && isVisible() && i < pairs; ++i) {
        const QRect source = sources_->visualItemRect(sources_->item(i));
        const QRect archive = archives_->visualItemRect(archives_->item(i));
        // Only pairs whose two entries are in view.
        if (!sources_->viewport()->rect().contains(source.center()) ||
            !archives_->viewport()->rect().contains(archive.center()))
            continue;
        // From just after the source's name, so that the line visibly joins the two names.
        const int nameEnd = std::min(
            source.right(),
            source.left() + sources_->fontMetrics().horizontalAdvance(sources_->item(i)->text()) + 8);
        // For a name 60 pixels wide in an entry from x 2 to 150, the line starts at x 70 in the
        // viewport; both ends are then mapped to dialog coordinates.
        lines << QLine(sources_->viewport()->mapTo(this, QPoint(nameEnd, source.center().y())),
                       archives_->viewport()->mapTo(this, QPoint(archive.left(), archive.center().y())));
    }
    link_->setPairLines(lines);
}

MatchTable MatchColumnsDialog::pairs() const {
    MatchTable table;
    // At most kMatchPairs pairs; where archives outnumber sources, the extra pairs get no source
    // name from here.
    table.count = std::min(archives_->count(), kMatchPairs);
    for (int i = 0; i < table.count; ++i) {
        // Names go back to CP1252 for the host.
        table.archiveNames[std::size_t(i)] = platform::toCp1252(archives_->item(i)->text()).toStdString();
        if (i < sources_->count())
            table.sourceNames[std::size_t(i)] = platform::toCp1252(sources_->item(i)->text()).toStdString();
    }
    return table;
}

bool MatchColumnsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter on an entry chooses it as a click does, and does not press "&OK".
    if (event->type() == QEvent::KeyPress && (watched == sources_ || watched == archives_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* list = static_cast<QListWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentItem()) {
            if (list == sources_)
                sourceClicked(list->currentItem());
            else
                archiveClicked(list->currentItem());
            return true;
        }
    }
    // A quick second press comes as a double click: on the archive list it removes one more entry.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        // A left press on the sources is only recorded, in dialog coordinates, and still goes on
        // to the list.
        if (watched == sources_->viewport() && press->button() == Qt::LeftButton)
            pressedAt_ = sources_->viewport()->mapTo(this, at);
        if (watched == archives_->viewport() && press->button() == Qt::RightButton) {
            removeArchiveAt(at);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A new source click replaces any source still waiting.
void MatchColumnsDialog::sourceClicked(QListWidgetItem* item) {
    waiting_ = item;
    note(tr("'%1' waits for its archive column: click one in the Archive Columns list.").arg(item->text()));
    if (lines_->isChecked()) {
        // From the point clicked, or from the middle of an entry chosen with the keyboard.
        const QRect entry = sources_->visualItemRect(item);
        const QPoint pressed = sources_->viewport()->mapFrom(this, pressedAt_);
        // pressedAt_ may be from an earlier click; if it lies outside this entry the entry's
        // centre is used.
        link_->start(entry.contains(pressed) ? pressedAt_
                                             : sources_->viewport()->mapTo(this, entry.center()));
        // The Lines box is locked while a source waits, so the link cannot be switched off
        // halfway.
        lines_->setEnabled(false);
    }
}

void MatchColumnsDialog::archiveClicked(QListWidgetItem* item) {
    // An archive click with no source waiting does nothing.
    if (!waiting_)
        return;
    // The nth entries of the two lists form the nth pair: the newest pair goes on top, and says so.
    note(tr("'%1' and '%2' are now pair 1: both moved to the top of their lists.")
             .arg(waiting_->text(), item->text()));
    moveToTop(sources_, waiting_);
    moveToTop(archives_, item);
    // Clearing waiting_ means the next archive click needs a new source click first.
    waiting_ = nullptr;
    link_->stop();
    lines_->setEnabled(true);
}

void MatchColumnsDialog::removeArchiveAt(QPoint viewportPoint) {
    // The entry under the mouse becomes the selected one, which the right button removes.
    if (QListWidgetItem* pointed = archives_->itemAt(viewportPoint))
        archives_->setCurrentItem(pointed);
    // When the point hits no entry, the entry selected before is removed, if there is one.
    const QList<QListWidgetItem*> selected = archives_->selectedItems();
    if (!selected.isEmpty())
        delete archives_->takeItem(archives_->row(selected.front()));
}

void MatchColumnsDialog::showModelColumns(int choice) {
    const QString model = modelChoice_->itemData(choice).toString();
    // A chosen model's columns come from its plug-in; the all-models choice reads model.tmp
    // instead.
    if (!model.isEmpty()) {
        fill(models_, modelColumnNames(models::modelPluginPath(platform::toCp1252(model).toStdString())));
        return;
    }
    // The list is cleared before reading, so a missing model.tmp leaves it empty after the
    // message.
    models_->clear();
    if (const auto names = match::readNameLines(match::modelColumnList()))
        fill(models_, *names);
    else
        platform::messageBox(this, kModelListUnreadable, kModelListUnreadableTitle, platform::MB_ICONHAND);
}

bool runMatchColumnsDialog(const MatchRequest& request, MatchTable& table) {
    MatchColumnsDialog dialog(request);
    dialog.load();
    // The table is written only when the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    table = dialog.pairs();
    return true;
}

void installMatchColumnsDialog() {
    // Registers runMatchColumnsDialog as the handler the host calls to match columns.
    setMatchColumnsHandler(runMatchColumnsDialog);
}

} // namespace tilma::host::ui
