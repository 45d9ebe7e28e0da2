/*
 * Provides the host-facing entry points for an orchard model: the model's group and name, column
 * names, each column's missing-data rule, a mode dispatcher and event adding. processOrchardModel
 * fills the menu record on registration, runs or configures the model, or hands any other mode to
 * the frame code. Any exception becomes MODEL_RESULT_STOPPED. A model whose menu is not Full
 * answers only the listed dialog modes, has menu slots 6 to 9 greyed, and accepts only phenology
 * and spray events.
 */
#include "tilma/orchard/model_exports.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tilma::orchard {

namespace {

// Every missing-data rule of the orchard models interpolates gaps of up to 12 hours.
constexpr int kLongestGap = 720;

// A model with the orchard and phenology dialogs only answers the orchard dialog (mode 3), the
// variety editor (4), the phenology diary's dialog (6) and the spray diary (11); the phenology report
// (slot 6) and the severe-weather submenu (slots 7 to 9) stay in the menu, greyed.
constexpr int kDialogModes[] = {3, 4, 6, 11};
// These slot numbers are 1-based; greyWhatIsNotKept subtracts one to index items.
constexpr int kGreyedSlots[] = {6, 7, 8, 9};

bool keepsMode(const OrchardModel& model, int mode) {
    // A Full menu keeps every mode.
    return model.menu == FrameMenu::Full || std::ranges::find(kDialogModes, mode) != std::end(kDialogModes);
}

// A null record is skipped. The greyed flag is ORed into whatever kind each slot holds by then,
// which is why this runs after registerFrame.
void greyWhatIsNotKept(const OrchardModel& model, ModelMenuRecord* record) {
    if (record && model.menu != FrameMenu::Full)
        for (const int slot : kGreyedSlots)
            record->items[slot - 1].kind |= MODEL_MENU_GREYED;
}

} // namespace

int describeModel(char* group, char* name, const char* modelName) {
    // Either buffer may be null. Text is cut to MODEL_COLUMN_NAME_BUFFER.
    if (group)
        std::snprintf(group, MODEL_COLUMN_NAME_BUFFER, "Fruit");
    if (name)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", modelName);
    return 1;
}

int describeColumn(char* name, int index) {
    if (name && index >= 0 && index < kColumnCount)
        std::snprintf(name, MODEL_COLUMN_NAME_BUFFER, "%s", kColumnNames[index]);
    // The index is returned even when it is out of range and nothing is written.
    return index;
}

int describeRule(int index, int* column, int* maxGapMinutes, int* kind, char* text) {
    // An out-of-range index returns 0. Otherwise the index serves both as the rule number and as
    // its column.
    if (index < 0 || index >= kColumnCount)
        return 0;
    return models::describeRule(index, index, kLongestGap, MODEL_RULE_INTERPOLATE, column, maxGapMinutes,
                                kind, text);
}

int processOrchardModel(const OrchardModel& model, int mode, char* stem, void* param,
                        TRH_MetDataCallback callback) {
    try {
        switch (mode) {
        case MODEL_MODE_REGISTER:
            // param may be null. The title and first slot are set only when it is not, but the
            // configuration and frame are registered either way.
            if (auto* record = static_cast<ModelMenuRecord*>(param)) {
                record->flags = 0;
                std::snprintf(record->title, sizeof record->title, "%s", kFamilyKey);
                setMenuSlot(*record, 1, "@Configure...");
            }
            model.registerConfiguration();
            registerFrame(static_cast<ModelMenuRecord*>(param));
            greyWhatIsNotKept(model, static_cast<ModelMenuRecord*>(param));
            return MODEL_RESULT_REGISTERED;
        case MODEL_MODE_RUN:
            // A null stem is passed on as an empty string.
            return model.run(stem ? stem : "", callback);
        case MODEL_MODE_FIRST_COMMAND:
            return model.configure(callback);
        default:
            // A mode the model does not keep is answered with 0.
            if (!keepsMode(model, mode))
                return 0;
            return runFrameMode(mode, stem ? stem : "", model.orchardQuestions, model.orchardQuestionCount);
        }
    } catch (...) {
        return MODEL_RESULT_STOPPED;
    }
}

int addOrchardEvent(const OrchardModel& model, int type, const char* answers) {
    // A restricted menu accepts only phenology and spray events; any other type, or a throwing
    // frame, returns 0.
    if (model.menu != FrameMenu::Full && type != MODEL_EVENT_PHENOLOGY && type != MODEL_EVENT_SPRAY)
        return 0;
    try {
        return addFrameEvent(type, answers);
    } catch (...) {
        return 0;
    }
}

} // namespace tilma::orchard
