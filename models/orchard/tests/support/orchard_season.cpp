/*
 * Test fixtures and shared checks for the orchard model plug-ins. OrchardSeason installs a
 * plug-in, builds a field whose archive "21" comes from a CSV file, and runs the model in batch,
 * keeping its messages in errors_. expectFamilyExports loads a plug-in on its own and checks its
 * description, weather columns, rules, outputs, mode-0 menu block and AddEvent answers. DemoHome
 * gives each test its own scratch Home with the plug-in and SMFTOOL, and builds shell commands
 * that point the scripts at that Home, settings folder and ODBC file.
 */
#include "orchard_season.h"

#include "MODSVC32.h"
#include "TILMADB32.h"
#include "TILMAMOD.h"
#include "tilma/archive/csv.h"
#include "tilma/host/batch_run.h"
#include "tilma/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tilma::orchard::test {

OrchardSeason::OrchardSeason(std::string model, std::string pluginFile, std::string readingsFile)
    : model_(std::move(model)), pluginFile_(std::move(pluginFile)), readingsFile_(std::move(readingsFile)) {}

// The base SetUp must run first: the Models folder, sites() and the register calls below depend on
// it. Each ASSERT ends SetUp early, so a bad CSV leaves no archive saved or attached.
void OrchardSeason::SetUp() {
    HostTest::SetUp();
    // Overwriting lets a rerun in the same folder replace a plug-in left by an earlier test.
    fs::copy_file(pluginFile_, host::test::dir(TRH_DIR_MODELS) + "/" + model_ + ".DLL",
                  fs::copy_options::overwrite_existing);
    field_ = addFarmAndField("Orchard Farm", "North Block", model_);
    std::ifstream in(readingsFile_);
    std::stringstream text;
    text << in.rdbuf();
    archive::Archive weather;
    std::string error;
    ASSERT_TRUE(archive::readCsv(text.str(), {}, weather, error)) << error;
    ASSERT_TRUE(weather.save(sites() + "/21.SMF"));
    // The archive is saved as 21.SMF before it is registered and attached, so the field never
    // names an archive whose file is missing.
    ASSERT_EQ(TDB_AddArchive("21", "Orchard Archive"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(field_.c_str(), "21"), 1);
}

int OrchardSeason::run() {
    std::ostringstream errors;
    // errors_ is replaced on every run, so it holds only the latest run's messages.
    const int code = host::runModelInBatch(model_, field_, errors);
    errors_ = errors.str();
    return code;
}

void OrchardSeason::writeVarietyTable() {
    // One variety row across three columns: cell (1,1) is the name, (2,1) and (3,1) its two
    // ratings.
    sql("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ('ORVARows','1'), ('ORVAColumns','3'), "
        "('ORVACust(1,1)','Cox'), ('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')");
}

void expectFamilyExports(const std::string& pluginFile, const char* name,
                         std::span<const ExpectedOutput> outputs) {
    const auto plugin = platform::DynamicLibrary::load(pluginFile);
    ASSERT_TRUE(plugin);
    // The buffers are 30 characters, so longer names from the plug-in would overflow them.
    char group[30] = "", described[30] = "";
    plugin.function<ModelDescribeFn>("Describe")(group, described);
    EXPECT_STREQ(group, "Fruit");
    EXPECT_STREQ(described, name);
    EXPECT_EQ(plugin.function<ModelTotalColumnsFn>("TotalColumns")(), 4);
    EXPECT_EQ(plugin.function<ModelNumberOfRulesFn>("NumberOfRules")(), 4);
    const char* columns[] = {"Air Temp", "Humidity", "Leaf wet", "Rainfall"};
    for (int i = 0; i < 4; ++i) {
        char column[30] = "";
        EXPECT_EQ(plugin.function<ModelColumnsFn>("Columns")(column, i), i);
        EXPECT_STREQ(column, columns[i]);
        // The sentinel values, and "x" in the text, make sure a value is only matched if the
        // plug-in actually wrote it.
        int guarded = -1, gap = 0, kind = -1;
        char text[100] = "x";
        EXPECT_EQ(plugin.function<ModelRulesFn>("Rules")(i, &guarded, &gap, &kind, text), i);
        EXPECT_EQ(guarded, i);
        EXPECT_EQ(gap, 720);
        EXPECT_EQ(kind, MODEL_RULE_INTERPOLATE);
        EXPECT_STREQ(text, "");
    }
    // ASSERT rather than EXPECT, because the loop below indexes outputs by the plug-in's count.
    ASSERT_EQ(plugin.function<ModelNumberOfOutputsFn>("NumberOfOutputs")(), static_cast<int>(outputs.size()));
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i) {
        const ExpectedOutput& expected = outputs[static_cast<std::size_t>(i)];
        char output[80] = "";
        // on starts at 0, so checking for 1 proves the plug-in set it.
        int kind = -1, group = -1, left = -1, top = -1, width = -1, height = -1, on = 0;
        EXPECT_EQ(plugin.function<ModelOutputsFn>("Outputs")(i, output, &kind, &group, &left, &top, &width,
                                                             &height, &on),
                  i);
        EXPECT_STREQ(output, expected.name);
        EXPECT_EQ(kind, expected.kind) << expected.name;
        EXPECT_EQ(group, expected.group) << expected.name;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, expected.top) << expected.name;
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, expected.height) << expected.name;
        EXPECT_EQ(on, 1);
    }

    const auto process = plugin.function<ModelProcessFn>("Process");
    ModelMenuRecord record{};
    char stem[] = "1";
    EXPECT_EQ(process(0, stem, &record, nullptr), 1);
    EXPECT_EQ(record.flags, 0);
    EXPECT_STREQ(record.title, "ORVA");
    const char* entries[] = {"@Configure...",   "@Orchard...", "@Edit Varieties...",
                             "APhenology",      "BEdit...",    "BReport",
                             "ASevere Weather", "BEdit...",    "BReport"};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // Each entry's first character is the item kind it expects, and the rest is the item's
        // text.
        EXPECT_EQ(record.items[i].kind, entries[i][0]) << entries[i];
        EXPECT_STREQ(record.items[i].text, entries[i] + 1);
    }
    // The block's list ends with an item of kind 0 straight after the last expected entry.
    EXPECT_EQ(record.items[std::size(entries)].kind, 0);
    for (int mode : {5, 8, 11, 99, -1})
        EXPECT_EQ(process(mode, stem, nullptr, nullptr), 0) << mode;
    EXPECT_EQ(plugin.function<ModelAddEventFn>("AddEvent")(3, "2005/04/01 00:00:00"), 0);
}

