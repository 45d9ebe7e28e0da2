// Fuzzing the archive reader: any bytes either read as an archive or are refused with a code; what
// reads writes back and reads again with the same records, and every kind of request over it is
// answered within the caller's buffers.
#include "tilma/archive/archive_file.h"
#include "tilma/archive/met_reader.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace tilma::archive;

namespace {

void ask(MetReader& reader, const char* request, const std::string& date, const char* column) {
    char dateTime[40] = {};
    std::snprintf(dateTime, sizeof dateTime, "%s", date.c_str());
    char value[101] = {};
    char status[101] = {};
    std::strcpy(status, request);
    // A chain that loops, with both kinds of rule; the archive serves as its own backup.
    const MissingDataRule rules[] = {{720, 1, 1, 0}, {30, 0, 0, 0}};
    reader.answer(&reader, rules, 0, dateTime, column, value, status);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ArchiveHeader header;
    parseHeader(bytes, static_cast<long long>(size), header);

    Archive archive;
    if (Archive::parse(bytes, archive) != kArchiveOk)
        return 0;
    Archive again;
    if (Archive::parse(archive.serialize(), again) != kArchiveOk ||
        again.recordCount() != archive.recordCount() || again.columnNames() != archive.columnNames())
        __builtin_trap();

    MetReader reader(archive);
    std::string dates[] = {"2004/03/01 00:00:00", "", ""};
    if (archive.recordCount() > 0) {
        if (const auto first = parseStamp(stampText(archive.stamp(0))))
            dates[1] = formatDateText(*first);
        if (const auto last = parseStamp(stampText(archive.stamp(archive.recordCount() - 1))))
            dates[2] = formatDateText(fromSeconds(toSeconds(*last) - 420)) + "+036:00";
    }
    for (const std::string& date : dates) {
        if (date.empty())
            continue;
        for (int c = 0; c < archive.columnCount() && c < 3; ++c) {
            const std::string& column = archive.columnNames()[static_cast<std::size_t>(c)];
            ask(reader, "", date, column.c_str());
            ask(reader, "S", date, column.c_str());
            ask(reader, "D", date, column.c_str());
        }
    }
    for (const char* request : {"F", "L", "f", "l", "B"})
        ask(reader, request, dates[0], "");
    return 0;
}
