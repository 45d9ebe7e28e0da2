#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The multiple-run list: pairs of field and model that one Run command goes through in order, and
// the .MRP file that keeps it. The file is the count as a little-endian int32 followed by that many
// 265-byte entries (no header): the field key in 10 bytes and the model key (the plug-in's stem) in
// 255, each terminated; bytes after a terminator carry no meaning and are written as zeros.
namespace tilma::host {

inline constexpr std::size_t kRunListFieldKeyBytes = 10;
inline constexpr std::size_t kRunListModelKeyBytes = 255;
inline constexpr std::size_t kRunListEntryBytes = kRunListFieldKeyBytes + kRunListModelKeyBytes;
inline constexpr const char* kNewRunFileName = "NEW.MRP"; // in the Home folder, after File > New

struct RunListEntry {
    std::string fieldKey; // at most 9 characters
    std::string modelKey; // at most 254 characters

    bool operator==(const RunListEntry&) const = default;
};

// The list and the file it belongs to.
struct RunList {
    std::vector<RunListEntry> entries;
    std::string fileName; // the multiple-run file in use; empty when none (Run then runs the model)

    void clear() { *this = RunList(); }
};

// Reads a multiple-run file. True with the entries in `entries`; false with the reason in `problem`
// and `entries` unchanged. `unopened` (when given) tells a file that could not be opened from a
// damaged one: a short or over-long file, a negative count, or a key without its terminator.
bool readRunListFile(const std::string& path, std::vector<RunListEntry>& entries, std::string& problem,
                     bool* unopened = nullptr);

// Writes the entries as a multiple-run file, replacing it whole: a failed write leaves the old file.
// Refuses (nothing written) an entry whose keys do not fit their 10 and 255 bytes rather than cut
// them. False with the reason in `problem`.
bool writeRunListFile(const std::string& path, const std::vector<RunListEntry>& entries,
                      std::string& problem);

// The file name a Save As dialog's answer stands for: ".MRP" appended when the name holds no full stop.
std::string runFileNameWithExtension(const std::string& chosen);

// <Home>/NEW.MRP, the name a new list gets.
std::string newRunFileName();

// Fills the list with one entry per chosen field key, all for `modelKey`. `counted` is how many
// fields the dialog said were chosen; when more keys than that arrive, "Warning: Multiple Select
// Failure" is shown once and filling goes on from the first entry again, so that the list never
// holds more than was counted.
void fillRunList(std::vector<RunListEntry>& entries, const std::vector<std::string>& fieldKeys,
                 std::size_t counted, const std::string& modelKey);

// How a list run spaces its entries: the clock in whole seconds and what to do while waiting (the
// window's event dispatch and a short pause). Tests hand in a clock of their own and never sleep.
struct RunListPacing {
    std::function<std::int64_t()> clockSeconds;
    std::function<void()> whileWaiting;
    int spacingSeconds = 5; // the wait before every entry after the first

    // The system clock, the host's event dispatch and a pause of a tenth of a second.
    static RunListPacing system();
};

// What became of one entry of a list run.
struct RunListOutcome {
    std::int64_t startSecond = 0; // the clock when the entry started
    int result = 0;               // what `run` returned (a model run's result)
};

// Runs every entry in order through `run`, waiting the pacing's spacing before every entry after the
// first; an entry that fails does not stop the list. One outcome per entry.
std::vector<RunListOutcome> runRunList(const std::vector<RunListEntry>& entries,
                                       const std::function<int(const RunListEntry&)>& run,
                                       const RunListPacing& pacing);

} // namespace tilma::host
