// The routines through which the database library calls back into the current model.

#include "tilma/host/model_callbacks.h"

#include "TILMAMOD.h"

#include "tilma/models/model_plugin.h"
#include "tilma/platform/guarded.h"
#include "tilma/platform/text.h"
#include "tilma/plugins/plugin_catalogue.h"

namespace tilma::host {

static_assert(int(TDB_QUESTION_DISABLE) == int(MODEL_QUESTION_DISABLE) &&
                  int(TDB_QUESTION_ENABLE) == int(MODEL_QUESTION_ENABLE) &&
                  int(TDB_QUESTION_WRITE_ANSWER) == int(MODEL_QUESTION_WRITE_ANSWER),
              "the database library reads the states a model's CheckStatus sets");

namespace {

// The plug-in file of the model whose callbacks are registered; empty when none is.
std::string& callbackModel() {
    static std::string path;
    return path;
}

// The model's plug-in as the catalogue holds it: loaded with the model's first call, not for each.
plugins::PluginHandle callbackPlugin(std::string* error = nullptr) {
    if (callbackModel().empty()) {
        if (error)
            *error = "No model is current.";
        return nullptr;
    }
    return plugins::pluginFile(callbackModel(), error);
}

// The model's export, or null without the model or the export.
template <typename Export> Export callbackExport(Export models::ModelExports::*member) {
    const plugins::PluginHandle model = callbackPlugin();
    return model ? model->exports().*member : nullptr;
}

// Without the model or its export: no states to apply.
int checkStatus(int dialog, char* answers, int* states) {
    return platform::guarded(0, [&] {
        const ModelCheckStatusFn check = callbackExport(&models::ModelExports::checkStatus);
        return check ? check(dialog, answers, states) : 0;
    });
}

// Without the model or its export the answers are accepted.
int checkRange(int dialog, const char* answers, char* message) {
    return platform::guarded(1, [&] {
        const ModelCheckRangeFn check = callbackExport(&models::ModelExports::checkRange);
        return check ? check(dialog, answers, message) : 1;
    });
}

// Without the model or its export nothing is stored.
int addEvent(int type, const char* answers) {
    return platform::guarded(0, [&] {
        const ModelAddEventFn add = callbackExport(&models::ModelExports::addEvent);
        return add ? add(type, answers) : 0;
    });
}

int callForm(const char* name, void* window, const char* blockID, char* error, int capacity) {
    return platform::guarded(0, [&] {
        using FormFn = int (*)(void* window, const char* blockID);
        std::string why;
        const plugins::PluginHandle model = callbackPlugin(&why);
        const auto form = model ? reinterpret_cast<FormFn>(model->symbol(name, &why)) : nullptr;
        if (!form) {
            platform::copyBounded(error, capacity, why);
            return 0;
        }
        form(window, blockID);
        return 1;
    });
}

constexpr ModelCallbacks kCallbacks{checkStatus, checkRange, addEvent, callForm};

} // namespace

void registerModelCallbacks(const std::string& modelStem) {
    if (modelStem.empty()) {
        callbackModel().clear();
        TDB_RegisterModelCallbacks(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    callbackModel() = models::modelPluginPath(modelStem);
    TDB_RegisterModelCallbacks(kCallbacks.checkStatus, kCallbacks.checkRange, kCallbacks.addEvent,
                               kCallbacks.form);
}

const ModelCallbacks& modelCallbacks() {
    return kCallbacks;
}

} // namespace tilma::host
