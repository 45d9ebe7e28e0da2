#pragma once

#include "tilma/archive/match_file.h"

#include <functional>
#include <string>

// The pairing of data-source columns with archive columns that a weather transfer uses, and the
// hook through which the host core asks the user to build it (the "Match Columns" dialog lives
// in the user interface, which installs itself here).
namespace tilma::host {

using archive::kMatchNameSize;
using archive::kMatchPairs;

// Pair i is (sourceNames[i], archiveNames[i]) for i < count; an empty source name leaves the
// pair out of a transfer. The table is the record of the archive's match file.
using MatchTable = archive::MatchRecord;

// What the "Match Columns" dialog needs to open: the main window (a QWidget*, or null), the
// archive's display name and the header file listing the data-source columns.
struct MatchRequest {
    void* owner = nullptr;
    std::string archiveName;
    std::string headerFile;
};

// Runs the dialog: on OK fills the table and answers true; on Cancel answers false and leaves
// the table as it was.
using MatchColumnsHandler = std::function<bool(const MatchRequest& request, MatchTable& table)>;

// Installs the dialog for the whole process and returns the previous one.
MatchColumnsHandler setMatchColumnsHandler(MatchColumnsHandler handler);

// Runs the installed dialog; without one, matching counts as cancelled.
bool matchColumns(const MatchRequest& request, MatchTable& table);

} // namespace tilma::host
