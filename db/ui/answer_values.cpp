/*
 * Converts answers between their stored, grid and display forms, and reads what a user typed into
 * grid form, with nullopt for input that cannot be read. Dates go through QDate with the C locale,
 * so month names and the decimal point do not depend on the system locale. gridFromTyped tries
 * each typed date form in turn before it accepts text that is already in grid form. answerFormat
 * turns a numeric answer type and its parameter into a CellFormat.
 */
#include "answer_values.h"

#include "statement.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace tilma::db::ui {

namespace {

constexpr QChar kStoredApostrophe(0x00B4); // the acute accent, 0xB4 in the suite's texts
const QString kGridDateForm = QStringLiteral("MMddyyyy");
const QString kShownDateForm = QStringLiteral("d MMM yyyy");
const QString kTimeForm = QStringLiteral("HH:mm");

// The forms a user may type a date in: day first, as the dialogs show them.
const QStringList& typedDateForms() {
    // The first form that parses wins, so "07/04/2014" reads as 7 April, day first.
    static const QStringList forms = {"d MMM yyyy", "d/M/yyyy", "d.M.yyyy",
                                      "d-M-yyyy",   "yyyy-M-d", "d MMMM yyyy"};
    return forms;
}

QString number(double value, int decimals) {
    // With a negative decimals value, up to 15 significant digits are shown and trailing zeros are
    // dropped, so 2.50 gives "2.5".
    return decimals >= 0 ? QString::number(value, 'f', decimals) : QString::number(value, 'g', 15);
}

std::optional<QString> typedNumber(const CellFormat& format, const QString& typed) {
    bool ok = false;
    double value = QLocale::c().toDouble(typed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (format.bounded())
        value = std::clamp(value, format.minimum, format.maximum);
    if (format.kind == CellKind::Whole)
        return QString::number(std::llround(value));
    return number(value, format.decimals);
}

// A stored time: "HH:MM[:SS]" alone or after a date.
QString gridTime(const QString& stored) {
    // The last space-separated part is taken, so "2014/04/07 13:45:10" gives "13:45:10" and
    // left(5) gives "13:45"; text that cannot be read is returned unchanged.
    const QString time = stored.section(' ', -1);
    const QTime parsed = QTime::fromString(time.left(5), kTimeForm);
    return parsed.isValid() ? parsed.toString(kTimeForm) : stored;
}

} // namespace

bool CellFormat::editable() const {
    switch (kind) {
    case CellKind::Text:
    case CellKind::Whole:
    case CellKind::Real:
    case CellKind::Date:
    case CellKind::Time:
    case CellKind::List:
        return true;
    default:
        return false;
    }
}

CellFormat answerFormat(int type, int parameter, double minimum, double maximum, const QStringList& items) {
    CellFormat format;
    format.minimum = minimum;
    format.maximum = maximum;
    switch (type) {
    case 1:
        format.kind = CellKind::Text;
        // A negative length becomes 0, which means no limit; decimals are kept between 0 and 10;
        // every type keeps the given minimum and maximum.
        format.maxLength = std::max(parameter, 0);
        break;
    case 2:
        format.kind = CellKind::Whole;
        break;
    case 3:
        format.kind = CellKind::Real;
        format.decimals = std::clamp(parameter, 0, 10);
        break;
    case 4:
        format.kind = CellKind::Check;
        break;
    case 5:
        format.kind = CellKind::Date;
        break;
    case 6:
        format.kind = CellKind::Time;
        break;
    case 7:
        format.kind = CellKind::List;
        format.items = items;
        break;
    default:
        // Unknown types below 99 fall back to text; 99 and above have nothing to edit.
        format.kind = type >= 99 ? CellKind::None : CellKind::Text;
        break;
    }
    return format;
}

QString gridFromStored(const CellFormat& format, const QString& stored) {
    switch (format.kind) {
    case CellKind::Check: {
        bool ok = false;
        const double value = stored.toDouble(&ok);
        // Any non-zero number gives "1"; empty or non-numeric text gives "0".
        return ok && value != 0 ? QStringLiteral("1") : QStringLiteral("0");
    }
    case CellKind::Date:
        return QString::fromStdString(dateTextToGrid(stored.toStdString()));
    case CellKind::Time:
        return stored.isEmpty() ? stored : gridTime(stored);
    case CellKind::Real:
    case CellKind::Whole: {
        if (stored.isEmpty())
            return stored;
        bool ok = false;
        const double value = QLocale::c().toDouble(stored, &ok);
        // A stored number that cannot be read is kept as it is, so no answer is lost in the
        // conversion.
        if (!ok)
            return stored;
        return format.kind == CellKind::Whole ? QString::number(std::llround(value))
                                              : number(value, format.decimals);
    }
    default:
        return stored;
    }
}

QString storedFromGrid(const CellFormat& format, const QString& grid) {
    switch (format.kind) {
    case CellKind::Text: {
        QString text = grid;
        return text.replace(QChar('\''), kStoredApostrophe);
    }
    case CellKind::Date:
        return QString::fromStdString(gridToDatabaseDate(grid.toStdString()));
    default:
        return grid;
    }
}

QString displayFromGrid(const CellFormat& format, const QString& grid) {
    if (format.kind != CellKind::Date)
        return grid;
    const QDate date = dateFromGrid(grid);
    // For example, "04202005" shows as "20 Apr 2005"; a grid value that cannot be read is shown
    // unchanged.
    return date.isValid() ? QLocale::c().toString(date, kShownDateForm) : grid;
}

std::optional<QString> gridFromTyped(const CellFormat& format, const QString& typed) {
    // Only text keeps its outer spaces; input that is blank after trimming gives an empty value,
    // not nullopt, so the cell can be cleared.
    const QString text = format.kind == CellKind::Text ? typed : typed.trimmed();
    if (text.isEmpty())
        return QString();
    switch (format.kind) {
    case CellKind::Whole:
    case CellKind::Real:
        return typedNumber(format, text);
    case CellKind::Date:
        for (const QString& form : typedDateForms())
            if (const QDate date = QLocale::c().toDate(text, form); date.isValid())
                return gridFromDate(date);
        // Text already in grid form, such as "04072014", matches none of the typed forms and is
        // accepted as it is.
        if (const QDate date = dateFromGrid(text); date.isValid())
            return text;
        return std::nullopt;
    case CellKind::Time: {
        // "H:mm" is tried first, so "9:05" gives "09:05"; "9:05:30" falls through to "H:mm:ss" and
        // its seconds are dropped.
        const QTime time = QTime::fromString(text, "H:mm").isValid() ? QTime::fromString(text, "H:mm")
                                                                     : QTime::fromString(text, "H:mm:ss");
        if (!time.isValid())
            return std::nullopt;
        return time.toString(kTimeForm);
    }
    case CellKind::Text:
        return format.maxLength > 0 ? text.left(format.maxLength) : text;
    default:
        return text;
    }
}

QString gridFromDate(const QDate& date) {
    return date.isValid() ? date.toString(kGridDateForm) : QString();
}

QDate dateFromGrid(const QString& grid) {
    // Only 8-character text is parsed, so a shorter or longer string is an invalid date.
    return grid.size() == 8 ? QDate::fromString(grid, kGridDateForm) : QDate();
}

QString dateTextFromGrid(const QString& grid) {
    const QDate date = dateFromGrid(grid);
    // For example, "04072014" gives "2014/04/07 00:00:00".
    return date.isValid() ? date.toString("yyyy/MM/dd") + " 00:00:00" : QString();
}

} // namespace tilma::db::ui
