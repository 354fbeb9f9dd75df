// The radio magnetic indicator through the panel host: card, bearing
// pointers and their selectors, flags, and the DME drums with their shutters.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/rmi_ra/rmi_ra_support.h"

namespace rmi_ra_test {
namespace {

// The tests place one indicator, write simulator variables, voltages and test timers, run frames,
// and read back the elements numbered here by their position in the gauge's chain. Most work
// through tables of cases in one session, so selectors, pointer values and shared state carry over
// from row to row; the loops therefore restore a known state or overwrite the inputs a row relies
// on. A pointer's value and its angle are different things: the value reaches its target in one
// frame, while the drawn angle follows at no more than 2 degrees a frame.
enum : uint32_t {
    card = 1,
    double_bar = 2,
    single_bar = 3,
    left_knob_lit = 4,
    right_knob_lit = 5,
    left_knob_unlit = 6,
    right_knob_unlit = 7,
    left_pointer = 8,
    right_pointer = 9,
    dme1_first = 10,  // tenths, units, tens, hundreds
    dme2_first = 14,
    dme1_shutter = 19,
    dme2_shutter = 20,
    double_bar_flag = 21,
    single_bar_flag = 22,
    heading_flag = 23,
};

constexpr At left_knob{20, 270};
constexpr At right_knob{220, 270};

class Rmi : public GaugeTest {
protected:
    size_t rmi = place("rmi");

    // The cast relies on element 1 being a sprite, which the table test checks.
    double rotation() {
        return reinterpret_cast<const ELEMENT_SPRITE*>(element(rmi, card).element)->rotation.value;
    }
    // The drums of one DME readout as "hundreds tens units tenths", a dash for -1.
    std::string readout(uint32_t first) {
        // The chain lists tenths first, so d = 0 reads first + 3, the hundreds. That drum can hold
        // more than one digit: 1234.5 gives 12, 3, 4 and 5, and so the five characters 12345.
        std::string s;
        for (uint32_t d = 0; d < 4; ++d) {
            const double v = element(rmi, first + 3 - d).moving_value_y();
            s += v == -1 ? "-" : std::to_string(static_cast<int>(v));
        }
        return s;
    }
    void both_buses(uint8_t volts) { shared().bus_1_volts = shared().bus_2_volts = volts; }
};

// ---------------------------------------------------------------- tables

TEST_F(Rmi, ElementsInTheirListOrder) {
    const ElementRow rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 4192, {0, 0}, 0x4001},  {1, ELEMENT_TYPE_SPRITE, 4193, {32, 78}, 0x4080},
        {2, ELEMENT_TYPE_NEEDLE, 4196, {130, 176}, 0x4083},    {3, ELEMENT_TYPE_NEEDLE, 4195, {130, 176}, 0x4083},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 4197, {0, 249}, 0x4003}, {5, ELEMENT_TYPE_STATIC_IMAGE, 4198, {188, 247}, 0x4003},
        {6, ELEMENT_TYPE_STATIC_IMAGE, 4197, {0, 249}, 0x7},    {7, ELEMENT_TYPE_STATIC_IMAGE, 4198, {188, 247}, 0x7},
        {8, ELEMENT_TYPE_ICON, 4199, {22, 207}, 0x4003},        {9, ELEMENT_TYPE_ICON, 4201, {157, 208}, 0x4003},
        {10, ELEMENT_TYPE_MOVING_IMAGE, 4205, {98, 37}, 0x4002}, {11, ELEMENT_TYPE_MOVING_IMAGE, 4203, {75, 37}, 0x4002},
        {12, ELEMENT_TYPE_MOVING_IMAGE, 4203, {54, 37}, 0x4002}, {13, ELEMENT_TYPE_MOVING_IMAGE, 4203, {34, 37}, 0x4002},
        {14, ELEMENT_TYPE_MOVING_IMAGE, 4205, {209, 37}, 0x4002}, {15, ELEMENT_TYPE_MOVING_IMAGE, 4203, {188, 37}, 0x4002},
        {16, ELEMENT_TYPE_MOVING_IMAGE, 4203, {167, 37}, 0x4002}, {17, ELEMENT_TYPE_MOVING_IMAGE, 4203, {145, 37}, 0x4002},
        {18, ELEMENT_TYPE_STATIC_IMAGE, 4210, {33, 75}, 0x4001}, {19, ELEMENT_TYPE_MOVING_IMAGE, 4208, {31, 27}, 0x4003},
        {20, ELEMENT_TYPE_MOVING_IMAGE, 4208, {144, 27}, 0x4003}, {21, ELEMENT_TYPE_STATIC_IMAGE, 4211, {174, 86}, 0x4003},
        {22, ELEMENT_TYPE_STATIC_IMAGE, 4212, {37, 83}, 0x4003}, {23, ELEMENT_TYPE_STATIC_IMAGE, 4213, {79, 75}, 0x4003},
    };
    expect_elements(rmi, rows, 24);
    const auto* sprite = reinterpret_cast<const ELEMENT_SPRITE*>(element(rmi, card).element);
    EXPECT_EQ(sprite->texture_center.x, 130);
    EXPECT_EQ(sprite->texture_center.y, 176);
    EXPECT_DOUBLE_EQ(sprite->texture_scale_x, 1.06);
    EXPECT_DOUBLE_EQ(sprite->texture_scale_y, 1.06);
    EXPECT_DOUBLE_EQ(sprite->rotation.scale, 1.0);
    for (uint32_t pointer : {double_bar, single_bar})
        EXPECT_DOUBLE_EQ(reinterpret_cast<const ELEMENT_NEEDLE*>(element(rmi, pointer).element)->max_degrees_per_tick, 2);
    // dme1_shutter - 1 is 18, a static image, so the loop covers drums 10 to 17, both readouts.
    // The minimum of -1 leaves room for the value that readout() writes as a dash.
    for (uint32_t drum = dme1_first; drum < dme1_shutter - 1; ++drum) {
        const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(element(rmi, drum).element);
        EXPECT_EQ(m->y.min_value, -1) << drum;
        EXPECT_EQ(m->y.max_value, 9) << drum;
    }
}

