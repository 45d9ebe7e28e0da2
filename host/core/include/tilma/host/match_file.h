#pragma once

#include "tilma/host/match_table.h"

#include <string>
#include <vector>

// Where a transfer keeps its pairing of columns, and the lists that feed the "Match Columns" dialog.
namespace tilma::host {

using archive::kMatchFileSize; // 20 source names, 20 archive names, the count
inline constexpr const char* kTextMergeMatchFile = "~ASCII.MCH";
inline constexpr const char* kModelColumnList = "model.tmp";  // in the Models folder
inline constexpr const char* kArchiveColumnList = "site.tmp"; // in the Sites folder

// The match file of an archive: <Sites>/<archive key>.mch, or <Sites>/~ASCII.MCH for a text merge.
std::string matchFilePath(const std::string& archiveKey, bool textMerge);

// The table of a match file's bytes (archive::parseMatchFile); false (table untouched) when fewer than
// 4,004 bytes are given or the count is not 0 to 20.
bool parseMatchFile(std::string_view bytes, MatchTable& table);

// Reads the archive's match file into `table`; 1 when a whole, sound record was read, else 0.
int LoadMatchFile(const std::string& archiveKey, bool textMerge, MatchTable& table);
// Writes the table as the archive's match file (created or replaced); 1 when all 4,004 bytes were
// written, else 0.
int SaveMatchFile(const std::string& archiveKey, bool textMerge, const MatchTable& table);

// Writes model.tmp in the Models folder: every distinct column name of the plug-ins there (*.DLL in
// name order, at most 50 columns each), one per line ending in CR LF. On failure to create it, says
// "Unable to open : %s file." captioned "File Transfer".
void WriteModelColumnList();
// Writes site.tmp in the Sites folder: the column names of <Sites>/<archive key>.SMF as its header
// lists them. Writes nothing when the archive cannot be read.
void WriteArchiveColumnList(const std::string& archiveKey);

// The two tab-separated lists a transfer hands the data source, and how many names each holds.
struct ColumnLists {
    std::string sources;
    std::string archive;
    int count = 0;
};
// Entry 0, then every further entry whose source name is not empty: the lists and the count
// (entries dropped are not counted). Each list stops before a name that would take it past 499
// characters, so that the two stay the same length.
ColumnLists columnListsFor(const MatchTable& table);

// True when the table may be used for a data source offering `columns`: every source name of its
// entries is one of them (an empty table always is).
bool matchingAccepted(const MatchTable& table, const std::vector<std::string>& columns);
// The matching used when there is no match file: when every column is "Air Temp" or "Rainfall", a
// table pairing each with itself; otherwise nothing.
bool defaultMatching(const std::vector<std::string>& columns, MatchTable& table);

} // namespace tilma::host
