// Feeds arbitrary bytes to the report reader, and what it accepts to the writer and back.

#include "tilma/outview/annotations.h"
#include "tilma/outview/report_document.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tilma::outview::CViewerDoc doc;
    const tilma::outview::ReadReport report = doc.read(data, size);
    if (!report.ok)
        return 0;
    for (const auto& out : doc.outputs())
        (void)tilma::outview::parseAnnotations(out.annotations);
    // Whatever was read can be written, and reads back to the same bytes.
    std::vector<std::uint8_t> written;
    if (!doc.write(written))
        std::abort();
    tilma::outview::CViewerDoc again;
    std::vector<std::uint8_t> rewritten;
    if (!again.read(written.data(), written.size()).ok || !again.write(rewritten) || rewritten != written)
        std::abort();
    return 0;
}
