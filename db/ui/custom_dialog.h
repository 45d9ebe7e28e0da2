#pragma once

#include "tilma/db/sessions.h"

#include <QDialog>

class QAction;

// The custom dialog over a table session: a free table of texts with a heading and instructions, an
// Edit menu for the clipboard and for rows, stored in the key-value store on OK.
namespace tilma::db::ui {

class AnswerGrid;
class CustomGridModel;

class CustomDialog : public QDialog {
    Q_OBJECT
public:
    CustomDialog(client::Table session, QWidget* owner);

    AnswerGrid* grid() const { return grid_; }
    CustomGridModel* gridModel() const { return model_; }
    // The Edit menu's actions: cut, copy, paste, delete row, insert row.
    QAction* action(const QString& objectName) const;

    // OK: stores the table; a failure shows the driver's message and keeps the dialog open.
    void accept() override;

private:
    void insertRow();
    void deleteRows();
    void copy();
    void cut();
    void paste();

    std::string helpReference_;
    AnswerGrid* grid_;
    CustomGridModel* model_;
};

} // namespace tilma::db::ui
