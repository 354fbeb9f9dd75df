// The systems model, frame by frame, through the panel host.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/systems/systems_support.h"
#include "tests/support/case_name.h"

namespace systems_test {
namespace {

using vexal::shared;

// Base of the cases below. A test places its gauges, sets the variables the install reads, calls
// start(), and only then writes shared(), because the install fills in part of the panel state
// itself, such as pumps, clocks and temperatures. Expectations are counted in frames from there.
class Systems : public SystemsTest {
protected:
    size_t gauge = 0;
    void place_systems() { gauge = place("systems"); }

    // Runs up to and including the frame on which the simulator's second changes.
    void run_to_tick() {
        // Testing for a different second, not a larger one, lets the loop also end when 59 wraps
        // to 0. The do-while runs at least one frame, so a caller needs no frame of its own first.
        const int second = static_cast<int>(var(CLOCK_SECOND));
        do run();
        while (static_cast<int>(var(CLOCK_SECOND)) == second);
    }
};

// ---------------------------------------------------------------- APU and ground start

TEST_F(Systems, ApuStartPowersTheBusesAndGroundStartsEngine1) {
    // The speed gains 0.2 a frame, so the limits fall at known frames: 95 % is reached at frame
    // 475 and 100 % at frame 500. The loop works out each frame's expected bus voltage and starter
    // event from the speed the frame before left, and lets the model decide when the starter drops
    // out.
    place_systems();
    set(ENGINE1_FUEL_VALVE, 1);
    start();
    shared().apu_start_cmd = 1;
    shared().engine_start_switch_1 = 0;

    double previous_rpm = 0, previous_n2 = 0;
    int frame_at_100 = 0, pop_frame = 0, starter_frames = 0;
    for (int f = 1; f <= 800; ++f) {
        // Both marks are taken afresh each frame, so the counts below cover this frame alone and a
        // repeated or skipped event shows up on the frame where it happens.
        const size_t events_from = events_mark(), sounds_from = sound_mark();
        run();
        const double rpm = shared().apu_rpm;
        if (f <= 500) {
            ASSERT_NEAR(rpm, 0.2 * f, 1e-9) << "frame " << f;
        }
        // The comparison is exact on purpose: the speed must stop at 100 itself. A sum of 0.2
        // steps left a rounding error away would keep frame_at_100 at 0 and fail the check after
        // the loop.
        if (rpm == 100 && frame_at_100 == 0) frame_at_100 = f;
        // The buses are set before the APU steps, from the speed the frame before left.
        const uint8_t bus = previous_rpm > 95 ? 26 : 0;
        ASSERT_EQ(shared().bus_1_volts, bus) << "frame " << f;
        ASSERT_EQ(shared().bus_2_volts, bus) << "frame " << f;

        // pop_frame still holds its value from before this frame, so the frame on which the
        // starter drops out is itself expected to send the held event once more.
        const bool starting = previous_rpm > 98 && pop_frame == 0;
        ASSERT_EQ(count_sent(KEY_SET_STARTER1_HELD, events_from), starting ? 1 : 0) << "frame " << f;
        ASSERT_EQ(count_sent(KEY_SET_STARTER2_HELD, events_from), 0);
        if (starting) {
            ++starter_frames;
            ASSERT_GT(var(ENGINE1_N2), previous_n2) << "the starter spins N2 up, frame " << f;
        }
        if (starts(vexal::starter_pop, sounds_from) == 1) {
            ASSERT_EQ(pop_frame, 0) << "starter_pop once";
            pop_frame = f;
            EXPECT_GT(var(ENGINE1_N2), 38);
        }
        // pop_frame was updated just above, so the switch must be back at 1 on the very frame of
        // the pop, not one frame later.
        ASSERT_EQ(shared().engine_start_switch_1, pop_frame ? 1 : 0) << "frame " << f;
        previous_rpm = rpm;
        previous_n2 = var(ENGINE1_N2);
    }
    EXPECT_EQ(frame_at_100, 500);
    EXPECT_EQ(shared().apu_start_cmd, 0);
    EXPECT_EQ(shared().apu_start_blink, 0);
    ASSERT_GT(pop_frame, 0);
    EXPECT_GT(starter_frames, 100) << "N2 takes the starter a while to reach 38 %";
    // Lit at light-off, the engine runs up to a self-sustaining idle on its own.
    EXPECT_EQ(var(ENG1_RUNNING), 1);
    EXPECT_NEAR(var(ENGINE1_N2), 60, 1.0);
    EXPECT_NEAR(var(ENG1_N1), 22, 1.0);
    EXPECT_GT(var(ENGINE1_FUEL_FLOW), 0);
}

// The limit is strict: exactly 98 is not enough, and the switch stays at 0, still waiting, instead
// of springing back.
TEST_F(Systems, GroundStartWaitsForTheApuAbove98) {
    place_systems();
    start();
    shared().apu_rpm = 98;  // held: no start or stop commanded
    shared().engine_start_switch_2 = 0;
    run(20);
    EXPECT_EQ(count_sent(KEY_SET_STARTER2_HELD), 0);
    EXPECT_EQ(shared().engine_start_switch_2, 0);
}

// The stop takes 0.1 a frame, so 10 frames lead from 100 to 99 and 1000 frames to about 0.
TEST_F(Systems, ApuStopRunsDownAtATenthPerFrame) {
    place_systems();
    start();
    shared().apu_rpm = 100;
    shared().apu_stop_cmd = 1;
    run(10);
    EXPECT_NEAR(shared().apu_rpm, 99.0, 1e-9);
    run(990);
    // A thousand subtractions of 0.1 do not land exactly on 0, so the bound leaves room for one
    // remaining step. The command is still set here and clears within the next two frames, when
    // the speed reaches a true 0.
    EXPECT_LT(shared().apu_rpm, 0.11);
    EXPECT_EQ(shared().apu_stop_cmd, 1);
    run(2);
    EXPECT_EQ(shared().apu_rpm, 0);
    EXPECT_EQ(shared().apu_stop_cmd, 0);
    EXPECT_EQ(shared().bus_1_volts, 0);
}

// From 99 the start adds 0.2 a frame: 99.2, 99.4, 99.6, about 99.8, then 100. The fourth frame may
// round to either side of the limit, so the expectation is taken from the speed actually reached
// and not from a frame number.
TEST_F(Systems, FaultLatchClearsOnlyWhenALaterStartPasses99Point8) {
    place_systems();
    start();
    shared().apu_fault_latch = 1;
    shared().apu_rpm = 99;
    run(5);
    EXPECT_EQ(shared().apu_fault_latch, 1) << "no start commanded";
    EXPECT_EQ(shared().apu_fault_light, 1);

    shared().apu_start_cmd = 1;
    bool passed = false;
    for (int f = 0; f < 10; ++f) {
        run();
        // Once passed, the limit counts as passed for the rest of the loop, so the latch may not
        // come back on.
        passed = passed || shared().apu_rpm > 99.8;
        EXPECT_EQ(shared().apu_fault_latch, passed ? 0 : 1) << "rpm " << shared().apu_rpm;
        EXPECT_EQ(shared().apu_fault_light, shared().apu_fault_latch);
    }
    EXPECT_TRUE(passed);
}

// 300 frames at 0.2 give 60 %. The frame that sees the battery off must both cancel the start and
// already take the first run-down step of 0.1, hence 59.9 after a single frame.
TEST_F(Systems, BatteryLossAbortsTheStartAndRunsTheApuDown) {
    place_systems();
    start();
    shared().apu_start_cmd = 1;
    run(300);
    ASSERT_NEAR(shared().apu_rpm, 60, 1e-9);
    set(ELECTRICAL_MASTER_BATTERY, 0);
    run();
    EXPECT_EQ(shared().apu_start_cmd, 0);
    EXPECT_EQ(shared().apu_start_blink, 0);
    EXPECT_EQ(shared().apu_stop_cmd, 1);
    EXPECT_NEAR(shared().apu_rpm, 59.9, 1e-9);
    EXPECT_EQ(shared().apu_starting, 0);
}

// Speeds are reached by counting frames at 0.2 each: 100 frames give 20 %, 149 give 29.8 % and 152
// give 30.4 %. Frame 152 begins at 30.2 %, so by then the flag has certainly seen a speed above
// 30.
TEST_F(Systems, ApuStartingFlagAndEgtFollowTheSpeed) {
    place_systems();
    start();  // outside air 15 C
    EXPECT_EQ(shared().apu_egt, 15);
    shared().apu_start_cmd = 1;
    run(100);  // 20 %
    EXPECT_EQ(shared().apu_starting, 1);
    run(49);  // 29.8 %
    EXPECT_EQ(shared().apu_starting, 1);
    run(3);  // the flag follows the speed the frame began with
    EXPECT_EQ(shared().apu_starting, 0);
    // The EGT climbs 1 degree a frame toward 3 x rpm + 15, then holds near it.
    run(350);
    run(400);
    // At full speed the target is 3 x 100 + 15 = 315. From 15 that is 300 steps of one degree,
    // well within the frames run, and the tolerance of 1.1 allows for being one step off the
    // target.
    EXPECT_NEAR(shared().apu_egt, 315, 1.1);
}

// ---------------------------------------------------------------- fuel

struct InstallCase {
    // The variables the install sees, and the pump switches expected from them. The center pumps
    // have their own column because they also depend on the fuel in their tank.
    double battery, center;
    int32_t main_on, center_on;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InstallCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << "battery " << c.battery << ", center tank " << c.center; }
class InstallPumps : public Systems, public testing::WithParamInterface<InstallCase> {};

TEST_P(InstallPumps, InstallWithTheBatteryOnSwitchesThePumpsOn) {
    const InstallCase& c = GetParam();
    set(ELECTRICAL_MASTER_BATTERY, c.battery);
    set(FUEL_TANK_CENTER_QUANTITY, c.center);
    // The variables are already set at this point because the install reads them during start().
    // No frame is run, so a pressure of 38 here comes from the install at once and not from the
    // step per frame that running pumps show.
    place_systems();
    start();
    EXPECT_EQ(shared().fuel_pump_l1_on, c.main_on);
    EXPECT_EQ(shared().fuel_pump_r2_on, c.main_on);
    EXPECT_EQ(shared().fuel_press_l2, c.main_on ? 38 : 0);
    EXPECT_EQ(shared().fuel_pump_c1_on, c.center_on);
    EXPECT_EQ(shared().fuel_press_c2, c.center_on ? 38 : 0);
}

INSTANTIATE_TEST_SUITE_P(Battery, InstallPumps,
                         testing::Values(InstallCase{1, 800, 1, 1}, InstallCase{1, 20, 1, 0}, InstallCase{0, 800, 0, 0}),
                         [](const auto& info) {
                             // Gives names such as "battery_1_center_800". GoogleTest accepts only
                             // letters, digits and underscores, and each name in the suite must be
                             // unique, so a new row has to differ in at least one of these two
                             // values.
                             return case_name::of("battery", info.param.battery, "center", info.param.center);
                         });

// The rows share one running gauge, so each sets everything it depends on. Five frames move the
// pressure by up to 5 within 0 to 38: 30 becomes 35, 36 stops at 38 after two frames, and 2 stops
// at 0 after two.
TEST_F(Systems, BoostPumpPressureStepsOnePerFrame) {
    struct Case {
        const char* name;
        bool powered;
        double tank;
        int32_t on;
        uint8_t from, expected;  // after 5 frames
    };
    const Case cases[] = {
        {"rises while on", true, 1500, 1, 30, 35},
        {"stops at 38", true, 1500, 1, 36, 38},
        {"falls while off", true, 1500, 0, 38, 33},
        {"falls with the tank at 30", true, 30, 1, 38, 33},
        {"falls without power", false, 1500, 1, 38, 33},
        {"stops at 0", false, 1500, 1, 2, 0},
    };
    place_systems();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared().apu_rpm = c.powered ? 100 : 0;
        // This frame has to come before the pressures are written: it brings the buses in line
        // with the new speed, and would otherwise use up one of the five counted steps.
        run();  // the buses follow the APU from this frame on
        set(FUEL_TANK_LEFT_QUANTITY, c.tank);
        set(FUEL_TANK_CENTER_QUANTITY, 800);
        shared().fuel_pump_l1_on = c.on;
        shared().fuel_press_l1 = c.from;
        shared().fuel_pump_c2_on = 1;
        shared().fuel_press_c2 = 30;
        run(5);
        EXPECT_EQ(shared().fuel_press_l1, c.expected);
        EXPECT_EQ(shared().fuel_press_c2, c.powered ? 35 : 25) << "the center pump reads its own tank";
    }
}

// The light reads 0 with the valve open, 1 (dim) with it closed and 2 (bright) around a move.
// Engine 2's valve stays closed throughout and serves as the reference for dim.
TEST_F(Systems, ValveLightIsBrightFor50FramesAfterAMoveThenDimWhileClosed) {
    place_systems();
    set(ENGINE1_FUEL_VALVE, 1);
    start();
    run(60);
    EXPECT_EQ(shared().eng_valve_light_1, 0) << "open";
    EXPECT_EQ(shared().eng_valve_light_2, 1) << "engine 2 closed";

    set(ENGINE1_FUEL_VALVE, 0);
    int bright = 0, first_bright = 0;
    // 80 frames hold the longest expected run: a first bright frame no later than 4, then 51
    // bright frames in all, with some left over to see the light go dim.
    for (int f = 1; f <= 80; ++f) {
        run();
        if (shared().eng_valve_light_1 == 2) {
            ++bright;
            if (!first_bright) first_bright = f;
        } else if (first_bright) {
            // Checked only once the light has been bright, because for the first frames after the
            // change it may still show the old state.
            EXPECT_EQ(shared().eng_valve_light_1, 1);
        }
    }
    EXPECT_LE(first_bright, 4) << "sampled every other frame";
    EXPECT_EQ(bright, 51) << "from the change until 50 frames after the two samples agree again";
    EXPECT_EQ(shared().eng_valve_light_2, 1);
}

// The heat adds 0.01 a frame, so 1100 frames raise the fuel from 5 to 16 degrees. The timer runs
// for both engines, but only the one with fuel flow warms up.
TEST_F(Systems, FuelHeatBuildsForOnePeriodThenDropsOutWithAClick) {
    place_systems();
    run_engine(0, 0);  // engine 1 at idle: fuel flows; engine 2 stopped
    start();
    power();
    run();
    shared().sound_enabled = 1;
    shared().fuel_heat_on_1 = shared().fuel_heat_on_2 = 1;
    shared().fuel_heat_timer_1 = shared().fuel_heat_timer_2 = 0;
    run(1100);
    EXPECT_EQ(shared().fuel_heat_timer_1, 1100);
    EXPECT_NEAR(shared().fuel_temp_1, 5 + 11, 0.01);
    EXPECT_NEAR(shared().fuel_temp_2, 5, 0.01) << "no fuel flow, no heat";
    EXPECT_EQ(shared().fuel_heat_on_1, 1);

    const size_t sounds_from = sound_mark();
    // Frame 1101 ends the period. Both switches drop out together, yet only one click is expected
    // for the pair.
    run();
    EXPECT_EQ(shared().fuel_heat_on_1, 0);
    EXPECT_EQ(shared().fuel_heat_on_2, 0);
    EXPECT_EQ(starts(vexal::toggle_light, sounds_from), 1);
    const double hot = shared().fuel_temp_1;
    run(1000);
    EXPECT_NEAR(shared().fuel_temp_1, hot - 1.0, 0.01) << "decays by 0.001 a frame";
}

// The fuel settles 10 degrees below the outside air and moves 0.0001 a frame, so 1000 frames are
// worth 0.1: up to 5.1 while the target is 15, then back to 5.0 while it is -15.
TEST_F(Systems, FuelTemperatureCreepsTowardTheAir) {
    place_systems();
    start();  // 15 C outside: fuel starts at 5
    run();
    EXPECT_NEAR(shared().fuel_temp_1, 5.0, 1e-9) << "settled: up and down by 0.0001";
    set(AMBIENT_TEMPERATURE, 25);
    run(1000);
    EXPECT_NEAR(shared().fuel_temp_1, 5.1, 1e-6);
    EXPECT_NEAR(shared().fuel_temp_2, 5.1, 1e-6);
    set(AMBIENT_TEMPERATURE, -5);
    run(1000);
    EXPECT_NEAR(shared().fuel_temp_1, 5.0, 1e-6);
}

// The two filters have separate limits, 160 frames apart, and each is checked on the frame before
// and on the frame itself: 5499 and 5500, then 5659 and 5660.
TEST_F(Systems, FilterBypassAfter5500And5660FramesBelowMinus55) {
    place_systems();
    set(AMBIENT_TEMPERATURE, -50);  // fuel at -60
    // The air has to be cold before this call, since the install derives the fuel temperature from
    // it. Changed afterwards, the fuel would creep from 5 degrees at 0.0001 a frame and need some
    // 600,000 frames to pass -55.
    start();
    run(5499);
    EXPECT_EQ(shared().fuel_filter_bypass_1, 0);
    run();
    EXPECT_EQ(shared().fuel_filter_bypass_1, 1);
    run(159);
    EXPECT_EQ(shared().fuel_filter_bypass_2, 0);
    run();
    EXPECT_EQ(shared().fuel_filter_bypass_2, 1);
    run(100);
    EXPECT_EQ(shared().fuel_filter_bypass_1, 1) << "held while cold";
}

// Of the 40 frames run only 35 are counted: the timer stops at its top and does not wrap.
TEST_F(Systems, FuelPanelTimerCountsUpTo35) {
    place_systems();
    start();
    shared().fuel_panel_timer = 0;
    run(20);
    EXPECT_EQ(shared().fuel_panel_timer, 20);
    run(20);
    EXPECT_EQ(shared().fuel_panel_timer, 35);
}

// ---------------------------------------------------------------- clocks

TEST_F(Systems, InstallSetsThePanelClockFromTheSimulator) {
    place_systems();
    // 13:25:42 and a half: the fraction must be dropped, not rounded up to 43. The time is changed
    // before start() because the install copies the clock.
    host.aircraft.start_time_of_day_s = 13 * 3600 + 25 * 60 + 42.5;
    ::host::step_aircraft(host.aircraft);  // the clock variables follow the new time
    start();
    EXPECT_EQ(shared().clock_hours, 13);
    EXPECT_EQ(shared().clock_minutes, 25);
    EXPECT_EQ(shared().clock_seconds, 42);
    EXPECT_LT(shared().flight_hours, 3);
    EXPECT_LT(shared().et_hours, 23);
    EXPECT_LT(shared().et_minutes, 59);
    EXPECT_EQ(shared().nav1_power, 2) << "fresh load: ON_GROUND has not been read";
    EXPECT_EQ(shared().nav2_power, 2);
}

// With both gates at 18 a tick adds one second. A run gate of 0 takes that second away, and an
// advance gate of 0 adds two, so 10 becomes 11, 10, 13 or 12.
TEST_F(Systems, PanelClockTicksOnTheSimulatorSecondWithItsGates) {
    struct Case {
        uint8_t run_gate, advance_gate, seconds, expected_seconds, expected_minutes;
    };
    // The last five rows pin the minute carry. From 58 the advance passes 59 and leaves 61 or 60
    // with the minute still 30, while 59 and 60 carry into minute 31. With the advance, 59 ends at
    // 1 and not at 0.
    const Case cases[] = {
        {18, 18, 10, 11, 30}, {0, 18, 10, 10, 30}, {18, 0, 10, 13, 30}, {0, 0, 10, 12, 30},
        {18, 0, 58, 61, 30},  {0, 0, 58, 60, 30},  {18, 18, 59, 0, 31}, {18, 0, 59, 1, 31},
        {18, 18, 60, 0, 31},
    };
    place_systems();
    start();
    run(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gates " << int(c.run_gate) << "/" << int(c.advance_gate) << " at "
                                        << int(c.seconds));
        shared().clock_run_gate = c.run_gate;
        shared().clock_advance_gate = c.advance_gate;
        shared().clock_minutes = 30;
        shared().clock_seconds = c.seconds;
        run_to_tick();
        EXPECT_EQ(shared().clock_seconds, c.expected_seconds);
        EXPECT_EQ(shared().clock_minutes, c.expected_minutes);
        // These frames stay within the same simulator second, so a model that ticked per frame
        // would be caught here.
        run(3);
        EXPECT_EQ(shared().clock_seconds, c.expected_seconds) << "one tick per simulator second";
    }
}

