// The altitude alert: a controller with the selected altitude and its own
// barometric setting on drums (alt_alert_cont), and the amber ALT ALERT lamp
// with its one-shot tone (alt_alert), lit from 900 to 300 feet either side of
// the alert altitude.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- shared state

int32_t alert_initialised = 0;  // the first-frame initialisation of alt_alert has run
uint32_t alert_selected_altitude = 0;  // selected altitude, feet, 500 to 95200 in steps of 100; set on the first frame
uint16_t alert_baro_mb = 0;  // the controller's barometric setting, millibars, 913 to 1054; set on the first frame
int32_t alert_baro_correction = 0;  // (alert_baro_mb - altimeter setting) x 34, feet, truncated toward zero
int32_t alert_altitude = 0;  // alert_selected_altitude + alert_baro_correction, every frame
uint8_t alert_count = 0;  // frames in the alert band, saturating at 255
int32_t controller_started = 0;  // the controller has computed its drum digits once
uint8_t alt_drum_10000 = 0;  // digits of the selected altitude on the drums
uint8_t alt_drum_1000 = 0;
uint8_t alt_drum_100 = 0;
uint8_t baro_drum_1000 = 0;  // digits of alert_baro_mb on the drums
uint8_t baro_drum_100 = 0;
uint8_t baro_drum_10 = 0;
uint8_t baro_drum_1 = 0;

MODULE_VAR altitude = {.id = ALTITUDE};
MODULE_VAR setting_mb = {.id = KOHLSMAN_SETTING_MB};

constexpr int32_t lowest_selection = 500, highest_selection = 95200;  // feet
constexpr int32_t lowest_baro = 913, highest_baro = 1054;  // millibars
constexpr double feet_per_millibar = 34;

// The selection and the setting stay within their ranges, so each digit is 0 to 9.
uint8_t digit_of(int32_t d) { return static_cast<uint8_t>(d); }

void set_altitude_digits() {
    alt_drum_10000 = digit_of(ten_thousands(alert_selected_altitude));
    alt_drum_1000 = digit_of(digit_thousands(alert_selected_altitude));
    alt_drum_100 = digit_of(digit_hundreds(alert_selected_altitude));
}

void set_baro_digits() {
    baro_drum_1000 = digit_of(digit_thousands(alert_baro_mb));
    baro_drum_100 = digit_of(digit_hundreds(alert_baro_mb));
    baro_drum_10 = digit_of(digit_tens(alert_baro_mb));
    baro_drum_1 = digit_of(digit_units(alert_baro_mb));
}

// Truncated toward zero and held within the 32-bit range; not a number reads 0.
int32_t truncated(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

void set_baro_correction() { alert_baro_correction = truncated((alert_baro_mb - setting_mb.var_value.n) * feet_per_millibar); }

// ================================================================ alt_alert

namespace lamp {

constexpr FAILURE_RECORD not_drawn_on_panel_failure[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
                                                         {FAIL_NONE, 0}};
constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8336, {0, 0}, IMAGE_USE_TRANSPARENCY),                    // 0 background
    static_image(8337, {0, 0}, lamp_flags, not_drawn_on_panel_failure),  // 1 lamp, dim
    static_image(8338, {0, 0}, lamp_flags, not_drawn_on_panel_failure),    // 2 lamp, bright
};

ElementChain chain{images};

constexpr Lamp alert_lamp = {1, 2};
// At TEST a lit lamp keeps whatever it showed; the lamp test needs power and the switch at TEST.
constexpr LampRule alert_lamp_rule{.test_needs_power = true, .keep_dark_at_test = true, .test_needs_test_position = true};

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

constexpr uint32_t random_range = 50;  // hundreds of feet above the present altitude
constexpr double feet_per_step = 100;
constexpr double band_near = 300, band_far = 900;  // feet from the alert altitude, both excluded
constexpr uint8_t count_limit = 255;

