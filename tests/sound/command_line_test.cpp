// panelhost run --audio: the WAV it writes lasts frames / 18 s and sounds
// where the trace says a sound started.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "host/sound/mixer.h"
#include "host/sound/wav.h"
#include "tests/support/command.h"

namespace {

using command::run;

// Runs the panelhost program and judges it by its exit status, its output and the files it leaves.
// The first test turns the sound starts in the trace into positions in the mix and looks for
// non-zero samples there, so trace and WAV must agree on time. The second checks how bad paths are
// refused. Ninety frames at 18 a second give the 5.00 s expected in the output.
constexpr uint64_t frames = 90;
constexpr size_t mix_per_frame = host::sound::mix_rate / 18;

TEST(CommandLineAudio, TheMixLastsTheRunAndSoundsWhereTheTraceSays) {
    const std::string wav = testing::TempDir() + "/run_audio.wav", trace = testing::TempDir() + "/run_audio.jsonl";
    const command::Result r = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames " +
                          std::to_string(frames) + " --audio " + wav + " --trace " + trace);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("audio: " + wav + ", 5.00 s"), std::string::npos) << r.out;

    host::sound::Pcm mix;
    std::string error;
    ASSERT_TRUE(host::sound::read_wav_file(wav, mix, error)) << error;
    EXPECT_EQ(mix.rate, host::sound::mix_rate);
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(mix.frames(), frames * mix_per_frame);

    std::ifstream in(trace);
    // Matches only when the keys come in this order from the start of the line; with another order
    // no start would be counted and the test would fail.
    const std::regex start(R"re(^\{"frame":(\d+),"kind":"sound","action":"start","name":"([^"]+)")re");
    int starts = 0;
    uint64_t first = frames;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, start)) continue;
        const uint64_t f = std::stoull(m[1]);
        // The mix has no samples for frame 90 or later, so the range below would run past its end.
        if (f >= frames) continue;
        ++starts;
        first = std::min(first, f);
        // The two channels are interleaved, so each frame spans mix_per_frame * 2 values: frame 3
        // begins at index 6 * mix_per_frame.
        const auto from = mix.samples.begin() + static_cast<std::ptrdiff_t>(f * mix_per_frame * 2);
        EXPECT_TRUE(std::any_of(from, from + mix_per_frame * 2, [](int16_t s) { return s != 0; }))
            << m[2] << " starts on frame " << f << " but its frame is silent";
    }
    ASSERT_GT(starts, 0) << "the default panel plays sounds from its first frames";
    const auto before = mix.samples.begin() + static_cast<std::ptrdiff_t>(first * mix_per_frame * 2);
    EXPECT_TRUE(std::all_of(mix.samples.begin(), before, [](int16_t s) { return s == 0; })) << "silent before the first start";
}

TEST(CommandLineAudio, BadSoundRootAndAudioPathAreReported) {
    const std::string panel = " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames 1";
    const command::Result root = run(std::string(PANELHOST) + panel + " --sound-root /nonexistent/sounds");
    EXPECT_EQ(root.status, 2);
    EXPECT_NE(root.out.find("the sound root /nonexistent/sounds is not a folder"), std::string::npos) << root.out;
    const command::Result audio = run(std::string(PANELHOST) + panel + " --audio /nonexistent/dir/out.wav");
    EXPECT_EQ(audio.status, 2);
    EXPECT_NE(audio.out.find("/nonexistent/dir/out.wav: cannot write the file"), std::string::npos) << audio.out;
    // A missing value is refused with status 64, an unusable path with 2.
    EXPECT_EQ(run(std::string(PANELHOST) + panel + " --audio").status, 64);
}

}  // namespace
