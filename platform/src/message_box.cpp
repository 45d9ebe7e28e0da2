#include "tilma/platform/message_box.h"

#include <cstdio>

namespace tilma::platform {
namespace {

MessageBoxHandler& installedHandler() {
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
    size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return buttons[index < buttons.size() ? index : 0];
}

int messageBox(void* owner, const char* text, const char* caption, unsigned type) {
    MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
    if (const auto& handler = installedHandler())
        return handler(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return defaultButton(type);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& request) {
        shown_.push_back(request);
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
