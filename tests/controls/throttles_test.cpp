/*
 * Exercises the throttle quadrant in both directions: simulator variables and shared state must
 * show up in the drawn levers, pointers and lamps, and clicks must send simulator events or change
 * shared state. Tests call run() for an update before they read a drawn element. Sliders are
 * checked as input times a scale, so the expected offset follows from the value in the case. Sound
 * and event counts grow during a test, which is why some tests compare with a mark or an earlier
 * count.
 */
#include <cstdint>
#include <vector>

#include "tests/controls/controls_test.h"

namespace {

using namespace controls_test;
using vexal::Sound;

TEST_F(Quadrant, ThrustLeversFollowTheSimulatorAndReverseIsDrawnAtIdle) {
    // Negative levers draw at 0, the idle place, and 1 still draws as 1, so there is no dead band
    // above idle. At 16384 the shaft is offset by -196.608 and the grip by -278.528, as the two
    // have different scales.
    struct Case {
        double lever;
        double drawn;  // the value the sliders are drawn at
    } cases[] = {{16384, 16384}, {8192, 8192}, {1, 1}, {0, 0}, {-1, 0}, {-4096, 0}};
    start();
    for (const Case& c : cases) {
        set(THROTTLE1_LEVER, c.lever);
        set(THROTTLE2_LEVER, c.lever);
        run();
        EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), c.drawn * -0.012) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), c.drawn * -0.012) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_grip_1).slider_offset_y(), c.drawn * -0.017) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_grip_2).slider_offset_y(), c.drawn * -0.017) << c.lever;
    }
}

// Unequal levers tell the engines apart: 10000 gives -120 and -170, 2000 gives -24 and -34, so a
// swapped variable would show.
TEST_F(Quadrant, EachThrustLeverReadsItsOwnEngine) {
    start();
    set(THROTTLE1_LEVER, 10000);
    set(THROTTLE2_LEVER, 2000);
    run();
    EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), 10000 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_grip_1).slider_offset_y(), 10000 * -0.017);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), 2000 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_grip_2).slider_offset_y(), 2000 * -0.017);
}

TEST_F(Quadrant, FlapHandleShowsFullFlapWhileLoadReliefIsActive) {
    start();
    set(FLAPS_HANDLE_POSITION, 14336);
    run();
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), 14336 * 0.015);
    // The flag overrides the drawn handle alone: the variable stays at 14336 (offset 215.04), the
    // handle shows 16384 (245.76), and clearing the flag brings the old place back without new
    // input.
    shared().flap_relief_active = 1;
    run();
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), 16384 * 0.015);
    shared().flap_relief_active = 0;
    run();
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), 14336 * 0.015);
}

TEST_F(Quadrant, SpeedBrakeHandleFollowsItsHandlePosition) {
    start();
    for (double handle : {0.0, 8000.0, 16383.0}) {
        set(SPOILERS_HANDLE_POSITION, handle);
        run();
        EXPECT_DOUBLE_EQ(at(speed_brake_handle).slider_offset_y(), handle * 0.0105) << handle;
    }
}

TEST_F(Quadrant, TrimPointersStopAtTheirLowerLimit) {
    // The clamp works on the trim value before scaling: -0.5 becomes -0.112, drawn at -20.16 on
    // the left pointer and -15.68 on the right. Upwards there is no stop as far as 0.3, the
    // largest value tried.
    struct Case {
        double trim;
        double drawn;
    } cases[] = {{-0.5, -0.112}, {-0.113, -0.112}, {-0.112, -0.112}, {-0.05, -0.05}, {0, 0}, {0.3, 0.3}};
    start();
    for (const Case& c : cases) {
        set(ELEVATOR_TRIM, c.trim);
        run();
        EXPECT_DOUBLE_EQ(at(left_trim).slider_offset_y(), c.drawn * 180.0) << c.trim;
        EXPECT_DOUBLE_EQ(at(right_trim).slider_offset_y(), c.drawn * 140.0) << c.trim;
    }
}

