#include "host_test_support.h"
#include "tilma/host/model_config.h"
#include "tilma/host/model_config_rows.h"

#include "TILMAMOD.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace tilma::host;
using tilma::platform::ScriptedMessageBoxes;
namespace fs = std::filesystem;

namespace {

class ModelConfigTest : public ::testing::Test {
protected:
    void SetUp() override { test::installPlugins(); }
    void TearDown() override { fs::remove(modelConfigPath("TESTMOD")); }

    static void writeFile(const std::string& bytes) {
        std::ofstream(modelConfigPath("TESTMOD"), std::ios::binary) << bytes;
    }

    ScriptedMessageBoxes boxes_;
};

// Two columns: "Air Temp" with rules 1 then 0, "Rainfall" with rule 2; rule 1 carries an info text.
ModelConfig sampleConfig() {
    ModelConfig config;
    config.columns = {{"Air Temp", -1}, {"Rainfall", -1}};
    config.addRule(0, 1440, MODEL_RULE_USE_MEAN_DATA, "");
    config.addRule(0, 60, MODEL_RULE_INTERPOLATE, "Fill short gaps from the neighbours");
    config.addRule(1, 720, MODEL_RULE_INTERPOLATE, "");
    config.outputs = {{"Leaf Scab", 1, 0, 1, 0, 0, 100, 50}, {"Scab Table", 1, 100, 2, 0, 50, 100, 50}};
    return config;
}

// The configuration the test model's exports describe.
void expectTestModelsOwnConfig(const ModelConfig& config) {
    ASSERT_EQ(config.columns.size(), 4u);
    EXPECT_EQ(config.columns[2].name, "Leaf wet");
    ASSERT_EQ(config.rules.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config.columns[static_cast<std::size_t>(i)].firstRule, i);
        EXPECT_EQ(config.rules[static_cast<std::size_t>(i)].tolerance, 720);
        EXPECT_EQ(config.rules[static_cast<std::size_t>(i)].action, MODEL_RULE_INTERPOLATE);
        EXPECT_EQ(config.rules[static_cast<std::size_t>(i)].next, -1);
    }
    ASSERT_EQ(config.outputs.size(), 2u);
    EXPECT_EQ(config.outputs[1].name, "Test Table");
    EXPECT_EQ(config.outputs[1].type, MODEL_OUTPUT_TABLE);
    EXPECT_EQ(config.outputs[1].page, 2);
    EXPECT_EQ(config.outputs[1].y, 50);
    EXPECT_EQ(config.outputs[1].show, 1);
}

} // namespace

TEST_F(ModelConfigTest, FileRoundTripKeepsRuleInfoTextsAndTheRulesAfterThem) {
    const ModelConfig written = sampleConfig();
    std::string error;
    ASSERT_TRUE(writeModelConfigFile(modelConfigPath("TESTMOD"), "Apple Scab", written, &error)) << error;

    // The counts and the model's name open the file.
    const std::string bytes = test::fileBytes(modelConfigPath("TESTMOD"));
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00\x02\x00\x03\x00", 6));
    EXPECT_EQ(bytes.substr(6, 12), std::string("\x0A\x00", 2) + "Apple Scab");

    ModelConfig loaded;
    ASSERT_EQ(loadModelConfig("TESTMOD", loaded), 1);
    ASSERT_EQ(loaded.columns.size(), 2u);
    EXPECT_EQ(loaded.columns[0].name, "Air Temp");
    EXPECT_EQ(loaded.columns[0].firstRule, 1);
    EXPECT_EQ(loaded.columns[1].firstRule, 2);
    ASSERT_EQ(loaded.rules.size(), 3u);
    EXPECT_EQ(loaded.ruleInfo, (std::vector<std::string>{"", "Fill short gaps from the neighbours", ""}));
    EXPECT_EQ(loaded.rules[1].tolerance, 60);
    EXPECT_EQ(loaded.rules[1].next, 0);
    EXPECT_EQ(loaded.rules[2].tolerance, 720);
    EXPECT_EQ(loaded.rules[2].action, MODEL_RULE_INTERPOLATE);
    EXPECT_EQ(loaded.rules[2].next, -1);
    ASSERT_EQ(loaded.outputs.size(), 2u);
    EXPECT_EQ(loaded.outputs[1].name, "Scab Table");
    EXPECT_EQ(loaded.outputs[1].type, 100);
    EXPECT_EQ(loaded.outputs[1].height, 50);
    EXPECT_TRUE(boxes_.shown().empty());
}

