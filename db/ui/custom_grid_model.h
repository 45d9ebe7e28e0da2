#pragma once

#include "TILMADB32.h"
#include "cell_format.h"

#include <QAbstractTableModel>

#include <vector>

// The cells of a custom table: texts in rows and columns, formatted by the caller's cell format
// records.
namespace tilma::db::ui {

class CustomGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CustomGridModel(int columns, const QStringList& headers, std::vector<TDB_CellFormat> formats,
                    QObject* parent = nullptr);

    QString value(int row, int column) const { return cells_[size_t(row)][size_t(column)]; }
    void setValue(int row, int column, const QString& value);
    void appendRow();
    // Removes the given rows (0-based, any order).
    void removeRowsAt(std::vector<int> rows);
    // The format of a cell: the last record naming its row (1-based, or -1 for every row) and its
    // column (likewise).
    CellFormat formatAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int columns_;
    QStringList headers_;
    std::vector<TDB_CellFormat> formats_;
    std::vector<std::vector<QString>> cells_; // [row][column]
};

} // namespace tilma::db::ui
