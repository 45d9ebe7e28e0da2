#pragma once

#include "tilma/archive/archive_file.h"

#include "test_files.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Texts in test failures; beside QString, where the test framework looks for it.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// What the viewer's tests share: archives made for a test, stamps from their parts.
namespace tilma::smfshow::test {

using tilma::test::fileBytes;
using tilma::test::freshScratchFolder;

inline archive::Stamp stampOf(int y, int mo, int d, int h, int mi) {
    return archive::makeStamp({y, mo, d, h, mi, 0});
}

// An archive at `path` with the named columns and one record per stamp, record i holding
// values(i, column).
template <typename Values>
std::string makeArchive(const std::string& path, std::vector<std::string> names,
                        const std::vector<archive::Stamp>& stamps, Values values) {
    archive::Archive made(names);
    std::vector<int> columns;
    for (int c = 0; c < int(names.size()); ++c)
        columns.push_back(c);
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        std::vector<double> row;
        for (int c : columns)
            row.push_back(values(int(i), c));
        made.putRecord(stamps[i], columns, row);
    }
    EXPECT_TRUE(made.save(path));
    return path;
}

// Ten hourly records of "Air Temp" and "Rainfall" from 2003/04/01 00:00: record i (from 0) holds
// i + 0.0625 and 10 * i.
inline std::string tenHours(const std::string& folder) {
    std::vector<archive::Stamp> stamps;
    for (int h = 0; h < 10; ++h)
        stamps.push_back(stampOf(2003, 4, 1, h, 0));
    return makeArchive(folder + "/TEN.SMF", {"Air Temp", "Rainfall"}, stamps,
                       [](int i, int c) { return c == 0 ? i + 0.0625 : 10.0 * i; });
}

} // namespace tilma::smfshow::test
