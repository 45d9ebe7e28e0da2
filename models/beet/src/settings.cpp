/*
 * Describes the three settings dialogs as question lists, each built on first use into a
 * function-local static. Answers arrive tab-separated in question order and are read by position,
 * so each enum below must list its answers in the same order as its dialog's questions. From the
 * answers the code decides which questions are enabled, checks the field answers for drill fit,
 * builds the model's Inputs, and rejects inputs that predict cannot use.
 */
#include "settings.h"

#include "answers.h"
#include "beet_texts.h"

#include "MODSVC32.h"
#include "TILMAMOD.h"

#include <initializer_list>

namespace tilma::beet {

namespace {

constexpr int kFarmLevel = 1;
constexpr int kFieldLevel = 2;

constexpr int kFieldFlags = 0x2001;
constexpr int kTargetFlags = 0x2000;
constexpr int kFinancialFlags = 0x2002;

// A question whose name, caption and help are the texts number, number + 1 and number + 2.
Question numbered(int number, int type, int decimals, double maximum, const char* choices = nullptr) {
    // numbered(47, ...) takes texts 47, 48 and 49, which is why the field questions step by three.
    return {text(number), text(number + 1), text(number + 2), type, decimals, maximum, choices};
}

// Answers of the field settings dialog, in question order.
enum FieldAnswer {
    kCropDuration,
    kBedWidth,
    kCoulterDistance,
    kCoulterWidth,
    kLines,
    kGrouped,
    kGroups,
    kGroupDistance,
    kPerGroup,
    kCoulters
};
enum TargetAnswer { kTargetGrade, kGermination, kFieldFactor };
// inputsFrom adds the SeedUnit to kPricePerMillion, so the three price answers must stay in the
// order of the SeedUnit values; kFirstGradeValue is the eighth answer, followed by the kGrades
// grade values.
enum FinancialAnswer {
    kAreaCosts,
    kYieldLoss,
    kSeedUnit,
    kPricePerMillion,
    kPricePerFiftyThousand,
    kPricePerKilogram,
    kWeight1000Seeds,
    kFirstGradeValue
};

constexpr int kLocked = MODEL_QUESTION_DISABLE;
constexpr int kUnlocked = MODEL_QUESTION_ENABLE;

// states is indexed by question position, so it needs an entry for every question of the dialog.
void setStates(int* states, std::initializer_list<int> questions, int state) {
    for (const int question : questions)
        states[question] = state;
}

// Only the low byte of a dialog identity names the dialog; the bits above it are ignored here.
int dialogNumber(int identity) {
    return identity & 0xFF;
}

// The unit the seed is bought by, from the answer to "Red-Beet SeedsQuan": "50,000 Seeds",
// "Million Seeds", anything else by the kilogram.
SeedUnit seedUnitOf(const std::string& answer) {
    // Only the first character is tested; an empty answer falls through to the kilogram.
    if (!answer.empty() && answer[0] == '5')
        return kPerFiftyThousand;
    if (!answer.empty() && answer[0] == 'M')
        return kPerMillion;
    return kPerKilogram;
}

} // namespace

std::string SettingsDialog::keys() const {
    std::string joined;
    for (const Question& q : questions)
        joined += (joined.empty() ? "" : "\t") + q.name;
    return joined;
}

const SettingsDialog& fieldSettings() {
    static const SettingsDialog dialog{"Field Settings",
                                       kFieldLevel,
                                       kFieldDialog,
                                       kFieldFlags,
                                       "@0001SOWPLAN.CHM",
                                       {numbered(47, kWholeNumber, 0, 300),
                                        numbered(50, kRealNumber, 3, 1E10), numbered(53, kRealNumber, 3, 0),
                                        numbered(56, kRealNumber, 3, 0), numbered(59, kList, 0, 0, text(77)),
                                        numbered(62, kYesNo, 0, 0), numbered(65, kWholeNumber, 0, 10),
                                        numbered(68, kRealNumber, 3, 0), numbered(71, kWholeNumber, 0, 10),
                                        numbered(74, kWholeNumber, 0, 10)}};
    return dialog;
}

const SettingsDialog& targetSettings() {
    // The target grade's choices, text(81), are also the list inputsFrom looks the answer up in,
    // so the two must stay the same.
    static const SettingsDialog dialog{"Target Settings",
                                       kFarmLevel,
                                       kTargetDialog,
                                       kTargetFlags,
                                       "@0010SOWPLAN.CHM",
                                       {{text(78), text(79), text(80), kList, 0, 0, text(81)},
                                        numbered(82, kRealNumber, 2, 300),
                                        numbered(85, kRealNumber, 2, 1.0)}};
    return dialog;
}

const SettingsDialog& financialSettings() {
    static const SettingsDialog dialog = [] {
        SettingsDialog d{"Financial Settings", kFarmLevel,         kFinancialDialog,
                         kFinancialFlags,      "@0011SOWPLAN.CHM", {}};
        constexpr double kMoney = 9999;
        d.questions = {numbered(91, kRealNumber, 2, kMoney),  numbered(94, kRealNumber, 2, kMoney),
                       numbered(106, kList, 0, 0, text(109)), numbered(97, kRealNumber, 2, kMoney),
                       numbered(100, kRealNumber, 2, kMoney), numbered(103, kRealNumber, 2, kMoney),
                       numbered(121, kRealNumber, 1, 999)};
        // Seven fixed questions come first, so the grade values are answers 7 to 14, as
        // kFirstGradeValue + grade reads them.
        for (int grade = 0; grade < kGrades; ++grade) {
            const std::string name = text(kTextFirstGrade + grade);
            d.questions.push_back(
                {text(88) + name, text(89) + name, text(90) + name, kRealNumber, 2, kMoney});
        }
        return d;
    }();
    return dialog;
}

int questionStates(int dialog, const char* answers, int* states) {
    switch (dialogNumber(dialog)) {
    case kFieldDialog: {
        // Any answer not starting with '0' counts as grouped, an empty one too, since rfind on it
        // finds nothing.
        const bool grouped = tabItem(answers, kGrouped).rfind('0', 0) != 0;
        // The group questions open only for a grouped drill, and the coulter count only for an
        // ungrouped one.
        setStates(states, {kGroups, kGroupDistance, kPerGroup}, grouped ? kUnlocked : kLocked);
        states[kCoulters] = grouped ? kLocked : kUnlocked;
        return 1;
    }
    case kFinancialDialog: {
        // All four price questions are locked first so that only the chosen unit's stay open.
        setStates(states, {kPricePerMillion, kPricePerFiftyThousand, kPricePerKilogram, kWeight1000Seeds},
                  kLocked);
        switch (seedUnitOf(tabItem(answers, kSeedUnit))) {
        case kPerFiftyThousand:
            states[kPricePerFiftyThousand] = kUnlocked;
            break;
        case kPerMillion:
            states[kPricePerMillion] = kUnlocked;
            break;
        case kPerKilogram:
            setStates(states, {kPricePerKilogram, kWeight1000Seeds}, kUnlocked);
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

std::optional<std::string> answersProblem(int dialog, const char* answers) {
    // Only the field dialog's answers are checked before they are accepted.
    return dialogNumber(dialog) == kFieldDialog ? drillFitProblem(answers) : std::nullopt;
}

Inputs inputsFrom(const char* field, const char* target, const char* financial) {
    Inputs in;
    in.days = static_cast<int>(answerNumber(field, kCropDuration));
    Drill& d = in.drill;
    d.bedWidth = answerNumber(field, kBedWidth);
    d.coulterDistance = answerNumber(field, kCoulterDistance);
    d.coulterWidth = answerNumber(field, kCoulterWidth);
    const std::string lines = tabItem(field, kLines);
    // The list answer's first character is read as the digit, so "2..." gives 2; an empty answer
    // gives 0, which unusableInputs rejects.
    d.lines = lines.empty() ? 0 : lines[0] - '0';
    d.grouped = answerNumber(field, kGrouped) != 0;
    d.coulters = static_cast<int>(answerNumber(field, kCoulters));
    // Groups is 1 when not grouped, as Drill expects; group distance and coulters per group are
    // read either way.
    d.groups = d.grouped ? static_cast<int>(answerNumber(field, kGroups)) : 1;
    d.groupDistance = answerNumber(field, kGroupDistance);
    d.perGroup = static_cast<int>(answerNumber(field, kPerGroup));

    in.targetGrade = TRH_GetTabDelimitedIndex(tabItem(target, kTargetGrade).c_str(), text(81));
    // Germination and money stay in hundredths: predict divides germination by 10000 and values by
    // 100.
    in.germination = hundredths(answerNumber(target, kGermination));
    in.fieldFactor = answerNumber(target, kFieldFactor);

    in.areaCosts = hundredths(answerNumber(financial, kAreaCosts));
    in.yieldLoss = hundredths(answerNumber(financial, kYieldLoss));
    in.seedUnit = seedUnitOf(tabItem(financial, kSeedUnit));
    in.seedPrice = hundredths(answerNumber(financial, kPricePerMillion + static_cast<int>(in.seedUnit)));
    in.weight1000Seeds = answerNumber(financial, kWeight1000Seeds);
    for (int grade = 0; grade < kGrades; ++grade)
        in.gradeValues[static_cast<std::size_t>(grade)] =
            hundredths(answerNumber(financial, kFirstGradeValue + grade));
    return in;
}

// The checks run in order and the first that fails gives the message; predict divides by the bed
// width and by germination times field factor, so both must be positive.
std::optional<std::string> unusableInputs(const Inputs& in) {
    const Drill& d = in.drill;
    if (!(d.bedWidth > 0))
        return "The distance between the tractor wheels must be more than 0.";
    if (d.lines < 1 || d.lines > 3)
        return "The number of lines each coulter sows must be 1, 2 or 3.";
    if (d.grouped ? d.groups < 1 || d.perGroup < 1 : d.coulters < 1)
        return "The drill needs at least one coulter.";
    // Y = 20.6114 × days - 167.1, so 8 days gives about -2.2 and 9 days about 18.4: the crop needs
    // at least 9 days.
    if (!(Crop(in.days).Y > 0))
        return "The crop duration is too short for the beet to grow.";
    if (in.targetGrade < 0 || in.targetGrade >= kGrades)
        return "Choose the target diameter in the Target Settings.";
    if (!(in.germination > 0 && in.fieldFactor > 0))
        return "The germination and the field factor must be more than 0.";
    return std::nullopt;
}

} // namespace tilma::beet
