// The altimeter: a pointer sweeping once per thousand feet, a five-drum
// counter with its NEG flag, an OFF flag that slides in without main bus
// power, an altitude bug set by a knob, and the millibar and inch counters of
// the altimeter setting, which a second knob changes through the simulator.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"

namespace vexal {

namespace {

constexpr uint32_t altimeter_failure = 7;  // the simulator's failure key of this instrument

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t neg_flag = 13;

constexpr uint32_t lit_erase = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE;
constexpr uint32_t lit_erase_transparent = lit_erase | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_filtered = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Places of the baro digits in baro_digits_hg and baro_digits_mb.
constexpr int hg_hundredths = 0, hg_tenths = 1, hg_units = 2, hg_tens = 3;
constexpr int mb_units = 0, mb_tens = 1, mb_hundreds = 2, mb_thousands = 3;

template <int Place>
double SIM_CALL hg_digit_value(ELEMENT_MOVING_IMAGE*);
template <int Place>
double SIM_CALL mb_digit_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL drum_20_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL drum_100_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL drum_1000_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL drum_10000_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL off_flag_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL pointer_value(ELEMENT_NEEDLE*);
double SIM_CALL bug_value(ELEMENT_NEEDLE*);
int32_t SIM_CALL baro_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL baro_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL bug_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL bug_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Record P: electrical panel and altimeter failures freeze the drums.
constexpr FAILURE_RECORD failure_p[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE},
                                        {altimeter_failure, FAIL_ACTION_FREEZE},
                                        {FAIL_NONE, 0}};
// Record Q: an electrical panel failure zeroes the pointer, an altimeter failure freezes it.
constexpr FAILURE_RECORD failure_q[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO},
                                        {altimeter_failure, FAIL_ACTION_FREEZE},
                                        {FAIL_NONE, 0}};

// Feet within the thousand and the point of the dial; the pointer and the bug
// share it about their own pivots.
NONLINEARITY dial_points[] = {
    {{148, 1}, 0, 0},     {{237, 27}, 100, 0}, {{294, 101}, 200, 0}, {{295, 196}, 300, 0},
    {{238, 275}, 400, 0}, {{146, 301}, 500, 0}, {{61, 269}, 600, 0}, {{10, 195}, 700, 0},
    {{13, 106}, 800, 0},  {{63, 32}, 900, 0},   {{148, 1}, 1000, 0},
};
constexpr NeedleScale dial_scale = needle_scale(dial_points);
constexpr PIXPOINT pointer_pivot = {149, 151};
constexpr PIXPOINT bug_pivot = {150, 151};

// Baro digit drums: the strip holds 0 to 9.
constexpr uint32_t baro_strip = 4129;
constexpr double baro_first = 0, baro_last = 9;
// Counter drums and the OFF flag run from 10 at the strip's start to 0.
constexpr double drum_first = 10, drum_last = 0;

ELEMENT_STATIC_IMAGE dial = static_image(4128, {0, 0}, IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY);
ELEMENT_MOVING_IMAGE baro_drums[] = {
    vertical_drum(baro_strip, {226, 203}, lit_erase, baro_first, baro_last, hg_digit_value<hg_hundredths>),
    vertical_drum(baro_strip, {182, 203}, lit_erase, baro_first, baro_last, hg_digit_value<hg_units>),
    vertical_drum(baro_strip, {160, 203}, lit_erase, baro_first, baro_last, hg_digit_value<hg_tens>),
    vertical_drum(baro_strip, {204, 203}, lit_erase, baro_first, baro_last, hg_digit_value<hg_tenths>),
    vertical_drum(baro_strip, {54, 203}, lit_erase, baro_first, baro_last, mb_digit_value<mb_thousands>),
    vertical_drum(baro_strip, {76, 203}, lit_erase, baro_first, baro_last, mb_digit_value<mb_hundreds>),
    vertical_drum(baro_strip, {98, 203}, lit_erase, baro_first, baro_last, mb_digit_value<mb_tens>),
    vertical_drum(baro_strip, {120, 203}, lit_erase, baro_first, baro_last, mb_digit_value<mb_units>),
};
ELEMENT_MOVING_IMAGE drum_20 =
    vertical_drum(4131, {193, 88}, lit_erase, drum_first, drum_last, drum_20_value, failure_p);
