/*
 * Loads a model plug-in and resolves each contract export by name into ModelExports. Those
 * pointers are kept only while the library they point into is held: a move hands over the library
 * and resets the source's exports to null, and unload clears them before the library goes.
 * modelPluginPath puts a model's file in the Models folder that the model services report.
 */
#include "tilma/models/model_plugin.h"

#include "MODSVC32.h"

#include "tilma/platform/locations.h"

#include <utility>

namespace tilma::models {

std::string modelPluginPath(const std::string& modelStem) {
    char models[1024] = "";
    TRH_GetTILMADir(TRH_DIR_MODELS, models, sizeof models);
    return platform::joinPath(models, modelStem + ".DLL");
}

ModelPlugin::ModelPlugin(ModelPlugin&& other) noexcept
    : library_(std::move(other.library_)), exports_(std::exchange(other.exports_, ModelExports{})) {}

ModelPlugin& ModelPlugin::operator=(ModelPlugin&& other) noexcept {
    if (this != &other) {
        library_ = std::move(other.library_);
        exports_ = std::exchange(other.exports_, ModelExports{});
    }
    return *this;
}

ModelPlugin ModelPlugin::load(const std::string& path, std::string* error) {
    ModelPlugin plugin;
    plugin.library_ = platform::DynamicLibrary::load(path, error);
    // A failed load returns a plug-in whose exports are all null; the caller tests it with
    // isLoaded or operator bool.
    if (!plugin.library_)
        return plugin;
    const platform::DynamicLibrary& lib = plugin.library_;
    ModelExports& e = plugin.exports_;
    e.describe = lib.function<ModelDescribeFn>("Describe");
    e.about = lib.function<ModelAboutFn>("About");
    e.totalColumns = lib.function<ModelTotalColumnsFn>("TotalColumns");
    e.columns = lib.function<ModelColumnsFn>("Columns");
    e.numberOfOutputs = lib.function<ModelNumberOfOutputsFn>("NumberOfOutputs");
    e.outputs = lib.function<ModelOutputsFn>("Outputs");
    e.numberOfRules = lib.function<ModelNumberOfRulesFn>("NumberOfRules");
    e.rules = lib.function<ModelRulesFn>("Rules");
    e.process = lib.function<ModelProcessFn>("Process");
    e.addEvent = lib.function<ModelAddEventFn>("AddEvent");
    e.checkRange = lib.function<ModelCheckRangeFn>("CheckRange");
    e.checkStatus = lib.function<ModelCheckStatusFn>("CheckStatus");
    return plugin;
}

std::vector<std::string> ModelPlugin::missingExports(std::span<const char* const> names) const {
    std::vector<std::string> missing;
    // This looks in the library rather than in exports_, so it also answers for names outside the
    // contract, such as a model's form exports.
    for (const char* name : names)
        if (!library_.symbol(name))
            missing.emplace_back(name);
    return missing;
}

void ModelPlugin::unload() {
    // The pointers are cleared before the library is released, so no pointer into unloaded code is
    // ever left behind.
    exports_ = ModelExports{};
    library_.unload();
}

} // namespace tilma::models
