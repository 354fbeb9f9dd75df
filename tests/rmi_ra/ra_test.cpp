// The radio altimeter through the panel host: pointer scale, decision-height
// bug and knob, TEST and OFF flag, and what it publishes for the callouts.
#include <cmath>
#include <limits>
#include <vector>

#include "tests/rmi_ra/rmi_ra_support.h"

namespace rmi_ra_test {
namespace {

// The tests place a radio altimeter, feed it through simulator variables, shared state and knob
// clicks, run frames, and read back its elements and the values it publishes. Input shows after
// the next run(), so a value is set first and checked a frame later. A knob click moves the bug 6
// degrees; because the first decision height varies, tests that depend on it call turn_to() first.
// Pointer angles are checked against pixels of the dial.
enum : uint32_t { pointer = 1, bug = 2, off_flag = 4 };

constexpr At knob_left{15, 260};
constexpr At test_button{40, 260};
constexpr At knob_right{60, 260};
constexpr double feet_per_metre = 3.28084;
constexpr PIXPOINT pivot = {166, 148};

class Ra : public GaugeTest {
protected:
    size_t ra = place("ra");

    // The variable holds metres: 1200 feet goes in as about 365.76.
    void set_feet(double feet) { set(RADIO_HEIGHT, feet / feet_per_metre); }
    double bug_angle() { return element(ra, bug).needle_value(); }
    void power() { shared().bus_1_volts = shared().bus_2_volts = 26; }
    // Turns the knob right, a click a frame, until the bug stands at `angle`.
    void turn_to(double angle) {
        run();
        // The knob turns only to the right, so going from 72 to 0 passes 354 and takes 48 clicks.
        // Sixty clicks make a full turn, which bounds the loop. The comparison is exact, so
        // `angle` has to be a multiple of 6 below 360.
        for (int i = 0; i < 60 && bug_angle() != angle; ++i) {
            click(ra, knob_right);
            run();
        }
        ASSERT_EQ(bug_angle(), angle);
    }
};

// The clockwise screen angle from the pivot to a point of the dial, 0..360.
double screen_angle(PIXPOINT p) {
    // Screen y grows downward, so atan2 runs clockwise here, from 0 at the right of the pivot.
    // {166, 5}, straight above, gives -90 and returns 270.
    const double a = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.0 / M_PI;
    return a < 0 ? a + 360 : a;
}

// fmod keeps the sign of its first argument, hence the added turn and the second fmod: -90 becomes
// 270.
double wrapped(double degrees) { return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0); }

// ---------------------------------------------------------------- tables

TEST_F(Ra, ElementsAndMouseAreas) {
    const ElementRow rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 4241, {0, 0}, 0x4001},   {1, ELEMENT_TYPE_NEEDLE, 4242, {166, 148}, 0x4083},
        {2, ELEMENT_TYPE_NEEDLE, 4245, {166, 148}, 0x4083},     {3, ELEMENT_TYPE_STATIC_IMAGE, 4244, {44, 5}, 0x3},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 4243, {102, 55}, 0x4003},
    };
    expect_elements(ra, rows, 5);
    const MouseRow areas[] = {
        {{0, 222, 31, 86}, CURSOR_DOWNARROW, 0x20200000},
        {{31, 222, 17, 86}, CURSOR_HAND, 0x20000000},
        {{48, 222, 31, 86}, CURSOR_UPARROW, 0x20200000},
    };
    expect_mouse(ra, areas, 3);
    const auto* p = reinterpret_cast<const ELEMENT_NEEDLE*>(element(ra, pointer).element);
    EXPECT_EQ(p->source_var.id, static_cast<uint32_t>(RADIO_HEIGHT));
    EXPECT_EQ(p->max_degrees_per_tick, 0) << "no speed limit";
    EXPECT_EQ(p->header.ofs.x, 23);
    const auto* b = reinterpret_cast<const ELEMENT_NEEDLE*>(element(ra, bug).element);
    EXPECT_EQ(b->header.ofs.x, -114);
    EXPECT_EQ(b->header.ofs.y, 5);
}

// ---------------------------------------------------------------- pointer

struct ScaleCase {
    double feet;
    PIXPOINT point;
};

