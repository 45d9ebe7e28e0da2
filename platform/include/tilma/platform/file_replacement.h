#pragma once

#include "tilma/platform/export.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// Rewriting a file of the suite in one step: the new content goes into a temporary file beside the
// file, under a name of its own (made with mkstemp, so two writers, or a writer and a file that
// happens to carry a fixed name, never meet), and is then renamed over it. Readers see the old file
// or the new one, never half of either; a failure leaves the old file as it was.
//
// A symbolic link is followed: the file it names is rewritten and the link stays a link. A file that
// may not be written is refused: renaming over it would not ask for its permissions.
namespace tilma::platform {

// The file that `path` names once symbolic links (a chain of them too) are followed; `path` itself
// when it is no link. A link to a missing file gives that missing file.
TILMA_PLATFORM_API std::string linkTarget(const std::string& path);

// True when the file at `path` may be rewritten: it is missing (and may be made), or the user may
// write it and it is not read-only for everybody (the mode a privileged user is given no other way
// to see). False with errno set (EACCES for a read-only file).
TILMA_PLATFORM_API bool mayRewrite(const std::string& path);

// Makes an empty temporary file beside `path` (in its folder, named "." + its name + "." and six
// characters), open for reading and writing, closed on exec. Returns the descriptor and its path in
// `temporary`, or -1 with errno set. What a killed writer left there under that naming and has not
// touched for ten minutes is removed first.
TILMA_PLATFORM_API int createTemporaryBeside(const std::string& path, std::string& temporary);

// The permissions a new file of this process gets: 0666 without the process's umask.
TILMA_PLATFORM_API mode_t newFileMode();

// Writes `bytes` as the new content of the file `path` names (through links): refused unless
// mayRewrite, written into a temporary file beside it with the old file's permissions (a new file
// gets newFileMode()), synced, and renamed over it. False with errno set, the old file unchanged and
// no temporary file left.
TILMA_PLATFORM_API bool replaceFileContent(const std::string& path, std::string_view bytes);

} // namespace tilma::platform
