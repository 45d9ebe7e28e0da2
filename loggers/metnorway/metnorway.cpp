// METNORWAY: the location forecasts of MET Norway for an archive's place.

#include "tilma/loggers/forecast_source.h"

const tilma::loggers::ForecastService& tilma::loggers::forecastService() {
    static const ForecastService service = {
        "METNORWAY", "MET Norway Forecast",
        "https://api.met.no/weatherapi/locationforecast/2.0/compact?lat={latitude}&lon={longitude}"};
    return service;
}