// A file that ends early or goes on after its counts is not read past its end, and one whose output
// holds a value no output can have (a kind of 9999, a rectangle past the page) is not drawn from: the
// model's own configuration serves, as for a missing file, without a message.
TEST_F(ModelConfigTest, DamagedFilesGiveWayToThePluginsConfiguration) {
    const std::string good = serializeModelConfigFile("Apple Scab", sampleConfig());
    std::string moreRules = good;
    moreRules[4] = 4;
    std::vector<std::string> cases = {
        "",         good.substr(0, 5), good.substr(0, good.size() - 1),
        good + "x", moreRules,         std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6)};
    const struct {
        int ModelOutput::*field;
        int value;
    } outOfRange[] = {{&ModelOutput::type, 9999}, {&ModelOutput::type, 18},     {&ModelOutput::type, 101},
                      {&ModelOutput::show, 2},    {&ModelOutput::x, 101},       {&ModelOutput::y, 101},
                      {&ModelOutput::width, 101}, {&ModelOutput::height, 65535}};
    for (const auto& [field, value] : outOfRange) {
        ModelConfig config = sampleConfig();
        config.outputs[1].*field = value;
        cases.push_back(serializeModelConfigFile("Apple Scab", config));
    }
    for (const std::string& bytes : cases) {
        writeFile(bytes);
        ModelConfig loaded;
        ASSERT_EQ(loadModelConfig("TESTMOD", loaded), 1) << bytes.size();
        ASSERT_NO_FATAL_FAILURE(expectTestModelsOwnConfig(loaded));
    }
    fs::remove(modelConfigPath("TESTMOD"));
    ModelConfig missing;
    ASSERT_EQ(loadModelConfig("TESTMOD", missing), 1);
    ASSERT_NO_FATAL_FAILURE(expectTestModelsOwnConfig(missing));
    EXPECT_TRUE(boxes_.shown().empty());
}

// Chains are followed only inside the rules: indices outside them end the chain, and a chain that
// comes back to one of its rules is cut there.
TEST_F(ModelConfigTest, RuleIndicesOutsideTheRulesAreIgnored) {
    ModelConfig config;
    config.columns = {{"Air Temp", 5}, {"Humidity", 0}, {"Rainfall", 2}};
    config.rules = {{60, 1, 1, 0}, {120, 1, 0, 0}, {720, 0, 9, 0}};
    config.ruleInfo = {"", "", ""};
    writeFile(serializeModelConfigFile("Broken", config));
    ModelConfig loaded;
    ASSERT_EQ(loadModelConfig("TESTMOD", loaded), 1);
    EXPECT_EQ(loaded.columns[0].firstRule, -1);
    EXPECT_EQ(loaded.columns[1].firstRule, 0);
    EXPECT_EQ(loaded.rules[0].next, 1);
    EXPECT_EQ(loaded.rules[1].next, -1); // pointed back at rule 0
    EXPECT_EQ(loaded.rules[2].next, -1);
}

TEST_F(ModelConfigTest, ThePluginDescribesItsOwnConfiguration) {
    ModelConfig config = sampleConfig();
    ASSERT_EQ(queryModelConfig("TESTMOD", config), 1);
    ASSERT_NO_FATAL_FAILURE(expectTestModelsOwnConfig(config));

    // No rules and no outputs: only the columns.
    ASSERT_EQ(queryModelConfig("COLSONLY", config), 1);
    ASSERT_EQ(config.columns.size(), 2u);
    EXPECT_EQ(config.columns[1].name, "Rainfall");
    EXPECT_TRUE(config.rules.empty());
    EXPECT_TRUE(config.outputs.empty());

    // A rule for a column the model does not list guards nothing; the others are chained.
    ASSERT_EQ(queryModelConfig("BADRULES", config), 1);
    ASSERT_EQ(config.rules.size(), 2u);
    EXPECT_EQ(config.ruleInfo[0], "orphan");
    EXPECT_EQ(config.rules[0].next, -1);
    EXPECT_EQ(config.columns[0].firstRule, -1);
    EXPECT_EQ(config.columns[1].firstRule, 1);

    EXPECT_EQ(queryModelConfig("NOSUCHMODEL", config), 0); // silently
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ModelConfigTest, MissingExportsAndNegativeCountsAreReported) {
    ModelConfig config;
    EXPECT_EQ(queryModelConfig("NOCOUNT", config), 0);
    EXPECT_EQ(queryModelConfig("NEGCOUNT", config), 0);
    const std::string tail =
        "Please review the source code for this DLL.\nFor help contact: your TILMA supplier\n";
    const auto required = [&](const std::string& name) {
        return "The " + name + " function is required but cannot be found in the model DLL.\n" +
               "Check that the function is included/exported correctly in the model DLL.\n" + tail;
    };
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{required("NumberOfRules"), required("NumberOfOutputs"),
                                        "The TotalColumns function cannot return a value <0!\n" + tail,
                                        required("Outputs")}));
    ASSERT_EQ(boxes_.shown().size(), 4u);
    EXPECT_EQ(boxes_.shown()[0].caption, "NOCOUNT.DLL Model Configuration");
    EXPECT_EQ(boxes_.shown()[3].caption, "NEGCOUNT.DLL Model Configuration");
    EXPECT_EQ(boxes_.shown()[3].type, tilma::platform::MB_ICONHAND);
    EXPECT_EQ(boxes_.shown()[3].owner, nullptr);
}

