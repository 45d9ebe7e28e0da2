#include "custom_grid_model.h"

#include "dialog_support.h"

#include <algorithm>
#include <cstring>

namespace tilma::db::ui {

namespace {

constexpr int kRealCells = 3;
constexpr int kListCells = 7;
constexpr int kListItem = 1007;
constexpr int kWholeRowOrColumn = -1;
constexpr int kFormattedTextLength = 30;
constexpr int kStoredValueLength = 255; // what the store's value column holds

QString recordText(const TDB_CellFormat& record) {
    return fromSuite(std::string(record.text, strnlen(record.text, sizeof record.text)));
}

bool names(int32_t wanted, int actual) {
    return wanted == kWholeRowOrColumn || wanted == actual;
}

} // namespace

CustomGridModel::CustomGridModel(int columns, const QStringList& headers, std::vector<TDB_CellFormat> formats,
                                 QObject* parent)
    : QAbstractTableModel(parent), columns_(std::max(columns, 0)), headers_(headers),
      formats_(std::move(formats)) {}

void CustomGridModel::setValue(int row, int column, const QString& value) {
    cells_[size_t(row)][size_t(column)] = value;
    emit dataChanged(index(row, column), index(row, column));
}

void CustomGridModel::appendRow() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    cells_.emplace_back(size_t(columns_));
    endInsertRows();
}

void CustomGridModel::removeRowsAt(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows({}, row, row);
        cells_.erase(cells_.begin() + row);
        endRemoveRows();
    }
}

CellFormat CustomGridModel::formatAt(int row, int column) const {
    CellFormat format = formatOfKind(CellKind::Text);
    format.maxLength = kStoredValueLength;
    for (size_t i = 0; i < formats_.size(); ++i) {
        const TDB_CellFormat& record = formats_[i];
        if (record.type == kListItem || !names(record.row, row + 1) || !names(record.column, column + 1))
            continue;
        format = CellFormat{};
        if (record.type == kRealCells) {
            format.kind = CellKind::Real;
        } else if (record.type == kListCells) {
            format.kind = CellKind::List;
            for (size_t item = i + 1; item < formats_.size() && formats_[item].type == kListItem; ++item)
                format.items << recordText(formats_[item]);
        } else {
            format.kind = CellKind::Text;
            format.maxLength = kFormattedTextLength;
        }
    }
    return format;
}

int CustomGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cells_.size());
}

int CustomGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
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
    setValue(index.row(), index.column(), value.toString());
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
