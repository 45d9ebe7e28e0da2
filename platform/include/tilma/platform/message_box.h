#pragma once

#include "tilma/platform/export.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The one entry point through which every deliverable asks the user something or tells them
// something. The flag and result values are those of the Windows message box, which the suite's
// code passes around as plain numbers.
namespace tilma::platform {

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// One message box as asked for. Texts are Windows-1252.
struct MessageBoxRequest {
    void* owner = nullptr; // a QWidget*, or null
    std::string text;
    std::string caption;
    unsigned type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a message box through the installed handler and returns the button chosen (IDOK …).
// Without a handler the text goes to stderr and the default button is the answer.
TILMA_PLATFORM_API int messageBox(void* owner, const char* text, const char* caption, unsigned type);

// Installs a handler for the whole process and returns the previous one (empty: stderr).
TILMA_PLATFORM_API MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The buttons a box of this type shows, in order, and the one that is the default.
TILMA_PLATFORM_API std::vector<int> messageBoxButtons(unsigned type);
TILMA_PLATFORM_API int defaultButton(unsigned type);

// For tests: while alive, every message box is recorded and answered from a queue of answers;
// when the queue is empty the box takes its default button. Restores the previous handler.
class TILMA_PLATFORM_API ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues the answer for the next box that is shown.
    void answerNext(int button) { answers_.push_back(button); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    // The texts of the boxes shown so far, in order.
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
    MessageBoxHandler previous_;
};

} // namespace tilma::platform
