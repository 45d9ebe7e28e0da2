#pragma once

#include "host_test_support.h"

#include <initializer_list>
#include <string>
#include <vector>

// An orchard model over a small season in a fresh register: the plug-in in the Models folder, field
// "North Block" of "Orchard Farm" with the season's weather (a text file of readings) as its archive
// "21". The models' run tests, the model tables and the report tests start from here.
namespace tilma::orchard::test {

class OrchardSeason : public host::test::HostTest {
protected:
    // The model's stem ("SCABMOD"), its plug-in file and the season's readings.
    OrchardSeason(std::string stem, std::string modelFile, std::string seasonFile);

    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();
    // run() with TILMA_DEBUG set, so that the model also writes its debug file.
    int runWithDebugFile();

    // A graph's data file and the line the model writes for a point without data.
    struct MissingLine {
        const char* graph;
        const char* line;
    };
    // Runs the model again (answers given) from `start`, before the archive's first reading, and
    // expects each graph's data file to begin with `points` missing lines, followed by the lines of
    // a start on the archive's first day: <expectedFolder>/<graph>.expected.
    void expectAnEarlierStartToKeepTheLines(const char* start, std::initializer_list<MissingLine> graphs,
                                            std::size_t points, const std::string& expectedFolder);
    const std::string& stem() const { return stem_; }

    std::string field_;
    std::string errors_;

private:
    std::string stem_;
    std::string modelFile_;
    std::string seasonFile_;
};

} // namespace tilma::orchard::test
