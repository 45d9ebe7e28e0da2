/*
 * Reads and writes INI-style settings files. Sections start at [Name] lines with key=value lines
 * below them, and section and key names are trimmed and compared without case. Every read parses
 * the file afresh and uses the first matching section and key, and a file that cannot be opened
 * reads as empty. Writes go through editFile, which follows symlinks, creates the folder, and
 * takes an exclusive flock on the file. It then rewrites the file through a temporary renamed over
 * it, but only when the edit changed something.
 */
#include "tilma/platform/settings_file.h"

#include "tilma/platform/file_lookup.h"
#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"
#include "tilma/platform/text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilma::platform {
namespace {

std::string readWholeFile(const std::string& path) {
    std::string content;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads as empty, like a missing one, and a read error returns
    // what was read so far.
    if (fd < 0)
        return content;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

// The section name of a "[Name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    // The name runs to the first ']', or to the line's end when there is none, and is trimmed, so
    // "[ Main " gives "Main".
    return trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    const size_t eq = line.find('=');
    // A section header is never a key line, even with '=' in it. The key is what comes before the
    // first '=', so "a=b=c" gives key a and value b=c.
    if (eq == std::string_view::npos || sectionName(line))
        return std::nullopt;
    return KeyLine{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Lines [begin, end) of the body of a section; begin is npos when the section is missing.
struct SectionRange {
    size_t header = std::string::npos;
    size_t end = 0;
};

// Only the first section with a matching name is found, and its body ends at the next header of
// any name or at the end of the lines. end is set even when the section is missing.
SectionRange findSection(const std::vector<std::string>& lines, std::string_view section) {
    SectionRange range;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (range.header != std::string::npos) {
            range.end = i;
            return range;
        }
        if (equalsNoCase(*name, trimmed(section)))
            range.header = i;
    }
    range.end = lines.size();
    return range;
}

std::optional<std::string> lookUp(const std::string& file, std::string_view section, std::string_view key) {
    const auto lines = splitLines(readWholeFile(settingsFilePath(file)));
    const SectionRange range = findSection(lines, section);
    if (range.header == std::string::npos)
        return std::nullopt;
    for (size_t i = range.header + 1; i < range.end; ++i) {
        auto kv = keyLine(lines[i]);
        if (kv && equalsNoCase(kv->key, trimmed(key))) {
            std::string_view value = kv->value;
            // One pair of matching quotes around the value is removed, so 'x' gives x, but a value
            // with unmatched quotes is kept as it is.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
    }
    return std::nullopt;
}

// Holds an exclusive lock on a settings file for one read-modify-write. A writer that renamed a new
// file over the path while we waited leaves us holding a lock on the old inode, so the lock is taken
// again until it is on the file that the path names.
class FileLock {
public:
    // O_CREAT makes the file so that there is something to lock. After 100 failed tries fd_ is -1
    // and held() is false.
    explicit FileLock(const std::string& path) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd_ < 0)
                return;
            // flock blocks until every other holder releases the lock, and it is retried only when
            // a signal interrupts it.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
            struct stat held {
            }, named{};
            // The same inode and device mean the lock is on the file that the path names now.
            if (::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev)
                return;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool replaceFile(const std::string& path, const std::vector<std::string>& lines) {
    // Writers make their temporary file only while they hold the file's lock, as this one does: any
    // temporary of this file's naming is what a killed writer left.
    const std::filesystem::path file(path);
    // The prefix is the file's name plus '.', which matches the name.XXXXXX temporaries made
    // below.
    removeStaleTemporaries(file.parent_path().string(), file.filename().string() + ".",
                           std::chrono::seconds(0));
    // The new file keeps the mode of the one it replaces (a private 600 stays private).
    struct stat before {};
    // A file that does not exist yet gets mode 0644.
    const mode_t mode = ::stat(path.c_str(), &before) == 0 ? before.st_mode & 07777 : 0644;
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += '\n';
    }
    // The temporary sits beside the file so the rename stays within one filesystem and replaces
    // the file in one step.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // close can report a delayed write error, so it is checked before the rename publishes the
    // file.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Applies `edit` to the lines of a settings file under the file's lock and writes the result back.
template <typename Edit> bool editFile(const std::string& file, Edit edit) {
    // Symlinks are followed so that the real file is edited and the link itself stays a link.
    const std::string path = linkTarget(settingsFilePath(file));
    const auto folder = std::filesystem::path(path).parent_path().string();
    if ((!folder.empty() && !makeDirectories(folder)) || !mayRewrite(path))
        return false;
    FileLock lock(path);
    if (!lock.held())
        return false;
    auto lines = splitLines(readWholeFile(path));
    // An edit that changed nothing counts as success and leaves the file untouched.
    if (!edit(lines))
        return true;
    return replaceFile(path, lines);
}

// Sets or (with nullopt) deletes one key in the lines of a settings file. False when the lines already
// say so, so that an unchanged file is not rewritten.
bool setKey(std::vector<std::string>& lines, std::string_view section, std::string_view key,
            std::optional<std::string_view> value) {
    const std::string wantedKey(trimmed(key));
    const SectionRange range = findSection(lines, section);
    // The key is written trimmed, with no spaces around '=', and the value is written as given.
    const std::string newLine = value ? wantedKey + "=" + std::string(*value) : std::string();
    if (range.header == std::string::npos) {
        if (!value)
            return false;
        // A new section is appended at the end, after a blank line unless the file already ends
        // with one.
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(trimmed(section)) + "]");
        lines.push_back(newLine);
        return true;
    }
    // A new key goes right after the section's last non-blank line, so blank lines before the next
    // header stay after it.
    size_t lastFilled = range.header;
    for (size_t i = range.header + 1; i < range.end; ++i) {
        if (!trimmed(lines[i]).empty())
            lastFilled = i;
        auto kv = keyLine(lines[i]);
        // Only the first line with the key is changed or deleted.
        if (kv && equalsNoCase(kv->key, wantedKey)) {
            if (!value) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
            // The whole line is compared, so "k = v" is rewritten as "k=v" even when the value is
            // the same.
            if (lines[i] == newLine)
                return false;
            lines[i] = newLine;
            return true;
        }
    }
    if (!value)
        return false;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), newLine);
    return true;
}

} // namespace