ELEMENT_MOVING_IMAGE drum_100 =
    vertical_drum(4135, {152, 88}, lit_erase, drum_first, drum_last, drum_100_value, failure_p);
ELEMENT_MOVING_IMAGE drum_1000 =
    vertical_drum(4135, {105, 88}, lit_erase, drum_first, drum_last, drum_1000_value, failure_p);
ELEMENT_MOVING_IMAGE drum_10000 =
    vertical_drum(4137, {67, 88}, lit_erase, drum_first, drum_last, drum_10000_value, failure_p);
ELEMENT_STATIC_IMAGE neg_flag_image = static_image(4139, {60, 88}, lit_erase);
ELEMENT_MOVING_IMAGE off_flag =
    vertical_drum(4140, {57, 79}, lit_erase_transparent, drum_first, drum_last, off_flag_value);
ELEMENT_NEEDLE pointer = needle(4142, {-7, 7}, pointer_pivot, lit_filtered, {ALTITUDE, pointer_value},
                                dial_scale, 0, failure_q);
ELEMENT_NEEDLE bug = needle(4143, {-126, 12}, bug_pivot, lit_filtered, {.value = bug_value}, dial_scale);

ElementChain chain{
    dial,          baro_drums, drum_20,       drum_100,      drum_1000,
    drum_10000,    neg_flag_image, off_flag,     pointer,
    bug,
};

// ---------------------------------------------------------------- mouse

constexpr uint32_t baro_knob_turn = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
constexpr uint32_t bug_knob_turn = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 262, 27, 42}, CURSOR_DOWNARROW, baro_knob_turn, baro_down),
    mouse_area({26, 262, 27, 42}, CURSOR_UPARROW, baro_knob_turn, baro_up),
    mouse_area({251, 262, 27, 42}, CURSOR_DOWNARROW, bug_knob_turn, bug_down),
    mouse_area({278, 262, 27, 42}, CURSOR_UPARROW, bug_knob_turn, bug_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

uint16_t alt_bug = 0;  // altitude bug within the thousand, feet, multiples of 10, 0..990; random on the first frame
int32_t alt_bug_set = 0;  // the bug has been given its random start value
uint8_t alt_off_flag = 10;  // OFF flag travel, 0 (out of view) to 10 (in view)
double altimeter_drum_20 = 0.0;  // 20-foot drum position, tens of feet
double altimeter_drum_100 = 0.0;  // hundreds drum position
double altimeter_drum_1000 = 0.0;  // thousands drum position
double altimeter_drum_10000 = 0.0;  // ten-thousands drum position
uint8_t baro_digits_mb[4] = {};  // units, tens, hundreds, thousands of the millibar setting
uint8_t baro_digits_hg[4] = {};  // hundredths, tenths, units, tens of the inch setting
uint32_t baro_toggle = 0;  // alternates 0/1 every frame
double baro_sample_a = 0.0;  // the inch setting, sampled on frames where baro_toggle becomes 1
double baro_sample_b = 0.0;  // ... and on the others

MODULE_VAR altitude = {.id = ALTITUDE};
MODULE_VAR setting_mb = {.id = KOHLSMAN_SETTING_MB};
MODULE_VAR setting_hg = {.id = KOHLSMAN_SETTING_HG};
MODULE_VAR main_bus_power = {.id = MAIN_BUS_POWER};

// ---------------------------------------------------------------- bug

constexpr uint32_t random_mask = 0xFFFF;
constexpr uint32_t feet_per_thousand = 1000;
constexpr double bug_step_share = 0.1;  // r x 0.1, truncated, x 10: the start value in whole tens
constexpr uint16_t bug_step = 10;

void set_random_bug() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const uint32_t r = (static_cast<uint32_t>(std::rand()) & random_mask) % feet_per_thousand;
    alt_bug = static_cast<uint16_t>(std::trunc(r * bug_step_share) * bug_step);
    alt_bug_set = 1;
}

