// The audio-buffer operations the APU module plays its sounds through: an
// audio device, static sample buffers created on it (or duplicated from one
// another), filled through lock and unlock, started once or looping,
// stopped, rewound, asked whether they play or were lost, and released.
// On Linux the panel host provides them; the Windows build of the module
// provides them itself on the platform's audio.
#pragma once

#include <cstdint>

#include "sim/gauges.h"

#if defined(AUDIO_BUFFERS_BUILD)
#define AUDIO_API extern "C" SIM_EXPORT_ATTRIBUTE
#else
#define AUDIO_API extern "C"
#endif

struct AudioDevice;
struct AudioBuffer;
struct AudioBuffer3D;  // a buffer's 3D-positioning interface

using AudioResult = int32_t;
inline constexpr AudioResult AUDIO_OK = 0;
inline constexpr AudioResult AUDIO_FAILED = -1;           // no device, no memory, bad arguments
inline constexpr AudioResult AUDIO_NO_INTERFACE = -2;     // the buffer has no such interface
inline constexpr AudioResult AUDIO_BUFFER_LOST = -3;      // the buffer's memory was taken away; restore it

// The format of a WAV file's "fmt " chunk, byte for byte.
#pragma pack(push, 1)
struct AudioWaveFormat {
    uint16_t format_tag;         // 1: PCM
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;    // absent in a 14-byte format chunk
    uint16_t extra_size;
};
#pragma pack(pop)

inline constexpr uint16_t AUDIO_FORMAT_PCM = 1;
// The part of the format every format chunk has.
inline constexpr uint32_t AUDIO_WAVE_FORMAT_MIN_BYTES = 14;

// Buffer flags.
inline constexpr uint32_t AUDIO_BUFFER_STATIC = 0x2;
inline constexpr uint32_t AUDIO_BUFFER_CTRL_3D = 0x10;
inline constexpr uint32_t AUDIO_BUFFER_CTRL_FREQUENCY = 0x20;
inline constexpr uint32_t AUDIO_BUFFER_CTRL_PAN = 0x40;
inline constexpr uint32_t AUDIO_BUFFER_CTRL_VOLUME = 0x80;
inline constexpr uint32_t AUDIO_BUFFER_CURRENT_POSITION_2 = 0x10000;

struct AudioBufferDesc {
    uint32_t size;               // of this record
    uint32_t flags;              // AUDIO_BUFFER_*
    uint32_t buffer_bytes;
    uint32_t reserved;
    AudioWaveFormat* format;
};

inline constexpr uint32_t AUDIO_COOPERATIVE_NORMAL = 1;

// Status bits.
inline constexpr uint32_t AUDIO_STATUS_PLAYING = 0x1;
inline constexpr uint32_t AUDIO_STATUS_BUFFER_LOST = 0x2;
inline constexpr uint32_t AUDIO_STATUS_LOOPING = 0x4;

// Play flags.
inline constexpr uint32_t AUDIO_PLAY_LOOPING = 0x1;

// Creates the default device into *device (null on failure).
AUDIO_API AudioResult SIM_CALL audio_device_create(AudioDevice** device);
AUDIO_API AudioResult SIM_CALL audio_device_set_cooperative_level(AudioDevice* device, void* window, uint32_t level);
// A new buffer of desc->buffer_bytes of silence in desc->format, into *buffer (null on failure).
AUDIO_API AudioResult SIM_CALL audio_device_create_buffer(AudioDevice* device, const AudioBufferDesc* desc,
                                                          AudioBuffer** buffer);
// A second buffer sharing the original's samples, stopped at position 0.
AUDIO_API AudioResult SIM_CALL audio_device_duplicate_buffer(AudioDevice* device, AudioBuffer* original,
                                                             AudioBuffer** duplicate);
// Returns the remaining reference count.
AUDIO_API uint32_t SIM_CALL audio_device_release(AudioDevice* device);

// The buffer's 3D interface into *buffer_3d (null when it has none).
AUDIO_API AudioResult SIM_CALL audio_buffer_query_3d(AudioBuffer* buffer, AudioBuffer3D** buffer_3d);
AUDIO_API uint32_t SIM_CALL audio_buffer_3d_release(AudioBuffer3D* buffer_3d);
// Gives write access to `bytes` from `offset`, in one part or, when the range
// wraps, two; the part sizes say how much may be written.
AUDIO_API AudioResult SIM_CALL audio_buffer_lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part_1,
                                                 uint32_t* bytes_1, void** part_2, uint32_t* bytes_2, uint32_t flags);
AUDIO_API AudioResult SIM_CALL audio_buffer_unlock(AudioBuffer* buffer, void* part_1, uint32_t bytes_1, void* part_2,
                                                   uint32_t bytes_2);
AUDIO_API AudioResult SIM_CALL audio_buffer_get_status(AudioBuffer* buffer, uint32_t* status);
// Gives a lost buffer its memory back; its samples must be written again.
AUDIO_API AudioResult SIM_CALL audio_buffer_restore(AudioBuffer* buffer);
AUDIO_API AudioResult SIM_CALL audio_buffer_play(AudioBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags);
AUDIO_API AudioResult SIM_CALL audio_buffer_stop(AudioBuffer* buffer);
AUDIO_API AudioResult SIM_CALL audio_buffer_set_position(AudioBuffer* buffer, uint32_t position);
// Returns the remaining reference count.
AUDIO_API uint32_t SIM_CALL audio_buffer_release(AudioBuffer* buffer);
