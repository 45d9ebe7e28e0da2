/*
 * Reads an archive's header on open and its records only when they are asked for, in blocks of
 * kBlockRows, keeping at most kKeptBlocks in a most-recently-used list. open must succeed before
 * record or find return anything, since count is zero while closed. refresh reopens the same path
 * and so drops every kept block. record reaches its block through blockFor and hands back a span
 * into that block's values, while find reads the file in its own pieces and leaves the kept blocks
 * alone.
 */
#include "archive_records.h"

#include "tilma/archive/record_file.h"

#include <algorithm>
#include <cstring>

namespace tilma::smfshow {
namespace {

// A screenful is a few dozen rows; a block covers several, and the kept blocks cover scrolling
// back and forth without reading the file again.
constexpr long long kBlockRows = 256;
constexpr std::size_t kKeptBlocks = 8;

} // namespace

// Closing first means a failed open leaves nothing open, not the previous file.
int ArchiveRecords::open(const std::string& path) {
    close();
    archive::ArchiveHeader header;
    const int code = archive::readRecordHeader(path, header);
    if (code != archive::kArchiveOk)
        return code;
    path_ = path;
    header_ = std::move(header);
    open_ = true;
    return code;
}

void ArchiveRecords::close() {
    open_ = false;
    path_.clear();
    header_ = {};
    blocks_.clear();
}

int ArchiveRecords::refresh() {
    if (!open_)
        return archive::kArchiveCannotRead;
    // The path is copied because open starts with close, which clears path_ and would empty a
    // reference to it.
    const std::string path = path_;
    return open(path);
}

const ArchiveRecords::Block* ArchiveRecords::blockFor(long long position) const {
    // Rounds down to a block start: position 600 with 256-row blocks gives first 512.
    const long long first = position / kBlockRows * kBlockRows;
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
        if (it->first == first) {
            // A hit moves to the front, so the block dropped at the back is always the least
            // recently used.
            if (it != blocks_.begin())
                blocks_.splice(blocks_.begin(), blocks_, it);
            return &blocks_.front();
        }
    }
    Block block;
    block.first = first;
    // A failed read returns null and keeps nothing.
    if (!archive::readRecords(path_, header_, first, kBlockRows, block.stamps, block.values))
        return nullptr;
    blocks_.push_front(std::move(block));
    // The new block sits at the front, so popping the back never drops it.
    if (blocks_.size() > kKeptBlocks)
        blocks_.pop_back();
    return &blocks_.front();
}

bool ArchiveRecords::record(long long position, archive::Stamp& stamp,
                            std::span<const double>& values) const {
    if (!open_ || position < 0 || position >= count())
        return false;
    const Block* block = blockFor(position);
    if (!block)
        return false;
    // Position 600 in the block starting at 512 is index 88; values hold the rows one after
    // another, so row 88 starts at 88 × columns.
    const auto index = static_cast<std::size_t>(position - block->first);
    // The last block can hold fewer rows than the index reaches, and such a position reads as
    // false.
    if (index >= block->stamps.size())
        return false;
    const auto columns = static_cast<std::size_t>(header_.columnCount);
    stamp = block->stamps[index];
    values = std::span<const double>(block->values.data() + index * columns, columns);
    return true;
}

long long ArchiveRecords::find(const archive::Stamp& stamp) const {
    // A search reads the file in large pieces of its own rather than through the kept blocks.
    constexpr long long kPiece = 8192;
    std::vector<archive::Stamp> stamps;
    std::vector<double> values;
    // Each pass reads up to kPiece records from `first`; an empty or failed read ends the search
    // with -1, and the earliest match wins.
    for (long long first = 0; open_ && first < count(); first += kPiece) {
        if (!archive::readRecords(path_, header_, first, kPiece, stamps, values) || stamps.empty())
            return -1;
        const auto found = std::find(stamps.begin(), stamps.end(), stamp);
        if (found != stamps.end())
            return first + (found - stamps.begin());
    }
    return -1;
}

std::string displayedStamp(std::string_view stamp) {
    // A stamp that does not parse is shown as its raw characters.
    const auto time = archive::parseStamp(stamp);
    return time ? archive::formatDateText(*time) : std::string(stamp);
}

} // namespace tilma::smfshow
