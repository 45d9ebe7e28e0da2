/*
 * Starts other programs in two ways. startProgram and openWithDefaultApplication resolve a program
 * file, spawn it detached in a new session, and leave a detached thread to reap it; a ProgramEnd
 * holding a pidfd lets the caller wait for the end. runProgramToEnd instead forks and execs the
 * program with extra environment variables. It can send the output to a file or hold a
 * conversation through ProgramTalk over a socket and a pipe. It then waits and returns the exit
 * code, or -1 when the program could not run or did not exit normally.
 */
#include "tilma/platform/program_start.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace tilma::platform {
namespace {

// Only a suffix that follows at least one other character is dropped, with case ignored: "App.EXE"
// gives "App", while ".exe" alone stays as it is.
std::string withoutExeSuffix(std::string name) {
    if (name.size() > 4 && equalsNoCase(std::string_view(name).substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    return name;
}

// The program file for `name`, or the start code that explains why there is none.
struct Resolved {
    std::string path;
    int failure = 0;
};

// A name with a slash is a path and is looked up only as given. Otherwise the working folder (or
// ".") is tried first and then each PATH entry, where an empty entry means the current folder.
// Only PATH candidates must be executable here; spawnDetached and runToEnd check the others.
Resolved resolveProgram(const std::string& name, const std::string& workingDirectory) {
    if (name.find('/') != std::string::npos) {
        const std::string found = findPathNoCase(name);
        if (!found.empty())
            return {found, 0};
        const std::string folder = std::filesystem::path(name).parent_path().string();
        // A missing file in an existing folder is told apart from a missing folder; a path with no
        // folder part counts as file not found.
        return {{}, folder.empty() || pathExistsNoCase(folder) ? kStartFileNotFound : kStartPathNotFound};
    }
    const std::string local =
        findPathNoCase(joinPath(workingDirectory.empty() ? "." : workingDirectory, name));
    if (!local.empty())
        return {local, 0};
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string folder(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            const std::string candidate = joinPath(folder.empty() ? "." : folder, name);
            if (::access(candidate.c_str(), X_OK) == 0)
                return {candidate, 0};
        }
    }
    return {{}, kStartFileNotFound};
}

// How a detached child ended, as its reaper thread saw it: for a caller that waits a moment to learn
// whether the child gave up at once.
struct ChildExit {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<int> status; // waitpid's status once the child has ended
};

// Spawns the program in a new session with the caller's environment and, when given, another
// working folder, and returns a start code. When exit is given, the reaper thread stores the
// child's status there and wakes any waiter.
int spawnDetached(const std::string& program, const std::vector<std::string>& words,
                  const std::string& workingDirectory, int* processId, ProgramEnd* end,
                  std::shared_ptr<ChildExit> exit = nullptr) {
    // A missing, non-executable or folder path is reported as a bad format before any spawn is
    // tried.
    if (::access(program.c_str(), X_OK) != 0 || std::filesystem::is_directory(program))
        return kStartBadFormat;
    std::vector<char*> argv;
    for (const auto& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return rc == ENOMEM ? kStartOutOfMemory : rc == ENOENT ? kStartFileNotFound : kStartBadFormat;
    if (processId)
        *processId = pid;
    // The descriptor is taken before anybody can reap the child, so that it names this child and no
    // later process of the same id.
    if (end)
        *end = ProgramEnd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    // The child runs on its own; this thread only collects its exit status so it leaves no zombie.
    std::thread([pid, exit] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // exit is shared with the caller through the shared pointer, so it stays alive even after
        // the caller has stopped waiting.
        if (exit) {
            const std::lock_guard lock(exit->mutex);
            exit->status = status;
            exit->ended.notify_all();
        }
    }).detach();
    return kStartSucceeded;
}

} // namespace

// ProgramEnd owns one pidfd, or -1 for none, and closes it on destruction; a move hands the
// descriptor on and leaves -1 behind.
ProgramEnd::~ProgramEnd() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

ProgramEnd::ProgramEnd(ProgramEnd&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

ProgramEnd& ProgramEnd::operator=(ProgramEnd&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

// Returns true once the child has ended, because a pidfd becomes readable when the process exits.
// A negative timeout waits without limit. Otherwise the remaining time is recomputed after each
// EINTR so the deadline holds, and it is clamped to 0 through 2^30 ms to fit poll's int argument.
bool ProgramEnd::waitFor(std::chrono::milliseconds timeout) const {
    if (descriptor_ < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int wait = -1;
        if (timeout.count() >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
        }
        pollfd watch{descriptor_, POLLIN, 0};
        const int ready = ::poll(&watch, 1, wait);
        if (ready > 0)
            return true;
        // 0 means the deadline passed, and any error other than EINTR also gives false.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Wraps a word containing a space or tab in double quotes, so a b becomes "a b".
std::string commandLineWord(const std::string& word) {
    return word.find_first_of(" \t") == std::string::npos ? word : "\"" + word + "\"";
}

// Splits on unquoted spaces and tabs. A double quote switches quoting and is dropped, so "" yields
// one empty word and a"b c"d yields the single word ab cd. Runs of blanks produce no empty words.
std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// An empty command line gives file not found. Otherwise all words are passed as argv, so argv[0]
// is the name without its .exe suffix, not the resolved path.
int startProgram(std::string_view commandLine, const std::string& workingDirectory, int* processId,
                 ProgramEnd* end) {
    auto words = splitCommandLine(commandLine);
    if (words.empty())
        return kStartFileNotFound;
    words[0] = withoutExeSuffix(words[0]);
    const Resolved program = resolveProgram(words[0], workingDirectory);
    if (program.path.empty())
        return program.failure;
    return spawnDetached(program.path, words, workingDirectory, processId, end);
}

// Sends everything, retrying after partial sends. MSG_NOSIGNAL turns a closed peer into a failure
// instead of SIGPIPE, and a descriptor of -1 fails at once.
bool ProgramTalk::say(std::string_view text) {
    while (!text.empty()) {
        const ssize_t sent = ::send(input_, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        text.remove_prefix(std::size_t(sent));
    }
    return true;
}

// Returns one line without its '\n' from the buffered output, reading 4096 bytes at a time until a
// line is complete. It gives false at the end of the output or on an error, and a final piece with
// no line end is then not returned.
bool ProgramTalk::hearLine(std::string& line) {
    for (;;) {
        if (const std::size_t end = heard_.find('\n'); end != std::string::npos) {
            line = heard_.substr(0, end);
            heard_.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        heard_.append(buffer, std::size_t(got));
    }
}

namespace {

// Copies the caller's environment, leaving out any variable the list overrides, and appends the
// list's pairs. It then forks, execs the resolved program and waits for it.
int runToEnd(std::vector<std::string> words,
             const std::vector<std::pair<std::string, std::string>>& environment,
             const std::string& outputFile, const Conversation& conversation) {
    if (words.empty())
        return -1;
    words[0] = withoutExeSuffix(words[0]);
    const Resolved program = resolveProgram(words[0], {});
    if (program.path.empty() || ::access(program.path.c_str(), X_OK) != 0)
        return -1;

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text(*variable);
        // The name is the text before the first '=', so PATH=/bin gives PATH.
        const std::string_view name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [name](const auto& entry) { return entry.first == name; });
        if (!replaced)
            variables.emplace_back(text);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp and argv point into variables and words, which stay alive until after the fork and
    // exec.
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const int output =
        outputFile.empty() ? -1 : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!outputFile.empty() && output < 0)
        return -1;
    // With a conversation, the program's input and output are pipes: [0] the program reads from,
    // [1] it writes to; the caller keeps the other ends.
    int input[2] = {-1, -1};
    int answers[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int descriptor : {output, input[0], input[1], answers[0], answers[1]})
            if (descriptor >= 0)
                ::close(descriptor);
    };
    // The input is a socket, so that saying something to a program that ended fails instead of
    // raising SIGPIPE.
    if (conversation && (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0 ||
                         ::pipe2(answers, O_CLOEXEC) != 0)) {
        closeAll();
        return -1;
    }
    // A pipe closed by a successful exec; a failed one writes its errno into it first.
    int started[2];
    // Without this pipe, a failed exec could not be told from a program that itself exits with
    // 127.
    if (::pipe2(started, O_CLOEXEC) != 0) {
        closeAll();
        return -1;
    }
    // The pid is taken before the fork so the child can compare it with getppid() and see whether
    // the caller ended before PR_SET_PDEATHSIG took effect.
    const pid_t caller = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The program ends with the caller, which waits for it: killed, the caller leaves no program
        // running on. (The signal comes when the thread that started the program ends, and that
        // thread is the one waiting here.) Only calls that are safe after fork until exec.
        ::close(started[0]);
        const bool redirected =
            conversation
                ? ::dup2(input[0], STDIN_FILENO) >= 0 && ::dup2(answers[1], STDOUT_FILENO) >= 0 &&
                      (output < 0 || ::dup2(output, STDERR_FILENO) >= 0)
                : output < 0 || (::dup2(output, STDOUT_FILENO) >= 0 && ::dup2(output, STDERR_FILENO) >= 0);
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() == caller && redirected)
            ::execve(program.path.c_str(), argv.data(), envp.data());
        // The errno of the step that failed is sent to the parent through started, and _exit ends
        // the copied process without running exit handlers or flushing stdio.
        const int failure = errno;
        [[maybe_unused]] const ssize_t told = ::write(started[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(started[1]);
    // The parent keeps only its own ends of the conversation and closes the rest, including the
    // child's ends, so the program sees its input end once toProgram is closed.
    const int toProgram = input[1];
    const int fromProgram = answers[0];
    input[1] = answers[0] = -1;
    closeAll();
    // The fork failed and nothing runs, so the kept ends are closed as well.
    if (pid < 0) {
        ::close(started[0]);
        if (toProgram >= 0)
            ::close(toProgram);
        if (fromProgram >= 0)
            ::close(fromProgram);
        return -1;
    }
    int failure = 0;
    ssize_t told;
    // Blocks until a successful exec closes the pipe (0 bytes read) or the child writes its errno
    // (4 bytes read).
    while ((told = ::read(started[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    if (conversation) {
        // A program that did not start reads nothing: the conversation then finds its output ended.
        ProgramTalk talk(toProgram, fromProgram);
        conversation(talk);
        ::close(toProgram);
        ::close(fromProgram);
    }
    int status = 0;
    // A waitpid error other than EINTR gives -1 without reaping the child.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // Gives -1 unless the exec succeeded and the program exited normally, so a death by signal
    // also gives -1.
    return told == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int runProgramToEnd(std::vector<std::string> words,
                    const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::string& outputFile) {
    return runToEnd(std::move(words), environment, outputFile, {});
}

// This overload always calls the conversation exactly once. When the program never got far enough
// to talk, it passes a ProgramTalk on -1 descriptors, whose say and hearLine both fail at once.
int runProgramToEnd(std::vector<std::string> words,
                    const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::string& outputFile, const Conversation& conversation) {
    bool talked = false;
    const int code = runToEnd(std::move(words), environment, outputFile, [&](ProgramTalk& talk) {
        talked = true;
        conversation(talk);
    });
    if (!talked) {
        ProgramTalk ended(-1, -1); // says nothing, hears the end
        conversation(ended);
    }
    return code;
}

int openWithDefaultApplication(const std::string& path, const std::string& workingDirectory,
                               std::chrono::milliseconds failureWait) {
    const std::string file = findPathNoCase(path);
    if (file.empty()) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return folder.empty() || pathExistsNoCase(folder) ? kStartFileNotFound : kStartPathNotFound;
    }
    // xdg-open is looked up with a working folder that does not exist, so only PATH can supply it
    // and not a file in the current folder.
    const Resolved opener = resolveProgram("xdg-open", "/nonexistent");
    if (opener.path.empty())
        return kStartNoAssociation;
    // Without a wait, success only means that xdg-open was started.
    if (failureWait <= std::chrono::milliseconds::zero())
        return spawnDetached(opener.path, {"xdg-open", file}, workingDirectory, nullptr, nullptr);
    auto exit = std::make_shared<ChildExit>();
    const int started =
        spawnDetached(opener.path, {"xdg-open", file}, workingDirectory, nullptr, nullptr, exit);
    if (started != kStartSucceeded)
        return started;
    // xdg-open gives up at once (status 3: no application for the type, 4: it failed) or hands the
    // file on; some desktops keep it running as long as the application, which counts as opened.
    std::unique_lock lock(exit->mutex);
    // The predicate guards against spurious wakeups and against a status set before the wait
    // began.
    if (!exit->ended.wait_for(lock, failureWait, [&] { return exit->status.has_value(); }))
        return kStartSucceeded;
    // Any non-zero exit status, or death by a signal, counts as no association.
    return WIFEXITED(*exit->status) && WEXITSTATUS(*exit->status) == 0 ? kStartSucceeded
                                                                       : kStartNoAssociation;
}

} // namespace tilma::platform
