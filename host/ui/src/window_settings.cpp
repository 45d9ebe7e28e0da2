// The main window's position in TILMA.INI.

#include "tilma/host/ui/window_settings.h"

#include "tilma/platform/settings_file.h"

#include <climits>
#include <string>

namespace tilma::host::ui {

namespace {

constexpr const char* kSettingsFile = "TILMA.INI";
constexpr int kFurthestOffScreen = -10;
// Window coordinates and sizes beyond any screen (the window system's own coordinates are 16-bit):
// what a settings file says past it is read as this, so that right and bottom edges still count.
constexpr int kLargestCoordinate = 32767;

int readCorner(const char* section, const char* key) {
    const int value = platform::readProfileInt(kSettingsFile, section, key, 0, INT_MIN, kLargestCoordinate);
    return value < kFurthestOffScreen ? 0 : value;
}

int readSize(const char* section, const char* key, int defaultValue) {
    return platform::readProfileInt(kSettingsFile, section, key, defaultValue, 1, kLargestCoordinate);
}

QRect readRect(const char* section, int screenWidth) {
    return {readCorner(section, "Left"), readCorner(section, "Top"), readSize(section, "Width", screenWidth),
            readSize(section, "Height", 1)};
}

void write(const char* key, int value) {
    platform::writeProfileString(kSettingsFile, "Position", key, std::to_string(value));
}

} // namespace

WindowPlacement readWindowPlacement(int screenWidth) {
    WindowPlacement placement;
    placement.picturePane = platform::readProfileInt(kSettingsFile, "Position", "WindowBar", 1) != 1;
    placement.rect = readRect("Position", screenWidth);
    placement.maximised =
        placement.picturePane && platform::readProfileInt(kSettingsFile, "Position", "State", 0) != 0;
    return placement;
}

QRect readMaxPosition(int screenWidth) {
    return readRect("MaxPosition", screenWidth);
}

void writeWindowPlacement(const QRect& rect, bool picturePane, bool maximised, bool minimised) {
    write("WindowBar", picturePane ? 0 : 1);
    write("State", maximised ? 1 : 0);
    if (minimised || maximised)
        return;
    write("Left", rect.left());
    write("Top", rect.top());
    write("Width", rect.width());
    write("Height", rect.height());
}

} // namespace tilma::host::ui
