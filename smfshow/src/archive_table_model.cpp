/*
 * Presents ArchiveRecords as a Qt table in which column 0 shows each record's stamp and column c
 * shows value c-1 to two decimals. One row at a time can be edited. beginEdit copies that record's
 * values into editedValues_, and setData keeps in editedTexts_, keyed by column, only the texts
 * that differ from the stored value. finishEdit parses those texts, writes the row back to the
 * file, refreshes the records and emits archiveChanged. openArchive, closeArchive and reload wrap
 * their changes in a model reset, so attached views drop what they hold.
 */
#include "archive_table_model.h"

#include "tilma/archive/record_file.h"
#include "tilma/platform/qt_bridge.h"

#include <QColor>
#include <QLocale>

#include <climits>

namespace tilma::smfshow {

ArchiveTableModel::ArchiveTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ArchiveTableModel::openArchive(const QString& path) {
    // The reset keeps views from reading rows while the records and the edit state are replaced.
    beginResetModel();
    editedRow_ = -1;
    editedTexts_.clear();
    const int code = records_.open(path.toStdString());
    endResetModel();
    return code;
}

void ArchiveTableModel::closeArchive() {
    beginResetModel();
    editedRow_ = -1;
    editedTexts_.clear();
    records_.close();
    endResetModel();
}

int ArchiveTableModel::reload() {
    beginResetModel();
    const int code = records_.refresh();
    // An edit survives a reload only while the file still has that row.
    if (editedRow_ >= records_.count()) {
        editedRow_ = -1;
        editedTexts_.clear();
    }
    endResetModel();
    return code;
}

QString ArchiveTableModel::path() const {
    return QString::fromStdString(records_.path());
}

QStringList ArchiveTableModel::columnNames() const {
    QStringList names;
    for (const std::string& name : records_.header().columnNames)
        names << platform::fromCp1252(QByteArray::fromStdString(name));
    return names;
}

int ArchiveTableModel::rowCount(const QModelIndex& parent) const {
    // Capped at INT_MAX because Qt counts rows as int while a file may hold more records.
    return parent.isValid() ? 0 : int(std::min<long long>(records_.count(), INT_MAX));
}

int ArchiveTableModel::columnCount(const QModelIndex& parent) const {
    // One column more than the archive has, for the stamp; a closed archive shows none.
    return parent.isValid() || !records_.isOpen() ? 0 : records_.columnCount() + 1;
}

QString ArchiveTableModel::valueText(double value) {
    // Without thousands separators: the text is also what an edited cell starts from.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // For example, 1234.5 shows as "1234.50" in a locale that uses a decimal point.
    return locale.toString(value, 'f', 2);
}

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const bool edited = index.row() == editedRow_;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Typed text comes first, then the copied value; only other rows, and column 0 of the
        // edited row, read from the file.
        if (edited && editedTexts_.contains(index.column()))
            return editedTexts_.value(index.column());
        if (edited && index.column() > 0)
            return valueText(editedValues_[std::size_t(index.column() - 1)]);
        archive::Stamp stamp;
        std::span<const double> values;
        if (!records_.record(index.row(), stamp, values))
            return {};
        if (index.column() == 0)
            return QString::fromStdString(displayedStamp(archive::stampText(stamp)));
        return valueText(values[std::size_t(index.column() - 1)]);
    }
    case Qt::BackgroundRole:
        // Every cell of the edited row gets kEditedColour, and all other cells get kLockedColour.
        return QColor::fromRgb(edited ? kEditedColour : kLockedColour);
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                   : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Date and Time");
        const QStringList names = columnNames();
        // A section beyond the header's names gets an empty title.
        return section - 1 < names.size() ? names[section - 1] : QString();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ArchiveTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The stamp column and all other rows stay read only.
    if (index.row() == editedRow_ && index.column() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ArchiveTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Refuses edits outside the edited row and in column 0.
    if (role != Qt::EditRole || index.row() != editedRow_ || index.column() <= 0)
        return false;
    const QString text = value.toString();
    // A cell left as it reads keeps its stored value to the last digit.
    if (text == valueText(editedValues_[std::size_t(index.column() - 1)]))
        editedTexts_.remove(index.column());
    else
        editedTexts_.insert(index.column(), text);
    emit dataChanged(index, index);
    return true;
}

bool ArchiveTableModel::beginEdit(int row) {
    archive::Stamp stamp;
    std::span<const double> values;
    // A row that cannot be read is not made editable, and any edit already under way stays as it
    // was.
    if (!records_.record(row, stamp, values))
        return false;
    editedRow_ = row;
    editedValues_.assign(values.begin(), values.end());
    editedTexts_.clear();
    // Repaints the whole row so its background turns to the edited colour.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

bool ArchiveTableModel::finishEdit(QString& error) {
    // Nothing to write when no row is being edited.
    if (editedRow_ < 0)
        return true;
    std::vector<double> values = editedValues_;
    for (auto it = editedTexts_.cbegin(); it != editedTexts_.cend(); ++it) {
        bool ok = false;
        double value = QLocale().toDouble(it.value().trimmed(), &ok);
        if (!ok)
            value = it.value().trimmed().toDouble(&ok);
        values[std::size_t(it.key() - 1)] = ok ? value : archive::kMissingValue;
    }
    std::string reason;
    // On a failed write the edit stays open with its texts, and `error` carries the reason.
    if (!archive::writeRecordValues(records_.path(), editedRow_, values, &reason)) {
        error = QString::fromStdString(reason);
        return false;
    }
    const int row = editedRow_;
    editedRow_ = -1;
    editedTexts_.clear();
    // Refreshing drops the kept blocks, so the row is read back from the file as written.
    records_.refresh();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit archiveChanged();
    return true;
}

} // namespace tilma::smfshow
