#pragma once

#include "tilma/archive/archive_file.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Archives as text: a header line of column names, then one line per record, a stamp and the values.
// Column names in the text are UTF-8; in the archive they are Windows-1252. The reader takes the text
// files weather stations and spreadsheets write: comma, semicolon or tab between fields (the one that
// splits the header line into the most fields), a decimal comma where the separator is not a comma,
// the stamp in one column or as a date column followed by a time column, in the first column that
// holds a date.
namespace tilma::archive {

// A column of the text to take, and its name in the archive (its own name when empty).
struct CsvColumn {
    std::string source;
    std::string name;
};

// How a text is read besides its columns.
struct CsvOptions {
    std::size_t linesBeforeHeader = 0; // lines before the header line (a file-format line, say)
    std::size_t linesAfterHeader = 0;  // lines between the header line and the data (units, say)
    // Lines whose stamp an earlier line had (24:00 is the next day's 00:00) are counted in
    // CsvSummary::repeated and left out: the first line of a stamp is the one taken.
    // Lines holding a value outside its archive column's physical limits are left out.
    bool rejectImplausibleLines = false;
    std::function<void(int percent)> progress; // called as the lines are read, 0 to 100
};

// What the header and the first data line say about a text.
struct CsvLayout {
    char separator = ',';
    bool decimalComma = false;
    std::vector<std::string> header;      // every field of the header line, trimmed
    std::size_t dateField = 0;            // the field holding the date (and the time, unless below)
    std::optional<std::size_t> timeField; // a separate time field
    std::vector<std::size_t> valueFields; // the other fields, in order
    bool monthFirst = false;              // dates such as 04/13/2013 put the month first
};

// What a read did with the data lines.
struct CsvSummary {
    CsvLayout layout;
    std::size_t lines = 0;    // data lines read (blank lines not counted)
    std::size_t repeated = 0; // lines whose stamp an earlier line had
    std::size_t rejected = 0; // lines left out for a value outside its column's limits
};

// The longest line a text file may have: no weather file comes near it, and a longer "line" is a file
// that is no text (it would cost several times its length to take apart).
constexpr std::size_t kLongestTextLine = 8u << 20;

// Reads a text file for readCsv, whole. False, with a message, when it cannot be read, when a line is
// longer than kLongestTextLine (found while reading, so that a file without line ends is not read to
// the end of the memory), when it is UTF-16 text, or when it does not fit the memory.
bool readTextFile(const std::string& path, std::string& text, std::string& error);

// Reads the layout of the text. False, with a message, when there is no header line.
bool readCsvLayout(std::string_view text, const CsvOptions& options, CsvLayout& layout, std::string& error);

// Reads the text into `archive` (replacing its content). Double quotes group a field. Stamps are
// dates ("YYYY-MM-DD", "YYYY/MM/DD", "DD/MM/YYYY", "DD.MM.YYYY", or month first when a date of the
// text shows it), alone (midnight) or with a time "HH:MM[:SS]" in the same or the next field. A value
// that is empty or not a finite number becomes kMissingValue, and so do fields missing at the end of
// a line. `columns` chooses and renames the columns (all value fields when empty). False, with a
// message naming the line, when the text cannot be read; also when two columns taken would have one
// name in the archive (compared without regard to case, as merging does), when a column name holds a
// control character, or when the memory runs out.
bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, const CsvOptions& options,
             Archive& archive, CsvSummary& summary, std::string& error);

// As above with the default options.
bool readCsv(std::string_view text, const std::vector<CsvColumn>& columns, Archive& archive,
             std::string& error);

// The archive as text: "stamp" and the column names, then "YYYY/MM/DD HH:MM:SS" and the values in
// their shortest exact form.
std::string writeCsv(const Archive& archive);

} // namespace tilma::archive
