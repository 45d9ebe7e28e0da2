/*
 * Builds the frame shared by the question dialogs: an owner header, an answer grid, a status line
 * and the Add, Delete, OK, Cancel and Help buttons, with Add and Delete hidden until
 * showBlockButtons. A subclass hands over its grid model through setGridModel, which parents it,
 * replaces any earlier model and sizes the grid. The frame then routes button cells to help or
 * forms and keeps the status line in step with the focused cell or button. storeAnswers runs the
 * session's checks, then its commit, and tells the caller whether the dialog may close.
 */
#include "question_frame.h"

#include "answer_grid.h"
#include "dialog_support.h"
#include "help_texts.h"

#include "tilma/platform/help_key.h"
#include "tilma/platform/message_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace tilma::db::ui {

namespace {

constexpr int kHelpColumnWidth = 34;
constexpr int kQuestionColumnCharacters = 38;
constexpr int kAnswerMargin = 14;
constexpr double kMostOfTheScreen = 0.6;

} // namespace

QuestionFrame::QuestionFrame(client::Questions session, QWidget* owner)
    : QDialog(owner), helpReference_(session.helpReference()),
      cellWidth_(session.cellWidth() > 0 ? session.cellWidth() : 15) {
    setWindowTitle(fromSuite(session.caption()));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* ownerName = new QLabel(fromSuite(session.ownerName()), this);
    ownerName->setObjectName("ownerName");
    QFont bold = ownerName->font();
    bold.setBold(true);
    ownerName->setFont(bold);
    header->addWidget(icon);
    header->addSpacing(8);
    header->addWidget(new QLabel(ownerLabel(session.level()), this));
    header->addWidget(ownerName, 1);
    layout->addLayout(header);

    grid_ = new AnswerGrid(AnswerGrid::TabMode::LeavesGrid, this);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);
    status_ = makeStatusLine(this);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton("&Add", this);
    delete_ = new QPushButton("&Delete", this);
    ok_ = new QPushButton("OK", this);
    cancel_ = new QPushButton("Cancel", this);
    help_ = new QPushButton("&Help", this);
    for (auto [button, name] : {std::pair{add_, "add"}, std::pair{delete_, "delete"}, std::pair{ok_, "ok"},
                                std::pair{cancel_, "cancel"}, std::pair{help_, "help"}})
        button->setObjectName(name);
    ok_->setDefault(true);
    add_->hide();
    delete_->hide();
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    // Only OK, Cancel and Help get the filter, so only their focus changes the status line.
    for (QPushButton* button : {ok_, cancel_, help_}) {
        buttons->addWidget(button);
        button->installEventFilter(this);
    }
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this,
            [this] { showDialogHelp(this, helpReference_, kQuestionDialogHelpTopic); });
    platform::bindHelpKey(this, help_);
    connect(grid_, &AnswerGrid::buttonClicked, this, &QuestionFrame::buttonClicked);
    // Tab runs from the grid to OK, Cancel and Help; Add and Delete are left out of this chain.
    setTabOrder(grid_, ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, help_);
}

void QuestionFrame::setGridModel(QuestionGridModel* model) {
    QuestionGridModel* old = model_;
    QItemSelectionModel* oldSelection = grid_->selectionModel();
    model_ = model;
    // The frame becomes the model's parent, so the model is deleted with the dialog.
    model_->setParent(this);
    grid_->setModel(model_);
    // setModel gives the view a new selection model without deleting the old one, so the old
    // selection model is deleted here, then the old model.
    delete oldSelection;
    delete old;
    grid_->horizontalHeader()->setVisible(model_->byBlocks());
    // Connected on the new selection model each time, since the old one and its connection are
    // gone.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &QuestionFrame::currentCellChanged);
    fitGrid();
}

void QuestionFrame::fitGrid() {
    const QFontMetrics metrics(grid_->font());
    const int answerWidth = cellWidth_ * metrics.averageCharWidth() + kAnswerMargin;
    const int textWidth = kQuestionColumnCharacters * metrics.averageCharWidth();
    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        // By blocks, column 0 is help, 1 the question text and every later column an answer;
        // otherwise columns repeat help, text, answer in threes, so column 4 is a text column.
        const int part = model_->byBlocks() ? std::min(column, 2) : column % 3;
        const int columnWidth = part == 0 ? kHelpColumnWidth : part == 1 ? textWidth : answerWidth;
        grid_->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    grid_->resizeRowsToContents();
    int height = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        height += grid_->rowHeight(row);
    if (grid_->horizontalHeader()->isVisible())
        height += grid_->horizontalHeader()->sizeHint().height();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The grid may take at most kMostOfTheScreen of the screen's available height, or 600 pixels
    // with no screen.
    const int most = screen ? int(screen->availableGeometry().height() * kMostOfTheScreen) : 600;
    const int frame = 2 * grid_->frameWidth();
    // Room for the scroll bar only when the questions do not all fit.
    const int scrollBar = height + frame > most ? grid_->verticalScrollBar()->sizeHint().width() : 0;
    // Example: rows summing 900 with frame 2 on a screen giving most 600: 902 exceeds 600, so the
    // scroll bar width is added and the minimum height is 600.
    grid_->setMinimumSize(width + frame + scrollBar, std::min(height + frame, most));
}

void QuestionFrame::showBlockButtons() {
    add_->show();
    delete_->show();
}

bool QuestionFrame::storeAnswers() {
    client::Questions& session = model_->session();
    // A refusal shows its message and, when it names a question, moves the cursor to that
    // question's answer slot; nothing is committed.
    if (const auto refusal = session.check()) {
        platform::messageBox(this, refusal->message.c_str(), toSuite(windowTitle()).c_str(),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        if (refusal->question >= 0) {
            grid_->setCurrentIndex(
                model_->indexOf(QuestionGridModel::Part::Answer, refusal->question, refusal->slot));
            grid_->setFocus();
        }
        return false;
    }
    const client::Written stored = session.commit();
    // A failed commit reports the driver's message and keeps the dialog open, as a refusal does.
    if (!stored.done()) {
        reportNotWritten(this, "The answers could not be stored.", stored.message, windowTitle());
        return false;
    }
    return true;
}

void QuestionFrame::buttonClicked(const QModelIndex& index) {
    const QuestionGridModel::Cell cell = model_->cellAt(index);
    if (cell.part == QuestionGridModel::Part::Help)
        showQuestionHelp(this, model_->question(cell.question).help);
    else if (cell.part == QuestionGridModel::Part::Answer)
        openForm(cell);
}

void QuestionFrame::currentCellChanged(const QModelIndex& current) {
    const QuestionGridModel::Cell cell = model_->cellAt(current);
    // Only answer cells change the status text; other cells leave the last one showing.
    if (cell.part == QuestionGridModel::Part::Answer)
        status_->setText(model_->question(cell.question).status);
}

bool QuestionFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == ok_)
            status_->setText("Click to continue.");
        else if (watched == cancel_)
            status_->setText("Click to cancel.");
        else if (watched == help_)
            status_->setText("Click for Help.");
    }
    // The event is passed on, so the buttons still handle their focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace tilma::db::ui
