// Feeds arbitrary bytes to the APU module's RIFF parser; whatever it accepts
// must lie inside the bytes it was given.
#include <cstdint>
#include <cstdlib>

#include "quorin_apu/riff.h"
#include "tests/fuzz/fuzz_checks.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorin_apu::WaveImage w;
    if (!quorin_apu::parse_wave(data, size, w)) {
        require(w.samples == nullptr && w.sample_bytes == 0);
        return 0;
    }
    require(w.samples >= data + 12 && w.samples + w.sample_bytes <= data + size);
    // Every sample byte can be read.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < w.sample_bytes; ++i) sum += w.samples[i];
    require(sum <= 255u * w.sample_bytes);
    return 0;
}
