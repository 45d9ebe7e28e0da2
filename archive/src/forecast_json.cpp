/*
 * Reads an hourly forecast from Open-Meteo or MET Norway JSON into a Forecast whose archive holds
 * temperature, humidity and rain records on the local clock. readForecastJson refuses text nested
 * too deeply, parses without exceptions, and picks a reader by the file's shape. Each reader
 * checks units and fills one Hours map keyed by UTC seconds, so a repeated time shares one entry.
 * The map is then moved to local stamps through the TimeZone, merging any local hour that occurs
 * twice, and written to the archive in stamp order.
 */
#include "tilma/archive/forecast_json.h"

#include "tilma/archive/stamp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace tilma::archive {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kHour = 3600;
constexpr std::size_t kDeepestNesting = 64; // both services nest five levels deep
// MET Norway's next_6_hours amount is split into this many equal hourly shares.
constexpr int kHoursOfSixHourRain = 6;

// What one hour of the forecast holds, in UTC; missing values are kMissingValue.
struct Hour {
    // Fields stay kMissingValue until a series sets them, so an hour created through the map's
    // operator[] only to receive rain keeps a missing temperature and humidity.
    double temperature = kMissingValue;
    double humidity = kMissingValue;
    double rain = kMissingValue;
};
using Hours = std::map<std::int64_t, Hour>;

// The parser builds nested values recursively as it goes: a file nested deeper than any forecast is
// refused before it is parsed.
bool nestedTooDeep(std::string_view text) {
    // Counts opening brackets outside strings. A backslash skips the next character, so an escaped
    // quote does not end the string, and an unmatched closer is ignored rather than driving the
    // depth below zero. The 65th open level returns true, so deeper text never reaches the parser.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Lower-cases byte by byte, which is why every accepted unit below is written in lower case.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Null when `object` is no object or lacks the member, so lookups can be chained without type
// checks.
const Json* member(const Json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const Json* path(const Json& root, std::initializer_list<const char*> names) {
    const Json* at = &root;
    for (const char* name : names)
        if (!(at = member(*at, name)))
            return nullptr;
    return at;
}

// A number of the file, or kMissingValue for null; false for anything else.
bool valueOf(const Json& value, double& number) {
    if (value.is_null()) {
        number = kMissingValue;
        return true;
    }
    if (!value.is_number())
        return false;
    number = value.get<double>();
    if (!std::isfinite(number))
        number = kMissingValue;
    return true;
}

// Nullopt for an absent, non-numeric, non-finite or out-of-range coordinate; the callers pass 90
// for latitude and 180 for longitude.
std::optional<double> coordinate(const Json* value, double limit) {
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number) || std::fabs(number) > limit)
        return std::nullopt;
    return number;
}

// Checks a series' unit against those the suite's columns hold.
bool unitIs(const Json* units, const char* series, std::initializer_list<const char*> accepted,
            std::string& error) {
    const Json* unit = units ? member(*units, series) : nullptr;
    if (!unit || !unit->is_string()) {
        error = "the file states no unit for '" + std::string(series) + "'";
        return false;
    }
    const std::string text = lowered(unit->get<std::string>());
    for (const char* ok : accepted)
        if (text == ok)
            return true;
    // The message names only the first accepted unit, so each list starts with the one to show.
    error =
        "'" + std::string(series) + "' is in " + unit->get<std::string>() + ", not in " + *accepted.begin();
    return false;
}

// "YYYY-MM-DDTHH:MM[:SS]" then nothing, "Z" or "+HH:MM"/"-HH:MM": UTC seconds. A time without a
// stated offset is at `defaultOffset`.
bool utcTime(const Json& value, std::int64_t defaultOffset, std::int64_t& utc) {
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t used = 0;
    const auto time = parseDateText(text, &used);
    // Requires at least "YYYY-MM-DDTHH:MM" to have been taken, with a 'T' between date and time;
    // once 16 characters are used, index 10 is in range.
    if (!time || used < 16 || text[10] != 'T')
        return false;
    std::string_view rest = std::string_view(text).substr(used);
    std::int64_t offset = defaultOffset;
    if (rest == "Z") {
        offset = 0;
    } else if (!rest.empty()) {
        if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':' ||
            !std::isdigit(static_cast<unsigned char>(rest[1])) ||
            !std::isdigit(static_cast<unsigned char>(rest[2])) ||
            !std::isdigit(static_cast<unsigned char>(rest[4])) ||
            !std::isdigit(static_cast<unsigned char>(rest[5])))
            return false;
        // An offset of "+05:30" gives 5 * 3600 + 30 * 60 = 19800 seconds, so a local 12:00 at that
        // offset is 06:30 UTC.
        offset =
            ((rest[1] - '0') * 10 + (rest[2] - '0')) * kHour + ((rest[4] - '0') * 10 + (rest[5] - '0')) * 60;
        if (rest[0] == '-')
            offset = -offset;
    }
    utc = toSeconds(*time) - offset;
    return true;
}

