// The radio magnetic indicator: a compass card turned by the heading, a
// single-bar and a double-bar bearing pointer, each switched between the ADF
// and a VOR receiver by its knob, their warning flags and the HDG flag, and
// the DME-1 and DME-2 distance drums behind their shutters.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

double SIM_CALL card_rotation(ELEMENT_SPRITE*);
double SIM_CALL double_bar_angle(ELEMENT_NEEDLE*);
double SIM_CALL single_bar_angle(ELEMENT_NEEDLE*);
double SIM_CALL left_selector_position(ELEMENT_ICON*);
double SIM_CALL right_selector_position(ELEMENT_ICON*);
template <int Receiver, int Digit>
double SIM_CALL dme_digit(ELEMENT_MOVING_IMAGE*);
template <int Receiver>
double SIM_CALL dme_shutter_position(ELEMENT_MOVING_IMAGE*);
int32_t SIM_CALL right_knob(PIXPOINT*, uint32_t);
int32_t SIM_CALL left_knob(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// The simulator's failure keys these instruments listen to.
constexpr uint32_t heading_gyro_failure = 11;
constexpr uint32_t nav1_failure = 14;
constexpr uint32_t nav2_failure = 15;

constexpr FAILURE_RECORD heading_failures[] = {{heading_gyro_failure, FAIL_ACTION_FREEZE},
                                               {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE},
                                               {FAIL_NONE, 0}};
constexpr FAILURE_RECORD nav1_failures[] = {{nav1_failure, FAIL_ACTION_FREEZE}, {FAIL_NONE, 0}};
constexpr FAILURE_RECORD nav2_failures[] = {{nav2_failure, FAIL_ACTION_FREEZE}, {FAIL_NONE, 0}};

constexpr uint32_t lit = IMAGE_USE_LUMINOUS;
constexpr uint32_t drum_flags = lit | IMAGE_USE_ERASE;
constexpr uint32_t overlay = lit | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t pointer_flags = overlay | IMAGE_BILINEAR_COLOR;
constexpr uint32_t unlit_knob = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

constexpr PIXPOINT card_centre = {130, 176};
constexpr double card_texture_scale = 1.06;
constexpr double pointer_degrees_per_tick = 2;
// The digit strips hold a dash above 0..9; the shutter strip runs from open to closed.
constexpr double dash = -1;
constexpr double last_digit = 9;
constexpr double shutter_from = 1;
constexpr double shutter_to = 10;

enum Digit { hundreds, tens, units, tenths };
enum Receiver { dme_1, dme_2 };

ELEMENT_STATIC_IMAGE background = static_image(4192, {0, 0}, lit | IMAGE_USE_TRANSPARENCY);
ELEMENT_SPRITE card = sprite(4193, {32, 78}, lit | IMAGE_BILINEAR_COLOR, card_centre,
                             {card_texture_scale, card_texture_scale}, {}, {}, {.value = card_rotation, .scale = 1.0},
                             heading_failures);
ELEMENT_NEEDLE double_bar = needle(4196, {77, 13}, card_centre, pointer_flags, {.value = double_bar_angle}, {},
                                   pointer_degrees_per_tick, heading_failures);
ELEMENT_NEEDLE single_bar = needle(4195, {76, 8}, card_centre, pointer_flags, {.value = single_bar_angle}, {},
                                   pointer_degrees_per_tick, heading_failures);
ELEMENT_STATIC_IMAGE left_knob_lit = static_image(4197, {0, 249}, overlay);
ELEMENT_STATIC_IMAGE right_knob_lit = static_image(4198, {188, 247}, overlay);
ELEMENT_STATIC_IMAGE left_knob_unlit = static_image(4197, {0, 249}, unlit_knob);
ELEMENT_STATIC_IMAGE right_knob_unlit = static_image(4198, {188, 247}, unlit_knob);
ELEMENT_ICON left_pointer = icon(4199, {22, 207}, overlay, 2, left_selector_position);
ELEMENT_ICON right_pointer = icon(4201, {157, 208}, overlay, 2, right_selector_position);
ELEMENT_MOVING_IMAGE dme1_tenths = vertical_drum(4205, {98, 37}, drum_flags, dash, last_digit,
                                                 dme_digit<dme_1, tenths>, nav1_failures);
ELEMENT_MOVING_IMAGE dme1_units = vertical_drum(4203, {75, 37}, drum_flags, dash, last_digit,
                                                dme_digit<dme_1, units>, nav1_failures);
ELEMENT_MOVING_IMAGE dme1_tens = vertical_drum(4203, {54, 37}, drum_flags, dash, last_digit,
                                               dme_digit<dme_1, tens>, nav1_failures);
ELEMENT_MOVING_IMAGE dme1_hundreds = vertical_drum(4203, {34, 37}, drum_flags, dash, last_digit,
                                                   dme_digit<dme_1, hundreds>, nav1_failures);
ELEMENT_MOVING_IMAGE dme2_tenths = vertical_drum(4205, {209, 37}, drum_flags, dash, last_digit,
                                                 dme_digit<dme_2, tenths>, nav2_failures);
ELEMENT_MOVING_IMAGE dme2_units = vertical_drum(4203, {188, 37}, drum_flags, dash, last_digit,
                                                dme_digit<dme_2, units>, nav2_failures);
ELEMENT_MOVING_IMAGE dme2_tens = vertical_drum(4203, {167, 37}, drum_flags, dash, last_digit,
                                               dme_digit<dme_2, tens>, nav2_failures);
ELEMENT_MOVING_IMAGE dme2_hundreds = vertical_drum(4203, {145, 37}, drum_flags, dash, last_digit,
                                                   dme_digit<dme_2, hundreds>, nav2_failures);
ELEMENT_STATIC_IMAGE lubber_marks = static_image(4210, {33, 75}, lit | IMAGE_USE_TRANSPARENCY);
ELEMENT_MOVING_IMAGE dme1_shutter_strip = vertical_drum(4208, {31, 27}, overlay, shutter_from, shutter_to,
                                                        dme_shutter_position<dme_1>);
ELEMENT_MOVING_IMAGE dme2_shutter_strip = vertical_drum(4208, {144, 27}, overlay, shutter_from, shutter_to,
                                                        dme_shutter_position<dme_2>);
ELEMENT_STATIC_IMAGE double_bar_flag_image = static_image(4211, {174, 86}, overlay);
ELEMENT_STATIC_IMAGE single_bar_flag_image = static_image(4212, {37, 83}, overlay);
ELEMENT_STATIC_IMAGE heading_flag_image = static_image(4213, {79, 75}, overlay);

ElementChain chain{
    background,  // 0
    card,        // 1
    double_bar,  // 2
    single_bar,  // 3
    left_knob_lit,  // 4
    right_knob_lit,  // 5
    left_knob_unlit,  // 6
    right_knob_unlit,  // 7
    left_pointer,  // 8
    right_pointer,  // 9
    dme1_tenths,  // 10
    dme1_units,  // 11
    dme1_tens,   // 12
    dme1_hundreds,  // 13
    dme2_tenths,  // 14
    dme2_units,  // 15
    dme2_tens,   // 16
    dme2_hundreds,  // 17
    lubber_marks,  // 18
    dme1_shutter_strip,  // 19
    dme2_shutter_strip,  // 20
    double_bar_flag_image,  // 21
    single_bar_flag_image,  // 22
    heading_flag_image,  // 23
};

constexpr uint32_t left_knob_lit_index = 4;
constexpr uint32_t right_knob_lit_index = 5;
constexpr uint32_t left_knob_unlit_index = 6;
constexpr uint32_t right_knob_unlit_index = 7;
constexpr uint32_t double_bar_flag = 21;
constexpr uint32_t single_bar_flag = 22;
constexpr uint32_t heading_flag = 23;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({197, 240, 55, 61}, CURSOR_HAND, MOUSE_LEFTSINGLE, right_knob),
    mouse_area({0, 245, 56, 56}, CURSOR_HAND, MOUSE_LEFTSINGLE, left_knob),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Knob positions.
constexpr int32_t selector_adf = 0;
constexpr int32_t selector_vor = 1;
// The ADF mode selector at ADF.
constexpr uint8_t adf_mode_adf = 2;

// Test timers at these values mean no test runs.
constexpr uint16_t dme_test_idle = 270;
constexpr uint8_t vor_test_idle = 16;
constexpr uint8_t adf_test_idle = 18;

// Bus voltages above these power the instrument and the DME readouts.
constexpr uint8_t instrument_bus_volts = 20;
constexpr uint8_t dme_bus_volts = 23;

// Shutter travel: 0 open, 10 closed, two a frame.
constexpr uint8_t shutter_step = 2;
constexpr uint8_t shutter_closing_limit = 9;  // closes while below it
constexpr uint8_t shutter_opening_limit = 1;  // opens while above it

// Pointer angles: the needle bitmaps point right at 0, so relative bearing b is b - 90.
constexpr double bearing_to_angle = 90;
constexpr double ils_angle = 0;           // relative bearing 90, the ILS position
constexpr double vor_test_angle = 90;     // relative bearing 180
constexpr double adf_test_angle = 225;    // relative bearing 315

int32_t rmi_left_selector = selector_vor;   // works the single-bar pointer
int32_t rmi_right_selector = selector_vor;  // works the double-bar pointer
double rmi_card_heading = 0.0;              // heading the card shows, degrees; set at install
double rmi_single_angle = 0.0;              // single-bar pointer angle, degrees
double rmi_double_angle = 0.0;              // double-bar pointer angle, degrees
double dme_digits[2][4] = {};               // by receiver: hundreds, tens, units, tenths; -1 shows a dash
uint8_t dme_shutter[2] = {10, 10};          // by receiver: 0 open .. 10 closed

MODULE_VAR plane_heading{.id = PLANE_HEADING};
MODULE_VAR adf_needle{.id = ADF_NEEDLE};
MODULE_VAR adf_signal{.id = ADF_SIGNAL};
MODULE_VAR nav1_bearing{.id = NAV1_RELATIVE_BEARING};
MODULE_VAR nav2_bearing{.id = NAV2_RELATIVE_BEARING};
MODULE_VAR nav1_signal{.id = NAV1_SIGNAL};
MODULE_VAR nav2_signal{.id = NAV2_SIGNAL};
MODULE_VAR nav1_distance{.id = NAV1_DME_DISTANCE};
MODULE_VAR nav2_distance{.id = NAV2_DME_DISTANCE};

bool powered() { return either_bus_above(instrument_bus_volts); }

bool dme_powered() { return either_bus_above(dme_bus_volts); }

// ---------------------------------------------------------------- DME readouts

// Added before each digit is truncated, so that a distance stored just below
// its decimal value (999.9 as 999.89999...) shows its own digits.
constexpr double digit_nudge = 1e-9;

// One drum digit, truncated.
double drum_digit(double scaled) { return std::clamp(std::trunc(scaled + digit_nudge), 0.0, last_digit); }

void set_all(double (&digits)[4], double value) { std::fill(std::begin(digits), std::end(digits), value); }

struct DmeReceiver {
    uint8_t power;
    uint16_t test_timer;
    double signal;
    double distance;
};

void update_dme_digits(const DmeReceiver& r, double (&digits)[4]) {
    if (!dme_powered() || r.power == 0) {
        set_all(digits, dash);
    } else if (r.test_timer < dme_test_idle) {
        set_all(digits, 0);
    } else if (r.signal <= 0 || !(r.distance >= 0) || !std::isfinite(r.distance)) {
        // No station, no distance, or one that is not a number: dashes.
        set_all(digits, dash);
    } else {
        const double d = r.distance;
        // The hundreds keep every hundred of a longer distance; the drum's
        // range stops what it draws at its 9.
        digits[hundreds] = std::trunc(d / 100 + digit_nudge);
        digits[tens] = drum_digit((d / 100 - std::trunc(std::trunc(d) / 100)) * 10);
        digits[units] = drum_digit((d / 10 - std::trunc(d / 10)) * 10);
        digits[tenths] = drum_digit((d - std::trunc(d)) * 10);
    }
}

void update_dme_shutter(const DmeReceiver& r, uint8_t& shutter) {
    const bool closes = !dme_powered() || (r.signal == 0 && r.test_timer >= dme_test_idle);
    if (closes) {
        if (shutter < shutter_closing_limit) shutter += shutter_step;
    } else if (shutter > shutter_opening_limit) {
        shutter -= shutter_step;
    }
}

void frame() {
    lookup_var(&plane_heading);
    lookup_var(&adf_needle);
    lookup_var(&adf_signal);
    lookup_var(&nav1_bearing);
    lookup_var(&nav2_bearing);
    lookup_var(&nav1_signal);
    lookup_var(&nav2_signal);
    lookup_var(&nav1_distance);
    lookup_var(&nav2_distance);

    const DmeReceiver dme1{shared.nav1_power, shared.dme1_test_timer, nav1_signal.var_value.n, nav1_distance.var_value.n};
    const DmeReceiver dme2{shared.nav2_power, shared.dme2_test_timer, nav2_signal.var_value.n, nav2_distance.var_value.n};
    update_dme_digits(dme1, dme_digits[dme_1]);
    update_dme_shutter(dme1, dme_shutter[dme_1]);
    update_dme_digits(dme2, dme_digits[dme_2]);
    update_dme_shutter(dme2, dme_shutter[dme_2]);

    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, left_knob_lit_index, rmi_left_selector == selector_vor);
    show_element_if(root, right_knob_lit_index, rmi_right_selector == selector_vor);
    hide_element(root, left_knob_unlit_index);
    hide_element(root, right_knob_unlit_index);

    const bool on = powered();
    show_element_if(root, double_bar_flag, !(on && rmi_right_selector == selector_vor));
    const bool single_bar_valid = (rmi_left_selector == selector_vor && nav1_signal.var_value.n > 0) ||
                                  (rmi_left_selector == selector_adf && adf_signal.var_value.n > 0);
    show_element_if(root, single_bar_flag, !(on && single_bar_valid));

    if (on) rmi_card_heading = plane_heading.var_value.n;
    show_element_if(root, heading_flag, !on);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            load_sound(double_click);
            lookup_var(&plane_heading);
            rmi_card_heading = std::trunc(plane_heading.var_value.n);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            unload_sound(double_click);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

// Whole degrees as an unsigned 16-bit number; a heading that is not a number turns the card to 0.
double SIM_CALL card_rotation(ELEMENT_SPRITE*) {
    if (!std::isfinite(rmi_card_heading)) return 0;
    const double whole = std::clamp(std::trunc(rmi_card_heading), -65536.0, 65536.0);
    return static_cast<uint16_t>(static_cast<int32_t>(whole));
}

// A VOR pointer: the ILS position on a localizer frequency, the test bearing
// during the VOR test, else the station's bearing while one is received.
void point_at_vor(double& angle, int32_t is_ils, uint8_t vor_test_timer, const MODULE_VAR& signal,
                  const MODULE_VAR& bearing) {
    if (is_ils != 0 && vor_test_timer == vor_test_idle)
        angle = ils_angle;
    else if (vor_test_timer < vor_test_idle)
        angle = vor_test_angle;
    else if (signal.var_value.n > 0)
        angle = bearing.var_value.n - bearing_to_angle;
}

double SIM_CALL single_bar_angle(ELEMENT_NEEDLE*) {
    if (!powered()) return rmi_single_angle;
    if (rmi_left_selector == selector_adf) {
        if (shared.adf1_mode == adf_mode_adf && adf_signal.var_value.n > 0)
            rmi_single_angle = shared.adf1_test_timer < adf_test_idle ? adf_test_angle
                                                                      : adf_needle.var_value.n - bearing_to_angle;
    } else {
        point_at_vor(rmi_single_angle, shared.nav1_is_ils, shared.nav1_vor_test_timer, nav1_signal, nav1_bearing);
    }
    return rmi_single_angle;
}

// The double-bar pointer takes no power: at ADF it follows the needle always.
double SIM_CALL double_bar_angle(ELEMENT_NEEDLE*) {
    if (rmi_right_selector == selector_adf)
        rmi_double_angle = adf_needle.var_value.n - bearing_to_angle;
    else
        point_at_vor(rmi_double_angle, shared.nav2_is_ils, shared.nav2_vor_test_timer, nav2_signal, nav2_bearing);
    return rmi_double_angle;
}

double SIM_CALL left_selector_position(ELEMENT_ICON*) { return rmi_left_selector; }
double SIM_CALL right_selector_position(ELEMENT_ICON*) { return rmi_right_selector; }

template <int Receiver, int Digit>
double SIM_CALL dme_digit(ELEMENT_MOVING_IMAGE*) {
    return dme_digits[Receiver][Digit];
}

template <int Receiver>
double SIM_CALL dme_shutter_position(ELEMENT_MOVING_IMAGE*) {
    return dme_shutter[Receiver];
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL right_knob(PIXPOINT*, uint32_t) {
    rmi_right_selector = 1 - rmi_right_selector;
    play_sound(double_click, 0);
    return 0;
}

int32_t SIM_CALL left_knob(PIXPOINT*, uint32_t) {
    rmi_left_selector = 1 - rmi_left_selector;
    play_sound(double_click, 0);
    return 0;
}

}  // namespace

GAUGEHDR rmi_gauge = gauge_header<chain>("rmi", mouse, callback);

}  // namespace vexal
