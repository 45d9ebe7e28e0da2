// Compiles the scab model's run of the test season into both kinds of report, for pictures in the
// documentation:
//
//   TILMA_PICTURES_DIR=<folder> reports_pictures
//
// leaves <folder>/scab-report.MPR and <folder>/scab-report-html/INDEX.HTM. Run it through
// scripts/report-pictures, which gives it a scratch Home and draws the pictures.
#include "season_fixture.h"

#include "tilma/host/batch_run.h"
#include "tilma/host/reports.h"

#include "MODSVC32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace tilma;

namespace {

bool compiled() {
    for (int i = 0; i < 600; ++i) {
        const int value = platform::readProfileInt("TILMA.INI", "TILMA", "Compiler", 1);
        if (value != 1)
            return value == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

using ReportPictures = scab::test::ScabSeason;

TEST_F(ReportPictures, ScabSeasonInBothMedia) {
    const char* target = std::getenv("TILMA_PICTURES_DIR");
    ASSERT_NE(target, nullptr) << "TILMA_PICTURES_DIR names the folder for the reports";
    run();
    ASSERT_NO_FATAL_FAILURE(configure());
    const std::string outputs = host::test::dir(TRH_DIR_OUTPUTS);
    fs::create_directories(outputs);
    for (const char* program : {CHARTBOOK32_PROGRAM, WEBREPORT32_PROGRAM})
        fs::copy_file(program, outputs + "/" + fs::path(program).filename().string(),
                      fs::copy_options::overwrite_existing);

    const int number = host::reportNumber(field_, "SCABMOD");
    for (int medium : {host::kStandardMedium, host::kHtmlMedium}) {
        host::setReportMedium(medium);
        ASSERT_EQ(run(), host::kBatchRunOutputs) << errors_;
        ASSERT_TRUE(compiled());
    }
    fs::create_directories(target);
    fs::copy_file(host::reportPath(number, ".MPR"), std::string(target) + "/scab-report.MPR",
                  fs::copy_options::overwrite_existing);
    fs::remove_all(std::string(target) + "/scab-report-html");
    fs::copy(fs::path(host::reportPath(number, "\\INDEX.HTM")).parent_path(),
             std::string(target) + "/scab-report-html");
}