bool tooMany(std::size_t count, std::string& error) {
    if (count <= kLongestForecast)
        return false;
    error = "the file holds more than a year of hours";
    return true;
}

bool readOpenMeteo(const Json& root, Hours& hours, std::string& error) {
    // The caller calls this only when 'hourly' exists, so the dereference is never null.
    const Json& hourly = *member(root, "hourly");
    const Json* units = member(root, "hourly_units");
    const Json* times = member(hourly, "time");
    if (!times || !times->is_array()) {
        error = "the file lacks the series 'hourly.time'";
        return false;
    }
    if (tooMany(times->size(), error))
        return false;
    // Each series names its accepted units and the Hour field its values go to, so one loop below
    // reads all three.
    const struct {
        const char* name;
        std::initializer_list<const char*> units;
        double Hour::*field;
    } series[] = {{"temperature_2m", {"\u00b0c", "celsius"}, &Hour::temperature},
                  {"relative_humidity_2m", {"%", "percent"}, &Hour::humidity},
                  {"precipitation", {"mm"}, &Hour::rain}};
    const Json* timeUnit = units ? member(*units, "time") : nullptr;
    // With "unixtime" the times are integers in UTC; otherwise they are strings whose offset, when
    // not stated, is utc_offset_seconds.
    const bool unixTime = timeUnit && timeUnit->is_string() && timeUnit->get<std::string>() == "unixtime";
    const Json* offsetValue = member(root, "utc_offset_seconds");
    // An offset that is no integer or lies beyond 26 hours (93600 seconds) is taken as 0, so
    // unmarked times are treated as UTC.
    const std::int64_t offset = offsetValue && offsetValue->is_number_integer() &&
                                        std::llabs(offsetValue->get<std::int64_t>()) <= 26 * kHour
                                    ? offsetValue->get<std::int64_t>()
                                    : 0;
    std::vector<std::int64_t> utc;
    for (std::size_t i = 0; i < times->size(); ++i) {
        const Json& time = (*times)[i];
        std::int64_t seconds = 0;
        // Unix seconds of the years a forecast can name, never a number that would overflow.
        if (unixTime
                ? !(time.is_number_integer() && std::llabs(seconds = time.get<std::int64_t>()) < (1LL << 40))
                : !utcTime(time, offset, seconds)) {
            error = "time " + std::to_string(i + 1) + " of 'hourly.time' cannot be read: " + time.dump();
            return false;
        }
        utc.push_back(seconds);
    }
    // All times are read first, so every series is matched by position against the same UTC list;
    // a time listed twice maps to one Hour, and its later value wins.
    for (const auto& s : series) {
        const Json* values = member(hourly, s.name);
        if (!values || !values->is_array()) {
            error = "the file lacks the series 'hourly." + std::string(s.name) + "'";
            return false;
        }
        if (!unitIs(units, s.name, s.units, error))
            return false;
        if (values->size() != utc.size()) {
            error = "the series 'hourly." + std::string(s.name) + "' has " + std::to_string(values->size()) +
                    " values for " + std::to_string(utc.size()) + " times";
            return false;
        }
        for (std::size_t i = 0; i < utc.size(); ++i)
            if (!valueOf((*values)[i], hours[utc[i]].*s.field)) {
                error = "value " + std::to_string(i + 1) + " of 'hourly." + s.name + "' is no number";
                return false;
            }
    }
    return true;
}

// The amount of `period` ("next_1_hours", "next_6_hours") of an entry, if it states one.
std::optional<double> periodRain(const Json& data, const char* period) {
    // An amount stated as null counts as none, so the caller can fall back to the other period.
    const Json* amount = path(data, {period, "details", "precipitation_amount"});
    double value = kMissingValue;
    if (!amount || !valueOf(*amount, value) || value == kMissingValue)
        return std::nullopt;
    return value;
}

void addRain(Hour& hour, double amount) {
    // A missing total takes the amount; otherwise amounts accumulate, as when several entries
    // spread rain into one hour.
    hour.rain = hour.rain == kMissingValue ? amount : hour.rain + amount;
}

