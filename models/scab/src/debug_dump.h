#pragma once

#include "scab_model.h"

#include <string>
#include <vector>

namespace tilma::scab {

// The name of the debug dump written in the current folder.
inline constexpr char kDebugDumpFile[] = "KESTIN.$$$";

// The lines of the debug dump: a heading, the free disk space, then every infection record of each
// spore type.
std::vector<std::string> debugDumpLines(const ScabModel& model, unsigned long long freeDiskBytes);

// Writes the dump into the current folder; false when the file cannot be created.
bool writeDebugDump(const ScabModel& model);

} // namespace tilma::scab
