#pragma once

#include <cstddef>
#include <functional>

// The heap a piece of the program needs at most: the benchmark program counts what the C++ allocation
// operators hand out and take back (its own, the suite's libraries' and their containers').
namespace tilma::bench {

// Runs `run` and returns the most bytes it held at once beyond what was held when it started.
std::size_t heapPeakDuring(const std::function<void()>& run);

} // namespace tilma::bench