bool readMetNorway(const Json& root, const Json& series, Hours& hours, std::string& error) {
    // All three units are checked before any entry, so a file in other units fails without reading
    // values.
    const Json* units = path(root, {"properties", "meta", "units"});
    if (!unitIs(units, "air_temperature", {"celsius", "\u00b0c"}, error) ||
        !unitIs(units, "relative_humidity", {"%", "percent"}, error) ||
        !unitIs(units, "precipitation_amount", {"mm"}, error))
        return false;
    if (tooMany(series.size(), error))
        return false;
    std::vector<std::int64_t> utc;
    // Every time is read before any data, so each entry's distance to the next is known below.
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Json* time = member(series[i], "time");
        std::int64_t seconds = 0;
        if (!time || !utcTime(*time, 0, seconds)) {
            error = "time " + std::to_string(i + 1) + " of 'timeseries' cannot be read";
            return false;
        }
        utc.push_back(seconds);
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Json* data = member(series[i], "data");
        if (!data) {
            error = "entry " + std::to_string(i + 1) + " of 'timeseries' has no data";
            return false;
        }
        Hour& hour = hours[utc[i]];
        const Json* details = path(*data, {"instant", "details"});
        for (const auto& [name, field] : {std::pair{"air_temperature", &Hour::temperature},
                                          std::pair{"relative_humidity", &Hour::humidity}}) {
            const Json* value = details ? member(*details, name) : nullptr;
            if (value && !valueOf(*value, hour.*field)) {
                error = "'" + std::string(name) + "' of entry " + std::to_string(i + 1) + " is no number";
                return false;
            }
        }
        // The rain of the hour after the time belongs to the record an hour later. Where the next time
        // lies further ahead, only the six-hour amount covers the hours between: spread evenly.
        const std::int64_t step = i + 1 < utc.size() ? utc[i + 1] - utc[i] : kHour;
        const auto oneHour = periodRain(*data, "next_1_hours");
        const auto sixHours = periodRain(*data, "next_6_hours");
        // With hourly entries, 0.4 mm for the next hour adds 0.4 to the hour at utc + 3600. An
        // entry six hours before the next one, with 3.0 mm for six hours, adds 0.5 to each of the
        // six hours after it. These hours may lie beyond the last entry and then hold rain alone.
        if (oneHour && (step <= kHour || !sixHours)) {
            addRain(hours[utc[i] + kHour], *oneHour);
        } else if (sixHours) {
            for (int k = 1; k <= kHoursOfSixHourRain; ++k)
                addRain(hours[utc[i] + k * kHour], *sixHours / kHoursOfSixHourRain);
        }
    }
    return true;
}

} // namespace

bool readForecastJson(std::string_view json, const TimeZone& zone, Forecast& forecast, std::string& error) {
    if (nestedTooDeep(json)) {
        error = "the file is no forecast: it is nested deeper than any forecast";
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the file is no JSON";
        return false;
    }
    Hours hours;
    Forecast read;
    const Json* series = path(root, {"properties", "timeseries"});
    // A file with 'hourly' is read as Open-Meteo even if it also has 'properties.timeseries'.
    if (member(root, "hourly")) {
        read.service = "Open-Meteo";
        read.latitude = coordinate(member(root, "latitude"), 90);
        read.longitude = coordinate(member(root, "longitude"), 180);
        if (!readOpenMeteo(root, hours, error))
            return false;
    } else if (series && series->is_array()) {
        read.service = "MET Norway";
        // GeoJSON order puts longitude first, then latitude; a shorter array leaves both unset.
        const Json* place = path(root, {"geometry", "coordinates"});
        if (place && place->is_array() && place->size() >= 2) {
            read.longitude = coordinate(&(*place)[0], 180);
            read.latitude = coordinate(&(*place)[1], 90);
        }
        if (!readMetNorway(root, *series, hours, error))
            return false;
    } else {
        error =
            "the file is no forecast of a known service: it has neither 'hourly' nor 'properties.timeseries'";
        return false;
    }
    if (hours.empty()) {
        error = "the forecast holds no hour";
        return false;
    }
    // The archive's clock: a local hour that comes twice (as clocks go back) is one record, its rain
    // the rain of both hours.
    std::map<Stamp, Hour> local;
    for (const auto& [utc, hour] : hours) {
        // Local seconds are UTC plus the zone's offset at that instant, so with an offset of 3600
        // the UTC hour 23:00 becomes 00:00 of the next day.
        const std::int64_t seconds = utc + zone.offsetAt(utc);
        const CivilTime time = fromSeconds(seconds);
        if (time.year < 1 || time.year > 9999) {
            error = "the forecast names a time outside the years 1 to 9999";
            return false;
        }
        // For a repeated local hour, the first UTC hour keeps its temperature and humidity, and
        // only the second's rain is added.
        const auto [at, added] = local.try_emplace(makeStamp(time), hour);
        if (!added && hour.rain != kMissingValue)
            addRain(at->second, hour.rain);
    }
    read.archive = Archive({kForecastTemperature, kForecastHumidity, kForecastRainfall});
    const int columns[] = {0, 1, 2};
    // The map is sorted by stamp, so records are put in time order.
    for (const auto& [stamp, hour] : local) {
        const double values[] = {hour.temperature, hour.humidity, hour.rain};
        read.archive.putRecord(stamp, columns, values);
    }
    // The caller's forecast changes only here, after every check has passed; on any failure it is
    // left untouched.
    forecast = std::move(read);
    return true;
}

} // namespace tilma::archive