TEST_F(Rmi, MouseAreas) {
    // The right knob's area comes first in the list, although the enum and the tests put the left
    // one first.
    const MouseRow rows[] = {
        {{197, 240, 55, 61}, CURSOR_HAND, MOUSE_LEFTSINGLE},
        {{0, 245, 56, 56}, CURSOR_HAND, MOUSE_LEFTSINGLE},
    };
    expect_mouse(rmi, rows, 2);
}

// ---------------------------------------------------------------- selectors

TEST_F(Rmi, KnobsSwitchBetweenVorAndAdfAndAlwaysClick) {
    start();
    shared().sound_enabled = 0;
    run();
    EXPECT_EQ(element(rmi, left_pointer).icon_state(), 1) << "both start at VOR";
    EXPECT_EQ(element(rmi, right_pointer).icon_state(), 1);
    EXPECT_TRUE(element(rmi, left_knob_lit).shown());
    struct Step {
        At at;
        // The states after the click, 1 for VOR and 0 for ADF. Each step starts where the last one
        // left the knobs, so just one of the two changes.
        int left, right;
    } steps[] = {{left_knob, 0, 1}, {right_knob, 0, 0}, {left_knob, 1, 0}, {right_knob, 1, 1}};
    int clicks = 0;
    for (const Step& s : steps) {
        click(rmi, s.at);
        run();
        ++clicks;
        EXPECT_EQ(element(rmi, left_pointer).icon_state(), s.left);
        EXPECT_EQ(element(rmi, right_pointer).icon_state(), s.right);
        // At ADF the lit image goes, and the unlit one does not take its place.
        EXPECT_EQ(element(rmi, left_knob_lit).shown(), s.left == 1);
        EXPECT_EQ(element(rmi, right_knob_lit).shown(), s.right == 1);
        EXPECT_TRUE(element(rmi, left_knob_unlit).hidden());
        EXPECT_TRUE(element(rmi, right_knob_unlit).hidden());
        EXPECT_EQ(starts(vexal::double_click), clicks) << "the click sounds whatever sound_enabled holds";
    }
}

