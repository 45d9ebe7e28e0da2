#pragma once

#include <string>

// The working folders of batches side by side, <Sites>/.batch-XXXXXX: each named uniquely and locked
// (flock on the folder) by its batch for as long as the batch runs, so that a folder nobody holds is
// what a batch that was killed left behind.
namespace tilma::host {

// Removes the working folders in `sites` that batches which are gone left: those whose lock nobody
// holds and none of whose jobs' Sites folders a run or its report compiler still holds (RunLock).
void clearAbandonedBatchFolders(const std::string& sites);

// Makes a new working folder in `sites` and takes its lock: the descriptor that holds the lock (the
// caller closes it once the folder is removed) and the folder's path in `folder`, or -1 with errno set.
int makeBatchFolder(const std::string& sites, std::string& folder);

} // namespace tilma::host
