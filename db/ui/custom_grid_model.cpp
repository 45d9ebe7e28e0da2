/*
 * Mirrors a table session in a Qt table model. The constructor copies the column titles and every
 * cell text out of the session once. After that, cells_ changes only once the session has accepted
 * the same change. Row inserts and deletes go to the session first and reach the views only when
 * it succeeds. An edit is typed into the session, then the cell is read back, so the view shows
 * the session's form of the value. Cell formats are not cached but asked of the session on each
 * FormatRole request.
 */
#include "custom_grid_model.h"

#include "dialog_support.h"

#include <algorithm>

namespace tilma::db::ui {

CustomGridModel::CustomGridModel(client::Table session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
    for (int column = 0; column < session_.columns(); ++column)
        headers_ << fromSuite(session_.columnTitle(column));
    for (int row = 0; row < session_.rows(); ++row) {
        // emplace_back returns the new empty row, so the inner loop fills it in place and the
        // cache ends up [row][column] in the session's order.
        std::vector<QString>& cells = cells_.emplace_back();
        for (int column = 0; column < session_.columns(); ++column)
            cells.push_back(readCell(row, column));
    }
}

QString CustomGridModel::readCell(int row, int column) const {
    return fromSuite(session_.cell(row, column));
}

bool CustomGridModel::appendRow() {
    const int row = rowCount();
    // The session decides first; on refusal no insert is begun, so the view and cells_ keep the
    // session's row count.
    if (!session_.insertRow())
        return false;
    beginInsertRows({}, row, row);
    // The new row holds columnCount() empty strings rather than texts read back from the session.
    cells_.emplace_back(size_t(columnCount()));
    endInsertRows();
    return true;
}

void CustomGridModel::removeRowsAt(std::vector<int> rows) {
    // Deleting from the highest row down keeps lower indexes valid: {1, 3, 1} sorts to {3, 1, 1},
    // unique leaves {3, 1}, and row 3 goes before row 1 shifts anything.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        // A row the session refuses to delete stays in the model, and the remaining rows are still
        // tried.
        if (!session_.deleteRow(row))
            continue;
        beginRemoveRows({}, row, row);
        cells_.erase(cells_.begin() + row);
        endRemoveRows();
    }
}

CellFormat CustomGridModel::formatAt(int row, int column) const {
    int maxLength = 0;
    const int kind = session_.cellKind(row, column, &maxLength);
    QStringList items;
    for (const std::string& item : session_.items(row, column))
        items << fromSuite(item);
    return answerCellFormat(kind, maxLength, items);
}

int CustomGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cells_.size());
}

int CustomGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant CustomGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value(index.row(), index.column());
    case FormatRole:
        return QVariant::fromValue(formatAt(index.row(), index.column()));
    default:
        return {};
    }
}

bool CustomGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    if (!session_.typeCell(index.row(), index.column(), toSuite(value.toString())))
        return false;
    // Reading the cell back instead of keeping the typed text makes the cache equal to what the
    // session holds after parsing the input.
    cells_[size_t(index.row())][size_t(index.column())] = readCell(index.row(), index.column());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CustomGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant CustomGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tilma::db::ui
