/*
 * Runs the SMFTOOL command line: runSmfTool answers help, rejects option words where file names
 * belong, then picks a handler by command name and argument count. The handlers are printHeader,
 * exportArchive, importText and importForecast, and each takes args[1] and args[2] as its files. A
 * handler reports failure on err with the "SMFTOOL: " prefix and returns 1. The writers refuse,
 * before reading anything, when input and output name one file. Import reads text into a fresh
 * archive, then either replaces the target with it or merges it into the loaded target before
 * saving.
 */
#include "smftool.h"

#include "tilma/archive/archive_file.h"
#include "tilma/archive/csv.h"
#include "tilma/archive/forecast_json.h"
#include "tilma/platform/command_line.h"
#include "tilma/platform/cp1252.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilma::archive {
namespace {

// Program name handed to the platform helpers for their usage and option messages.
constexpr char kProgram[] = "SMFTOOL";
// Printed for help and handed along with every usage error and unknown option.
constexpr char kUsage[] =
    "Usage:\n"
    "  SMFTOOL header ARCHIVE.SMF\n"
    "      print the archive's header: sizes, record count, first and last stamps, column names\n"
    "  SMFTOOL export ARCHIVE.SMF [TEXT.csv]\n"
    "      write the archive as comma-separated text (to standard output without TEXT.csv)\n"
    "  SMFTOOL import TEXT.csv ARCHIVE.SMF [--column SOURCE[=NAME]]... [--merge]\n"
    "      make an archive from text: a header line of column names, then a stamp and the values on\n"
    "      each line. --column takes only the named columns, renamed when NAME is given; --merge adds\n"
    "      the records to an existing archive instead of replacing it, each column into the archive's\n"
    "      column of that name (case does not count); a column it lacks is added, with a warning.\n"
    "  SMFTOOL forecast FORECAST.json ARCHIVE.SMF [--time-zone ZONE]\n"
    "      make an archive of an hourly forecast file (Open-Meteo's or MET Norway's JSON): columns\n"
    "      Air Temp, Humidity and Rainfall, stamped in ZONE (\"Europe/Berlin\", \"+01:00\", \"UTC\";\n"
    "      the computer's zone without the option). Prints the number of hours written.\n"
    "\n"
    "Text accepted by import:\n"
    "  separators  comma, semicolon or tab: the one that splits the header line into the most\n"
    "              fields (a comma on a tie); with a semicolon or tab, 12,5 is a decimal comma\n"
    "  dates       year first: 2013-04-01, 2013/04/01, 2013.04.01\n"
    "              day first: 01/04/2013, 1.4.2013, 01-04-13 (a two-digit year is 20yy)\n"
    "              month first: 4/1/2013, when a day above 12 in the file shows the order\n"
    "  times       after the date, a blank or T between: 13:00, 13:00:00, 13:00:00.250 (fractions\n"
    "              dropped), 1:00 PM, 24:00 (the next day's 00:00), a trailing Z; or a time alone\n"
    "              in the column after the date; a date alone is its midnight\n"
    "\n"
    "An archive made here serves a field as one TILMA filled itself:\n"
    "  1. File > Setup > Met Data Archives...: New, a name such as North Station (the archive's key\n"
    "     is the name in capitals without blanks and * , . : ; ? / \\ : NORTHSTATION)\n"
    "  2. SMFTOOL import weather.csv <TILMA Home>/SITES/NORTHSTATION.SMF (or copy the archive there)\n"
    "  3. File > Setup > Fields...: choose the field, then North Station as its archive\n";

// Maps the archive codes returned by readArchiveHeader and Archive::load to message text; any
// other code gets the generic message.
const char* codeText(int code) {
    switch (code) {
    case kArchiveOutOfMemory:
        return "out of memory";
    case kArchiveCannotRead:
        return "cannot read the file";
    case kArchiveWrongVersion:
        return "not a version-3 weather archive";
    case kArchiveDamaged:
        return "the file is damaged (truncated, or its header contradicts itself)";
    default:
        return "cannot read the archive";
    }
}

// True when both paths name one existing file (by any spelling or link): writing the one would
// destroy the other before it is read.
bool sameFile(const std::string& input, const std::string& output) {
    // equivalent reports an error when either path does not exist, as with a new output file; that
    // case counts as different files, so a new output is never refused.
    std::error_code failed;
    return std::filesystem::equivalent(input, output, failed) && !failed;
}

// Returns 2, the wrong-usage exit code, because the mistake is in the command line rather than in
// a file.
int refuseSameFile(const std::string& path, std::ostream& err) {
    err << "SMFTOOL: " << path << " is both the input and the output: name another output file\n";
    return 2;
}

// A stamp that parseStamp rejects is printed as its raw first kStampLength characters, so a
// damaged header still shows what it holds.
std::string stampField(const std::string& field) {
    const std::string stamp = field.substr(0, kStampLength);
    const auto time = parseStamp(stamp);
    return time ? formatDateText(*time) : stamp;
}

int printHeader(const std::string& path, std::ostream& out, std::ostream& err) {
    ArchiveHeader header;
    const int code = readArchiveHeader(path, header);
    if (code != kArchiveOk) {
        err << "SMFTOOL: " << path << ": " << codeText(code) << "\n";
        return 1;
    }
    // The labels pad to 15 characters. The column lines keep that width: "Column 9:" gets 6 blanks
    // and "Column 10:" gets 5. Names of 100 columns or more would push their values out by one.
    out << "File:          " << path << "\n"
        << "Version:       " << kFormatVersion << "\n"
        << "Columns:       " << header.columnCount << "\n"
        << "Record length: " << header.recordLength << "\n"
        << "Header length: " << header.headerLength << "\n"
        << "Records:       " << header.recordCount << "\n"
        << "First record:  " << stampField(header.firstStamp) << "\n"
        << "Last record:   " << stampField(header.lastStamp) << "\n";
    // Names as messages show input: control bytes escaped, whatever wrote the archive.
    for (std::size_t i = 0; i < header.columnNames.size(); ++i)
        out << "Column " << i + 1 << ":" << std::string(i + 1 < 10 ? 6 : 5, ' ')
            << platform::printable(platform::cp1252ToUtf8(header.columnNames[i]),
                                   header.columnNames[i].size() * 4)
            << "\n";
    return 0;
}

// args[1] is the archive and the optional args[2] is the text file. The same-file check runs only
// when an output is named.
int exportArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() >= 3 && sameFile(args[1], args[2]))
        return refuseSameFile(args[2], err);
    Archive archive;
    const int code = Archive::load(args[1], archive);
    if (code != kArchiveOk) {
        err << "SMFTOOL: " << args[1] << ": " << codeText(code) << "\n";
        return 1;
    }
    const std::string text = writeCsv(archive);
    if (args.size() < 3) {
        out << text;
        return 0;
    }
    // Binary mode writes the line endings exactly as writeCsv produced them. A file that failed to
    // open also fails the flush, so both cases give the one message.
    std::ofstream file(args[2], std::ios::binary);
    file << text;
    if (!file.flush()) {
        err << "SMFTOOL: cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}

int importText(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<CsvColumn> columns;
    bool merge = false;
    // Options start after the two file names. A --column with no value after it falls through to
    // unknownOption.
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--merge") {
            merge = true;
        } else if (args[i] == "--column" && i + 1 < args.size()) {
            const std::string& spec = args[++i];
            const std::size_t eq = spec.find('=');
            // "Temp=Air Temp" gives source "Temp" and name "Air Temp". "Temp" with no '=' gives
            // source "Temp" and an empty name, because substr with npos keeps the whole spec.
            columns.push_back(
                {spec.substr(0, eq), eq == std::string::npos ? std::string() : spec.substr(eq + 1)});
        } else {
            return platform::unknownOption(kProgram, args[i], kUsage, err);
        }
    }
    // Runs after option parsing, so a bad option is reported before a same-file clash.
    if (sameFile(args[1], args[2]))
        return refuseSameFile(args[2], err);
    std::string text;
    std::string error;
    if (!readTextFile(args[1], text, error)) {
        err << "SMFTOOL: cannot read " << args[1] << ": " << error << "\n";
        return 1;
    }
    Archive imported;
    CsvSummary summary;
    // readCsv fills `imported` and counts in `summary` the lines whose stamps repeat.
    if (!readCsv(text, columns, CsvOptions(), imported, summary, error)) {
        err << "SMFTOOL: " << args[1] << ": " << error << "\n";
        return 1;
    }
    // The rule of every import: the first line of a stamp is taken, the others are said.
    if (summary.repeated > 0)
        err << "SMFTOOL: warning: " << args[1] << ": " << summary.repeated
            << (summary.repeated == 1 ? " line repeats" : " lines repeat")
            << " the stamp of an earlier line (24:00 is the next day's 00:00): the first was taken\n";
    Archive archive;
    // With --merge the target must load; any load failure stops the import and nothing is written.
    if (merge) {
        const int code = Archive::load(args[2], archive);
        if (code != kArchiveOk) {
            err << "SMFTOOL: " << args[2] << ": " << codeText(code) << "\n";
            return 1;
        }
        std::vector<std::string> added;
        // Fails when the columns together exceed what the archive can hold. Otherwise `added`
        // receives the names of the columns that were new to the archive.
        if (!archive.merge(imported, &added)) {
            err << "SMFTOOL: " << args[2] << ": the archive cannot hold that many columns\n";
            return 1;
        }
        // A new column is mostly a logger's own name for one the archive has: models would not find it.
        for (const std::string& name : added) {
            const std::string text = platform::printable(platform::cp1252ToUtf8(name));
            err << "SMFTOOL: warning: " << args[2] << " had no column '" << text
                << "': it was added as a new column (--column \"" << text
                << "=NAME\" puts it into the column NAME)\n";
        }
    } else {
        // Without --merge the imported records replace whatever the target held.
        archive = std::move(imported);
    }
    // save supplies the whole message, path included, so only the prefix is added.
    if (!archive.save(args[2], &error)) {
        err << "SMFTOOL: " << error << "\n";
        return 1;
    }
    return 0;
}

