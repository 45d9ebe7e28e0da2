/*
 * Adapts the platform's Windows-style message boxes and Windows-1252 text to Qt.
 * installQtMessageBoxHandler registers showQtMessageBox with setMessageBoxHandler. That handler
 * turns a request's type bits into a QMessageBox icon, button set and default button, and runs the
 * box modally. It then maps the clicked Qt button back to the Windows button ID the caller
 * expects. Text conversions pass through UTF-8, with cp1252ToUtf8 and utf8ToCp1252 doing the
 * code-page work.
 */
#include "tilma/platform/qt_bridge.h"

#include "tilma/platform/cp1252.h"
#include "tilma/platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include <cstdio>

namespace tilma::platform {
namespace {

// Any ID without a case, IDOK among them, becomes Ok.
QMessageBox::StandardButton qtButton(int id) {
    switch (id) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// Only the icon bits of the type count; a type with none gives a box without an icon.
QMessageBox::Icon qtIcon(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showQtMessageBox(const MessageBoxRequest& request) {
    // With no QApplication (a console program or a bare QCoreApplication), the message goes to
    // stderr as "caption: text", and the caller gets the default button as if it had been
    // confirmed at once.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return defaultButton(request.type);
    }
    // The box starts with no buttons, so it shows exactly those that messageBoxButtons() lists.
    QMessageBox box(qtIcon(request.type), fromCp1252(request.caption.c_str()),
                    fromCp1252(request.text.c_str()), QMessageBox::NoButton,
                    static_cast<QWidget*>(request.owner));
    const auto buttons = messageBoxButtons(request.type);
    for (int id : buttons)
        box.addButton(qtButton(id));
    box.setDefaultButton(qtButton(defaultButton(request.type)));
    // Closing the box with Escape or the title bar answers as Windows does: Cancel where there is one,
    // OK for a box with only OK, else the default.
    const int escape = buttons.size() == 1                                                    ? IDOK
                       : std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end() ? IDCANCEL
                                                                                              : -1;
    if (escape > 0)
        box.setEscapeButton(qtButton(escape));
    // exec() returns the clicked standard button, and the first listed ID that maps to it through
    // qtButton is the answer.
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (int id : buttons)
        if (qtButton(id) == chosen)
            return id;
    // A result that no listed button matches falls back to the escape answer, else to the default
    // button.
    return escape > 0 ? escape : defaultButton(request.type);
}

} // namespace

// A null pointer gives an empty QString.
QString fromCp1252(const char* text) {
    return text ? QString::fromStdString(cp1252ToUtf8(text)) : QString();
}

QString fromCp1252(const QByteArray& text) {
    return QString::fromStdString(cp1252ToUtf8(std::string_view(text.constData(), size_t(text.size()))));
}

QByteArray toCp1252(const QString& text) {
    const std::string bytes = utf8ToCp1252(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void installQtMessageBoxHandler() {
    setMessageBoxHandler(showQtMessageBox);
}

} // namespace tilma::platform
