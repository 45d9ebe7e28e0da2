// The commands of the viewer that change the archive or write other files: Edit, Add, Delete, Add
// Column, Save As ASCII and Print, with the dialogs that come before them.

#include "new_dialogs.h"
#include "table_printing.h"
#include "text_export.h"
#include "viewer_window.h"

#include "SMFIO32.h"
#include "tilma/archive/record_file.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <climits>

namespace tilma::smfshow {
namespace {

// An hourglass pointer for as long as it lives.
class WaitCursor {
public:
    // Override cursors stack; the destructor restores this one even when the scope ends by an
    // early return.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString fromLocal(const std::string& text) {
    // The bytes are taken as UTF-8.
    return QString::fromStdString(text);
}

} // namespace

bool ViewerWindow::requireArchive() const {
    // Only checks that an archive is open; nothing is shown when none is.
    return model_.records().isOpen();
}

// The path without its .SMF suffix, e.g. farm.SMF gives farm, which is the name OpenSMFFile is
// given. It is empty, after a warning, for any other name.
QString ViewerWindow::archiveStem() {
    const QString path = model_.path();
    if (!path.endsWith(QLatin1String(".SMF"), Qt::CaseInsensitive)) {
        warn(tr("Records and columns are added only to archive files named *.SMF; '%1' is not one.")
                 .arg(path));
        return {};
    }
    return path.left(path.size() - 4);
}

bool ViewerWindow::finishEdit() {
    // With no row in edit there is nothing to write; on failure the user is told, with the row
    // numbered from 1.
    const int row = model_.editedRow();
    if (row < 0)
        return true;
    QString error;
    if (model_.finishEdit(error))
        return true;
    warn(tr("The changes to row %1 could not be written to the archive:\n%2\n\n"
            "The row stays open for editing and the file is as it was.")
             .arg(row + 1)
             .arg(error));
    return false;
}

void ViewerWindow::currentRowLeft(int row) {
    const int edited = model_.editedRow();
    // Nothing to do when no row is in edit, when the move is onto the edited row itself, while the
    // view is being sent back, or when the write succeeded.
    if (edited < 0 || row == edited || returningToEdit_ || finishEdit())
        return;
    // The write failed: the user goes back to the row, which keeps what was typed.
    returningToEdit_ = true;
    // Deferred, so the move back comes after the view has finished the current move; the flag
    // keeps that move from trying the write again. Column 0 holds the stamp, so the cursor lands
    // on column 1 or a column right of it.
    QTimer::singleShot(0, this, [this, edited] {
        const int column = std::max(1, table_->currentIndex().column());
        table_->selectionModel()->setCurrentIndex(model_.index(edited, column),
                                                  QItemSelectionModel::ClearAndSelect);
        returningToEdit_ = false;
    });
}

void ViewerWindow::editSelectedRow() {
    if (!requireArchive())
        return;
    // The first row of the selection, or the current row when nothing is selected.
    const QItemSelection selection = table_->selectionModel()->selection();
    // With a selection, row starts at INT_MAX and takes the smallest top; with no selection and no
    // current index it is -1, and nothing happens.
    int row = selection.isEmpty() ? table_->currentIndex().row() : INT_MAX;
    for (const QItemSelectionRange& range : selection)
        row = std::min(row, range.top());
    // Moving to another row first writes the edited one back; if that fails, the old row stays in
    // edit.
    if (row < 0 || (row != model_.editedRow() && !finishEdit()))
        return;
    table_->clearSelection();
    // The row being edited already keeps what was typed in it.
    if (row != model_.editedRow())
        model_.beginEdit(row);
    const int column = std::max(1, table_->currentIndex().column());
    // NoUpdate moves the current cell without selecting it again.
    table_->selectionModel()->setCurrentIndex(model_.index(row, column), QItemSelectionModel::NoUpdate);
    table_->scrollTo(model_.index(row, column));
}

bool ViewerWindow::addRecord(const QDate& date, const QTime& time) {
    if (!requireArchive() || !finishEdit())
        return false;
    const QString stem = archiveStem();
    if (stem.isEmpty())
        return false;
    // Clock times as the logger wrote them: no time zone, no daylight saving.
    const QDateTime when(date, QTime(time.hour(), time.minute()), Qt::UTC);
    // 2003-04-15 12:30 gives 20030415123000, with the seconds always 00.
    const QString stampText = when.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral("00");
    archive::Stamp stamp;
    // The stamp is filled from the first stamp.size() Latin-1 bytes of that text.
    std::copy_n(stampText.toLatin1().constData(), stamp.size(), stamp.begin());

    // A time that has a record already opens that record: writing it anew would wipe its values.
    long long found = model_.records().find(stamp);
    if (found < 0) {
        const QStringList names = model_.columnNames();
        const QByteArray joined = platform::toCp1252(names.join(QLatin1Char('\t')));
        // A new record, with every value missing and its time written as 2003/04/15 12:30:00, is
        // written through a handle opened on the stem with the current column names. Both the
        // write and the close must return 1.
        const int handle = OpenSMFFile(stem.toStdString().c_str(), int(names.size()), joined.constData());
        const std::vector<double> values(std::size_t(names.size()), archive::kMissingValue);
        const QByteArray timeText = when.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toLatin1() + ":00";
        const bool written = handle >= 0 && WriteSMFRecord(handle, timeText.constData(), values.data()) == 1;
        const bool closed = handle >= 0 && CloseSMFFile(handle) == 1;
        // Reloaded whatever happened, so the grid shows the file as it is; the record's row comes
        // from a fresh search.
        model_.reload();
        found = written && closed ? model_.records().find(stamp) : -1;
        if (found < 0) {
            showStatus();
            warn(tr("The record of %1 could not be added to '%2'.")
                     .arg(QString::fromLatin1(timeText), model_.path()));
            return false;
        }
    }
    showStatus();
    markChartStale();
    const auto row = int(found);
    table_->clearSelection();
    model_.beginEdit(row);
    // The new or found record opens for editing at its first value column.
    table_->selectionModel()->setCurrentIndex(model_.index(row, 1), QItemSelectionModel::NoUpdate);
    table_->scrollTo(model_.index(row, 1));
    return true;
}

bool ViewerWindow::deleteSelectedRows() {
    const QItemSelection selection = table_->selectionModel()->selection();
    if (!requireArchive() || selection.isEmpty())
        return false;
    // Every row from the topmost to the bottommost selected one is deleted, including any
    // unselected rows between them.
    int first = INT_MAX, last = -1;
    for (const QItemSelectionRange& range : selection) {
        first = std::min(first, range.top());
        last = std::max(last, range.bottom());
    }
    // The pending edit is written first, so the deletion works on a file that already holds it.
    if (!finishEdit())
        return false;
    // The rest of the archive is copied into a temporary file of a name of its own beside it, so
    // that two deletions at once, or an archive that carries a temporary's name, never meet.
    const QString path = model_.path();
    std::string error;
    table_->clearSelection();
    if (!archive::deleteRecordRange(path.toStdString(), first, last, &error)) {
        warn(tr("Rows %1 to %2 could not be deleted:\n%3\n\nThe archive is as it was.")
                 .arg(first + 1)
                 .arg(last + 1)
                 .arg(fromLocal(error)));
        return false;
    }
    // Rows shift after a deletion, so the model rereads the file.
    model_.reload();
    showStatus();
    markChartStale();
    return true;
}

bool ViewerWindow::addColumns(const QStringList& names) {
    if (!requireArchive() || names.isEmpty() || !finishEdit())
        return false;
    const QString stem = archiveStem();
    if (stem.isEmpty())
        return false;
    const QString path = model_.path();
    const QByteArray joined = platform::toCp1252(names.join(QLatin1Char('\t')));
    // The archive is opened on the stem with the chosen names and closed again; only a close that
    // returns 1 counts as success.
    const int handle = OpenSMFFile(stem.toStdString().c_str(), int(names.size()), joined.constData());
    const bool closed = handle >= 0 && CloseSMFFile(handle) == 1;
    if (!closed)
        warn(tr("The columns could not be added to '%1'.").arg(path));
    // The archive is opened afresh either way, so the grid takes its columns from the file as it
    // now stands.
    return openArchive(path) && closed;
}

bool ViewerWindow::saveAsAscii(const QString& target) {
    if (!requireArchive() || !finishEdit())
        return false;
    std::string error;
    bool saved;
    {
        // The hourglass ends with this block, before any warning is shown.
        WaitCursor wait;
        // A decimal point of more than one character falls back to '.'.
        const QString separator = QLocale().decimalPoint();
        saved = exportText(model_.records().path(), model_.records().header(), target.toStdString(),
                           separator.size() == 1 ? separator[0].toLatin1() : '.', error);
    }
    if (!saved)
        warn(tr("The text file could not be written:\n%1").arg(fromLocal(error)));
    return saved;
}

bool ViewerWindow::printTo(QPrinter& printer) {
    if (!requireArchive())
        return false;
    printer.setDocName(QStringLiteral("Tilma"));
    // The progress dialog is window-modal; processing events between pages lets a Cancel click
    // arrive.
    QProgressDialog progress(tr("Click to cancel print"), tr("Cancel"), 0, 100, this);
    progress.setWindowTitle(QString::fromLatin1(kViewerCaption));
    progress.setWindowModality(Qt::WindowModal);
    return printTable(printer, model_.records(), model_.columnNames(), [&progress](int percent) {
        progress.setValue(percent);
        QCoreApplication::processEvents();
        // False after Cancel, which makes printTable abort the job.
        return !progress.wasCanceled();
    });
}

void ViewerWindow::openFromDialog() {
    // Starts in the archive's folder, or in the working folder when no archive is open.
    const QString start =
        model_.path().isEmpty() ? QDir::currentPath() : QFileInfo(model_.path()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Open"), start,
                                                      tr("TILMA Data Files (*.SMF *.smf);;All Files (*)"));
    if (!file.isEmpty() && QFileInfo::exists(file))
        openArchive(file);
}

void ViewerWindow::saveFromDialog() {
    if (!requireArchive())
        return;
    const QFileInfo archive(model_.path());
    // Proposes the archive's name with .TXT, in the archive's folder.
    QString target = QFileDialog::getSaveFileName(
        this, tr("Save As ASCII"), archive.absoluteDir().filePath(archive.completeBaseName() + ".TXT"),
        tr("ASCII File (*.TXT *.txt)"));
    if (target.isEmpty())
        return;
    // A name without a suffix gets .TXT; a name with any suffix is kept as it is.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".TXT");
    saveAsAscii(target);
}

void ViewerWindow::printFromDialog() {
    if (!requireArchive())
        return;
    QPrinter printer;
    // Without a printer the table goes to a PDF file beside the archive.
    const bool toPdf = QPrinterInfo::availablePrinterNames().isEmpty();
    if (toPdf) {
        const QFileInfo archive(model_.path());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archive.absoluteDir().filePath(archive.completeBaseName() + ".pdf"));
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only a PDF is reported, naming its file for 10 seconds.
    if (printTo(printer) && printer.outputFormat() == QPrinter::PdfFormat)
        statusBar()->showMessage(tr("Printed to %1").arg(QDir::toNativeSeparators(printer.outputFileName())),
                                 10000);
}

void ViewerWindow::addFromDialog() {
    if (!requireArchive())
        return;
    NewDateDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // accept() lets the dialog close with OK only when stamp() has a value, so it holds one here.
    const QString stamp = *dialog.stamp();
    // From 20030415123000 come the date 20030415 and the time 1230.
    addRecord(QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd")),
              QTime::fromString(stamp.mid(8, 4), QStringLiteral("HHmm")));
}

void ViewerWindow::addColumnsFromDialog() {
    if (!requireArchive())
        return;
    NewColumnsDialog dialog(this);
    // With no box ticked, addColumns does nothing and returns false.
    if (dialog.exec() == QDialog::Accepted)
        addColumns(dialog.chosenNames());
}

} // namespace tilma::smfshow
