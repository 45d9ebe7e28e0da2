/*
 * Turns the program's arguments into a ViewerCommandLine and runs the viewer window from it.
 * parseCommandLine keeps the help flag, the first unknown option and the joined file name.
 * runViewer changes into the Sites folder before opening the file, so a relative name resolves
 * there. It then runs the event loop and folds the loop's result and whether the file was shown
 * into one exit code.
 */
#include "viewer_program.h"

#include "viewer_window.h"

#include "MODSVC32.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <iostream>

namespace tilma::smfshow {

const char* usageText() {
    return "Usage: SMFSHOW [--help] [ARCHIVE.SMF]\n"
           "Shows a weather archive as a table of records or a chart of its last 14 days, and lets you\n"
           "add, edit and delete records, add columns, print the table and save it as text.\n"
           "A relative ARCHIVE.SMF is looked for in the Sites folder.\n";
}

// After "--" every later argument goes into the file name, even one starting with '-'. A lone "-"
// is never an option, because the size must exceed one. For example, {"North", "Farm.SMF"} gives
// "North Farm.SMF".
ViewerCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ViewerCommandLine line;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            line.help = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            // Later unknown options are dropped, so the first one is the one reported.
            if (line.unknownOption.empty())
                line.unknownOption = argument;
        } else {
            line.file += (line.file.empty() ? "" : " ") + argument;
        }
    }
    return line;
}

int runViewer(const ViewerCommandLine& line) {
    // Archives are kept in the Sites folder, and the host names them relative to it.
    TRH_ChangeToTILMADir(TRH_DIR_SITES);

    ViewerWindow window;
    bool shown = true;
    if (!line.file.empty()) {
        const QString file = QString::fromStdString(line.file);
        shown = window.openArchive(file);
        // The window still opens after a failed open, so the user can pick another file; the
        // failure only changes the exit code.
        if (!shown)
            std::cerr << "SMFSHOW: " << QFileInfo(file).absoluteFilePath().toStdString()
                      << ": cannot be shown (missing, not a version-3 weather archive, or damaged)\n";
    }
    window.showMaximized();
    const int code = QApplication::exec();
    // A nonzero code from the event loop wins. Otherwise a file that could not be shown turns the
    // clean exit into kExitFileNotShown. An empty file name leaves shown true, so the program ends
    // with kExitOk.
    return code != kExitOk ? code : shown ? kExitOk : kExitFileNotShown;
}

} // namespace tilma::smfshow
