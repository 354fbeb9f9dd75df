// The audio-buffer operations on the cockpit mixer. A buffer holds its bytes
// as the plug-in wrote them (shared with its duplicates) and plays them as a
// mixer voice built when it is filled.
#define AUDIO_BUFFERS_BUILD
#include "sim/audio_buffers.h"

#include <algorithm>
#include <memory>
#include <set>

#include "host/sound/audio_buffers.h"
#include "host/sound/sound_host.h"

// Hands out devices, buffers and 3D interfaces as raw pointers and keeps each in a set of live
// objects, so every call first looks its pointer up there and refuses one already released. A new
// buffer is only zeroed bytes: lock gives pointers into them, unlock converts them into a mixer
// voice, and only then can play, stop and set-position act on sound. A duplicate shares the bytes
// but gets its own voice at once. Reference counts decide when a buffer goes, and state changes
// are recorded as events and passed to a listener.
struct AudioDevice {
    uint32_t refs = 1;
};

struct AudioBuffer {
    uint32_t number = 0;
    uint32_t refs = 1;
    AudioWaveFormat format{};
    std::shared_ptr<std::vector<uint8_t>> bytes;  // shared with duplicates
    // 0 while there is nothing to play: before the first unlock, after a loss, or when the bytes
    // hold no whole frame.
    host::sound::VoiceId voice = 0;
    bool lost = false;
};

struct AudioBuffer3D {
    AudioBuffer* buffer = nullptr;
};