TEST(ModelConfigRows, TolerancesShowInTheirLargestExactUnit) {
    const struct {
        int minutes;
        Tolerance shown;
    } cases[] = {
        {2880, {2, kToleranceDays}}, {90, {90, kToleranceMinutes}}, {120, {2, kToleranceHours}},
        {1440, {1, kToleranceDays}}, {60, {1, kToleranceHours}},    {1500, {25, kToleranceHours}},
        {1, {1, kToleranceMinutes}}, {4320, {3, kToleranceDays}},   {14400000, {10000, kToleranceDays}},
    };
    for (const auto& c : cases) {
        const Tolerance shown = toleranceInLargestUnit(c.minutes);
        EXPECT_EQ(shown.value, c.shown.value) << c.minutes;
        EXPECT_EQ(shown.unit, c.shown.unit) << c.minutes;
        EXPECT_EQ(toleranceMinutes(shown), c.minutes);
    }
}

// Rule i is row i; each chain runs from the longest tolerance down, rules of equal tolerance in the
// order the chain had them (the later row first), and a row for no listed column guards nothing.
TEST(ModelConfigRows, SavedRowsFormChainsFromTheLongestTolerance) {
    ModelConfig config;
    config.columns = {{"Air Temp", 0}, {"Rainfall", -1}};
    const std::vector<RuleRow> rows = {
        {0, {1, kToleranceHours}, MODEL_RULE_INTERPOLATE, "a"},
        {1, {30, kToleranceMinutes}, 0, "b"},
        {0, {1, kToleranceDays}, MODEL_RULE_USE_MEAN_DATA, "c"},
        {0, {60, kToleranceMinutes}, 0, "d"},
        {5, {1, kToleranceMinutes}, 0, "e"},
        {0, {2, kToleranceHours}, 0, "f"},
    };
    setRuleRows(config, rows);
    ASSERT_EQ(config.rules.size(), 6u);
    EXPECT_EQ(config.ruleInfo, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    std::vector<int> chain;
    for (int i = config.columns[0].firstRule; i >= 0; i = config.rules[std::size_t(i)].next)
        chain.push_back(i);
    EXPECT_EQ(chain, (std::vector<int>{2, 5, 3, 0}));
    EXPECT_EQ(config.columns[1].firstRule, 1);
    EXPECT_EQ(config.rules[1].next, -1);
    EXPECT_EQ(config.rules[4].next, -1);

    // Shown again, the rows come column by column along the chains; the unlisted column's row is gone.
    const std::vector<RuleRow> shown = ruleRows(config);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], (RuleRow{0, {1, kToleranceDays}, MODEL_RULE_USE_MEAN_DATA, "c"}));
    EXPECT_EQ(shown[1], (RuleRow{0, {2, kToleranceHours}, 0, "f"}));
    EXPECT_EQ(shown[4], (RuleRow{1, {30, kToleranceMinutes}, 0, "b"}));

    // An estimate from humidity keeps its threshold, shown in %, whatever unit the row had.
    setRuleRows(config, {{0, {90, kToleranceMinutes}, MODEL_RULE_ESTIMATE_FROM_HUMIDITY, ""},
                         {0, {95, kToleranceHours}, MODEL_RULE_ESTIMATE_FROM_HUMIDITY, ""}});
    EXPECT_EQ(config.rules[0].tolerance, 90);
    EXPECT_EQ(config.rules[1].tolerance, 95);
    EXPECT_EQ(ruleRows(config)[0].tolerance, (Tolerance{95, kTolerancePercent}));

    setRuleRows(config, {});
    EXPECT_TRUE(config.rules.empty());
    EXPECT_EQ(config.columns[0].firstRule, -1);
    EXPECT_EQ(config.columns[1].firstRule, -1);
}
