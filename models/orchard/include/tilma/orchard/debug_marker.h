#pragma once

#include <string>

namespace tilma::orchard {

// True when the orchard models should write their debug dumps: the environment variable
// TILMA_DEBUG is set to a non-empty value, or a file named TILMA-DE.BUG (any case) lies in the root
// folder of the file system that holds the current folder.
bool debugMarkerPresent();

// The root folder of the file system that holds `folder`: the highest folder above it on the same
// device.
std::string fileSystemRoot(const std::string& folder);

} // namespace tilma::orchard
