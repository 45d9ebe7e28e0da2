#pragma once

#include "tilma/db/sessions.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The event dialog over an event session: the events of an owner, source and kind stored so far
// (newest first), and the date and answers of a new event, which the current model's AddEvent stores.
namespace tilma::db::ui {

class AnswerGrid;
class QuestionGridModel;

class EventDialog : public QDialog {
    Q_OBJECT
public:
    EventDialog(client::Events session, QWidget* owner);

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

    client::Events session_;
    QTableView* events_;
    QStandardItemModel* eventRows_;
    AnswerGrid* answers_;
    QuestionGridModel* answerModel_;
    QLabel* status_;
};

} // namespace tilma::db::ui
