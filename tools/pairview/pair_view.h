#pragma once

#include "tilma/host/match_table.h"

#include <QMainWindow>

#include <string>

class QTableWidget;

// PAIRVIEW: shows the column pairs of a match file (.MCH), the pairing a weather transfer keeps for
// an archive: which data-source column fills which archive column.
namespace tilma::tools {

// Reads a match file; false with `why` when it cannot be read or is not a whole, sound match file.
bool readMatchFile(const std::string& path, host::MatchTable& table, std::string& why);

class PairWindow : public QMainWindow {
    Q_OBJECT
public:
    PairWindow(const QString& path, const host::MatchTable& table, QWidget* parent = nullptr);
    QTableWidget* pairs() const { return pairs_; }

private:
    QTableWidget* pairs_;
};

} // namespace tilma::tools
