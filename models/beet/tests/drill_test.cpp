// The drill: its row classes for every form, the field dialog's fit check with its messages, the
// questions the dialogs lock, and the run's inputs read from answers.
#include "drill.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tilma::beet;

namespace {

// Field settings answers: crop duration, W, Dc, w, lines, grouped, G, Dg, Cg, N.
std::string fieldAnswers(const char* W, const char* Dc, const char* w, const char* grouped, const char* G,
                         const char* Dg, const char* Cg, const char* N, const char* lines = "1. Single") {
    // Joins the answers in the field dialog's question order, each followed by a tab; the crop
    // duration is always 100 and the lines default to single.
    return std::string("100\t") + W + "\t" + Dc + "\t" + w + "\t" + lines + "\t" + grouped + "\t" + G + "\t" +
           Dg + "\t" + Cg + "\t" + N + "\t";
}

// Every drill sits on a 1.8 m bed with coulters 0.3 m apart and 0.06 m wide; only the form changes
// between cases.
Drill drill(int lines, bool grouped, int N, int G = 1, double Dg = 0, int Cg = 0) {
    Drill d;
    d.bedWidth = 1.8;
    d.coulterDistance = 0.3;
    d.coulterWidth = 0.06;
    d.lines = lines;
    d.grouped = grouped;
    d.coulters = N;
    d.groups = G;
    d.groupDistance = Dg;
    d.perGroup = Cg;
    return d;
}

// P and Q are compared within a tolerance, rows and label exactly.
struct Expected {
    double P, Q;
    int rows, label;
};

} // namespace

TEST(RowClasses, EachDrillFormHasItsClasses) {
    // W 1.8, Dc 0.3, w 0.06: o = (Dc - w) / 2 = 0.12; grouped with Dg 0.9: B = (Dg - Dc) / 2 = 0.3.
    struct Case {
        const char* form;
        Drill d;
        std::vector<Expected> classes;
    };
    // Grouped cases pass no coulter count, because the groups and the coulters per group describe
    // the drill; groups of one coulter give no row classes at all.
    const Case cases[] = {
        {"single lines", drill(1, false, 5), {{-0.15, 0.3, 2, 24}, {-0.15, 0.15, 3, 25}}},
        // D = (1.8 - (0.06 + 0.3 * 4)) / 2 = 0.27
        {"double lines", drill(2, false, 5), {{-0.03, 0.27, 2, 24}, {-0.03, 0.12, 8, 25}}},
        {"triple lines",
         drill(3, false, 5),
         {{-0.015, 0.27, 2, 24}, {-0.015, 0.12, 8, 113}, {-0.015, 0.015, 5, 26}}},
        // Q of class 0 = (1.8 - (0.3 + 0.9)) / 2 = 0.3; class 1 (Dg - w) / 2 = 0.42
        {"groups of two, single lines",
         drill(1, true, 0, 2, 0.9, 2),
         {{-0.15, 0.3, 2, 24}, {-0.15, 0.42, 2, 25}}},
        {"groups of three, single lines",
         drill(1, true, 0, 2, 0.9, 3),
         {{-0.15, 0.3, 2, 24}, {-0.15, 0.3, 2, 114}, {-0.15, 0.15, 2, 115}}},
        {"groups of one, single lines", drill(1, true, 0, 3, 0.5, 1), {}},
        // D = (1.8 - (0.06 + 0.9 + 0.3)) / 2 = 0.27; class 1 (Dg - (Dc - w)) / 2 = 0.33
        {"groups of two, double lines",
         drill(2, true, 0, 2, 0.9, 2),
         {{-0.03, 0.27, 2, 24}, {-0.03, 0.33, 2, 114}, {-0.03, 0.12, 4, 115}}},
        // D = (1.8 - (0.06 + 0.9 + 0.6)) / 2 = 0.12
        {"groups of three, triple lines",
         drill(3, true, 0, 2, 0.9, 3),
         {{-0.015, 0.12, 2, 24}, {-0.015, 0.3, 2, 114}, {-0.015, 0.12, 8, 116}, {-0.015, 0.015, 6, 117}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The count and the order of the classes must match; P and Q are doubles, so they are
        // compared within 1e-12.
        const std::vector<RowClass> got = rowClasses(c.d);
        ASSERT_EQ(got.size(), c.classes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].P, c.classes[i].P, 1e-12) << i;
            EXPECT_NEAR(got[i].Q, c.classes[i].Q, 1e-12) << i;
            EXPECT_EQ(got[i].rows, c.classes[i].rows) << i;
            EXPECT_EQ(got[i].label, c.classes[i].label) << i;
        }
    }
}

