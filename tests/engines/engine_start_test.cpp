// End to end, with the host's engine model and the systems model: a ground
// start of engine 1 on APU air brings that side's gauges up through their
// scales to idle, while engine 2's stay at rest; the fuel quantity pointers
// follow the tanks and run down and back on the test button.
#include <algorithm>

#include "tests/engines/scale_points.h"
#include "tests/support/panel_fixture.h"

namespace {

using namespace engine_tests;


class EngineStart : public fixture::PanelTest {
protected:
    EngineStart() {
        systems = place("systems");
        for (const char* g : {"n1_1", "n2_1", "ff_1", "egt_1", "oil_press_1", "oil_qty_1", "oil_temp_1", "n1_2", "n2_2",
                              "ff_2", "egt_2", "oil_qty_2", "fuel_qty_left", "fuel_qty_center", "fuel_qty_right",
                              "fuel_ptt"})
            gauges.push_back(place(g));
    }
    double value(size_t gauge, uint32_t element = 1) { return element_view(gauge, element).needle_value(); }
    fixture::ElementView element_view(size_t gauge, uint32_t index) { return element(gauges[gauge], index); }

    // Battery on (the aircraft's default), APU running, start lever open, start switch to GRD.
    void ground_start_engine_1() {
        shared().apu_rpm = 100;
        set(ENGINE1_FUEL_VALVE, 1);
        shared().engine_start_switch_1 = 0;
    }

    size_t systems = 0;
    std::vector<size_t> gauges;
    enum { n1_1, n2_1, ff_1, egt_1, oil_press_1, oil_qty_1, oil_temp_1, n1_2, n2_2, ff_2, egt_2, oil_qty_2,
           fuel_left, fuel_center, fuel_right, fuel_ptt };
};

TEST_F(EngineStart, EngineOneGaugesComeUpToIdle) {
    start();
    run(1);
    const double oil_temp_cold = value(oil_temp_1);
    ASSERT_EQ(value(oil_qty_1), 360);
    ASSERT_EQ(value(n2_1, 2), 0);
    ground_start_engine_1();

    double last_n2 = 0;
    bool seen_light_off = false, seen_cutout = false;
    for (int frame = 0; frame < 1500; ++frame) {
        run(1);
        const double n2 = value(n2_1, 2);
        EXPECT_GE(n2, last_n2 - 1e-9) << "frame " << frame;  // N2 only rises through the start
        last_n2 = n2;
        seen_light_off |= n2 > 20 && n2 < 30 && value(ff_1) > 0;
        seen_cutout |= n2 > 38 && n2 < 45 && shared().engine_start_switch_1 == 1;
    }
    EXPECT_TRUE(seen_light_off);
    EXPECT_TRUE(seen_cutout);
    EXPECT_EQ(shared().engine_start_switch_1, 1);  // sprung back from GRD

    // Idle: N2 about 60 %, N1 about 22 %, fuel flow about 950 pounds per hour, EGT about 380 C.
    EXPECT_NEAR(value(n2_1, 2), 60, 1);
    EXPECT_NEAR(value(n1_1, 2), 22, 1);
    EXPECT_NEAR(value(n2_1, 1), std::fmod(value(n2_1, 2) + 2, 10), 1e-9);
    EXPECT_NEAR(value(n1_1, 1), std::fmod(value(n1_1, 2) + 3, 10), 1e-9);
    EXPECT_NEAR(value(ff_1), 950, 50);
    EXPECT_NEAR(value(egt_1), 380, 20);
    EXPECT_NEAR(value(oil_press_1), 2400, 100);
    EXPECT_GT(value(oil_temp_1), oil_temp_cold + 100);
    EXPECT_EQ(value(oil_qty_1), 310);

    // Each needle stands where its scale puts that value.
    EXPECT_NEAR(element_view(n2_1, 2).needle_angle(), expected_angle(percent_t, {131, 131}, value(n2_1, 2)), 1e-6);
    EXPECT_NEAR(element_view(ff_1, 1).needle_angle(), expected_angle(flow_ff, {131, 131}, value(ff_1)), 1e-6);
    EXPECT_NEAR(element_view(egt_1, 1).needle_angle(), expected_angle(egt_e, {114, 114}, value(egt_1)), 1e-6);
    EXPECT_NEAR(element_view(oil_press_1, 1).needle_angle(),
                expected_angle(pressure_op1, {109, 109}, value(oil_press_1)), 1e-6);
    EXPECT_NEAR(element_view(oil_qty_1, 1).needle_angle(), expected_angle(quantity_oq, {93, 93}, 310), 1e-6);

    // Engine 2 has not moved.
    EXPECT_EQ(value(n1_2, 2), 0);
    EXPECT_EQ(value(n2_2, 2), 0);
    EXPECT_EQ(value(ff_2), 0);
    EXPECT_NEAR(value(egt_2), (var(ENGINE2_EGT) - raw_offset) / raw_per_degree, 1e-9);
    EXPECT_EQ(value(oil_qty_2), 400);
}

TEST_F(EngineStart, TanksFallWithFuelFlowAndTheTestRunsThePointersDown) {
    start();
    ground_start_engine_1();
    run(1500);
    const double left_gallons = var(FUEL_TANK_LEFT_QUANTITY);
    EXPECT_LT(left_gallons, 1500);  // engine 1 burns the left tank
    EXPECT_EQ(var(FUEL_TANK_RIGHT_QUANTITY), 1500);
    run(100);
    EXPECT_LT(var(FUEL_TANK_LEFT_QUANTITY), left_gallons);
    EXPECT_NEAR(value(fuel_left, 2), var(FUEL_TANK_LEFT_QUANTITY) * pounds_per_gallon, 1e-6);
    EXPECT_NEAR(value(fuel_right, 2), std::min(11000.0, 1500 * pounds_per_gallon), 1e-6);

    const double center = value(fuel_center, 2);
    click(gauges[fuel_ptt], 9, 7);
    run(16);
    EXPECT_NEAR(value(fuel_center, 2), center - 160, 1e-6);
    EXPECT_LT(value(fuel_left, 2), var(FUEL_TANK_LEFT_QUANTITY) * pounds_per_gallon - 150);
    run(17);
    EXPECT_NEAR(value(fuel_center, 2), center, 1e-6);
    EXPECT_NEAR(value(fuel_left, 2), var(FUEL_TANK_LEFT_QUANTITY) * pounds_per_gallon, 1e-6);
}

}  // namespace
