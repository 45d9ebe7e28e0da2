#pragma once

#include "question_grid_model.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The window of the question and block dialogs over a question session: the owner's label and name,
// the grid of questions, a status line, OK, Cancel and Help, and Add and Delete for blocks.
namespace tilma::db::ui {

class AnswerGrid;

class QuestionFrame : public QDialog {
    Q_OBJECT
public:
    QuestionFrame(client::Questions session, QWidget* owner);

    AnswerGrid* grid() const { return grid_; }
    QuestionGridModel* gridModel() const { return model_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }

protected:
    // Puts a new grid model in place (the frame takes it) and fits the grid around it.
    void setGridModel(QuestionGridModel* model);
    void showBlockButtons();
    // OK's work: the session's checks (a refusal is shown, with the focus on a missing answer), then
    // its commit (a failure shows the driver's message). True when the answers were stored.
    bool storeAnswers();

    // A form button of a block was pressed.
    virtual void openForm(const QuestionGridModel::Cell& /*cell*/) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(const QModelIndex& index);
    void currentCellChanged(const QModelIndex& current);
    void fitGrid();

    std::string helpReference_;
    int cellWidth_;
    AnswerGrid* grid_;
    QuestionGridModel* model_ = nullptr;
    QLabel* status_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    QPushButton* add_;
    QPushButton* delete_;
};

} // namespace tilma::db::ui
