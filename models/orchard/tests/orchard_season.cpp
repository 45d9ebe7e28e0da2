#include "orchard_season.h"

#include "TILMADB32.h"
#include "tilma/archive/csv.h"
#include "tilma/host/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tilma::orchard::test {

namespace {

constexpr char kArchiveFile[] = "21.SMF";

} // namespace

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
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/" + kArchiveFile));
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int OrchardSeason::run() {
    std::ostringstream errors;
    const int code = host::runModelInBatch(stem_, field_, errors);
    errors_ = errors.str();
    return code;
}

std::vector<std::string> OrchardSeason::outputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sites()))
        if (entry.is_regular_file() && entry.path().filename() != kArchiveFile)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tilma::orchard::test
