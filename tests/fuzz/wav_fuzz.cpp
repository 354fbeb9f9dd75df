// Feeds arbitrary bytes to the WAV reader; whatever it accepts must be a
// playable sound, and the mixer must play a little of it.
#include <cstdlib>

#include "tests/fuzz/fuzz_checks.h"

#include "host/sound/mixer.h"
#include "host/sound/wav.h"

namespace {

constexpr size_t frames_rendered = 300;

using fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::sound::Pcm pcm;
    std::string error;
    if (!host::sound::parse_wav(data, size, pcm, error)) {
        require(!error.empty() && pcm.samples.empty());
        return 0;
    }
    require(pcm.rate > 0 && (pcm.channels == 1 || pcm.channels == 2));
    require(!pcm.samples.empty() && pcm.samples.size() % pcm.channels == 0);
    require(pcm.samples.size() <= size);  // every sample took at least one byte
    host::sound::Mixer m;
    const host::sound::VoiceId v = host::sound::add_voice(m, std::move(pcm));
    require(v != 0);
    host::sound::start_voice(m, v, size % 2 == 0);
    int16_t out[frames_rendered * host::sound::mix_channels];
    host::sound::render(m, out, frames_rendered);
    return 0;
}
