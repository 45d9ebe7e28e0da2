#pragma once

#include "tilma/host/run_list.h"

// The File menu's multiple-run commands and running the list from the main window. The list lives in
// the host state; these keep the window's title and its Run menu and button in step with it.
namespace tilma::host::ui {

class MainWindow;

// File > "&New": no selection, an empty list named <Home>/NEW.MRP, running enabled.
void newRunFile(MainWindow& window);
// File > "&Open...": "Open TILMA Multiple File" in the Home folder; the chosen file's list.
void openRunFile(MainWindow& window);
// File > "&Save": the list into its file. A failed write says why.
void saveRunFile(MainWindow& window);
// File > "Save &As...": "Save TILMA Multiple File"; ".MRP" is added to a name without a full stop.
void saveRunFileAs(MainWindow& window);
// File > "&Edit...": the list in the list editor titled with the file's name. On OK a list without a
// file starts as after "&New"; the list becomes the editor's rows (the file is written by Save).
void editRunFile(MainWindow& window);

// Takes `path` as the list's file (with a clear selection and running enabled) and reads it; a file
// that cannot be opened leaves the list as it was, a damaged one says why. True when it was read.
bool loadRunFile(MainWindow& window, const std::string& path);
// After a field selection that filled the list: running enabled and the title naming the list.
void runListFilled(MainWindow& window);
// Run while a list is in use: every entry for its field and model, five seconds apart.
std::vector<RunListOutcome> runRunFileList(MainWindow& window, const RunListPacing& pacing);
// The start-up with a multiple-run file: reads it, runs it, and ends the program. It is the form meant
// for unattended use, so a file that cannot be read and every entry that made no report are said on
// the error output, not in a box that would wait for somebody, and the exit code tells how it went
// (the codes of TILMA32 --batch: 0 every entry made its report, 1 one did not, 2 the file could not be
// read).
void runRunFileAndExit(MainWindow& window);

} // namespace tilma::host::ui
