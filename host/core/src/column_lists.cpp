// The column lists that feed the "Match Columns" dialog: the models' columns and the archive's.

#include "tilma/host/match_file.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"
#include "TILMAMOD.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/dynamic_library.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tilma::host {

namespace {

constexpr int kColumnsPerModel = 50;
constexpr const char* kLineEnd = "\r\n";

// The column names a model plug-in lists, in its order.
std::vector<std::string> modelColumns(const std::string& path) {
    std::vector<std::string> names;
    const platform::DynamicLibrary plugin = platform::DynamicLibrary::load(path);
    if (!plugin)
        return names;
    const auto total = plugin.function<ModelTotalColumnsFn>("TotalColumns");
    const auto columns = plugin.function<ModelColumnsFn>("Columns");
    const int count = total ? total() : 0;
    if (count <= 0 || !columns)
        return names;
    for (int i = 0; i < std::min(count, kColumnsPerModel); ++i) {
        char name[MODEL_COLUMN_NAME_BUFFER] = "";
        columns(name, i);
        name[MODEL_COLUMN_NAME_BUFFER - 1] = '\0';
        names.emplace_back(name);
    }
    return names;
}

} // namespace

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
    std::vector<std::string> written;
    for (const std::string& file : platform::filesWithSuffix(folder, ".DLL"))
        for (const std::string& name : modelColumns(platform::joinPath(folder, file)))
            if (std::find(written.begin(), written.end(), name) == written.end()) {
                list << name << kLineEnd;
                written.push_back(name);
            }
}

void WriteArchiveColumnList(const std::string& archiveKey) {
    const std::string sites = tilmaDirectory(TRH_DIR_SITES);
    const std::string listPath = platform::joinPath(sites, kArchiveColumnList);
    std::error_code ignored;
    std::filesystem::remove(listPath, ignored);
    const std::string archivePath = platform::findPathNoCase(platform::joinPath(sites, archiveKey + ".SMF"));
    archive::ArchiveHeader header;
    if (archivePath.empty() || archive::readArchiveHeader(archivePath, header) != archive::kArchiveOk)
        return;
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    for (const std::string& name : header.columnNames)
        list << name << kLineEnd;
}

} // namespace tilma::host
