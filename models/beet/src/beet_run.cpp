/*
 * Drives SOWPLAN through the database library. registerQuestions declares every question of the
 * three dialogs, and showSettings opens one dialog for editing. runSowplan reads all three
 * dialogs' answers in kDialogs order (field, target, financial) and turns them into inputs. Only
 * when those inputs are usable does it predict and write the report and diagram. The same kDialogs
 * order decides which answer buffer inputsFrom receives as field, target and financial.
 */
#include "beet_run.h"

#include "beet_texts.h"
#include "diagram.h"
#include "prediction.h"
#include "report.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include <string>

namespace tilma::beet {

namespace {

constexpr int kListItems = 1007; // adds the items of a list question
constexpr int kAnswersBuffer = 1001;
constexpr int kExclamation = 0x30;
constexpr int kFieldLevel = 2;

const SettingsDialog* const kDialogs[] = {&fieldSettings(), &targetSettings(), &financialSettings()};

int questionCount(const SettingsDialog& dialog) {
    return static_cast<int>(dialog.questions.size());
}

std::string fieldName() {
    char name[51] = "";
    TDB_QuickInfo(kFieldLevel, "Name", name, sizeof name);
    return name;
}

} // namespace

void registerQuestions() {
    for (const SettingsDialog* dialog : kDialogs)
        for (const Question& q : dialog->questions) {
            TDB_Register(dialog->level, q.name.c_str(), q.caption.c_str(), q.help.c_str(), "", q.type,
                         q.decimals, 0.0, q.maximum);
            // A list question gets a second registration under the same name that carries its
            // tab-separated choices.
            if (q.choices)
                TDB_Register(dialog->level, q.name.c_str(), q.choices, "", "", kListItems, 0, 0.0, 0.0);
        }
}

int showSettings(const SettingsDialog& dialog) {
    TDB_QueryInfo(dialog.identity, dialog.title, dialog.level, questionCount(dialog), dialog.keys().c_str(),
                  nullptr, nullptr, dialog.help);
    return 1;
}

int runSowplan(const char* stem) {
    char answers[3][kAnswersBuffer] = {};
    // Any dialog that does not return 1 stops the run before anything is predicted or written.
    for (int i = 0; i < 3; ++i) {
        const SettingsDialog& d = *kDialogs[i];
        if (TDB_GetInfo(d.runIdentity, d.title, d.level, questionCount(d), d.keys().c_str(), answers[i],
                        nullptr, d.help) != 1)
            return 0;
    }
    const Inputs inputs = inputsFrom(answers[0], answers[1], answers[2]);
    if (const auto problem = unusableInputs(inputs)) {
        TRH_MessageBox(TRH_GetMainWindow(), problem->c_str(), text(kTextModelName), kExclamation);
        return 0;
    }
    TRH_OpenModelGauge(text(kTextGauge));
    const Prediction prediction = predict(inputs);
    // The working folder is switched before the writing, so the report and diagram land in the
    // Sites folder. fieldName reads the Name at the field level.
    TRH_ChangeToTILMADir(TRH_DIR_SITES);
    const std::string site = fieldName();
    writeReport(stem, site, reportLines(inputs, prediction));
    writeDiagram(stem, site, inputs.drill);
    TRH_CloseModelGauge();
    return 2;
}

} // namespace tilma::beet
