#pragma once

#include <optional>
#include <string>

// How the host was started: its command line decides which models the Models menu offers and what
// happens once the main window shows.
namespace tilma::host {

enum class StartMode {
    CropClass,   // the models of a crop class (the command line, or [Defaults] Crop)
    Group,       // every model plug-in of the Models folder, by its group
    DirectModel, // one model, named by its plug-in file
    RunFile      // a multiple-run file, run and then the program ends
};

inline constexpr std::size_t kLaunchArgumentLength = 263;
inline constexpr int kCropCapacity = 10; // [Defaults] Crop is read up to 9 characters

struct Launch {
    StartMode mode = StartMode::CropClass;
    // What the host keeps as its launch argument: the crop class, "group", "#" + the model stem, or
    // nothing for a multiple-run file.
    std::string argument;
    std::string modelStem; // direct model mode
    std::string runFile;   // multiple-run file mode: the command line
    // Models menu command 200 goes out once the window is shown (a crop class or "group" given on
    // the command line).
    bool selectFirstModel = false;
};

// Interprets the whole command line by its last four characters, compared upper-cased: ".MRP" a
// multiple-run file, ".DLL" a model plug-in, anything else a crop class ("group": every plug-in).
// A crop class other than "group" is written back as [Defaults] Crop; an empty command line reads
// it. nullopt when the command line and [Defaults] Crop are both empty.
std::optional<Launch> interpretCommandLine(const std::string& commandLine);

// Makes `cropClass` the crop class of the Models menu from now on: the launch argument and [Defaults]
// Crop, which the next start without a command line reads.
void switchCropClass(const std::string& cropClass);

// The launch argument names the group form of the Models menu ("group" in any case).
bool isGroupArgument(const std::string& launchArgument);

// The launch argument names one model ("#" + its stem).
bool isDirectModelArgument(const std::string& launchArgument);

// The message shown when the host has nothing to start with.
inline constexpr const char* kMissingParameterMessage =
    "Unable to run KVO Models.\r\nMissing command line parameter.\r\nCheck crop type is after program name "
    "in icon property box.";

} // namespace tilma::host
