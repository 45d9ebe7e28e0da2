// TOA5LOG: the data source for the TOA5 text files of research-grade stations: a line naming the
// format and the station, the quoted column names ("TIMESTAMP","RECORD",...), a line of units and one
// of processing, then one quoted stamp and the values per line.

#include "tilma/loggers/file_source.h"

namespace {

tilma::loggers::FileFormat toa5Format() {
    tilma::loggers::FileFormat format = {
        "TOA5 Station File", "TOA5 files (*.dat *.csv)\t*.dat;*.csv", {}, "\"TOA5\"", "RECORD"};
    format.options.linesBeforeHeader = 1;
    format.options.linesAfterHeader = 2;
    return format;
}

const tilma::loggers::FileFormat kToa5File = toa5Format();

} // namespace

extern "C" {

int Describe(char* name) {
    return tilma::loggers::describeSource(kToa5File, name);
}

int TransferFileTypes(char* buffer, int size) {
    return tilma::loggers::writeFileTypes(kToa5File, buffer, size);
}

int GetHeadersExt(void* window, const char* filePath, const char* headerFile, const char* /*archiveKey*/) {
    return tilma::loggers::writeHeaderFile(kToa5File, window, filePath, headerFile);
}

int TransferFile(void* window, const char* filePath, const char* archiveKey, const char* sourceList,
                 const char* archiveList, int count, TRH_GaugeOpenRoutine showGauge,
                 TRH_GaugeUpdateRoutine updateGauge, TRH_GaugeCloseRoutine closeGauge) {
    return tilma::loggers::transferFile(kToa5File, window, filePath, archiveKey, sourceList, archiveList,
                                        count, showGauge, updateGauge, closeGauge);
}

int AutoRunLogger(void) {
    return tilma::loggers::collectFiles(kToa5File, "TOA5LOG");
}

} // extern "C"
