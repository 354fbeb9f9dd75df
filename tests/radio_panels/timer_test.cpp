/*
 * Checks the timer gauge by clicking its mouse areas, drawing with run(), and then reading the
 * gauge's elements and the shared state it works on. The first fixture has the gauge alone, and
 * its tests write times and bus volts straight into the shared state. The second also places the
 * systems gauge, which moves the clocks, and steps a held simulator second by hand. Draws are
 * counted exactly, because switches spring back and clock gates open after a fixed number of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

constexpr At set_left{80, 40}, set_right{110, 40}, dim_down{145, 40}, dim_up{175, 40};
constexpr At selector_up{55, 170}, selector_down{55, 210}, et_up{210, 170}, et_down{210, 210};

// Each digit is one element, so the dim set is elements 2 to 7 and the bright set 8 to 13, and the
// icons start right after at 14.
constexpr uint32_t first_dim_digit = 2, first_bright_digit = 8;
constexpr uint32_t et_icon = 14, selector_icon = 15, dim_icon = 16, set_icon = 17;

class Timer : public fixture::PanelTest {
protected:
    size_t timer = place("timer");

    void at(At a, int clicks = 1) {
        for (int i = 0; i < clicks; ++i) click(timer, a);
    }
    int icon(uint32_t index) { return element(timer, index).icon_state(); }
    // Hours tens, hours units, minutes tens, minutes units, seconds tens, seconds units.
    std::vector<double> digits(uint32_t first = first_bright_digit) {
        std::vector<double> d;
        for (uint32_t i = 0; i < 6; ++i) d.push_back(element(timer, first + i).moving_value_y());
        return d;
    }
    // The three times differ in their digits, so a display fed from the wrong one fails. Flight
    // time 1:05:59 and elapsed time 20:00:07 also need their zeros: 0 1 0 5 5 9 and 2 0 0 0 0 7.
    void set_times() {
        vexal::SharedState& s = shared();
        s.clock_hours = 12, s.clock_minutes = 34, s.clock_seconds = 43;
        s.flight_hours = 1, s.flight_minutes = 5, s.flight_seconds = 59;
        s.et_hours = 20, s.et_minutes = 0, s.et_seconds = 7;
    }
};

// ---------------------------------------------------------------- display

struct SourceCase {
    const char* name;
    int clicks_down;  // selector clicks down from TIME
    std::vector<double> digits;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class TimerSource : public Timer, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TimerSource, ShowsTheChosenTime) {
    shared().bus_1_volts = 26;
    set_times();
    at(selector_down, GetParam().clicks_down);
    run();
    // The icon counts down from 2 at TIME: one click gives 1, two give 0, and five are held at 0
    // by the stop.
    EXPECT_EQ(icon(selector_icon), std::max(0, 2 - GetParam().clicks_down));
    EXPECT_EQ(digits(), GetParam().digits);
    // Both sets carry the digits whichever of them is visible; visibility has its own test below.
    EXPECT_EQ(digits(first_dim_digit), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Sources, TimerSource,
                         ::testing::Values(SourceCase{"time", 0, {1, 2, 3, 4, 4, 3}},
                                           SourceCase{"flight_time", 1, {0, 1, 0, 5, 5, 9}},
                                           SourceCase{"elapsed_time", 2, {2, 0, 0, 0, 0, 7}},
                                           SourceCase{"selector_stops_at_et", 5, {2, 0, 0, 0, 0, 7}}),
                         case_name::row_name);

TEST_F(Timer, SelectorStopsAtTime) {
    at(selector_up, 3);
    run();
    EXPECT_EQ(icon(selector_icon), 2);
    at(selector_down);
    at(selector_up);
    run();
    EXPECT_EQ(icon(selector_icon), 2);
}

struct DigitSetCase {
    const char* name;
    uint8_t bus_1, bus_2;
    int dim_clicks;
    bool bright, dim;
};
void PrintTo(const DigitSetCase& c, std::ostream* os) { *os << c.name; }

class TimerDigitSets : public Timer, public ::testing::WithParamInterface<DigitSetCase> {};

// One live bus is enough: the bright case powers only bus 1. With both at 22 neither set shows,
// while elements 0 and 1 stay visible in every case.
TEST_P(TimerDigitSets, ShowsOneSetWithPower) {
    const DigitSetCase& c = GetParam();
    shared().bus_1_volts = c.bus_1;
    shared().bus_2_volts = c.bus_2;
    at(dim_up, c.dim_clicks);
    run();
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(element(timer, first_bright_digit + i).shown(), c.bright) << "digit " << i;
        EXPECT_EQ(element(timer, first_dim_digit + i).shown(), c.dim) << "digit " << i;
    }
    EXPECT_TRUE(element(timer, 0).shown());
    EXPECT_TRUE(element(timer, 1).shown());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerDigitSets,
                         ::testing::Values(DigitSetCase{"bright", 26, 0, 0, true, false},
                                           DigitSetCase{"dim", 0, 26, 1, false, true},
                                           DigitSetCase{"hour_advance_is_dim", 26, 26, 2, false, true},
                                           DigitSetCase{"buses_at_22", 22, 22, 0, false, false}), case_name::row_name);

// ---------------------------------------------------------------- DIM and its hour advance

struct AdvanceCase {
    const char* name;
    int selector_clicks_down;
    uint8_t hours_before, hours_after;
};
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

class TimerHourAdvance : public Timer, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(TimerHourAdvance, ThirdPositionAdvancesOnlyTheClockTime) {
    const AdvanceCase& c = GetParam();
    shared().clock_hours = c.hours_before;
    // At 23 an unwanted advance would change these to 0 or 24, so the checks below would see it.
    shared().flight_hours = shared().et_hours = 23;
    at(selector_down, c.selector_clicks_down);
    run();
    at(dim_up);
    EXPECT_EQ(shared().clock_hours, c.hours_before) << "DIM itself advances nothing";
    // The first of these two clicks moves the switch from 1 to 2 and earns the hour. The second
    // meets the stop and must not earn another, so 7 becomes 8 and not 9.
    at(dim_up);
    at(dim_up);
    run();
    EXPECT_EQ(icon(dim_icon), 2);
    EXPECT_EQ(shared().clock_hours, c.hours_after) << "one hour for reaching the position";
    EXPECT_EQ(shared().flight_hours, 23);
    EXPECT_EQ(shared().et_hours, 23);
    // One draw has passed since the clicks, so these seven make eight with the switch still at 2.
    // The next is the ninth, which returns it to 1.
    run(7);
    EXPECT_EQ(icon(dim_icon), 2);
    run();
    EXPECT_EQ(icon(dim_icon), 1) << "springs back nine draws after";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerHourAdvance,
                         ::testing::Values(AdvanceCase{"time_7", 0, 7, 8}, AdvanceCase{"time_23_wraps", 0, 23, 0},
                                           AdvanceCase{"flight_time", 1, 23, 23},
                                           AdvanceCase{"elapsed_time", 2, 23, 23}), case_name::row_name);

TEST_F(Timer, DimSwitchStopsAtBright) {
    at(dim_down);
    run();
    EXPECT_EQ(icon(dim_icon), 0);
    at(dim_up);
    at(dim_down);
    // Twenty draws are well past the nine of the spring return, so a countdown started by DIM
    // would have moved the switch by now.
    run(20);
    EXPECT_EQ(icon(dim_icon), 0);
}

// ---------------------------------------------------------------- E.T. switch and ZERO

struct ZeroCase {
    const char* name;
    uint8_t bus_1, bus_2;
    // False means that ZERO clears the flight time instead and leaves the elapsed time alone.
    bool zeroes_elapsed;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class TimerZero : public Timer, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(TimerZero, ResetsTheElapsedTimeOrWithDeadBusesTheFlightTime) {
    const ZeroCase& c = GetParam();
    shared().bus_1_volts = c.bus_1;
    shared().bus_2_volts = c.bus_2;
    set_times();
    run();
    // The switch reads 0 for RUN, 1 for stop and 2 for ZERO. The reset belongs to the step from 1
    // to 2, and the test reads it before any further draw.
    at(et_up);
    EXPECT_EQ(shared().et_mode, 1);
    EXPECT_EQ(shared().et_seconds, 7) << "stop resets nothing";
    at(et_up);
    EXPECT_EQ(shared().et_mode, 2);
    const vexal::SharedState& s = shared();
    if (c.zeroes_elapsed) {
        EXPECT_EQ(s.et_hours + s.et_minutes + s.et_seconds, 0);
        // Folding a time into seconds checks its three fields at once: 1:05:59 is 3959 and
        // 20:00:07 is 72007.
        EXPECT_EQ(s.flight_hours * 3600 + s.flight_minutes * 60 + s.flight_seconds, 1 * 3600 + 5 * 60 + 59);
    } else {
        EXPECT_EQ(s.flight_hours + s.flight_minutes + s.flight_seconds, 0);
        EXPECT_EQ(s.et_hours * 3600 + s.et_minutes * 60 + s.et_seconds, 20 * 3600 + 7);
    }
    EXPECT_EQ(s.clock_seconds, 43);
}

// A single volt on one bus already counts as power for ZERO, whereas the digits stay dark at 22.
INSTANTIATE_TEST_SUITE_P(Cases, TimerZero,
                         ::testing::Values(ZeroCase{"both_powered", 26, 26, true}, ZeroCase{"bus_1_only", 26, 0, true},
                                           ZeroCase{"bus_2_at_1_volt", 0, 1, true},
                                           ZeroCase{"both_dead", 0, 0, false}), case_name::row_name);

TEST_F(Timer, ZeroSpringsBackToStopNineDrawsAfter) {
    run(3);
    at(et_up, 2);
    run(8);
    EXPECT_EQ(icon(et_icon), 2);
    run();
    EXPECT_EQ(icon(et_icon), 1);
    // The spring goes one step only: thirty more draws must not carry the switch on from stop to
    // RUN.
    run(30);
    EXPECT_EQ(icon(et_icon), 1);
    at(et_down, 3);
    run();
    EXPECT_EQ(icon(et_icon), 0) << "stops at RUN";
}

// ---------------------------------------------------------------- with the systems model

// The systems model keeps the clocks; the simulator's second is held so that
// each tick() is exactly one clock second.
class TimerWithSystems : public fixture::PanelTest {
protected:
    size_t systems = place("systems");
    size_t timer = place("timer");
    double second = 0;

    void SetUp() override {
        hold(CLOCK_SECOND, second);
        start();
        run(2);
    }
    // The held second is raised without wrapping at 60. One test takes it past 65, and each change
    // still has to count as one second.
    void tick() {
        hold(CLOCK_SECOND, ++second);
        run(2);
    }
    void at(At a, int clicks = 1) {
        for (int i = 0; i < clicks; ++i) click(timer, a);
    }
    int icon(uint32_t index) { return element(timer, index).icon_state(); }
};

TEST_F(TimerWithSystems, ClockRunsOneSecondATick) {
    const uint8_t s = shared().clock_seconds;
    tick();
    tick();
    EXPECT_EQ(shared().clock_seconds, s + 2);
}

TEST_F(TimerWithSystems, HoldingSetRightStopsTheClockUntilTheGateHasCountedBack) {
    const uint8_t s = shared().clock_seconds;
    press(timer, set_right);
    // Twenty ticks make forty draws. Holding keeps the gate from counting up, so none of the
    // twenty seconds reaches the clock.
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(shared().clock_seconds, s) << "stopped while held";
    EXPECT_EQ(icon(set_icon), 2) << "held at the right";
    release();
    // The last draw while held left the gate at 1.
    run(14);
    // The gate is at 1 + 14 = 15 here, one short of the 16 that centres the switch.
    EXPECT_EQ(icon(set_icon), 2);
    run(1);
    EXPECT_EQ(icon(set_icon), 1) << "back to centre when the gate reaches 16";
    tick();  // the gate is still below 18 when the second comes
    EXPECT_EQ(shared().clock_seconds, s);
    EXPECT_EQ(shared().clock_run_gate, 18);
    tick();
    EXPECT_EQ(shared().clock_seconds, s + 1) << "runs again";
}

TEST_F(TimerWithSystems, SetLeftRacesTheClockWhileTheGateCountsBack) {
    const uint8_t s = shared().clock_seconds;
    at(set_left);
    // From 0 the gate gains one a draw: 2 after the tick, 15 after thirteen more, 16 when the
    // switch centres and 18 after the last two.
    EXPECT_EQ(shared().clock_advance_gate, 0);
    tick();
    EXPECT_EQ(shared().clock_seconds, s + 3) << "its own second, one more, and the last one";
    run(13);
    EXPECT_EQ(icon(set_icon), 0);
    run(1);
    EXPECT_EQ(icon(set_icon), 1) << "back to centre sixteen draws after the click";
    run(2);
    EXPECT_EQ(shared().clock_advance_gate, 18);
    tick();
    // The sixteen draws between the two ticks brought no new second and added nothing: 3 from the
    // first tick and 1 from this one make 4.
    EXPECT_EQ(shared().clock_seconds, s + 4);
}

TEST_F(TimerWithSystems, ElapsedTimeRunsOnlyAtRunAndZeroNeedsPower) {
    hold(ENGINE1_N2, 20);  // bus 1 powered
    run(2);
    at(selector_down, 2);  // E.T.
    at(et_up, 2);          // ZERO
    EXPECT_EQ(shared().et_hours + shared().et_minutes + shared().et_seconds, 0);
    run(9);
    EXPECT_EQ(shared().et_mode, 1);
    tick();
    EXPECT_EQ(shared().et_seconds, 0) << "stopped";
    at(et_down);  // RUN
    for (int i = 0; i < 65; ++i) tick();
    run();
    EXPECT_EQ(shared().et_minutes, 1);
    EXPECT_EQ(shared().et_seconds, 5);
    // These are the six bright digits, read one by one because this fixture does not derive from
    // Timer and so has no digits().
    const std::vector<double> shown = {element(timer, 8).moving_value_y(),  element(timer, 9).moving_value_y(),
                                       element(timer, 10).moving_value_y(), element(timer, 11).moving_value_y(),
                                       element(timer, 12).moving_value_y(), element(timer, 13).moving_value_y()};
    EXPECT_EQ(shown, (std::vector<double>{0, 0, 0, 1, 0, 5}));
    at(et_up);  // stop
    tick();
    EXPECT_EQ(shared().et_seconds, 5);
}

}  // namespace