// ---------------------------------------------------------------- counter drums

constexpr double counter_top = 99999;  // from here the counter stands at 99999
constexpr double drum_nine = 9;

// What a drum turns past its 9, so that the next drum rolls with it.
double rolling(double drum) { return drum > drum_nine ? drum - std::trunc(drum) : 0.0; }

// Where the drum of `place` / 10 feet stands, 0 to 10: the feet within the
// place, in tenths of it. Taken as a remainder, which is exact, so that 2800
// feet turns the hundreds drum to 8 and not to 7.99...
double drum_position(double feet, double place) { return std::fmod(feet, place) / (place / 10); }

void update_counter_drums(double a) {
    constexpr double tens = 100, hundreds = 1000, thousands = 10000;
    const double f = drum_position(a, tens);
    altimeter_drum_20 = a > counter_top ? drum_nine : a < 0 ? -f : f;

    // Below zero the counter shows the depth, its two highest drums at 0.
    const double depth = std::fabs(a);
    const bool top_100 = a >= counter_top;
    altimeter_drum_100 =
        top_100 ? drum_nine : std::trunc(drum_position(depth, hundreds)) + rolling(altimeter_drum_20);
    altimeter_drum_1000 = a > counter_top ? drum_nine
                          : a < 0         ? 0.0
                                          : std::trunc(drum_position(a, thousands)) + rolling(altimeter_drum_100);
    altimeter_drum_10000 = a >= counter_top ? drum_nine
                           : a < 0          ? 0.0
                                            : std::trunc(a / thousands) + rolling(altimeter_drum_1000);
}

// ---------------------------------------------------------------- OFF flag and baro counters

constexpr uint8_t off_flag_step = 2;
constexpr uint8_t off_flag_out_of_view = 1;  // above it the flag still slides out
constexpr uint8_t off_flag_in_view = 9;  // below it the flag still slides in

void update_off_flag(bool powered) {
    if (powered && alt_off_flag > off_flag_out_of_view) alt_off_flag -= off_flag_step;
    if (!powered && alt_off_flag < off_flag_in_view) alt_off_flag += off_flag_step;
}

// A setting below zero (which no altimeter shows) gives no digit below 0.
uint8_t digit_of(int32_t d) { return static_cast<uint8_t>(std::clamp(d, 0, 9)); }

void set_baro_digits(double mb, double hg) {
    baro_digits_mb[mb_units] = digit_of(digit_units(mb));
    baro_digits_mb[mb_tens] = digit_of(digit_tens(mb));
    baro_digits_mb[mb_hundreds] = digit_of(digit_hundreds(mb));
    baro_digits_mb[mb_thousands] = digit_of(digit_thousands(mb));
    baro_digits_hg[hg_hundredths] = digit_of(digit_hundredths(hg));
    baro_digits_hg[hg_tenths] = digit_of(digit_tenths(hg));
    baro_digits_hg[hg_units] = digit_of(digit_units(hg));
    baro_digits_hg[hg_tens] = digit_of(digit_tens(hg));
}

// The counters are refreshed whenever the inch setting differs from the
// previous frame's.
void update_baro_digits() {
    baro_toggle ^= 1;
    (baro_toggle ? baro_sample_a : baro_sample_b) = setting_hg.var_value.n;
    if (baro_sample_a != baro_sample_b) set_baro_digits(setting_mb.var_value.n, setting_hg.var_value.n);
}

