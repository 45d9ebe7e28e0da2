#pragma once

#include "dialog_requests.h"
#include "question_frame.h"

// The question dialog of farm and field questions: one answer per question, checked by the current
// model while the user answers and stored in the farm or field on OK.
namespace tilma::db::ui {

class QuestionDialog : public QuestionFrame {
    Q_OBJECT
public:
    QuestionDialog(const QuestionRequest& request, QWidget* owner);

    void accept() override;

private:
    // Lets the model lock, unlock and rewrite answer cells.
    void checkStatus();

    QuestionRequest request_;
};

} // namespace tilma::db::ui
