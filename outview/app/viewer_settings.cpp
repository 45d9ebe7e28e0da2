// OUTVIEW32.INI: reading the "Setup" keys with their defaults and writing back what changes.

#include "viewer_settings.h"

#include "tilma/platform/settings_file.h"

#include <algorithm>
#include <string_view>

namespace tilma::outview::app {

namespace {

// Face names keep at most 99 characters.
constexpr int kFaceCapacity = 100;

// The keys' defaults and the ranges in which they draw a picture at all: a hand-edited or damaged file
// (a font unit of 2147483647) is held to its range instead of drawing blank pages.
struct SetupKey {
    // The key name as it appears in the file, with its default and the inclusive range it is
    // clamped to.
    const char* key;
    int defaultValue, lowest, highest;
};
// FontSize and TableFontSize hold font indexes; the other keys hold plain numbers.
constexpr SetupKey kSetupKeys[] = {
    {"FontSize", kFontMedium, kFontPrint, kFontPicture},
    {"TableFontSize", kFontMedium, kFontPrint, kFontPicture},
    {"GridStyle", 1, 0, 1},
    {"AxisStyle", 1, 0, 1},
    {"MetaFileX", 800, 16, 10000},
    {"MetaFileY", 600, 16, 10000},
    {"FontPrintSize", 70, 10, 1000},
    {"FontSmallSize", 90, 10, 1000},
    {"FontNormalSize", 110, 10, 1000},
    {"FontLargeSize", 140, 10, 1000},
    {"MetaFontSize", 110, 10, 1000},
};

// Finds the key in kSetupKeys, reads it with that default and clamps it to the range. For example,
// MetaFileX of 2147483647 reads as 10000, and 5 reads as 16. A name not in the table returns 0
// without reading the file.
int readSetup(std::string_view key) {
    for (const SetupKey& setup : kSetupKeys)
        if (setup.key == key)
            return std::clamp(
                platform::readProfileInt(kViewerProfile, kSetupSection, setup.key, setup.defaultValue),
                setup.lowest, setup.highest);
    return 0;
}

// Values are written as decimal text.
void writeSetup(const char* key, int value) {
    platform::writeProfileString(kViewerProfile, kSetupSection, key, std::to_string(value));
}

// The face is cut to kFaceCapacity - 1 characters. Unlike the numeric keys, it is not checked
// against any range.
std::string readFace(const char* key, const char* defaultFace) {
    char face[kFaceCapacity];
    platform::readProfileString(kViewerProfile, kSetupSection, key, defaultFace, face, kFaceCapacity);
    return face;
}

// For example, n = 1 gives "File1".
std::string recentKey(int n) {
    return "File" + std::to_string(n);
}

} // namespace

// look_ is reset before reading, so every field not read here takes ViewerLook's default. The font
// units are stored in the order print, small, normal, large, picture.
void ViewerSettings::load() {
    draw_.fontSizeIndex = readSetup("FontSize");
    draw_.tableFontSizeIndex = readSetup("TableFontSize");
    draw_.gridStyle = readSetup("GridStyle");
    draw_.axisStyle = readSetup("AxisStyle");
    look_ = ViewerLook{};
    look_.graphicsFace = readFace("GraphicsFont", kPackagedSansFace);
    look_.fixedFace = readFace("FixedFont", kPackagedFixedFace);
    look_.pictureWidth = readSetup("MetaFileX");
    look_.pictureHeight = readSetup("MetaFileY");
    look_.fontUnits = {readSetup("FontPrintSize"), readSetup("FontSmallSize"), readSetup("FontNormalSize"),
                       readSetup("FontLargeSize"), readSetup("MetaFontSize")};
    // The clamped picture size is written back, so a missing key is created with 800 or 600, and
    // an out-of-range value is replaced with its nearest bound.
    writeSetup("MetaFileX", look_.pictureWidth);
    writeSetup("MetaFileY", look_.pictureHeight);
}

// The setters store and write the value as given; only load clamps.
void ViewerSettings::setFontSize(int index) {
    draw_.fontSizeIndex = index;
    writeSetup("FontSize", index);
}

void ViewerSettings::setTableFontSize(int index) {
    draw_.tableFontSizeIndex = index;
    writeSetup("TableFontSize", index);
}

void ViewerSettings::setGridStyle(int style) {
    draw_.gridStyle = style;
    writeSetup("GridStyle", style);
}

void ViewerSettings::setAxisStyle(int style) {
    draw_.axisStyle = style;
    writeSetup("AxisStyle", style);
}

// Read from WIN.INI on each call; any nonzero value turns the picture font on.
bool ViewerSettings::pictureFont() const {
    return platform::readProfileInt(kSystemProfile, kSetupSection, "MetaFontSize", 0) != 0;
}

// Reads File1 to File4 in order and skips empty entries, so a gap does not leave a hole in the
// list.
std::vector<std::string> ViewerSettings::recentFiles() const {
    std::vector<std::string> files;
    for (int n = 1; n <= kRecentFiles; ++n) {
        std::string file = platform::readProfileString(kViewerProfile, kRecentSection, recentKey(n), "");
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

// An equal path is moved to the front, never listed twice, and the list is cut to four slots. For
// example, A,B,C,D plus C gives C,A,B,D, and plus E gives E,A,B,C, dropping D. Slots beyond the
// list are written with no value. Paths match only as exact strings.
void ViewerSettings::addRecentFile(const std::string& path) {
    std::vector<std::string> files = recentFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    for (int n = 1; n <= kRecentFiles; ++n) {
        const std::size_t i = std::size_t(n - 1);
        platform::writeProfileString(kViewerProfile, kRecentSection, recentKey(n),
                                     i < files.size() ? std::optional<std::string_view>(files[i])
                                                      : std::nullopt);
    }
}

} // namespace tilma::outview::app
