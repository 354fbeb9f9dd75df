#include "host/runtime/marker_tones.h"

#include <cmath>
#include <vector>

#include "host/sound/sound_host.h"

namespace host {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double tone_amplitude = 6000;
constexpr int outer = 1, inner = 3;

// One keying period of a marker's tone: its pitch and the on and off times
// (milliseconds) of its elements in turn.
struct Keying {
    double hertz;
    std::vector<int> on_off_ms;
};

const Keying keyings[] = {
    {400, {375, 125}},                 // outer: two dashes a second
    {1300, {375, 125, 125, 125}},      // middle: dash, dot
    {3000, {83, 84}},                  // inner: six dots a second
};

sound::VoiceId make_voice(const Keying& k) {
    std::vector<int16_t> samples;
    bool on = true;
    for (int ms : k.on_off_ms) {
        const size_t n = static_cast<size_t>(ms) * sound::mix_rate / 1000;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(samples.size()) / sound::mix_rate;
            samples.push_back(on ? static_cast<int16_t>(tone_amplitude * std::sin(2 * pi * k.hertz * t)) : 0);
        }
        on = !on;
    }
    return sound::add_voice(sound::cockpit_mixer(), samples.data(), samples.size(), sound::mix_rate, 1);
}

}  // namespace

const char* marker_tone_name(int marker) {
    static const char* const names[] = {"none", "outer", "middle", "inner"};
    return marker >= 0 && marker <= inner ? names[marker] : "none";
}

bool sound_marker(MarkerTones& t, int marker) {
    if (marker < outer || marker > inner) marker = 0;
    if (marker == t.sounding) return false;
    sound::Mixer& mixer = sound::cockpit_mixer();
    if (t.sounding) {
        sound::stop_voice(mixer, t.voices[t.sounding - 1]);
        sound::rewind_voice(mixer, t.voices[t.sounding - 1]);
    }
    t.sounding = marker;
    if (marker) {
        sound::VoiceId& v = t.voices[marker - 1];
        if (v == 0 || mixer.voices.count(v) == 0) v = make_voice(keyings[marker - 1]);
        sound::start_voice(mixer, v, true);
    }
    return true;
}

}  // namespace host