TEST(DrillFit, RefusesADrillThatDoesNotFitWithTheReasonAndTheSumThatShowsIt) {
    struct Case {
        const char* what;
        std::string answers;
        const char* message; // nullptr: accepted
    };
    // Each refusal names the gap that is too small and prints its sum to two decimals. Too many
    // coulters: 0.30 × 6 + 0.05 = 1.85 > 1.83. Groups too wide: 0.70 × 2 + 0.25 × 2 + 0.10 = 2.00.
    // Groups overlap: one group spans 0.25 × 2 + 0.10 = 0.60, more than the 0.55 between groups.
    const Case cases[] = {
        {"fits", fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "6"), nullptr},
        {"coulters exactly fill the bed", fieldAnswers("1.83", "0.3", "0.33", "0", "", "", "", "6"),
         "Not enough space between tractor wheels.\r\ni.e.\r\n0.30 \xD7 ( 6 - 1 ) + 0.33 = 1.83 > 1.83"},
        // 4 x 0.41 + 0.19 comes out a hair below 1.83 in binary fractions: still exactly full.
        {"exactly full, short by rounding", fieldAnswers("1.83", "0.41", "0.19", "0", "", "", "", "5"),
         "Not enough space between tractor wheels.\r\ni.e.\r\n0.41 \xD7 ( 5 - 1 ) + 0.19 = 1.83 > 1.83"},
        {"too many coulters", fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "7"),
         "Not enough space between tractor wheels.\r\ni.e.\r\n0.30 \xD7 ( 7 - 1 ) + 0.05 = 1.85 > 1.83"},
        {"coulters as wide as their spacing", fieldAnswers("1.83", "0.2", "0.2", "0", "", "", "", "6"),
         "Not enough space between coulters.\r\ni.e.\r\n0.20 > 0.20"},
        {"groups fit", fieldAnswers("1.83", "0.25", "0.1", "1", "2", "0.9", "3", ""), nullptr},
        {"groups too wide", fieldAnswers("1.83", "0.25", "0.1", "1", "3", "0.7", "3", ""),
         "Not enough space between tractor wheels.\r\ni.e.\r\n0.70 \xD7 ( 3 - 1 ) + 0.25 \xD7 ( 3 - 1 ) + "
         "0.10 = "
         "2.00 > 1.83"},
        {"groups overlap", fieldAnswers("1.83", "0.25", "0.1", "1", "2", "0.55", "3", ""),
         "Not enough space between coulter groups.\r\ni.e.\r\n0.25 \xD7 ( 3 - 1 ) + 0.10 = 0.60 > 0.55"},
        {"grouped coulters overlap", fieldAnswers("1.83", "0.1", "0.12", "1", "2", "0.9", "2", ""),
         "Not enough space between coulters.\r\ni.e.\r\n0.12 > 0.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The run's identity 8193 and the menu's 1 both name the field settings.
        for (int identity : {1, 0x2001}) {
            // Only the identity's low byte picks the dialog, so both identities must give the same
            // verdict for the same answers.
            const auto problem = answersProblem(identity, c.answers.c_str());
            if (c.message)
                EXPECT_EQ(problem.value_or("(accepted)"), c.message);
            else
                EXPECT_FALSE(problem.has_value()) << *problem;
        }
    }
    // The other dialogs accept anything.
    const std::string tooWide = fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "7");
    // 0x2000 has low byte 0 and names the target dialog, while 2 names the financial one; neither
    // checks a drill, so seven coulters pass.
    EXPECT_FALSE(answersProblem(0x2000, tooWide.c_str()));
    EXPECT_FALSE(answersProblem(2, tooWide.c_str()));
}

