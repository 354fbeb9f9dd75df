/*
 * Drives the test gauge through frames and clicks, and checks the events it sends and the two text
 * lines it formats. Inputs are simulator variables, the shared slow_cycle counter and pdcs_state,
 * all written by the test before the frame that reads them.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/panel_fixture.h"
#include "vexal/pdcs/pdcs_state.h"

namespace {

constexpr uint32_t ground_speed_line = 1, target_line = 2;

class TestGauge : public fixture::PanelTest {
protected:
    size_t test = place("test");

    // What the gauge itself formatted, before the panel system clips it.
    const char* formatted(uint32_t index) {
        // The cast is valid only for string elements, such as the two indices above.
        return reinterpret_cast<const ELEMENT_STRING*>(element(test, index).element)->string;
    }
};

// The test puts the switch back to off before each of the first three frames, so every one sends
// the event. Afterwards the host's own reaction stands and nothing more is sent.
TEST_F(TestGauge, KeepsPitotHeatOnEveryFrameWhileItReadsOff) {
    for (int i = 0; i < 3; ++i) {
        set(PITOT_HEAT, 0);
        run();
    }
    EXPECT_EQ(count_sent(KEY_PITOT_HEAT_ON), 3);
    EXPECT_TRUE(sent(KEY_PITOT_HEAT_ON, 0));
    const size_t mark = events_mark();
    run(3);  // the host turned it on
    EXPECT_EQ(count_sent(KEY_PITOT_HEAT_ON, mark), 0);
}

// Clicks alternate the flag: the first and third turn it on and send, the second turns it off
// silently.
TEST_F(TestGauge, ClickSendsItsEventOnlyWhenTheFlagTurnsOn) {
    run();
    click(test, 100, 50);
    EXPECT_EQ(count_sent(KEY_EVENT_1009E), 1);
    EXPECT_TRUE(sent(KEY_EVENT_1009E, 10000));
    click(test, 100, 50);
    EXPECT_EQ(count_sent(KEY_EVENT_1009E), 1);
    click(test, 100, 50);
    EXPECT_EQ(count_sent(KEY_EVENT_1009E), 2);
}

// The speed is read at count 39 alone: 38 leaves the text at 000, and at 0 the old 193 stays
// although the variable has changed.
TEST_F(TestGauge, GroundSpeedIsSampledOncePerSlowCycle) {
    set(GROUND_VELOCITY, 100);
    shared().slow_cycle = 38;
    run();
    EXPECT_EQ(element(test, ground_speed_line).text(), " G/S 000");
    shared().slow_cycle = 39;
    run();
    EXPECT_EQ(element(test, ground_speed_line).text(), " G/S 193");
    set(GROUND_VELOCITY, 200);
    shared().slow_cycle = 0;
    run();
    EXPECT_EQ(element(test, ground_speed_line).text(), " G/S 193");
}

// The target takes three places, then come a space, a sign place and two or three digits: 3 + 1 +
// 4 = 8 at most. Both numbers are therefore limited to 999, and a speed that is not a number reads
// 000.
TEST_F(TestGauge, TextsStayWithinEightCharacters) {
    struct Case {
        double ground_velocity;
        uint32_t target;
        int32_t red_oat_c;
        const char* ground_speed;
        const char* targets;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {50, 215, -999, " G/S 096", "215 -999"}, {1e6, 100, 45, " G/S 999", "100  45"},
        {-20, 4000000000u, 123456, " G/S -38", "999  999"}, {nan, 186, -5, " G/S 000", "186 -05"},
        // Moving backwards: the sign takes one of the three places.
        {-0.4, 0, 0, " G/S 000", "000  00"}, {-51.2, 0, 0, " G/S -99", "000  00"},
        {-1000, 0, 0, " G/S -99", "000  00"},
    };
    // Keeping the count at 39 makes each case's frame take a new ground speed.
    shared().slow_cycle = 39;
    for (const Case& c : cases) {
        set(GROUND_VELOCITY, c.ground_velocity);
        vexal::pdcs_state.pdcs_epr_target_1 = c.target;
        vexal::pdcs_state.red_oat_c = c.red_oat_c;
        run();
        EXPECT_STREQ(formatted(ground_speed_line), c.ground_speed);
        EXPECT_STREQ(formatted(target_line), c.targets);
    }
}

}  // namespace
