// DOCSHELF: opens the document of a report's "F" link with the desktop's opener.
//
//   DOCSHELF REFERENCE DOCUMENT

#include "document_shelf.h"

#include "MODSVC32.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <iostream>

int main(int argc, char** argv) {
    char home[260] = {};
    TRH_GetTILMADir(TRH_DIR_HOME, home, sizeof home);
    return tilma::tools::runDocShelf(
        std::vector<std::string>(argv + 1, argv + argc), home,
        [argv](const std::string& path) {
            // The desktop's opener needs the display, so it is reached only once there is a document
            // to open: "--help" and refusals work in any terminal.
            int count = 1;
            QGuiApplication application(count, argv);
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
        },
        std::cout, std::cerr);
}
