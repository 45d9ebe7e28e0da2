#pragma once

#include <string>

// The suite's file types on the desktop: multiple-run files (.MRP) open in the host, weather archives
// (.SMF) in SMFSHOW, match files (.MCH) in PAIRVIEW, reports (.MPR) in OUTVIEW32.
namespace tilma::host {

// The folder the desktop's MIME types and applications live under: $XDG_DATA_HOME, else
// ~/.local/share.
std::string desktopDataFolder();

// Writes <data>/mime/packages/tilma.xml and <data>/applications/tilma-*.desktop for the programs of
// `home`, and has the desktop's MIME database brought up to date when anything changed. False when a
// file cannot be written.
bool registerFileTypes(const std::string& home, const std::string& dataFolder = desktopDataFolder());

} // namespace tilma::host
