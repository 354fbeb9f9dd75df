// Fuel flow and EGT: the EGT conversion and its limits, the power rule, the
// electrical panel failure that zeroes both, and their 4-degree rate limit.
#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"
#include "tests/support/case_name.h"

namespace {

using namespace engine_tests;

constexpr PIXPOINT egt_pivot{114, 114};
constexpr PIXPOINT ff_pivot{131, 131};
constexpr double degrees_per_tick = 4;

struct EgtCase {
    const char* gauge;
    uint32_t egt;  // simulator variable
    double raw;
    double main_bus;
    double shown;  // degrees C
};

const EgtCase egt_cases[] = {
    {"egt_1", ENGINE1_EGT, raw_offset, 24, 0},
    {"egt_1", ENGINE1_EGT, raw_offset + 400 * raw_per_degree, 24, 400},
    {"egt_1", ENGINE1_EGT, raw_offset + 612.5 * raw_per_degree, 24, 612.5},
    {"egt_2", ENGINE2_EGT, raw_offset - 55 * raw_per_degree, 24, -55},
    {"egt_2", ENGINE2_EGT, 1000, 24, (1000 - raw_offset) / raw_per_degree},
    // Limited at 850 and -100.
    {"egt_1", ENGINE1_EGT, 850 * raw_per_degree + raw_offset, 24, 850},
    {"egt_1", ENGINE1_EGT, 5000, 24, 850},
    {"egt_2", ENGINE2_EGT, raw_offset + 851 * raw_per_degree, 24, 850},
    {"egt_1", ENGINE1_EGT, raw_offset - 100.5 * raw_per_degree, 24, -100},
    {"egt_2", ENGINE2_EGT, 0, 24, -100},
    {"egt_2", ENGINE2_EGT, -3000, 24, -100},
    // No main bus power: 0, whatever the engine does.
    {"egt_1", ENGINE1_EGT, 1500, 0, 0},
    {"egt_2", ENGINE2_EGT, 0, 0, 0},
    {"egt_2", ENGINE2_EGT, 1500, -1, 0},
};

class EgtConversion : public EngineTest, public ::testing::WithParamInterface<EgtCase> {};

TEST_P(EgtConversion, ShowsDegreesCelsius) {
    const EgtCase& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.egt, c.raw);
    set(MAIN_BUS_POWER, c.main_bus);
    start();
    run(1);
    EXPECT_NEAR(element(gauge, 1).needle_value(), c.shown, 1e-9);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(egt_e, egt_pivot, c.shown), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, EgtConversion, ::testing::ValuesIn(egt_cases), [](const auto& info) {
    return case_name::of(info.param.gauge, "raw", info.param.raw, "bus", info.param.main_bus);
});

using TemperatureAndFlow = EngineTest;

TEST_F(TemperatureAndFlow, EgtFallsToZeroWhenTheMainBusGoesDown) {
    const size_t gauge = place("egt_1");
    set(ENGINE1_EGT, raw_offset + 500 * raw_per_degree);
    start();
    run(1);
    EXPECT_NEAR(element(gauge, 1).needle_value(), 500, 1e-9);
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(element(gauge, 1).needle_value(), 0);
    run(100);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(egt_e, egt_pivot, 0), 1e-6);
    set(MAIN_BUS_POWER, 24);
    run(1);
    EXPECT_NEAR(element(gauge, 1).needle_value(), 500, 1e-9);
}

struct LimitedNeedle {
    const char* gauge;
    uint32_t token;
    double low, high;  // raw values of the variable
    const Scale* scale;
    PIXPOINT pivot;
    double low_shown, high_shown;  // on the scale
};

const LimitedNeedle limited[] = {
    {"ff_1", ENGINE1_FUEL_FLOW, 550, 12050, &flow_ff, ff_pivot, 550, 12050},
    {"ff_2", ENGINE2_FUEL_FLOW, 550, 12050, &flow_ff, ff_pivot, 550, 12050},
    {"egt_1", ENGINE1_EGT, raw_offset, raw_offset + 800 * raw_per_degree, &egt_e, egt_pivot, 0, 800},
    {"egt_2", ENGINE2_EGT, raw_offset, raw_offset + 800 * raw_per_degree, &egt_e, egt_pivot, 0, 800},
};

class RateLimit : public EngineTest, public ::testing::WithParamInterface<LimitedNeedle> {};

// Up the scale and back: at most 4 degrees a frame, exactly at the target once there.
TEST_P(RateLimit, TurnsAtMostFourDegreesAFrame) {
    const LimitedNeedle& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.token, c.low);
    start();
    run(1);
    const double low = expected_angle(*c.scale, c.pivot, c.low_shown);
    const double high = expected_angle(*c.scale, c.pivot, c.high_shown);
    ASSERT_GT(high - low, 40 * degrees_per_tick);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), low, 1e-6);  // the first frame puts it straight there

    set(c.token, c.high);
    for (int frame = 1; frame <= 10; ++frame) {
        run(1);
        EXPECT_NEAR(element(gauge, 1).needle_angle(), low + frame * degrees_per_tick, 1e-6) << "frame " << frame;
    }
    run(200);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), high, 1e-6);

    set(c.token, c.low);
    run(3);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), high - 3 * degrees_per_tick, 1e-6);
    run(200);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), low, 1e-6);
}

// The electrical panel failure zeroes the value; the needle runs down to
// the scale's 0 at the same rate, and comes back when the failure clears.
TEST_P(RateLimit, PanelFailureZeroesTheValue) {
    const LimitedNeedle& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.token, c.high);
    start();
    run(1);
    const double high = expected_angle(*c.scale, c.pivot, c.high_shown);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run(1);
    EXPECT_EQ(element(gauge, 1).needle_value(), 0);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), high - degrees_per_tick, 1e-6);
    run(200);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(*c.scale, c.pivot, 0), 1e-6);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    run(200);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), high, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, RateLimit, ::testing::ValuesIn(limited),
                         [](const ::testing::TestParamInfo<LimitedNeedle>& i) { return std::string(i.param.gauge); });

// Fuel flow has no power rule of its own: with the main bus down and no
// failure it still shows the flow.
TEST_F(TemperatureAndFlow, FuelFlowReadsWithoutMainBusPower) {
    const size_t gauge = place("ff_2");
    set(MAIN_BUS_POWER, 0);
    set(ENGINE2_FUEL_FLOW, 2050);
    start();
    run(1);
    EXPECT_EQ(element(gauge, 1).needle_value(), 2050);
}

TEST_F(TemperatureAndFlow, EachGaugeReadsItsOwnEngine) {
    const size_t ff_1 = place("ff_1"), ff_2 = place("ff_2"), egt_1 = place("egt_1"), egt_2 = place("egt_2");
    set(ENGINE1_FUEL_FLOW, 1000);
    set(ENGINE2_FUEL_FLOW, 2000);
    set(ENGINE1_EGT, raw_offset + 300 * raw_per_degree);
    set(ENGINE2_EGT, raw_offset + 400 * raw_per_degree);
    start();
    run(1);
    EXPECT_EQ(element(ff_1, 1).needle_value(), 1000);
    EXPECT_EQ(element(ff_2, 1).needle_value(), 2000);
    EXPECT_NEAR(element(egt_1, 1).needle_value(), 300, 1e-9);
    EXPECT_NEAR(element(egt_2, 1).needle_value(), 400, 1e-9);
}

}  // namespace
