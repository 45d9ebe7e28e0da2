// Feeds arbitrary bytes to the reader of model configuration files (.DAT): they are refused or read,
// and what reads is written and reads back the same.

#include "tilma/host/model_config.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tilma::host::ModelConfig config;
    if (!tilma::host::parseModelConfigFile(std::string_view(reinterpret_cast<const char*>(data), size),
                                           config))
        return 0;
    const std::string written = tilma::host::serializeModelConfigFile("Model", config);
    tilma::host::ModelConfig again;
    if (!tilma::host::parseModelConfigFile(written, again) ||
        tilma::host::serializeModelConfigFile("Model", again) != written)
        std::abort();
    return 0;
}