TEST_F(Quadrant, BacklightingNeedsPowerSimulatorLightingAndThePanelSwitch) {
    // One bus is enough: 23 on bus 1 alone lights the panel, 22 on both does not. With both buses
    // at 26, panel_unlit at 1 or the light switch at 0 still keeps it dark.
    struct Case {
        uint8_t bus_1, bus_2;
        int32_t panel_unlit, light_switch;
        bool lit;
    } cases[] = {
        {26, 0, 0, 1, true}, {0, 26, 0, 1, true}, {23, 0, 0, 1, true}, {22, 22, 0, 1, false},
        {0, 0, 0, 1, false}, {26, 26, 1, 1, false}, {26, 26, 0, 0, false},
    };
    start();
    set(ELEVATOR_TRIM, 0.1);
    for (const Case& c : cases) {
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_unlit = c.panel_unlit;
        shared().panel_lights_main = c.light_switch;
        run();
        for (uint32_t i : {legends_speed_brake, legends_flap, legends_fire_left, legends_fire_right, left_trim_lit,
                           right_trim_lit})
            EXPECT_EQ(at(i).drawn(), c.lit) << "element " << i << ", bus " << int(c.bus_1) << "/" << int(c.bus_2);
        // The trim pointers have two images a side, and one of them shows: the lit one with the
        // backlight, the plain one without it.
        for (uint32_t i : {left_trim, right_trim})
            EXPECT_EQ(at(i).drawn(), !c.lit) << "element " << i << ", bus " << int(c.bus_1) << "/" << int(c.bus_2);
    }
    // Lit or not, the pointers show the same trim.
    EXPECT_DOUBLE_EQ(at(left_trim).slider_offset_y(), 0.1 * 180.0);
    // panel_unlit is still 0 from the last case, so bus and switch are enough to bring up the lit
    // pointers.
    shared().bus_1_volts = 26;
    shared().panel_lights_main = 1;
    run();
    EXPECT_DOUBLE_EQ(at(left_trim_lit).slider_offset_y(), 0.1 * 180.0);
    EXPECT_DOUBLE_EQ(at(right_trim_lit).slider_offset_y(), 0.1 * 140.0);
}

TEST_F(Quadrant, ParkingBrakeLightNeedsTheBrakeAndTheBattery) {
    // The lever goes by the brake alone and moves for a small value such as 100. The light needs
    // the battery too: brake 32767 without battery gives lever 1 and no light.
    struct Case {
        double brake, battery;
        bool light;
        int lever;
    } cases[] = {{32767, 1, true, 1}, {100, 1, true, 1}, {0, 1, false, 0}, {32767, 0, false, 1}, {0, 0, false, 0}};
    start();
    for (const Case& c : cases) {
        set(PARKING_BRAKE_POSITION, c.brake);
        set(ELECTRICAL_MASTER_BATTERY, c.battery);
        run();
        EXPECT_EQ(at(parking_brake_light).drawn(), c.light) << c.brake << ", battery " << c.battery;
        EXPECT_EQ(at(parking_brake_lever).icon_state(), c.lever) << c.brake;
    }
}

TEST_F(Quadrant, ParkingBrakeAreaTogglesTheBrakeThroughTheSimulator) {
    start();
    run();
    // Fatal, since the click toggles: from an unparked start the expectations below would be
    // reversed.
    ASSERT_EQ(var(PARKING_BRAKE_POSITION), 32767) << "the aircraft starts parked";
    click_at(parking_brake_area);
    EXPECT_TRUE(sent(KEY_PARKING_BRAKES, 0));
    run();
    EXPECT_EQ(var(PARKING_BRAKE_POSITION), 0);
    EXPECT_EQ(at(parking_brake_lever).icon_state(), 0);
    EXPECT_FALSE(at(parking_brake_light).drawn());
    click_at(parking_brake_area);
    run();
    EXPECT_EQ(var(PARKING_BRAKE_POSITION), 32767);
    EXPECT_EQ(at(parking_brake_lever).icon_state(), 1);
    EXPECT_TRUE(at(parking_brake_light).drawn());
    EXPECT_EQ(count_sent(KEY_PARKING_BRAKES), 2);
}