// The aircraft is airborne because flight time stands still on the ground, and the elapsed time is
// left in its run mode. All three clocks can then carry through seconds, minutes and hours on the
// same tick.
TEST_F(Systems, AllThreeClocksWrapAtMidnight) {
    place_systems();
    set(ON_GROUND, 0);
    start();
    run(3);
    shared().clock_hours = shared().et_hours = shared().flight_hours = 23;
    shared().clock_minutes = shared().et_minutes = shared().flight_minutes = 59;
    shared().clock_seconds = shared().et_seconds = shared().flight_seconds = 59;
    run_to_tick();
    for (uint8_t v : {shared().clock_hours, shared().clock_minutes, shared().clock_seconds, shared().et_hours,
                      shared().et_minutes, shared().et_seconds, shared().flight_hours, shared().flight_minutes,
                      shared().flight_seconds})
        EXPECT_EQ(v, 0);
}

// Each half moves one clock and holds the other. On the ground with et_mode at 0, elapsed time
// goes from 5 to 6 and flight time stays; airborne with et_mode at 1 it is the reverse.
TEST_F(Systems, ElapsedTimeRunsInRunModeAndFlightTimeOnlyAirborne) {
    place_systems();
    start();  // on the ground
    run(3);
    shared().et_seconds = shared().flight_seconds = 5;
    run_to_tick();
    EXPECT_EQ(shared().et_seconds, 6);
    EXPECT_EQ(shared().flight_seconds, 5);
    shared().et_mode = 1;
    set(ON_GROUND, 0);
    run_to_tick();
    EXPECT_EQ(shared().et_seconds, 6);
    EXPECT_EQ(shared().flight_seconds, 6);
}

