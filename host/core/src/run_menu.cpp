// The Run menu built from a model's registration record.

#include "tilma/host/run_menu.h"

#include <cstring>

namespace tilma::host {

namespace {

// The item count comes from the record's array, so it follows the array's size.
constexpr int kItemCount = sizeof(ModelMenuRecord::items) / sizeof(ModelMenuItem);

// A fixed text field that may fill its whole area.
std::string fieldText(const char* field, std::size_t size) {
    // strnlen stops at a terminator or at the field's size, so a field filled to its end is still
    // read only within it.
    return std::string(field, strnlen(field, size));
}

} // namespace

// Items are read until a kind of 0 or the end of the array. Each item's command is
// kFirstModelCommand plus its index, which modeForRunMenuCommand maps back. A submenu entry
// attaches to the most recent popup's position, or -1 when none came before.
RunMenu buildRunMenu(const ModelMenuRecord& record) {
    RunMenu menu;
    menu.title = fieldText(record.title, sizeof record.title);
    int lastPopup = -1;
    for (int k = 0; k < kItemCount && record.items[k].kind != 0; ++k) {
        const ModelMenuItem& item = record.items[k];
        RunMenuEntry entry;
        entry.text = fieldText(item.text, sizeof item.text);
        entry.command = kFirstModelCommand + k;
        entry.greyed = (item.kind & MODEL_MENU_GREYED) != 0;
        const int placement = item.kind & MODEL_MENU_KIND_MASK;
        // Both sides are masked, so the greyed flag never changes the placement test.
        if (placement == (MODEL_MENU_SUBMENU & MODEL_MENU_KIND_MASK)) {
            entry.kind = RunMenuEntry::Kind::Popup;
            lastPopup = static_cast<int>(menu.entries.size());
        } else if (placement == (MODEL_MENU_SUBMENU_ENTRY & MODEL_MENU_KIND_MASK)) {
            entry.popup = lastPopup;
        }
        // A leading '-' turns an item into a separator, but never a popup.
        if (entry.kind != RunMenuEntry::Kind::Popup && !entry.text.empty() && entry.text[0] == '-')
            entry.kind = RunMenuEntry::Kind::Separator;
        menu.entries.push_back(std::move(entry));
    }
    menu.entries.push_back({RunMenuEntry::Kind::Separator, {}, 0, -1, false});
    menu.entries.push_back(
        {RunMenuEntry::Kind::Item, "Model &Configuration...", kModelConfigurationCommand, -1, false});
    menu.entries.push_back(
        {RunMenuEntry::Kind::Item, "&Weather Configuration...", kWeatherConfigurationCommand, -1, false});
    return menu;
}

// For example, kFirstModelCommand+2 gives MODEL_MODE_FIRST_COMMAND+2. Any command outside the
// model range gives 0.
int modeForRunMenuCommand(int command) {
    if (command < kFirstModelCommand || command >= kFirstModelCommand + kModelCommandCount)
        return 0;
    return command - kFirstModelCommand + MODEL_MODE_FIRST_COMMAND;
}

} // namespace tilma::host
