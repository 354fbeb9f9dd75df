// N1 and N2 tachometers of both engines: a pointer on the percent scale and
// a small dial that turns once per unit of the last digit. The small dial
// of each gauge reads its engine's speed plus a fixed offset of its own.
#include <cmath>

#include "vexal/engines/engine_needle.h"
#include "vexal/frame/catalog.h"

namespace vexal {

namespace {

constexpr uint32_t n1_background = 4416;
constexpr uint32_t n2_background = 4417;
constexpr uint32_t pointer_bitmap = 4418;
constexpr uint32_t digit_dial_bitmap = 4419;
constexpr uint32_t digit_dial_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Scale D: one turn of the small dial per unit digit.
NONLINEARITY digit_scale[] = {{{126, 29}, 0, 0}, {{124, 29}, 9.99, 0}};

// Scale T: percent N1 or N2.
NONLINEARITY percent_scale[] = {
    {{164, 7}, 0, 0},     {{217, 36}, 10, 0}, {{251, 83}, 20, 0},  {{258, 142}, 30, 0}, {{240, 198}, 40, 0},
    {{198, 240}, 50, 0},  {{140, 257}, 60, 0}, {{80, 249}, 70, 0},  {{33, 213}, 80, 0},  {{6, 160}, 90, 0},
    {{6, 100}, 100, 0},   {{34, 47}, 110, 0},  {{71, 21}, 120, 0},
};

// Small-dial digit of each tachometer, 0 to just under 10.
double n1_digit_1 = 0;
double n1_digit_2 = 0;
double n2_digit_1 = 0;
double n2_digit_2 = 0;

struct Tachometer {
    uint32_t background;
    uint32_t speed;       // simulator variable, percent
    double digit_offset;  // added for the small dial only
    double* digit;
};

constexpr Tachometer tachometers[] = {
    {n1_background, ENG1_N1, 3.0, &n1_digit_1},
    {n1_background, ENG2_N1, 7.0, &n1_digit_2},
    {n2_background, ENGINE1_N2, 2.0, &n2_digit_1},
    {n2_background, ENGINE2_N2, 0.0, &n2_digit_2},
};

template <int T>
double SIM_CALL digit_value(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements and mouse

template <int T>
constexpr DialDesign tachometer_design = {
    tachometers[T].background,
    {digit_dial_bitmap, {28, 28}, {126, 57}, {.value = digit_value<T>}, needle_scale(digit_scale), 0, nullptr,
     digit_dial_flags},
    {pointer_bitmap, {24, 22}, {131, 131}, {.token = tachometers[T].speed}, needle_scale(percent_scale)},
    tachometers[T].speed,
};

template <int T>
using TachometerGauge = DialGauge<tachometer_design<T>>;

// ---------------------------------------------------------------- callback

// Per frame: the small dial shows the speed plus the offset, modulo 10 with
// its fraction.
template <int T>
void SIM_CALL tachometer_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_DRAW) return;
    MODULE_VAR& speed = TachometerGauge<T>::variable;
    lookup_var(&speed);
    *tachometers[T].digit = std::fmod(speed.var_value.n + tachometers[T].digit_offset, 10.0);
}

// ---------------------------------------------------------------- element values

template <int T>
double SIM_CALL digit_value(ELEMENT_NEEDLE*) {
    return *tachometers[T].digit;
}

}  // namespace

GAUGEHDR n1_1_gauge = needle_gauge_header<TachometerGauge<0>>("n1_1", &tachometer_callback<0>);
GAUGEHDR n1_2_gauge = needle_gauge_header<TachometerGauge<1>>("n1_2", &tachometer_callback<1>);
GAUGEHDR n2_1_gauge = needle_gauge_header<TachometerGauge<2>>("n2_1", &tachometer_callback<2>);
GAUGEHDR n2_2_gauge = needle_gauge_header<TachometerGauge<3>>("n2_2", &tachometer_callback<3>);

}  // namespace vexal
