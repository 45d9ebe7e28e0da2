// The picture pane and the splash window.

#include "tilma/host/ui/picture_pane.h"

#include "tilma/host/ui/pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tilma::host::ui {

PicturePane::PicturePane(QWidget* parent) : QWidget(parent) {
    setObjectName("picturePane");
    setAutoFillBackground(true);
    // The minimum size keeps the pane at least as large as the picture, so the centred picture is
    // not cut off at the edges.
    setMinimumSize(kPictureWidth, kPictureHeight);
}

void PicturePane::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

QPoint PicturePane::pictureCorner() const {
    // Centres the fixed-size picture in the pane; a 500x300 pane holding a 200x100 picture, for
    // example, gives a corner of (250 - 100, 150 - 50) = (150, 100).
    return {width() / 2 - kPictureWidth / 2, height() / 2 - kPictureHeight / 2};
}

void PicturePane::paintEvent(QPaintEvent*) {
    // With no picture set, only the auto-filled background shows.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // The picture is scaled into the fixed picture rectangle, whatever its own pixel size.
    painter.drawPixmap(QRect(pictureCorner(), QSize(kPictureWidth, kPictureHeight)), picture_);
}

SplashWindow::SplashWindow(const QPixmap& picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(picture) {
    setObjectName("splashWindow");
    // Closing the splash deletes it, so no pointer to it may be used after it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kPictureWidth, kPictureHeight);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
}

} // namespace tilma::host::ui
