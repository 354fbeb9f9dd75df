// The cockpit's own sound files: every table path finds one, and each is a
// short mono 22.05 kHz sound; the looping ones loop without a jump.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sound/sound_host.h"
#include "vexal/frame/sounds.h"

namespace {

// Points the sound host at the shipped assets and reads the WAV behind table entries through
// resolve_path and read_wav_file. One test walks the whole table and checks format, length and
// that some sample is nonzero. The other measures how the looping entries join at their ends.
constexpr uint32_t asset_rate = 22050;
// Frames are compared with 4 * 22050, so a file must hold fewer than 88200 of them.
constexpr double longest_seconds = 4;

TEST(SoundAssets, EveryEntryResolvesToAShortMonoFile) {
    host::sound::set_root(SOUND_ASSETS_ROOT);
    for (int i = 0; i < vexal::sound_count; ++i) {
        const std::string file = host::sound::resolve_path(vexal::sounds[i].path);
        ASSERT_FALSE(file.empty()) << vexal::sounds[i].path;
        host::sound::Pcm pcm;
        std::string error;
        ASSERT_TRUE(host::sound::read_wav_file(file, pcm, error)) << error;
        EXPECT_EQ(pcm.channels, 1) << file;
        EXPECT_EQ(pcm.rate, asset_rate) << file;
        EXPECT_LT(pcm.frames(), longest_seconds * asset_rate) << file;
        EXPECT_TRUE(std::any_of(pcm.samples.begin(), pcm.samples.end(), [](int16_t s) { return s != 0; })) << file;
    }
}

TEST(SoundAssets, LoopsJoinNoMoreSharplyThanTheyMove) {
    host::sound::set_root(SOUND_ASSETS_ROOT);
    for (vexal::Sound s : {vexal::tone_400hz, vexal::command_bars, vexal::continuous_horn, vexal::fire_bell, vexal::wipers_1,
                           vexal::wipers_2, vexal::wipers_3, vexal::wipers_4}) {
        host::sound::Pcm pcm;
        std::string error;
        ASSERT_TRUE(host::sound::read_wav_file(host::sound::resolve_path(vexal::sounds[s].path), pcm, error)) << error;
        int steepest = 0;
        for (size_t i = 1; i < pcm.samples.size(); ++i) steepest = std::max(steepest, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
        // The seam of a loop is the step from the last sample back to the first. It passes when no
        // larger than the steepest step between neighbours inside the file, so the limit adapts to
        // each sound.
        EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), steepest) << vexal::sounds[s].path;
    }
}

}  // namespace