// The fuel valve decides what a click sends: closed gives the rich event and the up sound, open
// gives the lean event and the down sound. Both levers go through the full cycle and end in
// cutoff.
TEST_F(Quadrant, StartLeversSendIdleOrCutoffByTheFuelValve) {
    struct Case {
        PIXPOINT area;
        uint32_t valve;
        uint32_t rich, lean;
        uint32_t icon;
    } cases[] = {
        {start_lever_1_area, ENGINE1_FUEL_VALVE, KEY_MIXTURE1_RICH, KEY_MIXTURE1_LEAN, start_lever_1},
        {start_lever_2_area, ENGINE2_FUEL_VALVE, KEY_MIXTURE2_RICH, KEY_MIXTURE2_LEAN, start_lever_2},
    };
    shared().sound_enabled = 1;
    start();
    for (const Case& c : cases) {
        run(10);  // the other lever's click has ended
        EXPECT_EQ(at(c.icon).icon_state(), 0) << "CUTOFF";
        const int ups = starts(vexal::fuel_lever_up);
        // Marks where this lever's events begin, so that count_sent() leaves out earlier ones.
        size_t mark = events_mark();
        click_at(c.area);
        EXPECT_EQ(count_sent(c.rich, mark), 1);
        EXPECT_EQ(count_sent(c.lean, mark), 0);
        EXPECT_EQ(starts(vexal::fuel_lever_up), ups + 1);
        run();
        // Fatal, because the second click sends the lean event only if the valve is open by now.
        ASSERT_NE(var(c.valve), 0) << "the simulator opens the valve";
        EXPECT_EQ(at(c.icon).icon_state(), 1) << "IDLE";
        const int downs = starts(vexal::fuel_lever_down);
        mark = events_mark();
        click_at(c.area);
        EXPECT_EQ(count_sent(c.lean, mark), 1);
        EXPECT_EQ(count_sent(c.rich, mark), 0);
        EXPECT_EQ(starts(vexal::fuel_lever_down), downs + 1);
        run();
        EXPECT_EQ(var(c.valve), 0);
        EXPECT_EQ(at(c.icon).icon_state(), 0);
    }
}

// sound_enabled is not set here, yet both mixture events go out: the flag mutes the sounds and
// leaves the clicks working.
TEST_F(Quadrant, StartLeversAreSilentWithoutAircraftSounds) {
    start();
    run();
    click_at(start_lever_1_area);
    run();
    click_at(start_lever_1_area);
    EXPECT_EQ(count_sent(KEY_MIXTURE1_RICH), 1);
    EXPECT_EQ(count_sent(KEY_MIXTURE1_LEAN), 1);
    EXPECT_EQ(starts(vexal::fuel_lever_up), 0);
    EXPECT_EQ(starts(vexal::fuel_lever_down), 0);
}

TEST_F(Quadrant, TrimLampShowsWhileTheTrimWheelTurnsAndCountsItDown) {
    start();
    shared().bus_1_volts = 26;
    shared().trim_wheel_motion = 6;
    std::vector<bool> shown;
    // Eight updates for a motion of 6: the lamp shows on the first six while the count runs down,
    // and the last two prove that the count stops at 0 and the lamp goes dark.
    for (int i = 0; i < 8; ++i) {
        run();
        shown.push_back(at(trim_lamp).drawn());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, false, false}));
    EXPECT_EQ(shared().trim_wheel_motion, 0);
}

TEST_F(Quadrant, TrimLampStaysDarkUnderTheAutopilotOrWithoutPower) {
    // The first row has power but the autopilot on; the others have it off but both buses too low,
    // so neither bus can stand in for the other.
    struct Case {
        uint8_t bus;
        double autopilot;
    } cases[] = {{26, 1}, {22, 0}, {0, 0}};
    start();
    for (const Case& c : cases) {
        shared().bus_1_volts = c.bus;
        shared().bus_2_volts = c.bus;
        shared().trim_wheel_motion = 6;
        set(AUTOPILOT_MASTER, c.autopilot);
        run();
        EXPECT_FALSE(at(trim_lamp).drawn()) << "bus " << int(c.bus) << ", autopilot " << c.autopilot;
        EXPECT_EQ(shared().trim_wheel_motion, 5) << "the lamp counts the motion down, lit or not";
    }
}

