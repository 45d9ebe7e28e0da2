// The hand-over between a starting viewer and the running one.

#include "instance_channel.h"

#include "MODSVC32.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#include <unistd.h>

namespace tilma::outview::app {

namespace {

constexpr const char* kInstanceBaseName = "OUTVIEW32-088FA840-B10D-11D3-BC36-00FAFATQ9674";
// An open text is a path and a suffix: anything longer is not a request of a viewer.
constexpr qint64 kLongestRequest = 64 * 1024;

} // namespace

QString instanceServerName(const QString& home, const QString& runtimeFolder) {
    // One viewer per Home: a run of one Home must not switch the viewer of another. The Home is named
    // by a digest of its real path, so that two spellings of one Home share the viewer and the
    // socket's path stays short.
    const QFileInfo homeInfo(home);
    const QString canonical =
        homeInfo.canonicalFilePath().isEmpty() ? homeInfo.absoluteFilePath() : homeInfo.canonicalFilePath();
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    // The user's runtime folder is private to the user and emptied at logout.
    if (!runtimeFolder.isEmpty() && QFileInfo(runtimeFolder).isDir())
        return QDir(runtimeFolder).filePath("tilma-viewer-" + tag);
    // Else the temporary folder, where socket names are shared by every user of the machine: the name
    // holds the user too.
    return QString::fromLatin1(kInstanceBaseName) + "-" + QString::number(qulonglong(::getuid())) + "-" + tag;
}

QString instanceServerName() {
    const QString chosen = qEnvironmentVariable("TILMA_VIEWER_INSTANCE");
    if (!chosen.isEmpty())
        return chosen;
    char home[1024] = "";
    TRH_GetTILMADir(TRH_DIR_HOME, home, sizeof home);
    return instanceServerName(QString::fromLocal8Bit(home), qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

bool handOverToRunningViewer(const QString& openText, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(instanceServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray line = openText.toUtf8();
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer.trimmed() == kViewerIdentity;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen() {
    const QString name = instanceServerName();
    if (server_->listen(name))
        return true;
    // A viewer that died leaves its socket file behind; a live one would have answered the hand-over.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            *received += socket->readAll();
            const qsizetype end = received->indexOf('\n');
            if (end < 0) {
                if (received->size() > kLongestRequest)
                    socket->abort();
                return;
            }
            const QString text = QString::fromUtf8(received->left(end));
            socket->write(QByteArray(kViewerIdentity) + '\n');
            socket->flush();
            socket->disconnectFromServer();
            // Opening may show message boxes: it runs from the event loop, not inside this socket's signal.
            QMetaObject::invokeMethod(
                this, [this, text] { emit openRequested(text); }, Qt::QueuedConnection);
        });
    }
}

} // namespace tilma::outview::app
