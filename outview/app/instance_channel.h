#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One viewer at a time: a starting viewer hands its file to the one already running through a local
// socket and ends. The running viewer listens under a name of its user and Home (or
// $TILMA_VIEWER_INSTANCE),
// reads one line holding the open text (the file and any suffix; empty when there is no file),
// answers with its identity and asks for the text to be opened.
namespace tilma::outview::app {

// The identity a running viewer answers with.
inline constexpr const char* kViewerIdentity = "UWM_TILMAVIEWE3R2";

// The name the running viewer listens under: $TILMA_VIEWER_INSTANCE, else the one of the process's
// Home and $XDG_RUNTIME_DIR.
QString instanceServerName();
// The name of the viewer of `home`: a socket in `runtimeFolder` (when it is a folder), else a name
// in the temporary folder that holds the user's id. Spellings of one Home give one name.
QString instanceServerName(const QString& home, const QString& runtimeFolder);

// Hands an open text to a running viewer. True when one took it; false when none runs or none
// answered within `timeoutMs` (then nothing was handed over).
bool handOverToRunningViewer(const QString& openText, int timeoutMs = 2000);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Starts listening (taking over a name left behind by a viewer that died). False when the name
    // cannot be had.
    bool listen();

signals:
    // Another viewer handed over this open text (empty: it had no file, just come to the front).
    void openRequested(const QString& openText);

private:
    void accept();
    QLocalServer* server_;
};

} // namespace tilma::outview::app
