#pragma once

#include "dialog_requests.h"
#include "question_frame.h"

// The block dialog: the block questions of the current field with one answer column per block, and
// Add and Delete for blocks. Answers are stored block by block on OK and before blocks change.
namespace tilma::db::ui {

class BlockDialog : public QuestionFrame {
    Q_OBJECT
public:
    BlockDialog(const QuestionRequest& request, QWidget* owner);

    void accept() override;

protected:
    void openForm(const QuestionGridModel::Cell& cell) override;

private:
    // Reads the blocks and their answers into a new grid.
    void rebuild();
    void storeAnswers();
    void addBlock();
    void deleteBlock();

    QuestionRequest request_;
};

} // namespace tilma::db::ui