// ---------------------------------------------------------------- localizers

TEST_F(Systems, LocalizerDetectionAtTheWindowEdges) {
    // The word is the frequency in BCD without its leading 1, so 0x0810 is 108.10 MHz. In the
    // table a localizer lies from 108.10 to 111.95, has an odd first decimal and ends in 0 or 5:
    // 0x0815 counts, 0x0811 and 0x1080 do not.
    struct Case {
        uint32_t word;
        int32_t ils;
    };
    const Case cases[] = {
        {0x0810, 1}, {0x0800, 0}, {0x1195, 1}, {0x1110, 1}, {0x1090, 1}, {0x1080, 0}, {0x0815, 1}, {0x0811, 0},
        {0x0809, 0}, {0x0816, 0}, {0x0814, 0}, {0x0795, 0}, {0x1200, 0}, {0x1190, 1}, {0x0935, 1},
    };
    place_systems();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "1" << c.word);
        set(NAV1_FREQUENCY, c.word);
        set(NAV2_FREQUENCY, c.word);
        // One full decoding period, so both receivers have been decoded at least once with the new
        // word wherever in the period the change fell.
        run(41);
        EXPECT_EQ(shared().nav1_is_ils, c.ils);
        EXPECT_EQ(shared().nav2_is_ils, c.ils);
    }
}

