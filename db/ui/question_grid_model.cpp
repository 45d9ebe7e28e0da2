#include "question_grid_model.h"

#include "answer_values.h"

#include <QColor>
#include <QFont>

namespace tilma::db::ui {

namespace {

constexpr int kPartsPerQuestion = 3; // help, text, answer
const QColor kLockedBackground(0xD8, 0xD8, 0xD8);
const QColor kLockedText(0x80, 0x80, 0x80);

} // namespace

QuestionGridModel::QuestionGridModel(std::vector<Question> questions, int answerColumns, QObject* parent)
    : QAbstractTableModel(parent), questions_(std::move(questions)),
      answerColumns_(answerColumns == 2 ? 2 : 1) {
    values_.assign(1, std::vector<QString>(questions_.size()));
    locked_.assign(1, std::vector<bool>(questions_.size(), false));
}

QuestionGridModel::QuestionGridModel(std::vector<Question> questions, const QStringList& blockTitles,
                                     QObject* parent)
    : QAbstractTableModel(parent), questions_(std::move(questions)), byBlocks_(true),
      slots_(int(blockTitles.size())), blockTitles_(blockTitles) {
    values_.assign(size_t(slots_), std::vector<QString>(questions_.size()));
    locked_.assign(size_t(slots_), std::vector<bool>(questions_.size(), false));
}

QuestionGridModel::Cell QuestionGridModel::cellAt(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    if (byBlocks_) {
        const int q = index.row();
        if (index.column() < 2)
            return {index.column() == 0 ? Part::Help : Part::Text, q, 0};
        return {Part::Answer, q, index.column() - 2};
    }
    const int q = index.row() * answerColumns_ + index.column() / kPartsPerQuestion;
    if (q >= questionCount())
        return {};
    const Part parts[] = {Part::Help, Part::Text, Part::Answer};
    return {parts[index.column() % kPartsPerQuestion], q, 0};
}

QModelIndex QuestionGridModel::indexOf(Part part, int q, int slot) const {
    const int offset = part == Part::Help ? 0 : part == Part::Text ? 1 : 2;
    if (byBlocks_)
        return index(q, part == Part::Answer ? 2 + slot : offset);
    return index(q / answerColumns_, (q % answerColumns_) * kPartsPerQuestion + offset);
}

void QuestionGridModel::setValue(int q, int s, const QString& value) {
    values_[size_t(s)][size_t(q)] = value;
    const QModelIndex cell = indexOf(Part::Answer, q, s);
    emit dataChanged(cell, cell);
}

void QuestionGridModel::setLocked(int q, int s, bool locked) {
    locked_[size_t(s)][size_t(q)] = locked;
    const QModelIndex cell = indexOf(Part::Answer, q, s);
    emit dataChanged(cell, cell);
}

bool QuestionGridModel::isAnswerCell(int q) const {
    return question(q).hasAnswer();
}

std::optional<QuestionGridModel::Cell> QuestionGridModel::firstMissingAnswer() const {
    for (int s = 0; s < slots_; ++s)
        for (int q = 0; q < questionCount(); ++q)
            if (isAnswerCell(q) && !isLocked(q, s) && value(q, s).isEmpty())
                return Cell{Part::Answer, q, s};
    return std::nullopt;
}

int QuestionGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return byBlocks_ ? questionCount() : (questionCount() + answerColumns_ - 1) / answerColumns_;
}

int QuestionGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return byBlocks_ ? 2 + slots_ : kPartsPerQuestion * answerColumns_;
}

CellFormat QuestionGridModel::formatOf(const Cell& cell) const {
    const Question& q = question(cell.question);
    switch (cell.part) {
    case Part::Help: // captions, and questions the dialog asks of its own, have no help
        return formatOfKind(q.row.type == kCaptionType || q.row.key.empty() ? CellKind::None
                                                                            : CellKind::HelpButton);
    case Part::Text:
        return formatOfKind(CellKind::QuestionText);
    case Part::Answer:
        if (q.isForm() && byBlocks_)
            return formatOfKind(CellKind::FormButton);
        return q.format;
    default:
        return formatOfKind(CellKind::None);
    }
}

QVariant QuestionGridModel::data(const QModelIndex& index, int role) const {
    const Cell cell = cellAt(index);
    if (cell.part == Part::None)
        return {};
    const Question& q = question(cell.question);
    const CellFormat format = formatOf(cell);
    const bool answer = cell.part == Part::Answer && q.hasAnswer();
    const bool locked = answer ? isLocked(cell.question, cell.slot) : q.row.type == kCaptionType;
    switch (role) {
    case FormatRole:
        return QVariant::fromValue(format);
    case LockedRole:
        return locked;
    case Qt::DisplayRole:
        if (cell.part == Part::Text)
            return q.text;
        if (answer && format.kind != CellKind::Check)
            return displayFromGrid(format, value(cell.question, cell.slot));
        return {};
    case Qt::EditRole:
        return answer ? QVariant(value(cell.question, cell.slot)) : QVariant();
    case Qt::CheckStateRole:
        if (answer && format.kind == CellKind::Check)
            return value(cell.question, cell.slot) == "1" ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        return cell.part == Part::Help || cell.part == Part::Text ? QVariant(q.status) : QVariant();
    case Qt::FontRole:
        if (q.row.type == kCaptionType && cell.part == Part::Text) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return answer && locked ? QVariant(kLockedBackground) : QVariant();
    case Qt::ForegroundRole:
        return answer && locked ? QVariant(kLockedText) : QVariant();
    default:
        return {};
    }
}

bool QuestionGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const Cell cell = cellAt(index);
    if (cell.part != Part::Answer || !isAnswerCell(cell.question) || isLocked(cell.question, cell.slot))
        return false;
    QString grid;
    if (role == Qt::CheckStateRole)
        grid = value.value<Qt::CheckState>() == Qt::Checked ? "1" : "0";
    else if (role == Qt::EditRole)
        grid = value.toString();
    else
        return false;
    if (grid == this->value(cell.question, cell.slot))
        return true;
    setValue(cell.question, cell.slot, grid);
    emit answerEdited(cell.question, cell.slot);
    return true;
}

Qt::ItemFlags QuestionGridModel::flags(const QModelIndex& index) const {
    const Cell cell = cellAt(index);
    if (cell.part == Part::None)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (cell.part == Part::Answer && isAnswerCell(cell.question) && !isLocked(cell.question, cell.slot)) {
        const CellFormat format = formatOf(cell);
        if (format.editable())
            flags |= Qt::ItemIsEditable;
        if (format.kind == CellKind::Check)
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant QuestionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !byBlocks_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QString();
    if (section == 1)
        return QStringLiteral("Question");
    return blockTitles_.value(section - 2);
}

} // namespace tilma::db::ui
