/*
 * Drives a placed APU gauge with clicks and frames, then checks its state, elements, sounds,
 * events and named variables. Each test but the last uses the ApuTest fixture: place_apu installs
 * the module, click_at acts on the state at once, and run lets the work done per frame follow,
 * such as the speed counter, the rocker's spring and the 33 electrical variables. The rocker,
 * selector and GPU switch are covered by tables; the other tests are mostly sequences whose checks
 * depend on the clicks and frame counts before them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "host/aircraft/engines.h"
#include "tests/apu/apu_fixture.h"
#include "tests/support/command.h"

namespace apu_test {
namespace {

using namespace quorin_apu;

TEST_F(ApuTest, InstallRegistersGeneratorsMouseAndSoundsAndKillUndoesIt) {
    place_apu();
    for (const char* name : {"gen1_ok", "gen2_ok", "gen3_ok", "gen4_ok"}) {
        ASSERT_EQ(host.named.count(name), 1u) << name;
        EXPECT_EQ(host.named.at(name).type, 19u) << name;
    }
    EXPECT_NE(host.mouse_list(host.placements[apu]), nullptr) << "a v610 gauge's areas are active once registered";
    EXPECT_EQ(host.placements[apu].header->gauge_header_version, GAUGE_HEADER_VERSION_610);
    EXPECT_EQ(host.placements[apu].header->gauge_callback, nullptr);
    // Counts objects alive at this moment, so an interface created and released again during
    // install counts as 0.
    const auto live = host::sound::live_audio_objects();
    EXPECT_EQ(live.devices, 1u);
    EXPECT_EQ(live.buffers, 6u);
    EXPECT_EQ(live.interfaces_3d, 0u) << "the 3D interface is released right after the check";

    host.unload();
    for (const char* name : {"gen1_ok", "gen2_ok", "gen3_ok", "gen4_ok"}) EXPECT_EQ(host.named.count(name), 0u) << name;
    const auto after = host::sound::live_audio_objects();
    EXPECT_EQ(after.devices, 0u);
    EXPECT_EQ(after.buffers, 0u);
    // The table must drop its pointer too, because the fixture's status() follows an object that
    // isn't null into its buffers.
    EXPECT_EQ(sound_table[sound_master].object, nullptr);
}

TEST_F(ApuTest, SixSoundsInTheirFormats) {
    place_apu();
    // Rows are matched to the sound table by index, so a sound added or moved there needs its row
    // in the same place here.
    struct Format {
        uint32_t rate;
        uint16_t channels, bits;
        double seconds;  // 0: not checked
    } formats[sound_count] = {
        {22050, 1, 16, 0}, {44100, 2, 16, 0}, {22050, 1, 8, 0}, {22050, 1, 16, 8.7}, {22050, 1, 16, 1.9}, {22050, 1, 16, 8.7},
    };
    std::vector<host::sound::BufferEvent> created;
    for (const auto& e : host::sound::buffer_events())
        if (e.kind == host::sound::BufferEvent::create) created.push_back(e);
    ASSERT_EQ(created.size(), static_cast<size_t>(sound_count));
    for (uint32_t s = 0; s < sound_count; ++s) {
        // Buffers are numbered from 1 in table order. The fixture's starts() relies on this when
        // it looks for buffer s + 1.
        EXPECT_EQ(created[s].buffer, s + 1) << sound_table[s].name;
        EXPECT_EQ(created[s].rate, formats[s].rate) << sound_table[s].name;
        EXPECT_EQ(created[s].channels, formats[s].channels) << sound_table[s].name;
        EXPECT_EQ(created[s].bits, formats[s].bits) << sound_table[s].name;
        if (formats[s].seconds > 0) {
            // Length is bytes over bytes per second: 22050 * 16 / 8 = 44100, so 1.9 seconds is
            // 83790 bytes. The divisor leaves out the channel count, which works because the rows
            // with a length are all mono.
            EXPECT_NEAR(created[s].bytes / (formats[s].rate * formats[s].bits / 8.0), formats[s].seconds, 0.01)
                << sound_table[s].name;
        }
    }
}

// One rocker click from a position reached by earlier clicks. The rocker is 0 at rest, 1 at START
// and 2 at OFF; clicked tells whether the tested click starts the switch sound.
struct RockerCase {
    const char* what;
    std::vector<PIXPOINT> before;  // clicks, each followed by a frame
    PIXPOINT click;
    int32_t rocker, run_state;
    bool off_shown, start_shown, starting_lamp, clicked;
};

// GoogleTest uses this to print a parameter; without it a failure would show the struct as raw
// bytes. It has to stay in the namespace of its type to be found.
void PrintTo(const RockerCase& c, std::ostream* os) { *os << c.what; }

// From OFF it takes two upper clicks to reach START, as the first only returns the rocker to rest.
// While START is held both areas are dead, so OFF can't be selected until the rocker has sprung
// back.
const RockerCase rocker_cases[] = {
    {"rest, upper: START", {}, rocker_upper, 1, 1, false, true, true, true},
    {"rest, lower: OFF", {}, rocker_lower, 2, 0, true, false, false, true},
    {"OFF, upper: back to rest without a start", {rocker_lower}, rocker_upper, 0, 0, false, false, false, true},
    {"OFF, lower: nothing", {rocker_lower}, rocker_lower, 2, 0, true, false, false, false},
    {"START held, upper: nothing", {rocker_upper}, rocker_upper, 1, 1, false, true, true, false},
    {"START held, lower: nothing", {rocker_upper}, rocker_lower, 1, 1, false, true, true, false},
};

class Rocker : public ApuTest, public ::testing::WithParamInterface<RockerCase> {};

TEST_P(Rocker, Click) {
    const RockerCase& c = GetParam();
    SCOPED_TRACE(c.what);
    place_apu();
    for (PIXPOINT p : c.before) {
        click_at(p);
        run();
    }
    // Taken after the preparing clicks, which can start the same sound, so the difference below
    // belongs to the tested click alone.
    const int clicks = starts(sound_master);
    click_at(c.click);
    // No frame runs between the click and these checks: state, lamps and sound must change in the
    // click itself.
    EXPECT_EQ(state().apu_rocker, c.rocker);
    EXPECT_EQ(state().apu_run_state, c.run_state);
    EXPECT_EQ(shown(rocker_off), c.off_shown);
    EXPECT_EQ(shown(rocker_start), c.start_shown);
    EXPECT_EQ(shown(apu_starting_lamp), c.starting_lamp);
    EXPECT_EQ(starts(sound_master) - clicks, c.clicked ? 1 : 0);
}

// CaseName replaces punctuation and spaces with underscores, and GoogleTest needs unique names, so
// two rows must still differ after that.
INSTANTIATE_TEST_SUITE_P(Table, Rocker, ::testing::ValuesIn(rocker_cases), CaseName());

TEST_F(ApuTest, StartSpringsBackSevenTicksLaterWithAClick) {
    place_apu();
    run(3);
    click_at(rocker_upper);
    const double pressed_at = var(TICK18);
    // The release is stored as a tick, not as a number of frames: a press at tick 10 stores 17.
    EXPECT_EQ(state().start_release_tick, static_cast<int32_t>(pressed_at + 7));
    EXPECT_TRUE(playing(sound_apu_up));
    const int clicks = starts(sound_master);
    int frames = 0;
    // The limit of 50 frames keeps the test from hanging if the rocker stays at START; the check
    // after the loop then fails.
    while (state().apu_rocker == 1 && frames < 50) {
        run();
        ++frames;
    }
    EXPECT_EQ(state().apu_rocker, 0);
    // With a release tick of 17, these two checks accept a TICK18 from 17 up to but not including
    // 18.
    EXPECT_GE(var(TICK18), pressed_at + 7) << "released once TICK18 reached the tick";
    EXPECT_LT(var(TICK18) - 1, pressed_at + 7) << "and not a frame later";
    EXPECT_FALSE(shown(rocker_start));
    // -1 means that no release is pending.
    EXPECT_EQ(state().start_release_tick, -1);
    EXPECT_EQ(starts(sound_master) - clicks, 1);
    EXPECT_EQ(state().apu_run_state, 1) << "the APU keeps starting";
}

// The counter climbs by one per frame. Above 140 the running sound takes over and the starting
// lamp goes out; at 300 the climb ends.
TEST_F(ApuTest, SpeedScheduleWithItsSounds) {
    place_apu();
    click_at(rocker_upper);
    run(140);
    EXPECT_EQ(state().apu_counter, 140);
    EXPECT_EQ(element(apu, needle).needle_value(), 140);
    EXPECT_FALSE(playing(sound_apu_const));
    EXPECT_TRUE(shown(apu_starting_lamp));
    run();
    EXPECT_EQ(state().apu_counter, 141);
    EXPECT_TRUE(playing(sound_apu_const));
    EXPECT_TRUE(looping(sound_apu_const));
    EXPECT_FALSE(shown(apu_starting_lamp));
    // 141 + 159 = 300. Reaching the top isn't enough: run state and availability change one frame
    // later, so the APU is available 301 frames after the click.
    run(159);
    EXPECT_EQ(state().apu_counter, 300);
    EXPECT_EQ(state().apu_run_state, 1);
    EXPECT_EQ(state().apu_available, 0);
    run();
    EXPECT_EQ(state().apu_run_state, 2);
    EXPECT_EQ(state().apu_available, 1);
    EXPECT_TRUE(shown(apu_running_lamp));
    run(50);
    EXPECT_EQ(state().apu_counter, 300);
    EXPECT_EQ(starts(sound_apu_const), 1) << "the running sound loops from one start";
}

TEST_F(ApuTest, RunDownAndRestart) {
    place_apu();
    click_at(rocker_upper);
    // Covers the 301 frames to availability and also lets the rocker spring back, without which
    // the lower click would do nothing.
    run(310);
    click_at(rocker_lower);
    EXPECT_FALSE(shown(apu_running_lamp));
    EXPECT_EQ(state().apu_available, 0);
    run(100);
    EXPECT_EQ(state().apu_counter, 200);
    EXPECT_TRUE(playing(sound_apu_const)) << "still above 140";

    // START during the run-down climbs from where the counter stands.
    click_at(rocker_upper);  // OFF -> rest
    run();
    click_at(rocker_upper);  // rest -> START
    EXPECT_EQ(state().apu_run_state, 1);
    // The frame between the two upper clicks took the counter from 200 to 199, so 100 more frames
    // reach 299. Of the next two, one reaches 300 and the other makes the APU available.
    run(100);
    EXPECT_EQ(state().apu_counter, 299);
    run(2);
    EXPECT_EQ(state().apu_available, 1);
    EXPECT_EQ(starts(sound_apu_const), 1) << "the counter never passed 140 upward";

    click_at(rocker_lower);
    // 300 - 160 = 140. The running sound needs a counter above 140, so it stops at 140 itself and
    // the spool-down sound takes its place.
    run(160);
    EXPECT_EQ(state().apu_counter, 140);
    EXPECT_FALSE(playing(sound_apu_const));
    EXPECT_TRUE(playing(sound_apu_dn));
    run(140);
    EXPECT_EQ(state().apu_counter, 0);
    run(5);
    EXPECT_EQ(state().apu_counter, 0);

    // A restart from below 140 starts the running sound again on the way up.
    click_at(rocker_upper);
    run();
    click_at(rocker_upper);
    run(141);
    EXPECT_EQ(starts(sound_apu_const), 2);
}

TEST_F(ApuTest, OffBelow140PlaysNoSpoolDown) {
    place_apu();
    click_at(rocker_upper);
    run(100);
    click_at(rocker_lower);
    // 100 frames bring the counter back to 0 and it stays there for the other 20. It never gets
    // above 140, so there is no running sound to end and no spool-down.
    run(120);
    EXPECT_EQ(state().apu_counter, 0);
    EXPECT_EQ(starts(sound_apu_dn), 0);
    EXPECT_EQ(starts(sound_apu_const), 0);
}

// from and selector are 0 for off, 1 for the APU and 2 for the GPU.
struct SelectorCase {
    const char* what;
    int32_t from;
    int32_t apu_available, gpu_available;
    PIXPOINT click;
    int32_t selector, bus;
    bool clicked;
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.what; }

// The bus follows the selected source only: with the selector at APU and just the GPU available it
// stays at 0. A click on the position already selected changes nothing and is silent.
const SelectorCase selector_cases[] = {
    {"off to APU, APU available", 0, 1, 0, selector_apu, 1, 1, true},
    {"off to APU, APU not available", 0, 0, 1, selector_apu, 1, 0, true},
    {"off to GPU, GPU available", 0, 0, 1, selector_gpu, 2, 1, true},
    {"off to GPU, GPU not available", 0, 1, 0, selector_gpu, 2, 0, true},
    {"off to off: nothing", 0, 1, 1, selector_off, 0, 0, false},
    {"APU to off", 1, 1, 1, selector_off, 0, 0, true},
    {"APU to GPU", 1, 1, 1, selector_gpu, 2, 1, true},
    {"APU to APU: nothing", 1, 1, 1, selector_apu, 1, 1, false},
    {"GPU to APU, APU not available", 2, 0, 1, selector_apu, 1, 0, true},
    {"GPU to off", 2, 1, 1, selector_off, 0, 0, true},
    {"GPU to GPU: nothing", 2, 1, 1, selector_gpu, 2, 1, false},
};

class Selector : public ApuTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(Selector, Click) {
    const SelectorCase& c = GetParam();
    SCOPED_TRACE(c.what);
    place_apu();
    // Reach the starting position by the selector itself, with both sources available.
    state().apu_available = state().gpu_available = 1;
    if (c.from == 1) click_at(selector_apu);
    if (c.from == 2) click_at(selector_gpu);
    run();
    // Written after the frame, so that the tested click meets exactly the row's values.
    state().apu_available = c.apu_available;
    state().gpu_available = c.gpu_available;
    const int clicks = starts(sound_master);
    click_at(c.click);
    EXPECT_EQ(state().source_selector, c.selector);
    EXPECT_EQ(state().bus_powered, c.bus);
    EXPECT_EQ(shown(selector_at_off), c.selector == 0);
    EXPECT_EQ(shown(selector_at_apu), c.selector == 1);
    EXPECT_EQ(shown(selector_at_gpu), c.selector == 2);
    EXPECT_EQ(starts(sound_master) - clicks, c.clicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Selector, ::testing::ValuesIn(selector_cases), CaseName());

struct GpuCase {
    const char* what;
    std::vector<PIXPOINT> clicks;  // each followed by a frame
    int32_t connected, gpu_switch, available, bus;
    bool connected_lamp, power_lamp, switch_on;
};

void PrintTo(const GpuCase& c, std::ostream* os) { *os << c.what; }

// Availability comes from moving the switch to ON while the GPU is connected. Connecting with the
// switch already ON gives none until the switch is cycled, and disconnecting removes it though the
// switch stays ON. The power lamp follows availability, not the switch.
const GpuCase gpu_cases[] = {
    {"button connects", {gpu_button}, 1, 0, 0, 0, true, false, false},
    {"button twice disconnects", {gpu_button, gpu_button}, 0, 0, 0, 0, false, false, false},
    {"connected, switch ON: available", {gpu_button, gpu_on}, 1, 1, 1, 0, true, true, true},
    {"connected, ON, selected: powered", {gpu_button, gpu_on, selector_gpu}, 1, 1, 1, 1, true, true, true},
    {"ON before connecting: no power", {gpu_on, gpu_button, selector_gpu}, 1, 1, 0, 0, true, false, true},
    {"ON before connecting, switch cycled", {gpu_on, gpu_button, gpu_off, gpu_on, selector_gpu}, 1, 1, 1, 1, true, true, true},
    {"powered, switch OFF drops the bus", {gpu_button, gpu_on, selector_gpu, gpu_off}, 1, 0, 0, 0, true, false, false},
    {"powered, disconnected drops the bus", {gpu_button, gpu_on, selector_gpu, gpu_button}, 0, 1, 0, 0, false, false, true},
    {"switch OFF when OFF: nothing", {gpu_off}, 0, 0, 0, 0, false, false, false},
};

class GpuSwitch : public ApuTest, public ::testing::WithParamInterface<GpuCase> {};

TEST_P(GpuSwitch, Clicks) {
    const GpuCase& c = GetParam();
    SCOPED_TRACE(c.what);
    place_apu();
    for (PIXPOINT p : c.clicks) {
        click_at(p);
        run();
    }
    EXPECT_EQ(state().gpu_connected, c.connected);
    EXPECT_EQ(state().gpu_switch, c.gpu_switch);
    EXPECT_EQ(state().gpu_available, c.available);
    EXPECT_EQ(state().bus_powered, c.bus);
    EXPECT_EQ(shown(gpu_connected_lamp), c.connected_lamp);
    EXPECT_EQ(shown(gpu_power_lamp), c.power_lamp);
    EXPECT_EQ(shown(gpu_switch_on), c.switch_on);
}

INSTANTIATE_TEST_SUITE_P(Table, GpuSwitch, ::testing::ValuesIn(gpu_cases), CaseName());

// Losing a source must settle the bus by the selected source instead of just dropping it, so
// disconnecting or switching off the GPU can't cut a bus fed by the APU.
TEST_F(ApuTest, LosingTheOtherSourceKeepsTheBusWhenTheSelectedOneSupplies) {
    place_apu();
    click_at(rocker_upper);
    run(305);
    click_at(selector_apu);
    click_at(gpu_button);
    run();
    click_at(gpu_button);  // disconnect: the APU is selected and available
    EXPECT_EQ(state().bus_powered, 1);
    click_at(gpu_on);
    run();
    click_at(gpu_off);
    EXPECT_EQ(state().bus_powered, 1);
    click_at(selector_gpu);
    click_at(rocker_lower);  // the GPU is selected but not available
    EXPECT_EQ(state().bus_powered, 0);
}

TEST_F(ApuTest, ConnectButtonMakesNoClick) {
    place_apu();
    click_at(gpu_button);
    EXPECT_EQ(starts(sound_master), 0);
}

// The bus is settled when the selector moves, not when the APU becomes available. Going through
// off is needed because a click on the selected position does nothing.
TEST_F(ApuTest, ApuSelectedBeforeItRunsLeavesTheBusOffUntilReselected) {
    place_apu();
    click_at(selector_apu);
    click_at(rocker_upper);
    run(320);
    EXPECT_EQ(state().apu_available, 1);
    EXPECT_EQ(state().bus_powered, 0);
    EXPECT_EQ(named("volts_on"), 0);
    click_at(selector_off);
    run();
    click_at(selector_apu);
    run();
    EXPECT_EQ(state().bus_powered, 1);
    for (const char* name : host::electrical_names) EXPECT_EQ(named(name), 1) << name;
}

// The bus is unpowered here, so the 33 variables can get their 1 only from the generator variable.
// The first and last of the four generators are tried, each set back to 0 to show that the power
// goes with it.
TEST_F(ApuTest, GeneratorOfAnotherModulePowersAll33) {
    place_apu();
    run();
    for (const char* name : host::electrical_names) EXPECT_EQ(named(name), 0) << name;
    for (const char* gen : {"gen1_ok", "gen4_ok"}) {
        // Another module binds the generator variable and reports it good.
        MODULE_VAR binding{};
        // Binding by name yields a pointer to the variable the APU registered, so a plain write
        // through it is seen by the gauge in the next frame.
        host::panel_table()->initialize_var_by_name(&binding, gen);
        ASSERT_NE(binding.var_ptr, nullptr) << gen;
        *static_cast<int32_t*>(binding.var_ptr) = 1;
        run();
        for (const char* name : host::electrical_names) EXPECT_EQ(named(name), 1) << gen << " " << name;
        *static_cast<int32_t*>(binding.var_ptr) = 0;
        run();
        for (const char* name : host::electrical_names) EXPECT_EQ(named(name), 0) << gen << " " << name;
    }
}

TEST_F(ApuTest, AbsentNamedVariablesAreSkipped) {
    // Only one of the 33 is registered on this panel.
    int32_t volts_on = 0;
    // Registered before the gauge is placed, the order place_apu uses for the full set. The
    // gauge's write lands in the local itself.
    host.register_var_by_name(&volts_on, TYPE_NAMED_INT32, "volts_on");
    place_apu(false);
    *static_cast<int32_t*>(host.named.at("gen2_ok").ptr) = 1;
    run();
    EXPECT_EQ(volts_on, 1);
    EXPECT_EQ(host.named.count("gen_on"), 0u) << "nothing is created for the absent ones";
    // volts_on and the four generator variables.
    EXPECT_EQ(host.named.size(), 5u);
}

TEST_F(ApuTest, CrashEventsRepeatEveryFrameAboveFiveKnotsThenParkingBrake) {
    place_apu();
    set(AIRSPEED_INDICATED, 20);
    run(5);
    EXPECT_EQ(count_sent(KEY_MIXTURE2_LEAN), 0) << "no crash without the GPU connected";
    click_at(gpu_button);
    // Marked after the connecting click but before the next frame, so the first crash frame counts
    // too: 1 + 9 = 10 events of each kind.
    const size_t mark = events_mark();
    run();
    EXPECT_FALSE(playing(sound_damprop)) << "with engine 1 below 100 rpm it stops in the frame it starts";
    // Index 0 is engine 1. Its speed has to pass 100 rpm for the looping noise to outlast the
    // frame that starts it.
    host::set_engine_running(host.aircraft, 0, 0);
    run(9);
    EXPECT_GT(var(ENGINE1_RPM), 100);
    EXPECT_EQ(count_sent(KEY_MIXTURE2_LEAN, mark), 10);
    EXPECT_EQ(count_sent(KEY_EVENT_100B9, mark), 10);
    EXPECT_TRUE(sent(KEY_MIXTURE2_LEAN, 0, mark));
    EXPECT_EQ(count_sent(KEY_PARKING_BRAKES, mark), 0);
    EXPECT_TRUE(playing(sound_gpucrash));
    EXPECT_TRUE(playing(sound_damprop));
    EXPECT_TRUE(looping(sound_damprop));
    EXPECT_EQ(starts(sound_gpucrash), 1) << "a sound still playing is not restarted";

    set(AIRSPEED_INDICATED, 5.0);  // not above 5 knots
    // No frame has run since the speed dropped, so TICK18 still holds the tick of the last crash
    // frame.
    const double last_crash_tick = var(TICK18);
    const size_t slow = events_mark();
    int frames = 0;
    while (count_sent(KEY_PARKING_BRAKES, slow) == 0 && frames < 40) {
        run();
        ++frames;
    }
    EXPECT_EQ(count_sent(KEY_MIXTURE2_LEAN, slow), 0);
    ASSERT_EQ(count_sent(KEY_PARKING_BRAKES, slow), 1);
    EXPECT_EQ(var(TICK18), last_crash_tick + 18) << "18 ticks after the last crash frame";
    // Gives a repeated event time to show up. A crash_tick of -1 means that no parking brake event
    // is pending.
    run(40);
    EXPECT_EQ(count_sent(KEY_PARKING_BRAKES, slow), 1) << "sent once";
    EXPECT_EQ(state().crash_tick, -1);

    EXPECT_TRUE(playing(sound_damprop)) << "the noise goes on with engine 1 turning";
}

// Both placements share one device and one set of six buffers, so only the last kill may release
// them.
TEST_F(ApuTest, TwinPlacementAndRepeatedKillNeitherLeakNorDoubleRelease) {
    place_apu();
    const size_t twin = place(gauge_name, main_window, "quorin_apu");
    run(3);
    auto live = host::sound::live_audio_objects();
    EXPECT_EQ(live.devices, 1u);
    EXPECT_EQ(live.buffers, 6u);
    // One placement goes: the other keeps its sounds and variables.
    host.placements[twin].header->kill_routine();
    EXPECT_EQ(host::sound::live_audio_objects().buffers, 6u);
    EXPECT_EQ(host.named.count("gen1_ok"), 1u);
    // Playing a sound shows that the shared buffers still work after the first kill, beyond merely
    // being counted.
    play_sound(sound_apu_up, false);
    EXPECT_TRUE(playing(sound_apu_up));
    host.unload();
    live = host::sound::live_audio_objects();
    EXPECT_EQ(live.devices, 0u);
    EXPECT_EQ(live.buffers, 0u);
    EXPECT_EQ(host.named.count("gen1_ok"), 0u);
    // A kill too many does nothing.
    quorin_apu::apu_gauge.kill_routine();
}

// Runs the host program on the built module instead of using the fixture. The output is compared
// whole, so a second gauge or a stray line fails the test.
TEST(ApuModule, GaugesCommandListsTheApu) {
    const std::string command = std::string(PANELHOST) + " gauges " PANEL_GAUGE_DIR "/quorin_apu.gau";
    const command::Result r = command::run(command);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Quorin Jet Auxiliary Power Unit\n");
}

}  // namespace
}  // namespace apu_test
