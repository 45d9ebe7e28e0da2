#include "tilma/platform/help_key.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace tilma::platform {

void bindHelpKey(QWidget* window, std::function<void()> showHelp) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName("helpKey");
    // Only while this window is the active one: a dialog it opened answers F1 with its own help.
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, std::move(showHelp));
}

void bindHelpKey(QWidget* window, QAbstractButton* helpButton) {
    QPointer<QAbstractButton> button = helpButton;
    bindHelpKey(window, [button] {
        if (button && button->isEnabled())
            button->click();
    });
}

} // namespace tilma::platform
