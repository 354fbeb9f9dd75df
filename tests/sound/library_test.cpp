// The sound library's five operations, and the host playing and tracing them.
#include <gtest/gtest.h>

#include <sstream>

#include "host/runtime/host.h"
#include "host/sound/sound_host.h"
#include "sim/sound_library.h"
#include "tests/sound/sound_root.h"
#include "vexal/frame/sounds.h"

namespace {

using namespace sound_test;
using host::sound::SoundEvent;

// Drives the sound library through its C-style calls with files written to a temporary root, then
// checks results three ways: return values, the host's event list and the rendered samples. Time
// passes only when a test asks for mix frames, so a position in a sound is exact and not subject
// to the clock. The last test goes through the sound table and a whole Host instead, and compares
// the audio sink's samples with the trace.
constexpr const char* tone_path = "Aircraft\\Sounds\\tone.wav";
constexpr size_t tone_frames = 4410;  // 0.1 s at 44.1 kHz

// Values run from 1 to 1000 and repeat, so no sample is zero and a playing tone cannot be taken
// for silence.
std::vector<int16_t> ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(1 + i % 1000);
    return s;
}

// The root member is built before the constructor body runs, so the host already looks in the
// temporary folder when the tone is written there.
class SoundLibrary : public ::testing::Test {
protected:
    SoundLibrary() { root.write("Aircraft/Sounds/tone.wav", mono16(44100, ramp(tone_frames))); }

    uint32_t load(const char* path = tone_path) {
        uint32_t id = 0;
        EXPECT_EQ(sound_load(&id, path), 1) << path;
        return id;
    }
    // Moves playback on by this many mix frames and throws the samples away.
    void advance(size_t frames) {
        std::vector<int16_t> out(frames * host::sound::mix_channels);
        host::sound::advance(out.data(), frames);
    }

    SoundRoot root;
};

TEST_F(SoundLibrary, EachLoadGetsANewIdentifier) {
    std::vector<uint32_t> ids = {load(), load(), load()};
    // sound_unload clears the variable it is given, so a copy is passed and ids keeps the released
    // number. The next load must then differ from that one too.
    uint32_t released = ids[1];
    sound_unload(&released);
    ids.push_back(load());
    std::sort(ids.begin(), ids.end());
    // Sorting puts equal identifiers side by side, so finding no adjacent pair means there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
}

TEST_F(SoundLibrary, PathsUseBackslashesAndIgnoreCase) {
    load("aircraft\\SOUNDS\\Tone.WAV");
    // A doubled backslash and a "." part are both accepted and lead to the same file.
    load("Aircraft\\\\Sounds\\.\\tone.wav");
    // The value 77 is a marker: a failed load must leave the caller's variable as it was.
    uint32_t id = 77;
    for (const char* bad : {"Aircraft\\Sounds\\missing.wav", "Aircraft\\Sounds", "Aircraft\\Sounds\\..\\Sounds\\tone.wav",
                            "Aircraft/Sounds/tone.wav", "", "C:\\Aircraft\\Sounds\\tone.wav"}) {
        EXPECT_EQ(sound_load(&id, bad), 0) << bad;
        EXPECT_EQ(id, 77u);
    }
    EXPECT_EQ(sound_load(&id, nullptr), 0);
    EXPECT_EQ(sound_load(nullptr, tone_path), 0);
}

