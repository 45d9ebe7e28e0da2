/*
 * Presents a question session as a Qt table model in either of two layouts. The constructor copies
 * each question's fixed facts once, and refresh copies the per-slot answers, shown texts and
 * locks. cellAt and indexOf translate between grid positions and (part, question, slot) triples,
 * and every role, flag and edit goes through them. setData hands what was typed to the session and
 * then rereads everything, because the session's checks may change other cells. values_, shown_
 * and locked_ are indexed [slot][question] and hold what the session said at the last refresh.
 */
#include "question_grid_model.h"

#include "dialog_support.h"

#include <QColor>
#include <QFont>

namespace tilma::db::ui {

namespace {

// cellAt and indexOf both depend on this column order within each question's group of three.
constexpr int kPartsPerQuestion = 3; // help, text, answer
// Caption rows have no answer (hasAnswer needs a type below 99), no help button, bold text and
// count as locked.
constexpr int kCaptionType = 99;
const QColor kLockedBackground(0xD8, 0xD8, 0xD8);
const QColor kLockedText(0x80, 0x80, 0x80);

} // namespace

// Two questions share a line only in the line layout and only when the session reports exactly 2
// answer columns; any other count gives one.
QuestionGridModel::QuestionGridModel(client::Questions session, bool byBlocks, QObject* parent)
    : QAbstractTableModel(parent), session_(session), byBlocks_(byBlocks),
      answerColumns_(byBlocks || session.answerColumns() != 2 ? 1 : 2) {
    for (int q = 0; q < session_.questionCount(); ++q) {
        QuestionFacts facts;
        facts.key = session_.key(q);
        facts.text = fromSuite(session_.text(q));
        facts.status = fromSuite(session_.status(q));
        facts.help = session_.help(q);
        facts.type = session_.type(q);
        QStringList items;
        for (const std::string& item : session_.items(q))
            items << fromSuite(item);
        // The answer cell's format is fixed here for the life of the dialog; only values and locks
        // change later.
        facts.format = answerCellFormat(session_.cell(q), session_.maxLength(q), items);
        questions_.push_back(std::move(facts));
    }
    // Fills the answer tables before any view asks for data.
    refresh();
}

void QuestionGridModel::refresh() {
    // The line layout keeps a single slot, so values_ always has at least one row of answers.
    const int slotTotal = byBlocks_ ? session_.slotCount() : 1;
    // slotCount() still reports the old size here, before values_ is reassigned. In the block
    // layout the column count follows the slot count, so a change there needs a model reset rather
    // than dataChanged.
    const bool reshaped = slotTotal != slotCount();
    if (reshaped)
        beginResetModel();
    values_.assign(size_t(slotTotal), std::vector<QString>(questions_.size()));
    shown_ = values_;
    locked_.assign(size_t(slotTotal), std::vector<bool>(questions_.size(), false));
    for (int s = 0; s < slotTotal; ++s)
        for (int q = 0; q < questionCount(); ++q) {
            values_[size_t(s)][size_t(q)] = fromSuite(session_.answer(q, s));
            shown_[size_t(s)][size_t(q)] = fromSuite(session_.shown(q, s));
            locked_[size_t(s)][size_t(q)] = session_.locked(q, s);
        }
    if (reshaped)
        endResetModel();
    else if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QuestionGridModel::Cell QuestionGridModel::cellAt(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    if (byBlocks_) {
        const int q = index.row();
        // In the block layout, columns 0 and 1 are the help button and question text (slot 0), and
        // column 2 + s is the answer of slot s.
        if (index.column() < 2)
            return {index.column() == 0 ? Part::Help : Part::Text, q, 0};
        return {Part::Answer, q, index.column() - 2};
    }
    // With 2 answer columns, row 1 column 4 gives q = 1*2 + 4/3 = 3 and part 4%3 = 1, which is
    // Text. The empty second half of a last line with an odd count yields None.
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
    // With 2 answer columns, the answer of question 3 sits at row 1, column 1*3 + 2 = 5.
    return index(q / answerColumns_, (q % answerColumns_) * kPartsPerQuestion + offset);
}

int QuestionGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Rounds up: 5 questions two to a line give 3 rows.
    return byBlocks_ ? questionCount() : (questionCount() + answerColumns_ - 1) / answerColumns_;
}

int QuestionGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return byBlocks_ ? 2 + slotCount() : kPartsPerQuestion * answerColumns_;
}

CellFormat QuestionGridModel::formatOf(const Cell& cell) const {
    const QuestionFacts& q = question(cell.question);
    switch (cell.part) {
    case Part::Help: // captions, and questions the dialog asks of its own, have no help
        return formatOfKind(q.type == kCaptionType || q.key.empty() ? CellKind::None : CellKind::HelpButton);
    case Part::Text:
        return formatOfKind(CellKind::QuestionText);
    case Part::Answer:
        return q.format;
    default:
        return formatOfKind(CellKind::None);
    }
}

QVariant QuestionGridModel::data(const QModelIndex& index, int role) const {
    const Cell cell = cellAt(index);
    if (cell.part == Part::None)
        return {};
    const QuestionFacts& q = question(cell.question);
    const CellFormat format = formatOf(cell);
    const bool answer = cell.part == Part::Answer && q.hasAnswer();
    // Answer cells take the lock of their own slot; help and text cells count as locked only on
    // captions.
    const bool locked = answer ? isLocked(cell.question, cell.slot) : q.type == kCaptionType;
    switch (role) {
    case FormatRole:
        return QVariant::fromValue(format);
    case LockedRole:
        return locked;
    case Qt::DisplayRole:
        if (cell.part == Part::Text)
            return q.text;
        // Tick-box answers show no text, only their check state.
        if (answer && format.kind != CellKind::Check)
            return shown_[size_t(cell.slot)][size_t(cell.question)];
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
        if (q.type == kCaptionType && cell.part == Part::Text) {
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
    if (cell.part != Part::Answer || !question(cell.question).hasAnswer() ||
        isLocked(cell.question, cell.slot))
        return false;
    QString typed;
    if (role == Qt::CheckStateRole)
        typed = value.value<Qt::CheckState>() == Qt::Checked ? "1" : "0";
    else if (role == Qt::EditRole)
        typed = value.toString();
    else
        return false;
    // Compared after the refresh, so answerEdited fires only when the grid form of the answer
    // really changed.
    const QString before = this->value(cell.question, cell.slot);
    // The session must report 1 for an accepted answer; any other result leaves the model
    // untouched.
    if (session_.typeAnswer(cell.question, cell.slot, toSuite(typed)) != 1)
        return false; // what cannot be read leaves the answer as it was
    // The session's checks may change other answers or locks. This may reset the model if the slot
    // count changed.
    refresh();
    if (this->value(cell.question, cell.slot) != before)
        emit answerEdited(cell.question, cell.slot);
    return true;
}

Qt::ItemFlags QuestionGridModel::flags(const QModelIndex& index) const {
    const Cell cell = cellAt(index);
    if (cell.part == Part::None)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (cell.part == Part::Answer && question(cell.question).hasAnswer() &&
        !isLocked(cell.question, cell.slot)) {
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
    // Blocks are numbered from 1: section 2 is "Block 1".
    return QStringLiteral("Block %1").arg(section - 1);
}

} // namespace tilma::db::ui