// The selection is worked out signed and clamped before it is stored, so that
// an aircraft below sea level selects 500 feet rather than wrapping round.
void initialise() {
    alert_baro_mb = static_cast<uint16_t>(std::clamp(truncated(setting_mb.var_value.n), lowest_baro, highest_baro));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const uint32_t r = static_cast<uint32_t>(std::rand()) % random_range;
    const double hundreds = std::trunc(std::trunc(altitude.var_value.n + feet_per_step * r) / feet_per_step);
    const double selection = std::clamp(hundreds * feet_per_step, static_cast<double>(lowest_selection),
                                        static_cast<double>(highest_selection));
    alert_selected_altitude = static_cast<uint32_t>(std::isnan(selection) ? lowest_selection : selection);
    set_baro_correction();
    alert_initialised = 1;
}

bool in_band(double a) {
    const double above = a - alert_altitude;
    return (above > band_near && above < band_far) || (-above > band_near && -above < band_far);
}

void frame() {
    lookup_var(&altitude);
    lookup_var(&setting_mb);
    if (!alert_initialised) initialise();
    const int64_t sum = int64_t{alert_selected_altitude} + alert_baro_correction;
    alert_altitude = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));

    ELEMENT_HEADER* root = chain.root();
    const bool lit = in_band(altitude.var_value.n);
    show_lamp(root, alert_lamp, lit, either_bus_powered(), alert_lamp_rule);
    if (!lit || !either_bus_powered())
        alert_count = 0;
    else if (alert_count < count_limit)
        ++alert_count;
    if (alert_count == 1) play_when_enabled(alt_alert);
}

constexpr Sound gauge_sounds[] = {alt_alert};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

}  // namespace lamp

// ================================================================ alt_alert_cont

