// TOA5LOG: the data source for the TOA5 text files of research-grade stations: a line naming the
// format and the station, the quoted column names ("TIMESTAMP","RECORD",...), a line of units and one
// of processing, then one quoted stamp and the values per line.

#include "tilma/loggers/file_source.h"

const tilma::loggers::FileFormat& tilma::loggers::loggerFormat() {
    static const FileFormat format = [] {
        FileFormat toa5 = {"TOA5LOG", "TOA5 Station File", "TOA5 files (*.dat *.csv)\t*.dat;*.csv",
                           {},        "\"TOA5\"",          "RECORD"};
        toa5.options.linesBeforeHeader = 1;
        toa5.options.linesAfterHeader = 2;
        return toa5;
    }();
    return format;
}