std::string readProfileString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    auto value = lookUp(file, section, key);
    // The default is returned trimmed, while a found value comes back as stored, already trimmed
    // and with its quotes removed.
    return value ? *value : std::string(trimmed(defaultValue));
}

int readProfileString(const std::string& file, std::string_view section, std::string_view key,
                      std::string_view defaultValue, char* buffer, int capacity) {
    return copyBounded(buffer, capacity, readProfileString(file, section, key, defaultValue));
}

int readProfileInt(const std::string& file, std::string_view section, std::string_view key,
                   int defaultValue) {
    auto value = lookUp(file, section, key);
    if (!value)
        return defaultValue;
    const char* text = value->c_str();
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // A value without leading digits reads as 0, not as the default. "12abc" gives 12, and
    // out-of-range numbers are clamped, so 99999999999 gives INT_MAX.
    if (end == text)
        return 0;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

int readProfileInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue,
                   int lowest, int highest) {
    // The default is clamped too when the key is missing.
    return std::clamp(readProfileInt(file, section, key, defaultValue), lowest, highest);
}

bool writeProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    return editFile(file,
                    [&](std::vector<std::string>& lines) { return setKey(lines, section, key, value); });
}

bool writeProfileStrings(const std::string& file, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    return editFile(file, [&](std::vector<std::string>& lines) {
        bool changed = false;
        for (const auto& [key, value] : entries)
            changed = setKey(lines, section, key, value) || changed;
        return changed;
    });
}

bool deleteProfileSection(const std::string& file, std::string_view section) {
    return editFile(file, [&](std::vector<std::string>& lines) {
        const SectionRange range = findSection(lines, section);
        if (range.header == std::string::npos)
            return false;
        // Removes the header together with its body, up to the next header.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        return true;
    });
}

std::vector<std::string> profileSectionKeys(const std::string& file, std::string_view section) {
    std::vector<std::string> keys;
    const auto lines = splitLines(readWholeFile(settingsFilePath(file)));
    const SectionRange range = findSection(lines, section);
    if (range.header == std::string::npos)
        return keys;
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (auto kv = keyLine(lines[i]))
            keys.emplace_back(kv->key);
    return keys;
}

std::vector<std::string> profileSections(const std::string& file) {
    std::vector<std::string> names;
    // Every header is listed in file order, duplicates included.
    for (const auto& line : splitLines(readWholeFile(settingsFilePath(file))))
        if (auto name = sectionName(line))
            names.emplace_back(*name);
    return names;
}

} // namespace tilma::platform