DemoHome::DemoHome(std::string model, std::string pluginFile)
    : model_(std::move(model)), pluginFile_(std::move(pluginFile)) {}

void DemoHome::SetUp() {
    RegisterTest::SetUp();
    // A fresh folder per model keeps one test's register and settings out of another's.
    folder_ = tilma::test::freshScratchFolder("demo-" + model_);
    fs::create_directories(home() + "/MODELS");
    fs::copy_file(pluginFile_, home() + "/MODELS/" + model_ + ".DLL");
    fs::copy_file(SMFTOOL_PROGRAM, home() + "/SMFTOOL");
}

std::string DemoHome::command(const std::string& program, const std::string& arguments) const {
    using host::test::shellWord;
    // Only the paths and the program go through shellWord, so arguments must already be
    // shell-ready. Standard output is dropped, and standard error is left for runProgram.
    return "TILMA_HOME=" + shellWord(home()) + " TILMA_CONFIG=" + shellWord(folder_ + "/config") +
           " ODBCINI=" + shellWord(folder_ + "/odbc.ini") + " " + shellWord(program) + " " + arguments +
           " >/dev/null";
}

void DemoHome::makeDemoRegister() {
    // init-db runs twice, so a second run over an existing register must also exit with 0. The
    // ASSERT stops at the first script that fails.
    for (const char* script : {"/scripts/init-db", "/scripts/init-db", "/scripts/demo-data"}) {
        const auto outcome = host::test::runProgram(command(TILMA_SOURCE_DIR + std::string(script)));
        ASSERT_EQ(outcome.exitCode, 0) << script << ": " << outcome.errors;
    }
}

} // namespace tilma::orchard::test
