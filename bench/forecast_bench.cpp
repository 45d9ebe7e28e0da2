// A forecast transfer of ten days of hourly forecast (Open-Meteo's JSON) into an archive's forecast
// archive: read, checked against the archive's last reading and place, written. Aim: under 50 ms.

#include "tilma/archive/archive_file.h"
#include "tilma/loggers/forecast_source.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Builds a forecast response of 240 hourly entries in the JSON layout the transfer reads, with
// arrays of times, temperature, humidity and rain that the same loop keeps in step.
std::string tenDaysOfHours() {
    std::string times, temperature, humidity, rain;
    for (int h = 0; h < 240; ++h) {
        char stamp[32];
        // The day of month is 14 plus the whole days elapsed, and the hour is h mod 24, so h = 25
        // gives day 15 at 01:00.
        std::snprintf(stamp, sizeof stamp, "\"2026-12-%02dT%02d:00\"", 14 + h / 24, h % 24);
        const char* comma = h ? "," : "";
        times += comma + std::string(stamp);
        temperature += comma + std::to_string(4.0 + (h % 24) * 0.3);
        humidity += comma + std::to_string(70 + h % 30);
        // Rain of 0.4 falls in every seventh hour (h = 0, 7, 14, ...) and none otherwise; the
        // first entry gets no leading comma.
        rain += comma + std::string(h % 7 ? "0.0" : "0.4");
    }
    return R"({"latitude":47.62,"longitude":-122.34,"utc_offset_seconds":0,"hourly_units":{"time":"iso8601",)"
           R"("temperature_2m":"°C","relative_humidity_2m":"%","precipitation":"mm"},"hourly":{"time":[)" +
           times + "],\"temperature_2m\":[" + temperature + "],\"relative_humidity_2m\":[" + humidity +
           "],\"precipitation\":[" + rain + "]}}";
}

void ForecastTransferTenDays(benchmark::State& state) {
    const std::string folder = (std::filesystem::temp_directory_path() / "tilma-forecast-bench").string();
    std::filesystem::create_directories(folder);
    tilma::archive::Archive recorded({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int columns[] = {0};
    const double value[] = {5};
    // One reading an hour before the forecast's first hour gives the transfer a last reading to
    // check the forecast against.
    recorded.putRecord(tilma::archive::makeStamp({2026, 12, 13, 23, 0, 0}), columns, value);
    recorded.save(folder + "/NORTH.SMF");
    const std::string json = tenDaysOfHours();
    const tilma::loggers::ArchivePlace place{47.62, -122.34, "UTC", ""};
    for (auto _ : state) {
        std::size_t hours = 0;
        std::string error;
        // Each pass must store all 240 hours; a failure or a shortfall marks the benchmark as
        // skipped with the transfer's error.
        if (!tilma::loggers::storeForecast(json, "NORTH", place, folder, hours, error) || hours != 240)
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ForecastTransferTenDays)->Unit(benchmark::kMillisecond);

} // namespace
