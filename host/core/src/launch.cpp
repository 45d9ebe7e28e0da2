// The host's command line.

#include "tilma/host/launch.h"

#include "tilma/host/host_state.h"

#include "tilma/platform/settings_file.h"
#include "tilma/platform/text.h"

namespace tilma::host {

namespace {

// Its Defaults/Crop key keeps the crop class that a start without arguments falls back on.
constexpr const char* kSettingsFile = "TILMA.INI";

// A case-insensitive suffix test, so "list.mrp" ends with ".MRP".
bool endsWithNoCase(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           platform::equalsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

} // namespace

// The suffixes are tried in order: .MRP, then .DLL, and anything else is a crop class or "group".
// An empty command line with no remembered crop gives nothing.
std::optional<Launch> interpretCommandLine(const std::string& commandLine) {
    Launch launch;
    if (commandLine.empty()) {
        char crop[kCropCapacity] = "";
        platform::readProfileString(kSettingsFile, "Defaults", "Crop", "", crop, sizeof crop);
        if (crop[0] == '\0')
            return std::nullopt;
        launch.argument = crop;
        launch.mode = isGroupArgument(launch.argument) ? StartMode::Group : StartMode::CropClass;
        return launch;
    }
    if (endsWithNoCase(commandLine, ".MRP")) {
        launch.mode = StartMode::RunFile;
        launch.runFile = commandLine;
        return launch;
    }
    if (endsWithNoCase(commandLine, ".DLL")) {
        launch.mode = StartMode::DirectModel;
        // Drops the four characters of ".DLL", then cuts to one less than kLaunchArgumentLength so
        // that "#" plus the stem still fits. For example, "POTATO.DLL" gives the stem "POTATO" and
        // the argument "#POTATO".
        launch.modelStem = commandLine.substr(0, commandLine.size() - 4).substr(0, kLaunchArgumentLength - 1);
        launch.argument = "#" + launch.modelStem;
        return launch;
    }
    launch.argument = commandLine.substr(0, kLaunchArgumentLength);
    // Only a crop class or group named on the command line selects its first model, not the
    // remembered one.
    launch.selectFirstModel = true;
    if (isGroupArgument(launch.argument)) {
        launch.mode = StartMode::Group;
    } else {
        launch.mode = StartMode::CropClass;
        // Only a crop class is remembered. "group" is never written here.
        platform::writeProfileString(kSettingsFile, "Defaults", "Crop", launch.argument);
    }
    return launch;
}

void switchCropClass(const std::string& cropClass) {
    // Cut to kCropCapacity minus 1, so it fits the buffer that start-up reads the value back into.
    const std::string argument = cropClass.substr(0, kCropCapacity - 1);
    hostState().launchArgument = argument;
    platform::writeProfileString(kSettingsFile, "Defaults", "Crop", argument);
}

bool isGroupArgument(const std::string& launchArgument) {
    return platform::equalsNoCase(launchArgument, "group");
}

bool isDirectModelArgument(const std::string& launchArgument) {
    // The '#' prefix marks a model given directly, as interpretCommandLine builds it.
    return !launchArgument.empty() && launchArgument.front() == '#';
}

} // namespace tilma::host
