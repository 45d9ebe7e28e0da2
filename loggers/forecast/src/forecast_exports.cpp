// The exports of a forecast data source, compiled into each such plug-in: they serve the service the
// plug-in defines with forecastService() (see forecast_source.h).

#include "tilma/loggers/forecast_source.h"

extern "C" {

__attribute__((visibility("default"))) int Describe(char* name) {
    return tilma::loggers::describeForecast(tilma::loggers::forecastService(), name);
}

__attribute__((visibility("default"))) int GetHeadersExt(void* /*window*/, const char* /*filePath*/,
                                                         const char* headerFile, const char* /*archiveKey*/) {
    return tilma::loggers::writeForecastHeaders(headerFile);
}

__attribute__((visibility("default"))) int
TransferData(void* window, const char* archiveKey, const char* /*sourceList*/, const char* /*archiveList*/,
             int /*count*/, TRH_GaugeOpenRoutine /*showGauge*/, TRH_GaugeUpdateRoutine /*updateGauge*/,
             TRH_GaugeCloseRoutine /*closeGauge*/) {
    return tilma::loggers::transferForecast(tilma::loggers::forecastService(), window, archiveKey);
}

__attribute__((visibility("default"))) int AutoRunLogger(void) {
    return tilma::loggers::collectForecasts(tilma::loggers::forecastService());
}

} // extern "C"
