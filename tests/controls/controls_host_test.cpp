/*
 * Tests the controls from both ends: first how the host's aircraft answers key events, then how
 * the quadrant, the thrust drag gauge, the systems model and the effects gauge work together.
 * Clicks on the quadrant change the shared state, the systems model times or holds it frame by
 * frame and sends key events, and the lamps, simulator variables and sounds show the outcome. Most
 * expectations count frames exactly, so adding or removing a run() shifts those that follow.
 */
#include <cstdint>

#include "host/sound/sound_host.h"
#include "sim/internal_state.h"
#include "tests/controls/controls_test.h"

namespace {

using namespace controls_test;

// ---------------------------------------------------------------- the host's aircraft

class ControlsHost : public fixture::PanelTest {};

TEST_F(ControlsHost, ThrottleEventsSetTheirLevers) {
    struct Case {
        uint32_t value;
        double lever;
    } cases[] = {{0, 0}, {5461, 5461}, {16384, 16384}, {20000, 16384}};
    start();
    for (const Case& c : cases) {
        host.send_event(KEY_THROTTLE1_SET, c.value);
        EXPECT_EQ(var(THROTTLE1_LEVER), c.lever) << c.value;
        // Engine 2 gets half the value, so its lever differs from lever 1 in the non-zero cases
        // and an event applied to the wrong lever would show.
        host.send_event(KEY_THROTTLE2_SET, c.value / 2);
        EXPECT_EQ(var(THROTTLE2_LEVER), std::min(c.value / 2, 16384u)) << c.value;
        EXPECT_EQ(var(THROTTLE1_LEVER), c.lever) << "engine 2's event leaves lever 1";
    }
}

TEST_F(ControlsHost, ParkingBrakeEventTogglesTheBrake) {
    // Any non-zero position counts as set, so 100 is released to 0 and not driven on to 32767.
    struct Case {
        double before, after;
    } cases[] = {{32767, 0}, {0, 32767}, {100, 0}};
    start();
    for (const Case& c : cases) {
        set(PARKING_BRAKE_POSITION, c.before);
        host.send_event(KEY_PARKING_BRAKES, 0);
        EXPECT_EQ(var(PARKING_BRAKE_POSITION), c.after) << c.before;
    }
}

TEST_F(ControlsHost, SpeedBrakeSurfacesTravelToTheHandleInTwoSeconds) {
    start();
    host.send_event(KEY_SPOILERS_SET, 16383);
    EXPECT_EQ(var(SPOILERS_HANDLE_POSITION), 16383);
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), 0) << "the surfaces move with the frames";
    double previous = 0;
    // The surfaces must move in every one of the first 35 frames yet arrive only in the 36th, so
    // both a jump and an early arrival fail.
    for (int frame = 1; frame <= 35; ++frame) {
        run();
        EXPECT_GT(var(SPOILERS_LEFT_POSITION), previous) << frame;
        EXPECT_LT(var(SPOILERS_LEFT_POSITION), 16383) << frame;
        EXPECT_EQ(var(SPOILERS_RIGHT_POSITION), var(SPOILERS_LEFT_POSITION));
        previous = var(SPOILERS_LEFT_POSITION);
    }
    run();
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), 16383) << "36 frames: two seconds";
    run(5);
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), 16383) << "and no further";
    // The way back is shorter, 8383 units, so 36 frames are ample and the surfaces must stop at
    // the handle, not run on to 0.
    host.send_event(KEY_SPOILERS_SET, 8000);
    run(36);
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), 8000);
    EXPECT_EQ(var(SPOILERS_RIGHT_POSITION), 8000);
}

