// OPENMETEO: hourly forecasts of Open-Meteo for an archive's place.

#include "tilma/loggers/forecast_source.h"

const tilma::loggers::ForecastService& tilma::loggers::forecastService() {
    static const ForecastService service = {
        "OPENMETEO", "Open-Meteo Forecast",
        "https://api.open-meteo.com/v1/forecast?latitude={latitude}&longitude={longitude}"
        "&hourly=temperature_2m,relative_humidity_2m,precipitation&timezone=UTC&forecast_days=4"};
    return service;
}
