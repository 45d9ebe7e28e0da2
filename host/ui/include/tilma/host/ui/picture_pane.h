#pragma once

#include <QPixmap>
#include <QWidget>

// The picture pane of the main window and the splash window: both show the current picture.
namespace tilma::host::ui {

// Draws the picture with its centre at the pane's centre: its corner at the centre minus (184, 136).
class PicturePane : public QWidget {
public:
    explicit PicturePane(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    // Where the picture's top-left corner goes.
    QPoint pictureCorner() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A borderless window that shows a picture, centred on the screen, until it is closed.
class SplashWindow : public QWidget {
public:
    explicit SplashWindow(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace tilma::host::ui
