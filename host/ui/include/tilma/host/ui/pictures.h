#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

#include <string>

// The host's own pictures (drawn as SVG in the program's resources) and the pictures of models.
namespace tilma::host::ui {

// The size of a model picture and of the host's picture 103.
inline constexpr int kPictureWidth = 368;
inline constexpr int kPictureHeight = 272;
inline constexpr int kToolbarCell = 26;
inline constexpr int kToolbarColumns = 9; // button faces in the toolbar strip

enum class ButtonFace { Normal = 0, Pressed = 1, Disabled = 2 };

// The 26 x 26 cell of the toolbar strip at `column` (0 to 7) in the row of `face`.
QPixmap toolbarCell(int column, ButtonFace face);

// Picture 103: the host's picture for the picture pane, the splash window and the About box.
QPixmap hostPicture();
// Picture 138: the emblem of the About box.
QPixmap aboutEmblem();
// The program's window icon.
QIcon programIcon();

// A picture from SVG or PNG bytes (sniffed), SVG drawn at 368 x 272; null when neither reads.
QPixmap pictureFromBytes(const QByteArray& bytes);

// The picture a model plug-in gives through its optional Picture export; null when the file cannot
// be loaded, lacks the export or gives nothing readable.
QPixmap modelPicture(const std::string& pluginPath);

} // namespace tilma::host::ui
