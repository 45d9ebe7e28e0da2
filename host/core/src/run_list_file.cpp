// Reading and writing multiple-run files (.MRP).

#include "tilma/host/run_list.h"

#include "tilma/host/host_services.h"

#include "MODSVC32.h"

#include "tilma/platform/file_replacement.h"
#include "tilma/platform/locations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace tilma::host {

namespace {

constexpr std::size_t kCountBytes = 4;

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

void appendInt32(std::string& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The text of a terminated key field; false when the field holds no terminator.
bool keyAt(const std::string& bytes, std::size_t offset, std::size_t width, std::string& key) {
    const std::size_t end = bytes.find('\0', offset);
    if (end == std::string::npos || end >= offset + width)
        return false;
    key = bytes.substr(offset, end - offset);
    return true;
}

void appendKey(std::string& bytes, const std::string& key, std::size_t width) {
    bytes += key;
    bytes.append(width - key.size(), '\0');
}

} // namespace

bool readRunListFile(const std::string& path, std::vector<RunListEntry>& entries, std::string& problem,
                     bool* unopened) {
    if (unopened)
        *unopened = false;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) {
        if (unopened)
            *unopened = true;
        problem = "the file cannot be opened";
        return false;
    }
    std::string bytes(kCountBytes, '\0');
    if (!in.read(bytes.data(), kCountBytes)) {
        problem = in.bad() ? "the file cannot be read" : "the file is too short to hold its count of entries";
        return false;
    }
    const std::int32_t count = int32At(bytes, 0);
    const auto damaged = [&](const std::string& length) {
        problem = "the file is damaged: its count says " + std::to_string(count) + " entries, " + length;
        return false;
    };
    const auto entriesIn = [](std::uintmax_t body) {
        return std::to_string(body / kRunListEntryBytes) +
               (body % kRunListEntryBytes ? " and part of one" : "");
    };
    // The count is checked against the file's length before anything is read or made of it, so a
    // damaged count can neither allocate nor read past the end. A file that is no regular file (a
    // device, a pipe) has no length to ask: it is read, a piece at a time, up to one byte past what
    // its count says.
    const std::uintmax_t expected = count < 0 ? 0 : std::uintmax_t(count) * kRunListEntryBytes;
    std::error_code unknown;
    if (std::filesystem::is_regular_file(path, unknown)) {
        const std::uintmax_t body = std::filesystem::file_size(path, unknown) - kCountBytes;
        if (!unknown && (count < 0 || body != expected))
            return damaged("its length " + entriesIn(body));
    } else if (count < 0) {
        return damaged("which no file holds");
    }
    try {
        constexpr std::size_t kPiece = 65536;
        char piece[kPiece];
        // One byte past the entries tells a file that goes on after them.
        for (std::uintmax_t wanted = expected + 1; wanted > 0 && in;) {
            in.read(piece, std::streamsize(std::min<std::uintmax_t>(kPiece, wanted)));
            bytes.append(piece, std::size_t(in.gcount()));
            wanted -= std::uintmax_t(in.gcount());
        }
    } catch (const std::bad_alloc&) {
        problem = "the file is too large to read: its count says " + std::to_string(count) + " entries";
        return false;
    }
    if (in.bad()) {
        problem = "the file cannot be read";
        return false;
    }
    const std::uintmax_t body = bytes.size() - kCountBytes;
    if (body != expected)
        return damaged(body > expected ? "and the file goes on past them" : "its length " + entriesIn(body));
    std::vector<RunListEntry> read(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::size_t offset = kCountBytes + i * kRunListEntryBytes;
        if (!keyAt(bytes, offset, kRunListFieldKeyBytes, read[i].fieldKey) ||
            !keyAt(bytes, offset + kRunListFieldKeyBytes, kRunListModelKeyBytes, read[i].modelKey)) {
            problem = "the file is damaged: entry " + std::to_string(i + 1) + " has a key without its end";
            return false;
        }
    }
    entries = std::move(read);
    return true;
}

bool writeRunListFile(const std::string& path, const std::vector<RunListEntry>& entries,
                      std::string& problem) {
    std::string bytes;
    appendInt32(bytes, static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RunListEntry& entry = entries[i];
        if (entry.fieldKey.size() >= kRunListFieldKeyBytes ||
            entry.modelKey.size() >= kRunListModelKeyBytes ||
            entry.fieldKey.find('\0') != std::string::npos ||
            entry.modelKey.find('\0') != std::string::npos) {
            problem = "entry " + std::to_string(i + 1) +
                      " does not fit a multiple-run file (field keys hold " +
                      std::to_string(kRunListFieldKeyBytes - 1) + " characters, model keys " +
                      std::to_string(kRunListModelKeyBytes - 1) + ")";
            return false;
        }
        appendKey(bytes, entry.fieldKey, kRunListFieldKeyBytes);
        appendKey(bytes, entry.modelKey, kRunListModelKeyBytes);
    }
    // Written beside the file and renamed over it, so that a failed write leaves the old list whole.
    if (!platform::replaceFileContent(path, bytes)) {
        problem = errno == EACCES ? "the file is read-only" : "the file cannot be written";
        return false;
    }
    return true;
}

std::string runFileNameWithExtension(const std::string& chosen) {
    // Only the name counts, not a full stop in a folder above it.
    const std::string name = std::filesystem::path(chosen).filename().string();
    return name.find('.') == std::string::npos ? chosen + ".MRP" : chosen;
}

std::string newRunFileName() {
    return platform::joinPath(tilmaDirectory(TRH_DIR_HOME), kNewRunFileName);
}

} // namespace tilma::host
