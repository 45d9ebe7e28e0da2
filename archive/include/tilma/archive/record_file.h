#pragma once

#include "tilma/archive/archive_file.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// Records of an archive file reached by their position, for a viewer that shows, edits and removes
// records of a file far larger than what it keeps in memory. Each operation opens the file, works on
// the bytes it needs and closes it again; positions count from 0. Every function reports failure with
// false and a message in `error` (naming the file and the system's reason) and never throws.
namespace tilma::archive {

// Reads the header of `path` and counts its records: kArchiveOk, or a code of archive_file.h.
// `header.wholeRecords` tells how many records are present in full.
int readRecordHeader(const std::string& path, ArchiveHeader& header);

// Reads up to `count` records from position `first`: their stamps into `stamps` and their values,
// row after row, into `values` (both replaced). Only records present in full are read, so fewer may
// come back; positions past the end give none.
bool readRecords(const std::string& path, const ArchiveHeader& header, long long first, long long count,
                 std::vector<Stamp>& stamps, std::vector<double>& values, std::string* error = nullptr);

// Overwrites the values of the record at `position` (one per column, in column order, the stamp kept)
// and then the first 14 characters of both stamp fields of the header from the first and last
// records. When any write fails, what was written is put back, so the file stays as it was.
bool writeRecordValues(const std::string& path, long long position, std::span<const double> values,
                       std::string* error = nullptr);

// Removes the records `first` to `last` (both included) by copying the rest of the file into a
// temporary file of a unique name beside it, writing its stamp fields and renaming it over `path`,
// which keeps its permissions; through a symbolic link the linked file changes and the link stays.
// Positions past the last record are left out of the range. A read-only archive is refused. On
// failure the temporary file is removed and the archive is left as it was. `progress` (when given)
// hears how much of the copy is done, 0 to 100; 100 comes once the copy is whole, before it
// replaces the archive.
bool deleteRecordRange(const std::string& path, long long first, long long last, std::string* error = nullptr,
                       const std::function<void(int percent)>& progress = {});

} // namespace tilma::archive
