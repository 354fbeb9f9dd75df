// The HF radio panel: a frequency window of 2.000 to 29.999 MHz that the
// gauge keeps itself (the simulator has no HF radio), a mode selector
// (OFF, USB, LSB, AM) and an RF SENS knob that does nothing.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// These callbacks and the handlers below are declared early because the element and mouse tables
// take their addresses before the definitions.
double SIM_CALL mhz_tens(ELEMENT_MOVING_IMAGE*);
double SIM_CALL mhz_units(ELEMENT_MOVING_IMAGE*);
// The three decimals by place: 0 tenths, 1 hundredths, 2 thousandths.
template <int D>
double SIM_CALL decimal_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL mode_position(ELEMENT_ICON*);

int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL mhz_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL mhz_up(PIXPOINT*, uint32_t);
template <int D>
int32_t SIM_CALL decimal_down(PIXPOINT*, uint32_t);
template <int D>
int32_t SIM_CALL decimal_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL rf_sens(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT;

constexpr uint32_t digit_strip = 20658;
constexpr int32_t digit_y = 18;
constexpr double digit_first = 0, digit_last = 9;

// Builds one drum of the window. All ten share the strip, the height and the 0 to 9 range, and
// differ only in x, flags and callback.
constexpr ELEMENT_MOVING_IMAGE digit(int32_t x, uint32_t flags, MOVING_IMAGE_UPDATE_CALLBACK value) {
    return vertical_drum(digit_strip, {x, digit_y}, flags, digit_first, digit_last, value);
}

ELEMENT_STATIC_IMAGE legends = static_image(20656, {0, 0}, T);
ELEMENT_STATIC_IMAGE lit_legends = static_image(20657, {0, 0}, T | E | B);
// The window reads tens, units, point, three decimals. The unlit digits and the mode
// icon draw with transparency and erase, as the transponder's do.
ELEMENT_MOVING_IMAGE unlit_digits[] = {
    digit(99, T | E, mhz_tens),   digit(117, T | E, mhz_units),
    digit(146, T | E, decimal_value<0>),    digit(167, T | E, decimal_value<1>),
    digit(186, T | E, decimal_value<2>),
};
// The same five positions and callbacks as the unlit set, with the bright flag added. Since the
// two sets overlap exactly, frame must show only one of them at a time.
ELEMENT_MOVING_IMAGE lit_digits[] = {
    digit(99, T | E | B, mhz_tens),   digit(117, T | E | B, mhz_units),
    digit(146, T | E | B, decimal_value<0>),   digit(167, T | E | B, decimal_value<1>),
    digit(186, T | E | B, decimal_value<2>),
};
ELEMENT_ICON mode_selector = icon(20662, {30, 80}, T | E, 4, mode_position);

ElementChain chain{
    legends,           // 0
    lit_legends,       // 1
    unlit_digits,      // 2-6
    lit_digits,        // 7-11
    mode_selector,     // 12
};

constexpr uint32_t lit_legends_index = 1;
// These follow the numbering in the chain above. Adding an element before the digits shifts both
// starts, and frame would then switch the wrong elements.
constexpr uint32_t first_unlit_digit = 2, first_lit_digit = 7, digit_count = 5;

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// Each knob is two touching areas, the left half stepping down and the right half up: the MHz
// knob's halves meet at x = 48. The frequency knobs also repeat while the button is held, but the
// mode selector moves one step per click.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({25, 81, 28, 51}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, mode_down),
    mouse_area({53, 81, 28, 51}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, mode_up),
    mouse_area({22, 0, 26, 50}, CURSOR_DOWNARROW, knob_flags, mhz_down),
    mouse_area({48, 0, 26, 50}, CURSOR_UPARROW, knob_flags, mhz_up),
    mouse_area({104, 79, 26, 50}, CURSOR_DOWNARROW, knob_flags, decimal_down<0>),
    mouse_area({130, 79, 26, 50}, CURSOR_UPARROW, knob_flags, decimal_up<0>),
    mouse_area({193, 79, 26, 50}, CURSOR_DOWNARROW, knob_flags, decimal_down<1>),
    mouse_area({219, 79, 26, 50}, CURSOR_UPARROW, knob_flags, decimal_up<1>),
    mouse_area({208, 0, 26, 50}, CURSOR_DOWNARROW, knob_flags, decimal_down<2>),
    mouse_area({234, 0, 26, 50}, CURSOR_UPARROW, knob_flags, decimal_up<2>),
    mouse_area({258, 75, 18, 35}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, rf_sens),
    mouse_area({276, 75, 18, 35}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, rf_sens),
    mouse_end(),
};

