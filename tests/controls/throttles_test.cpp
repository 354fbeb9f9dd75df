/*
 * Drives the quadrant gauge through the panel host and checks what a frame draws, which key events
 * and sounds a click causes, and which shared fields change. Inputs are simulator variables
 * written with set() and fields written through shared(). They reach the drawing only through
 * run(), so a test calls it between a change and a look at an element through at(). Events and
 * sounds can be checked straight after click_at(), while icons and lamps need the next run(). The
 * element and mouse table tests read the gauge's static tables directly, without start() or run().
 */
#include <cstdint>
#include <iterator>
#include <vector>

#include "tests/controls/controls_test.h"

namespace {

using namespace controls_test;
using vexal::Sound;

// Negative lever values, the reverse range, are clamped to 0 before scaling, so -4096 is drawn
// exactly like idle. At 16384 the shaft moves 16384 x -0.012 = -196.608 and the grip 16384 x
// -0.017 = -278.528. Shaft and grip use different factors and must share the same clamp, or the
// two parts would separate in reverse.
TEST_F(Quadrant, ThrustLeversFollowTheSimulatorAndReverseIsDrawnAtIdle) {
    // The cases 1, 0 and -1 pin the clamp at zero itself: 1 still moves the slider, -1 no longer
    // does.
    struct Case {
        double lever;
        double drawn;  // the value the sliders are drawn at
    } cases[] = {{16384, 16384}, {8192, 8192}, {1, 1}, {0, 0}, {-1, 0}, {-4096, 0}};
    start();
    for (const Case& c : cases) {
        set(THROTTLE1_LEVER, c.lever);
        set(THROTTLE2_LEVER, c.lever);
        run();
        // For a clamped lever the expected value is 0 x -0.012, a negative zero, which compares
        // equal to 0.
        EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), c.drawn * -0.012) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), c.drawn * -0.012) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_grip_1).slider_offset_y(), c.drawn * -0.017) << c.lever;
        EXPECT_DOUBLE_EQ(at(thrust_grip_2).slider_offset_y(), c.drawn * -0.017) << c.lever;
    }
}

// The two values differ so that a shaft or grip wired to the wrong engine shows up: lever 1
// expects -120 and -170, lever 2 expects -24 and -34.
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
    shared().flap_relief_active = 1;
    run();
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), 16384 * 0.015);
    shared().flap_relief_active = 0;
    run();
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), 14336 * 0.015);
}

// The handle position is drawn without a clamp or offset: 8000 gives 8000 x 0.0105 = 84.
TEST_F(Quadrant, SpeedBrakeHandleFollowsItsHandlePosition) {
    start();
    for (double handle : {0.0, 8000.0, 16383.0}) {
        set(SPOILERS_HANDLE_POSITION, handle);
        run();
        EXPECT_DOUBLE_EQ(at(speed_brake_handle).slider_offset_y(), handle * 0.0105) << handle;
    }
}

// The trim is limited to -0.112 before it is scaled, so -0.5 is drawn at -0.112 x 180 = -20.16 on
// the left and -0.112 x 140 = -15.68 on the right. The limit applies only downward: 0.3 passes
// through as 54 and 42. The two pointers have different scales and must keep the same limit.
TEST_F(Quadrant, TrimPointersStopAtTheirLowerLimit) {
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

// Backlighting needs at least one bus above 22 volts, panel_unlit at 0 and the panel light switch
// on. Either bus is enough alone, and 23 is the lowest value that lights. The case with 22 on both
// buses shows that the voltages are compared one by one and not added.
TEST_F(Quadrant, BacklightingNeedsPowerSimulatorLightingAndThePanelSwitch) {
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
        // Each case writes the four inputs afresh, so no result depends on the case before it.
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_unlit = c.panel_unlit;
        shared().panel_lights_main = c.light_switch;
        run();
        // These six elements exist only in the lit picture and must appear and disappear together.
        for (uint32_t i : {legends_speed_brake, legends_flap, legends_fire_left, legends_fire_right, left_trim_lit,
                           right_trim_lit})
            EXPECT_EQ(at(i).drawn(), c.lit) << "element " << i << ", bus " << int(c.bus_1) << "/" << int(c.bus_2);
        // The unlit pointers are the exact opposite of the lit ones, so one pointer of each pair
        // is drawn in every case. If both conditions drifted apart, a pointer would vanish or be
        // drawn twice.
        for (uint32_t i : {left_trim, right_trim})
            EXPECT_EQ(at(i).drawn(), !c.lit) << "element " << i << ", bus " << int(c.bus_1) << "/" << int(c.bus_2);
    }
    // Lit or not, the pointers show the same trim.
    EXPECT_DOUBLE_EQ(at(left_trim).slider_offset_y(), 0.1 * 180.0);
    // The last case left the light switch at 0, so the check above read the unlit pointer. Turning
    // the switch on hands the drawing to the lit pair, with panel_unlit already 0 from that case.
    shared().bus_1_volts = 26;
    shared().panel_lights_main = 1;
    run();
    EXPECT_DOUBLE_EQ(at(left_trim_lit).slider_offset_y(), 0.1 * 180.0);
    EXPECT_DOUBLE_EQ(at(right_trim_lit).slider_offset_y(), 0.1 * 140.0);
}

