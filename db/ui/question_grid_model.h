#pragma once

#include "question.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The grid of the question dialogs: per question a help button, the question text and an answer
// cell. In the question dialog the questions are laid out one per line, or two side by side; in the
// block dialog one per row, with one answer column per block.
namespace tilma::db::ui {

class QuestionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Lines of `answerColumns` (1 or 2) questions each.
    QuestionGridModel(std::vector<Question> questions, int answerColumns, QObject* parent = nullptr);
    // One row per question, one answer column per block title; form questions get a button per block.
    QuestionGridModel(std::vector<Question> questions, const QStringList& blockTitles,
                      QObject* parent = nullptr);

    enum class Part { None, Help, Text, Answer };
    struct Cell {
        Part part = Part::None;
        int question = -1;
        int slot = 0; // the block of an answer cell in the block layout, else 0
    };
    Cell cellAt(const QModelIndex& index) const;
    QModelIndex indexOf(Part part, int question, int slot = 0) const;

    int questionCount() const { return int(questions_.size()); }
    int slotCount() const { return slots_; }
    const Question& question(int q) const { return questions_[size_t(q)]; }
    bool byBlocks() const { return byBlocks_; }
    int answerColumns() const { return answerColumns_; }

    // Grid values (see answer_values.h) of question q in slot s.
    QString value(int q, int s = 0) const { return values_[size_t(s)][size_t(q)]; }
    std::vector<QString> values(int s = 0) const { return values_[size_t(s)]; }
    // Sets a value without reporting it as the user's change.
    void setValue(int q, int s, const QString& value);
    bool isLocked(int q, int s = 0) const { return locked_[size_t(s)][size_t(q)]; }
    void setLocked(int q, int s, bool locked);
    // True for a question whose cell in that slot takes an answer (not a caption or form row).
    bool isAnswerCell(int q) const;
    // The first answer cell without an answer that is not locked, if any.
    std::optional<Cell> firstMissingAnswer() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed an answer.
    void answerEdited(int question, int slot);

private:
    CellFormat formatOf(const Cell& cell) const;

    std::vector<Question> questions_;
    bool byBlocks_ = false;
    int answerColumns_ = 1;
    int slots_ = 1;
    QStringList blockTitles_;
    std::vector<std::vector<QString>> values_; // [slot][question]
    std::vector<std::vector<bool>> locked_;
};

} // namespace tilma::db::ui