TEST_F(Ra, PointerAtItsCalibrationPointsAndPastBothEnds) {
    // 100 feet at {250, 32} lies 84 pixels right of the pivot and 116 above it, about 305.9
    // degrees. The last three rows repeat the point for 0 or 3000 feet: the pointer stops at the
    // ends of its scale.
    const ScaleCase cases[] = {
        {0, {166, 5}},      {100, {250, 32}},   {200, {298, 103}},  {300, {301, 188}},
        {400, {250, 256}},  {500, {169, 283}},  {1000, {99, 266}},  {1500, {47, 217}},
        {2000, {28, 148}},  {2500, {44, 76}},   {3000, {84, 28}},   {-50, {166, 5}},
        {3200, {84, 28}},   {20000, {84, 28}},
    };
    start();
    power();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.feet);
        set_feet(c.feet);
        run();
        // The published height is not held to the scale as the pointer is: -50 and 20000 come
        // through.
        EXPECT_NEAR(shared().radio_alt_ft, c.feet, 1e-9);
        EXPECT_NEAR(wrapped(element(ra, pointer).needle_angle()), screen_angle(c.point), 1e-6);
    }
    set(RADIO_HEIGHT, std::numeric_limits<double>::quiet_NaN());
    run();
    EXPECT_EQ(element(ra, pointer).needle_value(), 0) << "a height that is not a number reads 0";
}

TEST_F(Ra, TestShowsTheFlagEightFramesAndFiftyFeetForSeven) {
    start();
    power();
    set_feet(1200);
    run();
    EXPECT_TRUE(element(ra, off_flag).hidden());
    click(ra, test_button);
    std::vector<bool> flag;
    std::vector<double> feet;
    for (int i = 0; i < 10; ++i) {
        run();
        flag.push_back(element(ra, off_flag).shown());
        feet.push_back(element(ra, pointer).needle_value());
    }
    // In the eighth frame the pointer is back at 1200 while the flag still shows; the flag goes
    // one frame later.
    EXPECT_EQ(flag, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(feet, (std::vector<double>{50, 50, 50, 50, 50, 50, 50, 1200, 1200, 1200}));
}

TEST_F(Ra, OffFlagWhileBothBusesAreBelow26) {
    struct Case {
        uint8_t bus_1, bus_2;
        bool shown;
    } cases[] = {{0, 0, true}, {25, 25, true}, {26, 0, false}, {0, 26, false}, {26, 26, false}};
    start();
    for (const Case& c : cases) {
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        run();
        EXPECT_EQ(element(ra, off_flag).shown(), c.shown) << int(c.bus_1) << "/" << int(c.bus_2);
    }
}

// ---------------------------------------------------------------- decision height

TEST_F(Ra, FirstDecisionHeightIsNoneTwoOrFourHundredFeet) {
    start();
    run();
    const double a = bug_angle();
    const uint16_t dh = shared().dh_setting;
    // Any of the three may come up, but each angle only with its own height on the knob's scale.
    EXPECT_TRUE((a == 0 && dh == 0) || (a == 72 && dh == 200) || (a == 144 && dh == 400)) << a << " " << dh;
}

// The first decision height is drawn once per module load: another install
// (a second instance, another panel window) keeps what the knob set.
TEST_F(Ra, AnotherInstallKeepsTheDecisionHeight) {
    start();
    // 6 degrees is none of the possible first settings, so a second draw would show.
    turn_to(6);
    host.send_service(ra, PANEL_SERVICE_PRE_INSTALL);
    run();
    EXPECT_EQ(bug_angle(), 6);
    EXPECT_EQ(shared().dh_setting, 16);
}

// Up to 180 degrees a click is worth 500 / 30 = 16.67 feet with the fraction dropped: 16, 33, 50,
// 66. Above 500 feet the clicks grow coarser, 40 feet at first and 167 just past 2000.
TEST_F(Ra, KnobTurnsTheBugRoundItsFullTurnScale) {
    // Decision height at each bug angle 0, 6, .. 354.
    const uint16_t expected[60] = {
        0,    16,   33,   50,   66,   83,   100,  116,  133,  150,  166,  183,  200,  216,  233,
        250,  266,  283,  300,  316,  333,  350,  366,  383,  400,  416,  433,  450,  466,  483,
        500,  540,  580,  620,  670,  720,  780,  840,  900,  950,  1000, 1100, 1200, 1300, 1400,
        1500, 1625, 1750, 1875, 2000, 2167, 2334, 2500, 2667, 2834, 3000, 3100, 3200, 3300, 3400,
    };
    start();
    turn_to(0);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step * 6);
        EXPECT_EQ(bug_angle(), step * 6);
        EXPECT_EQ(shared().dh_setting, expected[step]);
        // The bug's scale is the angle from the top, a degree a degree.
        EXPECT_NEAR(wrapped(element(ra, bug).needle_angle() + 90), step * 6, 0.6);
        click(ra, knob_right);
        run();
    }
    EXPECT_EQ(bug_angle(), 0) << "past 354 the bug comes round to 0";
    EXPECT_EQ(shared().dh_setting, 0);
    click(ra, knob_left);
    run();
    EXPECT_EQ(bug_angle(), 354) << "left from 0 goes to 354";
    EXPECT_EQ(shared().dh_setting, 3400);
}

