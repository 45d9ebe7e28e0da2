#include "question_dialog.h"

#include "answer_grid.h"
#include "answer_values.h"
#include "dialog_requests.h"
#include "dialog_support.h"
#include "model_callbacks.h"
#include "statement.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

namespace tilma::db::ui {

QuestionDialog::QuestionDialog(const QuestionRequest& request, QWidget* owner)
    : QuestionFrame(captionOf(request.title), request.helpReference, dialogLayout().cellWidth, owner),
      request_(request) {
    setObjectName("questionDialog");
    const OwnerLabel owner_ = ownerLabel(request.level);
    setOwner(owner_.label, owner_.name);
    auto* model =
        new QuestionGridModel(loadQuestions(request.level, request.keys, request.count, request.hints),
                              dialogLayout().answerColumns);
    for (int q = 0; q < model->questionCount(); ++q)
        model->setValue(q, 0, storedAnswer(request.level, model->question(q)));
    setGridModel(model);
    if (request_.answers)
        request_.answers[0] = '\0';
    checkStatus();
    connect(model, &QuestionGridModel::answerEdited, this, &QuestionDialog::checkStatus);
}

void QuestionDialog::checkStatus() {
    QuestionGridModel* model = gridModel();
    const auto check =
        db::checkStatus(request_.flags, answerText(model->values()), model->questionCount(), 0);
    if (!check || check->result == 0)
        return;
    for (int q = 0; q < model->questionCount(); ++q) {
        const int32_t state = check->states[size_t(q)];
        if (state & TDB_QUESTION_DISABLE)
            model->setLocked(q, 0, true);
        if (state & TDB_QUESTION_ENABLE)
            model->setLocked(q, 0, false);
        if (state & TDB_QUESTION_WRITE_ANSWER)
            model->setValue(q, 0, fromSuite(std::string(tabItem(check->answers, q))));
    }
}

void QuestionDialog::accept() {
    grid()->finishEditing();
    QuestionGridModel* model = gridModel();
    if (request_.flags != 0) {
        if (request_.flags & kEveryQuestionMustBeAnswered) {
            if (const auto missing = model->firstMissingAnswer()) {
                reportMissingAnswer(*missing);
                return;
            }
        }
        if (const auto message = checkRange(request_.flags, answerText(model->values()))) {
            platform::messageBox(this, message->c_str(), toSuite(windowTitle()).c_str(),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return;
        }
    }
    std::string answers;
    for (int q = 0; q < model->questionCount(); ++q) {
        const Question& question = model->question(q);
        const std::string value = toSuite(storedFromGrid(question.format, model->value(q)));
        // Captions and form questions have no answer column to store into.
        if (question.hasAnswer() && !question.row.key.empty())
            TDB_SetInfo(request_.level, question.row.key.c_str(), value.c_str());
        answers += value + '\t';
    }
    if (request_.answers)
        platform::copyBounded(request_.answers, kAnswerTextCapacity, answers);
    QuestionFrame::accept();
}

} // namespace tilma::db::ui
