// The mixer: known samples in, the expected 44.1 kHz stereo samples out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/sound/mixer.h"

namespace {

using namespace host::sound;

// Feeds small hand-made sample arrays to a Mixer and compares the interleaved stereo output with
// values worked out by hand. A voice is added, started, and then moved on by render or skip, so
// the tests read positions off the samples or off the voice itself. This helper fills its buffer
// with 12345 first, so silence in the result shows that render wrote the zeros and did not leave
// the buffer alone.
std::vector<int16_t> render_frames(Mixer& m, size_t frames) {
    std::vector<int16_t> out(frames * mix_channels, 12345);
    render(m, out.data(), frames);
    return out;
}

struct Known {
    const char* what;
    uint32_t rate;
    uint16_t channels;
    std::vector<int16_t> in;
    std::vector<int16_t> out;  // interleaved left, right
};

// GoogleTest prints a parameter through this overload, so a failure shows the case's name.
void PrintTo(const Known& k, std::ostream* os) { *os << k.what; }

class KnownSamples : public ::testing::TestWithParam<Known> {};

TEST_P(KnownSamples, GiveTheExpectedMix) {
    const Known& k = GetParam();
    Mixer m;
    // add_voice takes a count of frames, not samples: four stereo samples are two frames.
    const VoiceId v = add_voice(m, k.in.data(), k.in.size() / k.channels, k.rate, k.channels);
    ASSERT_NE(v, 0u);
    start_voice(m, v, false);
    // The expected output sets how long to render. The trailing zeros in each case check that the
    // voice falls silent once its input is used up.
    EXPECT_EQ(render_frames(m, k.out.size() / mix_channels), k.out);
}

// At half rate the position moves half an input frame per output frame, so four inputs give eight
// outputs. The last halfway point has no following sample and holds 2000. At double rate the
// position moves two frames, so 10, 30 and 50 are heard and the frames between are passed over.
INSTANTIATE_TEST_SUITE_P(
    MixRates, KnownSamples,
    ::testing::Values(
        Known{"mono_at_the_mix_rate_goes_to_both_sides", 44100, 1, {100, -200, 300}, {100, 100, -200, -200, 300, 300, 0, 0}},
        Known{"stereo_keeps_its_sides", 44100, 2, {1, 2, 3, 4}, {1, 2, 3, 4, 0, 0}},
        // Half the rate: every other output frame lies halfway between two input frames.
        Known{"half_rate_interpolates", 22050, 1, {0, 1000, -1000, 2000}, {0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, 500, 500, 2000, 2000, 2000, 2000, 0, 0}},
        Known{"double_rate_skips", 88200, 1, {10, 20, 30, 40, 50, 60}, {10, 10, 30, 30, 50, 50, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SoundMixer, SumsVoicesAndClipsAtFullScale) {
    Mixer m;
    // Added to the other voice, the first two samples reach 60000 and -60000 and are clipped to
    // 32767 and -32768. The third gives 1000 - 3000 = -2000, which shows that sums within range
    // are left as they are.
    const int16_t loud[] = {30000, -30000, 1000};
    const int16_t other[] = {30000, -30000, -3000};
    start_voice(m, add_voice(m, loud, 3, mix_rate, 1), false);
    start_voice(m, add_voice(m, other, 3, mix_rate, 1), false);
    EXPECT_EQ(render_frames(m, 3), (std::vector<int16_t>{32767, 32767, -32768, -32768, -2000, -2000}));
}

TEST(SoundMixer, AOneShotStopsAndRewindsAtItsEnd) {
    Mixer m;
    const int16_t s[] = {7, 8};
    const VoiceId v = add_voice(m, s, 2, mix_rate, 1);
    start_voice(m, v, false);
    render_frames(m, 2);
    EXPECT_FALSE(voice_playing(m, v));
    EXPECT_EQ(render_frames(m, 1), (std::vector<int16_t>{0, 0}));
    // No rewind_voice comes before this start; hearing 7 again shows that the voice went back by
    // itself when it ended.
    start_voice(m, v, false);
    EXPECT_EQ(render_frames(m, 1), (std::vector<int16_t>{7, 7}));
}

TEST(SoundMixer, StopHoldsThePositionAndRewindGoesBack) {
    Mixer m;
    const int16_t s[] = {1, 2, 3, 4};
    const VoiceId v = add_voice(m, s, 4, mix_rate, 1);
    start_voice(m, v, true);
    render_frames(m, 1);
    stop_voice(m, v);
    EXPECT_EQ(render_frames(m, 1), (std::vector<int16_t>{0, 0}));
    start_voice(m, v, true);
    // One frame was heard before the stop and the silent render did not move the voice, so it
    // resumes at 2.
    EXPECT_EQ(render_frames(m, 1), (std::vector<int16_t>{2, 2}));
    // Rewinding a playing voice does not stop it. Five frames of the four-frame loop then give 1,
    // 2, 3, 4 and wrap to 1.
    rewind_voice(m, v);
    EXPECT_EQ(render_frames(m, 5), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 4, 4, 1, 1}));
    EXPECT_TRUE(voice_playing(m, v));
}

TEST(SoundMixer, RefusesVoicesItCannotPlay) {
    Mixer m;
    const int16_t s[] = {1, 2, 3};
    // The refusals in turn are no frames, a rate of 0, three channels and a null pointer. Each
    // returns 0, which is never a valid voice here, and leaves no entry behind.
    EXPECT_EQ(add_voice(m, s, 0, mix_rate, 1), 0u);
    EXPECT_EQ(add_voice(m, s, 1, 0, 1), 0u);
    EXPECT_EQ(add_voice(m, s, 1, mix_rate, 3), 0u);
    EXPECT_EQ(add_voice(m, nullptr, 1, mix_rate, 1), 0u);
    EXPECT_TRUE(m.voices.empty());
    // Unknown voices are ignored.
    start_voice(m, 99, true);
    EXPECT_FALSE(voice_playing(m, 99));
}

// A loop of whole cycles at 22.05 kHz, played for three seconds, follows the
// ideal 44.1 kHz sine across every seam within the error of interpolation.
TEST(SoundMixer, ALoopOfWholeCyclesHasNoSeam) {
    constexpr uint32_t rate = 22050;
    constexpr double hz = 400, amplitude = 10000;
    // With these numbers the estimate is 10000 * (pi * 400 / 22050)^2 / 2, about 16, so 40 leaves
    // room for rounding to whole samples.
    constexpr double interpolation_error = 40;  // about amplitude * (pi hz / rate)^2 / 2, with margin
    // One second at 400 Hz holds exactly 400 cycles, so the sample after the last would equal the
    // first and the loop can join without a jump.
    std::vector<int16_t> cycle(rate);
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    Mixer m;
    const VoiceId v = add_voice(m, cycle.data(), cycle.size(), rate, 1);
    start_voice(m, v, true);
    // Three seconds take playback past the end of the one-second loop, so a drift or jump at a
    // seam would show up as a growing error.
    const size_t frames = 3 * mix_rate;
    const std::vector<int16_t> out = render_frames(m, frames);
    double worst = 0;
    for (size_t n = 0; n < frames; ++n) {
        const double ideal = amplitude * std::sin(2 * std::numbers::pi * hz * n / mix_rate);
        worst = std::max(worst, std::abs(out[n * mix_channels] - ideal));
        ASSERT_EQ(out[n * mix_channels], out[n * mix_channels + 1]);
    }
    EXPECT_LT(worst, interpolation_error);
    EXPECT_TRUE(voice_playing(m, v));
}

}  // namespace

namespace {

// Skipping without mixing leaves every voice where mixing would have: the
// same position inside a loop, the same end of a sound played once.
TEST(SoundMixer, SkipMovesVoicesExactlyAsRenderDoes) {
    // The step sizes are chosen to meet the ends: 1000 frames at 22050 Hz last 2000 output frames,
    // so 300 + 1700 finishes exactly and the 5 after it act on an ended voice. The seven-frame
    // loop at 11025 Hz lasts 28 output frames and wraps many times within one call of 2450.
    struct Case {
        uint32_t rate;
        bool loop;
        size_t voice_frames;
        std::vector<size_t> steps;  // output frames per call
    } cases[] = {
        {22050, true, 1000, {2450, 2450, 2450}},  {22050, false, 1000, {300, 1700, 5}},
        {44100, true, 2450, {2450, 2450}},        {44100, false, 2450, {2449, 1, 1}},
        {11025, true, 7, {1, 2, 3, 1000, 2450}},  {48000, false, 5000, {2450, 2450, 2450}},
    };
    for (const Case& c : cases) {
        // The values do not matter, as only positions and playing states are compared.
        const std::vector<int16_t> samples(c.voice_frames, 100);
        Mixer rendered, skipped;
        const VoiceId a = add_voice(rendered, samples.data(), c.voice_frames, c.rate, 1);
        const VoiceId b = add_voice(skipped, samples.data(), c.voice_frames, c.rate, 1);
        start_voice(rendered, a, c.loop);
        start_voice(skipped, b, c.loop);
        for (size_t n : c.steps) {
            render_frames(rendered, n);
            skip(skipped, n);
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, loop " << c.loop << ", " << n << " frames");
            // Compared after each step and not just at the end, so a difference is caught at the
            // call that causes it.
            EXPECT_EQ(rendered.voices.at(a).position, skipped.voices.at(b).position);
            EXPECT_EQ(voice_playing(rendered, a), voice_playing(skipped, b));
        }
    }
}

}  // namespace
