#include "block_dialog.h"

#include "answer_grid.h"
#include "answer_values.h"
#include "dialog_requests.h"
#include "dialog_support.h"
#include "model_callbacks.h"
#include "run_context.h"

#include "tilma/platform/message_box.h"

#include <QPushButton>

namespace tilma::db::ui {

namespace {

constexpr int kBlockLevel = 3;

// Makes each block active in turn and gives it back as it was.
template <typename Visit> void forEachBlock(Visit visit) {
    BlockList& blocks = currentBlocks();
    const int active = blocks.active;
    for (int b = 0; b < int(blocks.ids.size()); ++b) {
        blocks.active = b;
        visit(b);
    }
    blocks.active = active;
}

} // namespace

BlockDialog::BlockDialog(const QuestionRequest& request, QWidget* owner)
    : QuestionFrame(captionOf(request.title), request.helpReference, dialogLayout().cellWidth, owner),
      request_(request) {
    setObjectName("blockDialog");
    const OwnerLabel field = ownerLabel(kBlockLevel);
    setOwner(field.label, field.name);
    showBlockButtons();
    connect(addButton(), &QPushButton::clicked, this, &BlockDialog::addBlock);
    connect(deleteButton(), &QPushButton::clicked, this, &BlockDialog::deleteBlock);
    if (currentBlocks().ids.empty())
        db::addBlock();
    if (request_.answers)
        request_.answers[0] = '\0';
    rebuild();
}

void BlockDialog::rebuild() {
    const auto& ids = currentBlocks().ids;
    QStringList titles;
    for (size_t b = 0; b < ids.size(); ++b)
        titles << QStringLiteral("Block %1").arg(b + 1);
    auto* model = new QuestionGridModel(
        loadQuestions(kBlockLevel, request_.keys, request_.count, request_.hints), titles);
    forEachBlock([&](int b) {
        for (int q = 0; q < model->questionCount(); ++q)
            model->setValue(q, b, storedAnswer(kBlockLevel, model->question(q)));
    });
    setGridModel(model);
}

void BlockDialog::storeAnswers() {
    grid()->finishEditing();
    QuestionGridModel* model = gridModel();
    forEachBlock([&](int b) {
        if (b >= model->slotCount())
            return;
        for (int q = 0; q < model->questionCount(); ++q) {
            const Question& question = model->question(q);
            if (question.hasAnswer() && !question.row.key.empty())
                TDB_SetInfo(kBlockLevel, question.row.key.c_str(),
                            toSuite(storedFromGrid(question.format, model->value(q, b))).c_str());
        }
    });
}

void BlockDialog::addBlock() {
    storeAnswers();
    db::addBlock();
    rebuild();
}

void BlockDialog::deleteBlock() {
    const QuestionGridModel::Cell cell = gridModel()->cellAt(grid()->currentIndex());
    const auto& ids = currentBlocks().ids;
    if (cell.part != QuestionGridModel::Part::Answer || cell.slot >= int(ids.size()))
        return;
    const std::string block = ids[size_t(cell.slot)];
    storeAnswers();
    db::deleteBlock(block);
    rebuild();
}

void BlockDialog::openForm(const QuestionGridModel::Cell& cell) {
    const std::string& name = gridModel()->question(cell.question).row.key;
    if (TDB_SetActiveBlock(cell.slot) != 1)
        return;
    if (const auto error = callForm(name, this, activeBlockID()))
        platform::messageBox(this, error->c_str(), name.c_str(),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
}

void BlockDialog::accept() {
    grid()->finishEditing();
    if (request_.flags & kEveryQuestionMustBeAnswered) {
        if (const auto missing = gridModel()->firstMissingAnswer()) {
            reportMissingAnswer(*missing);
            return;
        }
    }
    storeAnswers();
    QuestionFrame::accept();
}

} // namespace tilma::db::ui
