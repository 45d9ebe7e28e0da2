// The overview window.

#include "tilma/host/ui/overview_window.h"

#include "tilma/host/host_services.h"
#include "tilma/host/host_state.h"
#include "tilma/host/overview_refresh.h"
#include "tilma/host/register_lists.h"
#include "tilma/host/reports.h"
#include "tilma/platform/qt_bridge.h"
#include "tilma/platform/settings_file.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace tilma::host::ui {

namespace {

using advice::Level;

// Window that shows today's advice as a grid: a bold spanning row for each farm, then one row for
// each field with one cell for each model, coloured by advice level. reload reads the overview and
// rebuilds both the grid and cells_, which maps each grid row and model column to its OverviewCell
// or null. A click looks a cell up there and opens its report. refresh reruns every out-of-date
// field and model pair under a cancellable progress dialog, then reloads. Model columns are never
// narrower than kMinimumCellWidth.
constexpr int kMinimumCellWidth = 160;

// The level's colour, as on the overview pages.
QColor levelColour(Level level) {
    // Levels not listed, OutOfDate among them, take the grey default.
    switch (level) {
    case Level::High:
        return {0xff, 0xb0, 0xb0};
    case Level::Moderate:
        return {0xff, 0xd7, 0xa0};
    case Level::Low:
        return {0xff, 0xf4, 0xc0};
    case Level::None:
        return {0xd8, 0xf0, 0xd8};
    default:
        return {0xe4, 0xe4, 0xe4};
    }
}

QString cellText(const advice::OverviewCell& cell) {
    // The cell's non-empty parts go one to a line, with the heading in front where the part is
    // headed: a headed part 'Risk' with text 'high' gives 'Risk: high'.
    QStringList lines;
    for (const advice::CellPart& part : advice::cellParts()) {
        const std::string text = part.text(cell);
        if (!text.empty())
            lines << platform::fromCp1252(
                ((part.headed ? std::string(part.heading) + ": " : std::string()) + text).c_str());
    }
    return lines.join('\n');
}

QString sprayLine(const advice::OverviewField& field) {
    const advice::Spray* last = advice::lastSpray(field.sprays);
    // A field with no spray gets an empty line, so its name stays on one line.
    if (!last)
        return {};
    char date[32] = "";
    TRH_MinutesToDate(date, last->minutes);
    // Exactly 16 bytes of the date buffer are taken as the date text.
    return QObject::tr("sprayed %1, %2")
        .arg(QString::fromLatin1(date, 16), platform::fromCp1252(last->product.c_str()));
}

// The database library lists the events of its current field; the overview makes each field current in
// turn, so the selection's context is given back afterwards.
void restoreRegisterContext() {
    const CurrentSelection& selection = hostState().selection;
    TDB_RegisterInfo(selection.farmKey.c_str(), selection.fieldKey.c_str(), selection.modelStem.c_str());
}

} // namespace

