// Desktop notifications over D-Bus.

#include "tilma/host/ui/desktop_notifier.h"

#include "tilma/platform/qt_bridge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QVariantMap>

#include <optional>

namespace tilma::host::ui {

namespace {

constexpr int kTimeoutMilliseconds = 5000;
constexpr const char* kService = "org.freedesktop.Notifications";

} // namespace

bool notifyDesktop(const std::string& title, const std::string& body) {
    // Without a session bus there is nobody to ask (a batch on a server, the tests' programs).
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus")))
        return false;
    // The bus connection needs an application object; TILMA32 --run and --batch have none.
    static int argc = 1;
    static char name[] = "TILMA32";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService).value())
        return false;
    QDBusInterface notifications(kService, "/org/freedesktop/Notifications", kService, bus);
    notifications.setTimeout(kTimeoutMilliseconds);
    const QDBusReply<uint> reply =
        notifications.call("Notify", QStringLiteral("TILMA"), 0u, QStringLiteral("dialog-warning"),
                           platform::fromCp1252(title.c_str()), platform::fromCp1252(body.c_str()),
                           QStringList(), QVariantMap(), -1);
    return reply.isValid();
}

} // namespace tilma::host::ui
