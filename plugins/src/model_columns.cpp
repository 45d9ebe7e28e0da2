// The column names of a model plug-in.

#include "tilma/host/model_columns.h"

#include "TILMAMOD.h"

#include "tilma/plugins/plugin_catalogue.h"

#include <algorithm>
#include <cstring>

namespace tilma::host {

std::vector<std::string> modelColumnNames(const std::string& pluginPath) {
    std::vector<std::string> names;
    const plugins::PluginHandle plugin = plugins::pluginFile(pluginPath);
    if (!plugin)
        return names;
    const models::ModelExports& e = plugin->exports();
    if (!e.totalColumns || !e.columns)
        return names;
    const int count = std::min(e.totalColumns(), kMostModelColumns);
    for (int i = 0; i < count; ++i) {
        char name[MODEL_COLUMN_NAME_BUFFER] = {};
        e.columns(name, i);
        // A plug-in that fills the whole buffer still gives no more than the buffer holds.
        names.emplace_back(name, strnlen(name, sizeof name - 1));
    }
    return names;
}

} // namespace tilma::host
