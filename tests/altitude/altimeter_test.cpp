/*
 * Checks the altimeter's counter drums, pointer, reference bug, baro counters and off flag against
 * worked values and the dial's calibration points. The Altimeter fixture places the gauge before
 * the test body starts, and its helpers click the two knobs and read elements back as numbers or
 * digit strings. A test sets simulator variables or clicks, runs a frame so that the elements
 * catch up, then compares. The bug starts at a random value, so tests that need a known one step
 * it to 0 first.
 */
#include <cmath>
#include <string>

#include "tests/support/panel_fixture.h"

namespace {

// Element indices of the altimeter.
constexpr uint32_t hg_hundredths = 1, hg_units = 2, hg_tens = 3, hg_tenths = 4;
constexpr uint32_t mb_thousands = 5, mb_hundreds = 6, mb_tens = 7, mb_units = 8;
constexpr uint32_t drum_20 = 9, drum_100 = 10, drum_1000 = 11, drum_10000 = 12;
constexpr uint32_t neg_flag = 13, off_flag = 14, pointer = 15, bug = 16;

// A failure number for host.set_failure(), unrelated to the element index 7 above.
constexpr uint32_t altimeter_failure = 7;
constexpr double pi = 3.14159265358979323846;

struct Point {
    int x, y;
};

// The dial's calibration points, by hundreds of feet.
constexpr Point dial[] = {{148, 1},   {237, 27}, {294, 101}, {295, 196}, {238, 275}, {146, 301},
                          {61, 269},  {10, 195}, {13, 106},  {63, 32},   {148, 1}};
// One pixel apart, so the same calibration point gives the pointer and the bug slightly different
// angles.
constexpr Point pointer_pivot{149, 151}, bug_pivot{150, 151};

// Clockwise angle of a point seen from the pivot, in [0, 360).
double clockwise(Point pivot, Point p) {
    // With y growing downward, atan2 angles grow clockwise from the right. The dial's first point
    // from the pointer's pivot is (-1, -150), about -90.4 degrees, returned as 269.6.
    const double a = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.0 / pi;
    return a < 0 ? a + 360 : a;
}

// Difference of two angles, the short way round.
double angle_off(double angle, double expected) { return std::remainder(angle - expected, 360.0); }

class Altimeter : public fixture::PanelTest {
protected:
    // Placed while the fixture is built, but no frame has run yet, so a test can still set
    // variables ahead of the first one.
    size_t altimeter = place("altimeter");

