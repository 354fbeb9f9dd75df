// Counts the heap allocations of the whole process (host and loaded plug-ins),
// for the benchmarks' memory figures.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

struct HeapCount {
    int64_t allocations = 0;   // operator new calls so far
    int64_t bytes = 0;         // bytes they allocated
    int64_t live_bytes = 0;    // allocated and not yet freed
};

HeapCount heap_count();

// Adds allocs_per_iter, bytes_per_iter and growth_per_iter (live bytes) to a
// benchmark's counters, from the count taken before its loop.
void report_heap(benchmark::State& state, const HeapCount& before);

}  // namespace bench