// ---------------------------------------------------------------- pointers

// What the single-bar pointer shows from a known angle (60: bearing 150 on VOR 1).
struct SingleBarCase {
    const char* name;
    bool adf;          // left knob at ADF
    uint8_t volts;     // both buses
    // In these rows the ADF pointer follows its needle at 2 and holds still at 1.
    uint8_t adf_mode;
    double adf_signal;
    // 5 runs the ADF test in these rows; 18 does not.
    uint8_t adf_test;  // adf1_test_timer
    int32_t ils;       // nav1_is_ils
    uint8_t vor_test;  // nav1_vor_test_timer
    double nav_signal;
    double expected;
};

TEST_F(Rmi, SingleBarPointerBySelectorPowerAndTests) {
    // The value is the bearing less 90, so 200 gives 110 and an ADF needle of 30 gives -60. On VOR
    // the test's 90 wins over the 0 of an ILS; on ADF the test gives 225. Without signal or power
    // the pointer keeps 60, which no other outcome produces, so holding still cannot be mistaken
    // for moving. Power begins above 20 volts: 20 keeps, 21 follows.
    const SingleBarCase cases[] = {
        {"vor station", false, 26, 2, 0, 18, 0, 16, 1, 200 - 90},
        {"vor no signal keeps", false, 26, 2, 0, 18, 0, 16, 0, 60},
        {"vor ils", false, 26, 2, 0, 18, 1, 16, 1, 0},
        {"vor test", false, 26, 2, 0, 18, 0, 3, 1, 90},
        {"vor test on ils", false, 26, 2, 0, 18, 1, 3, 1, 90},
        {"vor unpowered keeps", false, 20, 2, 0, 18, 0, 16, 1, 60},
        {"vor powered just above 20", false, 21, 2, 0, 18, 0, 16, 1, 110},
        {"adf station", true, 26, 2, 1, 18, 0, 16, 0, 30 - 90},
        {"adf test", true, 26, 2, 1, 5, 0, 16, 0, 225},
        {"adf no signal keeps", true, 26, 2, 0, 18, 0, 16, 0, 60},
        {"adf mode ant keeps", true, 26, 1, 1, 18, 0, 16, 0, 60},
        {"adf unpowered keeps", true, 0, 2, 1, 18, 0, 16, 0, 60},
    };
    start();
    run();
    for (const SingleBarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // From a known angle: VOR 1 at bearing 150.
        if (element(rmi, left_pointer).icon_state() != 1) click(rmi, left_knob);
        both_buses(26);
        shared().nav1_is_ils = 0;
        shared().nav1_vor_test_timer = 16;
        set(NAV1_SIGNAL, 1);
        set(NAV1_RELATIVE_BEARING, 150);
        // This frame must come before the row's own inputs, since the rows that keep the pointer
        // rely on 60 being its last value.
        run();
        ASSERT_EQ(element(rmi, single_bar).needle_value(), 60);

        if (c.adf) click(rmi, left_knob);
        both_buses(c.volts);
        shared().adf1_mode = c.adf_mode;
        shared().adf1_test_timer = c.adf_test;
        shared().nav1_is_ils = c.ils;
        shared().nav1_vor_test_timer = c.vor_test;
        set(ADF_SIGNAL, c.adf_signal);
        set(ADF_NEEDLE, 30);
        set(NAV1_SIGNAL, c.nav_signal);
        set(NAV1_RELATIVE_BEARING, 200);
        run();
        // One frame is enough because this is the value aimed at; the drawn angle would still be
        // on its way from 60.
        EXPECT_EQ(element(rmi, single_bar).needle_value(), c.expected);
    }
}

struct DoubleBarCase {
    const char* name;
    bool adf;
    uint8_t volts;
    int32_t ils;
    uint8_t vor_test;
    double nav_signal;
    double expected;
};

