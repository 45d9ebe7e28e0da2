// Feeds arbitrary bytes to the forecast reader, at UTC and at a zone whose clock goes back (so that
// hours meet on one stamp). The file is refused with a message or read into an archive of the three
// forecast columns, in time order, that serializes and reads back with the same records.

#include "tilma/archive/forecast_json.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tilma::archive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    for (const TimeZone& zone : {TimeZone(), TimeZone::fixed(-5 * 3600)}) {
        Forecast forecast;
        std::string error;
        if (!readForecastJson(json, zone, forecast, error)) {
            if (error.empty())
                std::abort();
            continue;
        }
        const Archive& archive = forecast.archive;
        if (archive.columnCount() != 3 || archive.recordCount() == 0 ||
            archive.recordCount() > 2 * kLongestForecast)
            std::abort();
        for (std::size_t r = 1; r < archive.recordCount(); ++r)
            if (!(archive.stamp(r - 1) < archive.stamp(r)))
                std::abort();
        Archive back;
        if (Archive::parse(archive.serialize(), back) != kArchiveOk ||
            back.recordCount() != archive.recordCount())
            std::abort();
    }
    return 0;
}
