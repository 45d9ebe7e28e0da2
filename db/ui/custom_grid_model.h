#pragma once

#include "cell_format.h"

#include "tilma/db/sessions.h"

#include <QAbstractTableModel>

#include <vector>

// The cells of a custom table over a table session: texts in rows and columns, formatted by the
// caller's cell format records. What the user types goes to the session.
namespace tilma::db::ui {

class CustomGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CustomGridModel(client::Table session, QObject* parent = nullptr);

    client::Table& session() { return session_; }
    QString value(int row, int column) const { return cells_[size_t(row)][size_t(column)]; }
    // Appends an empty row (false for a table of fixed size).
    bool appendRow();
    // Removes the given rows (0-based, any order).
    void removeRowsAt(std::vector<int> rows);
    CellFormat formatAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A cell takes what the user typed when the session can read it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString readCell(int row, int column) const;

    client::Table session_;
    QStringList headers_;
    std::vector<std::vector<QString>> cells_; // [row][column], as the session holds them
};

} // namespace tilma::db::ui