    double drum(uint32_t index) { return element(altimeter, index).moving_value_y(); }
    // Cuts off fractions, so it suits counters at rest. The rolling altitude drums are compared
    // through drum() instead.
    std::string digits(std::initializer_list<uint32_t> drums) {
        std::string s;
        for (uint32_t d : drums) s += static_cast<char>('0' + static_cast<int>(drum(d)));
        return s;
    }
    std::string millibars() { return digits({mb_thousands, mb_hundreds, mb_tens, mb_units}); }
    // Tenths come before hundredths, unlike the index order, so 29.92 reads 2992.
    std::string inches() { return digits({hg_tens, hg_units, hg_tenths, hg_hundredths}); }
    void baro_down() { click(altimeter, 10, 280); }
    void baro_up() { click(altimeter, 36, 280); }
    // A left click steps 10 feet and a right click 100.
    void bug_down(host::MouseButton b = host::MouseButton::left) { click(altimeter, 260, 280, b); }
    void bug_up(host::MouseButton b = host::MouseButton::left) { click(altimeter, 290, 280, b); }
    double bug_feet() { return element(altimeter, bug).needle_value(); }
    // Steps the bug up to 0 from its random start.
    void bug_to_zero() {
        run();
        // Ends after at most 99 clicks, because the start is a multiple of ten from 0 to 990 and
        // 990 + 10 wraps to 0. The frame in the loop is needed for the needle to show each click.
        while (bug_feet() != 0) {
            bug_up();
            run();
        }
    }
};

TEST_F(Altimeter, CounterDrums) {
    struct Case {
        const char* name;
        double feet, d20, d100, d1000, d10000;
        bool neg;
    };
    // The lowest drum shows the last two digits over ten: 45 gives 4.5. A higher drum rolls by the
    // lowest one's part above 9, and only when the drums between stand at 9: 1195 gives 9.5, 1.5
    // and then a still 1. Negative altitudes use the magnitude, with the two highest drums at 0.
    // From 99999 up the three highest rest at 9.
    const Case cases[] = {
        {"zero", 0, 0, 0, 0, 0, false},
        {"12345", 12345, 4.5, 3, 2, 1, false},
        {"all roll with the lowest near 10000", 9995, 9.5, 9.5, 9.5, 0.5, false},
        {"999 rolls into the thousands", 999, 9.9, 9.9, 0.9, 0, false},
        {"1000", 1000, 0, 0, 1, 0, false},
        {"19999.5", 19999.5, 9.95, 9.95, 9.95, 1.95, false},
        {"20000", 20000, 0, 0, 0, 2, false},
        {"hundreds carry only", 1195, 9.5, 1.5, 1, 0, false},
        {"2800 reads 8 hundreds, not 7", 2800, 0, 8, 2, 0, false},
        {"36700", 36700, 0, 7, 6, 3, false},
        {"-2800", -2800, 0, 8, 0, 0, true},
        {"99999", 99999, 9.9, 9, 9, 9, false},
        {"past the top", 150000, 9, 9, 9, 9, false},
        {"-250 reads 00250", -250, 5, 2, 0, 0, true},
        {"-99.5", -99.5, 9.95, 0.95, 0, 0, true},
        {"-12345 keeps the two highest at 0", -12345, 4.5, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        set(ALTITUDE, c.feet);
        run();
        EXPECT_NEAR(drum(drum_20), c.d20, 1e-6) << c.name;
        EXPECT_NEAR(drum(drum_100), c.d100, 1e-6) << c.name;
        EXPECT_NEAR(drum(drum_1000), c.d1000, 1e-6) << c.name;
        EXPECT_NEAR(drum(drum_10000), c.d10000, 1e-6) << c.name;
        EXPECT_EQ(element(altimeter, neg_flag).shown(), c.neg) << c.name;
    }
}

TEST_F(Altimeter, DrumsStayWithinTheirStripsAtAnyAltitude) {
    // The odd step lands on ever different fractions, so rolling positions are covered on both
    // sides of zero. ASSERT stops at the first bad altitude instead of repeating the message
    // thousands of times.
    for (double feet = -150000; feet <= 150000; feet += 73.3) {
        set(ALTITUDE, feet);
        run();
        for (uint32_t d : {drum_20, drum_100, drum_1000, drum_10000}) {
            ASSERT_GE(drum(d), 0) << feet << " drum " << d;
            ASSERT_LE(drum(d), 10) << feet << " drum " << d;
        }
    }
}

TEST_F(Altimeter, PointerAtTheCalibrationPoints) {
    for (int hundreds = 0; hundreds <= 9; ++hundreds) {
        // The 7000 must drop out: 7300 feet has to read 300 and point at the fourth dial entry.
        const double feet = 7000 + hundreds * 100;
        set(ALTITUDE, feet);
        run();
        EXPECT_NEAR(element(altimeter, pointer).needle_value(), hundreds * 100, 1e-6) << feet;
        EXPECT_NEAR(angle_off(element(altimeter, pointer).needle_angle(), clockwise(pointer_pivot, dial[hundreds])), 0,
                    1e-9)
            << feet;
    }
}

TEST_F(Altimeter, PointerBelowZeroIsNegativeAndRestsAtTheScaleStart) {
    set(ALTITUDE, -250);
    run();
    // The value does not wrap to 750; just the angle is held at the start of the scale.
    EXPECT_NEAR(element(altimeter, pointer).needle_value(), -250, 1e-9);
    EXPECT_NEAR(angle_off(element(altimeter, pointer).needle_angle(), clockwise(pointer_pivot, dial[0])), 0, 1e-9);
}

TEST_F(Altimeter, PointerFailures) {
    set(ALTITUDE, 2450);
    run();
    // The altitude changes along with each failure, so a frozen reading differs from a live one:
    // the drum keeps the 4 of 2450 rather than moving to the 6 of 2600.
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(ALTITUDE, 2600);
    run();
    EXPECT_EQ(element(altimeter, pointer).needle_value(), 0) << "electrical panel failure zeroes the pointer";
    EXPECT_NEAR(drum(drum_100), 4, 1e-9) << "and freezes the drums";
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    host.set_failure(altimeter_failure, true);
    set(ALTITUDE, 2800);
    run();
    // Frozen at the 0 left by the panel failure, not at 600 or 800.
    EXPECT_NEAR(element(altimeter, pointer).needle_value(), 0, 1e-9) << "an altimeter failure freezes it";
    host.set_failure(altimeter_failure, false);
    run();
    EXPECT_NEAR(element(altimeter, pointer).needle_value(), 800, 1e-6);
    EXPECT_NEAR(drum(drum_100), 8, 1e-9);
}

TEST_F(Altimeter, BugStartsAtARandomTenWithinTheThousand) {
    run();
    const double feet = bug_feet();
    EXPECT_GE(feet, 0);
    EXPECT_LE(feet, 990);
    // Whole multiples of ten are exact in a double, so comparing without a tolerance is sound
    // here.
    EXPECT_EQ(std::fmod(feet, 10), 0);
    run(5);
    EXPECT_EQ(bug_feet(), feet) << "chosen once";
}

TEST_F(Altimeter, BugKnobStepsAndWraps) {
    using host::MouseButton;
    bug_to_zero();
    struct Step {
        const char* name;
        bool up;
        MouseButton button;
        double feet;
    };
    // The value wraps within 1000 and keeps its remainder: 80 - 100 = -20 becomes 980, and 980 +
    // 100 = 1080 becomes 80.
    const Step steps[] = {
        {"0 - 10 wraps to 990", false, MouseButton::left, 990}, {"990 + 10 wraps to 0", true, MouseButton::left, 0},
        {"0 + 100", true, MouseButton::right, 100},          {"100 - 10", false, MouseButton::left, 90},
        {"90 - 10", false, MouseButton::left, 80},           {"80 - 100 wraps to 980", false, MouseButton::right, 980},
        {"980 + 100 wraps to 80", true, MouseButton::right, 80},
    };
    for (const Step& s : steps) {
        if (s.up)
            bug_up(s.button);
        else
            bug_down(s.button);
        run();
        EXPECT_EQ(bug_feet(), s.feet) << s.name;
    }
    // From 50 a right click down gives 950.
    for (int i = 0; i < 5; ++i) bug_down();
    run();
    // The steps above ended at 80, so five clicks down leave 30. Two up then make the 50 for the
    // right click.
    ASSERT_EQ(bug_feet(), 30);
    bug_up();
    bug_up();
    bug_down(MouseButton::right);
    run();
    EXPECT_EQ(bug_feet(), 950);
}

TEST_F(Altimeter, BugKnobIgnoresCallsOtherThanSingleClicks) {
    bug_to_zero();
    MOUSERECT* areas = host.placements[altimeter].header->mouse_rect;
    PIXPOINT at{5, 5};
    // The bug knob's down and up areas. Held-button repeats are ignored here, while the baro knob
    // acts on them.
    for (int area : {3, 4}) {
        areas[area].mouse_function(&at, MOUSE_DOWN_REPEAT);
        areas[area].mouse_function(&at, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
        areas[area].mouse_function(&at, MOUSE_LEFTRELEASE);
    }
    run();
    EXPECT_EQ(bug_feet(), 0);
}

TEST_F(Altimeter, BugPointsAtTheCalibrationPointsAboutItsOwnPivot) {
    bug_to_zero();
    for (int hundreds = 0; hundreds <= 9; ++hundreds) {
        EXPECT_NEAR(angle_off(element(altimeter, bug).needle_angle(), clockwise(bug_pivot, dial[hundreds])), 0, 1e-9)
            << hundreds * 100;
        // Moves on to the next calibration point; after 900 it wraps to 0 as the loop ends.
        bug_up(host::MouseButton::right);
        run();
    }
}

TEST_F(Altimeter, BaroKnobStepsBothCountersAndTheIndicatedAltitude) {
    set(ALTITUDE, 1000);
    run();
    ASSERT_EQ(millibars(), "1013");
    ASSERT_EQ(inches(), "2992");
    struct Step {
        const char* name;
        bool up;
        uint32_t sent;
        const char* mb;
        const char* hg;
    };
    // The first click goes to the next whole millibar, 1014, not to 1014.25. Stepping back gives
    // 1013, so the 0.25 is gone for good and the inches read 2991 instead of the starting 2992.
    const Step steps[] = {
        {"up from 1013.25", true, 1014, "1014", "2994"}, {"up again", true, 1015, "1015", "2997"},
        {"down", false, 1014, "1014", "2994"},           {"down", false, 1013, "1013", "2991"},
        {"down", false, 1012, "1012", "2988"},           {"up", true, 1013, "1013", "2991"},
    };
    for (const Step& s : steps) {
        // Limits the search to this step's events, since 1014 and 1013 are each sent twice in the
        // table.
        const size_t mark = events_mark();
        // Read before the click, which changes both. The first step is 0.75 millibars, so the
        // altitude must rise by 0.75 x 27.3 = 20.475 feet.
        const double before_mb = var(KOHLSMAN_SETTING_MB), before_ft = var(ALTITUDE);
        if (s.up)
            baro_up();
        else
            baro_down();
        EXPECT_TRUE(sent(KEY_KOHLSMAN_SET, s.sent, mark)) << s.name;
        run();
        EXPECT_EQ(millibars(), s.mb) << s.name;
        EXPECT_EQ(inches(), s.hg) << s.name;
        EXPECT_NEAR(var(ALTITUDE) - before_ft, (s.sent - before_mb) * 27.3, 1e-6) << s.name;
    }
}

// The fraction is dropped before the step: 1013.25 becomes 1013, then 1012.
TEST_F(Altimeter, BaroKnobDownFromStandardGoesTo1012) {
    run();
    baro_down();
    EXPECT_TRUE(sent(KEY_KOHLSMAN_SET, 1012));
    run();
    EXPECT_EQ(millibars(), "1012");
}

TEST_F(Altimeter, HeldBaroKnobSendsOnEveryCall) {
    run();
    const size_t mark = events_mark();
    press(altimeter, 36, 280);
    run(3);
    release();
    // One call for the press and one for each of the three frames held, taking the setting from
    // 1013.25 through 1014 to 1017.
    EXPECT_EQ(count_sent(KEY_KOHLSMAN_SET, mark), 4);
    EXPECT_EQ(var(KOHLSMAN_SETTING_MB), 1017);
}

TEST_F(Altimeter, BaroCountersFollowAnInchSettingChangeOnTheNextFrame) {
    run(3);
    set(KOHLSMAN_SETTING_MB, 998);
    set(KOHLSMAN_SETTING_HG, 29.47);
    run();
    // The change of the inch setting refreshes both counters, so the millibars set with it appear
    // too.
    EXPECT_EQ(millibars(), "0998");
    EXPECT_EQ(inches(), "2947");
    set(KOHLSMAN_SETTING_MB, 1000);  // the inch setting unchanged: the counters stay
    run();
    EXPECT_EQ(millibars(), "0998");
}

TEST_F(Altimeter, OffFlagSlidesInAndOutOverFiveFrames) {
    // Starts from 10 and moves 2 per frame. The repeated last value shows that the flag stops at
    // the end of its travel.
    const double out[] = {8, 6, 4, 2, 0, 0};
    for (double v : out) {
        run();
        EXPECT_EQ(drum(off_flag), v);
    }
    set(MAIN_BUS_POWER, 0);
    const double in[] = {2, 4, 6, 8, 10, 10};
    for (double v : in) {
        run();
        EXPECT_EQ(drum(off_flag), v);
    }
}

TEST_F(Altimeter, ElementTable) {
    struct Row {
        uint32_t index;
        uint32_t bitmap;
        PIXPOINT at;
        uint32_t flags;
    };
    const Row rows[] = {
        {0, 4128, {0, 0}, 0x4001},       {1, 4129, {226, 203}, 0x4002}, {2, 4129, {182, 203}, 0x4002},
        {3, 4129, {160, 203}, 0x4002},   {4, 4129, {204, 203}, 0x4002}, {5, 4129, {54, 203}, 0x4002},
        {6, 4129, {76, 203}, 0x4002},    {7, 4129, {98, 203}, 0x4002},  {8, 4129, {120, 203}, 0x4002},
        {9, 4131, {193, 88}, 0x4002},    {10, 4135, {152, 88}, 0x4002}, {11, 4135, {105, 88}, 0x4002},
        {12, 4137, {67, 88}, 0x4002},    {13, 4139, {60, 88}, 0x4002},  {14, 4140, {57, 79}, 0x4003},
        {15, 4142, {149, 151}, 0x4083},  {16, 4143, {150, 151}, 0x4083},
    };
    // The frame comes first so that the table is checked on a gauge that has already been updated.
    run();
    for (const Row& r : rows) {
        ELEMENT_HEADER* e = element(altimeter, r.index).element;
        // ASSERT, because the lines below read through the pointer.
        ASSERT_NE(e, nullptr) << r.index;
        EXPECT_EQ(e->resource_id, r.bitmap) << r.index;
        EXPECT_EQ(e->position.x, r.at.x) << r.index;
        EXPECT_EQ(e->position.y, r.at.y) << r.index;
        // The hidden bit changes with the gauge's state, as for the negative flag, so it is masked
        // out and the fixed flags are compared.
        EXPECT_EQ(e->image_flags & ~IMAGE_HIDDEN, r.flags) << r.index;
    }
    // One past the last row, so an element added to the gauge has to be added to the table as
    // well.
    EXPECT_FALSE(element(altimeter, 17).exists());
}

}  // namespace
