#pragma once

#include "dialog_requests.h"

#include <QDialog>

class QAction;

// The custom dialog: a free table of texts with a heading and instructions, an Edit menu for the
// clipboard and for rows, stored in the key-value store on OK.
namespace tilma::db::ui {

class AnswerGrid;
class CustomGridModel;

class CustomDialog : public QDialog {
    Q_OBJECT
public:
    CustomDialog(const CustomTableRequest& request, QWidget* owner);

    AnswerGrid* grid() const { return grid_; }
    CustomGridModel* gridModel() const { return model_; }
    // The Edit menu's actions: cut, copy, paste, delete row, insert row.
    QAction* action(const QString& objectName) const;

    void accept() override;

private:
    bool rowsVariable() const { return request_.rows == -2; }
    void insertRow();
    void deleteRows();
    void copy();
    void cut();
    void paste();
    void store();

    CustomTableRequest request_;
    int openedRows_ = 0;
    AnswerGrid* grid_;
    CustomGridModel* model_;
};

} // namespace tilma::db::ui
