// The models the host offers.

#include "tilma/host/models_menu.h"

#include "host_support.h"
#include "tilma/host/launch.h"
#include "tilma/host/register_lists.h"

#include "MODSVC32.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <algorithm>

namespace tilma::host {

namespace {

constexpr std::size_t kDescribeBuffer = 256;
constexpr int kModelStemCapacity = 255;

// Drops every entry past kModelsCommandCount, then numbers the rest in order from
// kFirstModelsCommand; with three entries they get the first command, the first plus one and the
// first plus two.
void numberEntries(ModelsMenu& menu) {
    if (menu.size() > kModelsCommandCount)
        menu.resize(kModelsCommandCount);
    for (std::size_t i = 0; i < menu.size(); ++i)
        menu[i].command = kFirstModelsCommand + static_cast<int>(i);
}

} // namespace

// Each class is the first column of a class-listing row; empty rows and the all-models group,
// matched without regard to case, are skipped, and a listing that fails gives an empty list.
std::vector<std::string> cropClasses() {
    std::vector<std::string> classes;
    // The listing leaves "System" out already.
    for (const ListRow& row : listTable(listing::kClasses).value_or(std::vector<ListRow>()))
        if (!row.empty() && !platform::equalsNoCase(row[0], kAllModelsGroup))
            classes.push_back(row[0]);
    return classes;
}

// Nullopt only when the constrained listing fails; otherwise each row gives an entry named by its
// second column, numbered afterwards.
std::optional<ModelsMenu> cropModelsMenu(const std::string& cropClass) {
    const auto rows = listConstrained(listing::kModelsOfClass, cropClass);
    if (!rows)
        return std::nullopt;
    ModelsMenu menu;
    for (const ListRow& row : *rows)
        menu.push_back({row[1], {}, {}, 0});
    numberEntries(menu);
    return menu;
}

ModelsMenu directModelsMenu() {
    // The single entry already carries the first command, so it needs no numbering.
    return {{"Select Field", {}, {}, kFirstModelsCommand}};
}

// `loaded` reports whether the file opened as a plug-in at all, even when it has no describe
// export; either lack gives two empty strings.
std::pair<std::string, std::string> describeModelFile(const std::string& path, bool* loaded,
                                                      std::string* error) {
    const plugins::PluginHandle plugin = plugins::pluginFile(path, error);
    if (loaded)
        *loaded = static_cast<bool>(plugin);
    if (!plugin || !plugin->exports().describe)
        return {};
    // The model writes into buffers it cannot measure; both are cut at their last byte.
    char group[kDescribeBuffer] = "";
    char name[kDescribeBuffer] = "";
    plugin->exports().describe(group, name);
    group[kDescribeBuffer - 1] = name[kDescribeBuffer - 1] = '\0';
    return {group, name};
}

// Only files that open as plug-ins are offered, named by their described name or, when that is
// empty, by the file stem.
ModelsMenu groupModelsMenu() {
    const std::string folder = tilmaDirectory(TRH_DIR_MODELS);
    ModelsMenu menu;
    for (const std::string& file : platform::filesWithSuffix(folder, ".dll")) {
        bool loaded = false;
        auto [group, name] = describeModelFile(platform::joinPath(folder, file), &loaded);
        if (!loaded)
            continue; // not a plug-in of this machine: nothing to offer
        // Strips the four characters of ".dll" that filesWithSuffix matched.
        std::string stem = file.substr(0, file.size() - 4);
        if (name.empty())
            name = stem;
        menu.push_back({std::move(name), std::move(stem), std::move(group), 0});
    }
    // A pop-up starts at every change of group, so the entries of a group stay together.
    std::stable_sort(menu.begin(), menu.end(),
                     [](const ModelsMenuEntry& a, const ModelsMenuEntry& b) { return a.popup < b.popup; });
    // Cleared only after sorting, so these entries keep the place the all-models group name gave
    // them.
    for (ModelsMenuEntry& entry : menu)
        if (entry.popup == kAllModelsGroup)
            entry.popup.clear();
    numberEntries(menu);
    return menu;
}

// An argument that is neither direct nor a group is taken as a crop class, so an unknown class can
// still yield nullopt.
std::optional<ModelsMenu> modelsMenuFor(const std::string& launchArgument) {
    if (isDirectModelArgument(launchArgument))
        return directModelsMenu();
    if (isGroupArgument(launchArgument))
        return groupModelsMenu();
    return cropModelsMenu(launchArgument);
}

std::string registeredModelStem(const std::string& modelName) {
    return firstListedValue(listing::kModelByName, modelName, 0, kModelStemCapacity);
}

} // namespace tilma::host
