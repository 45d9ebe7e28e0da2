#pragma once

#include "archive_records.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <vector>

// The grid's rows over the archive file: column 0 the record's time stamp, columns 1 to c its values.
// Rows are read from the file only when the view asks for them (what is on screen), so opening an
// archive of any length is immediate. Every row is locked on grey except the one being edited, whose
// cells are white and take text; leaving it writes it back to the file.
namespace tilma::smfshow {

class ArchiveTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The colours of locked rows and of the row being edited.
    static constexpr unsigned kLockedColour = 0xC0C0C0;
    static constexpr unsigned kEditedColour = 0xFFFFFF;
    // The range a value cell takes.
    static constexpr double kLargestValue = 9999999.99;

    explicit ArchiveTableModel(QObject* parent = nullptr);

    // Shows the archive at `path`, replacing what was shown: archive::kArchiveOk or a code of
    // archive_file.h (and then nothing is shown). An edit in progress is dropped.
    int openArchive(const QString& path);
    void closeArchive();
    // Reads the file's header and count again and shows its rows afresh, after the file changed.
    int reload();
    const ArchiveRecords& records() const { return records_; }
    QString path() const;
    // The column names from the file's header.
    QStringList columnNames() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes a cell's text for the row being edited.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The row being edited, -1 when none.
    int editedRow() const { return editedRow_; }
    // Unlocks `row` for editing. False when the row cannot be read.
    bool beginEdit(int row);
    // Writes the row being edited back and locks it; true as well when no row is being edited.
    // A cell whose text is not a number is stored as -9999. When the file cannot be written the
    // row stays in edit with its texts, the file stays as it was, and `error` says why.
    bool finishEdit(QString& error);

    // How a value reads in a cell.
    static QString valueText(double value);

signals:
    // The file was written: an edited row went back to it.
    void archiveChanged();

private:
    ArchiveRecords records_;
    int editedRow_ = -1;
    std::vector<double> editedValues_; // the edited row's values as read
    QHash<int, QString> editedTexts_;  // cell texts the user changed, by column
};

} // namespace tilma::smfshow
