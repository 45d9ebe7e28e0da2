#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The Models menu as data: which models the host offers and under which command numbers. The main
// window turns it into a menu.
namespace tilma::host {

inline constexpr int kFirstModelsCommand = 200;
inline constexpr int kModelsCommandCount = 40; // commands 200 to 239
inline constexpr const char* kAllModelsGroup = "All";

struct ModelsMenuEntry {
    std::string name;  // the model's display name, the item's text
    std::string stem;  // the plug-in's file stem where the entry comes from a plug-in file, else empty
    std::string popup; // the pop-up the item goes into; empty: the Models menu itself
    int command = 0;   // 200 + position
};

using ModelsMenu = std::vector<ModelsMenuEntry>;

// The models of a crop class and of class "All", in name order; nullopt when the listing fails.
std::optional<ModelsMenu> cropModelsMenu(const std::string& cropClass);

// The crop classes of the register that a Models menu can offer: every class but "System" and "All",
// in name order; empty when the listing fails.
std::vector<std::string> cropClasses();

// Direct model mode: the one item "Select Field".
ModelsMenu directModelsMenu();

// Every plug-in file (".dll" in any case) of the Models folder itself, asked for its group and name
// and listed group by group (file-name order within a group); the group "All" goes directly into the
// menu, every other group into a pop-up of its own.
ModelsMenu groupModelsMenu();

// The menu the launch argument asks for; nullopt when it cannot be built (the old menu then stays).
std::optional<ModelsMenu> modelsMenuFor(const std::string& launchArgument);

// A plug-in's Describe answer: its group and display name (empty without the export).
std::pair<std::string, std::string> describeModelFile(const std::string& path, bool* loaded = nullptr,
                                                      std::string* error = nullptr);

// The stem of the registered model of that display name (listing 5, item 0); empty when unknown.
std::string registeredModelStem(const std::string& modelName);

} // namespace tilma::host