TEST_F(Rmi, DoubleBarPointerNeedsNoPower) {
    // This pointer needs less than the single bar: at 0 volts it still follows a station and runs
    // the VOR test, and at ADF it takes the needle although ADF_SIGNAL is 0. The last row also
    // sets an ILS and a running VOR test, and neither counts at ADF. The test row uses 15, one
    // below the 16 that stands for no test.
    const DoubleBarCase cases[] = {
        {"vor station", false, 26, 0, 16, 1, 200 - 90},
        {"vor station unpowered", false, 0, 0, 16, 1, 200 - 90},
        {"vor no signal keeps", false, 26, 0, 16, 0, 60},
        {"vor ils", false, 26, 1, 16, 1, 0},
        {"vor test", false, 0, 0, 15, 0, 90},
        {"adf follows the needle", true, 26, 0, 16, 0, 30 - 90},
        {"adf unpowered", true, 0, 1, 3, 0, 30 - 90},
    };
    start();
    run();
    for (const DoubleBarCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (element(rmi, right_pointer).icon_state() != 1) click(rmi, right_knob);
        shared().nav2_is_ils = 0;
        shared().nav2_vor_test_timer = 16;
        set(NAV2_SIGNAL, 1);
        set(NAV2_RELATIVE_BEARING, 150);
        run();
        ASSERT_EQ(element(rmi, double_bar).needle_value(), 60);

        if (c.adf) click(rmi, right_knob);
        both_buses(c.volts);
        shared().nav2_is_ils = c.ils;
        shared().nav2_vor_test_timer = c.vor_test;
        set(ADF_NEEDLE, 30);
        set(ADF_SIGNAL, 0);
        set(NAV2_SIGNAL, c.nav_signal);
        set(NAV2_RELATIVE_BEARING, 200);
        run();
        EXPECT_EQ(element(rmi, double_bar).needle_value(), c.expected);
    }
}

TEST_F(Rmi, PointersTurnAtMostTwoDegreesATickTheShortWay) {
    start();
    both_buses(26);
    set(NAV1_SIGNAL, 1);
    set(NAV2_SIGNAL, 1);
    set(NAV1_RELATIVE_BEARING, 90);
    set(NAV2_RELATIVE_BEARING, 90);
    // Bearing 90 makes both values 0, and this frame puts the needles there without a sweep, a
    // fixed start for the limited motion below.
    run();
    EXPECT_EQ(element(rmi, single_bar).needle_angle(), 0) << "the first update sets the angle";
    // Single bar toward 7 degrees, double bar toward -7 (the short way past 0).
    set(NAV1_RELATIVE_BEARING, 97);
    set(NAV2_RELATIVE_BEARING, 83);
    // Bearing 97 aims at 7 and 83 at -7. In the fourth frame just 1 degree is left and the needle
    // moves by that much, so it does not overshoot.
    const double single_expected[] = {2, 4, 6, 7, 7};
    const double double_expected[] = {-2, -4, -6, -7, -7};
    for (size_t i = 0; i < std::size(single_expected); ++i) {
        run();
        EXPECT_DOUBLE_EQ(element(rmi, single_bar).needle_angle(), single_expected[i]) << "frame " << i;
        // remainder folds the angle into -180 to 180, so 358 and -2 count as the same direction.
        EXPECT_DOUBLE_EQ(std::remainder(element(rmi, double_bar).needle_angle(), 360.0), double_expected[i]) << i;
    }
}

// ---------------------------------------------------------------- card and flags

struct FlagCase {
    const char* name;
    uint8_t bus_1, bus_2;
    bool left_adf, right_adf;
    double nav1_signal, adf_signal;
    bool double_flag, single_flag, heading;
};

