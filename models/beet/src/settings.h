#pragma once

#include "drill.h"
#include "growth.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The model's three settings dialogs, their questions, the checks the dialogs call back, and the
// run's inputs read from their answers.
namespace tilma::beet {

// Question types of the database library.
enum QuestionType { kWholeNumber = 2, kRealNumber = 3, kYesNo = 4, kList = 7 };

struct Question {
    std::string name; // the answer's key
    std::string caption;
    std::string help;
    int type = 0;
    int decimals = 0;
    double maximum = 0;            // 0: no limit
    const char* choices = nullptr; // list items, tab-separated
};

struct SettingsDialog {
    const char* title;
    int level;       // 1 the farm's answers, 2 the field's
    int identity;    // the dialog's identity when a menu command opens it
    int runIdentity; // when the run asks for missing answers: every question must be answered
    const char* help;
    std::vector<Question> questions;

    std::string keys() const; // the questions' keys joined with tabs
};

// The dialog numbers: the low byte of a dialog's identity.
enum DialogNumber { kTargetDialog = 0, kFieldDialog = 1, kFinancialDialog = 2 };

const SettingsDialog& fieldSettings();
const SettingsDialog& targetSettings();
const SettingsDialog& financialSettings();

// CheckStatus for the dialog of identity `dialog`: the questions its answers leave without meaning
// locked (state 1), the others unlocked (2): the grouping questions follow "Grouped", the seed prices
// the unit the seed is bought by. 1 for the field and financial dialogs, 0 (no states) for any other.
int questionStates(int dialog, const char* answers, int* states);

// CheckRange for the dialog of identity `dialog`: nothing for answers it may store, else the reason
// it refuses them (the field settings of a drill that does not fit).
std::optional<std::string> answersProblem(int dialog, const char* answers);

// How the seed is bought, with its price.
enum SeedUnit { kPerMillion = 0, kPerFiftyThousand = 1, kPerKilogram = 2 };

// What a run predicts from. Money is held in hundredths, germination in hundredths of a percent.
struct Inputs {
    int days = 0;
    Drill drill;
    int targetGrade = 0; // index into kGradeBounds; -1 when the answer names no grade
    long long germination = 0;
    double fieldFactor = 0;
    std::array<long long, kGrades> gradeValues{}; // per tonne
    long long areaCosts = 0;                      // per hectare
    long long yieldLoss = 0;                      // percent of the yield lost
    SeedUnit seedUnit = kPerMillion;
    long long seedPrice = 0;
    double weight1000Seeds = 0; // g
};

// The inputs from the three dialogs' answers.
Inputs inputsFrom(const char* field, const char* target, const char* financial);

// Why the inputs cannot give a prediction (a drill of no width, a crop too short to grow, no seed
// germinating, ...); nothing when they can.
std::optional<std::string> unusableInputs(const Inputs& inputs);

} // namespace tilma::beet
