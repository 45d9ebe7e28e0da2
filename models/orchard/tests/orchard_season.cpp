/*
 * Builds an orchard model's season and runs it. SetUp installs the plug-in, adds the field, turns
 * the season's readings file into archive "21" under sites and attaches it to the field. run()
 * does the batch run in this process and keeps its messages in errors_.
 * expectAnEarlierStartToKeepTheLines sets an earlier start and compares each graph's file with the
 * missing lines followed by the lines expected.
 */
#include "orchard_season.h"

#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tilma::orchard::test {

OrchardSeason::OrchardSeason(std::string stem, std::string modelFile, std::string seasonFile)
    : stem_(std::move(stem)), modelFile_(std::move(modelFile)), seasonFile_(std::move(seasonFile)) {}

void OrchardSeason::SetUp() {
    HostTest::SetUp();
    host::test::installModel(modelFile_, stem_);
    field_ = addFarmAndField("Orchard Farm", "North Block", stem_);
    std::ifstream in(seasonFile_);
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive weather;
    std::string error;
    // A failed parse stops SetUp and reports the parser's error.
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/21.SMF"));
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int OrchardSeason::run() {
    std::ostringstream errors;
    const int code = host::runModelInBatch(stem_, field_, errors);
    errors_ = errors.str();
    return code;
}

int OrchardSeason::runWithDebugFile() {
    // The variable is set with overwrite and removed afterwards, so later runs in this process
    // write no debug file.
    setenv("TILMA_DEBUG", "1", 1);
    const int code = run();
    unsetenv("TILMA_DEBUG");
    return code;
}

void OrchardSeason::expectAnEarlierStartToKeepTheLines(const char* start,
                                                       std::initializer_list<MissingLine> graphs,
                                                       std::size_t points,
                                                       const std::string& expectedFolder) {
    ASSERT_EQ(TDB_SetInfo(2, "Start Date", start), 1);
    ASSERT_EQ(run(), host::kBatchRunOutputs) << errors_;
    for (const MissingLine& graph : graphs) {
        // The expected file is `points` copies of the missing line, followed by the lines of a
        // start on the archive's first day.
        std::vector<std::string> lines(points, graph.line);
        const std::vector<std::string> later =
            host::test::fileLines(expectedFolder + "/" + graph.graph + ".expected");
        lines.insert(lines.end(), later.begin(), later.end());
        // Each graph's output is named <graph>.ODD in sites.
        EXPECT_EQ(host::test::fileLines(sites() + "/" + graph.graph + ".ODD"), lines) << graph.graph;
    }
}

} // namespace tilma::orchard::test
