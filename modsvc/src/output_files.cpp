// The folder and file-name rules shared by the output writers.

#include "output_files.h"

#include "MODSVC32.h"

#include "MODSVC32_host.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/guarded.h"
#include "tilma/platform/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tilma::modsvc {

namespace {

// A model seldom checks what its writes return: the host asks after the run instead.
std::string& firstWriteFailure() {
    // Holds the first recorded failure text, shared by noteWriteFailure and
    // TRH_TakeOutputWriteFailure; an empty string means nothing has failed since the host last
    // took it.
    static std::string failure;
    return failure;
}

} // namespace

void noteWriteFailure(const std::string& path) {
    // A write that returns 0 bytes leaves errno unset, so EIO supplies a reason in that case.
    const int error = errno != 0 ? errno : EIO;
    // Only the first failure is kept; later ones are dropped until the host takes and clears this
    // one.
    if (firstWriteFailure().empty())
        firstWriteFailure() = std::filesystem::absolute(path).string() + ": " + std::strerror(error);
}

void enterOutputFolder() {
    TRH_ChangeToTILMADir(TRH_DIR_ACTIVE_USER);
}

// A case-insensitive match already on disk wins, so an existing file is reused; otherwise the name
// is used as given, and a new file gets exactly that spelling.
std::string outputFileName(const char* name, const char* extension) {
    const std::string given = std::string(name ? name : "") + extension;
    const std::string existing = platform::findPathNoCase(given);
    return existing.empty() ? given : existing;
}

void removeOutputFile(const char* name, const char* extension) {
    const std::string given = std::string(name ? name : "") + extension;
    // Every spelling of the name is the same file to the suite: none may be left behind.
    for (std::string found = platform::findPathNoCase(given); !found.empty();
         found = platform::findPathNoCase(given))
        if (std::remove(found.c_str()) != 0)
            break;
}

bool writeAllAndClose(int fd, const std::string& bytes) {
    std::size_t written = 0;
    // Loops because write may accept only part of the bytes; a result of 0 or an error stops it
    // short.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // The descriptor is closed even after a failed write; the result is true only when the close
    // succeeded and every byte went out.
    return ::close(fd) == 0 && written == bytes.size();
}

bool appendToFile(const std::string& path, const std::string& bytes) {
    // O_APPEND puts each call's bytes at the end, so records accumulate in call order.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0 && writeAllAndClose(fd, bytes))
        return true;
    // Reached both when open fails and when writing or closing fails.
    noteWriteFailure(path);
    return false;
}

} // namespace tilma::modsvc

extern "C" int TRH_TakeOutputWriteFailure(char* out, int capacity) {
    return tilma::platform::guarded(0, [&] {
        std::string& failure = tilma::modsvc::firstWriteFailure();
        if (failure.empty())
            return 0;
        // Hands over the text cut to the caller's capacity, then clears it, so each failure is
        // reported once and the next one can be recorded.
        tilma::platform::copyBounded(out, capacity, failure);
        failure.clear();
        return 1;
    });
}