TEST_F(Rmi, FlagsByPowerSelectorAndSignal) {
    // Power means at least one bus above 20: {0, 21} has it, {20, 20} does not, and without it all
    // three flags show. The single-bar flag also shows when the source picked by the left knob has
    // no signal. The double-bar flag shows whenever the right knob is at ADF, with or without a
    // station, and ignores NAV1_SIGNAL.
    const FlagCase cases[] = {
        {"vor with station", 26, 26, false, false, 1, 0, false, false, false},
        {"vor without station", 26, 0, false, false, 0, 1, false, true, false},
        {"bus 2 alone", 0, 21, false, false, 1, 0, false, false, false},
        {"both buses at 20", 20, 20, false, false, 1, 1, true, true, true},
        {"adf with station", 26, 26, true, true, 0, 1, true, false, false},
        {"adf without station", 26, 26, true, true, 1, 0, true, true, false},
        {"unpowered adf", 0, 0, true, false, 1, 1, true, true, true},
    };
    start();
    run();
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A click toggles the selector and the choice outlives the row, so a knob is clicked only
        // when it stands on the wrong side.
        if ((element(rmi, left_pointer).icon_state() == 0) != c.left_adf) click(rmi, left_knob);
        if ((element(rmi, right_pointer).icon_state() == 0) != c.right_adf) click(rmi, right_knob);
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        set(NAV1_SIGNAL, c.nav1_signal);
        set(ADF_SIGNAL, c.adf_signal);
        run();
        EXPECT_EQ(element(rmi, double_bar_flag).shown(), c.double_flag);
        EXPECT_EQ(element(rmi, single_bar_flag).shown(), c.single_flag);
        EXPECT_EQ(element(rmi, heading_flag).shown(), c.heading);
    }
}

TEST_F(Rmi, CardTakesTheHeadingAtInstallFollowsItPoweredAndStopsUnpowered) {
    set(PLANE_HEADING, 123.9);
    // The heading has to be set before this call, because the card takes it at install even
    // without power.
    start();
    run();
    EXPECT_EQ(rotation(), 123) << "whole degrees, truncated";
    set(PLANE_HEADING, 200.5);
    run();
    EXPECT_EQ(rotation(), 123) << "unpowered the card stays";
    both_buses(26);
    run();
    EXPECT_EQ(rotation(), 200);
    EXPECT_TRUE(element(rmi, heading_flag).hidden());
    both_buses(0);
    set(PLANE_HEADING, 10);
    run();
    // The new heading of 10 is not taken up; the card keeps the last one it had under power.
    EXPECT_EQ(rotation(), 200);
    EXPECT_TRUE(element(rmi, heading_flag).shown());
}

TEST_F(Rmi, HeadingFailureFreezesCardAndPointersNavFailureTheDrums) {
    start();
    both_buses(26);
    shared().nav1_power = 1;
    set(NAV1_SIGNAL, 1);
    set(NAV1_DME_DISTANCE, 12.3);
    set(NAV1_RELATIVE_BEARING, 90);
    set(PLANE_HEADING, 45);
    // The state to be frozen: card at 45, pointer at 90 - 90 = 0, drums at 0123.
    run();
    host.set_failure(11, true);
    host.set_failure(14, true);
    set(PLANE_HEADING, 90);
    set(NAV1_RELATIVE_BEARING, 120);
    set(NAV1_DME_DISTANCE, 45.6);
    // Without the failures the pointer would head for 120 - 90 = 30 and cover 6 degrees in three
    // frames, so an angle still at 0 shows that it is held.
    run(3);
    EXPECT_EQ(rotation(), 45);
    EXPECT_EQ(element(rmi, single_bar).needle_angle(), 0);
    EXPECT_EQ(readout(dme1_first), "0123");
    host.set_failure(11, false);
    host.set_failure(14, false);
    run();
    EXPECT_EQ(rotation(), 90);
    EXPECT_EQ(readout(dme1_first), "0456");
}

// ---------------------------------------------------------------- DME

