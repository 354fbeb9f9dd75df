// The NAV heads: knobs that stop at 108.00 and 117.95 MHz, the test buttons
// and the timers the attitude director, HSI and RMI read, the O-RIDE / DME /
// STBY switch and DME HOLD.
#include <string>

#include "tests/pedestal/pedestal_test.h"
#include "tests/support/case_name.h"

namespace {

using pedestal_test::At;
using pedestal_test::Digits;
using pedestal_test::Pedestal;

// Click points, chain indices and events of one NAV head, filled by position from the constants
// below. The COM tests have a different struct of the same name; the unnamed namespace keeps the
// two types apart.
struct Head {
    uint32_t frequency;
    At mhz_down, mhz_up, channel_down, channel_up, up_left, vor, dme, down_right, switch_down, switch_up, hold;
    Digits window;  // unlit digits
    uint32_t switch_icon, hold_icon, hold_lamp;
    uint32_t whole_dec, whole_inc, fract_dec, fract_inc;
};

const Head nav1{NAV1_FREQUENCY, {89, 344}, {115, 344}, {225, 344}, {251, 344}, {54, 315}, {141, 380}, {194, 380},
                {280, 317}, {280, 386}, {280, 363}, {58, 380}, {90, 4}, 89, 100, 101,
                KEY_NAV1_RADIO_WHOLE_DEC, KEY_NAV1_RADIO_WHOLE_INC, KEY_NAV1_RADIO_FRACT_DEC, KEY_NAV1_RADIO_FRACT_INC};
const Head nav2{NAV2_FREQUENCY, {410, 344}, {436, 344}, {546, 344}, {572, 344}, {376, 315}, {465, 380}, {518, 380},
                {605, 317}, {601, 386}, {601, 363}, {379, 380}, {52, 4}, 51, 62, 63,
                KEY_NAV2_RADIO_WHOLE_DEC, KEY_NAV2_RADIO_WHOLE_INC, KEY_NAV2_RADIO_FRACT_DEC, KEY_NAV2_RADIO_FRACT_INC};

enum class Control { mhz_down, mhz_up, channel_down, channel_up };

struct TuneCase {
    const char* name;
    const Head* head;
    // Packed decimal without the leading 1 of the MHz: 0x0850 is 108.50 and 0x1795 is 117.95, the
    // top of the band.
    uint32_t frequency;
    Control control;
    // Some rows turn the sound setting off, because the knobs treat it differently: the MHz knob
    // clicks regardless, while the channel knob falls silent but still tunes.
    bool sound_enabled;
    uint32_t sent_event;  // 0: nothing
    bool clicks;
    // Compared with the simulator variable as it stands and with the window through decimal(),
    // which turns 0x0850 into 850.
    uint32_t after;       // the frequency the window then shows
};
void PrintTo(const TuneCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

// Turns a row's control into the click point on its head. The switch has no default, so a compiler
// that warns about unhandled enumerators will point here when one is added.
At point(const Head& h, Control c) {
    switch (c) {
        case Control::mhz_down: return h.mhz_down;
        case Control::mhz_up: return h.mhz_up;
        case Control::channel_down: return h.channel_down;
        case Control::channel_up: return h.channel_up;
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return {};
}

class Tuning : public Pedestal, public ::testing::WithParamInterface<TuneCase> {};

// One left click on one control, checked through the events sent, the click sound, the simulator
// and the window.
TEST_P(Tuning, StopsAtTheBandEdgesWithoutWrapping) {
    const TuneCase& c = GetParam();
    set(c.head->frequency, c.frequency);
    begin(true, c.sound_enabled);
    // Set after begin(), so that the press and its update are what must clear it. The check at the
    // end applies to every row, including those at a band edge where nothing is tuned.
    shared().gs_inhibit = 1;
    const size_t mark = events_mark();
    const int before = clicks();
    press_at(point(*c.head, c.control));
    // KEY_ID_MIN is in the list because MHz down at 108 sends it in place of a tuning event. Every
    // other row must show that it was not sent.
    const uint32_t all[] = {c.head->whole_dec, c.head->whole_inc, c.head->fract_dec, c.head->fract_inc, KEY_ID_MIN};
    for (uint32_t e : all) EXPECT_EQ(count_sent(e, mark), e == c.sent_event ? 1 : 0) << std::hex << e;
    EXPECT_EQ(clicks_since(before), c.clicks ? 1 : 0);
    EXPECT_EQ(var(c.head->frequency), c.after);
    EXPECT_EQ(window(c.head->window), pedestal_test::decimal(c.after));
    EXPECT_EQ(shared().gs_inhibit, 0) << "every tuning click re-arms the glideslope alert";
}

// At an edge the frequency stays put: up from 0x1795 remains 0x1795, and channel down from 0x1000
// does not borrow from the MHz. Channels are 50 kHz apart, so the last two digits move by 5, as
// from 0x1090 to 0x1095.
INSTANTIATE_TEST_SUITE_P(
    Nav, Tuning,
    ::testing::Values(
        TuneCase{"nav1_mhz_down_at_108_sends_the_lowest_event", &nav1, 0x0850, Control::mhz_down, true, KEY_ID_MIN, false, 0x0850},
        TuneCase{"nav1_mhz_down_clicks_without_sound", &nav1, 0x0950, Control::mhz_down, false, KEY_NAV1_RADIO_WHOLE_DEC, true, 0x0850},
        TuneCase{"nav1_mhz_up_clicks_without_sound", &nav1, 0x1650, Control::mhz_up, false, KEY_NAV1_RADIO_WHOLE_INC, true, 0x1750},
        TuneCase{"nav1_mhz_up_at_117", &nav1, 0x1700, Control::mhz_up, true, 0, false, 0x1700},
        TuneCase{"nav1_channel_down_at_00_no_borrow", &nav1, 0x1000, Control::channel_down, true, 0, false, 0x1000},
        TuneCase{"nav1_channel_down", &nav1, 0x1005, Control::channel_down, true, KEY_NAV1_RADIO_FRACT_DEC, true, 0x1000},
        TuneCase{"nav1_channel_up_quiet_without_sound", &nav1, 0x1090, Control::channel_up, false, KEY_NAV1_RADIO_FRACT_INC, false, 0x1095},
        TuneCase{"nav2_channel_up_at_95", &nav2, 0x1795, Control::channel_up, true, 0, false, 0x1795},
        TuneCase{"nav2_mhz_up_at_117", &nav2, 0x1795, Control::mhz_up, true, 0, false, 0x1795},
        TuneCase{"nav2_mhz_down", &nav2, 0x1795, Control::mhz_down, true, KEY_NAV2_RADIO_WHOLE_DEC, true, 0x1695},
        TuneCase{"nav2_mhz_down_at_108", &nav2, 0x0800, Control::mhz_down, true, KEY_ID_MIN, false, 0x0800},
        TuneCase{"nav2_channel_up", &nav2, 0x1380, Control::channel_up, true, KEY_NAV2_RADIO_FRACT_INC, true, 0x1385},
        // Set elsewhere off the 50 kHz grid: one step reaches the next channel and never wraps.
        TuneCase{"nav1_channel_up_off_grid_below_95", &nav1, 0x1093, Control::channel_up, true, KEY_NAV1_RADIO_FRACT_INC, true, 0x1095},
        TuneCase{"nav1_channel_down_off_grid_above_00", &nav1, 0x1002, Control::channel_down, true, KEY_NAV1_RADIO_FRACT_DEC, true, 0x1000},
        TuneCase{"nav2_channel_up_off_grid", &nav2, 0x1312, Control::channel_up, true, KEY_NAV2_RADIO_FRACT_INC, true, 0x1315}),
    case_name::row_name);

// From 0x1080 three steps reach 95, by way of 85 and 90, and ten frames of holding go well beyond
// that. Any later repeat that wrapped or carried would change the final value.
TEST_F(Pedestal, HeldChannelKnobRunsToTheTopAndStops) {
    set(NAV1_FREQUENCY, 0x1080);
    begin();
    // press() keeps the button down until release(), unlike press_at(), which makes a single
    // click.
    press(radio, nav1.channel_up);
    run(10);
    release();
    run(1);
    EXPECT_EQ(var(NAV1_FREQUENCY), 0x1095) << "a held knob repeats but never carries into the MHz";
}

// ---------------------------------------------------------------- test buttons

enum class Button { up_left, vor, dme, down_right };

struct TimerCase {
    const char* name;
    const Head* head;
    Button button;
    // The timer's resting value, which means that no test is running. A press sets the timer to 0
    // and updates count it back up to the limit.
    int limit;
    // A plain function pointer, so the lambdas in the table may not capture anything; the shared
    // state is passed in at each reading.
    int (*timer)(const vexal::SharedState&);
};
void PrintTo(const TimerCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

At button_point(const Head& h, Button b) {
    switch (b) {
        case Button::up_left: return h.up_left;
        case Button::vor: return h.vor;
        case Button::dme: return h.dme;
        case Button::down_right: return h.down_right;
    }
    return {};
}

class TestTimer : public Pedestal, public ::testing::WithParamInterface<TimerCase> {};

// Follows one timer through its whole run. With a limit of 16 it reads 0 at the press, 1 after one
// update, 15 after 14 more, then 16, and five further updates leave it at 16.
TEST_P(TestTimer, RunsFromThePressToItsLimitAsItsReadersSeeIt) {
    const TimerCase& c = GetParam();
    begin();
    EXPECT_EQ(c.timer(shared()), c.limit) << "no test at load";
    const At at = button_point(*c.head, c.button);
    // Uses click() and not press_at(), whose update would already have moved the timer to 1 before
    // the 0 could be read.
    click(radio, at);
    EXPECT_EQ(c.timer(shared()), 0);
    run(1);
    EXPECT_EQ(c.timer(shared()), 1);
    run(c.limit - 2);
    EXPECT_EQ(c.timer(shared()), c.limit - 1) << "the test is still on";
    run(1);
    EXPECT_EQ(c.timer(shared()), c.limit);
    run(5);
    EXPECT_EQ(c.timer(shared()), c.limit) << "stops at its limit";

    // Held, the button keeps restarting the test.
    press(radio, at);
    // Runs longer than one whole test, so a timer started only by the first press would stand at
    // its limit by now.
    run(c.limit + 3);
    EXPECT_EQ(c.timer(shared()), 1) << "restarted on the last frame, counted once";
    release();
    run(c.limit);
    EXPECT_EQ(c.timer(shared()), c.limit);
}

// No update runs after the click, so this shows that the press itself leaves the timer at its
// limit.
TEST_P(TestTimer, DoesNothingWithoutPower) {
    const TimerCase& c = GetParam();
    begin(false);
    const At at = button_point(*c.head, c.button);
    click(radio, at);
    EXPECT_EQ(c.timer(shared()), c.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, TestTimer,
    ::testing::Values(
        TimerCase{"nav1_up_left", &nav1, Button::up_left, 16, [](const vexal::SharedState& s) { return int{s.nav1_up_left_test_timer}; }},
        TimerCase{"nav1_vor", &nav1, Button::vor, 16, [](const vexal::SharedState& s) { return int{s.nav1_vor_test_timer}; }},
        TimerCase{"nav1_dme", &nav1, Button::dme, 270, [](const vexal::SharedState& s) { return int{s.dme1_test_timer}; }},
        TimerCase{"nav1_down_right", &nav1, Button::down_right, 16,
                  [](const vexal::SharedState& s) { return int{s.nav1_down_right_test_timer}; }},
        TimerCase{"nav2_vor", &nav2, Button::vor, 16, [](const vexal::SharedState& s) { return int{s.nav2_vor_test_timer}; }},
        TimerCase{"nav2_dme", &nav2, Button::dme, 270, [](const vexal::SharedState& s) { return int{s.dme2_test_timer}; }}),
    case_name::row_name);

// Presses the two NAV 2 buttons that have no row in the table above. After one update a timer
// started by mistake would read 1, not its limit.
TEST_F(Pedestal, OneHeadsTestLeavesTheOtherTimersAlone) {
    begin();
    click(radio, nav2.up_left);
    click(radio, nav2.down_right);
    run(1);
    EXPECT_EQ(shared().nav1_up_left_test_timer, 16);
    EXPECT_EQ(shared().nav1_down_right_test_timer, 16);
    EXPECT_EQ(shared().nav2_vor_test_timer, 16);
    EXPECT_EQ(shared().dme1_test_timer, 270);
}

// ---------------------------------------------------------------- switches

class NavSwitches : public Pedestal, public ::testing::WithParamInterface<const Head*> {};

TEST_P(NavSwitches, PowerSwitchStaysWithinStbyAndOride) {
    const Head& h = *GetParam();
    begin();
    // A reference into the shared state, so each check below sees what the last press wrote. The
    // name hides the fixture's power() method for the rest of this test.
    uint8_t& power = &h == &nav1 ? shared().nav1_power : shared().nav2_power;
    power = 0;
    press_at(h.switch_down);
    EXPECT_EQ(power, 0);
    press_at(h.switch_up);
    EXPECT_EQ(power, 1);
    EXPECT_EQ(icon(h.switch_icon), 1);
    press_at(h.switch_up);
    // The second of these two presses finds the switch already at 2 and must leave it there.
    press_at(h.switch_up);
    EXPECT_EQ(power, 2);
    EXPECT_EQ(icon(h.switch_icon), 2);
    press_at(h.switch_down);
    EXPECT_EQ(power, 1);
    // begin() turned the sound setting on, so the silence comes from the switch and not from a
    // muted panel.
    EXPECT_EQ(clicks(), 0) << "no sound";
}

// The lamp needs both DME HOLD and power, while the switch position outlasts a power loss: with
// the buses dead the lamp goes out but the icon stays at 1, and the next press turns the hold off,
// not on.
TEST_P(NavSwitches, DmeHoldLampNeedsPower) {
    const Head& h = *GetParam();
    begin();
    EXPECT_FALSE(shown(h.hold_lamp));
    press_at(h.hold);
    EXPECT_EQ(icon(h.hold_icon), 1);
    EXPECT_TRUE(shown(h.hold_lamp));
    power(false);
    // Cutting the buses only changes the shared values; the lamp follows at the next update.
    run(1);
    EXPECT_FALSE(shown(h.hold_lamp));
    EXPECT_EQ(icon(h.hold_icon), 1);
    power(true);
    press_at(h.hold);
    EXPECT_FALSE(shown(h.hold_lamp));
    EXPECT_EQ(icon(h.hold_icon), 0);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavSwitches, ::testing::Values(&nav1, &nav2),
                         [](const auto& info) { return std::string(info.param == &nav1 ? "nav1" : "nav2"); });

}  // namespace
