/*
 * Shows message boxes through one installable handler. Without a handler, the caption and text go
 * to stderr with control bytes escaped, and the box's default button is returned. The buttons and
 * the default come from the type's MB_ flags. ScriptedMessageBoxes installs a handler for its
 * lifetime that records each request and answers from a queue, and it puts the previous handler
 * back when it is destroyed.
 */
#include "tilma/platform/message_box.h"

#include "tilma/platform/text.h"

#include <cstdio>

namespace tilma::platform {
namespace {

MessageBoxHandler& installedHandler() {
    // There is one handler for the whole process, and it is read and replaced without any locking.
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

std::vector<int> messageBoxButtons(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int defaultButton(unsigned type) {
    const auto buttons = messageBoxButtons(type);
    // DEFBUTTON3 is tested first, and an index past the buttons falls back to the first one, so
    // DEFBUTTON3 on OK/Cancel gives IDOK.
    size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return buttons[index < buttons.size() ? index : 0];
}

int messageBox(void* owner, const char* text, const char* caption, unsigned type) {
    MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
    if (const auto& handler = installedHandler())
        return handler(request);
    // On a terminal a control byte of some input quoted in the text would be taken as a command: they
    // are shown escaped, line ends and tabs kept.
    std::string shown;
    for (const char c : request.caption + ": " + request.text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F)
            shown += printable(std::string_view(&c, 1));
        else
            shown += c;
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
    return defaultButton(type);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // The handler is moved out before the new one is moved in, so the caller gets back exactly
    // what was installed.
    MessageBoxHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& request) {
        shown_.push_back(request);
        // With no scripted answers left, the box gets its default button, as the stderr fallback
        // would give.
        if (answers_.empty())
            return defaultButton(request.type);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    setMessageBoxHandler(std::move(previous_));
}

std::vector<std::string> ScriptedMessageBoxes::texts() const {
    std::vector<std::string> result;
    for (const auto& box : shown_)
        result.push_back(box.text);
    return result;
}

} // namespace tilma::platform