struct DmeCase {
    const char* name;
    uint8_t volts;
    uint8_t power;
    // 269 or less runs the DME test in these rows; 270 does not.
    uint16_t test;
    double signal;
    double distance;
    const char* shown;
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST_F(Rmi, DmeReadouts) {
    // A reading needs a signal, a receiver that is on, enough volts and a finite distance of 0 or
    // more; otherwise all four drums show dashes. 23 volts is too little here, though the pointers
    // work from 21. The test shows 0000 even with no signal and a negative distance, but not
    // without power. In binary, 2.3 - 2 comes out just under 0.3, so plain truncation of ten times
    // that would give 2 where the row demands 3.
    const DmeCase cases[] = {
        {"123.4", 26, 1, 270, 1, 123.4, "1234"},
        {"999.9", 26, 1, 270, 1, 999.9, "9999"},
        {"1000 keeps its ten hundreds", 26, 1, 270, 1, 1000, "10000"},
        {"1234.5", 26, 1, 270, 1, 1234.5, "12345"},
        {"0", 26, 1, 270, 1, 0, "0000"},
        {"whole 330", 26, 1, 270, 1, 330, "3300"},
        {"2.3", 26, 1, 270, 1, 2.3, "0023"},
        {"far beyond any range", 26, 2, 270, 1, 1e6, "10000000"},
        {"negative", 26, 1, 270, 1, -0.1, "----"},
        {"not a number", 26, 1, 270, 1, nan, "----"},
        {"infinite", 26, 1, 270, 1, inf, "----"},
        {"no signal", 26, 1, 270, 0, 12.3, "----"},
        {"receiver off", 26, 0, 270, 1, 12.3, "----"},
        {"buses at 23", 23, 1, 270, 1, 12.3, "----"},
        {"test", 26, 1, 269, 0, -1, "0000"},
        {"test unpowered", 0, 1, 0, 1, 12.3, "----"},
    };
    start();
    for (const DmeCase& c : cases) {
        SCOPED_TRACE(c.name);
        both_buses(c.volts);
        shared().nav1_power = shared().nav2_power = c.power;
        shared().dme1_test_timer = shared().dme2_test_timer = c.test;
        set(NAV1_SIGNAL, c.signal);
        set(NAV2_SIGNAL, c.signal);
        set(NAV1_DME_DISTANCE, c.distance);
        set(NAV2_DME_DISTANCE, c.distance);
        run();
        EXPECT_EQ(readout(dme1_first), c.shown);
        EXPECT_EQ(readout(dme2_first), c.shown);
        for (uint32_t drum = dme1_first; drum < dme1_shutter - 1; ++drum) {
            // This holds even when the hundreds go past the drum's maximum of 9, as with 10 for a
            // distance of 1000.
            const double f = element(rmi, drum).moving_fraction_y();
            EXPECT_TRUE(f >= 0 && f <= 1) << drum;
        }
    }
}

TEST_F(Rmi, ShuttersOpenAndCloseInFiveFrames) {
    start();
    // 10 is closed and 0 is open; at 2 a frame the full travel takes five frames, and the sixth
    // shows that it stops.
    std::vector<double> positions;
    auto record = [&](int frames) {
        positions.clear();
        for (int i = 0; i < frames; ++i) {
            run();
            positions.push_back(element(rmi, dme1_shutter).moving_value_y());
        }
    };
    record(2);
    EXPECT_EQ(positions, (std::vector<double>{10, 10})) << "closed at load, unpowered";
    both_buses(26);
    set(NAV1_SIGNAL, 0.5);
    record(6);
    EXPECT_EQ(positions, (std::vector<double>{8, 6, 4, 2, 0, 0}));
    EXPECT_EQ(element(rmi, dme2_shutter).moving_value_y(), 10) << "DME-2 has no station";
    set(NAV1_SIGNAL, 0);
    record(6);
    EXPECT_EQ(positions, (std::vector<double>{2, 4, 6, 8, 10, 10}));
    shared().dme1_test_timer = 0;
    // Only two frames, which leaves the shutter partway at 6 for the last step.
    record(2);
    EXPECT_EQ(positions, (std::vector<double>{8, 6})) << "the DME test opens it without a station";
    shared().dme1_test_timer = 270;
    set(NAV1_SIGNAL, 1);
    // The signal is good and the test is over, so the low voltage alone sends the shutter back
    // from 6 to 8.
    both_buses(23);
    record(1);
    EXPECT_EQ(positions, (std::vector<double>{8})) << "at 23 volts it closes again";
}

}  // namespace
}  // namespace rmi_ra_test
