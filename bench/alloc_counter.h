// Counts the heap allocations of the whole process (host and loaded plug-ins),
// for the benchmarks' memory figures.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Reports allocations, bytes allocated, peak and net growth between Start and Stop.
class AllocationCounter : public benchmark::MemoryManager {
public:
    void Start() override;
    void Stop(Result& result) override;
    void Stop(Result* result) override { Stop(*result); }
};

}  // namespace bench
