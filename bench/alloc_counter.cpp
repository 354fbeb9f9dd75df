#include "bench/alloc_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> allocated_bytes{0};
std::atomic<int64_t> live_bytes{0};   // allocated minus freed since Start
std::atomic<int64_t> peak_bytes{0};

void* counted_new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) {
        const auto usable = static_cast<int64_t>(malloc_usable_size(p));
        ++allocations;
        allocated_bytes += usable;
        const int64_t live = live_bytes += usable;
        int64_t peak = peak_bytes.load();
        while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {}
    }
    return p;
}

void counted_delete(void* p) {
    if (!p) return;
    if (counting.load(std::memory_order_relaxed)) live_bytes -= static_cast<int64_t>(malloc_usable_size(p));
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

void AllocationCounter::Start() {
    allocations = 0;
    allocated_bytes = 0;
    live_bytes = 0;
    peak_bytes = 0;
    counting = true;
}

void AllocationCounter::Stop(Result& result) {
    counting = false;
    result.num_allocs = allocations;
    result.max_bytes_used = peak_bytes;
    result.total_allocated_bytes = allocated_bytes;
    result.net_heap_growth = live_bytes;
}

}  // namespace bench