void altimeter_frame() {
    lookup_var(&altitude);
    lookup_var(&setting_mb);
    lookup_var(&setting_hg);
    lookup_var(&main_bus_power);

    if (!alt_bug_set) set_random_bug();
    const double a = altitude.var_value.n;
    update_counter_drums(a);
    show_element_if(chain.root(), neg_flag, a < 0);
    update_off_flag(main_bus_power.var_value.n > 0);
    update_baro_digits();
}

// ---------------------------------------------------------------- callback

void SIM_CALL altimeter_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) altimeter_frame();
}

// ---------------------------------------------------------------- element values

template <int Place>
double SIM_CALL hg_digit_value(ELEMENT_MOVING_IMAGE*) {
    return baro_digits_hg[Place];
}

template <int Place>
double SIM_CALL mb_digit_value(ELEMENT_MOVING_IMAGE*) {
    return baro_digits_mb[Place];
}

double SIM_CALL drum_20_value(ELEMENT_MOVING_IMAGE*) { return altimeter_drum_20; }
double SIM_CALL drum_100_value(ELEMENT_MOVING_IMAGE*) { return altimeter_drum_100; }
double SIM_CALL drum_1000_value(ELEMENT_MOVING_IMAGE*) { return altimeter_drum_1000; }
double SIM_CALL drum_10000_value(ELEMENT_MOVING_IMAGE*) { return altimeter_drum_10000; }
double SIM_CALL off_flag_value(ELEMENT_MOVING_IMAGE*) { return alt_off_flag; }

// Feet within the thousand; below zero the pointer value is negative.
double SIM_CALL pointer_value(ELEMENT_NEEDLE* n) {
    const double thousands = n->source_var.var_value.n / feet_per_thousand;
    return (thousands - std::trunc(thousands)) * feet_per_thousand;
}

double SIM_CALL bug_value(ELEMENT_NEEDLE*) { return alt_bug; }

// ---------------------------------------------------------------- mouse handlers

constexpr double standard_inches = 29.92;
constexpr double standard_millibars = 1013.25;
constexpr double knob_inches = 0.01;

// Millibars of an inch setting moved by one knob step.
double stepped_millibars(double step) { return (setting_hg.var_value.n + step) / standard_inches * standard_millibars; }

// A setting that cannot be sent (not a number, or out of the event's range) sends nothing.
void send_setting(double millibars) {
    if (millibars >= 0 && millibars <= static_cast<double>(UINT32_MAX))
        trigger_key_event(KEY_KOHLSMAN_SET, static_cast<uint32_t>(millibars));
}

int32_t SIM_CALL baro_down(PIXPOINT*, uint32_t) {
    lookup_var(&setting_hg);
    send_setting(std::trunc(stepped_millibars(-knob_inches)));
    return 0;
}

// Up sends the next whole millibar above: truncating here, as the down knob
// does, would give 1013 from 1013.25 and stick there.
int32_t SIM_CALL baro_up(PIXPOINT*, uint32_t) {
    lookup_var(&setting_hg);
    send_setting(std::ceil(stepped_millibars(knob_inches)));
    return 0;
}

constexpr uint16_t small_bug_step = 10, large_bug_step = 100;

// The bug moves within the thousand: below 0 it wraps to the top.
void move_bug(uint32_t flags, int direction) {
    const int step = flags == MOUSE_LEFTSINGLE ? small_bug_step : flags == MOUSE_RIGHTSINGLE ? large_bug_step : 0;
    const int thousand = static_cast<int>(feet_per_thousand);
    alt_bug = static_cast<uint16_t>(((alt_bug + direction * step) % thousand + thousand) % thousand);
}

int32_t SIM_CALL bug_down(PIXPOINT*, uint32_t flags) {
    move_bug(flags, -1);
    return 0;
}

int32_t SIM_CALL bug_up(PIXPOINT*, uint32_t flags) {
    move_bug(flags, 1);
    return 0;
}

}  // namespace

GAUGEHDR altimeter_gauge = gauge_header<chain>("altimeter", mouse, &altimeter_callback);

}  // namespace vexal
