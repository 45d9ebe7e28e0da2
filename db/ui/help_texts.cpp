/*
 * Opens help for questions and whole dialogs. A help reference is parsed and shown from the
 * suite's help folder. When it cannot be shown, the user gets a message naming the file and topic
 * that are missing.
 */
#include "help_texts.h"

#include "MODSVC32.h"

#include "tilma/platform/help_viewer.h"
#include "tilma/platform/message_box.h"
#include "tilma/platform/text.h"

namespace tilma::db::ui {

namespace {

namespace p = tilma::platform;

constexpr const char* kSuiteHelpFile = "TILMA4.CHM";

std::string helpFolder() {
    // The folder is read into a zeroed fixed buffer, so an unfilled buffer yields an empty path.
    char folder[1024] = {};
    TRH_GetTILMADir(TRH_DIR_HELP, folder, sizeof folder);
    return folder;
}

bool isOldHelpFile(const std::string& file) {
    // Only the last four characters are compared, case-insensitively, so "topics.hlp" counts as an
    // old help file.
    return file.size() >= 4 && p::equalsNoCase(std::string_view(file).substr(file.size() - 4), ".HLP");
}

bool show(QWidget* owner, const p::HelpReference& reference) {
    return p::showHelp(owner, helpFolder(), reference.file, reference.topic).has_value();
}

} // namespace

void showQuestionHelp(QWidget* owner, const std::string& help) {
    if (const auto reference = p::parseHelpReference(help)) {
        if (!show(owner, *reference))
            p::messageBox(owner, p::missingHelpMessage(reference->file, reference->topic).c_str(),
                          "SpreadQuickHelp Error", p::MB_OK | p::MB_ICONEXCLAMATION);
        return;
    }
    // Text that does not parse as a reference is shown as plain help in an information box.
    p::messageBox(owner, help.c_str(), "Question Help", p::MB_OK | p::MB_ICONINFORMATION);
}

void showDialogHelp(QWidget* owner, const std::string& helpReference, int defaultTopic) {
    const auto reference =
        p::parseHelpReference(helpReference).value_or(p::HelpReference{kSuiteHelpFile, defaultTopic});
    // The error caption depends only on the file's extension, an .HLP file getting the WinHelp
    // caption.
    if (!show(owner, reference))
        p::messageBox(owner, p::missingHelpMessage(reference.file, reference.topic).c_str(),
                      isOldHelpFile(reference.file) ? "QuestionsHelp Error WinHelp"
                                                    : "QuestionsHelp Error HTMLHelp",
                      p::MB_OK | p::MB_ICONEXCLAMATION);
}

} // namespace tilma::db::ui