TEST_F(SoundLibrary, ABrokenFileFailsToLoadAndSaysWhy) {
    root.write("Aircraft/Sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    uint32_t id = 0;
    EXPECT_EQ(sound_load(&id, "Aircraft\\Sounds\\broken.wav"), 0);
    ASSERT_FALSE(host::sound::events().empty());
    const SoundEvent& e = host::sound::events().back();
    EXPECT_EQ(e.kind, SoundEvent::load_failed);
    EXPECT_NE(e.detail.find("broken.wav: too short"), std::string::npos) << e.detail;
}

TEST_F(SoundLibrary, PlayingAPlayingSoundContinuesIt) {
    const uint32_t id = load();
    ASSERT_EQ(sound_play(id, 1), 1);
    advance(1000);
    // Events from here on are counted, which leaves out the start recorded by the first play.
    const size_t mark = host::sound::events().size();
    ASSERT_EQ(sound_play(id, 1), 1);
    std::vector<int16_t> out(2 * host::sound::mix_channels);
    host::sound::advance(out.data(), 2);
    EXPECT_EQ(out[0], ramp(tone_frames)[1000]);  // not restarted from sample 0
    EXPECT_EQ(out[2], ramp(tone_frames)[1001]);
    EXPECT_EQ(count_events(SoundEvent::start, mark), 0);
}

TEST_F(SoundLibrary, AOneShotEndsAndALoopGoesOn) {
    const uint32_t once = load(), looping = load();
    sound_play(once, 0);
    sound_play(looping, 1);
    // The tone is 4410 frames long, so after 4409 it still has one frame to give and counts as
    // playing. The single frame that follows ends it.
    advance(tone_frames - 1);
    EXPECT_TRUE(sound_is_playing(once));
    advance(1);
    EXPECT_FALSE(sound_is_playing(once));
    EXPECT_EQ(count_events(SoundEvent::end), 1);
    advance(3 * tone_frames);
    EXPECT_TRUE(sound_is_playing(looping));
    ASSERT_EQ(host::sound::playing_sounds().size(), 1u);
    EXPECT_EQ(host::sound::playing_sounds()[0].id, looping);
    EXPECT_TRUE(host::sound::playing_sounds()[0].loop);
    // A sound can be asked for by its bare file name or by the full path it was loaded with.
    EXPECT_TRUE(host::sound::playing("tone.wav"));
    EXPECT_TRUE(host::sound::playing(tone_path));
}

TEST_F(SoundLibrary, StopThenPlayStartsAgainFromTheBeginning) {
    const uint32_t id = load();
    sound_play(id, 1);
    advance(500);
    EXPECT_EQ(sound_stop(id), 1);
    EXPECT_FALSE(sound_is_playing(id));
    EXPECT_FALSE(host::sound::playing("tone.wav"));
    sound_play(id, 0);
    std::vector<int16_t> out(host::sound::mix_channels);
    host::sound::advance(out.data(), 1);
    // Playback had reached frame 500, where the ramp holds 501; hearing 1 shows that the stop also
    // went back to the beginning.
    EXPECT_EQ(out[0], ramp(tone_frames)[0]);
    EXPECT_EQ(count_events(SoundEvent::start), 2);
    EXPECT_EQ(count_events(SoundEvent::stop), 1);
}

TEST_F(SoundLibrary, UnloadedIdentifiersFailAndUnloadingTwiceIsHarmless) {
    uint32_t id = load();
    // The unload below sets id to 0, so the old number is kept to show that the library refuses it
    // afterwards.
    const uint32_t kept = id;
    sound_play(id, 1);
    EXPECT_EQ(sound_unload(&id), 1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(sound_play(kept, 0), 0);
    EXPECT_EQ(sound_is_playing(kept), 0);
    EXPECT_EQ(sound_stop(kept), 0);
    uint32_t again = kept;
    EXPECT_EQ(sound_unload(&again), 0);
    EXPECT_EQ(sound_unload(&id), 0);
    EXPECT_EQ(sound_unload(nullptr), 0);
    // The three failed unloads above add no event; only the one that released a sound is recorded.
    EXPECT_EQ(count_events(SoundEvent::unload), 1);
    EXPECT_EQ(count_events(SoundEvent::stop), 1);  // it was playing when unloaded
    EXPECT_TRUE(host::sound::cockpit_mixer().voices.empty());
}

// The host renders one eighteenth of a second of the mix per frame; a sound
// started on frame F is heard from F / 18 s and the trace says so.
TEST(HostSound, TheMixAndTheTraceAgreeOnWhenASoundPlays) {
    SoundRoot root;
    // 44100 / 18 = 2450 mix frames for each host frame.
    constexpr size_t frame_mix = 2450;
    std::vector<int16_t> tone(frame_mix * 3, 8000);  // three frames long at 44.1 kHz
    root.write("Aircraft/Quenmar/panel.Vexal/Oskel_alt_alert.wav", mono16(44100, tone));
    std::ostringstream trace;
    std::vector<int16_t> mix;
    host::Host h;
    h.set_trace(&trace);
    // The sink's count is in stereo frames, so the pointer range is that count times the channels.
    h.set_audio_sink([&](const int16_t* s, size_t n) { mix.insert(mix.end(), s, s + n * host::sound::mix_channels); });
    vexal::load_sound(vexal::alt_alert);
    h.run_frames(10);
    // Frames 0 to 9 have run by now, so the sound starts on frame 10. Being three frames long, it
    // fills 10, 11 and 12, ends within 12 and leaves 13 silent.
    vexal::play_sound(vexal::alt_alert, 0);
    h.run_frames(10);
    ASSERT_EQ(mix.size(), 20 * frame_mix * host::sound::mix_channels);
    // Looks at the left sample of the second mix frame in a host frame. The tone is a constant
    // 8000, so one nonzero sample is enough to tell.
    auto heard = [&](size_t frame) { return mix[(frame * frame_mix + 1) * host::sound::mix_channels] != 0; };
    EXPECT_FALSE(heard(9));
    EXPECT_TRUE(heard(10));
    EXPECT_TRUE(heard(12));
    EXPECT_FALSE(heard(13));
    const std::string t = trace.str();
    EXPECT_NE(t.find("{\"frame\":10,\"kind\":\"sound\",\"action\":\"start\",\"name\":\"Oskel_alt_alert.wav\""), std::string::npos) << t;
    EXPECT_NE(t.find("{\"frame\":12,\"kind\":\"sound\",\"action\":\"end\",\"name\":\"Oskel_alt_alert.wav\""), std::string::npos) << t;
}

}  // namespace
