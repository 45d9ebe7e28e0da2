/*
 * Builds the event dialog: a read-only list of stored events, filled from the session by refill,
 * above an answer grid whose model edits the session's new event. Add asks the session to store
 * that event and, on success, refills the list and refreshes the answer model. Delete removes the
 * selected list row by its index and refills. Add and closing first end any open cell edit so the
 * typed value reaches the session. Closing asks for confirmation when the session reports typed
 * answers.
 */
#include "event_dialog.h"

#include "answer_grid.h"
#include "dialog_support.h"
#include "help_texts.h"
#include "question_grid_model.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tilma::db::ui {

namespace {

namespace p = tilma::platform;

} // namespace

EventDialog::EventDialog(client::Events session, QWidget* owner) : QDialog(owner), session_(session) {
    setWindowTitle(fromSuite(session.caption()));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* name = new QLabel(fromSuite(session.ownerName()), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    header->addWidget(new QLabel(ownerLabel(session.level()), this));
    header->addWidget(name, 1);
    layout->addLayout(header);

    // Three columns fed by refill: the event's ID, its shown date and its name; the view never
    // edits them.
    eventRows_ = new QStandardItemModel(0, 3, this);
    eventRows_->setHorizontalHeaderLabels({"ID", "Date", "Event"});
    events_ = new QTableView(this);
    events_->setObjectName("eventList");
    events_->setModel(eventRows_);
    events_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    events_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single row selection leaves currentIndex as the one row Delete acts on.
    events_->setSelectionMode(QAbstractItemView::SingleSelection);
    events_->verticalHeader()->hide();
    events_->horizontalHeader()->setStretchLastSection(true);
    events_->setColumnWidth(0, 50);
    events_->setColumnWidth(1, 110);
    events_->setMinimumSize(480, 150);
    layout->addWidget(events_, 1);

    // The answer model works on the session's new event, so what is typed there is what add()
    // stores.
    answerModel_ = new QuestionGridModel(session.newEvent(), false, this);
    answers_ = new AnswerGrid(AnswerGrid::TabMode::LeavesGrid, this);
    answers_->setObjectName("newEvent");
    answers_->setModel(answerModel_);
    answers_->verticalHeader()->hide();
    answers_->horizontalHeader()->hide();
    const QFontMetrics metrics(answers_->font());
    answers_->setColumnWidth(0, 34);
    answers_->setColumnWidth(1, 30 * metrics.averageCharWidth());
    answers_->horizontalHeader()->setStretchLastSection(true);
    answers_->resizeRowsToContents();
    // The grid is fixed to its frame plus the sum of its row heights, so every row of the new
    // event shows at once.
    int height = 2 * answers_->frameWidth();
    for (int row = 0; row < answerModel_->rowCount(); ++row)
        height += answers_->rowHeight(row);
    answers_->setFixedHeight(height);
    layout->addWidget(answers_);

    status_ = makeStatusLine(this);
    status_->setText("Enter the date of next event to add");
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("&Add", this);
    auto* remove = new QPushButton("&Delete", this);
    auto* close = new QPushButton("Close", this);
    auto* help = new QPushButton("&Help", this);
    add->setObjectName("add");
    remove->setObjectName("delete");
    close->setObjectName("close");
    help->setObjectName("help");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &EventDialog::addEvent);
    connect(remove, &QPushButton::clicked, this, &EventDialog::deleteEvent);
    connect(close, &QPushButton::clicked, this, &EventDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { showDialogHelp(this, session_.helpReference(), kEventDialogHelpTopic); });
    platform::bindHelpKey(this, help);
    // Help cells open the question's own help; other button cells are ignored in this dialog.
    connect(answers_, &AnswerGrid::buttonClicked, this, [this](const QModelIndex& index) {
        const auto cell = answerModel_->cellAt(index);
        if (cell.part == QuestionGridModel::Part::Help)
            showQuestionHelp(this, answerModel_->question(cell.question).help);
    });
    connect(answers_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const auto cell = answerModel_->cellAt(index);
                // Question 0's answer cell leaves the status line as it is; other answer cells
                // show their question's status text.
                if (cell.part == QuestionGridModel::Part::Answer && cell.question > 0)
                    status_->setText(answerModel_->question(cell.question).status);
            });
    // Filled last, once the list model exists.
    refill();
}

void EventDialog::refill() {
    // The list is emptied first so it matches the session's current events instead of accumulating
    // rows.
    eventRows_->removeRows(0, eventRows_->rowCount());
    for (int e = 0; e < session_.eventCount(); ++e)
        eventRows_->appendRow({new QStandardItem(fromSuite(session_.event(e, TDB_EVENT_ID))),
                               new QStandardItem(fromSuite(session_.event(e, TDB_EVENT_SHOWN_DATE))),
                               new QStandardItem(fromSuite(session_.event(e, TDB_EVENT_NAME)))});
}

void EventDialog::addEvent() {
    // Commits an open editor first; otherwise the last typed cell would not be in the session when
    // add() runs.
    answers_->finishEditing();
    const client::Written added = session_.add();
    // Every outcome keeps the dialog open: a missing date gets a warning with the session's
    // message, a failure the not-written report, and only a stored event refills the list and
    // refreshes the answer grid.
    switch (added.result) {
    case TDB_EVENT_WITHOUT_DATE:
        p::messageBox(this, added.message.c_str(), "Add Event", p::MB_OK | p::MB_ICONEXCLAMATION);
        return;
    case TDB_EVENT_FAILED:
        reportNotWritten(this, "The event could not be stored.", added.message, windowTitle());
        return;
    case TDB_EVENT_ADDED:
        refill();
        answerModel_->refresh();
        return;
    default:
        return; // the model kept the event it had
    }
}

void EventDialog::deleteEvent() {
    const QModelIndex current = events_->currentIndex();
    if (!current.isValid())
        return;
    // The list row is used as the session's event index, which matches because refill appends
    // events in the session's order.
    const client::Written deleted = session_.remove(current.row());
    if (!deleted.done()) {
        reportNotWritten(this, "The event could not be deleted.", deleted.message, windowTitle());
        return;
    }
    // Only a successful delete refills; on failure the list keeps showing the event.
    refill();
}

void EventDialog::reject() {
    answers_->finishEditing();
    // The question is asked only when the session reports typed answers, and any reply but Yes
    // keeps the dialog open.
    if (session_.typed() && p::messageBox(this, "Are you sure you want to lose this information?",
                                          "TILMA32 Database", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
        return;
    QDialog::reject();
}

} // namespace tilma::db::ui