// The lever icon depends on the brake alone, while the light also needs the battery: with brake
// 32767 and battery 0 the lever is shown set and the light is dark. Any nonzero brake value tried
// here counts as set, 100 as much as 32767.
TEST_F(Quadrant, ParkingBrakeLightNeedsTheBrakeAndTheBattery) {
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
    // The key event toggles the brake, so the expectations below hold only from a known starting
    // state.
    ASSERT_EQ(var(PARKING_BRAKE_POSITION), 32767) << "the aircraft starts parked";
    click_at(parking_brake_area);
    // The value is 0 whichever way the brake moves. The simulator decides the new position, which
    // is why the gauge needs another run() before it shows the change.
    EXPECT_TRUE(sent(KEY_PARKING_BRAKES, 0));
    run();
    EXPECT_EQ(var(PARKING_BRAKE_POSITION), 0);
    EXPECT_EQ(at(parking_brake_lever).icon_state(), 0);
    EXPECT_FALSE(at(parking_brake_light).drawn());
    click_at(parking_brake_area);
    run();
    EXPECT_EQ(var(PARKING_BRAKE_POSITION), 32767);
    EXPECT_EQ(at(parking_brake_lever).icon_state(), 1);
    // The battery is never set in this test, so the light relies on the aircraft starting with its
    // battery on.
    EXPECT_TRUE(at(parking_brake_light).drawn());
    EXPECT_EQ(count_sent(KEY_PARKING_BRAKES), 2);
}

// A click picks its event from the fuel valve's current state: RICH when the valve is closed, LEAN
// when it is open. The icon follows the valve and not the click, so it changes only after the
// simulator has acted on the event and a frame has run.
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
        // starts() counts from the beginning of the test, so the check compares against a count
        // taken just before the click.
        const int ups = starts(vexal::fuel_lever_up);
        // Counting from this mark keeps earlier clicks, and the other half of this lever's cycle,
        // out of the totals.
        size_t mark = events_mark();
        click_at(c.area);
        EXPECT_EQ(count_sent(c.rich, mark), 1);
        EXPECT_EQ(count_sent(c.lean, mark), 0);
        EXPECT_EQ(starts(vexal::fuel_lever_up), ups + 1);
        run();
        // This must stop the test on failure, because the second click sends LEAN only if the
        // valve is really open.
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

// sound_enabled is not set here, unlike in the previous test. The events must still go out, so the
// sound switch may gate only the sound and not the lever.
TEST_F(Quadrant, StartLeversAreSilentWithoutAircraftSounds) {
    start();
    run();
    click_at(start_lever_1_area);
    // Without this frame the valve would still read closed, and the second click would not send
    // LEAN.
    run();
    click_at(start_lever_1_area);
    EXPECT_EQ(count_sent(KEY_MIXTURE1_RICH), 1);
    EXPECT_EQ(count_sent(KEY_MIXTURE1_LEAN), 1);
    EXPECT_EQ(starts(vexal::fuel_lever_up), 0);
    EXPECT_EQ(starts(vexal::fuel_lever_down), 0);
}

