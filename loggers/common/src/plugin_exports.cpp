// The exports of a file-based data source, compiled into each such plug-in: they serve the format the
// plug-in defines with loggerFormat() (see file_source.h).

#include "tilma/loggers/file_source.h"

extern "C" {

int Describe(char* name) {
    return tilma::loggers::describeSource(tilma::loggers::loggerFormat(), name);
}

int TransferFileTypes(char* buffer, int size) {
    return tilma::loggers::writeFileTypes(tilma::loggers::loggerFormat(), buffer, size);
}

int GetHeadersExt(void* window, const char* filePath, const char* headerFile, const char* /*archiveKey*/) {
    return tilma::loggers::writeHeaderFile(tilma::loggers::loggerFormat(), window, filePath, headerFile);
}

int TransferFile(void* window, const char* filePath, const char* archiveKey, const char* sourceList,
                 const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                 TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge) {
    return tilma::loggers::transferFile(tilma::loggers::loggerFormat(), window, filePath, archiveKey,
                                        sourceList, archiveList, count, showGauge, updateGauge, closeGauge);
}

int AutoRunLogger(void) {
    return tilma::loggers::collectFiles(tilma::loggers::loggerFormat());
}

} // extern "C"