TEST(QuestionStates, TheGroupingAndTheSeedUnitLockTheQuestionsTheyMakeMeaningless) {
    constexpr int L = 1, U = 2; // locked, unlocked
    struct Case {
        const char* what;
        int dialog;
        std::string answers;
        int result;
        std::vector<int> states; // from the first question
    };
    // Financial answers with costs 1500, yield loss 5, the given unit and a million-seed price of
    // 60, with the other prices and the seed weight blank.
    const auto withUnit = [](const char* unit) {
        return std::string("1500\t5\t") + unit + "\t60\t\t\t\t";
    };
    // Index 9 is the plain coulter count for the field dialog; indices 3 to 5 are the three seed
    // prices and 6 the seed weight for the financial dialog. An unanswered grouping gives the same
    // states as a grouped drill.
    const Case cases[] = {
        {"not grouped",
         1,
         fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "6"),
         1,
         {0, 0, 0, 0, 0, 0, L, L, L, U}},
        {"grouped",
         0x2001,
         fieldAnswers("1.83", "0.3", "0.05", "1", "2", "0.9", "3", ""),
         1,
         {0, 0, 0, 0, 0, 0, U, U, U, L}},
        {"grouping not answered yet", 1, "100\t1.83\t\t\t\t\t", 1, {0, 0, 0, 0, 0, 0, U, U, U, L}},
        {"50,000 Seeds enables only its price", 2, withUnit("50,000 Seeds"), 1, {0, 0, 0, L, U, L, L}},
        {"Million Seeds", 0x2002, withUnit("Million Seeds"), 1, {0, 0, 0, U, L, L, L}},
        {"1Kg of Seeds, with the seed weight", 2, withUnit("1Kg of Seeds"), 1, {0, 0, 0, L, L, U, U}},
        {"target settings have no states", 0x2000, "40 - 45\t80\t0.8\t", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer starts at zero and is cut to the expected length after the call, so untouched
        // questions compare as 0.
        std::vector<int> states(50, 0);
        EXPECT_EQ(questionStates(c.dialog, c.answers.c_str(), states.data()), c.result);
        states.resize(c.states.size());
        EXPECT_EQ(states, c.states);
    }
}

TEST(Inputs, AnswersBecomeTheRunsInputsInHundredths) {
    const std::string field = fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "6", "3. Triple");
    // Money answers become hundredths: 1500.00 becomes 150000, 5.00 becomes 500 and the last grade
    // value 60.01 becomes 6001. A germination of 80.00 becomes 8000.
    const Inputs in =
        inputsFrom(field.c_str(), "40 - 45\t80.00\t0.80\t",
                   "1500.00\t5.00\t50,000 Seeds\t60.00\t3.29\t0.29\t16.0\t120\t250\t220\t180\t150\t"
                   "120\t90\t60.01\t");
    EXPECT_EQ(in.days, 100);
    EXPECT_DOUBLE_EQ(in.drill.bedWidth, 1.83);
    EXPECT_EQ(in.drill.lines, 3);
    EXPECT_FALSE(in.drill.grouped);
    EXPECT_EQ(in.drill.coulters, 6);
    // An ungrouped drill counts as a single group.
    EXPECT_EQ(in.drill.groups, 1);
    // "40 - 45" is the second grade, so its index is 1.
    EXPECT_EQ(in.targetGrade, 1);
    EXPECT_EQ(in.germination, 8000);
    EXPECT_DOUBLE_EQ(in.fieldFactor, 0.8);
    EXPECT_EQ(in.areaCosts, 150000);
    EXPECT_EQ(in.yieldLoss, 500);
    EXPECT_EQ(in.seedUnit, kPerFiftyThousand);
    EXPECT_EQ(in.seedPrice, 329); // 3.29 x 100 is 328.99999... in binary: held as 329 hundredths
    EXPECT_EQ(in.gradeValues[7], 6001);
    EXPECT_FALSE(unusableInputs(in));

    // The last grade is "75+" in the dialog's list.
    EXPECT_EQ(inputsFrom(field.c_str(), "75+\t80\t0.8\t", "").targetGrade, 7);
    // A blank grade gives -1, which unusableInputs reports as a missing target.
    EXPECT_EQ(inputsFrom(field.c_str(), "\t80\t0.8\t", "").targetGrade, -1);
}

