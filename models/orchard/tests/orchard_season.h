#pragma once

#include "host_test_support.h"

#include <cstddef>
#include <string>
#include <vector>

// An orchard model over a small season in a fresh register: the plug-in in the Models folder, field
// "North Block" of "Orchard Farm" with the season's weather (a text file of readings) as its archive
// "21". The models' run, window and report tests start from here.
namespace tilma::orchard::test {

// Header offsets of an output data set file (the version word comes first).
namespace ods {
inline constexpr std::size_t kTitle = 4 + 150, kPoints = 4 + 1064, kXStyle = 4 + 1084, kStart = 4 + 1120,
                             kInterval = 4 + 1124, kYStyle = 4 + 1128, kYMax = 4 + 1136, kFlags = 4 + 1168,
                             kSets = 4 + 1172, kAttach = 4 + 1176, kSetRecords = 1188;
} // namespace ods

class OrchardSeason : public host::test::HostTest {
protected:
    // The model's stem ("SCABMOD"), its plug-in file and the season's readings.
    OrchardSeason(std::string stem, std::string modelFile, std::string seasonFile);

    void SetUp() override;

    // The model's batch run for the field in this process; errors_ receives its messages.
    int run();
    const std::string& stem() const { return stem_; }
    // The files the runs left in Sites, apart from the archive, sorted.
    std::vector<std::string> outputFiles() const;

    std::string field_;
    std::string errors_;

private:
    std::string stem_;
    std::string modelFile_;
    std::string seasonFile_;
};

} // namespace tilma::orchard::test
