/*
 * Exercises cockpit gauges one at a time: the flight director controller, the go-around button,
 * the mode annunciators, the disconnect light and the yaw damper indicator. Each fixture places
 * its gauge while the test object is being built, so the gauge is there before the test calls
 * start(), directly or through begin(). A test then writes shared state or simulator variables,
 * clicks or presses, and runs frames. Changes a click makes to shared state are expected at once,
 * while needles, icons and lamps are read after a further frame. The table tests reuse one running
 * panel for all their rows, so each row first sets the inputs it depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace {

using namespace vexal;

struct At {
    int x, y;
};

// ---------------------------------------------------------------- flight director controller

constexpr At pitch_command_down{125, 50};
constexpr At pitch_command_up{155, 50};
// The two selector points must keep different x values: the mode test tells a down click from an
// up click by comparing x alone.
constexpr At fd_mode_down{25, 50};
constexpr At fd_mode_up{55, 50};
constexpr At alt_hold_switch{95, 30};

// Chain indices handed to element(). Both needles are expected to show the same pitch command.
constexpr uint32_t needle_a = 1;
constexpr uint32_t needle_b = 3;
constexpr uint32_t alt_hold_icon = 4;
constexpr uint32_t mode_icon = 5;

class FlightDirector : public fixture::PanelTest {
protected:
    // Members are built in the order of declaration, so the sound folder exists before the gauge
    // is placed.
    sound_files::Folder sounds{{toggle_light, rotary_click}};
    size_t fd = place("fd_cont");

    // Turns sound on ahead of start() and runs one frame, so the clicks that follow meet a panel
    // that has already been updated once.
    void begin() {
        shared().sound_enabled = 1;
        start();
        run(1);
    }
    void at(At a, host::MouseButton b = host::MouseButton::left) { click(fd, a.x, a.y, b); }
};

// One click on the pitch knob: the command before it, where and with which button, and the command
// after it. The left button moves a whole degree, the right one a tenth.
struct KnobCase {
    const char* name;
    double from;
    At area;
    host::MouseButton button;
    double to;
};

TEST_F(FlightDirector, PitchCommandKnobStepsInsideItsLimits) {
    using host::MouseButton;
    const KnobCase cases[] = {
        {"left click up", 5, pitch_command_up, MouseButton::left, 6},
        {"right click up", 5, pitch_command_up, MouseButton::right, 5.1},
        {"left click down", 5, pitch_command_down, MouseButton::left, 4},
        {"right click down", 5, pitch_command_down, MouseButton::right, 4.9},
        {"14.5 up a degree passes 15", 14.5, pitch_command_up, MouseButton::left, 15.5},
        {"15.5 up a degree: at the stop", 15.5, pitch_command_up, MouseButton::left, 15.5},
        {"14.85 up a tenth passes 14.9", 14.85, pitch_command_up, MouseButton::right, 14.95},
        {"14.9 up a tenth: at the stop", 14.9, pitch_command_up, MouseButton::right, 14.9},
        {"-9.5 down a degree passes -10", -9.5, pitch_command_down, MouseButton::left, -10.5},
        {"-10 down a degree: at the stop", -10, pitch_command_down, MouseButton::left, -10},
        {"-9.9 down a tenth: at the stop", -9.9, pitch_command_down, MouseButton::right, -9.9},
    };
    begin();
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fd_pitch_command = c.from;
        at(c.area, c.button);
        // The shared value must change in the click itself; the needles get a frame before they
        // are read. The tolerance is there because tenths have no exact binary form.
        EXPECT_NEAR(shared().fd_pitch_command, c.to, 1e-9);
        run(1);
        EXPECT_NEAR(element(fd, needle_a).needle_value(), c.to, 1e-9);
        EXPECT_NEAR(element(fd, needle_b).needle_value(), c.to, 1e-9);
    }
}

TEST_F(FlightDirector, PitchCommandReachesItsExtremesByClicks) {
    begin();
    // Starting from 5, ten clicks reach 15 and the other twenty are refused. The thirty right
    // clicks that follow are refused too, since 15 is already past the 14.9 stop for tenths.
    for (int i = 0; i < 30; ++i) at(pitch_command_up);
    for (int i = 0; i < 30; ++i) at(pitch_command_up, host::MouseButton::right);
    EXPECT_NEAR(shared().fd_pitch_command, 15.0, 1e-9) << "5 + 10 degrees; the tenths then stop";
    shared().fd_pitch_command = 14.5;
    at(pitch_command_up);
    at(pitch_command_up);
    EXPECT_NEAR(shared().fd_pitch_command, 15.5, 1e-9);
    // Mixing the buttons gives the largest overshoot here: 14.85 takes a tenth to 14.95, which is
    // still below 15, so a whole degree is accepted as well and ends at 15.95.
    shared().fd_pitch_command = 14.85;
    at(pitch_command_up, host::MouseButton::right);
    at(pitch_command_up);
    EXPECT_NEAR(shared().fd_pitch_command, 15.95, 1e-9) << "limits are tested before the step";
}

// A row gives the mode before and after one selector click and how many times each sound must
// start. Modes run from 0 for GA through 1 for OFF and 2 for HDG up to 6 for BB.
struct ModeCase {
    const char* name;
    int mode;
    At area;
    int mode_after;
    int alt_hold_after;  // starting with the ALT HOLD switch on
    int rotary, toggle;  // sounds
};

// Altitude hold survives as long as the resulting mode is HDG or higher. Down from HDG lands on
// OFF, so the switch drops and both sounds play; down at GA moves nothing, yet still drops the
// switch with the toggle sound.
TEST_F(FlightDirector, ModeSelectorStepsClearsCapturesAndDropsAltHoldLow) {
    const ModeCase cases[] = {
        {"up from OFF", 1, fd_mode_up, 2, 1, 1, 0},
        {"up at BB", 6, fd_mode_up, 6, 1, 0, 0},
        {"down from BB", 6, fd_mode_down, 5, 1, 1, 0},
        {"down from VOR LOC", 3, fd_mode_down, 2, 1, 1, 0},
        {"down from HDG", 2, fd_mode_down, 1, 0, 1, 1},
        {"down at GA", 0, fd_mode_down, 0, 0, 0, 1},
    };
    begin();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fd_mode = static_cast<uint16_t>(c.mode);
        shared().fd_alt_hold_switch = 1;
        // The captures are set in every row because the click must clear them even when the
        // selector is at its end, as with up at BB.
        shared().fd_beam_captured = shared().fd_on_beam = shared().fd_gs_captured = 1;
        shared().fd_go_around = 1;
        // Counts are taken before the click and subtracted afterwards, so sounds from earlier rows
        // do not matter.
        const int rotary_before = sound_files::starts(rotary_click);
        const int toggle_before = sound_files::starts(toggle_light);
        at(c.area);
        EXPECT_EQ(shared().fd_mode, c.mode_after);
        EXPECT_EQ(shared().fd_alt_hold_switch, c.alt_hold_after);
        EXPECT_EQ(shared().fd_beam_captured + shared().fd_on_beam + shared().fd_gs_captured, 0);
        EXPECT_EQ(shared().fd_go_around, c.mode == 0 && c.area.x == fd_mode_down.x ? 1 : 0)
            << "every click ends the go-around but a down click at GA";
        EXPECT_EQ(sound_files::starts(rotary_click) - rotary_before, c.rotary);
        EXPECT_EQ(sound_files::starts(toggle_light) - toggle_before, c.toggle);
        run(1);
        EXPECT_EQ(element(fd, mode_icon).icon_state(), c.mode_after);
    }
}

// A row gives the mode and the switch position on either side of one click. The toggle sound is
// expected in each row, including those where the switch refuses to set.
struct AltHoldCase {
    const char* name;
    int mode;
    int switch_before;
    int switch_after;
};

TEST_F(FlightDirector, AltHoldSwitchSetsOnlyFromHdgUpAndTakesTheAltitude) {
    const AltHoldCase cases[] = {
        {"GA only clicks", 0, 0, 0},
        {"OFF only clicks", 1, 0, 0},
        {"HDG sets", 2, 0, 1},
        {"BB sets", 6, 0, 1},
        {"on goes off", 4, 1, 0},
    };
    begin();
    set(ALTITUDE, 8123.9);
    run(1);
    for (const AltHoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fd_mode = static_cast<uint16_t>(c.mode);
        shared().fd_alt_hold_switch = c.switch_before;
        // Zeroed so that a click that does not engage the hold can be seen to leave the altitude
        // alone.
        shared().fd_hold_altitude = 0;
        const int before = sound_files::starts(toggle_light);
        at(alt_hold_switch);
        EXPECT_EQ(shared().fd_alt_hold_switch, c.switch_after);
        EXPECT_EQ(shared().fd_hold_altitude, c.switch_after ? 8123u : 0u);
        EXPECT_EQ(sound_files::starts(toggle_light) - before, 1);
        run(1);
        EXPECT_EQ(shared().fd_alt_hold_active, c.switch_after);
        EXPECT_EQ(element(fd, alt_hold_icon).icon_state(), c.switch_after);
    }
}

// Losing power clears the switch in the first frame, but the active flag still shows the old
// position and follows one frame later.
TEST_F(FlightDirector, AltHoldDropsAudiblyWithoutMainBusPower) {
    begin();
    // With sound off the click that engages the hold is silent, so the single start counted below
    // belongs to the drop.
    shared().sound_enabled = 0;
    shared().fd_mode = 2;
    at(alt_hold_switch);
    run(1);
    EXPECT_EQ(shared().fd_alt_hold_active, 1);
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(shared().fd_alt_hold_switch, 0);
    EXPECT_EQ(shared().fd_alt_hold_active, 1) << "the copy follows on the next frame";
    EXPECT_EQ(sound_files::starts(toggle_light), 1) << "plays whatever the sound setting";
    run(1);
    EXPECT_EQ(shared().fd_alt_hold_active, 0);
}

// The held altitude is unsigned, so a negative altitude has to be stored as 0 and must not wrap to
// a huge number.
TEST_F(FlightDirector, BelowSeaLevelHoldsZero) {
    begin();
    set(ALTITUDE, -40.5);
    run(1);
    shared().fd_mode = 2;
    at(alt_hold_switch);
    EXPECT_EQ(shared().fd_hold_altitude, 0u);
}

// ---------------------------------------------------------------- go-around button

struct GoAroundCase {
    const char* name;
    int mode;
    bool on_ground;
    int go_around;
    bool event;
};

class GoAround : public fixture::PanelTest {
protected:
    size_t button = place("toggle_go_around");
};

// Two independent rules: the flag arms in modes 4 to 6 whether or not the aircraft is on the
// ground, and the event goes out when airborne in whatever mode. HDG airborne therefore sends
// without arming, and BB on the ground arms without sending.
TEST_F(GoAround, ArmsInTheApproachModesAndSendsOnlyAirborne) {
    const GoAroundCase cases[] = {
        {"AUTO APP on the ground", 4, true, 1, false},
        {"HDG airborne", 2, false, 0, true},
        {"MAN G/S airborne", 5, false, 1, true},
        {"BB on the ground", 6, true, 1, false},
        {"GA airborne", 0, false, 0, true},
    };
    start();
    for (const GoAroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fd_mode = static_cast<uint16_t>(c.mode);
        shared().fd_go_around = 0;
        set(ON_GROUND, c.on_ground ? 1 : 0);
        // Limits the checks to events sent after this point. Together they demand exactly one
        // event, carrying 250, or none.
        const size_t mark = events_mark();
        click(button, 9, 9);
        EXPECT_EQ(shared().fd_go_around, c.go_around);
        EXPECT_EQ(sent(KEY_GO_AROUND, 250, mark), c.event);
        EXPECT_EQ(count_sent(KEY_GO_AROUND, mark), c.event ? 1 : 0);
    }
}

// ---------------------------------------------------------------- mode annunciators

class Annunciators : public fixture::PanelTest {
protected:
    size_t apd = place("apd");

    // "dim", "bright" or "" for the lamp whose dim image is element `dim`.
    std::string lamp(uint32_t dim) {
        // A lamp is two neighbouring elements, the dim image and the bright one after it. Both
        // showing at once gives "both", which matches no expected value and so fails the
        // comparison.
        const bool d = element(apd, dim).shown();
        const bool b = element(apd, dim + 1).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }
    // Lists the lit lamps by their odd dim index, 1 to 25, each followed by a space. Expected
    // strings need that trailing space too: lamps 3 and 5 read as "3 5 ", and a dark panel as an
    // empty string.
    std::string lit_lamps() {
        std::string s;
        for (uint32_t dim = 1; dim < 27; dim += 2)
            if (!lamp(dim).empty()) s += std::to_string(dim) + " ";
        return s;
    }
};

struct LampCase {
    const char* name;
    int fd_mode;
    int beam, fd_gs, go_around;
    int ap_mode, ap_nav, ap_gs;
    const char* lit;  // dim elements of the lit lamps
};

// Go-around outranks the other flight director lamps: with beam and glideslope captured only 9 is
// lit. On the autopilot side it puts out the glideslope lamp 17 but leaves 13 on. The autopilot
// rows hold the flight director at OFF to keep its armed and captured lamps dark.
TEST_F(Annunciators, LampsFollowTheFlightDirectorAndAutopilot) {
    const LampCase cases[] = {
        {"nothing armed", 1, 0, 0, 0, 0, 0, 0, ""},
        {"FD VOR LOC armed", 3, 0, 0, 0, 0, 0, 0, "1 "},
        {"FD beam captured", 3, 1, 0, 0, 0, 0, 0, "3 "},
        {"FD approach: glideslope armed", 4, 1, 0, 0, 0, 0, 0, "3 5 "},
        {"FD glideslope captured", 5, 1, 1, 0, 0, 0, 0, "3 7 "},
        {"FD go-around", 4, 1, 1, 1, 0, 0, 0, "9 "},
        {"FD BB armed, no glideslope lamp", 6, 1, 0, 0, 0, 0, 0, "3 "},
        {"AP VOR LOC armed", 1, 0, 0, 0, 1, 0, 0, "11 "},
        {"AP approach armed", 1, 0, 0, 0, 2, 0, 0, "11 15 "},
        {"AP approach captured", 1, 0, 0, 0, 2, 1, 1, "13 17 "},
        {"AP glideslope put out by go-around", 1, 0, 0, 1, 3, 1, 1, "9 13 "},
    };
    start();
    for (const LampCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fd_mode = static_cast<uint16_t>(c.fd_mode);
        shared().fd_beam_captured = c.beam;
        shared().fd_gs_captured = c.fd_gs;
        shared().fd_go_around = c.go_around;
        shared().ap_mode_selector = static_cast<uint8_t>(c.ap_mode);
        shared().ap_nav_captured = c.ap_nav;
        shared().ap_gs_captured = c.ap_gs;
        run(1);
        EXPECT_EQ(lit_lamps(), c.lit);
    }
}

TEST_F(Annunciators, LitLampsShowDimOrBrightByTheSwitch) {
    start();
    shared().fd_mode = 3;
    // Switch positions 1 and 2 both give the bright image; only 0 gives the dim one.
    for (auto [brightness, shown] : {std::pair{0, "dim"}, std::pair{1, "bright"}, std::pair{2, "bright"}}) {
        shared().annun_brightness = static_cast<uint8_t>(brightness);
        run(1);
        EXPECT_EQ(lamp(1), shown);
    }
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(lit_lamps(), "");
}

// The two halves split the thirteen lamps between them, six and seven. After release they go out
// in stages: of the amber ones 5 goes first, then 1, 11 and 19, and last 15 and 23.
TEST_F(Annunciators, TestHalvesLightTheirLampsAndLetThemGoInSteps) {
    struct Case {
        const char* name;
        int x;
        const char* held;            // lit while held
        std::vector<const char*> end;  // after the release, frame by frame from the 14th
    };
    const Case cases[] = {
        {"amber half", 10, "1 5 11 15 19 23 ", {"1 5 11 15 19 23 ", "1 11 15 19 23 ", "15 23 ", ""}},
        {"green half", 60, "3 7 9 13 17 21 25 ", {"3 7 9 13 17 21 25 ", "3 9 13 17 21 25 ", "3 13 21 ", ""}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(apd, c.x, 50);
        run(5);
        EXPECT_EQ(lit_lamps(), c.held);
        release();
        // Twelve frames pass unchecked, so the first comparison sees the state after the
        // thirteenth.
        run(12);
        for (size_t i = 0; i < c.end.size(); ++i) {
            run(1);
            EXPECT_EQ(lit_lamps(), c.end[i]) << "frame " << 13 + i << " after the release";
        }
        run(5);
    }
}

TEST_F(Annunciators, UnpoweredTestLightsOnlyTheFlightDirectorVorLocArmedLamp) {
    start();
    set(MAIN_BUS_POWER, 0);
    press(apd, 10, 50);
    run(3);
    EXPECT_EQ(lit_lamps(), "1 ");
}

// Lamps 19 and 23 are lit by the test alone. Once power is gone they stay bright, even after more
// frames than the powered release takes to darken the panel, while 11 goes out.
TEST_F(Annunciators, TestOnlyLampsKeepTheirStateWithoutPower) {
    start();
    press(apd, 10, 50);
    run(3);
    EXPECT_EQ(lamp(19), "bright");
    set(MAIN_BUS_POWER, 0);
    release();
    run(20);
    EXPECT_EQ(lamp(19), "bright");
    EXPECT_EQ(lamp(23), "bright");
    EXPECT_EQ(lamp(11), "");
}

// ---------------------------------------------------------------- disconnect light

class DisconnectLight : public fixture::PanelTest {
protected:
    size_t light = place("ap_disc");
    std::string shown() {
        const bool d = element(light, 1).shown();
        const bool b = element(light, 2).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }
};

// The cycle is 9 frames lit and 12 dark, so 42 frames cover two whole cycles.
TEST_F(DisconnectLight, FlashesNineFramesInTwentyOneAndAClickCancels) {
    start();
    shared().ap_disconnect_warning = 1;
    std::string pattern;
    for (int frame = 1; frame <= 42; ++frame) {
        run(1);
        pattern += shown().empty() ? '.' : 'X';
    }
    EXPECT_EQ(pattern, "XXXXXXXXX............XXXXXXXXX............");
    // Frame 45 falls in the third flash, frames 43 to 51, so darkness after the click comes from
    // the cancel and not from the gap between flashes.
    run(3);
    EXPECT_EQ(shown(), "bright");
    click(light, 19, 17);
    EXPECT_EQ(shared().ap_disconnect_warning, 0);
    run(1);
    EXPECT_EQ(shown(), "");
}

// Unlike the mode annunciators, this light must still come on with the main bus dead, and it
// follows the same brightness switch.
TEST_F(DisconnectLight, DimSwitchAndNoPowerCondition) {
    start();
    set(MAIN_BUS_POWER, 0);
    shared().annun_brightness = 0;
    shared().ap_disconnect_warning = 1;
    run(1);
    EXPECT_EQ(shown(), "dim");
}

// Separates two states: the failure stops the lamp from being drawn, while the gauge logic goes on
// marking it as shown.
TEST_F(DisconnectLight, PanelFailureHidesTheBrightLamp) {
    start();
    shared().ap_disconnect_warning = 1;
    run(1);
    EXPECT_TRUE(element(light, 2).drawn());
    // Here host is an object, although host::MouseButton names a namespace; name lookup before ::
    // passes over objects, so both uses can live together.
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run(1);
    EXPECT_TRUE(element(light, 2).shown());
    EXPECT_FALSE(element(light, 2).drawn());
}

// ---------------------------------------------------------------- yaw damper indicator

class YawDamper : public fixture::PanelTest {
protected:
    size_t indicator = place("yaw_damp_ind");
};

// The offset is 0.4 of the ball position with its sign kept: 50 gives 20 and -30 gives -12, with
// no vertical movement.
TEST_F(YawDamper, PointerFollowsTheBallHorizontally) {
    start();
    for (double ball : {0.0, 50.0, -30.0}) {
        set(TURN_BALL_POSITION, ball);
        run(1);
        EXPECT_DOUBLE_EQ(element(indicator, 1).slider_offset_x(), ball * 0.4);
        EXPECT_DOUBLE_EQ(element(indicator, 1).slider_offset_y(), 0);
    }
}

}  // namespace
