#pragma once

#include <array>
#include <string>

// What every drawing of a page needs besides the document: the user's draw settings, the surface
// drawn on, and the viewer's font and picture settings.
namespace tilma::outview {

// Font size indexes.
inline constexpr int kFontPrint = 0;
inline constexpr int kFontSmall = 1;
inline constexpr int kFontMedium = 2;
inline constexpr int kFontLarge = 3;
inline constexpr int kFontPicture = 4;

struct DrawSettings {
    int fontSizeIndex = kFontMedium;
    int gridStyle = 1; // 0 grid lines, 1 tick marks
    int axisStyle = 1; // 0 full box, 1 axis only
    int tableFontSizeIndex = kFontMedium;
};

enum class DrawTarget {
    Screen,  // a window: grey page, one device pixel closes the gaps between bars
    Print,   // paper: white page, more room for the title
    Picture, // an exported or copied picture of the picture size
};

// The font families the package depends on (fonts-dejavu-core): a report asks for these unless the
// viewer's settings name other faces, so that it is drawn alike on every machine instead of with
// whatever face the machine substitutes for a family it lacks.
inline constexpr const char* kPackagedSansFace = "DejaVu Sans";
inline constexpr const char* kPackagedFixedFace = "DejaVu Sans Mono";

// The viewer's settings that drawing uses, with their defaults.
struct ViewerLook {
    // Font unit a for font size indexes 0-4; any other index gives 110.
    std::array<int, 5> fontUnits{70, 90, 110, 140, 110};
    std::string graphicsFace = kPackagedSansFace;
    std::string fixedFace = kPackagedFixedFace;
    int pictureWidth = 800;  // MetaFileX
    int pictureHeight = 600; // MetaFileY

    int fontUnit(int fontSizeIndex) const {
        return fontSizeIndex >= 0 && fontSizeIndex < int(fontUnits.size())
                   ? fontUnits[std::size_t(fontSizeIndex)]
                   : 110;
    }
};

struct DrawContext {
    DrawTarget target = DrawTarget::Screen;
    ViewerLook look;
    // Printing: the sheet of the page being printed (1 = first; later sheets carry only the further
    // rows of tables) and the paper's orientation. Pictures: the part of a table longer than the
    // picture that it shows (1 = first), each later part below the column headings of its rows.
    int sheet = 1;
    bool landscape = false;
};

} // namespace tilma::outview
