/*
 * Support for the orchard run tests. OrchardSeason copies the plug-in into the Models folder as
 * <stem>.DLL, builds archive "21" from a CSV of readings and attaches it to North Block; run()
 * does the batch run, and outputFiles lists what the run left in sites. DemoHome builds a scratch
 * home holding the model and SMFTOOL and runs scripts with that user's environment through
 * command(). expectOrchardDescription checks a plug-in's descriptive exports, including About and
 * the layout of every output.
 */
#include "orchard_run_test.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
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

// One name serves both the archive SetUp writes and the file outputFiles leaves out.
constexpr char kArchiveFile[] = "21.SMF";

} // namespace

OrchardSeason::OrchardSeason(std::string modelStem, std::string modelFile, std::string csvFile)
    : modelStem_(std::move(modelStem)), modelFile_(std::move(modelFile)), csvFile_(std::move(csvFile)) {}

void OrchardSeason::SetUp() {
    HostTest::SetUp();
    // overwrite_existing lets the copy replace a plug-in already in the Models folder.
    fs::copy_file(modelFile_, host::test::dir(TRH_DIR_MODELS) + "/" + modelStem_ + ".DLL",
                  fs::copy_options::overwrite_existing);
    field_ = addFarmAndField("Orchard Farm", "North Block", modelStem_);
    std::ifstream in(csvFile_);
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
    const int code = host::runModelInBatch(modelStem_, field_, errors);
    errors_ = errors.str();
    return code;
}

std::vector<std::string> OrchardSeason::outputFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sites()))
        if (entry.is_regular_file() && entry.path().filename() != kArchiveFile)
            names.push_back(entry.path().filename().string());
    // Sorted, so the result does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

DemoHome::DemoHome(std::string modelStem, std::string modelFile)
    : modelStem_(std::move(modelStem)), modelFile_(std::move(modelFile)) {}

void DemoHome::SetUp() {
    RegisterTest::SetUp();
    // A fresh folder per model stem holds the home, the config folder and odbc.ini.
    folder_ = tilma::test::freshScratchFolder("demo-" + modelStem_);
    fs::create_directories(home() + "/MODELS");
    // copy_file without options throws if the target exists, which the fresh folder rules out.
    fs::copy_file(modelFile_, home() + "/MODELS/" + modelStem_ + ".DLL");
    fs::copy_file(SMFTOOL_PROGRAM, home() + "/SMFTOOL");
}

std::string DemoHome::command(const std::string& program, const std::string& arguments) const {
    using host::test::shellWord;
    // The paths are quoted with shellWord while the arguments go in as given. The three variables
    // point the program at this user's home, config folder and ODBC file, and stdout is discarded.
    return "TILMA_HOME=" + shellWord(home()) + " TILMA_CONFIG=" + shellWord(folder_ + "/config") +
           " ODBCINI=" + shellWord(folder_ + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
           " >/dev/null";
}

void DemoHome::script(const char* script) const {
    // A nonzero exit fails the test and shows the script's error output.
    const auto outcome = host::test::runProgram(command(TILMA_SOURCE_DIR "/scripts/" + std::string(script)));
    ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
}

void expectOrchardDescription(const platform::DynamicLibrary& plugin, const char* name,
                              const std::vector<ExpectedOutput>& outputs) {
    char group[30] = "", described[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, described);
    EXPECT_STREQ(group, "Fruit");
    EXPECT_STREQ(described, name);
    char about[100] = "";
    EXPECT_EQ(plugin.function<ModelAboutFn>("About")(0, about), 1);
    EXPECT_STREQ(about, "ORVA.CHM");
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 4);
    EXPECT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 4);
    const char* columns[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
    for (int i = 0; i < 4; ++i) {
        char column[30] = "";
        EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, i), i);
        EXPECT_STREQ(column, columns[i]);
        int guarded = -1, gap = 0, kind = -1;
        char text[100] = "x";
        EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(i, &guarded, &gap, &kind, text), i);
        EXPECT_EQ(guarded, i);
        EXPECT_EQ(gap, 720);
        EXPECT_EQ(kind, MODEL_RULE_INTERPOLATE);
        EXPECT_STREQ(text, "");
    }
    // ASSERT stops the per-output checks when the counts differ.
    ASSERT_EQ(plugin.function<ModelNumberOfOutputsFn>("NumberOfOutputs")(), static_cast<int>(outputs.size()));
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i) {
        const ExpectedOutput& expected = outputs[static_cast<std::size_t>(i)];
        char output[80] = "";
        // Sentinels, with on at 0, show that Outputs writes each out parameter.
        int kind = -1, group = -1, left = -1, top = -1, width = -1, height = -1, on = 0;
        EXPECT_EQ(plugin.function<ModelOutputsFn>("Outputs")(i, output, &kind, &group, &left, &top, &width,
                                                             &height, &on),
                  i);
        EXPECT_STREQ(output, expected.name);
        EXPECT_EQ(kind, expected.kind);
        EXPECT_EQ(group, expected.group);
        // Every output is expected at left 0, width 100 and switched on; only top and height come
        // from the expected list.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, expected.top);
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, expected.height);
        EXPECT_EQ(on, 1);
    }
    int on = 0;
    // One past the last output returns 0 with null pointers for everything but on, and on must
    // still be set to 1.
    EXPECT_EQ(plugin.function<ModelOutputsFn>("Outputs")(static_cast<int>(outputs.size()), nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr, &on),
              0);
    EXPECT_EQ(on, 1);
}

} // namespace tilma::orchard::test
