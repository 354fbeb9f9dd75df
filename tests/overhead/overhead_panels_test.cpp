/*
 * Exercises three overhead panels, each placed alone by its own fixture, by clicking fixed points,
 * running frames and reading shared state, drawn elements and sound counts. The panels are linked
 * through shared(): the dimmer writes the annunciator brightness that the lamp tests write by
 * hand, and the seat belt panel sets the overhead lighting switch that the flight control panel
 * reads. Several switches spring back after a set number of frames, so the exact count passed to
 * run() matters in those tests. Sound counts are running totals within a test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

// ---------------------------------------------------------------- dimmer

constexpr At dimmer_up{30, 10};
// A down click lowers the position by one and an up click raises it, though the down area has the
// larger y here and the smaller one on the other panels' two-way switches.
constexpr At dimmer_down{30, 50};

// Offers just the toggle sound, since that is the one a dimmer click plays.
class Dimmer : public fixture::PanelTest {
protected:
    sound_files::Folder sounds{{vexal::toggle_light}};
    size_t dimmer = place("dimmer");
    void press_at(At a) { click(dimmer, a); }
};

// The positions are 0 dim, 1 bright and 2 test, starting from 1. Of the five clicks one moves up
// and two move down, which makes three sounds; the other two meet a stop. Sound is disabled on
// purpose to show that this panel clicks regardless.
TEST_F(Dimmer, StepsBetweenDimAndTestAndAlwaysClicks) {
    start();
    shared().sound_enabled = 0;
    run(1);
    EXPECT_EQ(element(dimmer, 1).icon_state(), 1);
    const int expected_up[] = {2, 2};
    for (int expected : expected_up) {
        press_at(dimmer_up);
        run(1);
        EXPECT_EQ(shared().annun_brightness, expected);
        EXPECT_EQ(element(dimmer, 1).icon_state(), expected);
    }
    const int expected_down[] = {1, 0, 0};
    for (int expected : expected_down) {
        press_at(dimmer_down);
        run(1);
        EXPECT_EQ(shared().annun_brightness, expected);
    }
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 3) << "every move clicks, stops do not";
}

// annun_test is worked out from position and power together. Losing main bus power clears it while
// the dimmer still stands at 2; with power back, moving down to 1 keeps it clear.
TEST_F(Dimmer, TestNeedsMainBusPower) {
    start();
    press_at(dimmer_up);
    run(1);
    EXPECT_EQ(shared().annun_test, 1);
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(shared().annun_test, 0);
    set(MAIN_BUS_POWER, 24);
    press_at(dimmer_down);
    run(1);
    EXPECT_EQ(shared().annun_test, 0);
}

// ---------------------------------------------------------------- seat belt panel

constexpr At upper_light{40, 40};
// This switch lights the overhead panels through shared(); the one at upper_light changes just its
// own icon.
constexpr At panel_lights{40, 140};
constexpr At exit_lights{60, 450};
constexpr At belts_down{80, 520};
constexpr At belts_up{80, 560};
constexpr At smoking_down{20, 520};
constexpr At smoking_up{20, 560};
constexpr At attendant_call{15, 635};
constexpr At ground_call{80, 635};
constexpr At bus_select{70, 340};
constexpr At wiper_down{20, 800};
constexpr At wiper_up{70, 800};

// Its sound folder also holds the chime, which comes from the separate effects gauge and not from
// this panel.
class SeatBelt : public fixture::PanelTest {
protected:
    sound_files::Folder sounds{{vexal::toggle_light, vexal::attend, vexal::chime, vexal::guard_open,
                                vexal::guard_close, vexal::push_button}};
    size_t panel = place("ovhd_seat_belt");

    void press_at(At a) { click(panel, a); }
    // Each lamp is a pair of elements of which at most one should be drawn. The result "both"
    // exists so that an overlap fails with a readable message instead of passing for one of them.
    std::string lamp(uint32_t dim, uint32_t bright) {
        const bool d = element(panel, dim).shown();
        const bool b = element(panel, bright).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }
};

struct SeatBeltLampCase {
    // 0 selects the dim image, 1 the bright one, and 2 is the test position.
    int brightness;
    bool test;
    bool powered;
    bool exits_armed;
    bool bus_off;
    // Expected result for the pair 5 and 6, which lights while the exit lights are not armed.
    const char* not_armed;
    // Expected result for the pair 10 and 11, which follows selected_bus_off_light.
    const char* bus_off_lamp;
    // Expected state of element 9, which lights in the lamp test alone among these rows.
    bool call;
};

// With test on, the lamps go bright whatever their own conditions say. Brightness 2 without the
// test flag leaves them dark even when both conditions call for light, and so does a dead main
// bus.
TEST_F(SeatBelt, LampsFollowTheSwitchAndLightOnTest) {
    start();
    const SeatBeltLampCase cases[] = {
        {0, false, true, false, true, "dim", "dim", false},
        {0, false, true, true, false, "", "", false},
        {1, false, true, false, true, "bright", "bright", false},
        {1, false, true, true, true, "", "bright", false},
        {2, true, true, true, false, "bright", "bright", true},
        {2, false, true, false, true, "", "", false},
        {1, false, false, false, true, "", "", false},
    };
    for (const SeatBeltLampCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.brightness) + (c.test ? " test" : "") + (c.powered ? " powered" : "") +
                     (c.exits_armed ? " armed" : "") + (c.bus_off ? " bus off" : ""));
        shared().annun_brightness = static_cast<uint8_t>(c.brightness);
        // No dimmer is placed here, so nothing else derives this flag from the brightness; each
        // row has to supply both.
        shared().annun_test = c.test;
        shared().emer_exit_lights_armed = c.exits_armed;
        shared().selected_bus_off_light = c.bus_off;
        set(MAIN_BUS_POWER, c.powered ? 24 : 0);
        run(1);
        EXPECT_EQ(lamp(5, 6), c.not_armed);
        EXPECT_EQ(lamp(10, 11), c.bus_off_lamp);
        EXPECT_EQ(element(panel, 9).shown(), c.call);
    }
}

// The guard's closed position is the armed one: the first click closes it, arms the lights and
// plays guard_close, and the second opens it and disarms them.
TEST_F(SeatBelt, ExitLightGuardArmsAndDisarms) {
    start();
    shared().sound_enabled = 1;
    press_at(exit_lights);
    run(1);
    EXPECT_EQ(shared().emer_exit_lights_armed, 1);
    EXPECT_EQ(element(panel, 4).icon_state(), 1);
    EXPECT_EQ(sound_files::starts(vexal::guard_close), 1);
    press_at(exit_lights);
    run(1);
    EXPECT_EQ(shared().emer_exit_lights_armed, 0);
    EXPECT_EQ(sound_files::starts(vexal::guard_open), 1);
}

// Both switches run from 0 to 2 and stop there, so three clicks up from 0 give 1, 2 and 2. Taking
// the belts switch back down to 0 must not disturb the smoking one, which still reads 2.
TEST_F(SeatBelt, SignSwitchesStepBetweenOffAndOn) {
    start();
    for (int expected : {1, 2, 2}) {
        press_at(belts_up);
        press_at(smoking_up);
        run(1);
        EXPECT_EQ(shared().belts_sign_switch, expected);
        EXPECT_EQ(shared().smoking_sign_switch, expected);
        EXPECT_EQ(element(panel, 8).icon_state(), expected);
        EXPECT_EQ(element(panel, 7).icon_state(), expected);
    }
    for (int expected : {1, 0, 0}) {
        press_at(belts_down);
        run(1);
        EXPECT_EQ(shared().belts_sign_switch, expected);
    }
    EXPECT_EQ(shared().smoking_sign_switch, 2);
    press_at(smoking_down);
    // Read with no frame in between: the shared position changes with the click itself.
    EXPECT_EQ(shared().smoking_sign_switch, 1);
}

// The button's own click needs sound enabled but no power, while the attend chime also needs a
// powered bus. The ground call button plays the click alone, so the attend count stays at 1.
TEST_F(SeatBelt, AttendantCallChimesOnlyWithBusPower) {
    start();
    shared().sound_enabled = 1;
    press_at(attendant_call);
    run(1);
    EXPECT_EQ(sound_files::starts(vexal::push_button), 1);
    EXPECT_EQ(sound_files::starts(vexal::attend), 0);
    shared().bus_1_volts = 26;
    press_at(attendant_call);
    run(1);
    EXPECT_EQ(sound_files::starts(vexal::push_button), 2);
    EXPECT_EQ(sound_files::starts(vexal::attend), 1);
    press_at(ground_call);
    run(1);
    EXPECT_EQ(sound_files::starts(vexal::push_button), 3);
    EXPECT_EQ(sound_files::starts(vexal::attend), 1);
    shared().sound_enabled = 0;
    press_at(attendant_call);
    run(1);
    EXPECT_EQ(sound_files::starts(vexal::push_button), 3);
}

TEST_F(SeatBelt, PanelLightAndBusSelectSwitches) {
    start();
    shared().sound_enabled = 1;
    // The lit overlay needs a powered bus as well as the switch.
    shared().bus_1_volts = 26;
    press_at(panel_lights);
    run(1);
    EXPECT_EQ(shared().panel_lights_overhead, 1);
    EXPECT_TRUE(element(panel, 1).shown()) << "the panel lights up";
    EXPECT_EQ(element(panel, 3).icon_state(), 1);
    press_at(upper_light);
    run(1);
    EXPECT_EQ(element(panel, 2).icon_state(), 1);
    // The upper light flips its own icon and must leave the shared panel lighting as it was.
    EXPECT_EQ(shared().panel_lights_overhead, 1);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 0) << "the lighting switches make no sound";

    press_at(bus_select);
    run(1);
    EXPECT_EQ(shared().bus_select_switch, 1);
    EXPECT_EQ(element(panel, 12).icon_state(), 1);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 1);
}

// The effects gauge chimes when a sign switch turns a sign on or off.
TEST_F(SeatBelt, SignSwitchesChimeThroughTheEffectsGauge) {
    place("effects");
    start();
    // Frames run before any click show that the starting positions do not count as a change and
    // cause no chime.
    run(2);
    EXPECT_EQ(sound_files::starts(vexal::chime), 0);
    // Both clicks land before a frame runs, so the switch goes from 0 to 2 and one chime is due,
    // not one per step.
    press_at(belts_up);
    press_at(belts_up);
    run(2);
    EXPECT_EQ(sound_files::starts(vexal::chime), 1) << "belts on";
    press_at(smoking_up);
    press_at(smoking_up);
    run(2);
    EXPECT_EQ(sound_files::starts(vexal::chime), 2) << "no smoking on";
    press_at(belts_down);
    press_at(belts_down);
    run(2);
    EXPECT_EQ(sound_files::starts(vexal::chime), 3) << "belts off";
    // The chime belongs to the change, so a switch left where it is must stay silent.
    run(10);
    EXPECT_EQ(sound_files::starts(vexal::chime), 3);
}

// The switch stays at 0 for 15 frames and returns to 1 on the 16th. The icon is read one frame
// after that, once the new position has been drawn.
TEST_F(SeatBelt, WiperParkSpringsBackSixteenFramesAfterAClick) {
    start();
    press_at(wiper_down);
    EXPECT_EQ(shared().wiper_switch, 0);
    run(15);
    EXPECT_EQ(shared().wiper_switch, 0);
    EXPECT_EQ(element(panel, 13).icon_state(), 0);
    run(1);
    EXPECT_EQ(shared().wiper_switch, 1);
    run(1);
    EXPECT_EQ(element(panel, 13).icon_state(), 1);
}

// A held button repeats its click, and each repeat restarts the spring-back count. That is why 40
// frames, well past 16, leave the switch at 0.
TEST_F(SeatBelt, WiperParkHoldsWhileTheButtonIsHeld) {
    start();
    press(panel, wiper_down);
    run(40);
    EXPECT_EQ(shared().wiper_switch, 0);
    release();
    // The last repeat came at the start of the last frame.
    run(14);
    EXPECT_EQ(shared().wiper_switch, 0);
    // The last held frame already counts as the first of the sixteen: 1 + 14 = 15 keeps the switch
    // at 0, and this frame makes 16.
    run(1);
    EXPECT_EQ(shared().wiper_switch, 1);
}

// Six clicks reach 5 and stop there. Twenty frames later it is still 5, so the spring-back applies
// to the park position and not to the speeds.
TEST_F(SeatBelt, WiperSpeedsStopAtTheFastest) {
    start();
    for (int i = 0; i < 6; ++i) press_at(wiper_up);
    run(20);
    EXPECT_EQ(shared().wiper_switch, 5);
    EXPECT_EQ(element(panel, 13).icon_state(), 5);
    press_at(wiper_down);
    EXPECT_EQ(shared().wiper_switch, 4);
}

// ---------------------------------------------------------------- flight control panel

constexpr At switch_a{150, 150};
constexpr At switch_b{55, 200};
constexpr At switch_c{95, 200};
constexpr At yaw_damper{100, 330};
constexpr At push_button{150, 300};
constexpr At selector_down{210, 130};
constexpr At selector_up{210, 160};
constexpr At guard_a_down{50, 40};
constexpr At guard_a_up{50, 90};
constexpr At guard_b_down{100, 40};
constexpr At guard_b_up{100, 90};

// Helpers are bound to the one placed panel, so element numbers in these tests refer to
// ovhd_flt_cont.
class FlightControls : public fixture::PanelTest {
protected:
    sound_files::Folder sounds{{vexal::rotary_click, vexal::toggle_light, vexal::push_button, vexal::double_click,
                                vexal::guard_open, vexal::guard_close}};
    size_t panel = place("ovhd_flt_cont");

    void press_at(At a) { click(panel, a); }
    int icon(uint32_t index) { return element(panel, index).icon_state(); }
};

// Two clicks take the selector from 0 to 2. It holds for 17 frames after the second click and
// drops to 1 on the 18th, playing the toggle sound a third time.
TEST_F(FlightControls, SelectorSpringsBackFromItsLastPosition) {
    start();
    shared().sound_enabled = 1;
    press_at(selector_up);
    run(1);
    press_at(selector_up);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 2);
    run(17);
    EXPECT_EQ(icon(13), 2);
    run(1);
    EXPECT_EQ(icon(13), 1);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 3);
    run(30);
    EXPECT_EQ(icon(13), 1) << "the middle position holds";
}

// One press is enough to reach 2, because the held button repeats. The repeats also keep putting
// off the spring-back, which then completes within 20 frames of release.
TEST_F(FlightControls, HoldingTheUpArrowHoldsTheSelector) {
    start();
    press(panel, selector_up);
    run(40);
    EXPECT_EQ(icon(13), 2);
    release();
    run(20);
    EXPECT_EQ(icon(13), 1);
}

// With switch A on, the selector sends an event with every frame: KEY_EVENT_1003B at 0,
// KEY_EVENT_10043 at 2 and neither at 1. Five frames therefore give five events.
TEST_F(FlightControls, SelectorEventsGoEveryFrameWithSwitchA) {
    start();
    run(1);
    size_t mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_EVENT_1003B, mark), 0) << "switch A off";

    press_at(switch_a);
    mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_EVENT_1003B, mark), 5);
    EXPECT_EQ(count_sent(KEY_EVENT_10043, mark), 0);
    EXPECT_TRUE(sent(KEY_EVENT_1003B, 0, mark));

    press_at(selector_up);
    mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_EVENT_1003B, mark) + count_sent(KEY_EVENT_10043, mark), 0) << "selector in the middle";

    press_at(selector_up);
    mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_EVENT_10043, mark), 5);
    EXPECT_EQ(count_sent(KEY_EVENT_1003B, mark), 0);

    // Ten frames in all follow the last selector click, fewer than the 18 needed to spring back.
    // The selector is still at 2, so the silence comes from switch A.
    press_at(switch_a);
    mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_EVENT_10043, mark), 0) << "switch A off, selector still up";
}

TEST_F(FlightControls, SelectorEventsAreTracedByName) {
    std::ostringstream trace;
    host.set_trace(&trace);
    start();
    press_at(switch_a);
    run(1);
    press_at(selector_up);
    press_at(selector_up);
    run(1);
    // The stream is local to this test and is destroyed when the body ends, so the host has to let
    // go of it first.
    host.set_trace(nullptr);
    EXPECT_NE(trace.str().find("\"name\":\"KEY_EVENT_1003B\",\"value\":0"), std::string::npos) << trace.str();
    EXPECT_NE(trace.str().find("\"name\":\"KEY_EVENT_10043\",\"value\":0"), std::string::npos) << trace.str();
}

// Switches A, B and C share the double click sound, while the yaw damper sounds different each
// way: rotary_click going on and toggle_light going off. Its two positions are separate elements,
// 2 for off and 3 for on, shown in turn.
TEST_F(FlightControls, SwitchesToggleWithTheirSounds) {
    start();
    shared().sound_enabled = 1;
    press_at(switch_a);
    run(1);
    press_at(switch_b);
    run(1);
    press_at(switch_c);
    run(1);
    EXPECT_EQ(icon(12), 1);
    EXPECT_EQ(icon(10), 1);
    EXPECT_EQ(icon(11), 1);
    EXPECT_EQ(sound_files::starts(vexal::double_click), 3);

    press_at(yaw_damper);
    run(1);
    EXPECT_EQ(shared().yaw_damper_switch, 1);
    EXPECT_FALSE(element(panel, 2).shown());
    EXPECT_TRUE(element(panel, 3).shown());
    EXPECT_EQ(sound_files::starts(vexal::rotary_click), 1);
    press_at(yaw_damper);
    run(1);
    EXPECT_EQ(shared().yaw_damper_switch, 0);
    EXPECT_TRUE(element(panel, 2).shown());
    EXPECT_FALSE(element(panel, 3).shown());
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 1);

    press_at(push_button);
    EXPECT_EQ(sound_files::starts(vexal::push_button), 1);
}

// Each guard has three positions. Between 0 and 1 it plays toggle_light both ways; between 1 and 2
// it plays guard_close going up and guard_open coming down.
TEST_F(FlightControls, GuardsOpenAndCloseWithTheirSounds) {
    start();
    shared().sound_enabled = 1;
    struct Step {
        At at;
        int position;
        vexal::Sound sound;
    };
    const Step steps[] = {
        {guard_a_up, 1, vexal::toggle_light},   {guard_a_up, 2, vexal::guard_close},
        {guard_a_down, 1, vexal::guard_open},   {guard_a_down, 0, vexal::toggle_light},
        {guard_b_up, 1, vexal::toggle_light},   {guard_b_up, 2, vexal::guard_close},
    };
    for (const Step& s : steps) {
        // The steps reuse the same sounds, so each is compared with the count just before its own
        // click.
        const int before = sound_files::starts(s.sound);
        press_at(s.at);
        run(1);
        EXPECT_EQ(sound_files::starts(s.sound), before + 1);
    }
    // Guard A has gone up to 2 and back to 0, and guard B has been left at 2, so the two are
    // independent.
    EXPECT_EQ(icon(20), 0);
    EXPECT_EQ(icon(21), 2);
    const int clicks = sound_files::starts(vexal::guard_close);
    press_at(guard_b_up);
    run(1);
    EXPECT_EQ(icon(21), 2);
    EXPECT_EQ(sound_files::starts(vexal::guard_close), clicks) << "no sound at the stop";
}

// The lamp shows a yaw damper that is not active, so rows with it active expect no lamp except in
// the test position.
struct YawDamperLampCase {
    int brightness;
    bool powered;
    bool yaw_damper_active;
    const char* lamp;
    bool test_lamps;
};

// Brightness 2 with main bus power forces the lamp bright and lights the test lamps even while the
// damper is active; without power everything is dark. Unlike the seat belt table, annun_test is
// not written here.
TEST_F(FlightControls, YawDamperLampAndTestLamps) {
    start();
    const YawDamperLampCase cases[] = {
        {0, true, false, "dim", false},   {0, true, true, "", false},   {1, true, false, "bright", false},
        {1, true, true, "", false},       {2, true, true, "bright", true}, {2, false, false, "", false},
        {1, false, false, "", false},
    };
    for (const YawDamperLampCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.brightness) + (c.powered ? " powered" : "") + (c.yaw_damper_active ? " yd" : ""));
        shared().annun_brightness = static_cast<uint8_t>(c.brightness);
        set(MAIN_BUS_POWER, c.powered ? 24 : 0);
        set(YAW_DAMPER_ACTIVE, c.yaw_damper_active);
        run(1);
        const bool dim = element(panel, 4).shown();
        const bool bright = element(panel, 5).shown();
        EXPECT_EQ(std::string(dim && bright ? "both" : dim ? "dim" : bright ? "bright" : ""), c.lamp);
        // These elements light in the test position alone. The ones on the next line stay hidden
        // in each row, the test included.
        for (uint32_t shown : {7u, 9u, 15u, 17u, 18u, 22u, 24u}) EXPECT_EQ(element(panel, shown).shown(), c.test_lamps) << shown;
        for (uint32_t hidden : {6u, 8u, 14u, 16u, 19u, 23u, 25u}) EXPECT_FALSE(element(panel, hidden).shown()) << hidden;
    }
}

// Bus 2 alone is enough power, but the panel stays dark until the overhead switch is on as well.
// The switch lives on the seat belt panel, so its shared value is written directly.
TEST_F(FlightControls, PanelLightsWithTheOverheadSwitch) {
    start();
    shared().bus_2_volts = 26;
    run(1);
    EXPECT_FALSE(element(panel, 1).shown());
    shared().panel_lights_overhead = 1;
    run(1);
    EXPECT_TRUE(element(panel, 1).shown());
}

}  // namespace