// ---------------------------------------------------------------- state

constexpr uint8_t mode_last = 3;  // 0 OFF, 1 USB, 2 LSB, 3 AM
constexpr uint8_t lowest_mhz = 2, highest_mhz = 29;
constexpr uint8_t decimal_last = 9;

uint8_t hf_mode = 0;
// The starting value must agree with the two digits below, 10 with 1 and 0, because the digits are
// recomputed only when the MHz knob is turned.
uint8_t hf_mhz = 10;            // whole MHz, 2..29
uint8_t hf_mhz_tens = 1;        // digits of hf_mhz shown in the window
uint8_t hf_mhz_units = 0;
uint8_t hf_tenths = 0;          // the three decimals, 0..9 each
uint8_t hf_hundredths = 0;
uint8_t hf_thousandths = 0;
// Lets the decimal templates reach their digit by place number, so one body serves all three. The
// order must match the places used in the element and mouse tables.
uint8_t* const decimals[] = {&hf_tenths, &hf_hundredths, &hf_thousandths};

// Chooses between the lit and unlit digits from the panel lighting. The plain legends and the mode
// selector are left alone and stay visible in both cases.
void frame() {
    ELEMENT_HEADER* root = chain.root();
    const bool lit = panel_lit(shared.panel_lights_main);
    show_element_if(root, lit_legends_index, lit);
    for (uint32_t i = 0; i < digit_count; ++i) {
        show_element_if(root, first_unlit_digit + i, !lit);
        show_element_if(root, first_lit_digit + i, lit);
    }
}

// The window's two MHz digits follow every turn of the MHz knob, also at its stops.
void show_mhz() {
    // Splits the whole MHz for the drums: 29 gives 2 and 9, while 2 gives 0 and 2, so a leading
    // zero is shown.
    hf_mhz_tens = static_cast<uint8_t>(digit_tens(hf_mhz));
    hf_mhz_units = static_cast<uint8_t>(digit_units(hf_mhz));
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {rotary_click};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    // Hands over frame together with the pre-draw service it belongs to, and the list of sounds
    // this gauge uses.
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL mhz_tens(ELEMENT_MOVING_IMAGE*) { return hf_mhz_tens; }
double SIM_CALL mhz_units(ELEMENT_MOVING_IMAGE*) { return hf_mhz_units; }
template <int D>
double SIM_CALL decimal_value(ELEMENT_MOVING_IMAGE*) {
    return *decimals[D];
}
// The mode number doubles as the icon's state, 0 to 3, matching the four states given to the icon.
// Nothing else in the gauge depends on the mode.
double SIM_CALL mode_position(ELEMENT_ICON*) { return hf_mode; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t) {
    step_switch_down(hf_mode);
    return 0;
}

int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t) {
    step_switch_up(hf_mode, mode_last);
    return 0;
}

int32_t SIM_CALL mhz_down(PIXPOINT*, uint32_t) {
    // The step comes before show_mhz; the other way round, the window would lag one click behind
    // the number.
    step_switch_down(hf_mhz, lowest_mhz);
    show_mhz();
    return 0;
}

int32_t SIM_CALL mhz_up(PIXPOINT*, uint32_t) {
    // The upper stop of 29 together with decimals of 9, 9 and 9 gives the highest frequency,
    // 29.999.
    step_switch_up(hf_mhz, highest_mhz);
    show_mhz();
    return 0;
}

template <int D>
int32_t SIM_CALL decimal_down(PIXPOINT*, uint32_t) {
    // Each decimal is a wheel of its own: turning it changes neither its neighbours nor the whole
    // MHz, so there is no carry between digits.
    step_wheel_down(*decimals[D], decimal_last);
    return 0;
}

template <int D>
int32_t SIM_CALL decimal_up(PIXPOINT*, uint32_t) {
    step_wheel_up(*decimals[D], decimal_last);
    return 0;
}

// RF SENS turns without effect.
int32_t SIM_CALL rf_sens(PIXPOINT*, uint32_t) { return 0; }

}  // namespace

// Joins the element chain, the mouse table and the callback into the gauge. It is outside the
// unnamed namespace so that other source files can refer to it.
GAUGEHDR hf_gauge = gauge_header<chain>("hf", mouse, callback);

}  // namespace vexal
