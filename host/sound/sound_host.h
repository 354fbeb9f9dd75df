// The host's side of the sound library: where sound files are found, the
// cockpit mixer the library plays into, what is playing, and a record of
// every operation. The plug-ins see only the five operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/sound/export.h"
#include "host/sound/mixer.h"

namespace host::sound {

// The folder that sound paths are relative to (the simulator's root folder).
SOUND_HOST_API void set_root(const std::string& folder);
SOUND_HOST_API const std::string& root();

// The file a plug-in's path names under the root (backslashes separate,
// names match case-insensitively), or empty when there is none or the path
// would leave the root.
SOUND_HOST_API std::string resolve_path(const char* path);

struct SoundEvent {
    enum Kind {
        load,          // a load that succeeded
        load_failed,   // detail says why
        play_failed,   // play of an identifier the library does not hold
        start,         // play of a sound that was not playing
        stop,          // stop or unload of a playing sound
        end,           // a sound played once reached its end
        unload,
    } kind;
    uint32_t id;       // the sound's identifier (0 for a failed load)
    std::string path;  // the path as the plug-in gave it
    bool loop;         // for start: played looping
    std::string detail;
};

// The file name of a plug-in's path ("Oskel_fire_bell.wav").
SOUND_HOST_API std::string sound_name(const std::string& path);
SOUND_HOST_API const char* kind_name(SoundEvent::Kind kind);

// Every operation that took effect, in order; plays of a sound that is
// already playing continue it and are not recorded.
SOUND_HOST_API const std::vector<SoundEvent>& events();
// Called with each event as it happens (empty: nobody).
SOUND_HOST_API void set_listener(std::function<void(const SoundEvent&)> listener);

struct PlayingSound {
    uint32_t id;
    std::string path;
    bool loop;
};
SOUND_HOST_API std::vector<PlayingSound> playing_sounds();
// Whether a sound is playing whose path, or whose file name, is `name`
// (case-insensitively).
SOUND_HOST_API bool playing(const std::string& name);

// The mixer the library plays into; other sound sources of the host add
// their voices to it too.
SOUND_HOST_API Mixer& cockpit_mixer();
// Renders the next `frames` of the cockpit mix into `out` (interleaved
// stereo at mix_rate) and records the end of sounds played once; with `out`
// null the sounds only move on (nothing is mixed).
SOUND_HOST_API void advance(int16_t* out, size_t frames);

// Forgets a loaded sound the way a library short of memory may drop one:
// it stops, and playing its identifier fails.
SOUND_HOST_API void drop(uint32_t id);

// Forgets every loaded sound and the record.
SOUND_HOST_API void reset();

}  // namespace host::sound