TEST_F(Quadrant, MainElecCutoutCapturesTheSimulatorTrim) {
    const int16_t raw_trim = -1234;
    // The shared state holds a pointer, not a copy; the click reads the raw value through it and
    // stores it as a double in stab_trim_hold.
    shared().sim_elevator_trim_raw = &raw_trim;
    shared().sound_enabled = 1;
    start();
    click_at(trim_cutout_area);
    EXPECT_EQ(shared().stab_trim_cutout, 1);
    EXPECT_EQ(shared().stab_trim_hold, -1234.0);
    EXPECT_EQ(starts(vexal::toggle_light), 1);
    run();
    EXPECT_EQ(at(trim_cutout_switch).icon_state(), 1);
    run(30);
    click_at(trim_cutout_area);
    EXPECT_EQ(shared().stab_trim_cutout, 0);
    EXPECT_EQ(shared().stab_trim_hold, -1234.0) << "switching off keeps the last capture";
    EXPECT_EQ(starts(vexal::toggle_light), 2);
    run();
    EXPECT_EQ(at(trim_cutout_switch).icon_state(), 0);
}

TEST_F(Quadrant, MainElecCutoutCapturesZeroWhileTheTrimIsUnbound) {
    // A value other than 0 beforehand shows that the click really writes 0 and does not just leave
    // the field alone.
    shared().stab_trim_hold = 55;
    start();
    click_at(trim_cutout_area);
    EXPECT_EQ(shared().stab_trim_cutout, 1);
    EXPECT_EQ(shared().stab_trim_hold, 0.0);
}

TEST_F(Quadrant, AutopilotCutoutTogglesItsSwitch) {
    shared().sound_enabled = 1;
    start();
    click_at(trim_ap_cutout_area);
    run();
    EXPECT_EQ(shared().stab_trim_ap_cutout, 1);
    // The two cutouts are separate switches, so this click must leave the main one at 0.
    EXPECT_EQ(shared().stab_trim_cutout, 0);
    EXPECT_EQ(at(trim_ap_cutout_switch).icon_state(), 1);
    EXPECT_EQ(starts(vexal::toggle_light), 1);
    run(30);
    click_at(trim_ap_cutout_area);
    run();
    EXPECT_EQ(shared().stab_trim_ap_cutout, 0);
    EXPECT_EQ(at(trim_ap_cutout_switch).icon_state(), 0);
}

TEST_F(Quadrant, HornCutoutDisarmsTheGearHornSilently) {
    shared().sound_enabled = 1;
    start();
    ASSERT_EQ(shared().gear_horn_armed, 1);
    click_at(horn_cutout_area);
    EXPECT_EQ(shared().gear_horn_armed, 0);
    // The list also records loads, so the check looks for starts and does not expect an empty
    // list.
    for (const host::sound::SoundEvent& e : host::sound::events())
        EXPECT_NE(e.kind, host::sound::SoundEvent::start) << e.path;
}

TEST_F(Quadrant, LoadsItsFiveSoundsInOrderAndReleasesThemAtKill) {
    const std::vector<Sound> expected = {vexal::fuel_lever_up, vexal::fuel_lever_down, vexal::toggle_light,
                                         vexal::fire_in, vexal::fire_out};
    // Picks the paths of one kind of event in the order logged, so loading and unloading can be
    // compared with the same list.
    auto paths = [](host::sound::SoundEvent::Kind kind) {
        std::vector<std::string> out;
        for (const host::sound::SoundEvent& e : host::sound::events())
            if (e.kind == kind) out.push_back(e.path);
        return out;
    };
    std::vector<std::string> expected_paths;
    for (Sound s : expected) expected_paths.push_back(vexal::sounds[s].path);
    start();
    EXPECT_EQ(paths(host::sound::SoundEvent::load), expected_paths);
    for (Sound s : expected) EXPECT_EQ(vexal::sounds[s].loaded, 1) << vexal::sounds[s].path;
    host.unload();
    // Unloading must follow the loading order, not its reverse.
    EXPECT_EQ(paths(host::sound::SoundEvent::unload), expected_paths);
}

TEST_F(Quadrant, CloseBoxClosesTheQuadrantWindow) {
    start();
    click_at(close_box);
    // The close box sends the window's toggle event, so it closes the window because that is open
    // at the time.
    EXPECT_TRUE(sent(KEY_PANEL_3, 0));
    EXPECT_FALSE(host.windows[quadrant_window].open);
    run();
    EXPECT_TRUE(host.placements[quadrant].draw.empty()) << "a closed window draws nothing";
}

}  // namespace
