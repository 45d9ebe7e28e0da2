/*
 * Checks ModelPlugin against the test model and against a loadable library that is not a model. It
 * covers loading by a name in different case, the system's error text for a missing or non-library
 * file, missing-export lists in contract order, and null exports after a move or unload. Other
 * tests call the test model's exports as the host would: the menu registration, the description
 * answers and a full run over a one-day archive. RunContext and metDataCallback stand in for the
 * host during that run and reach it through the global activeRun. The last test loads each model
 * listed in MODEL_LIST and allows it only contract exports, Picture and its declared forms.
 */
#include "SMFIO32.h"
#include "TILMAMOD.h"
#include "tilma/archive/archive_file.h"
#include "tilma/models/model_plugin.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/text.h"

#include "exported_symbols.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>

using tilma::models::ModelPlugin;
using tilma::test::freshScratchFolder;
namespace fs = std::filesystem;

namespace {

// Only the file name is lower-cased, for example "dir/TESTMOD.DLL" becomes "dir/testmod.dll", so
// the folder part still matches on disk. The cast to unsigned char keeps std::tolower defined for
// bytes above 127.
std::string lowerCaseFileName(const std::string& path) {
    fs::path p(path);
    std::string name = p.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return (p.parent_path() / name).string();
}

// Runs a body with `folder` as the current folder, as the host does around Process.
template <typename Body> void inFolder(const std::string& folder, Body body) {
    // The model writes TESTMOD.TXT and its output files into the current folder, so the body runs
    // in the scratch folder and the previous folder is restored for later tests.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    body();
    fs::current_path(previous);
}

// The host's side of a run, reduced to what a model sees: an open archive, the model's rules chained
// per column, and a met-data callback that hands every request to the archive library.
struct RunContext {
    int handle = -1;
    // Rules in the model's order; the third member of each links to the previous rule of the same
    // column, or -1, so each column has a chain that starts at firstRule.
    std::vector<MissingDataRule> rules;
    std::vector<std::string> columns;
    // Per column, the index of the last rule added for it, or -1 when it has none.
    std::vector<int> firstRule;
};
// The callback has no context argument, so it reaches the run through this pointer, which is set
// only while Process runs.
RunContext* activeRun = nullptr;

int metDataCallback(char* dateTime, const char* column, const char* third, char* value, char* status) {
    // A column the model did not list keeps -1 and is read without rules.
    int first = -1;
    for (std::size_t i = 0; i < activeRun->columns.size(); ++i)
        if (activeRun->columns[i] == column)
            first = activeRun->firstRule[i];
    SMFReadData(activeRun->handle, -1, activeRun->rules.data(), first, dateTime, column, third, value,
                status);
    return 1;
}

} // namespace

TEST(ModelPlugin, LoadsByFileNameWithoutRegardToCaseAndFindsEveryExport) {
    std::string error;
    ModelPlugin plugin = ModelPlugin::load(lowerCaseFileName(TEST_MODEL_FILE), &error);
    ASSERT_TRUE(plugin) << error;
    EXPECT_TRUE(plugin.missingExports().empty());
    const auto& e = plugin.exports();
    for (const void* f : {(const void*)e.describe, (const void*)e.about, (const void*)e.totalColumns,
                          (const void*)e.columns, (const void*)e.numberOfOutputs, (const void*)e.outputs,
                          (const void*)e.numberOfRules, (const void*)e.rules, (const void*)e.process,
                          (const void*)e.addEvent, (const void*)e.checkRange, (const void*)e.checkStatus})
        EXPECT_NE(f, nullptr);

    ModelPlugin moved = std::move(plugin);
    // The moved-from plug-in must be empty with null exports, as the move constructor exchanges
    // them.
    EXPECT_FALSE(plugin);
    EXPECT_EQ(plugin.exports().process, nullptr);
    moved.unload();
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.exports().describe, nullptr);
}

