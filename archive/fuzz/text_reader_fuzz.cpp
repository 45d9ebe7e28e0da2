// Feeds arbitrary bytes to the text reader that SMFTOOL import and the data sources share: as plain
// text, and as a logger's file with lines around its header and its implausible lines left out. The
// text is refused with a message or read into an archive that holds no more records than lines read,
// and that archive's text reads back with the same records.

#include "tilma/archive/csv.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tilma::archive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvOptions logger;
    logger.linesBeforeHeader = 1;
    logger.linesAfterHeader = 2;
    logger.rejectImplausibleLines = true;
    for (const CsvOptions& options : {CsvOptions(), logger}) {
        CsvLayout layout;
        std::string error;
        readCsvLayout(text, options, layout, error);
        Archive archive;
        CsvSummary summary;
        if (!readCsv(text, {}, options, archive, summary, error)) {
            if (error.empty())
                std::abort();
            continue;
        }
        if (archive.recordCount() > summary.lines)
            std::abort();
        Archive again;
        if (!readCsv(writeCsv(archive), {}, again, error) || again.recordCount() != archive.recordCount())
            std::abort();
    }
    return 0;
}
