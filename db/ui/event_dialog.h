#pragma once

#include "dialog_requests.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The event dialog: the events of an owner, source and kind stored so far (newest first), and the
// date and answers of a new event, which the current model's AddEvent stores.
namespace tilma::db::ui {

class AnswerGrid;
class QuestionGridModel;

class EventDialog : public QDialog {
    Q_OBJECT
public:
    EventDialog(const EventRequest& request, QWidget* owner);

    QTableView* eventGrid() const { return events_; }
    AnswerGrid* answerGrid() const { return answers_; }
    QuestionGridModel* answerModel() const { return answerModel_; }
    QLabel* statusLine() const { return status_; }

    // Close, Escape and the window's close button: asks first when answers would be lost.
    void reject() override;

private:
    void refill();
    void addEvent();
    void deleteEvent();
    void clearAnswers();
    bool answersTyped() const;
    int blockIndex() const;

    EventRequest request_;
    QTableView* events_;
    QStandardItemModel* eventRows_;
    AnswerGrid* answers_;
    QuestionGridModel* answerModel_;
    QLabel* status_;
};

} // namespace tilma::db::ui
