// Feeds arbitrary run files to the report compilers' readers: the input holds an output record file,
// a data set description, its data file and its annotations, separated by "####". They are written
// under the name the first record gives, read as a run, and what reads is built into a report.

#include "tilma/reports/report_builder.h"
#include "tilma/reports/run_outputs.h"

#include "tilma/platform/file_lookup.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string_view> parts(std::string_view bytes) {
    std::vector<std::string_view> found;
    for (std::size_t at; (at = bytes.find("####")) != std::string_view::npos; bytes.remove_prefix(at + 4))
        found.push_back(bytes.substr(0, at));
    found.push_back(bytes);
    found.resize(4);
    return found;
}

void write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

const std::string& folder() {
    static const std::string made = [] {
        const std::string path = "/tmp/run_outputs_fuzz." + std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = parts(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove(entry.path());
    const std::string records = folder() + "/1.ODM";
    write(records, files[0]);
    const std::string name(files[0].data(),
                           ::strnlen(files[0].data(), std::min<std::size_t>(files[0].size(), 20)));
    if (tilma::platform::isPlainFileName(name)) {
        write(folder() + "/" + name + ".ODS", files[1]);
        write(folder() + "/" + name + ".ODD", files[2]);
        write(folder() + "/" + name + ".ODA", files[3]);
    }
    tilma::reports::RunOutputs run;
    std::string error;
    if (!tilma::reports::readRunOutputs(records, run, error))
        return 0;
    std::vector<std::string> notes;
    (void)tilma::reports::buildReport(run, tilma::host::ModelConfig(),
                                      {"1", "Farm", "Model", "Fruit", "now", ""}, notes);
    return 0;
}