TEST_F(Systems, ReceiversAreDecodedOnceEvery41Frames) {
    place_systems();
    set(NAV2_FREQUENCY, 0x1110);
    start();
    run(41);
    ASSERT_EQ(shared().nav2_is_ils, 1);
    set(NAV2_FREQUENCY, 0x1080);
    int frames = 0;
    // The change falls at an unknown point of the period, so any wait from 1 to 41 frames is
    // right. The limit of 100 only keeps the test from hanging if the flag never drops.
    while (shared().nav2_is_ils == 1 && frames < 100) {
        run();
        ++frames;
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 41);
}

// ---------------------------------------------------------------- flaps and trim

TEST_F(Systems, FlapLoadReliefRetractsAboveAndReturnsBelowItsSpeeds) {
    place_systems();
    start();
    // One unit beyond 14336, the position the relief retracts to, and with the speed just over 158
    // knots the smallest excess this test tries on both.
    set_flaps(14337);
    set(AIRSPEED_INDICATED, 158.5);
    size_t from = events_mark();
    run();
    EXPECT_TRUE(sent(KEY_FLAPS_SET, 14336, from));
    EXPECT_EQ(shared().flap_relief_active, 1);
    EXPECT_EQ(var(FLAPS_HANDLE_POSITION), 14336);
    from = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_FLAPS_SET, from), 0) << "sent once";

    set(AIRSPEED_INDICATED, 147);
    from = events_mark();
    run();
    // The event carries 16384 although the handle can read back only 16383, so the event value and
    // the variable are compared with different numbers.
    EXPECT_TRUE(sent(KEY_FLAPS_SET, 16384, from));
    EXPECT_EQ(shared().flap_relief_active, 0);
    EXPECT_EQ(var(FLAPS_HANDLE_POSITION), 16383) << "the handle reads at most 16383";
}

