#pragma once

#include "answer_forms.h"
#include "dialog_requests.h"
#include "question_session.h"

#include <string>
#include <vector>

// What the custom dialog edits, without the dialog: a free table of texts kept in a key-value store
// under a key prefix, its cells formatted by the caller's cell format records, stored in one
// transaction (TDB_TableSession in the C interface).
namespace tilma::db {

class TableSession {
public:
    // The table of a request with its stored cells: rows -2 opens with the stored row count and lets
    // rows be added; other row counts are fixed.
    explicit TableSession(const CustomTableRequest& request);

    const std::string& caption() const { return caption_; }
    const std::string& heading() const { return heading_; }
    const std::string& instructions() const { return instructions_; }
    const std::string& helpReference() const { return helpReference_; }
    // The answer-cell width asked for when the session opened (a column is 100 x width twips).
    int cellWidth() const { return cellWidth_; }

    int rows() const { return int(cells_.size()); }
    int columns() const { return columns_; }
    bool rowsVariable() const { return rowsVariable_; }
    bool isCell(int row, int column) const;
    const std::string& columnTitle(int column) const;
    const std::string& cell(int row, int column) const;
    // The format of a cell: the last record naming its row (from 1, or -1 for every row) and its column
    // (likewise): real numbers, a list of the texts of the item records that follow it, or texts of at
    // most 30 characters; a cell no record names takes texts of at most 255.
    AnswerFormat format(int row, int column) const;

    // Puts what the user typed into a cell, in the cell's form (see gridFromTyped; a list cell takes
    // its items only). False, the cell unchanged, when it cannot be read.
    bool type(int row, int column, std::string_view typed);
    // Appends an empty row; false for a table of fixed size.
    bool insertRow();
    void deleteRow(int row);

    // Stores the row and column counts and every cell in one transaction; the cells of rows deleted
    // since the table opened are emptied, so that a table of fixed size does not bring them back.
    Outcome commit();

private:
    int kind_;
    std::string keyPrefix_;
    std::string caption_;
    std::string heading_;
    std::string instructions_;
    std::string helpReference_;
    int cellWidth_;
    int columns_;
    bool rowsVariable_;
    int openedRows_;
    std::vector<std::string> titles_;
    std::vector<TDB_CellFormat> formats_;
    std::vector<std::vector<std::string>> cells_; // [row][column]
};

} // namespace tilma::db

// The session as the C interface hands it out.
struct TDB_TableSession : tilma::db::TableSession {
    using TableSession::TableSession;
};
