// The outside sound library the main module plays its sounds through. The
// module imports these five operations (by ordinal on Windows: load 1,
// is-playing 5, play 7, stop 13, unload 14); the panel host provides them.
#pragma once

#include <cstdint>

#include "sim/gauges.h"

#if defined(SOUND_LIBRARY_BUILD)
#define SOUND_API extern "C" SIM_EXPORT_ATTRIBUTE
#elif defined(_WIN32)
#define SOUND_API extern "C" __declspec(dllimport)
#else
#define SOUND_API extern "C"
#endif

// Loads the WAV file at `path` (relative to the simulator's root folder) and
// stores its identifier in *id; 1 when the sound is ready, 0 otherwise.
SOUND_API int32_t SIM_CALL sound_load(uint32_t* id, const char* path);
// Starts the sound, once (loop 0) or until stopped (loop 1); a sound that is
// playing continues. 0 when the identifier names no loaded sound.
SOUND_API int32_t SIM_CALL sound_play(uint32_t id, int32_t loop);
// Non-zero while the sound plays.
SOUND_API int32_t SIM_CALL sound_is_playing(uint32_t id);
// Stops the sound; the next play starts it from the beginning.
SOUND_API int32_t SIM_CALL sound_stop(uint32_t id);
// Releases the sound whose identifier is stored in *id and clears *id; an
// identifier already released is ignored.
SOUND_API int32_t SIM_CALL sound_unload(uint32_t* id);