TEST_F(Ra, KnobRepeatsWhileHeld) {
    start();
    turn_to(72);
    press(ra, knob_left);
    run(3);
    release();
    run(2);
    EXPECT_EQ(bug_angle(), 72 - 4 * 6) << "the press and three repeats";
    press(ra, knob_right);
    run(5);
    release();
    // From 48, the press and five repeats add 36 degrees and reach 84, the fourteenth click of the
    // scale.
    EXPECT_EQ(bug_angle(), 72 + 2 * 6);
    EXPECT_EQ(shared().dh_setting, 233);
}

struct BelowCase {
    double bug;  // angle
    double feet;
    int32_t before;  // below_dh before the frame
    int32_t expected;
};

TEST_F(Ra, BelowDecisionHeightUpdatedOnlyBelow2500Feet) {
    // The comparison is strict: 200 feet on a setting of 200 is not below. At 306 degrees the
    // setting is 2334 and the flag still follows the height; from 312, a setting of 2500, it keeps
    // its old value, so 100 feet leaves it at 0.
    const BelowCase cases[] = {
        {72, 250, 1, 0},   {72, 200, 1, 0},  {72, 199.9, 0, 1}, {72, -5, 0, 1},
        {0, 0, 1, 0},      {0, 3000, 1, 0},  {306, 2333, 0, 1}, {312, 100, 0, 0},
        {312, 3000, 1, 1}, {354, 100, 0, 0},
    };
    start();
    for (const BelowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bug) + " at " + std::to_string(c.feet));
        turn_to(c.bug);
        // Set after turn_to(), whose frames still run at the previous row's height and may write
        // below_dh.
        shared().below_dh = c.before;
        set_feet(c.feet);
        run();
        EXPECT_EQ(shared().below_dh, c.expected);
    }
}

// ---------------------------------------------------------------- callouts

// Descending through the decision height set to 200 feet: the approaching
// and minimums calls come inside their ten-foot windows, each descent once.
TEST_F(Ra, BelowDecisionHeightDrivesTheMinimumsCallouts) {
    place("effects");
    start();
    power();
    turn_to(72);
    ASSERT_EQ(shared().dh_setting, 200);
    set(VERTICAL_SPEED, -500);
    std::vector<double> minimums_at, app_min_at;
    // Steps of 1.5 feet put several frames inside each ten-foot window, so neither can be jumped
    // over.
    for (double feet = 400; feet > 100; feet -= 1.5) {
        set_feet(feet);
        // Marked before the frame, so that only sounds begun in this frame count.
        const size_t mark = sound_mark();
        run();
        if (starts(vexal::minimums, mark)) minimums_at.push_back(feet);
        if (starts(vexal::app_min, mark)) app_min_at.push_back(feet);
    }
    ASSERT_EQ(minimums_at.size(), 1u);
    EXPECT_GT(minimums_at[0], 190);
    EXPECT_LT(minimums_at[0], 200);
    ASSERT_FALSE(app_min_at.empty());
    // More than one start is accepted here, provided each falls between 90 and 100 feet above the
    // setting.
    for (double feet : app_min_at) {
        EXPECT_GT(feet, 290);
        EXPECT_LT(feet, 300);
    }
    EXPECT_EQ(shared().below_dh, 1);
}

}  // namespace
}  // namespace rmi_ra_test