namespace controller {

double SIM_CALL altitude_10000_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL altitude_1000_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL altitude_100_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL baro_1000_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL baro_100_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL baro_10_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL baro_1_value(ELEMENT_MOVING_IMAGE*);
int32_t SIM_CALL altitude_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL altitude_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL baro_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL baro_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// A drum's strip holds the ten digits; its value is the digit shown.
constexpr double first_digit = 0, last_digit = 9;
constexpr uint32_t plain = 0;
constexpr uint32_t lit = IMAGE_HIDDEN;  // the lit set shows once the first frame finds the panel lit

ELEMENT_MOVING_IMAGE drum(uint32_t strip, PIXPOINT at, uint32_t flags, MOVING_IMAGE_UPDATE_CALLBACK value) {
    return vertical_drum(strip, at, flags, first_digit, last_digit, value);
}

ELEMENT_STATIC_IMAGE face = static_image(20531, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE lit_face = static_image(20532, {19, 1}, IMAGE_USE_TRANSPARENCY | lit);
ELEMENT_MOVING_IMAGE drums[] = {
    drum(20535, {82, 8}, plain, altitude_10000_value),  // 2
    drum(20533, {94, 8}, plain, altitude_1000_value),   // 3
    drum(20533, {107, 8}, plain, altitude_100_value),   // 4
    drum(20541, {82, 8}, lit, altitude_10000_value),    // 5
    drum(20539, {94, 8}, lit, altitude_1000_value),     // 6
    drum(20539, {107, 8}, lit, altitude_100_value),     // 7
    drum(20537, {26, 7}, plain, baro_1000_value),       // 8
    drum(20537, {39, 7}, plain, baro_100_value),       // 9
    drum(20537, {50, 7}, plain, baro_10_value),        // 10
    drum(20537, {62, 7}, plain, baro_1_value),         // 11
    drum(20543, {26, 7}, lit, baro_1000_value),        // 12
    drum(20543, {39, 7}, lit, baro_100_value),         // 13
    drum(20543, {50, 7}, lit, baro_10_value),          // 14
    drum(20543, {62, 7}, lit, baro_1_value),              // 15
};

ElementChain chain{
    face,      lit_face,  drums,
};

constexpr uint32_t lit_set[] = {1, 5, 6, 7, 12, 13, 14, 15};
constexpr uint32_t plain_set[] = {2, 3, 4, 8, 9, 10, 11};

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({119, 25, 19, 40}, CURSOR_DOWNARROW, knob_flags, altitude_down),
    mouse_area({138, 25, 19, 40}, CURSOR_UPARROW, knob_flags, altitude_up),
    mouse_area({0, 25, 19, 40}, CURSOR_DOWNARROW, knob_flags, baro_down),
    mouse_area({19, 25, 19, 40}, CURSOR_UPARROW, knob_flags, baro_up),
    mouse_end(),
};

// ---------------------------------------------------------------- per frame

void frame() {
    if (!controller_started) {
        set_altitude_digits();
        set_baro_digits();
        controller_started = 1;
    }
    const bool lit_panel = panel_lit(shared.panel_lights_main);
    for (uint32_t i : lit_set) show_element_if(chain.root(), i, lit_panel);
    for (uint32_t i : plain_set) show_element_if(chain.root(), i, !lit_panel);
}

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- element values

double SIM_CALL altitude_10000_value(ELEMENT_MOVING_IMAGE*) { return alt_drum_10000; }
double SIM_CALL altitude_1000_value(ELEMENT_MOVING_IMAGE*) { return alt_drum_1000; }
double SIM_CALL altitude_100_value(ELEMENT_MOVING_IMAGE*) { return alt_drum_100; }
double SIM_CALL baro_1000_value(ELEMENT_MOVING_IMAGE*) { return baro_drum_1000; }
double SIM_CALL baro_100_value(ELEMENT_MOVING_IMAGE*) { return baro_drum_100; }
double SIM_CALL baro_10_value(ELEMENT_MOVING_IMAGE*) { return baro_drum_10; }
double SIM_CALL baro_1_value(ELEMENT_MOVING_IMAGE*) { return baro_drum_1; }

// ---------------------------------------------------------------- mouse handlers

constexpr int32_t small_altitude_step = 100, large_altitude_step = 1000;
constexpr int32_t small_baro_step = 1, large_baro_step = 10;

// The knob step of a single click (left small, right large); repeats do nothing.
int32_t click_step(uint32_t flags, int32_t small, int32_t large) {
    return flags == MOUSE_LEFTSINGLE ? small : flags == MOUSE_RIGHTSINGLE ? large : 0;
}

// A knob turned down stops at its lowest value, turned up at its highest; each
// direction has only its own stop, so a value still below the range (the lamp
// has not set it yet) counts up from where it is.
int32_t knob_step(int32_t value, int32_t direction, int32_t step, int32_t lowest, int32_t highest) {
    return direction < 0 ? std::max(value - step, lowest) : std::min(value + step, highest);
}

void move_selection(uint32_t flags, int32_t direction) {
    const int32_t step = click_step(flags, small_altitude_step, large_altitude_step);
    if (step == 0) return;
    alert_selected_altitude = static_cast<uint32_t>(knob_step(static_cast<int32_t>(alert_selected_altitude), direction,
                                                              step, lowest_selection, highest_selection));
    set_altitude_digits();
}

void move_baro(uint32_t flags, int32_t direction) {
    const int32_t step = click_step(flags, small_baro_step, large_baro_step);
    if (step == 0) return;
    alert_baro_mb = static_cast<uint16_t>(knob_step(alert_baro_mb, direction, step, lowest_baro, highest_baro));
    set_baro_digits();
    lookup_var(&setting_mb);
    set_baro_correction();
}

int32_t SIM_CALL altitude_down(PIXPOINT*, uint32_t flags) {
    move_selection(flags, -1);
    return 0;
}

int32_t SIM_CALL altitude_up(PIXPOINT*, uint32_t flags) {
    move_selection(flags, 1);
    return 0;
}

int32_t SIM_CALL baro_down(PIXPOINT*, uint32_t flags) {
    move_baro(flags, -1);
    return 0;
}

int32_t SIM_CALL baro_up(PIXPOINT*, uint32_t flags) {
    move_baro(flags, 1);
    return 0;
}

}  // namespace controller

}  // namespace

GAUGEHDR alt_alert_gauge = gauge_header<lamp::chain>("alt_alert", lamp::mouse, &lamp::callback);
GAUGEHDR alt_alert_cont_gauge =
    gauge_header<controller::chain>("alt_alert_cont", controller::mouse, &controller::callback);

}  // namespace vexal
