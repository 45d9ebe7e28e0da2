#pragma once

#include "archive_records.h"

#include <QStringList>

#include <functional>

class QPrinter;

// The table as printed: every record of the archive, page after page, each page headed by the file
// name, the page number and the column names.
namespace tilma::smfshow {

// Prints onto `printer` (which the caller has set up). `progress` is told the share done in percent
// after each page and returns false to cancel. False when cancelled or the printer failed.
bool printTable(QPrinter& printer, const ArchiveRecords& records, const QStringList& names,
                const std::function<bool(int percent)>& progress = {});

} // namespace tilma::smfshow
