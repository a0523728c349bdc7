/*
 * Routes the program's operator new and delete through malloc and free, adding to a counter while
 * counting is switched on. With tracing on as well, each counted request also stores its call
 * stack for later printing. The throwing forms of new turn a null result into bad_alloc, while the
 * nothrow forms hand it on.
 */
#include "tests/alloc_support/CountingAllocator.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace tf::test {
namespace {
std::atomic<long long> allocations{0};
std::atomic<bool> counting{false};

// Fixed storage, because a growing container would itself allocate from inside operator new.
constexpr int kTraces = 4096, kDepth = 10;
void* traces[kTraces][kDepth];
int traceCount = 0;
bool tracing = false;
}  // namespace

void* AllocateCounted(std::size_t size, std::size_t align) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (tracing && traceCount < kTraces) backtrace(traces[traceCount++], kDepth);
    }
    // malloc(0) may return null, which Throwing would mistake for running out of memory.
    if (size == 0) size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 128.
    return align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                             : std::malloc(size);
}

void StartCountingAllocations() {
    // Cleared before the flag goes up, so no allocation of the new count is wiped.
    allocations = 0;
    counting = true;
}

long long StopCountingAllocations() {
    counting = false;
    return allocations;
}

void SetAllocationTracing(bool on) {
    static const bool warm = [] {
        void* frames[2];
        return backtrace(frames, 2) > 0;  // its first call loads what it needs: never while counting
    }();
    (void)warm;
    tracing = on;
}

void PrintAllocationTraces() {
    for (int i = 0; i < traceCount; ++i) {
        char** names = backtrace_symbols(traces[i], kDepth);
        std::fprintf(stderr, "allocation %d:\n", i);
        for (int f = 0; f < kDepth && names; ++f) std::fprintf(stderr, "  %s\n", names[f]);
        // The names share one malloc block with their array, so a single free releases them all.
        std::free(names);
    }
    traceCount = 0;
}

void* Counted(std::size_t size) { return AllocateCounted(size, 0); }
// Out of line, so the compiler does not pair an inlined free() with operator new and warn.
[[gnu::noinline]] void CountedFree(void* p) { std::free(p); }

}  // namespace tf::test

namespace {
void* Throwing(std::size_t size, std::size_t align = 0) {
    // An alignment of 0 selects plain malloc.
    if (void* p = tf::test::AllocateCounted(size, align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Throwing(size); }
void* operator new[](std::size_t size) { return Throwing(size); }
void* operator new(std::size_t size, std::align_val_t a) { return Throwing(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Throwing(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return tf::test::AllocateCounted(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return tf::test::AllocateCounted(size, 0); }
// Every form of delete can ignore size and alignment, since free accepts blocks from both malloc
// and aligned_alloc.
void operator delete(void* p) noexcept { tf::test::CountedFree(p); }
void operator delete[](void* p) noexcept { tf::test::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { tf::test::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { tf::test::CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { tf::test::CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { tf::test::CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { tf::test::CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { tf::test::CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { tf::test::CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { tf::test::CountedFree(p); }
