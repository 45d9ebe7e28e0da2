#pragma once

// No exception may leave an exported function: the operations that allocate run through here and
// answer `failure` if anything throws.
namespace tilma::platform {

template <typename Result, typename Body> Result guarded(Result failure, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace tilma::platform