// The lamp is drawn from the count as it stands before the frame's decrement, so a count of 6
// gives exactly six lit frames, including the one that takes it from 1 to 0. Further frames leave
// it at 0 and do not go below.
TEST_F(Quadrant, TrimLampShowsWhileTheTrimWheelTurnsAndCountsItDown) {
    start();
    shared().bus_1_volts = 26;
    shared().trim_wheel_motion = 6;
    std::vector<bool> shown;
    for (int i = 0; i < 8; ++i) {
        run();
        shown.push_back(at(trim_lamp).drawn());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, false, false}));
    EXPECT_EQ(shared().trim_wheel_motion, 0);
}

// The countdown must not depend on the conditions that light the lamp. If it stopped while the
// lamp was blocked, old motion would light the lamp later, once the autopilot went off or power
// came back.
TEST_F(Quadrant, TrimLampStaysDarkUnderTheAutopilotOrWithoutPower) {
    struct Case {
        uint8_t bus;
        double autopilot;
    } cases[] = {{26, 1}, {22, 0}, {0, 0}};
    start();
    for (const Case& c : cases) {
        shared().bus_1_volts = c.bus;
        shared().bus_2_volts = c.bus;
        // The count is reloaded in each case, so the single frame below always takes it from 6 to
        // 5.
        shared().trim_wheel_motion = 6;
        set(AUTOPILOT_MASTER, c.autopilot);
        run();
        EXPECT_FALSE(at(trim_lamp).drawn()) << "bus " << int(c.bus) << ", autopilot " << c.autopilot;
        EXPECT_EQ(shared().trim_wheel_motion, 5) << "the lamp counts the motion down, lit or not";
    }
}

// Switching the cutout on copies the raw simulator trim into stab_trim_hold during the click
// itself, before a frame runs. Switching it off clears only the switch.
TEST_F(Quadrant, MainElecCutoutCapturesTheSimulatorTrim) {
    const int16_t raw_trim = -1234;
    // The shared data keeps a pointer to this local, so the local has to outlive the clicks.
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
    // The nonzero start value proves that the click writes 0 when no trim source is bound, and
    // does not merely leave the field untouched.
    shared().stab_trim_hold = 55;
    start();
    click_at(trim_cutout_area);
    EXPECT_EQ(shared().stab_trim_cutout, 1);
    EXPECT_EQ(shared().stab_trim_hold, 0.0);
}

// The two cutout switches are independent: this one must leave stab_trim_cutout at 0.
TEST_F(Quadrant, AutopilotCutoutTogglesItsSwitch) {
    shared().sound_enabled = 1;
    start();
    click_at(trim_ap_cutout_area);
    run();
    EXPECT_EQ(shared().stab_trim_ap_cutout, 1);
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
    // Sound is enabled so that the silence comes from the horn cutout itself and not from the
    // global switch.
    shared().sound_enabled = 1;
    start();
    ASSERT_EQ(shared().gear_horn_armed, 1);
    click_at(horn_cutout_area);
    EXPECT_EQ(shared().gear_horn_armed, 0);
    // Load events are expected in this log, so only start events count as a failure.
    for (const host::sound::SoundEvent& e : host::sound::events())
        EXPECT_NE(e.kind, host::sound::SoundEvent::start) << e.path;
}

// Unloading follows the same order as loading, not the reverse. Whole lists are compared, so an
// extra, missing or swapped sound fails the test.
TEST_F(Quadrant, LoadsItsFiveSoundsInOrderAndReleasesThemAtKill) {
    const std::vector<Sound> expected = {vexal::fuel_lever_up, vexal::fuel_lever_down, vexal::toggle_light,
                                         vexal::fire_in, vexal::fire_out};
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
    EXPECT_EQ(paths(host::sound::SoundEvent::unload), expected_paths);
}

// The click closes the window at once through the simulator event, and the draw list is checked
// only after another frame.
TEST_F(Quadrant, CloseBoxClosesTheQuadrantWindow) {
    start();
    click_at(close_box);
    EXPECT_TRUE(sent(KEY_PANEL_3, 0));
    EXPECT_FALSE(host.windows[quadrant_window].open);
    run();
    EXPECT_TRUE(host.placements[quadrant].draw.empty()) << "a closed window draws nothing";
}

