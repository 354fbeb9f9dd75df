// The sound table's four operations and their failure rules, against the
// real library.
#include <gtest/gtest.h>

#include "host/sound/sound_host.h"
#include "sim/sound_library.h"
#include "tests/sound/sound_root.h"
#include "vexal/frame/sounds.h"

namespace {

using namespace sound_test;
using host::sound::SoundEvent;
using vexal::sounds;

// Runs the table's load, play, stop and unload against the real library with two WAV files in a
// temporary root. Each table entry holds a loaded flag and an identifier, and the tests follow how
// these two steer the calls: with the flag at 0 the entry stays quiet, while a set flag with a
// lost or released identifier leads to a reload on play. What the library was asked to do is read
// from the host's event list, counted from a mark taken just before the step of interest. The last
// test checks the table's paths.
constexpr const char* toggle_file = "Aircraft/Quenmar/panel.Vexal/Oskel_toggle_light.wav";
constexpr const char* bell_file = "Aircraft/Quenmar/panel.Vexal/Oskel_fire_bell.wav";

// The toggle file lasts 0.1 s and the bell 1 s. Entries whose files are not written here, such as
// the horn, serve as the failing case.
class SoundTable : public ::testing::Test {
protected:
    SoundTable() {
        root.write(toggle_file, mono16(22050, std::vector<int16_t>(2205, 1000)));
        root.write(bell_file, mono16(22050, std::vector<int16_t>(22050, 2000)));
    }
    // The current length of the event list. Passed to count_events it limits the count to later
    // events, and an unchanged value means that nothing was recorded in between.
    size_t mark() const { return host::sound::events().size(); }
    SoundRoot root;
};

TEST_F(SoundTable, LoadStoresTheResultAndTheIdentifier) {
    vexal::load_sound(vexal::fire_bell);
    EXPECT_EQ(sounds[vexal::fire_bell].loaded, 1);
    EXPECT_NE(sounds[vexal::fire_bell].sound_id, 0u);
    vexal::play_sound(vexal::fire_bell, 1);
    EXPECT_TRUE(host::sound::playing("Oskel_fire_bell.wav"));
    vexal::stop_sound(vexal::fire_bell);
    EXPECT_FALSE(host::sound::playing("Oskel_fire_bell.wav"));
}

TEST_F(SoundTable, AFileThatFailsToLoadStaysSilentAndIsNeverReloaded) {
    vexal::load_sound(vexal::horn);  // no such file under this root
    EXPECT_EQ(sounds[vexal::horn].loaded, 0);
    // Taken after the load, so the load's own failure event is not counted against the plays that
    // follow.
    const size_t after_load = mark();
    for (int i = 0; i < 3; ++i) {
        vexal::play_sound(vexal::horn, 0);
        vexal::play_sound(vexal::horn, 1);
        vexal::stop_sound(vexal::horn);
    }
    vexal::unload_sound(vexal::horn);
    // With loaded at 0, neither plays, stops nor the unload leave an event, so no further load was
    // tried.
    EXPECT_EQ(mark(), after_load);
    EXPECT_TRUE(host::sound::playing_sounds().empty());
}

TEST_F(SoundTable, AFailedPlayReloadsOnceAndPlaysOnce) {
    vexal::load_sound(vexal::fire_bell);
    const uint32_t first = sounds[vexal::fire_bell].sound_id;
    // The library forgets the sound while the entry keeps loaded at 1 and the old identifier. The
    // next play therefore reaches the library and fails there.
    host::sound::drop(first);
    const size_t from = mark();
    vexal::play_sound(vexal::fire_bell, 1);
    // The order is one failed play, one load and one start, after which the entry holds a new
    // identifier.
    EXPECT_EQ(count_events(SoundEvent::play_failed, from), 1);
    EXPECT_EQ(count_events(SoundEvent::load, from), 1);
    EXPECT_EQ(count_events(SoundEvent::start, from), 1);
    EXPECT_EQ(sounds[vexal::fire_bell].loaded, 1);
    EXPECT_NE(sounds[vexal::fire_bell].sound_id, first);
    EXPECT_TRUE(host::sound::playing("Oskel_fire_bell.wav"));
}

TEST_F(SoundTable, AFailedReloadLeavesTheSoundSilentForGood) {
    vexal::load_sound(vexal::fire_bell);
    host::sound::drop(sounds[vexal::fire_bell].sound_id);
    // With the file gone, the reload that follows the failed play must fail as well, which sets
    // loaded to 0.
    root.remove(bell_file);
    const size_t from = mark();
    vexal::play_sound(vexal::fire_bell, 1);
    EXPECT_EQ(count_events(SoundEvent::play_failed, from), 1);
    EXPECT_EQ(count_events(SoundEvent::load_failed, from), 1);
    EXPECT_EQ(sounds[vexal::fire_bell].loaded, 0);
    root.write(bell_file, mono16(22050, std::vector<int16_t>(100, 1)));  // back, but no load is tried
    const size_t later = mark();
    vexal::play_sound(vexal::fire_bell, 1);
    // The flag is 0 now, so this play stops at the entry and adds no event even though the file
    // exists again.
    EXPECT_EQ(mark(), later);
}

// Gauges that load the same entry: the entry holds one sound, the first kill
// releases it for all, the next play elsewhere reloads and plays it, and
// later kills release nothing twice.
TEST_F(SoundTable, ASharedEntryIsHeldOnceReleasedOnceAndReloadedOnPlay) {
    vexal::load_sound(vexal::toggle_light);  // gauge A
    vexal::load_sound(vexal::toggle_light);  // gauge B
    vexal::load_sound(vexal::toggle_light);  // gauge C
    EXPECT_EQ(host::sound::cockpit_mixer().voices.size(), 1u);
    // Three loads give two unloads: the second and third each release the sound the entry held
    // before, which is why one voice remains.
    EXPECT_EQ(count_events(SoundEvent::unload), 2);

    const size_t kill_a = mark();
    vexal::unload_sound(vexal::toggle_light);
    EXPECT_EQ(count_events(SoundEvent::unload, kill_a), 1);
    EXPECT_TRUE(host::sound::cockpit_mixer().voices.empty());
    // Releasing keeps loaded at 1. That is what lets a later play reload the sound, where a 0
    // would silence it for good.
    EXPECT_EQ(sounds[vexal::toggle_light].loaded, 1);

    const size_t play_b = mark();
    vexal::play_sound(vexal::toggle_light, 0);
    EXPECT_EQ(count_events(SoundEvent::play_failed, play_b), 0);  // a released identifier is not played
    // The play goes straight to a load and then a start, without first trying the released
    // identifier as it does after a drop.
    EXPECT_EQ(count_events(SoundEvent::load, play_b), 1);
    EXPECT_EQ(count_events(SoundEvent::start, play_b), 1);
    EXPECT_TRUE(host::sound::playing("Oskel_toggle_light.wav"));

    const size_t kill_b = mark();
    vexal::unload_sound(vexal::toggle_light);
    vexal::unload_sound(vexal::toggle_light);  // gauge C
    // Two kills in a row give one unload event, because the first has already released the sound
    // that play_b brought back.
    EXPECT_EQ(count_events(SoundEvent::unload, kill_b), 1);
    EXPECT_TRUE(host::sound::cockpit_mixer().voices.empty());
}

TEST_F(SoundTable, StopWithLoadedZeroDoesNothingEvenWhileTheLibraryPlays) {
    vexal::load_sound(vexal::fire_bell);
    vexal::play_sound(vexal::fire_bell, 1);
    // Set by hand to part the entry from the library, which still has the bell playing. The stop
    // obeys the flag, so the bell goes on.
    sounds[vexal::fire_bell].loaded = 0;
    vexal::stop_sound(vexal::fire_bell);
    EXPECT_TRUE(sound_is_playing(sounds[vexal::fire_bell].sound_id));
}

TEST_F(SoundTable, StopAfterTheEntryWasReleasedCallsNothing) {
    vexal::load_sound(vexal::fire_bell);
    vexal::play_sound(vexal::fire_bell, 1);
    vexal::unload_sound(vexal::fire_bell);
    const size_t from = mark();
    vexal::stop_sound(vexal::fire_bell);
    EXPECT_EQ(mark(), from);
    // The stop leaves the flag alone, so the entry can still be reloaded by a later play.
    EXPECT_EQ(sounds[vexal::fire_bell].loaded, 1);
}

TEST_F(SoundTable, ALoopPlayedEveryFrameStartsOnce) {
    vexal::load_sound(vexal::fire_bell);
    std::vector<int16_t> mix(2450 * host::sound::mix_channels);
    // 36 frames of 2450 are 88200 mix frames, or two seconds. The bell lasts one second, so the
    // loop wraps while being played again on every frame, and still one start is recorded.
    for (int frame = 0; frame < 36; ++frame) {
        vexal::play_sound(vexal::fire_bell, 1);
        host::sound::advance(mix.data(), 2450);
    }
    EXPECT_EQ(count_events(SoundEvent::start), 1);
    EXPECT_TRUE(host::sound::playing("Oskel_fire_bell.wav"));
}

// Every path as the table gives it, and the entries that spell the folder
// in lower case.
TEST(SoundTablePaths, FollowTheNamingRule) {
    // Listed in table order, since the position in this array is the entry number that the path is
    // compared with.
    const char* const files[vexal::sound_count] = {
        "400hz", "command_bars", "rotary_click", "double_click", "toggle_light", "pull_up", "glideslope", "trim_up",
        "trim_down", "trim_short", "takeoff_config", "horn", "park_brake_set", "park_brake_release", "reverse_on",
        "reverse_off", "continuous_horn", "air_cond_start", "air_cond_run", "stall1", "stall2", "gear_up", "gear_down",
        "speed_brake_deploy", "speed_brake_retract", "ap_sys", "ap_click1", "ap_click2", "paddle_on", "paddles_off",
        "paddle_off", "ap_alt_on", "ap_alt_off", "ap_hdg", "ap_mode_right", "ap_mode_left", "ap_mode_all", "windshear",
        "alt_alert", "landing", "starter_pop", "cabin_door_switch", "stab_brake_release", "acp_toggle_on",
        "acp_toggle_off", "ptt", "acp_selector", "comm_test", "fuel_lever_up", "fuel_lever_down", "fire_bell", "fire_in",
        "fire_out", "2500", "1000", "500", "100", "50", "40", "30", "20", "10", "vee_one", "rotate", "eighty_knots",
        "minimums", "app_min", "pdcs_button", "attend", "chime", "guard_open", "guard_close", "push_button",
        "wipers_park", "wipers_1", "wipers_2", "wipers_3", "wipers_4"};
    // Entry 53 is "2500". It and those after it use panel.vexal, while "fire_out" at 52 is the
    // last with panel.Vexal.
    constexpr int first_lower_case = 53;
    for (int i = 0; i < vexal::sound_count; ++i) {
        const std::string folder = i < first_lower_case ? "Aircraft\\Quenmar\\panel.Vexal\\" : "Aircraft\\Quenmar\\panel.vexal\\";
        // The spelling is compared exactly, letter case included: entry 0 must be
        // Aircraft\Quenmar\panel.Vexal\Oskel_400hz.wav.
        EXPECT_EQ(sounds[i].path, folder + "Oskel_" + files[i] + ".wav") << "entry " << i;
        EXPECT_EQ(sounds[i].loaded, 0);
    }
}

}  // namespace
