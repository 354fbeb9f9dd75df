/*
 * Resamples voices to the output rate with 32.32 fixed-point positions and sums them into clipped
 * 16-bit stereo. While a voice plays, its position moves by its step, computed in add_voice, for
 * each output frame. render reads a frame with sample_at and then calls advance, which wraps a
 * looping voice or stops and rewinds one played once; skip reaches the same state in one jump.
 * Reading relies on the position staying below the end of the samples, so code that moves a
 * position must wrap or reset it.
 */
#include "host/sound/mixer.h"

#include <algorithm>

namespace host::sound {

namespace {

constexpr int fraction_bits = 32;
constexpr uint64_t one_frame = uint64_t{1} << fraction_bits;
constexpr uint64_t fraction_mask = one_frame - 1;
constexpr size_t block_frames = 512;            // frames summed per pass

Voice* find(Mixer& m, VoiceId v) {
    auto it = m.voices.find(v);
    return it == m.voices.end() ? nullptr : &it->second;
}

// One output frame of `v` at its position, by linear interpolation; the frame
// after the last is the first again when looping, so a loop has no seam.
// `frames` is v.pcm.frames(), which the caller reads once per block.
void sample_at(const Voice& v, size_t frames, int32_t out[mix_channels]) {
    const size_t i = static_cast<size_t>(v.position >> fraction_bits);
    const size_t next = i + 1 < frames ? i + 1 : (v.loop ? 0 : i);
    const int64_t fraction = static_cast<int64_t>(v.position & fraction_mask);
    for (uint16_t c = 0; c < mix_channels; ++c) {
        const uint16_t source = v.pcm.channels == 1 ? 0 : c;
        const int64_t a = v.pcm.samples[i * v.pcm.channels + source];
        const int64_t b = v.pcm.samples[next * v.pcm.channels + source];
        // Halfway between 100 and 200 gives 150. The product needs 64 bits: a difference of up to
        // 65535 times a 32-bit fraction does not fit in 32.
        out[c] = static_cast<int32_t>(a + (((b - a) * fraction) >> fraction_bits));
    }
}

void advance(Voice& v, size_t frames) {
    const uint64_t end = static_cast<uint64_t>(frames) << fraction_bits;
    v.position += v.step;
    if (v.position < end) return;
    if (v.loop) {
        // The remainder keeps the overshoot: with 100 frames, 100.25 becomes 0.25, so the loop
        // stays in time.
        v.position %= end;
    } else {
        v.playing = false;
        v.position = 0;
    }
}

}  // namespace

VoiceId add_voice(Mixer& m, Pcm pcm) {
    if (pcm.rate == 0 || (pcm.channels != 1 && pcm.channels != 2) || pcm.frames() == 0) return 0;
    pcm.samples.resize(pcm.frames() * pcm.channels);
    const VoiceId id = m.next_id++;
    Voice& v = m.voices[id];
    // Adding half of mix_rate rounds to the nearest step; a 22050 Hz source gets exactly 0.5, or 1
    // << 31.
    v.step = ((static_cast<uint64_t>(pcm.rate) << fraction_bits) + mix_rate / 2) / mix_rate;
    v.pcm = std::move(pcm);
    return id;
}

VoiceId add_voice(Mixer& m, const int16_t* samples, size_t frames, uint32_t rate, uint16_t channels) {
    if (!samples) return 0;
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.samples.assign(samples, samples + frames * channels);
    return add_voice(m, std::move(pcm));
}

void remove_voice(Mixer& m, VoiceId v) { m.voices.erase(v); }

void start_voice(Mixer& m, VoiceId v, bool loop) {
    if (Voice* voice = find(m, v)) {
        voice->playing = true;
        voice->loop = loop;
    }
}

void stop_voice(Mixer& m, VoiceId v) {
    if (Voice* voice = find(m, v)) voice->playing = false;
}

void rewind_voice(Mixer& m, VoiceId v) {
    if (Voice* voice = find(m, v)) voice->position = 0;
}

bool voice_playing(const Mixer& m, VoiceId v) {
    auto it = m.voices.find(v);
    return it != m.voices.end() && it->second.playing;
}

void render(Mixer& m, int16_t* out, size_t frames, std::vector<VoiceId>* ended) {
    int32_t sum[block_frames * mix_channels];
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(block_frames, frames - done);
        std::fill(sum, sum + n * mix_channels, 0);
        for (auto& [id, v] : m.voices) {
            if (!v.playing) continue;
            const size_t voice_frames = v.pcm.frames();
            // A voice that ends inside the block adds nothing to the rest of it.
            for (size_t f = 0; f < n && v.playing; ++f) {
                int32_t s[mix_channels];
                sample_at(v, voice_frames, s);
                for (uint16_t c = 0; c < mix_channels; ++c) sum[f * mix_channels + c] += s[c];
                advance(v, voice_frames);
            }
            if (!v.playing && ended) ended->push_back(id);
        }
        // Clipping waits for the full sum: 30000 + 10000 - 15000 gives 25000, whereas clipping
        // after each voice would give 17767.
        for (size_t i = 0; i < n * mix_channels; ++i)
            out[done * mix_channels + i] = static_cast<int16_t>(std::clamp(sum[i], int32_t{INT16_MIN}, int32_t{INT16_MAX}));
        done += n;
    }
}

void skip(Mixer& m, size_t frames, std::vector<VoiceId>* ended) {
    for (auto& [id, v] : m.voices) {
        if (!v.playing) continue;
        const uint64_t end = static_cast<uint64_t>(v.pcm.frames()) << fraction_bits;
        // One multiplication and one modulo land where repeated calls to advance would, so the two
        // must change together.
        v.position += v.step * frames;
        if (v.position < end) continue;
        if (v.loop) {
            v.position %= end;
        } else {
            v.playing = false;
            v.position = 0;
            if (ended) ended->push_back(id);
        }
    }
}

}  // namespace host::sound