TEST_F(ControlsHost, MixtureEventsOpenAndCloseTheFuelValves) {
    start();
    host.send_event(KEY_MIXTURE1_RICH, 0);
    EXPECT_NE(var(ENGINE1_FUEL_VALVE), 0);
    EXPECT_EQ(var(ENGINE2_FUEL_VALVE), 0);
    host.send_event(KEY_MIXTURE2_RICH, 0);
    EXPECT_NE(var(ENGINE2_FUEL_VALVE), 0);
    host.send_event(KEY_MIXTURE1_LEAN, 0);
    EXPECT_EQ(var(ENGINE1_FUEL_VALVE), 0);
    host.send_event(KEY_MIXTURE2_LEAN, 0);
    EXPECT_EQ(var(ENGINE2_FUEL_VALVE), 0);
}

// ---------------------------------------------------------------- with the systems model and effects

class Flightdeck : public Quadrant {
protected:
    Flightdeck() {
        // The drag gauge turns a mouse height into a lever value using the height of its
        // background, here 368, and sends nothing while that height is unknown or 0.
        host.set_bitmap_size("Vexal", 12379, {223, 368});
        thrust = place("throttles2", quadrant_window);
        systems = place("systems", main_window);
    }
    size_t thrust = 0, systems = 0;
};

// x lies in the middle area, which moves both levers, and y 0 is the top, which means full thrust.
constexpr PIXPOINT both_levers = {110, 0};

TEST_F(Flightdeck, DragBothLeversToTheTopThenPullAndTurnTheEngine1Handle) {
    start();
    // The gauge has to be drawn once before it accepts a drag.
    run();
    press(thrust, both_levers.x, 200);
    move(both_levers.x, both_levers.y);
    release();
    run();
    EXPECT_EQ(var(THROTTLE1_LEVER), 16384);
    EXPECT_EQ(var(THROTTLE2_LEVER), 16384);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), 16384 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), 16384 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_grip_1).slider_offset_y(), 16384 * -0.017);
    EXPECT_DOUBLE_EQ(at(thrust_grip_2).slider_offset_y(), 16384 * -0.017);

    // The handle must be pulled before it can be turned. All the timing below rests on this state,
    // so the test stops here if it is wrong.
    click_at(handle_cases[0].pull);
    click_at(handle_cases[0].left);
    ASSERT_EQ(shared().fire_handle_1, 3);
    run(142);
    EXPECT_EQ(shared().bottle_a_discharged, 0);
    run();
    EXPECT_EQ(shared().bottle_a_discharged, 1) << "bottle A discharged at 143 frames";
    EXPECT_EQ(shared().bottle_b_discharged, 0);
    // Completes 412 frames since the pull, one short of the event: 142 + 1 + 269.
    run(412 - 143);
    EXPECT_TRUE(at(l_bottle_bright).drawn()) << "L BOTTLE DISCHARGED";
    EXPECT_FALSE(at(r_bottle_bright).drawn());
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 0);
    run();
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 1) << "at frame 413";
    EXPECT_TRUE(sent(KEY_ENGINE1_FIRE_HANDLE, 0));
    run(100);
    EXPECT_EQ(count_sent(KEY_ENGINE1_FIRE_HANDLE), 1) << "once";
    EXPECT_EQ(count_sent(KEY_ENGINE2_FIRE_HANDLE), 0);
}

TEST_F(Flightdeck, StowingAHandleBeforeTheEventRestartsItsTiming) {
    start();
    click_at(handle_cases[2].pull);
    run(100);
    EXPECT_EQ(shared().fire_timer_2, 100);
    // The second click on the same area pushes the handle back in, which clears the timer at once,
    // without waiting for a frame.
    click_at(handle_cases[2].pull);
    EXPECT_EQ(shared().fire_timer_2, 0);
    run(50);
    EXPECT_EQ(shared().fire_timer_2, 0) << "a stowed handle is not timed";
    click_at(handle_cases[2].pull);
    // The earlier 100 frames do not count: the full 412 must pass again before the next frame
    // sends the event.
    run(412);
    EXPECT_EQ(count_sent(KEY_ENGINE2_FIRE_HANDLE), 0);
    run();
    EXPECT_EQ(count_sent(KEY_ENGINE2_FIRE_HANDLE), 1) << "413 frames after the second pull";
    run(10);
    click_at(handle_cases[2].pull);
    // Ten frames have passed since the event at 413, yet the timer has stopped at 414, and stowing
    // the handle no longer resets it.
    EXPECT_EQ(shared().fire_timer_2, 414) << "after the event the timer stays";
}

