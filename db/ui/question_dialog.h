#pragma once

#include "question_frame.h"

// The question dialog of farm and field questions over a question session: one answer per question,
// checked by the current model while the user answers, stored in the farm or field on OK.
namespace tilma::db::ui {

class QuestionDialog : public QuestionFrame {
    Q_OBJECT
public:
    QuestionDialog(client::Questions session, QWidget* owner);

    // OK: the session's checks, then its commit; a refusal or a failed commit keeps the dialog open
    // with what was typed.
    void accept() override;
};

} // namespace tilma::db::ui
