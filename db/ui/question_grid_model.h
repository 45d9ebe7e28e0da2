#pragma once

#include "cell_format.h"

#include "tilma/db/sessions.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The grid of the question dialogs over a question session: per question a help button, the question
// text and an answer cell. Farm and field questions are laid out one per line, or two side by side;
// block questions one per row, with one answer column per block. What the user types goes to the
// session, which keeps the answers and lets the model check them.
namespace tilma::db::ui {

// What the grid shows of a question; it does not change while the dialog is open.
struct QuestionFacts {
    std::string key;
    QString text;   // the question, its hint, and for dates how to get the calendar
    QString status; // the status line while its answer cell has the focus
    std::string help;
    int type = 99;
    CellFormat format; // of its answer cells

    bool hasAnswer() const { return type < 99; }
};

class QuestionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // byBlocks: one row per question and one answer column per slot of the session; otherwise lines
    // of the session's answer columns (1 or 2) questions each.
    QuestionGridModel(client::Questions session, bool byBlocks, QObject* parent = nullptr);

    enum class Part { None, Help, Text, Answer };
    struct Cell {
        Part part = Part::None;
        int question = -1;
        int slot = 0; // the block of an answer cell in the block layout, else 0
    };
    Cell cellAt(const QModelIndex& index) const;
    QModelIndex indexOf(Part part, int question, int slot = 0) const;

    client::Questions& session() { return session_; }
    int questionCount() const { return int(questions_.size()); }
    int slotCount() const { return int(values_.size()); }
    const QuestionFacts& question(int q) const { return questions_[size_t(q)]; }
    bool byBlocks() const { return byBlocks_; }
    int answerColumns() const { return answerColumns_; }

    // The answer of question q in slot s, in grid form.
    QString value(int q, int s = 0) const { return values_[size_t(s)][size_t(q)]; }
    bool isLocked(int q, int s = 0) const { return locked_[size_t(s)][size_t(q)]; }
    // Reads every answer and lock from the session again (after the session changed them).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // An answer cell takes what the user typed (EditRole) or ticked (CheckStateRole) when the session
    // can read it; the session's model checks may change other cells too.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed an answer.
    void answerEdited(int question, int slot);

private:
    CellFormat formatOf(const Cell& cell) const;

    client::Questions session_;
    bool byBlocks_;
    int answerColumns_ = 1;
    std::vector<QuestionFacts> questions_;
    std::vector<std::vector<QString>> values_; // [slot][question], grid form
    std::vector<std::vector<QString>> shown_;
    std::vector<std::vector<bool>> locked_;
};

} // namespace tilma::db::ui
