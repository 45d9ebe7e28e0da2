#pragma once

#include "SMFIO32.h"

#include <string>
#include <string_view>
#include <vector>

// A model's configuration: the met-data columns it reads, the missing-data rules of each column and
// its outputs. The plug-in gives the defaults; the user's version lives in <Models>/<stem>.DAT.
//
// The configuration file, every number little-endian and texts without terminator:
//   uint16 output count, uint16 column count, uint16 rule count
//   uint16 L + L bytes: the model's display name
//   per output: uint16 L + L bytes of name, then show, type, page, x, y, width, height as uint16
//   per column: uint16 L + L bytes of name, int16 first rule (-1: none)
//   per rule:   int32 tolerance in minutes, int16 action, int16 next rule (-1: end),
//               uint16 L + L bytes of info text
namespace tilma::host {

struct ModelColumn {
    std::string name;
    int firstRule = -1; // index into ModelConfig::rules, -1 when the column has no rule
};

struct ModelOutput {
    std::string name; // at most 79 characters
    int show = 0;
    int type = 0;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ModelConfig {
    std::vector<ModelColumn> columns;
    // The rules in the layout the archive library reads: the rules of one column form a chain through
    // `next`, starting at the column's first rule. Their `info` word is not used here.
    std::vector<MissingDataRule> rules;
    // The info text of each rule (parallel to `rules`), empty when the rule has none.
    std::vector<std::string> ruleInfo;
    std::vector<ModelOutput> outputs;

    void clear();
    // Appends a rule guarding `column` in front of that column's chain. False (nothing added) for a
    // column outside the list.
    bool addRule(int column, int toleranceMinutes, int action, std::string info = {});
};

// Makes every rule index point inside the rules or be -1, and cuts a chain where it would come back
// to a rule it already passed, so that following a chain always ends.
void dropBrokenRuleLinks(ModelConfig& config);

// Sorts every column's chain so that tolerances never increase along it, as the archive library
// expects: the rule with the longest tolerance first. Rules of equal tolerance keep their order. Only
// the links change; every rule keeps its index and its info text.
void sortRuleChains(ModelConfig& config);

// The configuration file's bytes. parse returns false, leaving `config` empty, when the bytes end
// before the counts say or go on after them, or when an output holds a value no output can have: a
// kind other than 0-17, 100 and 200, a show flag other than 0 and 1, or a position or size above 100.
bool parseModelConfigFile(std::string_view bytes, ModelConfig& config);
std::string serializeModelConfigFile(const std::string& modelName, const ModelConfig& config);

// <Models>/<stem>.DAT, in whatever case the file exists (as given when there is none).
std::string modelConfigPath(const std::string& modelStem);

// Writes the file through a temporary file renamed over the old one. False with the system's text in
// `error` when it cannot be written, also when the old file is read-only (it is then unchanged).
bool writeModelConfigFile(const std::string& path, const std::string& modelName, const ModelConfig& config,
                          std::string* error = nullptr);

// Reads the model's configuration file, or asks the plug-in when the file is missing or damaged.
// 1 on success; 0 after the plug-in's messages, or "Out of Memory".
int loadModelConfig(const std::string& modelStem, ModelConfig& config);

// Asks the plug-in <Models>/<stem>.DLL for its columns, rules and outputs. 1 on success, 0 when the
// plug-in cannot be loaded (silently) or lacks a required export (with a message per export).
int queryModelConfig(const std::string& modelStem, ModelConfig& config);

} // namespace tilma::host
