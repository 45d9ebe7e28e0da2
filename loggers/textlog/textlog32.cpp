// TEXTLOG32: the default data source for text files, comma-, semicolon- or tab-separated with a header
// line of column names; also the source of "Merge ASCII Data".

#include "tilma/loggers/file_source.h"

const tilma::loggers::FileFormat& tilma::loggers::loggerFormat() {
    static const FileFormat format = {
        "TEXTLOG32", "Text Files", "Text files (*.csv *.txt *.tsv *.dat)\t*.csv;*.txt;*.tsv;*.dat",
        {},          nullptr,      nullptr};
    return format;
}
