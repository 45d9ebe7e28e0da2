// Weather transfer from a data-source plug-in into an archive.

#include "tilma/host/weather_transfer.h"

#include "host_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/match_file.h"
#include "tilma/host/register_lists.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMALOG.h"

#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"
#include "tilma/plugins/plugin_catalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tilma::host {

namespace {

// Moves weather from a data-source plug-in into an archive. TransferWeather settles the archive
// key and finds the attached source, or uses the text-merge source. It loads that plug-in from the
// Loggers folder and, for sources that read files, lets the user choose them. transferOne then
// handles each file: the plug-in writes its column names to a temporary header file, pairColumns
// pairs them with the archive's columns, and the resulting column lists go to the plug-in's
// transfer function. The dialogs live in one process-wide slot that setTransferDialogs replaces.
constexpr int kArchiveNameCapacity = 50;
constexpr int kDataSourceCapacity = 255;
constexpr const char* kAllFilesName = "All Files (*.*)";
constexpr const char* kAllFilesPattern = "*.*";
constexpr const char* kHeaderFilePrefix = "TLH";

// A function left unset in this slot counts as the user cancelling.
TransferDialogs& installedDialogs() {
    static TransferDialogs dialogs;
    return dialogs;
}

// Yes/No with No as default; Yes opens the transfer help.
void askForHelp(const std::string& text) {
    const int answer =
        hostMessage(text, platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2);
    if (answer == platform::IDYES && hostState().hooks.openHelp)
        hostState().hooks.openHelp(kHelpFile, kTransferHelpTopic);
}

// A fresh, empty file in the temporary folder for the data source's column names; empty on failure.
std::string makeHeaderFile() {
    std::string path =
        (std::filesystem::temp_directory_path() / (std::string(kHeaderFilePrefix) + "XXXXXX")).string();
    // mkstemp overwrites the XXXXXX in place and creates the file. The descriptor is closed
    // because the file is passed on by its path.
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return {};
    close(descriptor);
    return path;
}

// The header file's names: its lines, ended by LF, CR LF or a lone CR, blank lines left out.
std::vector<std::string> headerColumns(const std::string& path) {
    // E.g. 'Temp CR LF Rain CR Wind LF LF' gives Temp, Rain and Wind; a file that cannot be opened
    // gives no names.
    std::vector<std::string> columns;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        std::string_view rest = line;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\r'), rest.size());
            if (end > 0)
                columns.emplace_back(rest.substr(0, end));
            // Steps past the CR that ends the piece; the min keeps the step inside a last piece
            // that has no CR.
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return columns;
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The files the column matching leaves behind.
void removeMatchingFiles(const std::string& archiveKey) {
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    removeFile(platform::joinPath(sites, kArchiveColumnList));
    removeFile(platform::joinPath(sites, archiveKey + ".tmf"));
    removeFile(platform::joinPath(tilmaDirectory(TRH_DIR_MODELS), kModelColumnList));
}

// plugin refers to the library whose handle TransferWeather holds, so a Transfer is only usable
// during that call.
struct Transfer {
    void* window;
    const platform::DynamicLibrary& plugin;
    std::string archiveKey;
    std::string archiveName;
    bool forceMatching;
    bool textMerge;
    bool fileBased;
};

// The pairing of columns for this transfer: the stored one when it still fits the source's columns,
// else the default one, else what the user matches. False when the user cancelled.
bool pairColumns(const Transfer& t, const std::string& headerFile, MatchTable& table) {
    // A stored pairing that no longer fits goes straight to the user. The default pairing is tried
    // only when none is stored, and it is not saved.
    if (!t.forceMatching) {
        const std::vector<std::string> columns = headerColumns(headerFile);
        if (LoadMatchFile(t.archiveKey, t.textMerge, table) == 1) {
            if (matchingAccepted(table, columns))
                return true;
        } else if (defaultMatching(columns, table)) {
            return true;
        }
    }
    {
        // The wait cursor covers only the writing of the column lists and ends before the matching
        // dialog opens.
        const WaitCursor wait;
        WriteModelColumnList();
        WriteArchiveColumnList(t.archiveKey);
    }
    const bool matched = matchColumns({t.window, t.archiveName, headerFile}, table);
    // These files are removed whether the user matched or cancelled.
    removeMatchingFiles(t.archiveKey);
    if (!matched)
        return false;
    SaveMatchFile(t.archiveKey, t.textMerge, table);
    return true;
}

// One file (or, for a station, the one transfer): 1 done, 0 failed.
int transferOne(const Transfer& t, const std::string& filePath) {
    const std::string headerFile = makeHeaderFile();
    if (headerFile.empty())
        return 0;
    TRH_ChangeToTILMADir(TRH_DIR_LOGGERS);
    int listed = 0;
    // GetHeadersExt, which also receives the archive key, is preferred. A plug-in that exports
    // neither lists nothing, so the file fails.
    if (const auto ext = t.plugin.function<LoggerGetHeadersExtFn>("GetHeadersExt"))
        listed = ext(t.window, filePath.c_str(), headerFile.c_str(), t.archiveKey.c_str());
    else if (const auto plain = t.plugin.function<LoggerGetHeadersFn>("GetHeaders"))
        listed = plain(t.window, filePath.c_str(), headerFile.c_str());
    MatchTable table;
    const bool paired = listed != 0 && pairColumns(t, headerFile, table);
    // The header file is removed however the pairing went.
    removeFile(headerFile);
    if (!paired)
        return 0;

    const ColumnLists lists = columnListsFor(table);
    table.count = lists.count;
    TRH_ChangeToTILMADir(TRH_DIR_LOGGERS);
    // A source that reports a failed transfer has said why; the transfer then counts as failed.
    if (t.fileBased) {
        if (const auto transfer = t.plugin.function<LoggerTransferFileFn>("TransferFile"))
            return transfer(t.window, filePath.c_str(), t.archiveKey.c_str(), lists.sources.c_str(),
                            lists.archive.c_str(), lists.count, TRH_OpenModelGauge, TRH_UpDateModelGauge,
                            TRH_CloseModelGauge) != 0;
    } else if (const auto transfer = t.plugin.function<LoggerTransferDataFn>("TransferData")) {
        return transfer(t.window, t.archiveKey.c_str(), lists.sources.c_str(), lists.archive.c_str(),
                        lists.count, TRH_OpenModelGauge, TRH_UpDateModelGauge, TRH_CloseModelGauge) != 0;
    }
    return 1;
}

// The files a file-based source is to read, chosen by the user; nothing when cancelled.
std::optional<std::vector<std::string>> chooseFiles(void* window, const platform::DynamicLibrary& plugin) {
    char types[LOGGER_FILE_TYPES_BUFFER] = "";
    // Only reached for sources that export TransferFileTypes. The last byte is forced to a
    // terminator in case the plug-in filled the whole buffer.
    plugin.function<LoggerTransferFileTypesFn>("TransferFileTypes")(types, sizeof types);
    types[sizeof types - 1] = '\0';
    const auto& open = installedDialogs().openFiles;
    auto files = open ? open(window, fileDialogFilters(types)) : std::nullopt;
    // An empty choice counts as a cancel with no message; a choice too long for the dialog buffer
    // is refused with one.
    if (files && (files->empty() || !fitsFileDialogBuffer(*files))) {
        if (!files->empty())
            platform::messageBox(window, "Sorry, too many files.", "Transfer", platform::MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return files;
}

} // namespace

// The attached source's id, or an empty string when none is attached.
std::string dataSourceOfArchive(const std::string& archiveKey) {
    char name[kDataSourceCapacity] = "";
    TDB_WhichLoggerToArchive(archiveKey.c_str(), name, sizeof name);
    return name;
}

// Returns the replaced dialogs so a caller can put them back.
TransferDialogs setTransferDialogs(TransferDialogs dialogs) {
    TransferDialogs previous = std::move(installedDialogs());
    installedDialogs() = std::move(dialogs);
    return previous;
}

// Returns 1 when every chosen file, or the single transfer, succeeded, and 0 on any refusal,
// cancel or failure.
int TransferWeather(void* window, const std::string& archiveKey, bool forceMatching, bool textMerge) {
    std::string key = archiveKey;
    if (key.empty()) {
        const auto& select = installedDialogs().selectArchive;
        const auto chosen = select ? select(window) : std::nullopt;
        if (!chosen || chosen->empty())
            return 0;
        key = *chosen;
    }
    // The key names the archive's files in the Sites folder, the source a plug-in of the Loggers folder.
    if (!plainRegisterName("weather archive key", key, "no weather is transferred"))
        return 0;
    const auto archive = listConstrained(listing::kArchiveById, key);
    if (!archive || archive->empty()) {
        askForHelp("An archive associated with a data source must be available before attempting to transfer "
                   "the data. See Setup Archives in help. Do you want more help?");
        return 0;
    }
    // Column 1 of the archive row is its name, cut to at most kArchiveNameCapacity - 1 characters,
    // i.e. 49.
    const std::string archiveName = archive->front().at(1).substr(0, kArchiveNameCapacity - 1);

    std::string source = kTextMergeSource;
    if (!textMerge) {
        source = dataSourceOfArchive(key);
        if (source.empty()) {
            askForHelp("A data source must be attached to the archive '" + archiveName +
                       "' before a data transfer can be carried out.  Do you want more help?");
            return 0;
        }
        if (!plainRegisterName("data source name", source, "it is not loaded"))
            return 0;
    }

    TRH_ChangeToTILMADir(TRH_DIR_LOGGERS);
    const std::string path = platform::joinPath(tilmaDirectory(TRH_DIR_LOGGERS), source + ".dll");
    std::string error;
    const plugins::PluginHandle loaded = plugins::pluginFile(path, &error);
    if (!loaded) {
        // ENOEXEC marks a file that exists but would not load, ENOENT a missing one; existence is
        // checked ignoring case.
        const int number = platform::pathExistsNoCase(path) ? ENOEXEC : ENOENT;
        askForHelp("TILMA has not been able to load the specified logger DLL.  \n\nError: " +
                   std::to_string(number) + " \nMessage: " + error + "  \nDo you want more help?");
        return 0;
    }

    const platform::DynamicLibrary& plugin = loaded->library();
    // A source without TransferFileTypes runs once, with an empty file path.
    const bool fileBased = plugin.symbol("TransferFileTypes") != nullptr;
    std::vector<std::string> files = {""};
    if (fileBased) {
        auto chosen = chooseFiles(window, plugin);
        if (!chosen)
            return 0;
        files = std::move(*chosen);
    }
    const Transfer transfer{window, plugin, key, archiveName, forceMatching, textMerge, fileBased};
    int result = 0;
    // The loop stops at the first failure, so later files are not transferred. The failed file is
    // named only when several were chosen.
    for (const std::string& file : files) {
        result = transferOne(transfer, file);
        if (result == 0) {
            if (files.size() > 1)
                platform::messageBox(window, ("Error occured in '" + file + "' file.").c_str(),
                                     "TILMA Transfer", platform::MB_ICONHAND);
            break;
        }
    }
    return result;
}

// E.g. 'Text (*.txt)' TAB '*.txt;*.csv' gives 'Text (*.txt *.csv)', followed by 'All Files (*)'. A
// description's own bracketed suffix is replaced by its patterns.
std::vector<std::string> fileDialogFilters(const std::string& fileTypes) {
    std::vector<std::string_view> items;
    if (!fileTypes.empty())
        items = platform::splitTabList(fileTypes);
    items.insert(items.end(), {kAllFilesName, kAllFilesPattern});
    std::vector<std::string> filters;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        std::string description(platform::trimmed(items[i]));
        std::string patterns(items[i + 1]);
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        if (patterns == "*.*") // every file, also those without a dot in their name
            patterns = "*";
        const std::size_t open = description.rfind(" (");
        if (open != std::string::npos && description.back() == ')')
            description.erase(open);
        filters.push_back(description + " (" + patterns + ")");
    }
    return filters;
}

// For several paths, counts the first file's folder and each file name, each followed by one
// separator, plus one final character. E.g. '/d/a.x' and '/d/b.x' need 1 + 3 + 4 + 4 = 11.
bool fitsFileDialogBuffer(const std::vector<std::string>& paths) {
    if (paths.size() == 1)
        return paths.front().size() + 2 <= std::size_t(kFileDialogBuffer);
    std::size_t length = 1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::filesystem::path path(paths[i]);
        if (i == 0)
            length += path.parent_path().string().size() + 1;
        length += path.filename().string().size() + 1;
    }
    return length <= std::size_t(kFileDialogBuffer);
}

} // namespace tilma::host