TEST(ModelPlugin, SaysWhyAFileIsRejected) {
    std::string error;
    // The scratch folder is new, so this file does not exist.
    EXPECT_FALSE(ModelPlugin::load(freshScratchFolder("missing") + "/NOMODEL.DLL", &error));
    EXPECT_FALSE(error.empty());

    const std::string notLibrary = freshScratchFolder("text") + "/TEXT.DLL";
    // A file named like a library but holding text must also fail, with the system's reason.
    std::ofstream(notLibrary) << "not a library";
    error.clear();
    EXPECT_FALSE(ModelPlugin::load(notLibrary, &error));
    EXPECT_FALSE(error.empty());

    // A loadable library without the contract lists every export as missing, in contract order.
    ModelPlugin other = ModelPlugin::load(NOT_A_MODEL_FILE);
    ASSERT_TRUE(other);
    const std::vector<std::string> missing = other.missingExports();
    EXPECT_EQ(missing, std::vector<std::string>(std::begin(tilma::models::kModelExportNames),
                                                std::end(tilma::models::kModelExportNames)));
    // An explicit list is reported in the given order, not in contract order.
    const char* required[] = {"TotalColumns", "NumberOfRules"};
    EXPECT_EQ(other.missingExports(required), (std::vector<std::string>{"TotalColumns", "NumberOfRules"}));
}

TEST(ModelPlugin, InstallingOverALoadedPluginNeverWritesIntoItsFile) {
    // The tests install plug-ins over copies that an earlier test may still have loaded: the old
    // file must keep its bytes for the process that maps it.
    const std::string path = freshScratchFolder("install") + "/PLUGIN.DLL";
    tilma::test::installFile(TEST_MODEL_FILE, path);
    ModelPlugin plugin = ModelPlugin::load(path);
    ASSERT_TRUE(plugin);
    // This stream opens before the reinstall; it still reads the old bytes only if installFile
    // replaces the file instead of writing into it.
    std::ifstream old(path, std::ios::binary);
    tilma::test::installFile(NOT_A_MODEL_FILE, path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), tilma::test::fileBytes(TEST_MODEL_FILE));
    EXPECT_EQ(tilma::test::fileBytes(path), tilma::test::fileBytes(NOT_A_MODEL_FILE));
    char group[MODEL_OUTPUT_NAME_BUFFER] = "", name[MODEL_OUTPUT_NAME_BUFFER] = "";
    // The loaded code still answers after the file under it was replaced.
    plugin.exports().describe(group, name);
    EXPECT_STREQ(group, "Test");
}

TEST(ModelPlugin, RegistrationFillsTheMenuRecordTheHostCleared) {
    ModelPlugin plugin = ModelPlugin::load(TEST_MODEL_FILE);
    ASSERT_TRUE(plugin);
    ModelMenuRecord record;
    // Cleared as the host clears it; the title is preset so the check below proves the model
    // overwrites it.
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.title, "Registered Name");
    char stem[MODEL_STEM_BUFFER] = "7";
    // With TESTMOD_FLAGS and TESTMOD_REGISTER_RESULT unset, the test model writes flags 0 and
    // returns MODEL_RESULT_REGISTERED.
    EXPECT_EQ(plugin.exports().process(MODEL_MODE_REGISTER, stem, &record, nullptr), MODEL_RESULT_REGISTERED);
    EXPECT_EQ(record.flags, 0);
    EXPECT_STREQ(record.title, "Test Model");
    EXPECT_EQ(record.items[0].kind, '@');
    EXPECT_STREQ(record.items[0].text, "Settings...");
    EXPECT_STREQ(record.items[1].text, "-");
    EXPECT_EQ(record.items[2].kind, 'A');
    EXPECT_EQ(record.items[3].kind, 'B');
    EXPECT_EQ(record.items[5].kind & MODEL_MENU_GREYED, MODEL_MENU_GREYED);
    EXPECT_EQ(record.items[6].kind, 0); // the list ends where the host's cleared entries begin
    // A mode the test model does not handle stops, even with a null record.
    EXPECT_EQ(plugin.exports().process(99, stem, nullptr, nullptr), MODEL_RESULT_STOPPED);
}

