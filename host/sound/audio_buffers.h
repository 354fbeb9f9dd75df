// The host's side of the audio-buffer operations (sim/audio_buffers.h): each
// buffer is a voice on the cockpit mixer. The host can refuse parts of the
// interface, as a machine without audio or with an older device would, and
// take the buffers' memory away, so that the plug-in's silent paths run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/sound/export.h"
#include "host/sound/wav.h"

namespace host::sound {

// What the device refuses; all false: everything works.
struct AudioFaults {
    bool no_device = false;           // device creation fails
    bool no_cooperative_level = false;
    bool no_buffers = false;          // buffer creation fails
    bool no_duplicates = false;       // duplication fails (creation still works)
    bool no_3d = false;               // buffers have no 3D interface
    bool no_lock = false;             // locking fails
};
SOUND_HOST_API void set_audio_faults(const AudioFaults& faults);

// Every buffer loses its memory: it stops, its samples are gone and its
// status reports it lost until it is restored and filled again.
SOUND_HOST_API void lose_audio_buffers();

struct BufferEvent {
    enum Kind {
        create,      // a new buffer (format and size below)
        duplicate,   // a buffer sharing another's samples
        fill,        // samples written (unlock)
        start,       // play of a buffer that was not playing
        stop,        // stop of a playing buffer
        rewind,      // position set
        release,     // the last reference went
    } kind;
    uint32_t buffer;          // the buffer's number, from 1 in creation order
    bool loop = false;        // start: looping
    uint32_t rate = 0;        // create, duplicate: the format
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t bytes = 0;       // create, duplicate: size; fill: bytes written; rewind: position
};
SOUND_HOST_API const char* kind_name(BufferEvent::Kind kind);

SOUND_HOST_API const std::vector<BufferEvent>& buffer_events();
SOUND_HOST_API void clear_buffer_events();
// Called with each event as it happens (empty: nobody).
SOUND_HOST_API void set_buffer_listener(std::function<void(const BufferEvent&)> listener);

struct PlayingBuffer {
    uint32_t buffer;
    bool loop;
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
    uint32_t bytes;
};
SOUND_HOST_API std::vector<PlayingBuffer> playing_buffers();

// Whether the live buffer with this number holds exactly these samples, in
// their rate and channels (a lost or released buffer holds nothing).
SOUND_HOST_API bool buffer_holds(uint32_t buffer, const Pcm& pcm);

// Objects not yet released: devices, buffers and 3D interfaces.
struct AudioObjects {
    uint32_t devices = 0;
    uint32_t buffers = 0;
    uint32_t interfaces_3d = 0;
};
SOUND_HOST_API AudioObjects live_audio_objects();

}  // namespace host::sound
