#pragma once

#include "question_frame.h"

// The block dialog over a session of block questions: one answer column per block of the current
// field, and Add and Delete for blocks. Answers are stored on OK and with every change of blocks.
namespace tilma::db::ui {

class BlockDialog : public QuestionFrame {
    Q_OBJECT
public:
    BlockDialog(client::Questions session, QWidget* owner);

    void accept() override;

protected:
    void openForm(const QuestionGridModel::Cell& cell) override;

private:
    void addBlock();
    void deleteBlock();
};

} // namespace tilma::db::ui
