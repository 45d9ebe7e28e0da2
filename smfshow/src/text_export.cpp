/*
 * Streams an archive into a tab-separated text file. Records are read in pieces from the first,
 * and each is written as a date, a time and the values formatted by exportedValue. A failed read
 * or write removes the partly written target.
 */
#include "text_export.h"

#include "tilma/archive/record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace tilma::smfshow {
namespace {

constexpr long long kPiece = 4096; // records read at a time

std::string twoDigits(std::string_view stamp, std::size_t at) {
    return std::string(stamp.substr(at, 2));
}

} // namespace

std::string exportedValue(double value, char decimalSeparator) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    // With ',' as separator, 11.5 gives " 11,5 " and -2.5 gives "-2,5 ".
    std::string out = value < 0 ? "" : " ";
    for (const char* p = text; *p; ++p)
        out.push_back(*p == '.' ? decimalSeparator : *p);
    out.push_back(' ');
    return out;
}

bool exportText(const std::string& path, const archive::ArchiveHeader& header, const std::string& target,
                char decimalSeparator, std::string& error) {
    error.clear();
    // Binary mode, so each line break is written as a single LF.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create '" + target + "': " + std::strerror(errno);
        return false;
    }
    out << "Date\tTime";
    // Each name is a copy, so spaces become underscores without changing the header.
    for (std::string name : header.columnNames) {
        for (char& c : name)
            if (c == ' ')
                c = '_';
        out << '\t' << name;
    }
    out << '\n';

    const auto columns = static_cast<std::size_t>(header.columnCount);
    std::vector<archive::Stamp> stamps;
    std::vector<double> values;
    bool firstLine = true;
    for (long long first = 0;; first += kPiece) {
        if (!archive::readRecords(path, header, first, kPiece, stamps, values, &error))
            break;
        // An empty piece means the records have run out; a failed read leaves its message in
        // error.
        if (stamps.empty())
            break;
        for (std::size_t r = 0; r < stamps.size(); ++r) {
            const std::string_view stamp = archive::stampText(stamps[r]);
            // The break goes before each line but the first, so the last line ends without one.
            if (!firstLine)
                out << '\n';
            firstLine = false;
            // Stamp 20030401123000 is written as 01/04/2003 and 12:30:00: day, month, year.
            out << twoDigits(stamp, 6) << '/' << twoDigits(stamp, 4) << '/' << stamp.substr(0, 4) << '\t'
                << twoDigits(stamp, 8) << ':' << twoDigits(stamp, 10) << ':' << twoDigits(stamp, 12);
            // A piece's values lie record after record, with columns values per record.
            for (std::size_t c = 0; c < columns; ++c)
                out << '\t' << exportedValue(values[r * columns + c], decimalSeparator);
        }
    }
    out.close();
    if (!error.empty() || !out) {
        if (error.empty())
            error = "cannot write '" + target + "': " + std::strerror(errno);
        std::remove(target.c_str());
        return false;
    }
    return true;
}

} // namespace tilma::smfshow