// The quadrant's chain, element by element: kind, bitmap, position, flags
// and, for icons, the number of states.
TEST_F(Quadrant, ElementTable) {
    constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT;
    constexpr uint32_t S = ELEMENT_TYPE_STATIC_IMAGE, I = ELEMENT_TYPE_ICON, L = ELEMENT_TYPE_SLIDER;
    // An icon's bitmap number is that of its first state, with the others following it: 12408 with
    // 3 states reaches 12410, and the next icon starts at 12411. Rows that repeat a bitmap and
    // position, such as 12371, are the plain and backlit versions and differ only in the bright
    // flag.
    struct Row {
        uint32_t kind, bitmap;
        int32_t x, y;
        uint32_t flags, states;
    } rows[] = {
        {S, 12360, 0, 0, 0, 0},          {S, 12361, 86, 104, T | E | B, 0}, {S, 12362, 337, 136, T | E | B, 0},
        {S, 12363, 61, 502, T | E | B, 0}, {S, 12364, 326, 503, T | E | B, 0}, {S, 12365, 155, 443, T | E | B, 0},
        {I, 12366, 209, 356, T | E, 2},   {I, 12368, 263, 356, T | E, 2},   {S, 12370, 373, 452, T | E | B, 0},
        {L, 12371, 77, 266, T | E, 0},    {L, 12371, 77, 266, T | E | B, 0}, {L, 12372, 456, 281, T | E, 0},
        {L, 12372, 456, 281, T | E | B, 0}, {L, 12373, 67, 88, T | E, 0},   {L, 12374, 404, 128, T | E, 0},
        {L, 12375, 221, 206, T | E, 0},   {L, 12377, 272, 206, T | E, 0},   {L, 12376, 161, 284, T | E, 0},
        {L, 12378, 271, 285, T | E, 0},   {I, 12382, 75, 381, T | E, 2},    {I, 12401, 61, 516, T | E, 2},
        {I, 12403, 326, 518, T | E, 2},   {S, 12392, 140, 509, T | E | B, 0}, {S, 12388, 60, 550, T | E | B, 0},
        {S, 12389, 60, 550, T | E | B, 0}, {I, 12408, 73, 599, T | E, 3},   {S, 12393, 193, 554, T | E | B, 0},
        {S, 12394, 193, 554, T | E | B, 0}, {S, 12395, 193, 583, T | E | B, 0}, {S, 12396, 193, 583, T | E | B, 0},
        {S, 12390, 326, 552, T | E | B, 0}, {S, 12391, 326, 552, T | E | B, 0}, {S, 12399, 386, 506, T | E | B, 0},
        {S, 12400, 386, 506, T | E | B, 0}, {S, 12397, 438, 506, T | E | B, 0}, {S, 12398, 438, 506, T | E | B, 0},
        {S, 12405, 446, 575, T | E | B, 0}, {S, 12406, 471, 575, T | E | B, 0}, {S, 12407, 458, 596, T | E | B, 0},
        {I, 12411, 96, 519, T | E, 4},    {I, 12415, 96, 519, T | E | B, 4}, {I, 12419, 229, 519, T | E, 4},
        {I, 12423, 229, 519, T | E | B, 4}, {I, 12427, 354, 519, T | E, 4},  {I, 12431, 354, 519, T | E | B, 4},
        {I, 12384, 420, 453, T | E, 2},   {I, 12386, 440, 455, T | E, 2},
    };
    // Adding an element to the gauge without a row here stops the build, which also keeps the row
    // number equal to the element index.
    static_assert(std::size(rows) == quadrant_element_count);
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const ELEMENT_HEADER* e = at(i).element;
        ASSERT_NE(e, nullptr) << "element " << i;
        EXPECT_EQ(e->element_type, r.kind) << "element " << i;
        EXPECT_EQ(e->resource_id, r.bitmap) << "element " << i;
        EXPECT_EQ(e->position.x, r.x) << "element " << i;
        EXPECT_EQ(e->position.y, r.y) << "element " << i;
        EXPECT_EQ(e->image_flags, r.flags) << "element " << i << ": all start visible";
        // Only icons carry a state count, so the cast is made for those rows alone. The other rows
        // hold 0 there, which is not compared.
        if (r.kind == ELEMENT_TYPE_ICON) {
            EXPECT_EQ(reinterpret_cast<const ELEMENT_ICON*>(e)->state_count, r.states) << "element " << i;
        }
    }
    // One index past the last row must be empty, so the chain cannot be longer than the table.
    EXPECT_FALSE(at(quadrant_element_count).exists());
}