// Covers the other way out of the relief. Instead of the speed falling, the handle is moved to
// 10240, below the relief position; the relief must then end without putting the flaps back to
// 16384.
TEST_F(Systems, FlapLoadReliefEndsWhenTheHandleIsRaised) {
    place_systems();
    start();
    set_flaps(16383);
    set(AIRSPEED_INDICATED, 165);
    run();
    ASSERT_EQ(shared().flap_relief_active, 1);
    // Together with the frame before, 11 frames catch the flaps partway between 16383 and 14336.
    // The 100 frames after that are enough for them to arrive and stop.
    run(10);
    EXPECT_GT(var(FLAPS_POSITION), 14336) << "the flaps travel toward the handle";
    EXPECT_LT(var(FLAPS_POSITION), 16383);
    run(100);
    EXPECT_EQ(var(FLAPS_POSITION), 14336);

    set(FLAPS_HANDLE_POSITION, 10240);
    set(AIRSPEED_INDICATED, 155);
    const size_t from = events_mark();
    run();
    EXPECT_EQ(count_sent(KEY_EVENT_100DE, from), 1);
    EXPECT_FALSE(sent(KEY_FLAPS_SET, 16384, from));
    EXPECT_EQ(shared().flap_relief_active, 0);
}

TEST_F(Systems, NoReliefAtOrBelow158Knots) {
    place_systems();
    start();
    set_flaps(16383);
    set(AIRSPEED_INDICATED, 158);
    run(10);
    EXPECT_EQ(count_sent(KEY_FLAPS_SET), 0);
    EXPECT_EQ(shared().flap_relief_active, 0);
}

