// Reading and writing WAV files: RIFF/WAVE, PCM 8 or 16 bit, mono or stereo,
// any sample rate. Sound files come from the aircraft folder, so the reader
// treats every byte as untrusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/sound/export.h"

namespace host::sound {

// Decoded sound: 16-bit samples, channels interleaved.
struct Pcm {
    uint32_t rate = 0;       // frames per second
    uint16_t channels = 0;   // 1 or 2
    std::vector<int16_t> samples;

    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Files larger than this are refused before they are read.
inline constexpr uint64_t max_wav_file_bytes = 64ull << 20;

// Decodes a WAV image. On failure returns false, leaves `out` empty and says
// what is wrong in `error`.
SOUND_HOST_API bool parse_wav(const uint8_t* data, size_t size, Pcm& out, std::string& error);

// Reads and decodes a WAV file; `error` names the file on failure.
SOUND_HOST_API bool read_wav_file(const std::string& path, Pcm& out, std::string& error);

// A 16-bit stereo WAV file written as it goes; the sizes in its header are
// filled in by close_wav_out.
struct WavOut {
    std::FILE* file = nullptr;
    std::string path;
    uint32_t rate = 0;
    uint64_t frames = 0;     // stereo frames written
    bool failed = false;     // a write failed
    bool too_long = false;   // more frames than the header's 32-bit sizes can count
};

// Most stereo frames a WAV file can hold: its data size is a 32-bit count of bytes.
constexpr uint64_t max_wav_out_frames = (uint64_t{0xFFFFFFFF} - 36) / 4;

SOUND_HOST_API bool open_wav_out(WavOut& out, const std::string& path, uint32_t rate, std::string& error);
SOUND_HOST_API void write_wav_out(WavOut& out, const int16_t* stereo, size_t frames);
// Completes the header and closes the file; false (with `error`) when any write failed.
SOUND_HOST_API bool close_wav_out(WavOut& out, std::string& error);

}  // namespace host::sound
