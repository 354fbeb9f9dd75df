// The ADF panels: ADF 1 tunes the simulator digit by digit and in half-kHz
// steps of its tenths; ADF 2 keeps its own frequency; modes, tone and test.
#include <string>
#include <utility>

#include "tests/pedestal/pedestal_test.h"
#include "tests/support/case_name.h"

namespace {

using pedestal_test::At;
using pedestal_test::Digits;
using pedestal_test::Pedestal;

// The click spots and element numbers of one panel, so that the same tests can run on both. A
// Digits value gives the first element and the number of digits.
struct Panel {
    At hundreds_down, tens_down, units_down, units_up, tens_up, hundreds_up, mode_left, mode_right, tone, test;
    Digits window;  // unlit digits, rightmost first
    uint32_t mode_unlit, mode_lit, tone_icon;
};

// The window's unlit digits are elements 143 to 147. The lit ones follow directly at 148, which
// the window test uses.
const Panel adf1{{132, 100}, {146, 100}, {160, 100}, {174, 100}, {188, 100}, {202, 100},
                 {67, 100},  {96, 100},  {251, 103}, {252, 44},  {143, 5},  141, 142, 140};
const Panel adf2{{456, 100}, {470, 100}, {484, 100}, {498, 100}, {512, 100}, {526, 100},
                 {391, 100}, {420, 100}, {576, 103}, {576, 44},  {130, 5},  128, 129, 127};

// The order must match the array in ring(), which uses these values as indexes.
enum Ring { hundreds_down, tens_down, units_down, units_up, tens_up, hundreds_up };

At ring(const Panel& p, Ring r) {
    const At at[] = {p.hundreds_down, p.tens_down, p.units_down, p.units_up, p.tens_up, p.hundreds_up};
    return at[r];
}

// ---------------------------------------------------------------- ADF 1

using Sent = std::vector<std::pair<uint32_t, int>>;  // events in order, each with its run length

// Frequencies are in BCD, one decimal digit per hex digit. The main value holds hundreds, tens and
// units of kHz; the extended one holds the thousands in its third digit from the right and the
// tenths in its last. So 0x0650 with 0x0100 is 1650.0 kHz.
struct Adf1Case {
    const char* name;
    uint32_t frequency, extended;
    Ring ring;
    Sent sent;
    bool clicks;
    uint32_t frequency_after, extended_after;
};
// GoogleTest finds this by argument lookup and uses it in messages; without it a failing case
// would be printed as raw bytes.
void PrintTo(const Adf1Case& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class Adf1Knob : public Pedestal, public ::testing::WithParamInterface<Adf1Case> {};

// One press may send several equal events, so they are folded into runs before comparing. The
// order of the runs still counts: the tenths must come before the whole kHz. The frequency is read
// back as well, which shows that the events add up to the intended step.
TEST_P(Adf1Knob, SendsTheDigitEvents) {
    const Adf1Case& c = GetParam();
    set(ADF_FREQUENCY, c.frequency);
    set(ADF_EXTENDED_FREQUENCY, c.extended);
    begin();
    // Taken after begin(), so events from start-up are not counted.
    const size_t mark = events_mark();
    const int before = clicks();
    press_at(ring(adf1, c.ring));
    Sent runs;
    for (size_t i = mark; i < host.events.size(); ++i) {
        const uint32_t e = host.events[i].event;
        EXPECT_EQ(host.events[i].value, 0u);
        if (!runs.empty() && runs.back().first == e)
            ++runs.back().second;
        else
            runs.push_back({e, 1});
    }
    EXPECT_EQ(runs, c.sent);
    // A press that is refused at a range limit is silent, but the bad-nibble case clicks although
    // it sends nothing. The click therefore cannot be derived from the events.
    EXPECT_EQ(clicks_since(before), c.clicks ? 1 : 0);
    EXPECT_EQ(var(ADF_FREQUENCY), c.frequency_after);
    EXPECT_EQ(var(ADF_EXTENDED_FREQUENCY), c.extended_after);
}

constexpr uint32_t dec10 = KEY_ADF_TENTHS_DEC, inc10 = KEY_ADF_TENTHS_INC;

// A units turn moves to the next half kHz, and since tenths wrap without carrying, crossing a
// whole kHz needs its own event. From 364.0 down, five tenths steps give 364.5 and one units step
// 363.5. Off the grid only the missing steps are sent: .8 down takes three to reach .5, and .3 up
// takes two. A nibble of 15 takes ten down to reach 5.
INSTANTIATE_TEST_SUITE_P(
    Adf, Adf1Knob,
    ::testing::Values(
        Adf1Case{"hundreds_down_at_200_does_nothing", 0x0200, 0x0000, hundreds_down, {}, false, 0x0200, 0x0000},
        Adf1Case{"hundreds_up_at_1650_does_nothing", 0x0650, 0x0100, hundreds_up, {}, false, 0x0650, 0x0100},
        Adf1Case{"hundreds_down", 0x0364, 0x0000, hundreds_down, {{KEY_ADF_100_DEC, 1}}, true, 0x0264, 0x0000},
        Adf1Case{"hundreds_up_carries_into_the_thousands", 0x0950, 0x0000, hundreds_up, {{KEY_ADF_100_INC, 1}}, true, 0x0050, 0x0100},
        Adf1Case{"tens_down", 0x0304, 0x0000, tens_down, {{KEY_ADF_10_DEC, 1}}, true, 0x0394, 0x0000},
        Adf1Case{"tens_up", 0x0364, 0x0000, tens_up, {{KEY_ADF_10_INC, 1}}, true, 0x0374, 0x0000},
        Adf1Case{"units_down_from_whole", 0x0364, 0x0000, units_down, {{dec10, 5}, {KEY_ADF_1_DEC, 1}}, true, 0x0363, 0x0005},
        Adf1Case{"units_down_from_half", 0x0364, 0x0005, units_down, {{dec10, 5}}, true, 0x0364, 0x0000},
        Adf1Case{"units_up_from_whole", 0x0364, 0x0000, units_up, {{inc10, 5}}, true, 0x0364, 0x0005},
        Adf1Case{"units_up_from_half", 0x0364, 0x0005, units_up, {{inc10, 5}, {KEY_ADF_1_INC, 1}}, true, 0x0365, 0x0000},
        Adf1Case{"units_down_off_grid_below_half", 0x0364, 0x0003, units_down, {{dec10, 3}}, true, 0x0364, 0x0000},
        Adf1Case{"units_up_off_grid_below_half", 0x0364, 0x0003, units_up, {{inc10, 2}}, true, 0x0364, 0x0005},
        Adf1Case{"units_down_off_grid_above_half", 0x0364, 0x0008, units_down, {{dec10, 3}}, true, 0x0364, 0x0005},
        Adf1Case{"units_up_off_grid_above_half", 0x0364, 0x0008, units_up, {{inc10, 2}}, true, 0x0364, 0x0000},
        Adf1Case{"units_down_from_a_bad_tenths_nibble", 0x0364, 0x000F, units_down, {{dec10, 10}}, true, 0x0364, 0x0005},
        Adf1Case{"units_up_from_a_bad_tenths_nibble_sends_none", 0x0364, 0x000C, units_up, {}, true, 0x0364, 0x000C}),
    case_name::row_name);

// The window reads as one number in tenths of a kHz. 650 from the main value, with thousands 1 and
// tenths 5 from the extended one, gives 1650.5 kHz, so 16505.
TEST_F(Pedestal, Adf1WindowShowsThousandsToTenths) {
    set(ADF_FREQUENCY, 0x0650);
    set(ADF_EXTENDED_FREQUENCY, 0x0105);
    begin();
    EXPECT_EQ(window(adf1.window), 16505);
    EXPECT_EQ(window({148, 5}), 16505) << "the backlit digits show the same";
}

// ---------------------------------------------------------------- ADF 2

struct Adf2Case {
    const char* name;
    Ring ring;
    // Each press is expected to click, so this is also the expected number of clicks.
    int times;
    int shown;  // the window's five digits afterwards
};
void PrintTo(const Adf2Case& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class Adf2Knob : public Pedestal, public ::testing::WithParamInterface<Adf2Case> {};

// The window is the only place where this frequency can be checked, because no event leaves the
// panel.
TEST_P(Adf2Knob, KeepsItsOwnFrequencyAndSendsNothing) {
    const Adf2Case& c = GetParam();
    begin();
    EXPECT_EQ(window(adf2.window), 3640) << "364.0 kHz at start";
    const size_t mark = events_mark();
    for (int i = 0; i < c.times; ++i) press_at(ring(adf2, c.ring));
    EXPECT_EQ(window(adf2.window), c.shown);
    EXPECT_EQ(events_mark(), mark);
    EXPECT_EQ(clicks(), c.times) << "every turn clicks, also at a stop";
}

// The start is 364.0. Thirteen hundreds turns up give 1664.0 and the fourteenth hits the stop; one
// down gives 264.0 and the second is held. Seven tens turns down take 6 through 0 to 9, so 394.0.
// Units move in half steps: twelve up run from 4.0 past 9.5 to 0.0, giving 360.0, and nine down
// end at 9.5, giving 369.5.
INSTANTIATE_TEST_SUITE_P(Adf, Adf2Knob,
                         ::testing::Values(Adf2Case{"hundreds_up_stops_at_1600", hundreds_up, 14, 16640},
                                           Adf2Case{"hundreds_down_stops_at_200", hundreds_down, 2, 2640},
                                           Adf2Case{"tens_down_wraps_without_borrow", tens_down, 7, 3940},
                                           Adf2Case{"tens_up_wraps_without_carry", tens_up, 4, 3040},
                                           Adf2Case{"units_up_wraps_without_carry", units_up, 12, 3600},
                                           Adf2Case{"units_down_wraps_without_borrow", units_down, 9, 3695}),
                         case_name::row_name);

// ---------------------------------------------------------------- mode, tone, test

class AdfControls : public Pedestal, public ::testing::WithParamInterface<const Panel*> {};

// The selector has positions 0 to 2 and starts at the upper end. It is pushed against both ends to
// show that it neither wraps nor overruns.
TEST_P(AdfControls, ModeSelectorStaysWithinOffAndAdf) {
    const Panel& p = *GetParam();
    begin();
    const size_t mark = events_mark();
    EXPECT_EQ(icon(p.mode_unlit), 2) << "ADF at load";
    press_at(p.mode_right);
    EXPECT_EQ(icon(p.mode_unlit), 2);
    press_at(p.mode_left);
    press_at(p.mode_left);
    EXPECT_EQ(icon(p.mode_unlit), 0);
    EXPECT_EQ(icon(p.mode_lit), 0);
    press_at(p.mode_left);
    EXPECT_EQ(icon(p.mode_unlit), 0);
    // Comparing addresses works because the parameters are pointers to the two global panels. Only
    // ADF 1's mode is checked in the shared data.
    if (&p == &adf1) {
        EXPECT_EQ(shared().adf1_mode, 0);
    }
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(events_mark(), mark) << "the mode selector sends nothing";
}

TEST_P(AdfControls, ToneSwitchTogglesAndClicks) {
    const Panel& p = *GetParam();
    begin();
    press_at(p.tone);
    EXPECT_EQ(icon(p.tone_icon), 1);
    press_at(p.tone);
    EXPECT_EQ(icon(p.tone_icon), 0);
    EXPECT_EQ(clicks(), 2);
}

// The parameter is a pointer, so the test name is chosen by address; a printed pointer would be no
// usable name.
INSTANTIATE_TEST_SUITE_P(Adf, AdfControls, ::testing::Values(&adf1, &adf2),
                         [](const auto& info) { return std::string(info.param == &adf1 ? "adf1" : "adf2"); });

// 18 is the resting value. A press with power sets the timer to 0, each update adds one, and it
// stops at 18: after 17 updates it reads 17, and three more bring it to 18, not 20.
TEST_F(Pedestal, Adf1TestRunsEighteenUpdatesForTheRmiOnlyWithPower) {
    begin(false);
    click(radio, adf1.test);
    EXPECT_EQ(shared().adf1_test_timer, 18) << "no test without power";
    power(true);
    // Uses click() so that the timer can be read at exactly 0, before any update has counted.
    click(radio, adf1.test);
    EXPECT_EQ(shared().adf1_test_timer, 0);
    run(17);
    EXPECT_EQ(shared().adf1_test_timer, 17);
    run(3);
    EXPECT_EQ(shared().adf1_test_timer, 18);
    click(radio, adf2.test);
    // If ADF 2's button had restarted this timer, it would now read well below 18.
    run(1);
    EXPECT_EQ(shared().adf1_test_timer, 18) << "ADF 2's test is its own";
}

}  // namespace
