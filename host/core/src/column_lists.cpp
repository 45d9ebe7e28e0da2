// The column lists that feed the "Match Columns" dialog: the models' columns and the archive's.

#include "tilma/host/match_file.h"

#include "tilma/host/host_services.h"
#include "tilma/host/model_columns.h"

#include "MODSVC32.h"
#include "TILMAMOD.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tilma::host {

namespace {

// CRLF on every platform; the lists are opened in binary mode, so the bytes are written unchanged.
constexpr const char* kLineEnd = "\r\n";

} // namespace

// Writes one line for each distinct column name of every .DLL in the Models folder, in the order
// first met. If the list cannot be opened, shows a message box and writes nothing. The current
// folder is left at Models.
void WriteModelColumnList() {
    const std::string folder = tilmaDirectory(TRH_DIR_MODELS);
    TRH_ChangeToTILMADir(TRH_DIR_MODELS);
    const std::string path = platform::joinPath(folder, kModelColumnList);
    std::ofstream list(path, std::ios::binary | std::ios::trunc);
    if (!list) {
        platform::messageBox(TRH_GetMainWindow(), ("Unable to open : " + path + " file.").c_str(),
                             "File Transfer", platform::MB_ICONHAND);
        return;
    }
    // Names already written are looked up linearly, so a column that several plug-ins share is
    // listed only once.
    std::vector<std::string> written;
    for (const std::string& file : platform::filesWithSuffix(folder, ".DLL"))
        for (const std::string& name : modelColumnNames(platform::joinPath(folder, file)))
            if (std::find(written.begin(), written.end(), name) == written.end()) {
                list << name << kLineEnd;
                written.push_back(name);
            }
}

// The old list is removed first. A missing archive or an unreadable header then leaves no list at
// all, rather than the columns of an earlier archive.
void WriteArchiveColumnList(const std::string& archiveKey) {
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    const std::string listPath = platform::joinPath(sites, kArchiveColumnList);
    std::error_code ignored;
    std::filesystem::remove(listPath, ignored);
    // The archive file is looked up without regard to case, as `archiveKey` plus ".SMF" in the
    // Sites folder.
    const std::string archivePath = platform::findPathNoCase(platform::joinPath(sites, archiveKey + ".SMF"));
    archive::ArchiveHeader header;
    if (archivePath.empty() || archive::readArchiveHeader(archivePath, header) != archive::kArchiveOk)
        return;
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    for (const std::string& name : header.columnNames)
        list << name << kLineEnd;
}

} // namespace tilma::host
