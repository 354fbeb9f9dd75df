/*
 * Clicks a simulated lights panel at fixed points and compares the resulting switch positions,
 * simulator lights, sent events and sounds with what is expected. A click can change shared() at
 * once, while run(n) advances n frames so that timers, lights and drawn elements catch up. Values
 * the panel must find when it starts are set before start(), later changes after it. Toggle events
 * are counted from a mark taken just before the step of interest, so earlier ones do not count.
 * The last test uses no panel and sends its events straight to the aircraft model.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/aircraft/aircraft.h"
#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace {

// Points inside the lights panel's mouse areas.
using fixture::At;
constexpr At landing_outboard{50, 50};
// A second mouse area for the same outboard switch; a click here flips it just as one at
// landing_outboard does.
constexpr At landing_outboard_strip{150, 20};
constexpr At landing_inboard{150, 60};
constexpr At runway_turnoff{280, 50};
constexpr At taxi{360, 50};
constexpr At apu_up{430, 40};
constexpr At apu_down{430, 100};
constexpr At start_1_down{500, 70};
constexpr At start_1_up{550, 70};
constexpr At start_2_down{610, 70};
constexpr At start_2_up{660, 70};
constexpr At stab{830, 60};
// "Down" and "up" refer to the icon number, not the screen: a down click lowers the state by one
// and an up click raises it.
constexpr At position_down{890, 30};
constexpr At position_up{890, 80};
constexpr At anti_collision{960, 60};
constexpr At wing{1010, 60};
constexpr At wheel_well{1060, 60};

// Element indices.
constexpr uint32_t lit_overlay = 1;
// The inboard switch is drawn as two elements shown in turn, so its tests check shown() on both;
// the outboard switch is one element with two icon states.
constexpr uint32_t inboard_on = 2;
constexpr uint32_t outboard_icon = 3;
constexpr uint32_t inboard_off = 4;
constexpr uint32_t apu_switch = 7;
constexpr uint32_t apu_text = 8;
constexpr uint32_t start_1 = 9;
constexpr uint32_t start_2 = 10;
// Icon states: 0 is position lights alone, 1 is both lights off, 2 is position and strobe lights
// together. Off is in the middle, so going from 2 to 0 passes through it.
constexpr uint32_t position_strobe = 12;

class Lights : public fixture::PanelTest {
protected:
    // Members are built in declaration order, so the sound files are in place before the panel is.
    sound_files::Folder sounds{{vexal::toggle_light, vexal::landing}};
    size_t lights = place("lights");

    void press_at(At a) { click(lights, a); }
    int icon(uint32_t index) { return element(lights, index).icon_state(); }
    std::string apu_status() { return element(lights, apu_text).text(); }
};

// ---------------------------------------------------------------- APU

// Stands in for the systems model: the APU spools up 0.2 % a frame while a
// start is commanded, powers both buses above 95 % and ends the start at 100 %.
void apu_model_frame(vexal::SharedState& s) {
    // At 0.2 a frame a full start takes about 500 frames. Without a start command the speed holds;
    // this model does not spool down.
    if (s.apu_start_cmd) s.apu_rpm = std::min(100.0, s.apu_rpm + 0.2);
    // Tested after the step above, so the frame that reaches 100 also ends the start.
    if (s.apu_rpm >= 100) s.apu_start_cmd = 0;
    s.bus_1_volts = s.bus_2_volts = s.apu_rpm > 95 ? 26 : 0;
}

// The first click moves the switch from OFF to ON and the second from ON to START. The start
// command appears with the second click, before another frame has run.
TEST_F(Lights, ApuStartsThroughTheStatusTextsToAvailable) {
    start();
    run(1);
    EXPECT_EQ(apu_status(), "          ");
    press_at(apu_up);
    EXPECT_EQ(shared().apu_start_cmd, 0) << "ON does not start the APU";
    press_at(apu_up);
    EXPECT_EQ(shared().apu_start_cmd, 1);
    EXPECT_EQ(shared().apu_stop_cmd, 0);

    // These flags prove that both text ranges were really met; without them a loop that ended
    // early would pass unnoticed.
    bool saw_start = false, saw_rpm = false;
    // The cap of 600 leaves room for the roughly 500 frames a start needs and stops the loop if
    // the speed stays put.
    for (int frame = 0; frame < 600 && shared().apu_rpm < 100; ++frame) {
        apu_model_frame(shared());
        run(1);
        const double rpm = shared().apu_rpm;
        const std::string text = apu_status();
        if (rpm > 0 && rpm < 5) {
            EXPECT_EQ(text, "APU START ") << rpm;
            saw_start = true;
        } else if (rpm >= 5 && rpm < 100) {
            char expected[32];
            // One decimal matches the panel's text, so a speed of 12.4 must read "RPM 12.4%".
            std::snprintf(expected, sizeof expected, "RPM %.1f%%", rpm);
            EXPECT_EQ(text, expected);
            saw_rpm = true;
        }
    }
    // The start command was already cleared in the frame that reached 100, so the text expected
    // below depends on full speed and not on a start in progress.
    apu_model_frame(shared());
    run(1);
    EXPECT_TRUE(saw_start);
    EXPECT_TRUE(saw_rpm);
    EXPECT_EQ(apu_status(), "APU AVAIL ");
    EXPECT_EQ(shared().bus_1_volts, 26);
    EXPECT_EQ(shared().bus_2_volts, 26);
    EXPECT_EQ(icon(apu_switch), 1) << "START has sprung back to ON";
}

// At 50 % with no start commanded the text stays blank. With the command set, 12.34 is shown
// rounded to one decimal as 12.3. The values are written directly, so the switch plays no part.
TEST_F(Lights, StatusTextNeedsAStartInProgressBelowFullSpeed) {
    start();
    shared().apu_rpm = 50;
    run(1);
    EXPECT_EQ(apu_status(), "          ");
    shared().apu_start_cmd = 1;
    shared().apu_rpm = 12.34;
    run(1);
    EXPECT_EQ(apu_status(), "RPM 12.3%");
}

// After 16 frames the switch is still at START (2), and the 17th returns it to ON (1). The further
// 30 frames show that ON is a resting position and does not fall on to OFF.
TEST_F(Lights, StartSpringsBackToOnAfterSeventeenFrames) {
    start();
    press_at(apu_up);
    press_at(apu_up);
    run(16);
    EXPECT_EQ(icon(apu_switch), 2);
    run(1);
    EXPECT_EQ(icon(apu_switch), 1);
    run(30);
    EXPECT_EQ(icon(apu_switch), 1);
}

// The switch itself still moves to START without the battery; just the command is withheld. The
// battery is cleared before start(), so the panel has no powered frame first.
TEST_F(Lights, StartNeedsTheBattery) {
    set(ELECTRICAL_MASTER_BATTERY, 0);
    start();
    press_at(apu_up);
    press_at(apu_up);
    run(1);
    EXPECT_EQ(icon(apu_switch), 2);
    EXPECT_EQ(shared().apu_start_cmd, 0);
}

// Two clicks down are needed, START to ON and ON to OFF. The speed of 60 at the moment of reaching
// OFF is what sets the latch, together with the stop command.
TEST_F(Lights, SwitchingOffBelowFullSpeedLatchesTheFault) {
    start();
    press_at(apu_up);
    press_at(apu_up);
    shared().apu_rpm = 60;
    press_at(apu_down);
    EXPECT_EQ(shared().apu_stop_cmd, 0) << "ON keeps it running";
    press_at(apu_down);
    run(1);
    EXPECT_EQ(icon(apu_switch), 0);
    EXPECT_EQ(shared().apu_start_cmd, 0);
    EXPECT_EQ(shared().apu_stop_cmd, 1);
    EXPECT_EQ(shared().apu_fault_latch, 1);
}

// The counterpart of the fault case: at 100 the same move to OFF commands a stop without latching.
// The latch belongs to the move, not to the low speed alone, as the later click at 70 shows.
TEST_F(Lights, SwitchingOffAtFullSpeedIsANormalShutdown) {
    start();
    press_at(apu_up);
    shared().apu_rpm = 100;
    press_at(apu_down);
    EXPECT_EQ(shared().apu_stop_cmd, 1);
    EXPECT_EQ(shared().apu_fault_latch, 0);
    // Spooling down, a second click on the switch already at OFF latches nothing.
    shared().apu_rpm = 70;
    press_at(apu_down);
    EXPECT_EQ(shared().apu_fault_latch, 0);
}

// The spring-back count is still running when the switch is moved to OFF after 3 frames. Running
// 20 more goes past the 17-frame point, so a leftover count would show up as the switch jumping
// back to ON.
TEST_F(Lights, SwitchedOffFromStartStaysOff) {
    start();
    press_at(apu_up);
    press_at(apu_up);
    run(3);
    press_at(apu_down);
    press_at(apu_down);
    run(20);
    EXPECT_EQ(icon(apu_switch), 0);
}

// Three clicks give one sound: the first comes before sound is enabled, the second moves ON to
// START, and the third finds the switch at its stop.
TEST_F(Lights, ApuSwitchClicksWithAircraftSounds) {
    start();
    press_at(apu_up);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 0);
    shared().sound_enabled = 1;
    run(1);
    press_at(apu_up);
    run(1);
    press_at(apu_up);  // already at START
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 1);
}

// The counter gains one each frame, with no APU start commanded, and holds at its limit: 59 frames
// give 59, and 64 give 60 rather than 64.
TEST_F(Lights, StartBlinkCountsToSixty) {
    start();
    shared().apu_start_blink = 0;
    run(59);
    EXPECT_EQ(shared().apu_start_blink, 59);
    run(5);
    EXPECT_EQ(shared().apu_start_blink, 60);
}

// ---------------------------------------------------------------- engine start switches

TEST_F(Lights, StartSwitchesStepBetweenGroundAndThree) {
    start();
    // The switches begin at 1, so the first click gives 2, the second 3, and the third is stopped
    // at 3.
    for (int expected : {2, 3, 3}) {
        press_at(start_1_up);
        press_at(start_2_up);
        run(1);
        EXPECT_EQ(shared().engine_start_switch_1, expected);
        EXPECT_EQ(icon(start_1), expected);
        EXPECT_EQ(icon(start_2), expected);
    }
    // Four clicks down from 3 give 2, 1, 0 and then 0 again at the lower stop. Switch 2 is left
    // alone here and must still read 3 afterwards.
    for (int expected : {2, 1, 0, 0}) {
        press_at(start_1_down);
        run(1);
        EXPECT_EQ(shared().engine_start_switch_1, expected);
        EXPECT_EQ(icon(start_1), expected);
    }
    EXPECT_EQ(shared().engine_start_switch_2, 3);
}

// ---------------------------------------------------------------- position and strobe

TEST_F(Lights, PositionSwitchStartsWhereTheSimulatorsLightsAre) {
    set(POSITION_LIGHTS, 1);
    set(STROBE_LIGHTS, 1);
    // Both lights are already on when the panel starts, so it must take position 2 from them. The
    // events are toggles, and sending even one would turn a lit light off.
    start();
    const size_t mark = events_mark();
    run(3);
    EXPECT_EQ(icon(position_strobe), 2);
    EXPECT_EQ(count_sent(KEY_STROBES_TOGGLE, mark) + count_sent(KEY_POSITION_LIGHTS_TOGGLE, mark), 0);
    EXPECT_EQ(var(STROBE_LIGHTS), 1);
}

TEST_F(Lights, MovingThePositionSwitchSetsBothLights) {
    start();
    run(1);
    EXPECT_EQ(icon(position_strobe), 1) << "both lights off";
    press_at(position_up);
    run(2);
    EXPECT_EQ(var(POSITION_LIGHTS), 1);
    EXPECT_EQ(var(STROBE_LIGHTS), 1);
    EXPECT_EQ(icon(position_strobe), 2);
    // Two clicks with no frame between take the switch from 2 through 1 to 0. The position lights
    // must end up on and the strobes off.
    press_at(position_down);
    press_at(position_down);
    run(2);
    EXPECT_EQ(var(POSITION_LIGHTS), 1);
    EXPECT_EQ(var(STROBE_LIGHTS), 0);
    EXPECT_EQ(icon(position_strobe), 0);
    press_at(position_up);
    run(2);
    EXPECT_EQ(var(POSITION_LIGHTS), 0);
    EXPECT_EQ(var(STROBE_LIGHTS), 0);
    // A toggle repeated after the lights agree would undo them, so the event log must not grow
    // during idle frames.
    const size_t mark = events_mark();
    run(5);
    EXPECT_EQ(events_mark(), mark) << "nothing more to send once the lights agree";
}

// Changes made in the simulator move the switch. Position lights alone give 0; strobes alone give
// 2, and since that position means both lights, the panel sends one toggle to add the position
// lights. The extra three frames show it is not sent again.
TEST_F(Lights, PositionSwitchFollowsTheSimulator) {
    start();
    run(1);
    set(POSITION_LIGHTS, 1);
    run(1);
    EXPECT_EQ(icon(position_strobe), 0);
    set(POSITION_LIGHTS, 0);
    set(STROBE_LIGHTS, 1);
    const size_t mark = events_mark();
    run(1);
    EXPECT_EQ(icon(position_strobe), 2);
    EXPECT_EQ(count_sent(KEY_POSITION_LIGHTS_TOGGLE, mark), 1) << "strobes bring the position lights on";
    run(3);
    EXPECT_EQ(var(POSITION_LIGHTS), 1);
    EXPECT_EQ(count_sent(KEY_POSITION_LIGHTS_TOGGLE, mark), 1);
}

// When the simulator turns the light off, the switch goes to 1. If the light returns on the next
// frame, the panel keeps the switch at 1 and sends one toggle to put the light out, instead of
// following it to 0 as in the test above.
TEST_F(Lights, BothLightsOffMovesOnlyTheSwitchSoAReturningLightIsSwitchedOff) {
    start();
    run(1);
    set(POSITION_LIGHTS, 1);
    run(1);
    ASSERT_EQ(icon(position_strobe), 0);
    set(POSITION_LIGHTS, 0);
    run(1);
    EXPECT_EQ(icon(position_strobe), 1);
    set(POSITION_LIGHTS, 1);  // back on the very next frame
    const size_t mark = events_mark();
    run(1);
    EXPECT_EQ(count_sent(KEY_POSITION_LIGHTS_TOGGLE, mark), 1);
    run(2);
    EXPECT_EQ(var(POSITION_LIGHTS), 0);
    EXPECT_EQ(icon(position_strobe), 1);
    EXPECT_EQ(count_sent(KEY_POSITION_LIGHTS_TOGGLE, mark), 1);
}

// ---------------------------------------------------------------- landing lights and toggles

TEST_F(Lights, OutboardSwitchTurnsOnBothLandingLights) {
    start();
    shared().sound_enabled = 1;
    // From all off, one outboard click has to bring on the inboard lights too, yet it plays the
    // landing sound just once.
    press_at(landing_outboard);
    run(1);
    EXPECT_EQ(var(OUTBOARD_LIGHTS), 1);
    EXPECT_EQ(var(LANDING_LIGHTS), 1);
    EXPECT_EQ(icon(outboard_icon), 1);
    EXPECT_TRUE(element(lights, inboard_on).shown());
    EXPECT_FALSE(element(lights, inboard_off).shown());
    EXPECT_EQ(sound_files::starts(vexal::landing), 1);

    press_at(landing_outboard_strip);
    run(1);
    EXPECT_EQ(var(OUTBOARD_LIGHTS), 0);
    EXPECT_EQ(var(LANDING_LIGHTS), 1) << "the inboard lights stay on";
    EXPECT_EQ(icon(outboard_icon), 0);
    EXPECT_TRUE(element(lights, inboard_on).shown());

    press_at(landing_inboard);
    run(1);
    EXPECT_EQ(var(LANDING_LIGHTS), 0);
    EXPECT_TRUE(element(lights, inboard_off).shown());
    EXPECT_FALSE(element(lights, inboard_on).shown());
}

// Switching the inboard lights off takes the outboard ones with them, but switching them on again
// does not bring the outboard ones back.
TEST_F(Lights, InboardSwitchOffTurnsEverythingOff) {
    start();
    press_at(landing_outboard);
    run(1);
    ASSERT_EQ(var(OUTBOARD_LIGHTS), 1);
    // Exactly one toggle per light is required, because a second would turn it on again.
    const size_t mark = events_mark();
    press_at(landing_inboard);
    run(1);
    EXPECT_EQ(count_sent(KEY_OUTBOARD_LIGHTS_TOGGLE, mark), 1);
    EXPECT_EQ(count_sent(KEY_LANDING_LIGHTS_TOGGLE, mark), 1);
    EXPECT_EQ(var(OUTBOARD_LIGHTS), 0);
    EXPECT_EQ(var(LANDING_LIGHTS), 0);
    EXPECT_EQ(icon(outboard_icon), 0);
    press_at(landing_inboard);
    run(1);
    EXPECT_EQ(var(LANDING_LIGHTS), 1);
    EXPECT_EQ(var(OUTBOARD_LIGHTS), 0);
}

TEST_F(Lights, LandingSwitchesStartFromTheSimulatorsLights) {
    set(LANDING_LIGHTS, 1);
    // With LANDING_LIGHTS on and the outboard lights not set, the inboard switch must come up on
    // and the outboard one off.
    start();
    run(1);
    EXPECT_TRUE(element(lights, inboard_on).shown());
    EXPECT_EQ(icon(outboard_icon), 0);
}

// Install only sets a landing switch whose light is on; it never clears one.
TEST_F(Lights, InstallAgainKeepsALandingSwitchWhoseLightIsOff) {
    start();
    press_at(landing_outboard);
    run(1);
    ASSERT_EQ(icon(outboard_icon), 1);
    set(OUTBOARD_LIGHTS, 0);
    set(LANDING_LIGHTS, 0);
    // Sends the install service again by hand. Both lights were cleared just before with no frame
    // in between, so the panel meets them off while its own switches are still on.
    host.send_service(lights, PANEL_SERVICE_PRE_INSTALL);
    run(1);
    EXPECT_EQ(icon(outboard_icon), 1);
    EXPECT_TRUE(element(lights, inboard_on).shown());
    EXPECT_FALSE(element(lights, inboard_off).shown());
}

// One row per switch; icon is the index of the element that draws it.
struct ToggleCase {
    const char* name;
    At at;
    uint32_t light;  // the simulator light it toggles
    uint32_t icon;
};

TEST_F(Lights, LightSwitchesToggleTheSimulatorsLightsAndShowThem) {
    start();
    shared().sound_enabled = 1;
    const ToggleCase cases[] = {
        {"taxi", taxi, TAXI_LIGHTS, 6},
        {"stab", stab, STAB_LIGHTS, 11},
        {"anti collision", anti_collision, ANTI_COLLISION_LIGHTS, 13},
        {"wing", wing, WING_LIGHTS, 14},
    };
    // starts() is a running total, so clicks are added up over all rows: four switches clicked
    // twice make 8 sounds.
    int clicks = 0;
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (double expected : {1.0, 0.0}) {
            press_at(c.at);
            run(1);
            ++clicks;
            EXPECT_EQ(var(c.light), expected);
            EXPECT_EQ(icon(c.icon), static_cast<int>(expected));
        }
    }
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), clicks);
}

// These two switches are checked by their icons alone. The second turnoff click must leave the
// wheel well icon unchanged.
TEST_F(Lights, PanelOwnSwitchesToggle) {
    start();
    press_at(runway_turnoff);
    press_at(wheel_well);
    run(1);
    EXPECT_EQ(icon(5), 1);
    EXPECT_EQ(icon(15), 1);
    press_at(runway_turnoff);
    run(1);
    EXPECT_EQ(icon(5), 0);
    EXPECT_EQ(icon(15), 1);
}

// ---------------------------------------------------------------- panel lighting

struct LightingCase {
    // Either bus is enough to light the panel; with both at 0 it stays dark.
    uint8_t bus_1, bus_2;
    // Nonzero keeps the overlay hidden even with both buses powered and the switch on.
    int32_t panel_unlit;
    int32_t panel_lights;
    bool lit;
};

// The overlay needs three things together: a powered bus, panel_unlit at 0 and the overhead switch
// on. Each dark row takes away just one of them.
TEST_F(Lights, PanelLightsWithABusTheSimulatorsLightingAndItsSwitch) {
    start();
    const LightingCase cases[] = {
        {26, 0, 0, 1, true}, {0, 26, 0, 1, true}, {0, 0, 0, 1, false},
        {26, 26, 1, 1, false}, {26, 26, 0, 0, false},
    };
    for (const LightingCase& c : cases) {
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_unlit = c.panel_unlit;
        shared().panel_lights_overhead = c.panel_lights;
        run(1);
        EXPECT_EQ(element(lights, lit_overlay).shown(), c.lit)
            << int(c.bus_1) << " " << int(c.bus_2) << " " << c.panel_unlit << " " << c.panel_lights;
    }
}

// ---------------------------------------------------------------- the aircraft side

TEST(LightsAircraft, FlightControlAndSpeedBrakeEventsAreAccepted) {
    host::Aircraft a;
    host::reset_aircraft(a);
    // For these two events acceptance alone is checked, not any effect on the aircraft.
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_EVENT_1003B, 0));
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_EVENT_10043, 0));
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_SPOILERS_SET, 16383));
    EXPECT_EQ(a.get(SPOILERS_HANDLE_POSITION), 16383);
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_SPOILERS_SET, 0));
    EXPECT_EQ(a.get(SPOILERS_HANDLE_POSITION), 0);
    // Arming is a toggle that ignores the handle: two events take SPOILERS_ARMED from 0 to 1 and
    // back.
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_SPOILERS_ARM_TOGGLE, 0));
    EXPECT_EQ(a.get(SPOILERS_ARMED), 1);
    EXPECT_TRUE(host::apply_aircraft_event(a, KEY_SPOILERS_ARM_TOGGLE, 0));
    EXPECT_EQ(a.get(SPOILERS_ARMED), 0);
}

}  // namespace
