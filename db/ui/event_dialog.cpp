#include "event_dialog.h"

#include "answer_grid.h"
#include "answer_values.h"
#include "dialog_support.h"
#include "help_texts.h"
#include "model_callbacks.h"
#include "question_grid_model.h"
#include "run_context.h"

#include "tilma/platform/message_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tilma::db::ui {

namespace {

constexpr int kEventRowCapacity = 300;
constexpr int kDateType = 5;
constexpr int kEventLevel = 11;
constexpr int kIdColumn = 0;

namespace p = tilma::platform;

std::vector<Question> newEventQuestions(const EventRequest& request) {
    QuestionRow date;
    date.question = request.dateQuestion ? request.dateQuestion : "Date of New Event";
    date.type = kDateType;
    std::vector<Question> questions{makeQuestion(date, {})};
    for (Question& q : loadQuestions(kEventLevel, request.keys, request.count, nullptr))
        questions.push_back(std::move(q));
    return questions;
}

// An answer as AddEvent reads it: dates as date texts, the rest as the question dialog stores it.
QString eventAnswer(const Question& q, const QString& grid) {
    return q.format.kind == CellKind::Date ? dateTextFromGrid(grid) : storedFromGrid(q.format, grid);
}

} // namespace

EventDialog::EventDialog(const EventRequest& request, QWidget* owner) : QDialog(owner), request_(request) {
    setWindowTitle(captionOf(request.caption));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    const OwnerLabel ownerText = ownerLabel(request.level);
    auto* name = new QLabel(ownerText.name, this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    header->addWidget(new QLabel(ownerText.label, this));
    header->addWidget(name, 1);
    layout->addLayout(header);

    eventRows_ = new QStandardItemModel(0, 3, this);
    eventRows_->setHorizontalHeaderLabels({"ID", "Date", "Event"});
    events_ = new QTableView(this);
    events_->setObjectName("eventList");
    events_->setModel(eventRows_);
    events_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    events_->setSelectionBehavior(QAbstractItemView::SelectRows);
    events_->setSelectionMode(QAbstractItemView::SingleSelection);
    events_->verticalHeader()->hide();
    events_->horizontalHeader()->setStretchLastSection(true);
    events_->setColumnWidth(kIdColumn, 50);
    events_->setColumnWidth(1, 110);
    events_->setMinimumSize(480, 150);
    layout->addWidget(events_, 1);

    answerModel_ = new QuestionGridModel(newEventQuestions(request), 1, this);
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
    int height = 2 * answers_->frameWidth();
    for (int row = 0; row < answerModel_->rowCount(); ++row)
        height += answers_->rowHeight(row);
    answers_->setFixedHeight(height);
    clearAnswers();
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
            [this] { showDialogHelp(this, request_.helpReference, kEventDialogHelpTopic); });
    connect(answers_, &AnswerGrid::buttonClicked, this, [this](const QModelIndex& index) {
        const auto cell = answerModel_->cellAt(index);
        if (cell.part == QuestionGridModel::Part::Help)
            showQuestionHelp(this, answerModel_->question(cell.question).row.help);
    });
    connect(answers_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const auto cell = answerModel_->cellAt(index);
                if (cell.part == QuestionGridModel::Part::Answer && cell.question > 0)
                    status_->setText(answerModel_->question(cell.question).status);
            });
    refill();
}

int EventDialog::blockIndex() const {
    return request_.level == 3 ? currentBlocks().active : 0;
}

void EventDialog::refill() {
    eventRows_->removeRows(0, eventRows_->rowCount());
    char row[kEventRowCapacity] = {};
    const std::string source(request_.source);
    const CellFormat date = formatOfKind(CellKind::Date);
    for (int found = TDB_ListEvents(request_.level, blockIndex(), source.c_str(), request_.valueKey, 0, row);
         found == 1; found = TDB_GetNextEvent(row)) {
        const std::string_view text(row);
        const QString shown =
            displayFromGrid(date, gridFromStored(date, fromSuite(std::string(tabItem(text, 1)))));
        QList<QStandardItem*> items{new QStandardItem(fromSuite(std::string(tabItem(text, 0)))),
                                    new QStandardItem(shown),
                                    new QStandardItem(fromSuite(std::string(tabItem(text, 2))))};
        eventRows_->appendRow(items);
    }
    TDB_CloseEvents();
}

void EventDialog::addEvent() {
    answers_->finishEditing();
    const QString date = answerModel_->value(0);
    if (date.isEmpty()) {
        p::messageBox(this, "Please enter a date", "Add Event", p::MB_OK | p::MB_ICONEXCLAMATION);
        return;
    }
    QStringList answers;
    for (int q = 0; q < answerModel_->questionCount(); ++q)
        answers << eventAnswer(answerModel_->question(q), answerModel_->value(q));
    const auto added = db::addEvent(request_.eventType, toSuite(answers.join('\t')));
    if (added && *added != 0) {
        refill();
        clearAnswers();
    }
}

void EventDialog::deleteEvent() {
    const QModelIndex current = events_->currentIndex();
    if (!current.isValid())
        return;
    const std::string id = toSuite(eventRows_->item(current.row(), kIdColumn)->text());
    TDB_DeleteEvent(id.c_str());
    refill();
}

void EventDialog::clearAnswers() {
    for (int q = 0; q < answerModel_->questionCount(); ++q)
        answerModel_->setValue(q, 0, gridFromStored(answerModel_->question(q).format, {}));
}

bool EventDialog::answersTyped() const {
    for (int q = 0; q < answerModel_->questionCount(); ++q)
        if (answerModel_->value(q) != gridFromStored(answerModel_->question(q).format, {}))
            return true;
    return false;
}

void EventDialog::reject() {
    answers_->finishEditing();
    if (answersTyped() && p::messageBox(this, "Are you sure you want to lose this information?",
                                        "TILMA32 Database", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
        return;
    QDialog::reject();
}

} // namespace tilma::db::ui