// The hold is in units of 1/16384 and is cut toward zero, so -2000.7 is sent as -2000 and the trim
// reads -2000 / 16384, about -0.122. With no effects gauge placed the model does not see its own
// correction, which is why 100 frames send 100 events.
TEST_F(Systems, TrimCutoutHoldsTheTrimWithAnEventEveryFrame) {
    place_systems();
    start();
    set(ELEVATOR_TRIM, 0.1);
    shared().stab_trim_cutout = 1;
    shared().stab_trim_hold = -2000.7;
    run(100);
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 100);
    // Event values are unsigned 32-bit, so a negative trim travels as its two's complement: -2000
    // is 4294965296.
    EXPECT_TRUE(sent(KEY_ELEVATOR_TRIM_SET, static_cast<uint32_t>(-2000)));
    EXPECT_DOUBLE_EQ(var(ELEVATOR_TRIM), -2000 / 16384.0);
    EXPECT_EQ(::host::sim_state_record().elevator_trim, -2000);
    shared().stab_trim_cutout = 0;
    const size_t from = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET, from), 0);
}

// The systems model does not look the trim up itself: it reads ELEVATOR_TRIM
// as the effects gauge last looked it up, so alone it sees 0.
TEST_F(Systems, TrimHoldReadsTheTrimAsTheEffectsGaugeLastLookedItUp) {
    place_systems();
    start();
    set(ELEVATOR_TRIM, 0.25);
    shared().stab_trim_cutout = 1;
    shared().stab_trim_hold = 0;
    run(5);
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 0) << "a hold of 0 matches the 0 it reads";
    EXPECT_EQ(var(ELEVATOR_TRIM), 0.25);
    shared().stab_trim_hold = -2000;
    run(3);
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 3) << "-2000 never matches the 0 it reads";
    EXPECT_TRUE(sent(KEY_ELEVATOR_TRIM_SET, static_cast<uint32_t>(-2000)));
}

struct TrimOrderCase {
    const char* name;
    bool effects_first;
    int late_frames;  // frames the systems model sees the trim later than it changed
};
void PrintTo(const TrimOrderCase& c, std::ostream* os) { *os << c.name; }
class TrimHoldOrder : public Systems, public testing::WithParamInterface<TrimOrderCase> {};

// Gauges run in the order they are placed. With the effects gauge first, the trim is looked up
// before the systems model reads it in the same frame; with it second, the model reads the
// previous frame's value and corrects one frame later.
TEST_P(TrimHoldOrder, TheHoldSeesTheTrimAsLastLookedUp) {
    const TrimOrderCase& c = GetParam();
    if (c.effects_first) place("effects");
    place_systems();
    if (!c.effects_first) place("effects");
    start();
    run(2);
    shared().stab_trim_cutout = 1;
    shared().stab_trim_hold = 0;
    // Confirms that the hold is quiet while trim and hold agree, so the counts from load that
    // follow can only come from the runaway.
    run(3);
    ASSERT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 0);
    set(ELEVATOR_TRIM, 0.25);  // the trim runs away
    // With the effects gauge first this loop does not run at all, and the very next frame must
    // already send the correction.
    for (int f = 0; f < c.late_frames; ++f) {
        run();
        EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 0) << "frame " << f;
    }
    run();
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 1);
    EXPECT_TRUE(sent(KEY_ELEVATOR_TRIM_SET, 0));
    EXPECT_EQ(var(ELEVATOR_TRIM), 0);
}

INSTANTIATE_TEST_SUITE_P(Placement, TrimHoldOrder,
                         testing::Values(TrimOrderCase{"effects_first", true, 0},
                                         TrimOrderCase{"effects_after", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fire protection

TEST_F(Systems, FireHandlesActAfter413Frames) {
    place_systems();
    run_engine(0, 0);
    start();
    power();
    shared().fire_handle_1 = 1;
    shared().fire_handle_apu = 1;
    run(412);
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 0);
    EXPECT_EQ(shared().apu_stop_cmd, 0);
    run();
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 1);
    EXPECT_TRUE(sent(KEY_ENGINE1_FIRE_HANDLE, 0));
    EXPECT_EQ(count_sent(KEY_ENGINE2_FIRE_HANDLE), 0);
    EXPECT_EQ(shared().apu_stop_cmd, 1);
    EXPECT_EQ(var(ENGINE1_FUEL_VALVE), 0) << "the handle shuts the fuel off";
    run(100);
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 1);
    // The timer stops one past the frame it acts on, and the event count above stays at 1 for as
    // long as the handle is out.
    EXPECT_EQ(shared().fire_timer_1, 414);
    EXPECT_EQ(shared().fire_timer_2, 0);
    EXPECT_EQ(var(ENG1_RUNNING), 0);
    EXPECT_LT(var(ENGINE1_N2), 50);
    EXPECT_LT(shared().apu_rpm, 100);

    shared().fire_handle_1 = 0;
    // Position 2 counts as pulled just as position 1 does. Engine 1's timer keeps its 414 even
    // with its handle back at 0.
    shared().fire_handle_2 = 2;
    run(413);
    EXPECT_EQ(count_sent(KEY_ENGINE2_FIRE_HANDLE), 1);
    EXPECT_EQ(shared().fire_timer_1, 414) << "never reset here";
}