// The quadrant's mouse areas in order: box, cursor, flag word, and whether
// the panel system sends an event itself.
TEST_F(Quadrant, MouseTable) {
    // Holding the button repeats the click only in the three areas with the repeat flag.
    constexpr uint32_t single = MOUSE_LEFTSINGLE, repeat = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
    // An event of 0 marks an area served by a handler. The CURSOR_UPARROW areas sit directly
    // against a CURSOR_HAND area on both sides: 123 + 19 = 142 and 142 + 19 = 161, so the three
    // strips neither overlap nor leave a gap.
    struct Row {
        PIXBOX box;
        uint32_t cursor, flags, event;
    } rows[] = {
        {{451, 0, 91, 80}, CURSOR_HAND, single, KEY_PANEL_3},
        {{71, 381, 98, 112}, CURSOR_HAND, single, KEY_PARKING_BRAKES},
        {{213, 353, 51, 137}, CURSOR_HAND, single, 0},   {{264, 353, 51, 137}, CURSOR_HAND, single, 0},
        {{416, 449, 21, 58}, CURSOR_HAND, single, 0},    {{437, 449, 21, 58}, CURSOR_HAND, single, 0},
        {{335, 370, 35, 37}, CURSOR_HAND, single, 0},    {{54, 508, 61, 36}, CURSOR_HAND, single, 0},
        {{324, 508, 61, 36}, CURSOR_HAND, single, 0},    {{58, 587, 26, 33}, CURSOR_HAND, repeat, 0},
        {{84, 587, 26, 33}, CURSOR_HAND, repeat, 0},     {{142, 533, 19, 103}, CURSOR_HAND, single, 0},
        {{123, 549, 19, 103}, CURSOR_UPARROW, single, 0}, {{161, 549, 19, 103}, CURSOR_UPARROW, single, 0},
        {{275, 533, 19, 103}, CURSOR_HAND, single, 0},   {{256, 549, 19, 103}, CURSOR_UPARROW, single, 0},
        {{294, 549, 19, 103}, CURSOR_UPARROW, single, 0}, {{401, 533, 19, 103}, CURSOR_HAND, single, 0},
        {{382, 549, 19, 103}, CURSOR_UPARROW, single, 0}, {{420, 549, 19, 103}, CURSOR_UPARROW, single, 0},
        {{452, 543, 31, 32}, CURSOR_HAND, repeat, 0},
    };
    const MOUSERECT* m = host.placements[quadrant].header->mouse_rect;
    // The list opens with a parent of zero size, so the first real area is at index 1.
    ASSERT_EQ(m[0].rect_flags, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[0].relative_box.h, 0);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const MOUSERECT& a = m[1 + i];
        // Stopping here keeps the loop from reading past the end marker when the gauge has fewer
        // areas than the table.
        ASSERT_EQ(a.rect_flags, MOUSE_RECT_CHILD) << "area " << i;
        EXPECT_EQ(a.relative_box.x, r.box.x) << "area " << i;
        EXPECT_EQ(a.relative_box.y, r.box.y) << "area " << i;
        EXPECT_EQ(a.relative_box.w, r.box.w) << "area " << i;
        EXPECT_EQ(a.relative_box.h, r.box.h) << "area " << i;
        EXPECT_EQ(a.cursor, r.cursor) << "area " << i;
        EXPECT_EQ(a.mouse_flags, r.flags) << "area " << i;
        EXPECT_EQ(a.event_id, r.event) << "area " << i;
        // Each area has either an event or a handler, never both and never neither, so one click
        // has one effect.
        EXPECT_EQ(a.mouse_function == nullptr, r.event != 0) << "area " << i << ": an event area has no handler";
    }
    // The end marker must follow the last row directly, so an area added without a row fails here.
    EXPECT_EQ(m[1 + std::size(rows)].rect_flags, MOUSE_RECT_EOL);
}

}  // namespace
