// Oil gauges: the quantity needle's first-frame level and its drift on the
// slow cycle, the failure that freezes every oil needle, and the panel
// variables the oil gauges look up each frame.
#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"
#include "tests/support/case_name.h"

namespace {

using namespace engine_tests;

constexpr PIXPOINT oil_qty_pivot{93, 93};
constexpr uint8_t slow_cycle_length = 41;

class Oil : public EngineTest {
protected:
    // Runs frames with the slow cycle advancing as the systems model does it.
    void run_cycling(int frames) {
        for (int i = 0; i < frames; ++i) {
            shared().slow_cycle = static_cast<uint8_t>((shared().slow_cycle + 1) % slow_cycle_length);
            run(1);
        }
    }
    double shown(size_t gauge) { return element(gauge, 1).needle_value(); }
};

struct FirstFrame {
    const char* gauge;
    uint32_t n2;
    double percent;
    double level;
};

const FirstFrame first_frames[] = {
    {"oil_qty_1", ENGINE1_N2, 0, 360}, {"oil_qty_1", ENGINE1_N2, -1, 360}, {"oil_qty_1", ENGINE1_N2, 0.5, 310},
    {"oil_qty_1", ENGINE1_N2, 60, 310}, {"oil_qty_2", ENGINE2_N2, 0, 400}, {"oil_qty_2", ENGINE2_N2, 60, 360},
};

class OilFirstFrame : public Oil, public ::testing::WithParamInterface<FirstFrame> {};

TEST_P(OilFirstFrame, StartsAtTheLevelN2CallsFor) {
    const FirstFrame& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.n2, c.percent);
    start();
    run(1);
    EXPECT_EQ(shown(gauge), c.level);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(quantity_oq, oil_qty_pivot, c.level), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, OilFirstFrame, ::testing::ValuesIn(first_frames), [](const auto& info) {
    return case_name::of(info.param.gauge, "n2", info.param.percent);
});

struct Drift {
    const char* gauge;
    uint32_t n2;
    double stopped, running;
};

const Drift drifts[] = {
    {"oil_qty_1", ENGINE1_N2, 360, 310},
    {"oil_qty_2", ENGINE2_N2, 400, 360},
};

class OilDrift : public Oil, public ::testing::WithParamInterface<Drift> {};

// Frame (counted from slow cycle 0) of the n-th one-unit step.
int frame_of_step(int n) {
    constexpr int phases[] = {9, 19, 29, 39};
    return (n - 1) / 4 * slow_cycle_length + phases[(n - 1) % 4];
}

// At start the needle falls one unit on frames 9, 19, 29 and 39 of the slow
// cycle (engine 1: 50 units in 511 frames); at shutdown it rises again.
TEST_P(OilDrift, FallsAtStartAndRisesAtShutdown) {
    const Drift& c = GetParam();
    const size_t gauge = place(c.gauge);
    start();
    run_cycling(1);
    ASSERT_EQ(shown(gauge), c.stopped);
    shared().slow_cycle = 0;
    set(c.n2, 60);
    const int frames = frame_of_step(static_cast<int>(c.stopped - c.running));
    run_cycling(frames - 1);
    EXPECT_EQ(shown(gauge), c.running + 1);
    run_cycling(1);
    EXPECT_EQ(shown(gauge), c.running);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(quantity_oq, oil_qty_pivot, c.running), 1e-6);
    run_cycling(200);
    EXPECT_EQ(shown(gauge), c.running);

    set(c.n2, 0);
    run_cycling(41);
    EXPECT_EQ(shown(gauge), c.running + 4);
    run_cycling(41 * 20);
    EXPECT_EQ(shown(gauge), c.stopped);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, OilDrift, ::testing::ValuesIn(drifts),
                         [](const auto& info) { return case_name::of(info.param.gauge); });

TEST_F(Oil, QuantityMovesOnlyOnTheFourStepFrames) {
    const size_t gauge = place("oil_qty_1");
    start();
    run(1);
    set(ENGINE1_N2, 60);
    double expected = 360;
    for (uint8_t cycle = 0; cycle < slow_cycle_length; ++cycle) {
        shared().slow_cycle = cycle;
        run(1);
        if (cycle == 9 || cycle == 19 || cycle == 29 || cycle == 39) --expected;
        EXPECT_EQ(shown(gauge), expected) << "slow cycle " << int(cycle);
    }
    // A stuck cycle moves nothing.
    shared().slow_cycle = 0;
    run(100);
    EXPECT_EQ(shown(gauge), 356);
}

// At 20 % N2 and below the engine counts as stopped, above it as running.
TEST_F(Oil, QuantityTargetChangesAboveTwentyPercent) {
    const size_t gauge = place("oil_qty_1");
    start();
    run(1);
    set(ENGINE1_N2, 20);
    run_cycling(200);
    EXPECT_EQ(shown(gauge), 360);
    set(ENGINE1_N2, 20.5);
    run_cycling(41);
    EXPECT_EQ(shown(gauge), 356);
}

TEST_F(Oil, EachQuantityGaugeReadsItsOwnEngine) {
    const size_t one = place("oil_qty_1"), two = place("oil_qty_2");
    start();
    run(1);
    set(ENGINE2_N2, 60);
    run_cycling(41);
    EXPECT_EQ(shown(one), 360);
    EXPECT_EQ(shown(two), 396);
}

struct Frozen {
    const char* gauge;
    uint32_t token;  // what moves the needle
    double before, after;
};

const Frozen frozen[] = {
    {"oil_press_1", ENGINE1_OIL_PRESSURE, 1200, 3280},
    {"oil_press_2", ENGINE2_OIL_PRESSURE, 1200, 3280},
    {"oil_temp_1", ENGINE1_OIL_TEMPERATURE, 0, 530},
    {"oil_temp_2", ENGINE2_OIL_TEMPERATURE, 0, 530},
    {"oil_qty_1", ENGINE1_N2, 0, 60},
    {"oil_qty_2", ENGINE2_N2, 0, 60},
};

class OilFailure : public Oil, public ::testing::WithParamInterface<Frozen> {};

TEST_P(OilFailure, PanelFailureFreezesTheNeedle) {
    const Frozen& c = GetParam();
    const size_t gauge = place(c.gauge);
    set(c.token, c.before);
    start();
    run_cycling(1);
    const double value = shown(gauge);
    const double angle = element(gauge, 1).needle_angle();
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(c.token, c.after);
    run_cycling(100);
    EXPECT_EQ(shown(gauge), value);
    EXPECT_EQ(element(gauge, 1).needle_angle(), angle);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    run_cycling(100);
    EXPECT_NE(element(gauge, 1).needle_angle(), angle);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, OilFailure, ::testing::ValuesIn(frozen),
                         [](const auto& info) { return case_name::of(info.param.gauge); });

// Each oil gauge looks up the panel lights and the main bus on every frame.
TEST_F(Oil, LooksUpPanelLightsAndMainBusEachFrame) {
    for (const char* gauge : {"oil_press_1", "oil_press_2", "oil_qty_1", "oil_qty_2", "oil_temp_1", "oil_temp_2"})
        place(gauge);
    start();
    const uint32_t lights = host.reads_by_token[PANEL_LIGHTS], bus = host.reads_by_token[MAIN_BUS_POWER];
    run(5);
    EXPECT_EQ(host.reads_by_token[PANEL_LIGHTS] - lights, 6u * 5);
    EXPECT_EQ(host.reads_by_token[MAIN_BUS_POWER] - bus, 6u * 5);
}

}  // namespace
