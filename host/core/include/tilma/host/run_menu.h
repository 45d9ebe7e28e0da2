#pragma once

#include "TILMAMOD.h"

#include <string>
#include <vector>

// The Run menu of a model as data: what the model registered in its ModelMenuRecord, then the host's
// own configuration entries. The main window turns it into a menu.
namespace tilma::host {

inline constexpr int kModelConfigurationCommand = 108;
inline constexpr int kWeatherConfigurationCommand = 131;
inline constexpr int kFirstModelCommand = MODEL_MENU_FIRST_COMMAND; // 300
inline constexpr int kModelCommandCount = MODEL_MENU_MAX_ENTRIES;   // commands 300 to 319 act

struct RunMenuEntry {
    enum class Kind { Item, Popup, Separator };
    Kind kind = Kind::Item;
    std::string text;
    int command = 0;     // 300 + k for the model's entry k; 0 for a separator of the host's own
    int popup = -1;      // index (in RunMenu::entries) of the pop-up it belongs to, -1: the Run menu
    bool greyed = false; // shown but not selectable
};

struct RunMenu {
    std::string title; // the caption of the Run menu
    std::vector<RunMenuEntry> entries;
};

// The model's entries in list order up to the first kind byte 0 (every one takes a command number,
// separators and pop-up headings included), then a separator, "Model &Configuration..." (108) and
// "&Weather Configuration..." (131). An entry of kind 2 with no pop-up before it goes into the Run
// menu itself.
RunMenu buildRunMenu(const ModelMenuRecord& record);

// The Process mode of a Run menu command: 2 for command 300 up to 21 for command 319; 0 for any other
// command, including the 21st entry and beyond of a long list, which do nothing.
int modeForRunMenuCommand(int command);

} // namespace tilma::host
