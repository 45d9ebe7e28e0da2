// Met data supply: the archives a model call reads and the callback through which it reads them.

#include "tilma/host/met_data.h"

#include "host_support.h"
#include "tilma/host/host_state.h"

#include "MODSVC32.h"
#include "SMFIO32.h"

#include "tilma/platform/locations.h"
#include "tilma/platform/message_box.h"

#include <cstring>

namespace tilma::host {

namespace {

constexpr int kConfigurationError = -100;

struct OpenArchives {
    int field = -1;
    int backup = -1;
    ModelConfig config;
};

OpenArchives& archives() {
    static OpenArchives open;
    return open;
}

const char* openFailureReason(int code) {
    switch (code) {
    case kConfigurationError:
        return "Model Configuration Error";
    case SMF_WRONG_VERSION:
        return "Bad SMF file version";
    case SMF_OUT_OF_MEMORY:
        return kOutOfMemory;
    default:
        return "File Error (No Data?)";
    }
}

} // namespace

int openArchiveForRun(const std::string& archivePath, int openFlag) {
    OpenArchives& open = archives();
    open.backup = SMFReadOpen(platform::joinPath(tilmaDirectory(TRH_DIR_SITES), "~BACKUP.SMF").c_str(), 1);
    if (loadModelConfig(hostState().selection.modelStem, open.config) == 0) {
        closeArchive(); // the backup archive must not stay open behind a failed open
        return kConfigurationError;
    }
    open.field = SMFReadOpen(archivePath.c_str(), openFlag);
    if (open.field >= 0)
        return 0;
    const int code = open.field;
    const std::string text = "Can't open '" + archivePath + "'\n" + openFailureReason(code);
    closeArchive();
    TRH_MessageBox(TRH_GetMainWindow(), text.c_str(), kHostTitle, static_cast<int>(platform::MB_ICONHAND));
    return code;
}

int closeArchive() {
    OpenArchives& open = archives();
    if (open.backup >= 0) {
        SMFReadClose(open.backup);
        open.backup = -1;
    }
    SMFReadClose(open.field);
    open.field = -1;
    open.config.clear();
    return 1;
}

const ModelConfig& runModelConfig() {
    return archives().config;
}

} // namespace tilma::host

extern "C" int SMF2GetDayData(char* dateTime, const char* column, const char* third, char* value,
                              char* status) {
    using tilma::host::archives;
    auto& open = archives();
    if (open.field < 0) {
        if (status)
            std::strcpy(status, "XC");
        return 1;
    }
    int first = -1;
    for (const tilma::host::ModelColumn& known : open.config.columns)
        if (column && known.name == column) {
            first = known.firstRule;
            break;
        }
    SMFReadData(open.field, open.backup, open.config.rules.data(), first, dateTime, column, third, value,
                status);
    return 1;
}