TEST(ModelPlugin, DescriptionExportsAnswerInTheHostsBuffers) {
    ModelPlugin plugin = ModelPlugin::load(TEST_MODEL_FILE);
    ASSERT_TRUE(plugin);
    const auto& e = plugin.exports();
    char name[MODEL_OUTPUT_NAME_BUFFER] = "";
    char group[MODEL_OUTPUT_NAME_BUFFER] = "";
    e.describe(group, name);
    EXPECT_STREQ(group, "Test");
    ASSERT_EQ(e.totalColumns(), 4);
    char column[MODEL_COLUMN_NAME_BUFFER];
    // Columns returns the index it filled; index 2 is the third column.
    EXPECT_EQ(e.columns(column, 2), 2);
    EXPECT_STREQ(column, "Leaf wet");
    // Preset to -1 so the checks show that Outputs wrote them.
    int kind = -1, page = -1, left = -1, top = -1, width = -1, height = -1, on = 0;
    EXPECT_EQ(e.outputs(1, name, &kind, &page, &left, &top, &width, &height, &on), 1);
    EXPECT_STREQ(name, "Test Table");
    EXPECT_EQ(kind, MODEL_OUTPUT_TABLE);
    int ruleColumn = -1, gap = 0, action = -1;
    // Preset to "x" so the empty result proves Rules cleared the text.
    char text[MODEL_RULE_TEXT_BUFFER] = "x";
    e.rules(3, &ruleColumn, &gap, &action, text);
    EXPECT_EQ(ruleColumn, 3);
    EXPECT_EQ(gap, 720);
    EXPECT_EQ(action, MODEL_RULE_INTERPOLATE);
    EXPECT_STREQ(text, "");
}

// The run reads the archive through TRH_DataCall and the host's callback: the probe, the four "S"
// reads per 12-minute step (interpolating between the 30-minute records), "F", "L", "l" and "D".
TEST(ModelPlugin, RunReadsTheArchiveThroughTheCallback) {
    const std::string folder = freshScratchFolder("run");
    tilma::archive::Archive archive({"Air Temp", "Humidity", "Leaf wet", "Rainfall"});
    const int columns[] = {0, 1, 2, 3};
    // 48 records every 30 minutes from 00:00 to 23:30. Air Temp is 10 + i (10 to 57), Leaf wet is
    // 0 on the hour and 100 on the half hour, and Rainfall is 0.2 per record.
    for (int i = 0; i < 48; ++i) {
        const tilma::archive::CivilTime t{2004, 3, 1, i / 2, (i % 2) * 30, 0};
        const double values[] = {10.0 + i, 80.0, i % 2 ? 100.0 : 0.0, 0.2};
        archive.putRecord(tilma::archive::makeStamp(t), columns, values);
    }
    // The archive is named after the stem "42" that the run is given below.
    ASSERT_TRUE(archive.save(folder + "/42.SMF"));

    ModelPlugin plugin = ModelPlugin::load(TEST_MODEL_FILE);
    ASSERT_TRUE(plugin);
    const auto& e = plugin.exports();
    RunContext run;
    run.handle = SMFReadOpen((folder + "/42.SMF").c_str(), 0);
    ASSERT_GE(run.handle, 0);
    // Column names are kept in the model's order, so a rule's column number indexes them directly.
    for (int i = 0; i < e.totalColumns(); ++i) {
        char name[MODEL_COLUMN_NAME_BUFFER];
        e.columns(name, i);
        run.columns.push_back(name);
        run.firstRule.push_back(-1);
    }
    for (int i = 0; i < e.numberOfRules(); ++i) {
        int column = 0, gap = 0, action = 0;
        char text[MODEL_RULE_TEXT_BUFFER];
        e.rules(i, &column, &gap, &action, text);
        // Each rule is pushed with the current chain head as its link and then becomes the head.
        // The test model has one rule per column, so every link is -1.
        run.rules.push_back({gap, action, run.firstRule[column], 0});
        run.firstRule[column] = i;
    }
    // The run lives on this stack, so the global is cleared as soon as Process returns.
    activeRun = &run;
    char stem[MODEL_STEM_BUFFER] = "42";
    int result = 0;
    // One step more than the default 120 (a day of 12-minute steps): step 120 falls at 2004/03/02
    // 00:00:00, past the archive. The variable is removed afterwards so other runs get the
    // default.
    setenv("TESTMOD_STEPS", "121", 1);
    inFolder(folder, [&] { result = e.process(MODEL_MODE_RUN, stem, nullptr, metDataCallback); });
    unsetenv("TESTMOD_STEPS");
    activeRun = nullptr;
    SMFReadClose(run.handle);
    EXPECT_EQ(result, MODEL_RESULT_OUTPUTS);

    const auto lines = tilma::test::fileLines(folder + "/TESTMOD.TXT");
    // Four header lines (stem, first, last, l), one line per step, and the daily "D" line.
    ASSERT_EQ(lines.size(), 4u + 121u + 1u);
    EXPECT_EQ(lines[0], "stem\t42");
    EXPECT_EQ(lines[1], "first\t2004/03/01 00:00:00");
    EXPECT_EQ(lines[2], "last\t2004/03/01 23:30:00");
    EXPECT_EQ(lines[3], "l\t2004/03/01 23:30:00");
    // Step lines hold the date, then Air Temp, Humidity, Leaf wet and Rainfall. At 00:12, 12/30 of
    // the way from 10 to 11 gives 10.4, and 12/30 of the way from 0 to 100 gives 40.
    EXPECT_EQ(lines[4], "2004/03/01 00:00:00\t10\t80\t0\t0.2");
    // Rain is an amount: each read gets the rain since the one before, 12 minutes of each 0.2 mm
    // record of 30 minutes (the first read one record back).
    EXPECT_EQ(lines[5], "2004/03/01 00:12:00\t10.4\t80\t40\t0.08");
    // Step 117 is 1404 minutes, 23:24, between records 46 and 47. That gives 56 + 24/30 = 56.8 and
    // Leaf wet 24/30 of the way from 0 to 100, 80.
    EXPECT_EQ(lines[4 + 117], "2004/03/01 23:24:00\t56.8\t80\t80\t0.08");
    EXPECT_EQ(lines[4 + 118], "2004/03/01 23:36:00\tXC\tXC\tXC\tXC"); // after the last record
    // The probe's "XD" status makes the model write only the date and XD for that step.
    EXPECT_EQ(lines[4 + 120], "2004/03/02 00:00:00\tXD");
    // 10 and 57 are the day's lowest and highest Air Temp, from records 0 and 47.
    EXPECT_EQ(lines[125], "D\t2004/03/01 00:00:00+024:00\t10\t57\tD");
}

