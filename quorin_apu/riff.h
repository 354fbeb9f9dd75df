// Finding the format and the samples of a RIFF WAVE image. The walk stays
// within the bytes it is given: a chunk counts only if it ends, padding
// included, inside both the image and the RIFF size.
#pragma once

#include <cstdint>

#include "sim/audio_buffers.h"

namespace quorin_apu {

struct WaveImage {
    AudioWaveFormat format;      // the first "fmt " chunk, zero past its end
    const uint8_t* samples;      // the first "data" chunk's bytes, inside the image
    uint32_t sample_bytes;
};

// False when the image is no RIFF WAVE, or has no complete "fmt " chunk of at
// least AUDIO_WAVE_FORMAT_MIN_BYTES or no complete "data" chunk.
bool parse_wave(const uint8_t* image, uint64_t image_bytes, WaveImage& out);

}  // namespace quorin_apu
