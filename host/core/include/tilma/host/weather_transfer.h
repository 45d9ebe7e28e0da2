#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Weather transfer: the data source attached to an archive (a plug-in of the Loggers folder, see
// TILMALOG.h) lists its columns, the host makes sure each is paired with an archive column, and the
// plug-in writes the records into the archive. Also the automatic collection at start-up.
namespace tilma::host {

inline constexpr const char* kTextMergeSource = "TEXTLOG32"; // the source of "Merge ASCII Data"
inline constexpr int kTransferHelpTopic = 22;
inline constexpr int kFileDialogBuffer = 2000; // what the open dialog's answer may take, in characters

// The windows a transfer opens. The user interface installs them; without one, the step counts as
// cancelled.
struct TransferDialogs {
    // "Select Met Data Archive": the chosen archive's key, or nothing when cancelled.
    std::function<std::optional<std::string>(void* owner)> selectArchive;
    // The open dialog titled "Transfer", several files allowed, offering `filters` ("Text files (*.csv)")
    // with the first chosen: the full paths in the dialog's order, or nothing when cancelled.
    std::function<std::optional<std::vector<std::string>>(void* owner,
                                                          const std::vector<std::string>& filters)>
        openFiles;
};

// Installs the dialogs for the whole process and returns the previous ones.
TransferDialogs setTransferDialogs(TransferDialogs dialogs);

// Transfers new weather into an archive: `archiveKey` empty asks for one. `forceMatching` opens the
// "Match Columns" dialog even when the stored pairing still fits; `textMerge` reads text files with
// TEXTLOG32 and keeps the pairing in ~ASCII.MCH. The result of the last file transferred: 1 done, 0
// failed or cancelled (after the message saying why).
int TransferWeather(void* window, const std::string& archiveKey, bool forceMatching, bool textMerge);

// The open dialog's filters for a data source's TransferFileTypes text (tab-separated description and
// pattern pairs), followed by all files. Each is "Description (pattern pattern ...)".
std::vector<std::string> fileDialogFilters(const std::string& fileTypes);

// True when the chosen files fit the open dialog's answer of kFileDialogBuffer characters: one path, or
// the folder and each name, each ended by a NUL, and a final NUL.
bool fitsFileDialogBuffer(const std::vector<std::string>& paths);

// The host's clock in minutes since 1980/01/01 00:00: the system's seconds since 1970 in UTC over 60,
// less the minutes 1970 to 1980, and 60 more while daylight saving time is in force.
long long ClockMinutes();
long long clockMinutesAt(std::time_t seconds, bool daylightSaving);
// Whether daylight saving time is in force at that moment (local time).
bool daylightSavingAt(std::time_t seconds);
// The inverse: the system's seconds for a minute count taken with daylight saving time in force or not.
std::time_t systemSecondsFor(long long minutes, bool daylightSaving);

// At start-up: when [TILMA] AutoCheckLoggers minutes (default 60) have passed since
// [TILMA] LastAutoCheckLoggers, notes the time and lets every data source of the register collect new
// data (runAutoCollection). Writes AutoCheckLoggers back as read, so that the key is there to change.
void CheckAutoCollection();

} // namespace tilma::host
