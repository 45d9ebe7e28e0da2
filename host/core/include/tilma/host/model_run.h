#pragma once

#include "tilma/host/run_menu.h"

#include <optional>
#include <string>

// Running the current model's plug-in: <Models>/<model stem>.DLL from the process's plug-in catalogue
// (loaded once), its Process export called in the Sites folder with the field key as output stem.
namespace tilma::host {

// Deletes the run files of the Sites folder: *.ODM, *.ODS, *.ODD, *.ODL, *.ODT, *.ODA and *.TMP in
// that order (also *.TXT when `withTextFiles`), each pattern until a file cannot be deleted. Leaves
// the Sites folder current; deletes nothing when it cannot be entered.
void deleteRunFiles(bool withTextFiles = false);

// Calls the current model's Process in `mode` (0 describe its menu into the ModelMenuRecord `param`;
// 1 run; 2-21 its menu commands) and returns its result, or 0 when the host stopped before the call
// (with the message saying why). For modes other than 0 the field's archive is open during the call.
// A run (mode 1) of a model that needs an archive whose outputs rest on no recorded weather (a column
// it read is missing from the archive or has no value in the dates it read, or it read none) gives 0
// after a message naming the columns: its outputs are not compiled.
// A result of 2 starts the report compiler and, unless in silent mode, waits for it and has the
// report shown.
int runModel(int mode, void* param);

// Makes a model current without the window: creates its working folder <Sites>/<stem>, registers
// it as the active model, hands the database library the run context and the model's callbacks, and
// asks the plug-in for its menu.
// The Run menu to show, or nothing when the plug-in did not register (the old menu then stays; the
// selection keeps the new model).
std::optional<RunMenu> selectModel(const std::string& modelStem, const std::string& modelName);

// A Run menu command (300 + k): runs the model's mode for it. 0 for commands that do nothing.
int runMenuCommand(int command);

// Sets the selection from the database for that field and model, lets the archive's data source
// collect new data, asks the model for its flags and runs it. The run's result, or 0 when the field
// is not in the database.
int runModelForField(const std::string& modelStem, const std::string& fieldKey);

// Lets the data source <Loggers>/<name>.DLL collect new data through its AutoRunLogger export, unless
// a collection is already running. 1 when the plug-in has the export, else 0.
int runAutoCollection(const std::string& dataSourceName);

} // namespace tilma::host