// Handle positions and the bottles they empty. For the engine handles 3 stands for bottle A and 2
// for bottle B, whichever engine it is; the APU handle empties its own bottle at 2 or 3. Position
// 1 empties none.
struct BottleCase {
    uint8_t handle_1, handle_2, handle_apu;
    int32_t a, b, apu;
};
void PrintTo(const BottleCase& c, std::ostream* os) {
    *os << "handles " << int(c.handle_1) << " " << int(c.handle_2) << " " << int(c.handle_apu);
}
class Bottles : public Systems, public testing::WithParamInterface<BottleCase> {};

TEST_P(Bottles, DischargeAfter143FramesAtTheirHandlePosition) {
    const BottleCase& c = GetParam();
    place_systems();
    start();
    shared().fire_handle_1 = c.handle_1;
    shared().fire_handle_2 = c.handle_2;
    shared().fire_handle_apu = c.handle_apu;
    run(142);
    // The sum is 0 only if none of the three has gone off after 142 frames, one short of the
    // limit.
    EXPECT_EQ(shared().bottle_a_discharged + shared().bottle_b_discharged + shared().apu_bottle_discharged, 0);
    run();
    EXPECT_EQ(shared().bottle_a_discharged, c.a);
    EXPECT_EQ(shared().bottle_b_discharged, c.b);
    EXPECT_EQ(shared().apu_bottle_discharged, c.apu);
    shared().fire_handle_1 = shared().fire_handle_2 = shared().fire_handle_apu = 0;
    run();
    EXPECT_EQ(shared().bottle_a_discharged, c.a) << "nothing clears them";
    EXPECT_EQ(shared().apu_bottle_discharged, c.apu);
}

INSTANTIATE_TEST_SUITE_P(Handles, Bottles,
                         testing::Values(BottleCase{3, 0, 0, 1, 0, 0}, BottleCase{0, 3, 0, 1, 0, 0},
                                         BottleCase{2, 0, 0, 0, 1, 0}, BottleCase{0, 0, 2, 0, 0, 1},
                                         BottleCase{0, 0, 3, 0, 0, 1}, BottleCase{1, 1, 1, 0, 0, 0},
                                         BottleCase{3, 2, 0, 1, 1, 0}),
                         [](const auto& info) {
                             const BottleCase& c = info.param;
                             // The uint8_t positions pass through the arithmetic overload of part,
                             // so they come out as numbers: "handles_3_0_0".
                             return case_name::of("handles", c.handle_1, c.handle_2, c.handle_apu);
                         });

// ---------------------------------------------------------------- yaw damper and power loss

TEST_F(Systems, YawDamperIsResentUntilTheSimulatorAgrees) {
    place_systems();
    start();
    power();
    run();
    shared().yaw_damper_switch = 1;
    for (int f = 0; f < 5; ++f) {
        set(YAW_DAMPER_ACTIVE, 0);  // the simulator keeps refusing
        run();
    }
    EXPECT_EQ(count_sent(KEY_YAW_DAMPER_ON), 5);
    EXPECT_EQ(var(YAW_DAMPER_ACTIVE), 1) << "the host's simulator takes it";
    size_t from = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_YAW_DAMPER_ON, from), 0);

    shared().yaw_damper_switch = 0;
    from = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_YAW_DAMPER_OFF, from), 1);
    EXPECT_EQ(var(YAW_DAMPER_ACTIVE), 0);
}

// The yaw damper switch trips on the first frame without power. The four gyro switches are checked
// only after a second frame.
TEST_F(Systems, SwitchesTripWhenBothBusesLosePower) {
    place_systems();
    start();
    power();
    run();
    shared().yaw_damper_switch = 1;
    shared().fo_gyro_switch_a = shared().fo_gyro_switch_b = 1;
    shared().capt_gyro_switch_a = shared().capt_gyro_switch_b = 1;
    run(3);
    ASSERT_EQ(shared().yaw_damper_switch, 1);
    ASSERT_EQ(shared().fo_gyro_switch_a, 1);

    shared().apu_rpm = 0;
    const size_t sounds_from = sound_mark();
    run();
    EXPECT_EQ(shared().yaw_damper_switch, 0);
    EXPECT_EQ(starts(vexal::toggle_light, sounds_from), 1) << "the yaw damper click plays even with sounds off";
    run();
    EXPECT_EQ(shared().fo_gyro_switch_a + shared().fo_gyro_switch_b + shared().capt_gyro_switch_a +
                  shared().capt_gyro_switch_b,
              0);
}