TEST_F(Flightdeck, TurningTheEngine2HandleRightDischargesBottleB) {
    start();
    click_at(handle_cases[2].pull);
    click_at(handle_cases[2].right);
    run(143);
    EXPECT_EQ(shared().bottle_b_discharged, 1);
    EXPECT_EQ(shared().bottle_a_discharged, 0);
    // One more frame, so that the quadrant has drawn since the bottle was discharged.
    run();
    EXPECT_TRUE(at(r_bottle_bright).drawn());
    EXPECT_FALSE(at(l_bottle_bright).drawn());
}

class FlightdeckWithEffects : public Flightdeck {
protected:
    // The base constructors run first, so this gauge is placed after the quadrant, the thrust
    // gauge and the systems model.
    FlightdeckWithEffects() { effects = place("effects", main_window); }
    size_t effects = 0;
};

TEST_F(FlightdeckWithEffects, TrimCutoutCapturesTheSimulatorTrimAndTheSystemsModelHoldsIt) {
    set(ELEVATOR_TRIM, 0.25);
    start();
    run(2);
    click_at(trim_cutout_area);
    EXPECT_EQ(shared().stab_trim_cutout, 1);
    EXPECT_EQ(shared().stab_trim_hold, 0.25 * elevator_trim_scale) << "captured from the simulator's own trim";
    set(ELEVATOR_TRIM, -0.1);  // the trim runs away
    // The systems model answers the runaway by sending the captured trim back as a key event,
    // which the host turns into 0.25 again.
    run(2);
    EXPECT_DOUBLE_EQ(var(ELEVATOR_TRIM), 0.25) << "held where the cutout caught it";
    EXPECT_TRUE(sent(KEY_ELEVATOR_TRIM_SET, static_cast<uint32_t>(0.25 * elevator_trim_scale)));
    click_at(trim_cutout_area);
    run();
    set(ELEVATOR_TRIM, -0.1);
    run(2);
    EXPECT_DOUBLE_EQ(var(ELEVATOR_TRIM), -0.1) << "released with the cutout";
}

TEST_F(FlightdeckWithEffects, FireBellRingsWhileTheTestSwitchIsAtFire) {
    const char* bell = "Oskel_fire_bell.wav";
    start();
    run(2);
    // Without sound enabled, the silence expected below would prove nothing.
    ASSERT_EQ(shared().sound_enabled, 1);
    EXPECT_FALSE(host::sound::playing(bell));
    // A click is a press and an immediate release, so from here the switch returns by itself. The
    // bell is still heard after 1 + 15 frames and is silent two frames later.
    click_at(test_fire_area);
    run();
    EXPECT_TRUE(host::sound::playing(bell));
    run(15);
    EXPECT_TRUE(host::sound::playing(bell)) << "16 updates at FIRE";
    run(2);
    EXPECT_EQ(shared().fire_bell_state, 1);
    EXPECT_FALSE(host::sound::playing(bell)) << "the switch sprang back";
}

TEST_F(FlightdeckWithEffects, HeldAtFireTheBellKeepsRinging) {
    start();
    run(2);
    press(quadrant, test_fire_area.x, test_fire_area.y);
    // Far longer than the 16 updates that follow a single click, so it is the held button that
    // keeps the switch at FIRE.
    run(60);
    EXPECT_TRUE(host::sound::playing("Oskel_fire_bell.wav"));
    EXPECT_EQ(starts(vexal::toggle_light), 1);
    release();
    // The same 18 frames that silenced the bell after a click, now counted from the release.
    run(18);
    EXPECT_FALSE(host::sound::playing("Oskel_fire_bell.wav"));
}

}  // namespace
