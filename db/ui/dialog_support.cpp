#include "dialog_support.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/qt_bridge.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace tilma::db::ui {

bool canShowDialogs() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* mainWindow() {
    return static_cast<QWidget*>(TRH_GetMainWindow());
}

QString captionOf(const char* title) {
    return title && *title ? fromSuite(title) : QStringLiteral("TILMA Database");
}

QString fromSuite(const std::string& text) {
    return platform::fromCp1252(text.c_str());
}

std::string toSuite(const QString& text) {
    return platform::toCp1252(text).toStdString();
}

void centreOnScreen(QWidget* dialog) {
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

OwnerLabel ownerLabel(int level) {
    char name[256] = {};
    const int kind = level == 1 ? 1 : 2;
    TDB_QuickInfo(kind, "Name", name, sizeof name);
    return {kind == 1 ? QStringLiteral("Farm:") : QStringLiteral("Field:"), fromSuite(name)};
}

} // namespace tilma::db::ui
