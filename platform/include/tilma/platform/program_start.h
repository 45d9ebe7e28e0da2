#pragma once

#include "tilma/platform/export.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Starting other programs of the suite (report compilers, viewers, browsers) and opening documents
// with the desktop's default application. Results keep the Windows codes that the suite's messages
// are keyed on: above 31 is success; 2 file not found; 3 path not found; 8 out of memory; 31 no
// application is associated with the document; 11 the file is not a program.
namespace tilma::platform {

inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartPathNotFound = 3;
inline constexpr int kStartOutOfMemory = 8;
inline constexpr int kStartBadFormat = 11;
inline constexpr int kStartNoAssociation = 31;
inline constexpr int kStartSucceeded = 33;

// Splits a command line into words as a shell would for plain words: blanks separate words, double
// quotes group blanks into a word and are removed.
TILMA_PLATFORM_API std::vector<std::string> splitCommandLine(std::string_view commandLine);
// A word for a command line that splitCommandLine gives back whole: as it is, or in double quotes
// when it holds a blank (a folder name with a space would otherwise split it).
TILMA_PLATFORM_API std::string commandLineWord(const std::string& word);

// The end of a program that startProgram started, to wait for without polling (a process descriptor
// that becomes readable when the program ends). Unwatched when none was asked for or the system
// gives none; it owns its descriptor.
class TILMA_PLATFORM_API ProgramEnd {
public:
    ProgramEnd() = default;
    explicit ProgramEnd(int descriptor) : descriptor_(descriptor) {}
    ~ProgramEnd();
    ProgramEnd(ProgramEnd&& other) noexcept;
    ProgramEnd& operator=(ProgramEnd&& other) noexcept;
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    bool watched() const { return descriptor_ >= 0; }
    // Waits at most `timeout` (negative: as long as it takes) for the program to end; returns the
    // moment it has ended. True when it has; always false when unwatched.
    bool waitFor(std::chrono::milliseconds timeout) const;

private:
    int descriptor_ = -1;
};

// Starts the program named by the first word of `commandLine`, detached, with the other words as its
// arguments. A trailing ".EXE" (any case) is dropped from the program name, which is then found
// without regard to case: as a path when it holds a '/', else in the working folder and then on PATH.
// `workingDirectory` empty keeps the current folder. `processId` (when given) receives the child's id,
// `end` (when given) what to wait on for its end.
TILMA_PLATFORM_API int startProgram(std::string_view commandLine, const std::string& workingDirectory = {},
                                    int* processId = nullptr, ProgramEnd* end = nullptr);

// Runs the program named by `words[0]` (found as startProgram finds it) with the other words as its
// arguments and waits for it to end. `environment` adds or replaces variables of this process's
// environment for the child; its output and error output go to `outputFile` (created or replaced)
// unless that is empty. The exit status, or -1 when the program could not be started or was killed.
// The program is ended (SIGTERM) when the calling process ends before it: nothing it runs outlives it.
TILMA_PLATFORM_API int runProgramToEnd(std::vector<std::string> words,
                                       const std::vector<std::pair<std::string, std::string>>& environment,
                                       const std::string& outputFile);

// The caller's side of a conversation with a program that runProgramToEnd runs: what it says is the
// program's input, what it hears the program's output, a line at a time.
class TILMA_PLATFORM_API ProgramTalk {
public:
    ProgramTalk(int input, int output) : input_(input), output_(output) {}
    // Writes `text` whole; false when the program no longer reads (it ended).
    bool say(std::string_view text);
    // The program's next line, without its line end; false when its output ended first.
    bool hearLine(std::string& line);

private:
    int input_;
    int output_;
    std::string heard_;
};

using Conversation = std::function<void(ProgramTalk& talk)>;

// runProgramToEnd holding a conversation with the program while it runs, in the calling thread; the
// program's error output alone goes to `outputFile`. The program's input ends when the conversation
// returns. A program that could not be started is heard to end at once, and gives -1.
TILMA_PLATFORM_API int runProgramToEnd(std::vector<std::string> words,
                                       const std::vector<std::pair<std::string, std::string>>& environment,
                                       const std::string& outputFile, const Conversation& conversation);

// Opens a document with the desktop's default application (xdg-open). With a `failureWait`, waits
// that long at most for xdg-open to give up: kStartNoAssociation when it ends with a failure (the
// desktop has no application for the type), kStartSucceeded when it ends well or still runs.
TILMA_PLATFORM_API int openWithDefaultApplication(const std::string& path,
                                                  const std::string& workingDirectory = {},
                                                  std::chrono::milliseconds failureWait = {});

} // namespace tilma::platform
