// The TILMA Task Scheduler dialog.

#include "tilma/host/ui/scheduler_dialog.h"

#include "tilma/host/ui/host_help.h"

#include "tilma/host/host_services.h"

#include "TILMADB32.h"

#include "tilma/platform/message_box.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

namespace tilma::host::ui {

namespace {

// The form in which the database stores dates; it is 19 characters long.
constexpr const char* kDatabaseDateFormat = "yyyy-MM-dd HH:mm:ss";

QDateTime fromDatabaseDate(const std::string& text) {
    // Only the first 19 characters, the length of the format, are parsed, so anything after them
    // is dropped.
    return QDateTime::fromString(QString::fromLatin1(text.c_str()).left(19), kDatabaseDateFormat);
}

// The schedule's entries as grid rows, in listing order.
std::vector<ScheduleGridRow> readSchedule() {
    std::vector<ScheduleGridRow> rows;
    // One buffer is reused for every schedule row.
    char row[TDB_SCHEDULE_ROW_CAPACITY] = "";
    // Listing goes on while the calls return 1, and the schedule is closed after any result.
    for (int result = TDB_ListSchedule(row, 0); result == 1; result = TDB_NextScheduleItem(row)) {
        const ScheduleEntry e = scheduleEntry(row);
        ScheduleGridRow r;
        r.nextRun = fromDatabaseDate(e.nextRun);
        // Hourly maps to 0 and weekly to 2; anything else becomes 1, Daily.
        r.frequency = e.frequency == kHourly ? 0 : e.frequency == kWeekly ? 2 : 1;
        r.farmKey = e.farmKey;
        r.fieldKey = e.fieldKey;
        r.crop = e.crop;
        r.modelKey = e.modelKey;
        // A single digit from 0 to kLastPrintedPage gives that action; anything else gives 0, Run.
        r.action = e.action.size() == 1 && e.action[0] >= '0' && e.action[0] <= '0' + kLastPrintedPage
                       ? e.action[0] - '0'
                       : 0;
        const QDateTime last = fromDatabaseDate(e.lastRun);
        // A last-run date that cannot be parsed shows as empty.
        r.lastRun = last.isValid() ? last.toString("dd/MM/yyyy HH:mm:ss") : QString();
        r.key = e.id;
        rows.push_back(r);
    }
    TDB_CloseSchedule();
    return rows;
}

} // namespace

SchedulerDialog::SchedulerDialog(QWidget* owner, SystemClock now)
    : QDialog(owner), grid_(new ScheduleGrid(readRegisterChoices(), this)), now_(std::move(now)) {
    setObjectName("schedulerDialog");
    setWindowTitle(tr("TILMA Task Scheduler"));
    for (const ScheduleGridRow& row : readSchedule())
        grid_->appendRow(row);
    grid_->fitColumns();
    grid_->horizontalHeader()->setStretchLastSection(true);

    // The grid fills the dialog; the buttons sit at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    QDialogButtonBox* buttons = addGridButtons(
        this, layout, topic::kScheduler, [this] { addRow(); }, [this] { deleteActiveRow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // When any row's time cannot be counted, nothing is saved and the dialog stays open.
        if (!nextRunsCountable())
            return;
        save();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void SchedulerDialog::addRow() {
    ScheduleGridRow row;
    const std::string now = clockDateText(now_());
    // The clock text is read as yyyy/MM/dd HH:mm:ss; text in another form gives an invalid date
    // and time.
    row.nextRun = QDateTime::fromString(QString::fromLatin1(now.c_str()), "yyyy/MM/dd HH:mm:ss");
    const int added = grid_->appendRow(row);
    grid_->fitColumns();
    grid_->setCurrentCell(added, ScheduleGrid::Farm);
}

void SchedulerDialog::deleteActiveRow() {
    const int row = grid_->currentRow();
    if (row >= 0)
        grid_->hideRowForDeletion(row);
}

bool SchedulerDialog::nextRunsCountable() {
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const ScheduleGridRow r = grid_->rowAt(row);
        // Hidden rows, rows lacking a field or a model, and rows with a countable time are
        // skipped; the first other row is made current and reported.
        if (grid_->isRowHidden(row) || r.fieldKey.empty() || r.modelKey.empty() ||
            nextRunCountable(r.nextRun.toString(kDatabaseDateFormat).toStdString()))
            continue;
        grid_->setCurrentCell(row, ScheduleGrid::NextDate);
        hostMessage("Row " + std::to_string(row + 1) + " is due at " +
                        r.nextRun.toString("dd/MM/yyyy HH:mm:ss").toStdString() +
                        ", a time the scheduler cannot count to (" + countableRange() +
                        ").  Choose another Next Date.",
                    platform::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

int SchedulerDialog::save() {
    int failed = 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const ScheduleGridRow r = grid_->rowAt(row);
        const bool found = !r.fieldKey.empty() && !r.modelKey.empty();
        // Hidden or incomplete rows are removed from the database when stored, and ignored when
        // they were never stored.
        if (grid_->isRowHidden(row) || !found) {
            if (!r.key.empty() && TDB_DeleteSchedule(r.key.c_str()) != 1)
                ++failed;
            continue;
        }
        const std::string next = r.nextRun.toString(kDatabaseDateFormat).toStdString();
        // A negative frequency is saved as 1 (Daily), and a negative action as 0 (Run).
        const std::string frequency = std::to_string(r.frequency < 0 ? 1 : r.frequency);
        const std::string action = std::to_string(r.action < 0 ? 0 : r.action);
        // A row without a key is added as a new entry; one with a key updates its entry.
        const int result =
            r.key.empty()
                ? TDB_AddToSchedule(next.c_str(), frequency.c_str(), r.farmKey.c_str(), r.fieldKey.c_str(),
                                    r.crop.c_str(), action.c_str(), r.modelKey.c_str())
                : TDB_UpDateSchedule(r.key.c_str(), next.c_str(), frequency.c_str(), r.farmKey.c_str(),
                                     r.fieldKey.c_str(), r.crop.c_str(), action.c_str(), r.modelKey.c_str());
        if (result != 1)
            ++failed;
    }
    // The number of failed database calls; the OK handler does not act on it.
    return failed;
}

bool openScheduler(QWidget* owner, SystemClock now) {
    SchedulerDialog dialog(owner, std::move(now));
    // True only when the dialog was closed with OK, after its rows were saved.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tilma::host::ui
