/*
 * Builds the weather shared by the orchard benchmarks and drives model runs through the host.
 * tenMinuteYear turns an hourly CSV into ten-minute records. prepareRegister must be called once
 * per process before anything else touches the register: it saves that archive under Sites, adds
 * farm, field and archive entries, and records the register file that sql uses. setSpan picks one
 * of kSpanList's periods, and runSpan, hostBesideModel and yearBesideHalfYear time
 * runModelForField over it, the last two through sideBySide.
 */
#include "orchard_bench_support.h"

#include "MODSVC32.h"
#include "MODSVC32_host.h"
#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/host_state.h"
#include "tilma/host/model_run.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tilma::bench {

namespace {

// Key of the field's archive: both its file name under Sites and its entry in the register.
constexpr char kArchiveKey[] = "13";

// The register's database file, once prepareRegister has made it.
std::string& registerFile() {
    static std::string file;
    return file;
}

} // namespace

archive::Archive tenMinuteYear() {
    std::ifstream in(DEMO_DATA_DIR "/seattle-2013-hourly-derived.csv");
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive hourly;
    std::string error;
    const std::vector<archive::CsvColumn> columns = {{"air_temp", "Air Temp"},
                                                     {"humidity", "Humidity"},
                                                     {"leaf_wet", "Leaf wet"},
                                                     {"rainfall", "Rainfall"}};
    if (!archive::readCsv(text.str(), columns, hourly, error))
        throw std::runtime_error(error);
    archive::Archive year({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int all[] = {0, 1, 2, 3};
    // Each pair of neighbouring hourly records gives six ten-minute records, so the last hourly
    // record only ends an interval. Temperature, humidity and wetness move in a straight line, so
    // 10 then 13 gives 11 at k = 2, while the next hour's rainfall is split evenly, so 1.2 mm
    // gives 0.2 per record.
    for (std::size_t r = 0; r + 1 < hourly.recordCount(); ++r) {
        const std::int64_t from =
            archive::toSeconds(*archive::parseStamp(archive::stampText(hourly.stamp(r))));
        for (int k = 0; k < 6; ++k) {
            const double w = k / 6.0;
            double values[4];
            for (int c = 0; c < 3; ++c)
                values[c] = hourly.value(r, c) + (hourly.value(r + 1, c) - hourly.value(r, c)) * w;
            values[3] = hourly.value(r + 1, 3) / 6;
            year.putRecord(archive::makeStamp(archive::fromSeconds(from + 600LL * k)), all, values);
        }
    }
    return year;
}

// Ten copies of the year in order, each with its stamps' year field replaced by one year of the
// loop's range.
archive::Archive tenMinuteDecade() {
    const archive::Archive year = tenMinuteYear();
    archive::Archive decade(year.columnNames());
    const int all[] = {0, 1, 2, 3};
    for (int y = 2004; y <= 2013; ++y)
        for (std::size_t r = 0; r < year.recordCount(); ++r) {
            archive::CivilTime time = *archive::parseStamp(archive::stampText(year.stamp(r)));
            time.year = y;
            const double values[] = {year.value(r, 0), year.value(r, 1), year.value(r, 2), year.value(r, 3)};
            decade.putRecord(archive::makeStamp(time), all, values);
        }
    return decade;
}

// Each hour's six ten-minute records become five readings twelve minutes apart, reading the record
// at offset k*6/5 (0, 1, 2, 3, 4), and a leaf wetness above 99 counts as wet. Readings stop at 120
// a day, so 182 days give 21840; the callback turns minutes since the first record into the
// model's time axis.
std::vector<orchard::Reading> seasonReadings(int days, const std::function<double(int minutes)>& time) {
    static const archive::Archive year = tenMinuteYear();
    std::vector<orchard::Reading> all;
    for (std::size_t r = 0; r < year.recordCount() && all.size() < static_cast<std::size_t>(days) * 120;
         r += 6)
        for (int k = 0; k < 5; ++k) {
            const std::size_t at = r + static_cast<std::size_t>(k * 6 / 5);
            all.push_back({time(static_cast<int>(r / 6 * 60) + k * 12), year.value(at, 0), year.value(at, 1),
                           year.value(at, 3), year.value(at, 2) > 99 ? 1.0 : 0.0});
        }
    return all;
}

// Valid only after prepareRegister has recorded the register file.
void sql(const std::string& statement) {
    sql(registerFile(), statement);
}

std::string prepareRegister(const char* modelFile, const char* stem) {
    // The static runs this setup once per process, so a later call returns the first field even
    // for a different stem.
    static const std::string field = [&] {
        registerFile() = prepareModelHome(modelFile, stem);
        if (!tenMinuteYear().save(folder(TRH_DIR_SITES) + "/" + kArchiveKey + ".SMF"))
            throw std::runtime_error("cannot write the archive");
        TDB_AddFarm("Bench Farm");
        TDB_AddField("Seattle", "1");
        char id[32] = "";
        TDB_GetFieldID("Seattle", "1", id, sizeof id);
        TDB_AddArchive(kArchiveKey, "Seattle 2013");
        TDB_AttachArchiveToField(id, kArchiveKey);
        TRH_SetSilentMode(1);
        // The report is not the season's cost: its compile, which TILMA32 --run makes in its own
        // process, is left out.
        host::hostState().hooks.compileReport = [](const std::string&, const std::string&,
                                                   const std::string&) {
            return std::optional<int>(0);
        };
        host::runModelForField(stem, id); // registers the questions; no answers yet
        return std::string(id);
    }();
    return field;
}

namespace {

struct Span {
    const char* start;
    const char* finish;
    const char* name;
};
// Index 0 is the season, 1 the half year and 2 the year; yearBesideHalfYear relies on 2 and 1.
constexpr Span kSpanList[kSpans] = {{"2013/03/01 00:00:00", "2013/09/30 00:00:00", "season (1 Mar - 30 Sep)"},
                                    {"2013/01/01 00:00:00", "2013/07/01 00:00:00", "half year"},
                                    {"2013/01/01 00:00:00", "2013/12/30 00:00:00", "year"}};

} // namespace

// Selects this model's answers for the field in the register before writing the span's start and
// finish into them.
void setSpan(const char* stem, const std::string& field, int span) {
    TDB_RegisterInfo("1", field.c_str(), stem);
    TDB_SetInfo(2, "Start Date", kSpanList[span].start);
    TDB_SetInfo(2, "Finish Date", kSpanList[span].finish);
}

// Any result other than 2 ends the benchmark with an exception, whereas runSpan only marks it
// skipped.
void runOnce(const char* stem, const std::string& field) {
    if (host::runModelForField(stem, field) != 2)
        throw std::runtime_error(std::string(stem) + " wrote no outputs");
}

void runSpan(benchmark::State& state, const char* stem, const std::string& field) {
    state.SetLabel(kSpanList[state.range(0)].name);
    setSpan(stem, field, static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (host::runModelForField(stem, field) != 2)
            state.SkipWithError("the run wrote no outputs");
}

void hostBesideModel(benchmark::State& state, const char* stem, const std::string& field,
                     const std::function<void()>& alone) {
    const int span = static_cast<int>(state.range(0));
    state.SetLabel(std::string("A host, B model alone: ") + kSpanList[span].name);
    setSpan(stem, field, span);
    // The span is set once before timing, so neither side needs a prepare step.
    sideBySide(state,
               {nullptr,
                [&] {
                    runOnce(stem, field);
                }},
               {nullptr, alone});
}

void yearBesideHalfYear(benchmark::State& state, const char* stem, const std::string& field) {
    state.SetLabel("A year, B half year, through the host");
    // Both sides share one field's answers, so each sets its own span in the untimed prepare
    // before its run.
    sideBySide(state,
               {[&] { setSpan(stem, field, 2); },
                [&] {
                    runOnce(stem, field);
                }},
               {[&] { setSpan(stem, field, 1); },
                [&] {
                    runOnce(stem, field);
                }});
}

} // namespace tilma::bench
