/*
 * Replaces the global operator new and delete with versions that go through malloc and free and
 * keep three running totals. A benchmark takes a snapshot with heap_count before its loop, and
 * report_heap divides the difference by the iterations. Direct malloc calls are not counted.
 */
#include "bench/alloc_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> allocations{0};
std::atomic<int64_t> allocated_bytes{0};
std::atomic<int64_t> live_bytes{0};

void* counted_new(size_t size) {
    // A request for 0 bytes asks for 1, because malloc(0) may return null and would then be taken
    // for a failure.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const auto usable = static_cast<int64_t>(malloc_usable_size(p));
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocated_bytes.fetch_add(usable, std::memory_order_relaxed);
    live_bytes.fetch_add(usable, std::memory_order_relaxed);
    return p;
}

void counted_delete(void* p) {
    if (!p) return;
    // The size has to be read before free, and by the same measure as in counted_new, so that a
    // new and its delete cancel out.
    live_bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(size_t size) { return counted_new(size); }
void* operator new[](size_t size) { return counted_new(size); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, size_t) noexcept { counted_delete(p); }

namespace bench {

HeapCount heap_count() { return {allocations.load(), allocated_bytes.load(), live_bytes.load()}; }

void report_heap(benchmark::State& state, const HeapCount& before) {
    // Taken first, because adding the counters below can itself allocate.
    const HeapCount after = heap_count();
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] = static_cast<double>(after.allocations - before.allocations) / n;
    state.counters["bytes_per_iter"] = static_cast<double>(after.bytes - before.bytes) / n;
    state.counters["growth_per_iter"] = static_cast<double>(after.live_bytes - before.live_bytes) / n;
}

}  // namespace bench
