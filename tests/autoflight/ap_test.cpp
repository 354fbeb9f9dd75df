/*
 * Exercises the autopilot panel by clicking its switches, pinning or setting simulator variables,
 * and running frames, then reading back shared state, icons, sounds and the host's event log. A
 * typical test calls begin(), acts, takes events_mark() and counts what was sent after it. hold()
 * keeps a variable at a value despite the simulator's reaction, which brings out commands that
 * repeat until they are obeyed; release() lets the simulator answer again. The last test closes
 * the loop instead, with the host's flight model turning aileron commands into bank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace {

using namespace vexal;

// A click position on the panel. The constants below are points within the switches' mouse areas,
// with both_paddles lying between the two single paddles.
struct At {
    int x, y;
};

constexpr At aileron_paddle{210, 70};
constexpr At both_paddles{250, 70};
constexpr At elevator_paddle{290, 70};
constexpr At pitch_down{335, 70};
constexpr At pitch_up{370, 70};
constexpr At heading_down{140, 80};
constexpr At heading_up{140, 120};
constexpr At mode_left{50, 70};
constexpr At mode_right{80, 70};
constexpr At system_down{130, 40};
constexpr At system_up{155, 40};

// Element indices of the panel.
constexpr uint32_t elevator_icon = 1;
constexpr uint32_t aileron_icon = 2;
constexpr uint32_t heading_icon = 3;
constexpr uint32_t mode_icon = 4;
constexpr uint32_t pitch_icon = 5;
constexpr uint32_t system_icon = 6;

// The variable is in m/s x 256, and 1 m/s is about 196.85 ft/min, so one unit is close to 196.85 /
// 256. A reading of 1000 becomes 768 ft/min.
constexpr double fpm_per_vertical_speed = 0.768;

class Autopilot : public fixture::PanelTest {
protected:
    // Declared before the gauge, so the sound files exist by the time it is placed.
    sound_files::Folder sounds{{paddle_on, paddle_off, paddles_off, ap_click1, ap_click2, ap_alt_on, ap_alt_off,
                                ap_hdg, ap_mode_right, ap_mode_left, ap_mode_all, ap_sys}};
    size_t ap = place("ap");

    // A powered panel with sounds on, after one frame (the wheels read free from then on).
    void begin() {
        shared().bus_1_volts = 26;
        shared().sound_enabled = 1;
        start();
        run(1);
    }
    void at(At a) { click(ap, a.x, a.y); }

    // The values of one event sent since `from`, in order.
    std::vector<int32_t> values(uint32_t event, size_t from) const {
        // The log stores values unsigned; the cast brings back the sign, so that an aileron
        // command of -6000 compares as such. `from` is an index from events_mark().
        std::vector<int32_t> v;
        for (size_t i = from; i < host.events.size(); ++i)
            if (host.events[i].event == event) v.push_back(static_cast<int32_t>(host.events[i].value));
        return v;
    }
    // Every event sent since `from`, as (event, value).
    std::vector<std::pair<uint32_t, int32_t>> sent_since(size_t from) const {
        std::vector<std::pair<uint32_t, int32_t>> v;
        for (size_t i = from; i < host.events.size(); ++i)
            v.emplace_back(host.events[i].event, static_cast<int32_t>(host.events[i].value));
        return v;
    }
    // The complete group of events for one vertical speed, in sending order. The tests compare it
    // with the whole log of a frame, so an extra or reordered event fails as well.
    static std::vector<std::pair<uint32_t, int32_t>> vertical_speed_sequence(int32_t v) {
        return {{KEY_AP_ALTITUDE_SET, 0}, {KEY_AP_ALTITUDE_HOLD_ON, 0}, {KEY_AP_VS_VAR_SET, v},
                {KEY_AP_VS_SET, v},       {KEY_AP_VS_VAR_SET_2, v},     {KEY_AP_VS_HOLD_ON, 0}};
    }
};

// ---------------------------------------------------------------- paddles

struct PaddleCase {
    const char* name;
    std::function<void()> act;
    // Expected channel flags, which are also the icon states, and below them the simulator's
    // master, read one frame after the action.
    int aileron, elevator;
    double master;
};

TEST_F(Autopilot, PaddlesEngageAndDrop) {
    // Cases share one panel; each starts from both channels off and the master off.
    begin();
    const PaddleCase cases[] = {
        {"aileron paddle", [this] { at(aileron_paddle); }, 1, 0, 1},
        {"both paddles", [this] { at(both_paddles); }, 1, 1, 1},
        {"elevator paddle at B", [this] { at(elevator_paddle); }, 0, 1, 1},
        {"elevator paddle at A",
         [this] {
             // The switch starts at B, so one click down is A, where the elevator paddle does not
             // engage. The click up puts B back for the next case.
             at(system_down);
             at(elevator_paddle);
             at(system_up);
         },
         0, 0, 0},
        {"elevator added to the aileron channel",
         [this] {
             at(aileron_paddle);
             at(elevator_paddle);
         },
         1, 1, 1},
        {"aileron paddle twice", [this] { at(aileron_paddle), at(aileron_paddle); }, 0, 0, 0},
        {"both paddles twice", [this] { at(both_paddles), at(both_paddles); }, 0, 0, 0},
        {"stab trim autopilot cutout",
         [this] {
             at(both_paddles);
             // The cutout drops the elevator channel alone. It is lifted again before the check,
             // which shows that the channel does not return by itself.
             shared().stab_trim_ap_cutout = 1;
             run(1);
             shared().stab_trim_ap_cutout = 0;
         },
         1, 0, 1},
        {"system switch to AB",
         [this] {
             at(both_paddles);
             at(system_up);
             run(1);
             at(system_down);
         },
         1, 0, 1},
        {"power loss keeps both",
         [this] {
             at(both_paddles);
             shared().bus_1_volts = 0;
             // Several frames without power, so that a channel dropping late would be noticed too.
             run(3);
             shared().bus_1_volts = 26;
         },
         1, 1, 1},
        {"simulator master off",
         [this] {
             at(both_paddles);
             set(AUTOPILOT_MASTER, 0);
             run(1);
         },
         0, 0, 0},
    };
    for (const PaddleCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        run(1);
        EXPECT_EQ(shared().ap_aileron_engaged, c.aileron);
        EXPECT_EQ(shared().ap_elevator_engaged, c.elevator);
        EXPECT_EQ(var(AUTOPILOT_MASTER), c.master);
        EXPECT_EQ(element(ap, aileron_icon).icon_state(), c.aileron);
        EXPECT_EQ(element(ap, elevator_icon).icon_state(), c.elevator);
        // Back to both off, the master off and no warning.
        shared().ap_aileron_engaged = shared().ap_elevator_engaged = 0;
        set(AUTOPILOT_MASTER, 0);
        // The warning is cleared after this frame and not before it, so that one raised during the
        // frame cannot reach the next case.
        run(1);
        shared().ap_disconnect_warning = 0;
    }
}

// With the wheel held the paddle click does not engage but does the work of a disengagement: the
// mode selector returns to 0 and the ailerons are centred. The mode is moved off 0 first so that
// this reset can be seen; no master toggle and no engaging sound may follow.
TEST_F(Autopilot, AileronPaddleWithTheWheelHeldRunsTheDisengageBranch) {
    begin();
    at(mode_right);
    hold(YOKE_ROLL_INPUT, 0.5);
    run(1);
    const size_t mark = events_mark();
    at(aileron_paddle);
    EXPECT_EQ(shared().ap_aileron_engaged, 0);
    EXPECT_EQ(shared().ap_mode_selector, 0);
    EXPECT_EQ(count_sent(KEY_CENTER_AILERONS, mark), 1);
    EXPECT_EQ(count_sent(KEY_AP_MASTER_TOGGLE, mark), 0);
    EXPECT_EQ(sound_files::starts(paddle_on), 0);
}

// The host's ailerons act beside the wheel: the channel's own commands leave
// the wheel free, so it sends five commands and a centring every ten frames.
TEST_F(Autopilot, AileronChannelCommandsFiveFramesInTenWithTheWheelLeftAlone) {
    host.aircraft.flight_model = true;
    set(ON_GROUND, 0);
    set(ALTITUDE, 5000);
    hold(AIRSPEED_INDICATED, 250);
    set(GEAR_HANDLE_POSITION, 0);
    set(GEAR_LEFT_POSITION, 0);
    begin();
    at(aileron_paddle);
    run(10);
    hold(ATTITUDE_BANK, 2);   // off the reference: every command is a real one
    run(10);
    const size_t mark = events_mark();
    run(10);
    // Five commands and one centring. The command is -3000 per degree away from the reference, so
    // 2 degrees of bank give -6000.
    EXPECT_EQ(count_sent(KEY_AILERON_SET, mark), 6);
    EXPECT_TRUE(sent(KEY_AILERON_SET, static_cast<uint32_t>(-6000), mark));
    EXPECT_EQ(var(YOKE_ROLL_INPUT), 0);
}

// Losing the master drops both channels in a single frame, with each of the two disengaging sounds
// played once. The mode selector is moved beforehand to show that it is reset as well. The second
// frame brings no new cause, so the warning seen there is the one left standing.
TEST_F(Autopilot, MasterOffUnderBothChannelsPlaysBothSoundsAndWarns) {
    begin();
    at(both_paddles);
    run(1);
    EXPECT_EQ(sound_files::starts(paddle_on), 1);
    at(mode_right);
    set(AUTOPILOT_MASTER, 0);
    const size_t mark = events_mark();
    run(1);
    EXPECT_EQ(sound_files::starts(paddles_off), 1);
    EXPECT_EQ(sound_files::starts(paddle_off), 1);
    EXPECT_EQ(shared().ap_disconnect_warning, 1);
    EXPECT_EQ(shared().ap_mode_selector, 0);
    EXPECT_EQ(count_sent(KEY_CENTER_AILERONS, mark), 1);
    run(1);
    EXPECT_EQ(shared().ap_disconnect_warning, 1) << "the warning stands until the pilot cancels it";
}

// A master that is on without a channel is switched off with one toggle event, and the warning is
// inverted rather than set: raised the first time, cleared the second.
TEST_F(Autopilot, MasterFoundOnWithNoChannelTogglesTheWarning) {
    begin();
    for (int expected : {1, 0}) {
        set(AUTOPILOT_MASTER, 1);
        const size_t mark = events_mark();
        run(1);
        EXPECT_EQ(count_sent(KEY_AP_MASTER_TOGGLE, mark), 1);
        EXPECT_EQ(var(AUTOPILOT_MASTER), 0);
        EXPECT_EQ(shared().ap_disconnect_warning, expected);
    }
}

// The warning is written directly, so nothing but the engagement can have removed it.
TEST_F(Autopilot, EngagingClearsTheWarning) {
    begin();
    shared().ap_disconnect_warning = 1;
    at(aileron_paddle);
    run(1);
    EXPECT_EQ(shared().ap_disconnect_warning, 0);
}

// begin() is not used here: the off event has to come from start() itself, before the first frame.
TEST_F(Autopilot, InstallSwitchesAStraySimulatorMasterOff) {
    set(AUTOPILOT_MASTER, 1);
    start();
    EXPECT_EQ(count_sent(KEY_AUTOPILOT_OFF), 1);
    EXPECT_EQ(var(AUTOPILOT_MASTER), 0);
}

// ---------------------------------------------------------------- roll channel

struct BankCase {
    const char* name;
    double bank;
    bool upper_position;  // heading switch at its upper position (bank hold)
    // Expected aileron command while flying; 0 means that nothing but centring is seen.
    int32_t command;
};

// Letting go of the wheel fixes the bank to be kept: below 5 degrees it is 0, from 5 degrees on
// the present bank, and in bank hold the present bank whatever its size. The command is -3000 per
// degree of difference, limited to 10000 either way: 3 degrees give -9000, and -4.9 would give
// 14700 and is cut to 10000.
TEST_F(Autopilot, WheelReleaseTakesTheBankReference) {
    const BankCase cases[] = {
        {"3 degrees: wings level", 3, false, -9000},
        {"-4.9 degrees: wings level, full command", -4.9, false, 10000},
        {"5 degrees: held", 5, false, 0},
        {"8 degrees: held", 8, false, 0},
        {"3 degrees in bank hold: held", 3, true, 0},
    };
    begin();
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.name);
        hold(ATTITUDE_BANK, 0);
        hold(YOKE_ROLL_INPUT, 0);
        run(1);
        at(aileron_paddle);
        if (c.upper_position) at(heading_down);
        run(1);
        hold(YOKE_ROLL_INPUT, 0.5);
        // Longer than the ten-frame cycle, so that the wheel is seen as held before it is let go.
        run(12);
        hold(ATTITUDE_BANK, c.bank);
        hold(YOKE_ROLL_INPUT, 0);
        run(20);  // the wheel's samples have seen the release
        const size_t mark = events_mark();
        run(10);
        int commands = 0, centrings = 0;
        // A command of 0 cannot be told from a centring, so both count as centrings. For a held
        // bank the test therefore expects no other value, and at least one centring.
        for (int32_t v : values(KEY_AILERON_SET, mark)) {
            if (v == 0) {
                ++centrings;
                continue;
            }
            ++commands;
            EXPECT_EQ(v, c.command);
        }
        EXPECT_EQ(commands, c.command == 0 ? 0 : 5);
        EXPECT_GE(centrings, 1);
        // A second click drops the channel, so that the next case engages anew with its own
        // reference.
        at(aileron_paddle);
        run(1);
    }
}

TEST_F(Autopilot, AileronsAreCommandedOnFiveFramesOfTenAndCentredOnTheSixth) {
    begin();
    hold(YOKE_ROLL_INPUT, 0);
    hold(ATTITUDE_BANK, 0);
    run(1);
    at(aileron_paddle);
    hold(ATTITUDE_BANK, -2);
    // One character a frame: C for a command, 0 for a centring, a dot for no aileron event. In 20
    // frames of a ten-frame cycle a complete run from the first command to the last pause must
    // occur, whatever step the channel was engaged on, so the search needs no fixed starting
    // point.
    std::string pattern;
    for (int frame = 0; frame < 20; ++frame) {
        const size_t mark = events_mark();
        run(1);
        const std::vector<int32_t> v = values(KEY_AILERON_SET, mark);
        pattern += v.empty() ? '.' : v.front() == 0 ? '0' : 'C';
        if (!v.empty() && v.front() != 0) {
            EXPECT_EQ(v.front(), 6000);
        }
    }
    // The channel engaged between cycle frames; each ten frames hold five commands and one centring.
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'C'), 10) << pattern;
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), '0'), 2) << pattern;
    EXPECT_NE(pattern.find("CCCCC0...."), std::string::npos) << pattern;
}

// A bank of -2 degrees would call for 6000 in manual heading. After each action zeros are still
// allowed, since centring may go on, but no real command.
TEST_F(Autopilot, RollCommandsStopOutsideManualHeading) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"heading select", [this] { at(heading_up); }},
        {"VOR LOC selected", [this] { at(mode_right); }},
        {"wheel held", [this] { hold(YOKE_ROLL_INPUT, 0.5); }},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(YOKE_ROLL_INPUT, 0);
        hold(ATTITUDE_BANK, 0);
        run(1);
        at(aileron_paddle);
        hold(ATTITUDE_BANK, -2);
        c.act();
        const size_t mark = events_mark();
        run(20);
        for (int32_t v : values(KEY_AILERON_SET, mark)) EXPECT_EQ(v, 0);
        // Undoes all three cases alike: mode_left takes back the VOR LOC click and does nothing at
        // the left stop, and without the channel the heading switch returns to the centre.
        at(mode_left);
        at(aileron_paddle);
        run(1);
    }
}

// Converting a value that is not a number to an integer is undefined in C++, so the command has to
// be settled as 0 before that. The check for a non-empty list keeps the loop from passing on no
// events at all.
TEST_F(Autopilot, RollCommandOfANonNumberBankIsZero) {
    begin();
    hold(YOKE_ROLL_INPUT, 0);
    run(1);
    at(aileron_paddle);
    hold(ATTITUDE_BANK, std::numeric_limits<double>::quiet_NaN());
    const size_t mark = events_mark();
    run(10);
    const std::vector<int32_t> v = values(KEY_AILERON_SET, mark);
    ASSERT_FALSE(v.empty());
    for (int32_t c : v) EXPECT_EQ(c, 0);
}

TEST_F(Autopilot, WheelClicksSoundOnlyWithTheChannelOffAndPower) {
    struct Case {
        const char* name;
        bool engaged, powered;
        bool clicks;
    };
    const Case cases[] = {{"off, powered", false, true, true}, {"engaged", true, true, false}, {"unpowered", false, false, false}};
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(YOKE_ROLL_INPUT, 0);
        run(12);
        if (c.engaged) at(aileron_paddle);
        // The power is cut after the paddle click, so that engaging still happens on a powered
        // panel.
        shared().bus_1_volts = c.powered ? 26 : 0;
        // The sound counts run on through the test, so a case is judged by the change from its own
        // starting total.
        const int before = sound_files::starts(ap_click1) + sound_files::starts(ap_click2);
        hold(YOKE_ROLL_INPUT, 0.5);
        run(12);
        hold(YOKE_ROLL_INPUT, 0);
        run(12);
        EXPECT_EQ(sound_files::starts(ap_click1) + sound_files::starts(ap_click2) > before, c.clicks);
        EXPECT_EQ(sound_files::starts(ap_click1) > 0, sound_files::starts(ap_click2) > 0) << "held and released";
        if (c.engaged) at(aileron_paddle);
        shared().bus_1_volts = 26;
        run(1);
    }
}

// ---------------------------------------------------------------- heading switch

TEST_F(Autopilot, HeadingSwitchSelectsTheHoldAndSpringsBackWithoutTheChannel) {
    // Icon state 2 is heading select, 1 the centre and 0 bank hold. The hold events come from the
    // click itself, before a frame has run; the first click down already leaves heading select and
    // sends the off event.
    begin();
    at(aileron_paddle);
    size_t mark = events_mark();
    at(heading_up);
    EXPECT_EQ(count_sent(KEY_AP_HEADING_HOLD_ON, mark), 1);
    run(3);
    EXPECT_EQ(element(ap, heading_icon).icon_state(), 2);
    EXPECT_EQ(var(AP_HEADING_HOLD), 1);
    mark = events_mark();
    at(heading_down);
    EXPECT_EQ(count_sent(KEY_AP_HEADING_HOLD_OFF, mark), 1);
    at(heading_down);
    run(1);
    EXPECT_EQ(element(ap, heading_icon).icon_state(), 0);
    // Without the aileron channel the switch returns to the centre at once.
    const int clicks = sound_files::starts(ap_hdg);
    at(aileron_paddle);
    run(1);
    EXPECT_EQ(element(ap, heading_icon).icon_state(), 1);
    EXPECT_EQ(sound_files::starts(ap_hdg), clicks + 1);
}

// Pinning the hold at 1 makes the simulator seem to ignore the off event, so it is repeated in
// each of the four frames. Once the variable is free, the event takes effect and the repeats end.
TEST_F(Autopilot, HeadingHoldIsSwitchedOffEveryFrameWhileTheSwitchIsCentred) {
    begin();
    at(aileron_paddle);
    hold(AP_HEADING_HOLD, 1);
    const size_t mark = events_mark();
    run(4);
    EXPECT_EQ(count_sent(KEY_AP_HEADING_HOLD_OFF, mark), 4);
    release(AP_HEADING_HOLD);
    run(2);
    const size_t after = events_mark();
    run(3);
    EXPECT_EQ(count_sent(KEY_AP_HEADING_HOLD_OFF, after), 0) << "stops once the simulator agrees";
}

// ---------------------------------------------------------------- modes

struct ModeCase {
    const char* name;
    int clicks_right;
    uint32_t flag_held_off;  // the hold that reads off while the event is re-sent
    uint32_t event;
};

TEST_F(Autopilot, RadioModesReSendTheirEventUntilTheSimulatorAgrees) {
    const ModeCase cases[] = {
        {"VOR LOC arms the approach hold", 1, AP_APPROACH_HOLD, KEY_AP_APPROACH_ARM},
        {"AUTO APP arms the approach hold", 2, AP_APPROACH_HOLD, KEY_AP_APPROACH_ARM},
        {"MAN G/S arms the NAV hold", 3, AP_NAV1_HOLD, KEY_AP_APPROACH_ARM},
    };
    begin();
    at(aileron_paddle);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.clicks_right; ++i) at(mode_right);
        hold(c.flag_held_off, 0);
        // Marked after the clicks, so that the five events counted are those of the five frames,
        // one each, and not one sent by the selector itself.
        size_t mark = events_mark();
        run(5);
        EXPECT_EQ(count_sent(c.event, mark), 5);
        release(c.flag_held_off);
        run(1);
        EXPECT_EQ(var(AP_APPROACH_HOLD), 1);
        EXPECT_EQ(var(AP_NAV1_HOLD), 1);
        mark = events_mark();
        run(3);
        EXPECT_EQ(count_sent(c.event, mark), 0);
        EXPECT_EQ(element(ap, mode_icon).icon_state(), c.clicks_right);
        // Three clicks left reach manual from any of these modes; those beyond the stop have no
        // effect.
        for (int i = 0; i < 3; ++i) at(mode_left);
        run(2);
        EXPECT_EQ(var(AP_APPROACH_HOLD), 0) << "manual clears the navigation hold";
    }
}

// VOR LOC needs both a signal and the needle within its limit: 80 captures, -81 does not. MAN G/S
// captures on the signal whatever the needle, here 200. The heading switch starts in heading
// select, so its return to the centre marks the capture.
TEST_F(Autopilot, RadioCourseCaptureCentresTheHeadingSwitch) {
    struct Case {
        const char* name;
        int mode;
        double signal, cdi;
        int captured;
    };
    const Case cases[] = {
        {"VOR LOC inside the needle limit", 1, 1, 80, 1},
        {"VOR LOC at the needle limit", 1, 1, -81, 0},
        {"VOR LOC without a signal", 1, 0, 0, 0},
        {"MAN G/S needs only a signal", 3, 1, 200, 1},
    };
    begin();
    at(aileron_paddle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(heading_up);
        for (int i = 0; i < c.mode; ++i) at(mode_right);
        set(NAV1_SIGNAL, c.signal);
        set(NAV1_CDI_NEEDLE, c.cdi);
        run(1);
        EXPECT_EQ(shared().ap_nav_captured, c.captured);
        EXPECT_EQ(element(ap, heading_icon).icon_state(), c.captured ? 1 : 2);
        set(NAV1_SIGNAL, 0);
        run(1);
        EXPECT_EQ(shared().ap_nav_captured, 0) << "lost with the signal";
        // Without the aileron channel the heading switch returns to the centre.
        for (int i = 0; i < 3; ++i) at(mode_left);
        // Off and on again with a frame after each click: the first lets the heading switch spring
        // back, the second gives the next case an engaged channel.
        at(aileron_paddle);
        run(1);
        at(aileron_paddle);
        run(1);
    }
}

// The selector stays at 2 through frame 8 and goes straight to 0 on frame 9. Its sound comes two
// frames earlier, once for the whole return, and plays although sound_enabled is 0.
TEST_F(Autopilot, ModeSelectedWithTheMasterOffSpringsBack) {
    begin();
    shared().sound_enabled = 0;
    at(mode_right);
    at(mode_right);
    for (int frame = 1; frame <= 9; ++frame) {
        run(1);
        EXPECT_EQ(sound_files::starts(ap_mode_left), frame >= 7 ? 1 : 0) << "frame " << frame;
        EXPECT_EQ(shared().ap_mode_selector, frame >= 9 ? 0 : 2) << "frame " << frame;
    }
}

// ---------------------------------------------------------------- pitch channel

TEST_F(Autopilot, ElevatorChannelHoldsTheVerticalSpeedCorrectedByPitch) {
    begin();
    hold(VERTICAL_SPEED, 1000);
    hold(ATTITUDE_PITCH, 4);
    run(1);
    // Engaging takes the present vertical speed and pitch as references, which is why the pitch is
    // changed only after the next frame.
    at(elevator_paddle);
    run(1);
    hold(ATTITUDE_PITCH, 6);
    const size_t mark = events_mark();
    run(1);
    // 768 ft/min held; 2 degrees of pitch gained take 2000 off, so the correction damps the pitch.
    const int32_t expected = static_cast<int32_t>(1000 * fpm_per_vertical_speed - 2000);
    EXPECT_EQ(expected, -1232);
    EXPECT_EQ(sent_since(mark), vertical_speed_sequence(expected));
    EXPECT_EQ(var(AP_VS_HOLD), 1);
    EXPECT_EQ(var(AP_ALTITUDE_HOLD), 1);
    EXPECT_EQ(host.aircraft.autopilot.vertical_speed_fpm, expected);
}

// The command has to fit a 32-bit event value: 1e12 and -1e12 end at the limits of int32_t and a
// non-number becomes 0. The last case is -100.992, cut to -100.
TEST_F(Autopilot, VerticalSpeedCommandStaysInTheEventRange) {
    struct Case {
        const char* name;
        double vertical_speed;
        int32_t sent;
    };
    const Case cases[] = {
        {"far above", 1e12, std::numeric_limits<int32_t>::max()},
        {"far below", -1e12, std::numeric_limits<int32_t>::min()},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"truncated toward zero", -131.5, static_cast<int32_t>(-131.5 * fpm_per_vertical_speed)},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(VERTICAL_SPEED, c.vertical_speed);
        // The panel must read the new vertical speed in a frame before the paddle click takes it
        // as the reference.
        run(1);
        at(elevator_paddle);
        const size_t mark = events_mark();
        run(1);
        const std::vector<int32_t> v = values(KEY_AP_VS_SET, mark);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], c.sent);
        at(elevator_paddle);
        run(1);
    }
}

TEST_F(Autopilot, HeldColumnStopsTheChannelAndItsReleaseTakesNewReferences) {
    begin();
    hold(VERTICAL_SPEED, 0);
    hold(ATTITUDE_PITCH, 2);
    run(1);
    at(elevator_paddle);
    run(2);
    hold(YOKE_PITCH_INPUT, 0.3);
    run(1);
    // Pinned on, so the off event is repeated in each frame. With the column held the channel
    // cancels the simulator's hold and sends no vertical speed of its own.
    hold(AP_VS_HOLD, 1);
    size_t mark = events_mark();
    run(3);
    EXPECT_EQ(count_sent(KEY_AP_VS_HOLD_OFF, mark), 3);
    EXPECT_EQ(count_sent(KEY_AP_VS_HOLD_ON, mark), 0);
    release(AP_VS_HOLD);
    hold(VERTICAL_SPEED, 2000);
    hold(ATTITUDE_PITCH, 7);
    hold(YOKE_PITCH_INPUT, 0);
    mark = events_mark();
    run(1);
    // The new references: 1536 ft/min at 7 degrees, no correction.
    EXPECT_EQ(values(KEY_AP_VS_SET, mark), std::vector<int32_t>{static_cast<int32_t>(2000 * fpm_per_vertical_speed)});
}

// The altitude is cut, not rounded, to 12345, and both events come from the click. Ten frames with
// the elevator channel on leave the switch in place, longer than the seven after which it springs
// back once the channel is off.
TEST_F(Autopilot, PitchSwitchAltHoldEngagesTheSimulatorHoldAndSpringsBack) {
    begin();
    hold(ALTITUDE, 12345.8);
    run(1);
    at(elevator_paddle);
    size_t mark = events_mark();
    at(pitch_up);
    EXPECT_EQ(sent_since(mark),
              (std::vector<std::pair<uint32_t, int32_t>>{{KEY_AP_ALTITUDE_SET, 12345}, {KEY_AP_ALT_HOLD_ENGAGE, 0}}));
    EXPECT_EQ(sound_files::starts(ap_alt_on), 1);
    mark = events_mark();
    run(10);
    EXPECT_EQ(count_sent(KEY_AP_VS_HOLD_ON, mark), 0) << "ALT HOLD sends no vertical speed";
    EXPECT_EQ(element(ap, pitch_icon).icon_state(), 2) << "held with the elevator channel on";
    at(elevator_paddle);
    for (int frame = 1; frame <= 7; ++frame) {
        run(1);
        EXPECT_EQ(element(ap, pitch_icon).icon_state(), frame == 7 ? 1 : 2) << "frame " << frame;
    }
    EXPECT_EQ(sound_files::starts(ap_alt_off), 1);
}

// Two separate rules act in every frame here, one for the idle channel and one for the master
// being off. Both send the vertical speed off event, hence four in two frames, while each altitude
// event is sent by one of them.
TEST_F(Autopilot, IdleElevatorChannelClearsTheSimulatorHolds) {
    begin();
    hold(AP_ALTITUDE_HOLD, 1);
    hold(AP_VS_HOLD, 1);
    set(AUTOPILOT_MASTER, 0);
    const size_t mark = events_mark();
    run(2);
    EXPECT_EQ(count_sent(KEY_AP_ALTITUDE_HOLD_OFF, mark), 2);
    EXPECT_EQ(count_sent(KEY_AP_ALT_HOLD_DISENGAGE, mark), 2) << "and the master being off clears them too";
    EXPECT_EQ(count_sent(KEY_AP_VS_HOLD_OFF, mark), 4);
}

struct GlideslopeCase {
    const char* name;
    double airspeed;
    int32_t capture_vs;  // on the capture, needle centred
    double needle;       // then, while tracking
    int32_t vs;
};

// On capture the descent is 5 ft/min per knot: 140 knots give -700, and 600 knots would give -3000
// but stop at -2500. While tracking, a negative needle, meaning below the beam, flattens the
// descent or turns it into a climb: at 30 knots a needle of -40 adds 240 to -150 and gives 90.
TEST_F(Autopilot, AutoApproachCapturesAndTracksTheGlideslope) {
    const GlideslopeCase cases[] = {
        {"140 knots, needle centred", 140, -700, 0, -700},
        {"30 knots, needle -40", 30, -150, -40, 90},
        {"slow and far below: limited", 10, -50, -50, 250},
        {"600 knots: limited", 600, -2500, 0, -2500},
    };
    begin();
    shared().nav1_is_ils = 1;
    set(NAV_RECEIVER_POWER, 1);
    set(NAV1_SIGNAL, 1);
    set(NAV1_HAS_GLIDESLOPE, 1);
    at(both_paddles);
    at(mode_right);
    at(mode_right);
    // ALT HOLD is selected so that the capture has a switch position to undo. Later captures find
    // the switch at OFF already, so its sound is heard once.
    at(pitch_up);
    // Below the beam the glideslope is not captured.
    set(NAV1_HAS_LOCALIZER, 1);
    set(NAV1_GSI_NEEDLE, -1);
    run(1);
    EXPECT_EQ(shared().ap_gs_captured, 0);
    EXPECT_EQ(element(ap, pitch_icon).icon_state(), 2);
    for (const GlideslopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        set(NAV1_SIGNAL, 1);
        set(NAV1_HAS_LOCALIZER, 1);
        set(AIRSPEED_INDICATED, c.airspeed);
        set(NAV1_GSI_NEEDLE, 0);
        size_t mark = events_mark();
        run(1);
        EXPECT_EQ(shared().ap_gs_captured, 1);
        // Before the capture the elevator channel still flew its own reference on this frame.
        const std::vector<int32_t> sent = values(KEY_AP_VS_SET, mark);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.capture_vs);
        set(NAV1_GSI_NEEDLE, c.needle);
        mark = events_mark();
        run(1);
        EXPECT_EQ(values(KEY_AP_VS_SET, mark), std::vector<int32_t>{c.vs});
        // Losing the signal and the localizer ends the capture.
        set(NAV1_SIGNAL, 0);
        set(NAV1_HAS_LOCALIZER, 0);
        run(1);
        EXPECT_EQ(shared().ap_gs_captured, 0);
    }
    EXPECT_EQ(element(ap, pitch_icon).icon_state(), 1) << "capture returns the pitch switch to OFF";
    EXPECT_EQ(sound_files::starts(ap_alt_off), 1);
}

// The needle starts at -40, and there is no localizer. In AUTO APP a needle below the beam kept
// the capture from happening; in MAN G/S tracking starts at once, with the same 90 ft/min as
// above, and the captured flag is set all the same. The aileron channel alone is engaged.
TEST_F(Autopilot, ManualGlideslopeTracksWithoutCapture) {
    begin();
    shared().nav1_is_ils = 1;
    at(aileron_paddle);
    for (int i = 0; i < 3; ++i) at(mode_right);
    set(NAV1_SIGNAL, 1);
    set(AIRSPEED_INDICATED, 30);
    set(NAV1_GSI_NEEDLE, -40);
    const size_t mark = events_mark();
    run(3);
    EXPECT_EQ(values(KEY_AP_VS_SET, mark), (std::vector<int32_t>{90, 90, 90}));
    EXPECT_EQ(shared().ap_gs_captured, 1);
}

// In TURB the reference is limited to 200 ft/min either way: -1000 is -768 and becomes -200, while
// 100 is 76.8 and passes as 76. As TURB sends nothing itself, the limited value shows only after
// the switch is back at OFF.
TEST_F(Autopilot, TurbulenceLimitsTheVerticalSpeedReference) {
    struct Case {
        double vertical_speed;  // VERTICAL_SPEED, m/s x 256
        int32_t sent;
    };
    begin();
    hold(ATTITUDE_PITCH, 0);
    for (const Case& c : {Case{-1000, -200}, Case{1000, 200}, Case{100, static_cast<int32_t>(100 * fpm_per_vertical_speed)}}) {
        SCOPED_TRACE(c.vertical_speed);
        hold(VERTICAL_SPEED, c.vertical_speed);
        run(1);
        at(elevator_paddle);
        at(pitch_down);  // TURB takes the reference and flies no vertical speed itself
        size_t mark = events_mark();
        run(1);
        EXPECT_EQ(element(ap, pitch_icon).icon_state(), 0);
        EXPECT_EQ(count_sent(KEY_AP_VS_SET, mark), 0);
        at(pitch_up);  // back at OFF the limited reference is flown
        mark = events_mark();
        run(1);
        EXPECT_EQ(values(KEY_AP_VS_SET, mark), std::vector<int32_t>{c.sent});
        at(elevator_paddle);
        run(1);
    }
}

// ---------------------------------------------------------------- switches and sounds

TEST_F(Autopilot, SystemSwitchSoundsOnlyWithPower) {
    begin();
    at(system_down);
    at(system_down);  // at the stop
    EXPECT_EQ(sound_files::starts(ap_sys), 1);
    shared().bus_1_volts = 0;
    at(system_up);
    EXPECT_EQ(sound_files::starts(ap_sys), 1);
    run(1);
    EXPECT_EQ(element(ap, system_icon).icon_state(), 1);
}

TEST_F(Autopilot, ModeSelectorSoundsAndStops) {
    begin();
    // The channel must be on first, since with the master off the selector would spring back
    // during these frames. Three steps lie between the stops, so the fourth click either way is
    // silent.
    at(aileron_paddle);
    for (int i = 0; i < 4; ++i) at(mode_right), run(1);
    for (int i = 0; i < 4; ++i) at(mode_left), run(1);
    EXPECT_EQ(sound_files::starts(ap_mode_right), 3);
    EXPECT_EQ(sound_files::starts(ap_mode_left), 3);
    EXPECT_EQ(sound_files::starts(ap_mode_all), 0);
}

}  // namespace

// ---------------------------------------------------------------- the panel flying the host's aircraft

struct ClosedLoopCase {
    const char* name;
    double bank;       // when the pilot lets the wheel go
    double held_bank;  // where the aileron channel keeps it
};

// The flight model has to be on for aileron commands to change the bank. Bank and wheel are
// released together, so the channel takes its reference from the pinned bank: 3 degrees is under
// the 5 degree limit and becomes wings level, 12 is kept.
TEST_F(Autopilot, AileronCommandsLevelTheWingsOrHoldTheBankLeft) {
    const ClosedLoopCase cases[] = {{"released at 3 degrees: wings level", 3, 0}, {"released at 12 degrees: held", 12, 12}};
    for (const ClosedLoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.aircraft.flight_model = true;
        set(ON_GROUND, 0);
        set(ALTITUDE, 5000);
        hold(AIRSPEED_INDICATED, 250);
        set(ATTITUDE_PITCH, 2.3);
        set(GEAR_HANDLE_POSITION, 0);
        set(GEAR_LEFT_POSITION, 0);
        hold(ATTITUDE_BANK, c.bank);
        begin();
        at(aileron_paddle);
        run(1);
        // The pilot holds the wheel at the bank and lets go; the channel commands the ailerons from then on.
        hold(YOKE_ROLL_INPUT, 0.5);
        run(12);
        release(ATTITUDE_BANK);
        release(YOKE_ROLL_INPUT);
        set(YOKE_ROLL_INPUT, 0);
        // Eighteen of the ten-frame command cycles, time for the bank to settle within half a
        // degree.
        run(10 * 18);
        EXPECT_NEAR(var(ATTITUDE_BANK), c.held_bank, 0.5);
        EXPECT_GT(count_sent(KEY_AILERON_SET), 0);
        at(aileron_paddle);
        run(1);
    }
}