namespace host::sound {

namespace {

constexpr uint32_t bits_8 = 8;
constexpr uint32_t bits_16 = 16;
constexpr int unsigned_8_bit_zero = 128;
constexpr int mixer_fraction_bits = 32;  // mixer positions are frames in 32.32 fixed point

struct Buffers {
    AudioFaults faults;
    // Counts up and is never reset, so a number in an old event cannot come to mean a newer
    // buffer.
    uint32_t next_number = 1;
    std::set<AudioDevice*> devices;
    std::set<AudioBuffer*> buffers;
    std::set<AudioBuffer3D*> interfaces_3d;
    std::vector<BufferEvent> events;
    std::function<void(const BufferEvent&)> listener;
};

Buffers& state() {
    static Buffers b;
    return b;
}

// The listener gets a reference into the stored list, so it must not clear the list or cause
// another event while it still reads the one it was given.
void record(BufferEvent e) {
    Buffers& s = state();
    s.events.push_back(e);
    if (s.listener) s.listener(s.events.back());
}

BufferEvent described(BufferEvent::Kind kind, const AudioBuffer& b) {
    BufferEvent e{kind, b.number};
    e.rate = b.format.samples_per_sec;
    e.channels = b.format.channels;
    e.bits = b.format.bits_per_sample;
    e.bytes = static_cast<uint32_t>(b.bytes->size());
    return e;
}

// Looks up the pointer's value without reading through it, so a pointer to a deleted object can be
// tested.
bool live(AudioDevice* d) { return d && state().devices.count(d); }
bool live(AudioBuffer* b) { return b && state().buffers.count(b); }

// Whether the mixer can play this format.
bool playable(const AudioWaveFormat& f) {
    // The block-align test also guarantees a divisor above zero for the frame arithmetic
    // elsewhere: 16-bit stereo must give 2 * 16 / 8 = 4.
    return f.format_tag == AUDIO_FORMAT_PCM && (f.channels == 1 || f.channels == 2) && f.samples_per_sec > 0 &&
           (f.bits_per_sample == bits_8 || f.bits_per_sample == bits_16) &&
           f.block_align == f.channels * f.bits_per_sample / 8;
}

// Rebuilds the buffer's voice from its bytes, keeping nothing of the old one.
void rebuild_voice(AudioBuffer& b) {
    // The voice takes its own converted copy of the samples, so bytes written later are not heard
    // until the next rebuild. The new voice is stopped at its first frame, even if the old one was
    // playing.
    Mixer& m = cockpit_mixer();
    if (b.voice) remove_voice(m, b.voice);
    b.voice = 0;
    const std::vector<uint8_t>& bytes = *b.bytes;
    Pcm pcm;
    pcm.rate = b.format.samples_per_sec;
    pcm.channels = b.format.channels;
    // Bytes after the last whole frame are dropped: 10 bytes at 4 per frame give 2 frames, so 4
    // stereo samples.
    const size_t frames = bytes.size() / b.format.block_align;
    pcm.samples.resize(frames * pcm.channels);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. 16-bit samples are read low byte first: 0x34, 0x12 gives 0x1234.
        if (b.format.bits_per_sample == bits_8)
            pcm.samples[i] = static_cast<int16_t>((bytes[i] - unsigned_8_bit_zero) * 256);
        else
            pcm.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    b.voice = add_voice(m, std::move(pcm));
}

AudioBuffer* new_buffer(const AudioWaveFormat& format, std::shared_ptr<std::vector<uint8_t>> bytes) {
    auto* b = new AudioBuffer;
    b->number = state().next_number++;
    b->format = format;
    b->bytes = std::move(bytes);
    state().buffers.insert(b);
    return b;
}

void destroy(AudioBuffer* b) {
    if (b->voice) remove_voice(cockpit_mixer(), b->voice);
    // Recorded while the buffer is still in the set, so a listener that counts live objects at
    // this event still counts this one.
    record({BufferEvent::release, b->number});
    state().buffers.erase(b);
    delete b;
}

// Returns the references left; at 0 the buffer is already deleted and the caller must not touch
// it.
uint32_t drop_reference(AudioBuffer* b) {
    if (--b->refs > 0) return b->refs;
    destroy(b);
    return 0;
}

}  // namespace

// Replaces all the switches together. They are read at each call, so objects already made stay as
// they are.
void set_audio_faults(const AudioFaults& faults) { state().faults = faults; }

void lose_audio_buffers() {
    for (AudioBuffer* b : state().buffers) {
        if (b->voice) remove_voice(cockpit_mixer(), b->voice);
        b->voice = 0;
        // The size stays the same, so offsets remain valid after a restore. Bytes shared by
        // duplicates are simply zeroed more than once.
        std::fill(b->bytes->begin(), b->bytes->end(), 0);
        b->lost = true;
    }
}

const char* kind_name(BufferEvent::Kind kind) {
    switch (kind) {
        case BufferEvent::create: return "create";
        case BufferEvent::duplicate: return "duplicate";
        case BufferEvent::fill: return "fill";
        case BufferEvent::start: return "start";
        case BufferEvent::stop: return "stop";
        case BufferEvent::rewind: return "rewind";
        case BufferEvent::release: return "release";
    }
    return "?";
}

const std::vector<BufferEvent>& buffer_events() { return state().events; }
void clear_buffer_events() { state().events.clear(); }
void set_buffer_listener(std::function<void(const BufferEvent&)> listener) { state().listener = std::move(listener); }

std::vector<PlayingBuffer> playing_buffers() {
    std::vector<PlayingBuffer> out;
    for (AudioBuffer* b : state().buffers)
        if (b->voice && voice_playing(cockpit_mixer(), b->voice)) {
            // The start kind is arbitrary here; the event only serves to carry the format and
            // size.
            const BufferEvent e = described(BufferEvent::start, *b);
            out.push_back({b->number, cockpit_mixer().voices.at(b->voice).loop, e.rate, e.channels, e.bits, e.bytes});
        }
    // The set is ordered by address, which can differ between runs; sorting by number gives
    // creation order.
    std::sort(out.begin(), out.end(), [](const PlayingBuffer& a, const PlayingBuffer& b) { return a.buffer < b.buffer; });
    return out;
}

bool buffer_holds(uint32_t buffer, const Pcm& pcm) {
    for (const AudioBuffer* b : state().buffers) {
        if (b->number != buffer) continue;
        if (b->lost || b->format.samples_per_sec != pcm.rate || b->format.channels != pcm.channels ||
            b->format.block_align == 0)
            return false;
        const std::vector<uint8_t>& bytes = *b->bytes;
        // Divides before multiplying so that a partial last frame is left out, matching the sample
        // count of the voice.
        const size_t samples = bytes.size() / b->format.block_align * b->format.channels;
        if (samples != pcm.samples.size()) return false;
        for (size_t i = 0; i < samples; ++i) {
            // Must stay the same conversion as in rebuild_voice, or a buffer would no longer match
            // the samples it plays.
            const int16_t v = b->format.bits_per_sample == bits_8
                                  ? static_cast<int16_t>((bytes[i] - unsigned_8_bit_zero) * 256)
                                  : static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            if (v != pcm.samples[i]) return false;
        }
        return true;
    }
    return false;
}

AudioObjects live_audio_objects() {
    const Buffers& s = state();
    return {static_cast<uint32_t>(s.devices.size()), static_cast<uint32_t>(s.buffers.size()),
            static_cast<uint32_t>(s.interfaces_3d.size())};
}

}  // namespace host::sound

