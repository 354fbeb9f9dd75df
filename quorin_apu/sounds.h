// The APU module's six sounds: WAV resources of the module played through
// static audio buffers, one sound object per table entry.
#pragma once

#include <cstdint>

#include "sim/audio_buffers.h"

namespace quorin_apu {

inline constexpr uint32_t max_buffers_per_sound = 4;

// A sound's samples inside its resource and the buffers that play them; an
// empty slot is a buffer that could not be made.
struct SoundObject {
    AudioWaveFormat format;
    const uint8_t* samples;
    uint32_t sample_bytes;
    uint32_t buffer_count;                     // N
    uint32_t current;                          // buffer played last
    AudioBuffer* buffers[max_buffers_per_sound];
};

inline constexpr uint32_t sound_name_chars = 32;

struct SoundEntry {
    char name[sound_name_chars];               // the resource's name
    SoundObject* object;                       // null: the sound is silent
    SoundObject storage;                       // where `object` points when there is one
};

enum ApuSound : uint32_t { sound_gpucrash, sound_damprop, sound_master, sound_apu_up, sound_apu_const, sound_apu_dn, sound_count };

extern SoundEntry sound_table[sound_count];
extern AudioDevice* audio_device;              // null: the module runs silent

// Opens the audio device and makes every table entry's sound object from the
// module's resources (`module`: the resource handle install receives).
void load_sounds(void* module);
// Releases every buffer, every object and the device.
void release_sounds();

void play_sound(ApuSound sound, bool looping);
void stop_sound(ApuSound sound);

// Makes a sound object of N buffers from the named resource in `into`;
// null when the resource is no usable WAVE or a buffer beyond the first
// cannot be made, else &into.
SoundObject* create_sound_object(void* module, const char* name, uint32_t buffer_count, SoundObject& into);
// Releases the object's buffers and empties it.
void release_sound_object(SoundObject& object);

}  // namespace quorin_apu
