// A stand-in for the desktop's notification service, for the alert tests on a private session bus:
// it owns org.freedesktop.Notifications and writes each notification's summary and body as one line
// "summary|body" to the file named by its argument. It ends when the file "<file>.stop" appears or the
// bus goes away.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Notifications(QString file) : file_(std::move(file)) {}

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        QFile out(file_);
        if (out.open(QIODevice::Append))
            out.write((summary + "|" + body + "\n").toUtf8());
        return ++count_;
    }
    QStringList GetCapabilities() { return {"body"}; }

private:
    QString file_;
    uint count_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: notification_standin FILE\n", stderr);
        return 2;
    }
    Notifications service{QString::fromLocal8Bit(argv[1])};
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fputs("notification_standin: cannot own the service\n", stderr);
        return 1;
    }
    const QString stop = QString::fromLocal8Bit(argv[1]) + ".stop";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFile::exists(stop) || !bus.isConnected())
            application.quit();
    });
    poll.start(100);
    return application.exec();
}

#include "notification_standin.moc"
