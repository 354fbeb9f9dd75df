// Fuel quantity indicators and their test button: the pointers start at the
// tank contents, follow them at 10 pounds a frame, run down while the test
// runs and come back after it; the button needs a powered bus.
#include <algorithm>
#include <cmath>

#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"
#include "tests/support/case_name.h"

namespace {

using namespace engine_tests;

constexpr double pounds_per_frame = 10;

struct Contents {
    const char* gauge;
    uint32_t tank;  // simulator variable, gallons
    double gallons;
    double shown;     // pounds
    double hundreds;  // pounds within the thousand
};

const Contents contents[] = {
    {"fuel_qty_left", FUEL_TANK_LEFT_QUANTITY, 1500, 1500 * pounds_per_gallon, 48},
    {"fuel_qty_left", FUEL_TANK_LEFT_QUANTITY, 1000, 1000 * pounds_per_gallon, 699},
    {"fuel_qty_center", FUEL_TANK_CENTER_QUANTITY, 800, 800 * pounds_per_gallon, 359},
    {"fuel_qty_right", FUEL_TANK_RIGHT_QUANTITY, 0, 0, 0},
    // Over the scale: the end of the scale, the small dial at 0.
    {"fuel_qty_left", FUEL_TANK_LEFT_QUANTITY, 2000, 11000, 0},
    {"fuel_qty_right", FUEL_TANK_RIGHT_QUANTITY, 1700, 11000, 0},
    {"fuel_qty_center", FUEL_TANK_CENTER_QUANTITY, 2000, 2000 * pounds_per_gallon, 398},
    {"fuel_qty_center", FUEL_TANK_CENTER_QUANTITY, 3000, 16000, 0},
    // A reading below empty, or no number at all, shows empty; an endless one full.
    {"fuel_qty_right", FUEL_TANK_RIGHT_QUANTITY, -5, 0, 0},
    {"fuel_qty_left", FUEL_TANK_LEFT_QUANTITY, NAN, 0, 0},
    {"fuel_qty_center", FUEL_TANK_CENTER_QUANTITY, INFINITY, 16000, 0},
};

class FuelContents : public EngineTest, public ::testing::WithParamInterface<Contents> {};

// Initialize sets the pointer straight to the contents: no run-up from 0.
TEST_P(FuelContents, FirstFrameShowsTheTank) {
    const Contents& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.tank, c.gallons);
    start();
    run(1);
    EXPECT_NEAR(element(gauge, 2).needle_value(), c.shown, 1e-9);
    EXPECT_EQ(element(gauge, 1).needle_value(), c.hundreds);
    run(50);
    EXPECT_NEAR(element(gauge, 2).needle_value(), c.shown, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, FuelContents, ::testing::ValuesIn(contents), [](const auto& info) {
    return case_name::of(info.param.gauge, info.param.gallons, "gallons");
});

class FuelQty : public EngineTest {
protected:
    double pounds(size_t gauge) { return element(gauge, 2).needle_value(); }
    double hundreds(size_t gauge) { return element(gauge, 1).needle_value(); }
};

TEST_F(FuelQty, FollowsTheTankTenPoundsAFrame) {
    const size_t gauge = place("fuel_qty_left");
    set(FUEL_TANK_LEFT_QUANTITY, 1000);
    start();
    run(1);
    const double before = 1000 * pounds_per_gallon, after = 1100 * pounds_per_gallon;  // 669.92 pounds more
    set(FUEL_TANK_LEFT_QUANTITY, 1100);
    run(10);
    EXPECT_NEAR(pounds(gauge), before + 100, 1e-9);
    EXPECT_EQ(hundreds(gauge), 799);
    run(56);
    EXPECT_NEAR(pounds(gauge), before + 660, 1e-9);
    run(1);
    EXPECT_NEAR(pounds(gauge), after, 1e-9);
    run(5);
    EXPECT_NEAR(pounds(gauge), after, 1e-9);
    // And down again: fuel burnt.
    set(FUEL_TANK_LEFT_QUANTITY, 1099);
    run(1);
    EXPECT_NEAR(pounds(gauge), after - pounds_per_gallon, 1e-9);
}

// Pressing the button starts the test: for 16 frames every pointer runs down
// 10 pounds a frame (not below 0), then they all run back up to the tanks.
TEST_F(FuelQty, TestButtonRunsThePointersDownAndBack) {
    const size_t left = place("fuel_qty_left"), center = place("fuel_qty_center"), right = place("fuel_qty_right");
    const size_t button = place("fuel_ptt");
    shared().bus_1_volts = 26;
    set(FUEL_TANK_LEFT_QUANTITY, 1000);
    set(FUEL_TANK_CENTER_QUANTITY, 10);
    set(FUEL_TANK_RIGHT_QUANTITY, 500);
    start();
    run(1);
    const double l = 1000 * pounds_per_gallon, c = 10 * pounds_per_gallon, r = 500 * pounds_per_gallon;
    ASSERT_EQ(shared().fuel_test_frames, 16);

    click(button, 9, 7);
    EXPECT_EQ(shared().fuel_test_frames, 0);
    for (int frame = 1; frame <= 16; ++frame) {
        run(1);
        EXPECT_NEAR(pounds(left), l - pounds_per_frame * frame, 1e-9) << "frame " << frame;
        EXPECT_NEAR(pounds(center), std::max(0.0, c - pounds_per_frame * frame), 1e-9) << "frame " << frame;
        EXPECT_NEAR(pounds(right), r - pounds_per_frame * frame, 1e-9) << "frame " << frame;
    }
    EXPECT_EQ(shared().fuel_test_frames, 16);
    EXPECT_EQ(hundreds(left), 539);  // 6539.2 pounds
    const PIXPOINT left_pivot{123, 124};
    EXPECT_NEAR(element(left, 2).needle_angle(), expected_angle(pounds_ql, left_pivot, l - 160), 1e-6);

    for (int frame = 1; frame <= 16; ++frame) {
        run(1);
        EXPECT_NEAR(pounds(left), std::min(l, l - 160 + pounds_per_frame * frame), 1e-9) << "frame " << frame;
        EXPECT_NEAR(pounds(center), std::min(c, pounds_per_frame * frame), 1e-9) << "frame " << frame;
    }
    EXPECT_NEAR(pounds(left), l, 1e-9);
    EXPECT_NEAR(pounds(center), c, 1e-9);
    EXPECT_NEAR(pounds(right), r, 1e-9);
    EXPECT_EQ(hundreds(left), 699);
}

// Holding the button keeps the test at its start; it ends 16 frames after release.
TEST_F(FuelQty, HoldingTheButtonKeepsTheTestRunning) {
    const size_t left = place("fuel_qty_left");
    const size_t button = place("fuel_ptt");
    shared().bus_2_volts = 26;
    set(FUEL_TANK_LEFT_QUANTITY, 1000);
    start();
    run(1);
    const double l = 1000 * pounds_per_gallon;
    press(button, 1, 1);
    run(40);
    EXPECT_NEAR(pounds(left), l - 400, 1e-9);
    EXPECT_EQ(shared().fuel_test_frames, 1);
    release();
    run(15);
    EXPECT_NEAR(pounds(left), l - 550, 1e-9);
    EXPECT_EQ(shared().fuel_test_frames, 16);
    run(1);
    EXPECT_NEAR(pounds(left), l - 540, 1e-9);
}

struct BusPower {
    uint8_t bus_1, bus_2;
    bool starts_test;
};

const BusPower bus_power[] = {
    {0, 0, false}, {22, 22, false}, {23, 0, true}, {0, 23, true}, {26, 0, true}, {0, 26, true}, {26, 26, true},
};

class FuelTestPower : public FuelQty, public ::testing::WithParamInterface<BusPower> {};

// The test needs either bus above 22 volts.
TEST_P(FuelTestPower, ButtonNeedsAPoweredBus) {
    const BusPower& c = GetParam();
    const size_t left = place("fuel_qty_left");
    const size_t button = place("fuel_ptt");
    shared().bus_1_volts = c.bus_1;
    shared().bus_2_volts = c.bus_2;
    set(FUEL_TANK_LEFT_QUANTITY, 1000);
    start();
    run(1);
    click(button, 18, 13);
    run(5);
    EXPECT_EQ(shared().fuel_test_frames, c.starts_test ? 5 : 16);
    EXPECT_NEAR(pounds(left), 1000 * pounds_per_gallon - (c.starts_test ? 50 : 0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, FuelTestPower, ::testing::ValuesIn(bus_power), [](const auto& info) {
    return case_name::of("bus_1", info.param.bus_1, "bus_2", info.param.bus_2);
});

// The button gauge counts the frames of the test up to 16 and no further.
TEST_F(FuelQty, TestFramesCountToSixteen) {
    place("fuel_ptt");
    start();
    EXPECT_EQ(shared().fuel_test_frames, 16);
    shared().fuel_test_frames = 3;
    run(1);
    EXPECT_EQ(shared().fuel_test_frames, 4);
    run(11);
    EXPECT_EQ(shared().fuel_test_frames, 15);
    run(5);
    EXPECT_EQ(shared().fuel_test_frames, 16);
}

// A click outside the button's area starts nothing.
TEST_F(FuelQty, ClickOutsideTheButtonDoesNothing) {
    const size_t button = place("fuel_ptt");
    shared().bus_1_volts = 26;
    start();
    click(button, 19, 14);
    EXPECT_EQ(shared().fuel_test_frames, 16);
}

}  // namespace
