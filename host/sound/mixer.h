// The one mixer behind every sound the host plays: voices of 8- or 16-bit PCM
// at any rate, mono or stereo, summed with clipping into 44.1 kHz 16-bit stereo.
// The host renders it by its frame clock; it knows nothing of the plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "host/sound/export.h"
#include "host/sound/wav.h"

namespace host::sound {

inline constexpr uint32_t mix_rate = 44100;     // output frames per second
inline constexpr uint16_t mix_channels = 2;     // output is interleaved left, right

using VoiceId = uint32_t;                       // 0 names no voice

struct Voice {
    Pcm pcm;
    uint64_t position = 0;                      // source frames, 32.32 fixed point
    uint64_t step = 0;                          // source frames per output frame, 32.32
    bool playing = false;
    bool loop = false;
};

struct Mixer {
    std::map<VoiceId, Voice> voices;
    VoiceId next_id = 1;
};

// Adds a stopped voice at the start of its samples; 0 when `pcm` has no
// frames, a rate of 0 or other than 1 or 2 channels.
SOUND_HOST_API VoiceId add_voice(Mixer& m, Pcm pcm);
// The same from interleaved samples.
SOUND_HOST_API VoiceId add_voice(Mixer& m, const int16_t* samples, size_t frames, uint32_t rate, uint16_t channels);
SOUND_HOST_API void remove_voice(Mixer& m, VoiceId v);

// Plays from where the voice stands, once or looping; playing a voice that
// plays only changes its loop flag.
SOUND_HOST_API void start_voice(Mixer& m, VoiceId v, bool loop);
// Stops and keeps the position, so the next start continues.
SOUND_HOST_API void stop_voice(Mixer& m, VoiceId v);
SOUND_HOST_API void rewind_voice(Mixer& m, VoiceId v);
// A voice played once stops and rewinds by itself at its end.
SOUND_HOST_API bool voice_playing(const Mixer& m, VoiceId v);

// Mixes the next `frames` output frames of every playing voice into `out`
// (frames * mix_channels samples) and advances them. Voices played once that
// reach their end are added to `ended`, when given.
SOUND_HOST_API void render(Mixer& m, int16_t* out, size_t frames, std::vector<VoiceId>* ended = nullptr);
// Advances every playing voice by `frames` output frames without mixing them:
// the same positions, loops and ends as render, for a run that writes no audio.
SOUND_HOST_API void skip(Mixer& m, size_t frames, std::vector<VoiceId>* ended = nullptr);

}  // namespace host::sound
