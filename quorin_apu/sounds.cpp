/*
 * Loads each sound in the table from its resource into device buffers, then starts and stops them
 * by index. load_sounds must run first; until it succeeds, and again after release_sounds,
 * play_sound and stop_sound do nothing. Each object keeps a pointer into its resource's bytes,
 * because a lost buffer is refilled from there, so the resource must stay available until the
 * sounds are released.
 */
#include "quorin_apu/sounds.h"

#include <algorithm>
#include <cstring>

#include "quorin_apu/resources.h"
#include "quorin_apu/riff.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorin_apu {

SoundEntry sound_table[sound_count] = {
    {"GPUCRASH", nullptr, {}}, {"DAMPROP", nullptr, {}},   {"MASTER", nullptr, {}},
    {"APU_UP", nullptr, {}},   {"APU_CONST", nullptr, {}}, {"APU_DN", nullptr, {}},
};

AudioDevice* audio_device = nullptr;

namespace {

// Static buffers with 3D, frequency, pan and volume control and the precise
// current-position call.
constexpr uint32_t buffer_flags = AUDIO_BUFFER_CURRENT_POSITION_2 | AUDIO_BUFFER_CTRL_VOLUME | AUDIO_BUFFER_CTRL_PAN |
                                  AUDIO_BUFFER_CTRL_FREQUENCY | AUDIO_BUFFER_CTRL_3D | AUDIO_BUFFER_STATIC;

void* active_window() {
#if defined(_WIN32)
    return GetActiveWindow();
#else
    return nullptr;
#endif
}

// Copies the samples into the buffer, in the one or two parts the lock gives,
// never more than the lock allows nor more than there are.
bool fill_buffer(AudioBuffer* buffer, const SoundObject& o) {
    void* part_1 = nullptr;
    void* part_2 = nullptr;
    uint32_t bytes_1 = 0, bytes_2 = 0;
    if (audio_buffer_lock(buffer, 0, o.sample_bytes, &part_1, &bytes_1, &part_2, &bytes_2, 0) != AUDIO_OK) return false;
    const uint32_t first = part_1 ? std::min(bytes_1, o.sample_bytes) : 0;
    if (first) std::memcpy(part_1, o.samples, first);
    // If the lock splits 1000 bytes into 600 and 400, the second copy starts at sample byte 600.
    const uint32_t second = part_2 ? std::min(bytes_2, o.sample_bytes - first) : 0;
    if (second) std::memcpy(part_2, o.samples + first, second);
    return audio_buffer_unlock(buffer, part_1, first, part_2, second) == AUDIO_OK;
}

// A new buffer holding the object's samples; null when the device refuses it,
// it has no 3D interface or it cannot be filled.
AudioBuffer* create_buffer(SoundObject& o) {
    AudioBufferDesc desc{sizeof(AudioBufferDesc), buffer_flags, o.sample_bytes, 0, &o.format};
    AudioBuffer* buffer = nullptr;
    // The descriptor takes its format from the object, so format and sample_bytes must be set
    // before this call.
    if (audio_device_create_buffer(audio_device, &desc, &buffer) != AUDIO_OK || !buffer) return nullptr;
    AudioBuffer3D* buffer_3d = nullptr;
    const bool has_3d = audio_buffer_query_3d(buffer, &buffer_3d) == AUDIO_OK && buffer_3d;
    // Only its presence matters; the interface itself is not used.
    if (buffer_3d) audio_buffer_3d_release(buffer_3d);
    if (!has_3d || !fill_buffer(buffer, o)) {
        audio_buffer_release(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

// Clearing the whole object also zeroes buffer_count, so a second release does nothing.
void release_sound_object(SoundObject& o) {
    for (uint32_t i = 0; i < o.buffer_count; ++i)
        if (o.buffers[i]) audio_buffer_release(o.buffers[i]);
    o = SoundObject{};
}

SoundObject* create_sound_object(void* module, const char* name, uint32_t buffer_count, SoundObject& into) {
    // Overwrites without releasing, so the storage must not hold live buffers on entry.
    into = SoundObject{};
    if (buffer_count == 0 || buffer_count > max_buffers_per_sound) return nullptr;
    const Resource r = find_data_resource(module, name);
    WaveImage wave;
    if (!parse_wave(r.data, r.size, wave)) return nullptr;
    SoundObject* o = &into;
    o->format = wave.format;
    o->samples = wave.samples;
    o->sample_bytes = wave.sample_bytes;
    o->buffer_count = buffer_count;
    // A failure here is not checked: a one-buffer object is still returned, with an empty slot
    // that play_sound and stop_sound pass over.
    o->buffers[0] = create_buffer(*o);
    for (uint32_t i = 1; i < buffer_count; ++i) {
        AudioBuffer* copy = nullptr;
        if (!o->buffers[0] || audio_device_duplicate_buffer(audio_device, o->buffers[0], &copy) != AUDIO_OK) copy = nullptr;
        // When duplication fails, a separately filled buffer takes its place. If that fails too,
        // the whole object is given up; slots not yet reached are still null, so the release skips
        // them.
        o->buffers[i] = copy ? copy : create_buffer(*o);
        if (!o->buffers[i]) {
            release_sound_object(*o);
            return nullptr;
        }
    }
    return o;
}

// Call release_sounds before loading again, since the device pointer and the storage are
// overwritten here. A sound that fails to load gets a null object and does not stop the others.
void load_sounds(void* module) {
    if (audio_device_create(&audio_device) != AUDIO_OK || !audio_device) {
        audio_device = nullptr;
        return;
    }
    if (audio_device_set_cooperative_level(audio_device, active_window(), AUDIO_COOPERATIVE_NORMAL) != AUDIO_OK) {
        audio_device_release(audio_device);
        audio_device = nullptr;
        return;
    }
    for (SoundEntry& e : sound_table) e.object = create_sound_object(module, e.name, 1, e.storage);
}

// Buffers go before the device that created them, and the cleared pointers make a repeated call
// harmless.
void release_sounds() {
    for (SoundEntry& e : sound_table) {
        if (e.object) release_sound_object(*e.object);
        e.object = nullptr;
    }
    if (audio_device) audio_device_release(audio_device);
    audio_device = nullptr;
}

void play_sound(ApuSound sound, bool looping) {
    SoundObject* o = sound < sound_count ? sound_table[sound].object : nullptr;
    if (!audio_device || !o) return;
    // With several buffers, a repeated looping call would start another loop on the next buffer,
    // so looping needs exactly one.
    if (looping && o->buffer_count != 1) return;
    uint32_t status = 0;
    AudioBuffer* b = o->buffers[o->current];
    if (!b || audio_buffer_get_status(b, &status) != AUDIO_OK) return;
    if (status & AUDIO_STATUS_PLAYING) {
        // A sound with one buffer, as load_sounds makes them, plays on undisturbed when asked to
        // start again.
        if (o->buffer_count < 2) return;
        // Takes the buffers in turn: with 3 of them, index 2 is followed by 0. If the next one is
        // still playing too, it is cut off and restarted from the beginning.
        o->current = (o->current + 1) % o->buffer_count;
        b = o->buffers[o->current];
        if (!b || audio_buffer_get_status(b, &status) != AUDIO_OK) return;
        if (status & AUDIO_STATUS_PLAYING) {
            audio_buffer_stop(b);
            audio_buffer_set_position(b, 0);
        }
    }
    if (status & AUDIO_STATUS_BUFFER_LOST) {
        // Restoring brings back the memory but not the samples, so they are copied in again before
        // playing.
        if (audio_buffer_restore(b) != AUDIO_OK || !fill_buffer(b, *o)) return;
    }
    audio_buffer_play(b, 0, 0, looping ? AUDIO_PLAY_LOOPING : 0);
}

// Stops and rewinds every buffer, not just the current one, because earlier ones may still be
// playing.
void stop_sound(ApuSound sound) {
    SoundObject* o = sound < sound_count ? sound_table[sound].object : nullptr;
    if (!audio_device || !o) return;
    for (uint32_t i = 0; i < o->buffer_count; ++i)
        if (o->buffers[i]) {
            audio_buffer_stop(o->buffers[i]);
            audio_buffer_set_position(o->buffers[i], 0);
        }
}

}  // namespace quorin_apu
