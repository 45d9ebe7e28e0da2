// Feeds arbitrary bytes as a multiple-run file (.MRP) to its reader: they are refused with a reason or
// read, and what reads is written and reads back the same.

#include "tilma/host/run_list.h"

#include "test_files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = tilma::test::processScratchFile();
    if (path.empty())
        std::abort();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::vector<tilma::host::RunListEntry> entries;
    std::string problem;
    if (!tilma::host::readRunListFile(path, entries, problem)) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    std::vector<tilma::host::RunListEntry> again;
    if (!tilma::host::writeRunListFile(path, entries, problem) ||
        !tilma::host::readRunListFile(path, again, problem) || again != entries)
        std::abort();
    return 0;
}
