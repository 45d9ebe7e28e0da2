// TEXTLOG32: the default data source for text files, comma-, semicolon- or tab-separated with a header
// line of column names; also the source of "Merge ASCII Data".

#include "tilma/loggers/file_source.h"

namespace {

const tilma::loggers::FileFormat kTextFile = {
    "Text Files", "Text files (*.csv *.txt *.tsv *.dat)\t*.csv;*.txt;*.tsv;*.dat", {}, nullptr, nullptr,
};

} // namespace

extern "C" {

int Describe(char* name) {
    return tilma::loggers::describeSource(kTextFile, name);
}

int TransferFileTypes(char* buffer, int size) {
    return tilma::loggers::writeFileTypes(kTextFile, buffer, size);
}

int GetHeadersExt(void* window, const char* filePath, const char* headerFile, const char* /*archiveKey*/) {
    return tilma::loggers::writeHeaderFile(kTextFile, window, filePath, headerFile);
}

int TransferFile(void* window, const char* filePath, const char* archiveKey, const char* sourceList,
                 const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                 TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge) {
    return tilma::loggers::transferFile(kTextFile, window, filePath, archiveKey, sourceList, archiveList,
                                        count, showGauge, updateGauge, closeGauge);
}

int AutoRunLogger(void) {
    return tilma::loggers::collectFiles(kTextFile, "TEXTLOG32");
}

} // extern "C"
