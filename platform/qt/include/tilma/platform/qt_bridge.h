#pragma once

#include <QByteArray>
#include <QString>

// The Qt edge of the platform layer: texts between QString and the suite's Windows-1252, and the
// message boxes shown as QMessageBox.
namespace tilma::platform {

#define TILMA_PLATFORM_QT_API __attribute__((visibility("default")))

// Windows-1252 bytes to QString and back (characters the code page lacks become '?').
TILMA_PLATFORM_QT_API QString fromCp1252(const char* text);
TILMA_PLATFORM_QT_API QString fromCp1252(const QByteArray& text);
TILMA_PLATFORM_QT_API QByteArray toCp1252(const QString& text);

// Makes messageBox() show a QMessageBox whenever a QApplication exists (and write to stderr when it
// does not). Programs with windows call it once at start.
TILMA_PLATFORM_QT_API void installQtMessageBoxHandler();

} // namespace tilma::platform