OverviewWindow::OverviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("overviewWindow");
    setWindowTitle(tr("Overview: today's advice"));
    grid_ = new QTableWidget(this);
    grid_->setObjectName("overviewGrid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    note_ = new QLabel(this);
    note_->setObjectName("overviewNote");
    refresh_ = new QPushButton(tr("&Refresh"), this);
    refresh_->setObjectName("overviewRefresh");
    auto* close = new QPushButton(tr("&Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note_, 1);
    buttons->addWidget(refresh_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { openReportOf(row, column); });
    resize(1000, 600);
}

const advice::OverviewCell* OverviewWindow::cellAt(int row, int column) const {
    // Column 0 holds field names and farm rows hold empty vectors, so both give null; the other
    // columns are shifted down by one to index the models.
    if (row < 0 || std::size_t(row) >= cells_.size() || column < 1 ||
        std::size_t(column - 1) >= cells_[std::size_t(row)].size())
        return nullptr;
    return cells_[std::size_t(row)][std::size_t(column - 1)];
}

bool OverviewWindow::reload() {
    std::string error;
    std::optional<advice::Overview> read = advice::readOverview(error);
    // The read makes each field current in turn, so the selection's context is restored at once,
    // whether or not the read worked.
    restoreRegisterContext();
    grid_->clear();
    cells_.clear();
    // On failure the grid is emptied, the error goes into the note, and false is returned.
    if (!read) {
        overview_ = {};
        grid_->setRowCount(0);
        grid_->setColumnCount(0);
        note_->setText(platform::fromCp1252(error.c_str()));
        return false;
    }
    overview_ = std::move(*read);
    // One column for the field names, plus one for each model.
    const int columns = int(overview_.models.size()) + 1;
    grid_->setColumnCount(columns);
    QStringList headings{tr("Field")};
    for (const std::string& name : overview_.modelNames)
        headings << platform::fromCp1252(name.c_str());
    grid_->setHorizontalHeaderLabels(headings);
    // Each farm takes a heading row plus one row for each field: two farms with 3 and 1 fields
    // give 6 rows.
    int rows = 0;
    for (const advice::OverviewFarm& farm : overview_.farms)
        rows += 1 + int(farm.fields.size());
    grid_->setRowCount(rows);
    int row = 0;
    int outOfDate = 0;
    for (const advice::OverviewFarm& farm : overview_.farms) {
        auto* farmItem = new QTableWidgetItem(platform::fromCp1252(farm.farmName.c_str()));
        QFont bold = farmItem->font();
        bold.setBold(true);
        farmItem->setFont(bold);
        grid_->setItem(row, 0, farmItem);
        grid_->setSpan(row, 0, 1, columns);
        // An empty entry keeps cells_ in step with the grid rows, so a click on a farm row finds
        // no cell.
        cells_.emplace_back();
        ++row;
        for (const advice::OverviewField& field : farm.fields) {
            QString name = platform::fromCp1252(field.fieldName.c_str());
            if (const QString spray = sprayLine(field); !spray.isEmpty())
                name += '\n' + spray;
            grid_->setItem(row, 0, new QTableWidgetItem(name));
            std::vector<const advice::OverviewCell*> cells;
            for (std::size_t m = 0; m < overview_.models.size(); ++m) {
                const advice::OverviewCell* cell = field.cell(overview_.models[m]);
                // A null is kept, so later models keep their positions; the grid cell stays empty.
                cells.push_back(cell);
                if (!cell)
                    continue;
                auto* item = new QTableWidgetItem(cellText(*cell));
                item->setBackground(levelColour(cell->advice.level));
                item->setForeground(Qt::black);
                // The tooltip shows the problem where there is one, otherwise the advice sentence.
                item->setToolTip(platform::fromCp1252(
                    (cell->advice.problem.empty() ? cell->advice.sentence : cell->advice.problem).c_str()));
                grid_->setItem(row, int(m) + 1, item);
                outOfDate += cell->advice.level == Level::OutOfDate;
            }
            cells_.push_back(std::move(cells));
            ++row;
        }
    }
    // The models share the width; below a readable width the grid scrolls.
    grid_->horizontalHeader()->setMinimumSectionSize(kMinimumCellWidth);
    for (int c = 1; c < columns; ++c)
        grid_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // The field column fits its names, and the rows grow to fit the wrapped cell text.
    grid_->resizeColumnToContents(0);
    grid_->resizeRowsToContents();
    // Refresh is enabled only when some cell can be rerun.
    refresh_->setEnabled(outOfDate > 0);
    note_->setText(overview_.farms.empty() ? tr("No model has run yet.")
                   : outOfDate == 0        ? tr("No cell is out of date.")
                   : outOfDate == 1        ? tr("1 cell is out of date.")
                                           : tr("%1 cells are out of date.").arg(outOfDate));
    return true;
}

void OverviewWindow::refresh() {
    std::vector<RunListEntry> entries;
    // Every out-of-date cell of every farm becomes a field and model pair to rerun.
    for (const advice::OverviewFarm& farm : overview_.farms)
        for (const advice::OverviewField& field : farm.fields)
            for (const advice::OverviewCell& cell : field.cells)
                if (cell.advice.level == Level::OutOfDate)
                    entries.push_back({field.fieldId, cell.modelId});
    if (entries.empty())
        return;
    QProgressDialog progress(tr("Bringing the overview up to date..."), tr("Cancel"), 0, int(entries.size()),
                             this);
    progress.setObjectName("overviewProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // For each index i the callback moves the progress bar and processes events so Cancel can be
    // clicked, and it returns false once Cancel has been pressed.
    refreshRuns(entries, [&](std::size_t i) {
        progress.setValue(int(i));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.setValue(int(entries.size()));
    // The overview is reread even after a cancel, so finished runs show.
    reload();
}

void OverviewWindow::openReportOf(int row, int column) {
    const advice::OverviewCell* cell = cellAt(row, column);
    // Cells with no report number above 0, and farm rows or name cells, open nothing.
    if (!cell || cell->reportNumber <= 0)
        return;
    const std::string extension =
        platform::readProfileString("TILMA.INI", "Defaults", "ReportExtension", ".MPR");
    openReport(reportPath(cell->reportNumber, extension));
}

bool registerHasRuns() {
    const auto rows = readReports();
    // True only when the report list could be read and holds at least one entry.
    return rows && !rows->empty();
}

} // namespace tilma::host::ui
