#pragma once

#include "tilma/host/run_list.h"

#include <cstddef>
#include <functional>
#include <vector>

// Bringing the overview's out-of-date cells up to date: the model run again for the field, as a
// multiple-run list runs it, but silently and waiting for each report compiler, so that the run kept
// beside the report is the new one when the overview is read again.
namespace tilma::host {

// The fields and models of the overview's cells that are out of date, as entries of a run list.
// `next(i)` is asked before entry i; false stops the refresh there (the user cancelled). Returns how
// many entries made outputs; a failed entry does not stop the others.
int refreshRuns(const std::vector<RunListEntry>& entries, const std::function<bool(std::size_t)>& next);

} // namespace tilma::host