TEST(Inputs, AnswersThatCannotGiveAPredictionAreNamed) {
    const std::string good = fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "6");
    const char* target = "40 - 45\t80\t0.8\t";
    struct Case {
        const char* what;
        std::string field;
        const char* target;
        const char* message;
    };
    // Replacing the first three characters of the good answers turns the crop duration from 100
    // into 8. A grouped drill with no groups gives the same message as one with no coulters.
    const Case cases[] = {
        {"no bed", fieldAnswers("", "0.3", "0.05", "0", "", "", "", "6"), target,
         "The distance between the tractor wheels must be more than 0."},
        {"no lines", fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "6", ""), target,
         "The number of lines each coulter sows must be 1, 2 or 3."},
        {"no coulters", fieldAnswers("1.83", "0.3", "0.05", "0", "", "", "", "0"), target,
         "The drill needs at least one coulter."},
        {"no groups", fieldAnswers("1.83", "0.3", "0.05", "1", "0", "0.9", "3", ""), target,
         "The drill needs at least one coulter."},
        {"eight days", "8" + good.substr(3), target, "The crop duration is too short for the beet to grow."},
        {"no target", good, "\t80\t0.8\t", "Choose the target diameter in the Target Settings."},
        {"nothing germinates", good, "40 - 45\t0\t0.8\t",
         "The germination and the field factor must be more than 0."},
        {"nothing is harvested", good, "40 - 45\t80\t0\t",
         "The germination and the field factor must be more than 0."},
    };
    // The financial answers are left empty; these cases are decided by the field and target
    // answers alone.
    for (const Case& c : cases)
        EXPECT_EQ(unusableInputs(inputsFrom(c.field.c_str(), c.target, "")).value_or("(usable)"), c.message)
            << c.what;
    // Nine days is the shortest crop that grows.
    EXPECT_FALSE(unusableInputs(inputsFrom(("9" + good.substr(3)).c_str(), target, "")));
}

TEST(Settings, TheThreeDialogsAskTheirQuestionsInOrder) {
    // The key order is the one fieldAnswers and questionStates index by.
    EXPECT_EQ(fieldSettings().keys(),
              "Crop Duration\tBed Width\tCoulter Distance\tCoulter Width\tNumber of Lines\t"
              "Grouped\tNumber of Groups\tGroup Distance\tCoulter Groups\tNumber of Coulters");
    EXPECT_EQ(targetSettings().keys(),
              "Red-Beet Target Grade\tRed-Beet Seeds Germinating\tRed-Beet Seeds Harvested");
    const SettingsDialog& money = financialSettings();
    // The fifteen questions are the costs, the yield loss, the seed unit, three seed prices, the
    // seed weight, and then eight grade values starting at index 7.
    ASSERT_EQ(money.questions.size(), 15u);
    EXPECT_EQ(money.questions[2].name, "Red-Beet SeedsQuan");
    EXPECT_EQ(money.questions[6].name, "RED-BEET Weight1000Seeds");
    EXPECT_EQ(money.questions[7].name, "Value Red-Beets25 - 40");
    EXPECT_EQ(money.questions[14].caption, "Value per Tonne of Diameter Grade 75 +");
    EXPECT_EQ(fieldSettings().questions[5].help, "@0005SOWPLAN@Check to allow grouping of Coulters");
    // The bed width question's limit is 1E10, the maximum the registered column carries.
    EXPECT_EQ(fieldSettings().questions[1].maximum, 1E10);
}