// The spin loses 1 a frame without power, so 100 frames lead from 1100 to 1000. The 150 frames
// with power are more than the way back needs, which shows that it stops at 1100.
TEST_F(Systems, GyroSpinFollowsThePower) {
    place_systems();
    start();
    power();
    shared().bus_1_volts = 26;  // as a previous install left it: the first frame sees the bus powered
    run();
    EXPECT_EQ(shared().gyro_spin, 1100) << "spun up on the first frame";
    shared().apu_rpm = 0;
    run(100);
    EXPECT_EQ(shared().gyro_spin, 1000);
    power();
    run(150);
    EXPECT_EQ(shared().gyro_spin, 1100);
}

// Bus and engine count from 0 here, while the names and messages add 1. Each engine carries only
// its own bus, so the light stays off only where the two match, as in {0, 0, 0} and {1, 1, 0}.
struct BusCase {
    int32_t select;
    int running_engine;  // -1: none
    int32_t light;
};
void PrintTo(const BusCase& c, std::ostream* os) {
    *os << "bus " << c.select + 1 << " selected, engine " << c.running_engine + 1 << " running";
}
class SelectedBus : public Systems, public testing::WithParamInterface<BusCase> {};

TEST_P(SelectedBus, OffLightShowsTheChosenBusBelow26) {
    const BusCase& c = GetParam();
    place_systems();
    // The -1 of "no engine" must not reach run_engine as an index. The APU is left alone too, so
    // in those rows both buses are dead.
    if (c.running_engine >= 0) run_engine(c.running_engine, 0);
    start();
    shared().bus_select_switch = c.select;
    run(2);
    EXPECT_EQ(shared().selected_bus_off_light, c.light);
}

INSTANTIATE_TEST_SUITE_P(Buses, SelectedBus,
                         testing::Values(BusCase{0, 0, 0}, BusCase{1, 0, 1}, BusCase{0, 1, 1}, BusCase{1, 1, 0},
                                         BusCase{0, -1, 1}, BusCase{1, -1, 1}),
                         [](const auto& info) {
                             // Adding 1 turns -1 into 0, so the rows without an engine are named
                             // "bus_1_engine_0" and "bus_2_engine_0".
                             return case_name::of("bus", info.param.select + 1, "engine", info.param.running_engine + 1);
                         });

// ---------------------------------------------------------------- start-up

TEST_F(Systems, StartupPulseAfterAnInstallWithTheBatteryOff) {
    place_systems();
    set(ELECTRICAL_MASTER_BATTERY, 0);
    start();
    run();
    EXPECT_EQ(count_sent(KEY_EVENT_102C1), 1);
    run(15);
    EXPECT_EQ(count_sent(KEY_EVENT_102C1), 1);
    run();
    EXPECT_EQ(count_sent(KEY_EVENT_102C1), 2);
    run(50);
    EXPECT_EQ(count_sent(KEY_EVENT_102C1), 2);
}

TEST_F(Systems, NoStartupPulseWithTheBatteryOn) {
    place_systems();
    start();
    run(30);
    EXPECT_EQ(count_sent(KEY_EVENT_102C1), 0);
}

// The three variables are set before start() and the power after it, so everything the first frame
// looks at is in place when it runs.
TEST_F(Systems, FirstFrameSetsUpAnAirborneLitPanel) {
    place_systems();
    set(ON_GROUND, 0);
    set(PANEL_LIGHTS, 1);
    set(YAW_DAMPER_ACTIVE, 1);
    start();
    power();  // the yaw damper switch trips without power
    run();
    EXPECT_EQ(shared().belts_sign_switch, 2);
    EXPECT_EQ(shared().smoking_sign_switch, 2);
    EXPECT_EQ(shared().emer_exit_lights_armed, 1);
    EXPECT_EQ(shared().panel_lights_main, 1);
    EXPECT_EQ(shared().panel_lights_pedestal, 1);
    EXPECT_EQ(shared().panel_lights_overhead, 1);
    EXPECT_EQ(shared().yaw_damper_switch, 1);
    for (uint8_t d : {shared().memory_random_0, shared().memory_random_1, shared().memory_random_2,
                      shared().memory_random_3})
        EXPECT_LT(d, 9);
    // Only the first frame does this.
    shared().belts_sign_switch = 0;
    // The switch was put back to 0 by hand, so a setup repeated on the second frame would show as
    // a 2 here.
    run();
    EXPECT_EQ(shared().belts_sign_switch, 0);
}

// The counterpart of the airborne case: with the aircraft on the ground and the panel lights off,
// the first frame must leave these switches at 0.
TEST_F(Systems, FirstFrameOnTheGroundLeavesTheSignsAlone) {
    place_systems();
    start();
    run();
    EXPECT_EQ(shared().belts_sign_switch, 0);
    EXPECT_EQ(shared().emer_exit_lights_armed, 0);
    EXPECT_EQ(shared().panel_lights_main, 0);
}

TEST_F(Systems, LoadsItsSoundsAtInstallAndReleasesThemAtKill) {
    place_systems();
    start();
    for (vexal::Sound s : {vexal::toggle_light, vexal::starter_pop, vexal::rotary_click})
        EXPECT_EQ(vexal::sounds[s].loaded, 1) << s;
    // The mark is taken after the loads, so only what host.unload() causes is counted: one unload
    // for each of the three sounds.
    const size_t from = sound_mark();
    host.unload();
    int unloads = 0;
    const auto& e = ::host::sound::events();
    for (size_t i = from; i < e.size(); ++i) unloads += e[i].kind == ::host::sound::SoundEvent::unload;
    EXPECT_EQ(unloads, 3);
}

}  // namespace
}  // namespace systems_test
