#pragma once

#include "cell_format.h"

#include <QDate>
#include <QString>

#include <optional>

// Answers in their three forms. The grid form is what a cell holds and what the model's checks see:
// texts and list items as they are, numbers as shown, check boxes "0" or "1", dates MMDDYYYY, times
// HH:MM. The stored form is what the answer columns get; the display form is what the user reads.
namespace tilma::db::ui {

// A stored answer (dates as date texts YYYY/MM/DD HH:MM:SS) in grid form.
QString gridFromStored(const CellFormat& format, const QString& stored);

// A grid value as it is stored: texts with each apostrophe as the acute accent (0xB4 in the
// suite's texts), dates as YYYY-MM-DD 00:00:00, everything else unchanged.
QString storedFromGrid(const CellFormat& format, const QString& grid);

// What the cell shows: dates as "20 Apr 2005", everything else its grid value.
QString displayFromGrid(const CellFormat& format, const QString& grid);

// What the user typed, in grid form: numbers brought into their range and shown with their
// decimals, dates in any of the usual day-first forms. nullopt when it cannot be read; the empty
// text stays empty.
std::optional<QString> gridFromTyped(const CellFormat& format, const QString& typed);

// Dates between QDate and the grid's MMDDYYYY (an invalid date for anything else).
QString gridFromDate(const QDate& date);
QDate dateFromGrid(const QString& grid);

// The date text YYYY/MM/DD 00:00:00 of a grid date (empty for anything else).
QString dateTextFromGrid(const QString& grid);

} // namespace tilma::db::ui
