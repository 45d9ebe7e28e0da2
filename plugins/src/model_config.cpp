// Loading a model's configuration: the user's file when there is a sound one, else the plug-in's
// own description.

#include "tilma/host/model_config.h"
#include "tilma/host/host_services.h"

#include "MODSVC32.h"
#include "TILMAMOD.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace tilma::host {

namespace {

constexpr const char* kSupportContact = "your TILMA supplier";
// No configuration file comes near this; anything larger is not one.
constexpr std::streamoff kLargestConfigFile = 16 * 1024 * 1024;

// Tells the model's developer what is wrong with the plug-in's description exports.
void exportMessage(const std::string& modelStem, const std::string& lines) {
    const std::string text = lines + "Please review the source code for this DLL.\n" +
                             "For help contact: " + kSupportContact + "\n";
    const std::string caption = modelStem + ".DLL Model Configuration";
    platform::messageBox(nullptr, text.c_str(), caption.c_str(), platform::MB_ICONHAND);
}

void missingExport(const std::string& modelStem, const char* name) {
    exportMessage(modelStem,
                  std::string("The ") + name +
                      " function is required but cannot be found in the model DLL.\n" +
                      "Check that the function is included/exported correctly in the model DLL.\n");
}

void negativeCount(const std::string& modelStem, const char* name) {
    exportMessage(modelStem, std::string("The ") + name + " function cannot return a value <0!\n");
}

// A text the plug-in wrote into a buffer of `capacity` bytes; the buffer's end stops an unterminated one.
std::string bufferText(const char* buffer, std::size_t capacity) {
    return std::string(buffer, strnlen(buffer, capacity - 1));
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestConfigFile)
        return false;
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int queryModelConfig(const std::string& modelStem, ModelConfig& config) {
    config.clear();
    const plugins::PluginHandle plugin = plugins::modelPlugin(modelStem);
    if (!plugin)
        return 0;
    const models::ModelExports& e = plugin->exports();

    const std::pair<const char*, bool> counters[] = {{"TotalColumns", e.totalColumns != nullptr},
                                                     {"NumberOfRules", e.numberOfRules != nullptr},
                                                     {"NumberOfOutputs", e.numberOfOutputs != nullptr}};
    bool complete = true;
    for (const auto& [name, present] : counters)
        if (!present) {
            missingExport(modelStem, name);
            complete = false;
        }
    if (!complete)
        return 0;

    const int columnCount = e.totalColumns();
    const int outputCount = e.numberOfOutputs();
    const int ruleCount = e.numberOfRules();

    // Each list needs its export when it has entries; a negative count leaves the list empty.
    const auto listReady = [&](int count, const char* counter, const void* lister, const char* listerName) {
        if (count < 0)
            negativeCount(modelStem, counter);
        else if (count > 0 && !lister) {
            missingExport(modelStem, listerName);
            return false;
        }
        return true;
    };
    if (!listReady(columnCount, "TotalColumns", reinterpret_cast<const void*>(e.columns), "Columns"))
        return 0;
    for (int i = 0; i < columnCount; ++i) {
        char name[MODEL_COLUMN_NAME_BUFFER] = {};
        e.columns(name, i);
        config.columns.push_back({bufferText(name, sizeof name), -1});
    }
    if (!listReady(outputCount, "NumberOfOutputs", reinterpret_cast<const void*>(e.outputs), "Outputs") ||
        !listReady(ruleCount, "NumberOfRules", reinterpret_cast<const void*>(e.rules), "Rules")) {
        config.clear();
        return 0;
    }
    // A rule for a column the model does not list is kept but guards nothing.
    for (int i = 0; i < ruleCount; ++i) {
        char info[MODEL_RULE_TEXT_BUFFER] = {};
        int column = -1, tolerance = 0, action = 0;
        e.rules(i, &column, &tolerance, &action, info);
        if (!config.addRule(column, tolerance, action, bufferText(info, sizeof info))) {
            config.rules.push_back({tolerance, action, -1, 0});
            config.ruleInfo.push_back(bufferText(info, sizeof info));
        }
    }
    for (int i = 0; i < outputCount; ++i) {
        char name[MODEL_OUTPUT_NAME_BUFFER] = {};
        ModelOutput output;
        e.outputs(i, name, &output.type, &output.page, &output.x, &output.y, &output.width, &output.height,
                  &output.show);
        output.name = bufferText(name, sizeof name);
        config.outputs.push_back(std::move(output));
    }
    return 1;
}

int loadModelConfig(const std::string& modelStem, ModelConfig& config) {
    try {
        config.clear();
        std::string bytes;
        // A missing, unreadable or damaged file: the plug-in's own configuration serves.
        if (!readWholeFile(modelConfigPath(modelStem), bytes) || !parseModelConfigFile(bytes, config))
            return queryModelConfig(modelStem, config);
        dropBrokenRuleLinks(config);
        return 1;
    } catch (const std::bad_alloc&) {
        config.clear();
        hostMessage(kOutOfMemory, platform::MB_ICONHAND);
        return 0;
    }
}

} // namespace tilma::host
