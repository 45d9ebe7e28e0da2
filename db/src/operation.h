#pragma once

#include "connection.h"

#include "tilma/platform/guarded.h"

namespace tilma::db {

// The frame of an exported operation: `closed` when no connection is open, otherwise the body's
// result; `failure` if anything throws (nothing may cross the C interface).
template <typename Body> int whenConnected(int closed, int failure, Body body) noexcept {
    return platform::guarded(failure, [&] { return isConnected() ? body() : closed; });
}

// Most operations: 3 without a connection, 2 on failure.
template <typename Body> int whenConnected(Body body) noexcept {
    return whenConnected(3, 2, body);
}

} // namespace tilma::db