// Every model that tilma_add_model() built (and the test model) loads, exports what the host requires
// of a model, and exports nothing the contract does not name but the form exports it declared.
TEST(ModelPlugin, EveryBuiltModelLoadsAndExportsTheContractOnly) {
    struct Built {
        std::string file;
        std::set<std::string> forms;
    };
    std::vector<Built> models;
    for (const std::string& line : tilma::test::fileLines(MODEL_LIST)) {
        // A line without '|' is the file name alone; substr up to npos takes the whole line.
        const auto bar = line.find('|');
        Built model{line.substr(0, bar), {}};
        if (bar != std::string::npos)
            for (const std::string_view form : tilma::platform::splitTabList(line.substr(bar + 1)))
                if (!form.empty())
                    model.forms.emplace(form);
        models.push_back(model);
    }
    // An empty list would let the loop pass without loading anything.
    EXPECT_FALSE(models.empty()) << "no model in " << MODEL_LIST;
    models.push_back({TEST_MODEL_FILE, {"TestForm"}});

    // AddEvent, CheckRange and CheckStatus are allowed but not required.
    const char* required[] = {"Describe", "About",         "TotalColumns", "Columns", "NumberOfOutputs",
                              "Outputs",  "NumberOfRules", "Rules",        "Process"};
    for (const Built& model : models) {
        SCOPED_TRACE(model.file);
        std::string error;
        ModelPlugin plugin = ModelPlugin::load(model.file, &error);
        ASSERT_TRUE(plugin) << error;
        EXPECT_TRUE(plugin.missingExports(required).empty());
        char group[256] = "", name[256] = "";
        plugin.exports().describe(group, name);
        // Each model must give itself a name.
        EXPECT_NE(name[0], '\0');

        // Anything a model exports beyond the contract names, Picture and its own declared forms
        // fails here.
        std::set<std::string> allowed(std::begin(tilma::models::kModelExportNames),
                                      std::end(tilma::models::kModelExportNames));
        allowed.insert(tilma::models::kModelPictureExportName);
        allowed.insert(model.forms.begin(), model.forms.end());
        for (const std::string& symbol : tilma::test::exportedSymbols(model.file))
            EXPECT_TRUE(allowed.count(symbol)) << "exports " << symbol;
    }
}
