#pragma once

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <string>

// The About boxes: the program's and the current model's.
namespace tilma::host::ui {

inline constexpr const char* kHostVersion = "4.0.0";

class AboutBox : public QDialog {
public:
    // A picture (and an emblem beside it, when given), the lines of text, and buttons that open the
    // help file's index, introduction and acknowledgements.
    AboutBox(QWidget* owner, const QString& title, const QPixmap& picture, const QPixmap& emblem,
             const QStringList& lines, std::string helpFile);

    const QStringList& lines() const { return lines_; }
    const std::string& helpFile() const { return helpFile_; }

private:
    QStringList lines_;
    std::string helpFile_;
};

// The program's box: picture 103, the emblem, "TILMA Version 4.0.0", the host's help.
void showAboutHost(QWidget* owner);

// The model's box: its picture and the three lines of its About export (without it: its name and two
// empty lines); its help file is About item 0, or the host's when the model has no About.
void showAboutModel(QWidget* owner, const std::string& modelStem, const std::string& modelName,
                    const QPixmap& picture);

// What the model's box shows: the three lines and the help file.
std::pair<QStringList, std::string> modelAbout(const std::string& modelStem, const std::string& modelName);

} // namespace tilma::host::ui
