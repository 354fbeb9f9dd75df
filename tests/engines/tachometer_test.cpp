// N1 and N2 tachometers: the small dial shows the engine's speed plus the
// gauge's own offset, modulo 10; the pointer shows the speed itself.
#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"
#include "tests/support/case_name.h"

namespace {

using namespace engine_tests;

constexpr PIXPOINT digit_pivot{126, 57};
constexpr PIXPOINT pointer_pivot{131, 131};

struct DigitCase {
    const char* gauge;
    uint32_t speed;  // simulator variable
    double percent;
    double digit;    // shown on the small dial
};

const DigitCase digit_cases[] = {
    // 97.4 % plus 3, 7, 2 and 0.
    {"n1_1", ENG1_N1, 97.4, 0.4},   {"n1_2", ENG2_N1, 97.4, 4.4},
    {"n2_1", ENGINE1_N2, 97.4, 9.4}, {"n2_2", ENGINE2_N2, 97.4, 7.4},
    // A stopped engine still shows each offset.
    {"n1_1", ENG1_N1, 0, 3},        {"n1_2", ENG2_N1, 0, 7},
    {"n2_1", ENGINE1_N2, 0, 2},     {"n2_2", ENGINE2_N2, 0, 0},
    // Through the wrap from 9.99 to 0.
    {"n1_1", ENG1_N1, 6.995, 9.995}, {"n1_2", ENG2_N1, 3.0, 0},
    {"n2_1", ENGINE1_N2, 58.25, 0.25}, {"n2_2", ENGINE2_N2, 104.5, 4.5},
    {"n2_2", ENGINE2_N2, 19.99, 9.99}, {"n1_1", ENG1_N1, 112.3, 5.3},
};

class TachometerDigit : public EngineTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(TachometerDigit, ShowsSpeedPlusOffsetModuloTen) {
    const DigitCase& c = GetParam();
    const size_t gauge = place(c.gauge);
    start();
    set(c.speed, c.percent);
    run(1);
    EXPECT_NEAR(element(gauge, 1).needle_value(), c.digit, 1e-9);
    EXPECT_NEAR(element(gauge, 1).needle_angle(), expected_angle(digit_d, digit_pivot, c.digit), 1e-6);
    // The pointer shows the speed without the offset.
    EXPECT_DOUBLE_EQ(element(gauge, 2).needle_value(), c.percent);
    EXPECT_NEAR(element(gauge, 2).needle_angle(), expected_angle(percent_t, pointer_pivot, c.percent), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, TachometerDigit, ::testing::ValuesIn(digit_cases), [](const auto& info) {
    return case_name::of(info.param.gauge, info.param.percent, "percent");
});

using Tachometers = EngineTest;

// Engine 1 and engine 2 gauges read their own engine only.
TEST_F(Tachometers, EachGaugeReadsItsOwnEngine) {
    const size_t n1_1 = place("n1_1"), n1_2 = place("n1_2"), n2_1 = place("n2_1"), n2_2 = place("n2_2");
    start();
    set(ENG1_N1, 21.0);
    set(ENG2_N1, 22.0);
    set(ENGINE1_N2, 61.0);
    set(ENGINE2_N2, 62.0);
    run(1);
    EXPECT_DOUBLE_EQ(element(n1_1, 2).needle_value(), 21.0);
    EXPECT_DOUBLE_EQ(element(n1_2, 2).needle_value(), 22.0);
    EXPECT_DOUBLE_EQ(element(n2_1, 2).needle_value(), 61.0);
    EXPECT_DOUBLE_EQ(element(n2_2, 2).needle_value(), 62.0);
    EXPECT_NEAR(element(n1_1, 1).needle_value(), 4.0, 1e-9);
    EXPECT_NEAR(element(n1_2, 1).needle_value(), 9.0, 1e-9);
    EXPECT_NEAR(element(n2_1, 1).needle_value(), 3.0, 1e-9);
    EXPECT_NEAR(element(n2_2, 1).needle_value(), 2.0, 1e-9);
}

// Tachometers have no power rule and no failure record: they keep showing
// the engine with the panel unpowered and failed.
TEST_F(Tachometers, ShowTheEngineWithoutPower) {
    const size_t n1 = place("n1_1"), n2 = place("n2_2");
    start();
    set(MAIN_BUS_POWER, 0);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(ENG1_N1, 45.0);
    set(ENGINE2_N2, 66.5);
    run(1);
    EXPECT_DOUBLE_EQ(element(n1, 2).needle_value(), 45.0);
    EXPECT_NEAR(element(n1, 1).needle_value(), 8.0, 1e-9);
    EXPECT_DOUBLE_EQ(element(n2, 2).needle_value(), 66.5);
    EXPECT_NEAR(element(n2, 1).needle_value(), 6.5, 1e-9);
}

// The dial follows the speed on every frame, without a rate limit.
TEST_F(Tachometers, FollowWithinOneFrame) {
    const size_t gauge = place("n2_1");
    start();
    set(ENGINE1_N2, 0);
    run(1);
    set(ENGINE1_N2, 100);
    run(1);
    EXPECT_NEAR(element(gauge, 2).needle_angle(), expected_angle(percent_t, pointer_pivot, 100), 1e-6);
    EXPECT_NEAR(element(gauge, 1).needle_value(), 2.0, 1e-9);
}

}  // namespace
