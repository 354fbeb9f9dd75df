// Every needle of the engine and fuel gauges, driven through its gauge to
// each calibration value, halfway between them and past both ends: the
// angle it settles at is the one its calibration points give.
#include <string>

#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"

namespace {

using namespace engine_tests;

// Sets what the needle's gauge reads so that the needle shows `value`.
using Show = void (*)(host::Host&, double value);

template <uint32_t Token>
void show_variable(host::Host& h, double v) {
    h.aircraft.hold(Token, v);
}

// The small dial shows (speed + offset) modulo 10.
template <uint32_t Token, int Offset>
void show_digit(host::Host& h, double v) {
    h.aircraft.hold(Token, 10 + v - Offset);
}

template <uint32_t Token>
void show_egt(host::Host& h, double celsius) {
    h.aircraft.hold(Token, celsius * 1.8076 + 488.94);
}

template <uint32_t Token>
void show_pounds(host::Host& h, double pounds) {
    h.aircraft.hold(Token, pounds / pounds_per_gallon);
}

// Pounds within the thousand: the tank holds 5000 and a half more than that.
template <uint32_t Token>
void show_hundreds(host::Host& h, double pounds) {
    h.aircraft.hold(Token, (5000 + pounds + 0.5) / pounds_per_gallon);
}

struct NeedleCase {
    const char* name;
    const char* gauge;
    uint32_t element;
    PIXPOINT pivot;  // on the background
    const Scale* scale;
    Show show;
    uint64_t frames;            // enough for the needle to settle after a change
    std::vector<double> below;  // values before the scale's points, in order
    std::vector<double> above;  // values after them
    bool whole_scale = true;    // false: the last point is never shown (the dial wraps first)
};

std::vector<double> values_of(const NeedleCase& c) {
    std::vector<double> v = c.below;
    std::vector<double> scale = points_and_midpoints(*c.scale);
    if (!c.whole_scale) scale.pop_back();
    v.insert(v.end(), scale.begin(), scale.end());
    v.insert(v.end(), c.above.begin(), c.above.end());
    return v;
}

// Pointers and dials that follow a value within one frame settle in one;
// the rate-limited ones in 100 (4 degrees a frame); the fuel pointers move
// 10 pounds a frame, 50 frames for the largest step here.
const NeedleCase cases[] = {
    {"n1_1_pointer", "n1_1", 2, {131, 131}, &percent_t, show_variable<ENG1_N1>, 1, {-5}, {125, 200}},
    {"n1_2_pointer", "n1_2", 2, {131, 131}, &percent_t, show_variable<ENG2_N1>, 1, {-5}, {125}},
    {"n2_1_pointer", "n2_1", 2, {131, 131}, &percent_t, show_variable<ENGINE1_N2>, 1, {-5}, {125}},
    {"n2_2_pointer", "n2_2", 2, {131, 131}, &percent_t, show_variable<ENGINE2_N2>, 1, {-5}, {125}},
    {"n1_1_digit", "n1_1", 1, {126, 57}, &digit_d, show_digit<ENG1_N1, 3>, 1, {}, {}},
    {"n1_2_digit", "n1_2", 1, {126, 57}, &digit_d, show_digit<ENG2_N1, 7>, 1, {}, {}},
    {"n2_1_digit", "n2_1", 1, {126, 57}, &digit_d, show_digit<ENGINE1_N2, 2>, 1, {}, {}},
    {"n2_2_digit", "n2_2", 1, {126, 57}, &digit_d, show_digit<ENGINE2_N2, 0>, 1, {}, {}},
    {"ff_1", "ff_1", 1, {131, 131}, &flow_ff, show_variable<ENGINE1_FUEL_FLOW>, 100, {-50}, {16000}},
    {"ff_2", "ff_2", 1, {131, 131}, &flow_ff, show_variable<ENGINE2_FUEL_FLOW>, 100, {-50}, {16000}},
    {"egt_1", "egt_1", 1, {114, 114}, &egt_e, show_egt<ENGINE1_EGT>, 100, {}, {}},
    {"egt_2", "egt_2", 1, {114, 114}, &egt_e, show_egt<ENGINE2_EGT>, 100, {}, {}},
    {"oil_press_1", "oil_press_1", 1, {109, 109}, &pressure_op1, show_variable<ENGINE1_OIL_PRESSURE>, 1, {-20}, {9000}},
    {"oil_press_2", "oil_press_2", 1, {125, 124}, &pressure_op2, show_variable<ENGINE2_OIL_PRESSURE>, 1, {-20}, {9000}},
    {"oil_temp_1", "oil_temp_1", 1, {85, 83}, &temperature_ot, show_variable<ENGINE1_OIL_TEMPERATURE>, 1, {-400}, {1200}},
    {"oil_temp_2", "oil_temp_2", 1, {85, 83}, &temperature_ot, show_variable<ENGINE2_OIL_TEMPERATURE>, 1, {-400}, {1200}},
    {"fuel_qty_left_pointer", "fuel_qty_left", 2, {123, 124}, &pounds_ql, show_pounds<FUEL_TANK_LEFT_QUANTITY>, 50, {}, {}},
    {"fuel_qty_center_pointer", "fuel_qty_center", 2, {123, 124}, &pounds_qc, show_pounds<FUEL_TANK_CENTER_QUANTITY>, 50, {}, {}},
    {"fuel_qty_right_pointer", "fuel_qty_right", 2, {125, 125}, &pounds_qr, show_pounds<FUEL_TANK_RIGHT_QUANTITY>, 50, {}, {}},
    {"fuel_qty_left_hundreds", "fuel_qty_left", 1, {123, 202}, &hundreds_hl, show_hundreds<FUEL_TANK_LEFT_QUANTITY>, 10, {}, {999}, false},
    {"fuel_qty_center_hundreds", "fuel_qty_center", 1, {123, 202}, &hundreds_hc, show_hundreds<FUEL_TANK_CENTER_QUANTITY>, 10, {}, {999}, false},
    {"fuel_qty_right_hundreds", "fuel_qty_right", 1, {128, 198}, &hundreds_hr, show_hundreds<FUEL_TANK_RIGHT_QUANTITY>, 10, {}, {999}, false},
};

class NeedleScale : public EngineTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleScale, SettlesAtTheAngleOfItsCalibrationPoints) {
    const NeedleCase& c = GetParam();
    const size_t gauge = place(c.gauge);
    const std::vector<double> values = values_of(c);
    c.show(host, values.front());
    start();
    for (double v : values) {
        c.show(host, v);
        run(c.frames);
        EXPECT_NEAR(element(gauge, c.element).needle_angle(), expected_angle(*c.scale, c.pivot, v), 1e-6)
            << c.gauge << " element " << c.element << " at " << v;
    }
}

TEST_P(NeedleScale, IsDrawnAtItsAngle) {
    const NeedleCase& c = GetParam();
    const size_t gauge = place(c.gauge);
    const double v = c.scale->at(1).value;
    c.show(host, v);
    start();
    run(c.frames);
    const fixture::ElementView needle = element(gauge, c.element);
    ASSERT_TRUE(needle.drawn());
    EXPECT_NEAR(needle.drawn_item->angle, expected_angle(*c.scale, c.pivot, v), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EngineGauges, NeedleScale, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<NeedleCase>& i) { return std::string(i.param.name); });

}  // namespace
