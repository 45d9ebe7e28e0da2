#pragma once

#include "scripted_views.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

// What the tests ask of each shipped model through its own dialogs, one table per model family: the
// dialogs a grower opens from the model's Run menu, what is answered in them and what the model's
// checks do meanwhile, the answers as the register then holds them, and what a run writes afterwards.
// The family tests play the tables through question sessions without a window; the window test plays
// the same tables through the main window's dialogs. "{field}" in a text stands for the field's ID.
namespace tilma::models::test {

struct DialogCase {
    std::string menuEntry;         // the Run menu entry that opens the dialog
    std::string objectName;        // the dialog's widget: "questionDialog" or "blockDialog"
    db::test::DialogScript script; // its title, the questions it asks and what the user does
    std::string hintKey;           // a question whose text's second line must be `hint` (none when empty)
    std::string hint;
    std::string before;      // SQL run before the dialog opens (empty: none)
    std::string storedQuery; // SQL of the answers it stored, and what that gives
    std::string stored;
};

// A line of a file the run writes: line `line` (from 0) is `text`; line -1: the whole file equals the
// file named by `text`.
struct OutputLine {
    std::string file;
    int line = -1;
    std::string text;
};

struct ModelCase {
    std::string name;      // of the test: "Scab"
    std::string stem;      // the model's register ID and plug-in stem: "SCABMOD"
    std::string modelFile; // the built plug-in, and (orchard models) the season's readings
    std::string seasonFile;
    std::string crop;                       // the crop class the host starts for ("Fruit", "Root")
    bool chosenAtStart = false;             // the host chooses the crop's first model as it starts
    std::string menuName;                   // the model's entry in the Models menu
    std::string fieldName;                  // the field picked for it
    std::string runMenu;                    // the title of its Run menu
    std::vector<std::string> greyedEntries; // Run menu entries that stay greyed
    std::string setup;                      // SQL run before the model is chosen (empty: none)
    std::vector<DialogCase> dialogs;
    std::string gauge;    // the progress window's caption during the run; empty: none
    int lastPercent = -1; // the last percentage it showed; -1: not checked
    std::vector<OutputLine> outputs;

    // The messages the dialogs show: one per refusal of OK.
    std::vector<std::string> refusals() const;
};

// The four orchard models (one frame, one Configure... and Orchard... dialog each), the pear psyllid
// model and the red-beet drilling model.
const std::vector<ModelCase>& orchardCases();
const std::vector<ModelCase>& psyllidCases();
const std::vector<ModelCase>& beetCases();

// A text with "{field}" replaced by the field's ID.
std::string withField(std::string text, const std::string& field);

// Checks the files the model's run left in the Sites folder against the case.
void expectOutputs(const ModelCase& model, const std::string& sites, const std::string& field);

// A case in a failure message: its name.
inline void PrintTo(const ModelCase& model, std::ostream* out) {
    *out << model.name;
}

// Test names for TEST_P: the case's name.
struct CaseName {
    std::string operator()(const testing::TestParamInfo<ModelCase>& info) const { return info.param.name; }
};

} // namespace tilma::models::test
