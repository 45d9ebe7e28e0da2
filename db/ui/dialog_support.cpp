/*
 * Helpers the dialogs share. They tie Qt to the host (main window, Windows-1252 texts, message
 * boxes), place and decorate dialogs, and convert dates between QDate and the eight-digit grid
 * form.
 */
#include "dialog_support.h"

#include "MODSVC32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace tilma::db::ui {

namespace {

const QString kGridDateForm = QStringLiteral("MMddyyyy");

} // namespace

bool canShowDialogs() {
    // qobject_cast yields null for a plain QCoreApplication or no instance, so a process without
    // widgets gets false.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* mainWindow() {
    return static_cast<QWidget*>(TRH_GetMainWindow());
}

QString fromSuite(const std::string& text) {
    return platform::fromCp1252(text.c_str());
}

std::string toSuite(const QString& text) {
    return platform::toCp1252(text).toStdString();
}

void centreOnScreen(QWidget* dialog) {
    // A dialog not yet on a screen falls back to the primary screen; with no screen at all it is
    // left where it is.
    QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

QLabel* makeStatusLine(QWidget* parent) {
    auto* status = new QLabel(parent);
    status->setObjectName("statusLine");
    status->setFrameShape(QFrame::Panel);
    status->setFrameShadow(QFrame::Sunken);
    status->setMinimumHeight(status->fontMetrics().height() + 8);
    status->setTextFormat(Qt::PlainText);
    return status;
}

QString ownerLabel(int level) {
    return level == 1 ? QStringLiteral("Farm:") : QStringLiteral("Field:");
}

QString gridFromDate(const QDate& date) {
    return date.isValid() ? date.toString(kGridDateForm) : QString();
}

QDate dateFromGrid(const QString& grid) {
    // Only texts of exactly eight characters are parsed, so a seven-digit text gives an invalid
    // date; fromString also rejects dates that do not exist.
    return grid.size() == 8 ? QDate::fromString(grid, kGridDateForm) : QDate();
}

void reportNotWritten(QWidget* dialog, const std::string& what, const std::string& message,
                      const QString& caption) {
    const std::string text = what + "\n\n" + message;
    // The body is already in the suite's encoding, so only the Qt caption is converted.
    platform::messageBox(dialog, text.c_str(), toSuite(caption).c_str(),
                         platform::MB_OK | platform::MB_ICONHAND);
}

} // namespace tilma::db::ui
