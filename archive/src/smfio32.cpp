// The exports of the weather archive library: handle tables over MetReader (reading) and Archive
// (writing). No exception leaves these functions.
#include "SMFIO32.h"

#include "tilma/archive/archive_file.h"
#include "tilma/archive/met_reader.h"
#include "tilma/platform/file_lookup.h"
#include "tilma/platform/text.h"

#include <algorithm>

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

using namespace tilma::archive;

namespace {

// The exported codes equal the library's, so codes from MetReader::open and Archive::load are
// returned unchanged.
static_assert(SMF_OUT_OF_MEMORY == kArchiveOutOfMemory && SMF_CANNOT_READ == kArchiveCannotRead &&
              SMF_WRONG_VERSION == kArchiveWrongVersion && SMF_DAMAGED == kArchiveDamaged &&
              SMF_TOO_LARGE == kArchiveTooLarge);
static_assert(SMF_MISSING_VALUE == kMissingValue);

// Slots of open handles; a handle is its slot's index, and closed slots are used again.
template <typename T> class HandleTable {
public:
    // The first empty slot is reused before the vector grows: with handles 0, 1 and 2 open and 1
    // closed, the next add returns 1.
    int add(std::unique_ptr<T> item) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i]) {
                slots_[i] = std::move(item);
                return static_cast<int>(i);
            }
        }
        slots_.push_back(std::move(item));
        return static_cast<int>(slots_.size() - 1);
    }
    // Null for a negative, out-of-range or closed handle.
    T* find(int handle) const {
        if (handle < 0 || static_cast<std::size_t>(handle) >= slots_.size())
            return nullptr;
        return slots_[static_cast<std::size_t>(handle)].get();
    }
    // Leaves the slot empty for reuse; the vector never shrinks.
    std::unique_ptr<T> take(int handle) {
        if (!find(handle))
            return nullptr;
        return std::move(slots_[static_cast<std::size_t>(handle)]);
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

// `changed` decides whether CloseSMFFile saves the archive.
struct WriteSession {
    std::string path;
    Archive archive;
    std::vector<int> columns; // archive column of each value a write carries
    bool changed = false;
};

HandleTable<MetReader>& readers() {
    // Function-local statics, built on first use.
    static HandleTable<MetReader> table;
    return table;
}

HandleTable<WriteSession>& writers() {
    static HandleTable<WriteSession> table;
    return table;
}

// Falls back to the given path when the case-insensitive lookup finds nothing.
std::string existingOrGiven(const std::string& path) {
    const std::string found = tilma::platform::findPathNoCase(path);
    return found.empty() ? path : found;
}

// Keeps at most `count` items: a negative count keeps none, and a shorter list keeps all of its
// items.
std::vector<std::string_view> tabItems(std::string_view list, int count) {
    std::vector<std::string_view> items = tilma::platform::splitTabList(list);
    items.resize(std::min(items.size(), static_cast<std::size_t>(std::max(count, 0))));
    return items;
}

} // namespace

