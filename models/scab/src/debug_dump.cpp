/*
 * Produces the scab debug dump and writes it to kDebugDumpFile in the current folder.
 * debugDumpLines does all the formatting from a model and a free-space figure passed in, so its
 * output does not depend on the disk. writeDebugDump measures the free space with freeBytesHere
 * and writes the lines one at a time through a TextFile. The infection records are listed by spore
 * type from conidia to fruit scab, each under its count.
 */
#include "debug_dump.h"

#include "tilma/orchard/text_file.h"

#include <sys/statvfs.h>

namespace tilma::scab {

namespace {

// This is indexed by type - 1, so its order must follow the SporeType values 1 to 4.
constexpr const char* kTypeNames[] = {"Conidia had ", "Ascospore Light had ", "Ascospore Night had ",
                                      "Fruit Scab had "};
// What the dump has always reported for the memory lines.
constexpr long long kMemoryFigure = 2147483647;

// Returns 0 when statvfs fails, so the dump then reports no free disk space.
unsigned long long freeBytesHere() {
    struct statvfs info {};
    if (::statvfs(".", &info) != 0)
        return 0;
    // Available blocks times fragment size gives bytes; the product is taken in 64 bits.
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
}

} // namespace

std::vector<std::string> debugDumpLines(const ScabModel& model, unsigned long long freeDiskBytes) {
    using orchard::format;
    std::vector<std::string> lines = {
        "           ********** KESTIN Version 4.0 Scab Dump **********",
        "",
        format("  Free disk space is %llu", freeDiskBytes),
        format("   Maximum memory is %lld", kMemoryFigure),
        format(" Memory available is %lld", kMemoryFigure),
        "",
    };
    const InfectionRecords& records = model.records();
    for (int type = kConidia; type <= kFruitScab; ++type) {
        // A blank line separates the types' blocks, with none before the conidia block.
        if (type != kConidia)
            lines.emplace_back();
        lines.push_back(format("%s%d infections.", kTypeNames[type - 1], records.count(type)));
        // Record numbers run from 1 to the type's count. Record 1 with a landing of 12.5 prints as
        // "   1=  12.500" followed by the infection and severity columns.
        for (int number = 1; number <= records.count(type); ++number) {
            const InfectionSlot slot = records.get(type, number);
            lines.push_back(
                format("%4d=%8.3f %8.3f %8.3f", number, slot.landing, slot.infection, slot.severity));
        }
    }
    return lines;
}

bool writeDebugDump(const ScabModel& model) {
    orchard::TextFile file;
    if (!file.create(kDebugDumpFile))
        return false;
    // The free space is measured once, before any line is written.
    for (const std::string& line : debugDumpLines(model, freeBytesHere()))
        file.line(line);
    return true;
}

} // namespace tilma::scab
