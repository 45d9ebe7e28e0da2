#pragma once

#include "TILMAMOD.h"
#include "tilma/platform/dynamic_library.h"

#include <span>
#include <string>
#include <vector>

// Loading model plug-ins: the host loads a model for each call, looks up its exports by name and
// unloads it afterwards.
namespace tilma::models {

// The plug-in file of a model: <Models>/<stem>.DLL, the Models folder being directory code 1 of the
// model services. Loading finds the file whatever the case of its name.
std::string modelPluginPath(const std::string& modelStem);

// Every export of the contract, in the order the host reads a model's description.
inline constexpr const char* kModelExportNames[] = {
    "Describe",      "About", "TotalColumns", "Columns",  "NumberOfOutputs", "Outputs",
    "NumberOfRules", "Rules", "Process",      "AddEvent", "CheckRange",      "CheckStatus"};
// The optional export of a model's own picture (ModelPictureFn).
inline constexpr const char* kModelPictureExportName = "Picture";

// The exports of a loaded plug-in; null where the plug-in does not export one.
struct ModelExports {
    ModelDescribeFn describe = nullptr;
    ModelAboutFn about = nullptr;
    ModelTotalColumnsFn totalColumns = nullptr;
    ModelColumnsFn columns = nullptr;
    ModelNumberOfOutputsFn numberOfOutputs = nullptr;
    ModelOutputsFn outputs = nullptr;
    ModelNumberOfRulesFn numberOfRules = nullptr;
    ModelRulesFn rules = nullptr;
    ModelProcessFn process = nullptr;
    ModelAddEventFn addEvent = nullptr;
    ModelCheckRangeFn checkRange = nullptr;
    ModelCheckStatusFn checkStatus = nullptr;
};

// One loaded plug-in; unloads it when destroyed. Move-only.
class ModelPlugin {
public:
    ModelPlugin() = default;
    ModelPlugin(ModelPlugin&& other) noexcept;
    ModelPlugin& operator=(ModelPlugin&& other) noexcept;

    // Loads the plug-in file at `path` (a file whose name differs only in case is found too) and
    // looks up every export. Empty when the file cannot be loaded; `error` then holds the system's
    // text.
    static ModelPlugin load(const std::string& path, std::string* error = nullptr);

    bool isLoaded() const { return library_.isLoaded(); }
    explicit operator bool() const { return isLoaded(); }

    const ModelExports& exports() const { return exports_; }
    // Any exported symbol by name, or null; then `error` (when given) holds the system's text.
    void* symbol(const char* name, std::string* error = nullptr) const {
        return library_.symbol(name, error);
    }
    // The library itself, for plug-ins of another contract (the data sources).
    const platform::DynamicLibrary& library() const { return library_; }

    // The names among `names` that the plug-in does not export, in the order given.
    std::vector<std::string> missingExports(std::span<const char* const> names = kModelExportNames) const;

    // Unloads now; every export is null afterwards.
    void unload();

private:
    platform::DynamicLibrary library_;
    ModelExports exports_;
};

} // namespace tilma::models