// A forecast file is a few hundred kilobytes; anything near this is no forecast.
constexpr std::uintmax_t kLargestForecastFile = 64u << 20;

// args[1] is the JSON file and args[2] the archive; --time-zone is the only option. The same-file
// check comes before the zone, so both a clash and a bad zone are caught before the file is read.
int importForecast(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string zoneSetting;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--time-zone" && i + 1 < args.size())
            zoneSetting = args[++i];
        else
            return platform::unknownOption(kProgram, args[i], kUsage, err);
    }
    if (sameFile(args[1], args[2]))
        return refuseSameFile(args[2], err);
    TimeZone zone;
    std::string error;
    // An empty setting is passed on unchanged; the usage text says it means the computer's zone.
    if (!TimeZone::fromSetting(zoneSetting, zone, error)) {
        err << "SMFTOOL: " << error << "\n";
        return 1;
    }
    std::error_code failed;
    // The size is checked before the file is read whole into memory. The cap is 64 << 20, which is
    // 64 MiB.
    const auto size = std::filesystem::file_size(args[1], failed);
    std::ifstream file(args[1], std::ios::binary);
    // file_size fails for a missing file, so that case and an unopenable file both give the plain
    // "cannot read" message. The size wording is added only when the size itself was known and too
    // large.
    if (failed || !file || size > kLargestForecastFile) {
        err << "SMFTOOL: cannot read " << args[1]
            << (!failed && size > kLargestForecastFile ? ": the file is too large for a forecast" : "")
            << "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Forecast forecast;
    if (!readForecastJson(text, zone, forecast, error)) {
        err << "SMFTOOL: " << args[1] << ": " << error << "\n";
        return 1;
    }
    if (!forecast.archive.save(args[2], &error)) {
        err << "SMFTOOL: " << error << "\n";
        return 1;
    }
    // recordCount counts hourly records, so it is reported as hours.
    out << forecast.archive.recordCount() << " hours of " << forecast.service << " forecast written to "
        << args[2] << "\n";
    return 0;
}

} // namespace

int runSmfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // With no arguments the command is empty, which leads to the "no command given" usage error.
    const std::string command = args.empty() ? std::string() : args[0];
    if (platform::asksForHelp(args) || command == "help" || command == "-h")
        return platform::printUsage(kUsage, out);
    // Only import and forecast have options, after their two files; an option is never taken for a file name.
    const std::size_t optionsFrom = command == "import" || command == "forecast" ? 3 : args.size();
    for (std::size_t i = 0; i < std::min(optionsFrom, args.size()); ++i)
        if (platform::isOptionWord(args[i]))
            return platform::unknownOption(kProgram, args[i], kUsage, err);
    // Argument counts include the command itself: header takes exactly one file, export one or
    // two, import and forecast at least two. Any other combination falls through to the usage
    // error.
    if (command == "header" && args.size() == 2)
        return printHeader(args[1], out, err);
    if (command == "export" && (args.size() == 2 || args.size() == 3))
        return exportArchive(args, out, err);
    if (command == "import" && args.size() >= 3)
        return importText(args, err);
    if (command == "forecast" && args.size() >= 3)
        return importForecast(args, out, err);
    return platform::usageError(
        kProgram, command.empty() ? "no command given" : "wrong command line: " + command, kUsage, err);
}

} // namespace tilma::archive