extern "C" {

// Returns a new reader's handle or the open's error code; a null or empty path cannot be read, and
// any other exception also reads as SMF_CANNOT_READ.
SMFIO_API int SMFReadOpen(const char* path, int /*flag*/) {
    if (!path || !*path)
        return SMF_CANNOT_READ;
    try {
        std::unique_ptr<MetReader> reader;
        const int code = MetReader::open(existingOrGiven(path), reader);
        if (code != kArchiveOk)
            return code;
        return readers().add(std::move(reader));
    } catch (const std::bad_alloc&) {
        return SMF_OUT_OF_MEMORY;
    } catch (...) {
        return SMF_CANNOT_READ;
    }
}

SMFIO_API int SMFReadOpenWithForecast(const char* path, const char* forecastPath, char* seam, int capacity) {
    // Cleared first, so the seam text stays empty on every failure and whenever no forecast is
    // joined.
    if (seam && capacity > 0)
        seam[0] = '\0';
    if (!path || !*path)
        return SMF_CANNOT_READ;
    try {
        Archive forecast;
        // A forecast that is absent or cannot be loaded is not an error: the archive then opens
        // alone.
        const bool readable = forecastPath && *forecastPath &&
                              Archive::load(existingOrGiven(forecastPath), forecast) == kArchiveOk;
        std::unique_ptr<MetReader> reader;
        std::optional<Stamp> first;
        const int code = readable
                             ? MetReader::openWithForecast(existingOrGiven(path), forecast, first, reader)
                             : MetReader::open(existingOrGiven(path), reader);
        if (code != kArchiveOk)
            return code;
        if (first && seam)
            tilma::platform::copyBounded(seam, capacity, formatDateText(*parseStamp(stampText(*first))));
        return readers().add(std::move(reader));
    } catch (const std::bad_alloc&) {
        return SMF_OUT_OF_MEMORY;
    } catch (...) {
        return SMF_CANNOT_READ;
    }
}

SMFIO_API int SMFReadData(int handle, int backupHandle, MissingDataRule* rules, int firstRule, char* dateTime,
                          const char* column, const char* /*third*/, char* value, char* status) {
    MetReader* reader = readers().find(handle);
    // -2 for an unknown handle; an unknown backup handle finds null, so the read goes on with no
    // backup.
    if (!reader)
        return -2;
    try {
        return reader->answer(readers().find(backupHandle), rules, firstRule, dateTime, column, value,
                              status);
    } catch (...) {
        // Any exception becomes status "XC" with result 0.
        if (status)
            status[0] = 'X', status[1] = 'C', status[2] = '\0';
        return 0;
    }
}

SMFIO_API int SMFReadClose(int handle) {
    // 1 when a reader was closed, 0 for an unknown handle.
    return readers().take(handle) ? 1 : 0;
}

SMFIO_API int OpenSMFFile(const char* stem, int columnCount, const char* names) {
    if (!stem || !*stem)
        return SMF_CANNOT_READ;
    try {
        auto session = std::make_unique<WriteSession>();
        // The archive path is the stem plus ".SMF", matched against existing files without regard
        // to case.
        session->path = existingOrGiven(std::string(stem) + ".SMF");
        const int code = Archive::load(session->path, session->archive);
        // Only an unreadable path that does not exist starts a new, empty archive; any other load
        // failure returns its code.
        if (code == kArchiveCannotRead && !tilma::platform::pathExistsNoCase(session->path)) {
            // A new archive; it is created when the handle is closed.
            session->archive = Archive();
            session->changed = true;
        } else if (code != kArchiveOk) {
            return code;
        }
        // Each name maps to its existing column or to a newly added one; an empty name maps to -1.
        // A failure discards the session, so no handle is issued.
        for (std::string_view name : tabItems(names ? names : "", std::max(columnCount, 0))) {
            int index = name.empty() ? -1 : session->archive.findColumn(name);
            if (index < 0 && !name.empty()) {
                index = session->archive.addColumn(std::string(name));
                if (index < 0)
                    return SMF_TOO_LARGE;
                session->changed = true;
            }
            session->columns.push_back(index);
        }
        return writers().add(std::move(session));
    } catch (const std::bad_alloc&) {
        return SMF_OUT_OF_MEMORY;
    } catch (...) {
        return SMF_CANNOT_READ;
    }
}

SMFIO_API int WriteSMFRecord(int handle, const char* timeText, const double* values) {
    WriteSession* session = writers().find(handle);
    // `values` must hold one double for each session column and may be null only when there are
    // none.
    if (!session || !timeText || (!values && !session->columns.empty()))
        return 0;
    try {
        const std::string_view text(timeText);
        std::size_t used = 0;
        const auto time = parseDateText(text, &used);
        // The time text must be used up completely: "2020/01/02 03:04" uses 16 characters, and
        // anything after them rejects the record.
        if (!time || used != text.size())
            return 0;
        session->archive.putRecord(makeStamp(*time), session->columns,
                                   std::span<const double>(values, session->columns.size()));
        session->changed = true;
        return 1;
    } catch (...) {
        return 0;
    }
}

SMFIO_API int CloseSMFFile(int handle) {
    // Taken first, so the handle is freed even when saving fails; an unchanged session returns 1
    // without writing.
    std::unique_ptr<WriteSession> session = writers().take(handle);
    if (!session)
        return 0;
    try {
        return !session->changed || session->archive.save(session->path) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
