/*
 * Puts the APU gauge's sounds under failure: audio set-up steps that fail, damaged or missing
 * resources, and buffers lost after loading. The faults or resource changes are put in place
 * before place_apu() when loading is to meet them, and after it when only playback should. The
 * checks then look at two sides, what the audio layer did and whether the APU state still
 * advanced, since a lost sound must not stop the gauge.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "quorin_apu/resources.h"
#include "tests/apu/apu_fixture.h"

namespace apu_test {
namespace {

using namespace quorin_apu;

// The text in what also becomes the test's name through CaseName, so "no lock" runs as no_lock.
// Names must stay unique within the suite, or GoogleTest rejects them.
struct SilentCase {
    const char* what;
    host::sound::AudioFaults faults;
};

// GoogleTest finds this by argument lookup and prints the description instead of the struct's raw
// bytes.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.what; }

// Takes a pointer to the member, so a table row can name the one flag to raise on default
// settings.
host::sound::AudioFaults fault(bool host::sound::AudioFaults::*which) {
    host::sound::AudioFaults f;
    f.*which = true;
    return f;
}

const SilentCase silent_cases[] = {
    {"no device", fault(&host::sound::AudioFaults::no_device)},
    {"no cooperative level", fault(&host::sound::AudioFaults::no_cooperative_level)},
    {"no buffers", fault(&host::sound::AudioFaults::no_buffers)},
    {"no 3D interface", fault(&host::sound::AudioFaults::no_3d)},
    {"no lock", fault(&host::sound::AudioFaults::no_lock)},
};

class Silent : public ApuTest, public ::testing::WithParamInterface<SilentCase> {};

// The gauge works without its sounds: nothing plays, nothing is left behind.
TEST_P(Silent, GaugeWorksWithoutSound) {
    const SilentCase& c = GetParam();
    // Must come before place_apu(), because the buffers are created while the gauge loads.
    host::sound::set_audio_faults(c.faults);
    place_apu();
    EXPECT_EQ(host::sound::live_audio_objects().buffers, 0u) << "no buffer is kept that cannot play";
    EXPECT_EQ(host::sound::live_audio_objects().interfaces_3d, 0u);
    click_at(rocker_upper);
    click_at(gpu_button);
    set(AIRSPEED_INDICATED, 30);
    set(ENGINE1_RPM, 500);
    // With the GPU connected at 30 knots these frames also run the crash path, and they outlast
    // the 301 needed to make the APU available.
    run(310);
    EXPECT_EQ(state().apu_available, 1);
    click_at(rocker_lower);
    run(200);
    // Run down from 300 by 200 frames at one count each.
    EXPECT_EQ(state().apu_counter, 100);
    EXPECT_GT(count_sent(KEY_MIXTURE2_LEAN), 0);
    for (const auto& e : host::sound::buffer_events()) EXPECT_NE(e.kind, host::sound::BufferEvent::start);
    EXPECT_TRUE(host::sound::playing_buffers().empty());
    host.unload();
    const auto live = host::sound::live_audio_objects();
    EXPECT_EQ(live.devices, 0u);
    EXPECT_EQ(live.buffers, 0u);
    EXPECT_EQ(live.interfaces_3d, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Silent, ::testing::ValuesIn(silent_cases), CaseName());

TEST_F(ApuTest, WithoutDuplicationASingleBufferSoundStillPlays) {
    host::sound::AudioFaults f;
    f.no_duplicates = true;
    host::sound::set_audio_faults(f);
    place_apu();
    click_at(rocker_upper);
    EXPECT_TRUE(playing(sound_apu_up));
}

TEST_F(ApuTest, BrokenResourceLeavesOnlyThatSoundSilent) {
    // The click's resource claims more data than it holds.
    EmbeddedResource& master = embedded_resources[sound_master];
    ASSERT_STREQ(master.name, "MASTER");
    // Works on a copy, so the embedded bytes themselves stay intact.
    std::vector<uint8_t> broken(master.data, master.data + master.size);
    // So close to the 32-bit limit that adding 16 or more wraps round to a small number, which a
    // plain offset plus size check would accept.
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(broken.data() + 40, &huge, 4);  // the data chunk's size
    master.data = broken.data();
    place_apu();
    EXPECT_EQ(sound_table[sound_master].object, nullptr);
    EXPECT_EQ(host::sound::live_audio_objects().buffers, 5u);
    click_at(rocker_upper);
    EXPECT_TRUE(playing(sound_apu_up));
    EXPECT_EQ(state().apu_rocker, 1);
}

TEST_F(ApuTest, MissingResourceLeavesThatSoundSilent) {
    EmbeddedResource& up = embedded_resources[sound_apu_up];
    ASSERT_STREQ(up.name, "APU_UP");
    up.name = "NOT_THERE";
    place_apu();
    EXPECT_EQ(sound_table[sound_apu_up].object, nullptr);
    click_at(rocker_upper);
    EXPECT_TRUE(playing(sound_master));
    EXPECT_EQ(state().apu_run_state, 1);
}

TEST_F(ApuTest, LostBufferIsRestoredAndFilledAgainBeforeItPlays) {
    place_apu();
    host::sound::lose_audio_buffers();
    EXPECT_TRUE(status(sound_apu_up) & AUDIO_STATUS_BUFFER_LOST);
    // Drops the fill made at load, so that a fill found below can only come from the click.
    host::sound::clear_buffer_events();
    click_at(rocker_upper);
    EXPECT_TRUE(playing(sound_apu_up));
    bool refilled = false;
    for (const auto& e : host::sound::buffer_events())
        if (e.kind == host::sound::BufferEvent::fill && e.buffer == sound_apu_up + 1u) refilled = e.bytes == 383670u;
    EXPECT_TRUE(refilled) << "the whole sound is written back";
}

TEST_F(ApuTest, LostBufferThatCannotBeFilledDropsThePlay) {
    place_apu();
    host::sound::lose_audio_buffers();
    host::sound::AudioFaults f;
    f.no_lock = true;
    // Set after loading, so the buffers were created and filled normally and only the refill
    // fails.
    host::sound::set_audio_faults(f);
    click_at(rocker_upper);
    EXPECT_FALSE(playing(sound_apu_up));
    EXPECT_EQ(state().apu_run_state, 1);
}

TEST_F(ApuTest, ObjectOfSeveralBuffersPlaysOverlappingAndRefusesToLoop) {
    place_apu();
    SoundObject two{};
    SoundObject* o = create_sound_object(nullptr, "MASTER", 2, two);
    ASSERT_EQ(o, &two);
    // play_sound() looks its object up in the table, so the two-buffer object takes the click's
    // place for a while.
    SoundObject* saved = sound_table[sound_master].object;
    sound_table[sound_master].object = o;
    ASSERT_NE(o->buffers[0], nullptr);
    ASSERT_NE(o->buffers[1], nullptr);
    play_sound(sound_master, false);
    play_sound(sound_master, false);
    uint32_t s0 = 0, s1 = 0;
    audio_buffer_get_status(o->buffers[0], &s0);
    audio_buffer_get_status(o->buffers[1], &s1);
    EXPECT_TRUE(s0 & AUDIO_STATUS_PLAYING);
    EXPECT_TRUE(s1 & AUDIO_STATUS_PLAYING) << "the second play takes the next buffer";
    stop_sound(sound_master);
    play_sound(sound_master, true);
    audio_buffer_get_status(o->buffers[o->current], &s0);
    EXPECT_FALSE(s0 & AUDIO_STATUS_PLAYING) << "an object of two buffers does not loop";
    // Puts the module's own object back before the local one is released; otherwise the table
    // would keep pointing at a local that is about to go.
    sound_table[sound_master].object = saved;
    release_sound_object(two);
    // The two extra buffers are gone and the module's six remain.
    EXPECT_EQ(host::sound::live_audio_objects().buffers, 6u);
}

}  // namespace
}  // namespace apu_test
