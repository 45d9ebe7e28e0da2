#pragma once

#include <cstddef>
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

// The folder of entry `number` (from 1) of the batch whose working folder is `folder`: its Sites and
// Reports folders hold what the entry's run left, until the batch puts it into place.
std::string batchEntryFolder(const std::string& folder, std::size_t number);

// Moves every file below `from` to the same place below `to`, replacing what is there, and removes
// the folders below `from` it emptied. Links (the archives of a job's Sites folder) stay behind. False with
// the reason in `problem` when something did not move.
bool moveFolderContents(const std::string& from, const std::string& to, std::string& problem);

} // namespace tilma::host
