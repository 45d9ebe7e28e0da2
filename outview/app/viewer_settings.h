#pragma once

#include "tilma/outview/draw_settings.h"

#include <string>
#include <vector>

// The viewer's own settings: section "Setup" of OUTVIEW32.INI in the settings folder, with the
// recent-file list beside it. Each change made from the menus is written back at once.
namespace tilma::outview::app {

inline constexpr const char* kViewerProfile = "OUTVIEW32.INI";
inline constexpr const char* kSetupSection = "Setup";
// The system-wide profile whose "Setup" key MetaFontSize switches the picture font on.
inline constexpr const char* kSystemProfile = "WIN.INI";
inline constexpr const char* kRecentSection = "Recent File List";
inline constexpr int kRecentFiles = 4;

class ViewerSettings {
public:
    // Reads every key with its default (FontSize 2, TableFontSize 2, GridStyle 1, AxisStyle 1, the
    // packaged faces "DejaVu Sans" and "DejaVu Sans Mono", picture 800 x 600, font units 70, 90, 110,
    // 140 and 110) and writes MetaFileX and MetaFileY back.
    void load();

    int fontSize() const { return draw_.fontSizeIndex; }
    int tableFontSize() const { return draw_.tableFontSizeIndex; }
    int gridStyle() const { return draw_.gridStyle; }
    int axisStyle() const { return draw_.axisStyle; }
    // Store the new value and write its key.
    void setFontSize(int index);
    void setTableFontSize(int index);
    void setGridStyle(int style);
    void setAxisStyle(int style);

    const DrawSettings& drawSettings() const { return draw_; }
    const ViewerLook& look() const { return look_; }
    // True when exported pictures use the MetaFontSize font unit (the system-wide switch).
    bool pictureFont() const;

    // The most recent files first, at most four.
    std::vector<std::string> recentFiles() const;
    void addRecentFile(const std::string& path);

private:
    DrawSettings draw_;
    ViewerLook look_;
};

} // namespace tilma::outview::app
