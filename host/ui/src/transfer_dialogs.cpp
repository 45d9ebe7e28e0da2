// Choosing the archive and the files of a weather transfer.

#include "tilma/host/ui/transfer_dialogs.h"

#include "tilma/host/ui/setup/select_archive_dialog.h"
#include "tilma/host/weather_transfer.h"

#include "tilma/platform/qt_bridge.h"

#include <QDir>
#include <QFileDialog>

namespace tilma::host::ui {

namespace {

// Shared by every transfer for the life of the process. It starts at the home folder and
// afterwards holds the folder of the last file chosen.
QString& lastTransferFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

std::optional<std::vector<std::string>> chooseTransferFiles(QWidget* owner,
                                                            const std::vector<std::string>& filters) {
    QStringList names;
    for (const std::string& filter : filters)
        names << platform::fromCp1252(filter.c_str());
    // The first filter is preselected; with no filters the string is empty.
    QString chosenFilter = names.value(0);
    const QStringList files = QFileDialog::getOpenFileNames(
        owner, QObject::tr("Transfer"), lastTransferFolder(), names.join(";;"), &chosenFilter);
    // Cancelling gives an empty list, and then the remembered folder is left as it was.
    if (files.isEmpty())
        return std::nullopt;
    lastTransferFolder() = QFileInfo(files.front()).absolutePath();
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

// Registers both choosers with the transfer code; its opaque owner pointer is cast back to the
// QWidget that parents each dialog.
void installTransferDialogs() {
    setTransferDialogs({[](void* owner) { return selectArchive(static_cast<QWidget*>(owner)); },
                        [](void* owner, const std::vector<std::string>& filters) {
                            return chooseTransferFiles(static_cast<QWidget*>(owner), filters);
                        }});
}

} // namespace tilma::host::ui