using namespace host::sound;

AudioResult SIM_CALL audio_device_create(AudioDevice** device) {
    if (!device) return AUDIO_FAILED;
    *device = nullptr;
    if (state().faults.no_device) return AUDIO_FAILED;
    *device = new AudioDevice;
    state().devices.insert(*device);
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_device_set_cooperative_level(AudioDevice* device, void*, uint32_t level) {
    if (!live(device) || level != AUDIO_COOPERATIVE_NORMAL || state().faults.no_cooperative_level) return AUDIO_FAILED;
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_device_create_buffer(AudioDevice* device, const AudioBufferDesc* desc, AudioBuffer** buffer) {
    if (!buffer) return AUDIO_FAILED;
    *buffer = nullptr;
    // A larger descriptor size is accepted, a smaller one is not. All checks come before
    // new_buffer, so a refused call uses up no number.
    if (!live(device) || !desc || desc->size < sizeof(AudioBufferDesc) || !desc->format || desc->buffer_bytes == 0 ||
        !playable(*desc->format) || state().faults.no_buffers)
        return AUDIO_FAILED;
    *buffer = new_buffer(*desc->format, std::make_shared<std::vector<uint8_t>>(desc->buffer_bytes));
    record(described(BufferEvent::create, **buffer));
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_device_duplicate_buffer(AudioDevice* device, AudioBuffer* original, AudioBuffer** duplicate) {
    if (!duplicate) return AUDIO_FAILED;
    *duplicate = nullptr;
    // A lost original is refused because its samples have been zeroed.
    if (!live(device) || !live(original) || original->lost || state().faults.no_duplicates) return AUDIO_FAILED;
    // Shared ownership of the bytes lets either buffer be released first.
    AudioBuffer* b = new_buffer(original->format, original->bytes);
    rebuild_voice(*b);
    *duplicate = b;
    record(described(BufferEvent::duplicate, *b));
    return AUDIO_OK;
}

uint32_t SIM_CALL audio_device_release(AudioDevice* device) {
    if (!live(device)) return 0;
    // Buffers hold no pointer to their device, so they live on and keep playing after its last
    // release.
    if (--device->refs > 0) return device->refs;
    state().devices.erase(device);
    delete device;
    return 0;
}

AudioResult SIM_CALL audio_buffer_query_3d(AudioBuffer* buffer, AudioBuffer3D** buffer_3d) {
    if (!buffer_3d) return AUDIO_FAILED;
    *buffer_3d = nullptr;
    if (!live(buffer)) return AUDIO_FAILED;
    if (state().faults.no_3d) return AUDIO_NO_INTERFACE;
    *buffer_3d = new AudioBuffer3D{buffer};
    // The interface holds a reference to its buffer, so the buffer outlives its own release until
    // the interface goes too.
    ++buffer->refs;
    state().interfaces_3d.insert(*buffer_3d);
    return AUDIO_OK;
}

uint32_t SIM_CALL audio_buffer_3d_release(AudioBuffer3D* buffer_3d) {
    if (!buffer_3d || !state().interfaces_3d.count(buffer_3d)) return 0;
    // Taken out before the delete because the reference is dropped afterwards. The result is the
    // buffer's remaining count, not the interface's.
    AudioBuffer* b = buffer_3d->buffer;
    state().interfaces_3d.erase(buffer_3d);
    delete buffer_3d;
    return live(b) ? drop_reference(b) : 0;
}

AudioResult SIM_CALL audio_buffer_lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part_1,
                                       uint32_t* bytes_1, void** part_2, uint32_t* bytes_2, uint32_t) {
    // The outputs are cleared before any other check, so a failed lock leaves the caller with null
    // pointers and zero lengths.
    if (!part_1 || !bytes_1) return AUDIO_FAILED;
    *part_1 = nullptr;
    *bytes_1 = 0;
    if (part_2) *part_2 = nullptr;
    if (bytes_2) *bytes_2 = 0;
    if (!live(buffer) || state().faults.no_lock) return AUDIO_FAILED;
    if (buffer->lost) return AUDIO_BUFFER_LOST;
    std::vector<uint8_t>& data = *buffer->bytes;
    if (offset >= data.size() || bytes == 0 || bytes > data.size()) return AUDIO_FAILED;
    // The range wraps round the end of the buffer: with 100 bytes, offset 80 and 30 wanted, the
    // first part is 20 bytes from 80 and the second is 10 from the start. A caller that gives no
    // second part is refused when the range wraps.
    const uint32_t first = std::min<uint32_t>(bytes, static_cast<uint32_t>(data.size()) - offset);
    const uint32_t wrapped = bytes - first;
    if (wrapped > 0 && (!part_2 || !bytes_2)) return AUDIO_FAILED;
    *part_1 = data.data() + offset;
    *bytes_1 = first;
    if (wrapped > 0) {
        *part_2 = data.data();
        *bytes_2 = wrapped;
    }
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_unlock(AudioBuffer* buffer, void*, uint32_t bytes_1, void*, uint32_t bytes_2) {
    if (!live(buffer) || buffer->lost) return AUDIO_FAILED;
    // The whole voice is built again however little was locked, and it stands stopped at the
    // start.
    rebuild_voice(*buffer);
    BufferEvent e{BufferEvent::fill, buffer->number};
    // These are the lengths the caller reports, not a measure of what changed.
    e.bytes = bytes_1 + bytes_2;
    record(e);
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_get_status(AudioBuffer* buffer, uint32_t* status) {
    if (!status) return AUDIO_FAILED;
    *status = 0;
    if (!live(buffer)) return AUDIO_FAILED;
    if (buffer->lost) {
        *status = AUDIO_STATUS_BUFFER_LOST;
    } else if (buffer->voice && voice_playing(cockpit_mixer(), buffer->voice)) {
        *status = AUDIO_STATUS_PLAYING;
        if (cockpit_mixer().voices.at(buffer->voice).loop) *status |= AUDIO_STATUS_LOOPING;
    }
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_restore(AudioBuffer* buffer) {
    if (!live(buffer)) return AUDIO_FAILED;
    // Only the flag is cleared: the bytes are still zero and there is no voice, so play fails
    // until an unlock builds one.
    buffer->lost = false;
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_play(AudioBuffer* buffer, uint32_t, uint32_t, uint32_t flags) {
    if (!live(buffer)) return AUDIO_FAILED;
    if (buffer->lost) return AUDIO_BUFFER_LOST;
    if (!buffer->voice) return AUDIO_FAILED;
    const bool loop = (flags & AUDIO_PLAY_LOOPING) != 0;
    // Read before the start, since afterwards the voice plays in either case. Playing a buffer
    // that already plays can change its looping but records no event.
    const bool was_playing = voice_playing(cockpit_mixer(), buffer->voice);
    start_voice(cockpit_mixer(), buffer->voice, loop);
    if (!was_playing) {
        BufferEvent e = described(BufferEvent::start, *buffer);
        e.loop = loop;
        record(e);
    }
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_stop(AudioBuffer* buffer) {
    if (!live(buffer)) return AUDIO_FAILED;
    if (buffer->voice && voice_playing(cockpit_mixer(), buffer->voice)) {
        // The position is kept, so the next play continues from here unless the position is set
        // first.
        stop_voice(cockpit_mixer(), buffer->voice);
        record({BufferEvent::stop, buffer->number});
    }
    return AUDIO_OK;
}

AudioResult SIM_CALL audio_buffer_set_position(AudioBuffer* buffer, uint32_t position) {
    if (!live(buffer) || position >= buffer->bytes->size()) return AUDIO_FAILED;
    if (!buffer->voice) return AUDIO_OK;
    Voice& v = cockpit_mixer().voices.at(buffer->voice);
    // The byte position is rounded down to a whole frame and widened before the shift: byte 10 at
    // 4 bytes per frame is frame 2, stored as 2 << 32.
    const uint64_t at = static_cast<uint64_t>(position / buffer->format.block_align) << mixer_fraction_bits;
    // No rewind is recorded when the voice already stands exactly there, as after a fresh fill set
    // to 0.
    if (v.position == at) return AUDIO_OK;
    v.position = at;
    BufferEvent e{BufferEvent::rewind, buffer->number};
    e.bytes = position;
    record(e);
    return AUDIO_OK;
}

uint32_t SIM_CALL audio_buffer_release(AudioBuffer* buffer) {
    if (!live(buffer)) return 0;
    return drop_reference(buffer);
}
