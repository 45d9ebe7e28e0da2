// The benchmark program's allocation operators, counting the bytes in use and their peak. Every
// library of the process allocates through them (they take the place of the standard library's).
#include "heap_peak.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Bytes held now, and the most held at once since heapPeakDuring last reset it; both count each
// block's usable size, which can exceed the size asked for.
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

// Raises the peak with a compare-and-swap loop, so a thread that loses the race retries until the
// peak is at least its own total.
void* counted(void* block) {
    if (!block)
        throw std::bad_alloc();
    const std::size_t now = inUse += ::malloc_usable_size(block);
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return block;
}

void release(void* block) noexcept {
    if (!block)
        return;
    inUse -= ::malloc_usable_size(block);
    std::free(block);
}

void* aligned(std::size_t size, std::align_val_t alignment) {
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a multiple of the alignment, so the size is rounded up:
    // 10 bytes at alignment 16 become 16, and 0 becomes 1 and then 16.
    return counted(std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a));
}

} // namespace

void* operator new(std::size_t size) {
    return counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new[](std::size_t size) {
    return counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return aligned(size, alignment);
}
// The nothrow forms call the throwing form and turn its bad_alloc into a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
// Every delete form ends in release; size and alignment are not needed, because the count comes
// from the block itself and free takes blocks from malloc and aligned_alloc alike.
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}

namespace tilma::bench {

// Resets the peak to the bytes in use before run, so the result is how far run rose above its
// starting level, not what it left held.
std::size_t heapPeakDuring(const std::function<void()>& run) {
    const std::size_t before = inUse.load();
    peak = before;
    run();
    return peak.load() - before;
}

} // namespace tilma::bench
