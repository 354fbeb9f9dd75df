// The ATC transponder panel: a four-digit code window tuned by two
// concentric knobs through the simulator's transponder events, the mode and
// A/B/C/D selectors, ATC TR and ALT RPTG switches, a TEST button and the
// green reply light that flickers while the aircraft is above 300 of radio
// height.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// Shows the simulator's transponder code and tracks the panel's switches. Knob clicks go to the
// simulator as events, and the code comes back through a variable that each digit drum carries, so
// no copy of the code is kept here. Install chooses the starting switch positions, and frame then
// decides before each draw which legends, digits and light are visible. The mode and test
// positions feed into frame, while the A/B/C/D, ATC TR and ALT RPTG positions reach only their
// icons.
double SIM_CALL code_thousands(ELEMENT_MOVING_IMAGE*);
double SIM_CALL code_hundreds(ELEMENT_MOVING_IMAGE*);
double SIM_CALL code_tens(ELEMENT_MOVING_IMAGE*);
double SIM_CALL code_units(ELEMENT_MOVING_IMAGE*);
double SIM_CALL mode_position(ELEMENT_ICON*);
double SIM_CALL abcd_position(ELEMENT_ICON*);
double SIM_CALL atc_tr_position(ELEMENT_ICON*);
double SIM_CALL test_position(ELEMENT_ICON*);
double SIM_CALL alt_rptg_position(ELEMENT_ICON*);

int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL abcd_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL abcd_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL atc_tr(PIXPOINT*, uint32_t);
int32_t SIM_CALL test(PIXPOINT*, uint32_t);
int32_t SIM_CALL alt_rptg_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL alt_rptg_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT;

constexpr int32_t code_digit_y = 22;
constexpr double digit_first = 0, digit_last = 9;

// A code digit: the panel system reads TRANSPONDER_CODE into the element
// before its value function picks the digit's nibble.
constexpr ELEMENT_MOVING_IMAGE code_digit(uint32_t strip, int32_t x, uint32_t flags, MOVING_IMAGE_UPDATE_CALLBACK value) {
    ELEMENT_MOVING_IMAGE m = vertical_drum(strip, {x, code_digit_y}, flags, digit_first, digit_last, value);
    // The variable sits on the y axis because code_digit_of reads it from m.y; without this id the
    // value functions would have no transponder code to decode.
    m.y.source_var.id = TRANSPONDER_CODE;
    return m;
}

ELEMENT_STATIC_IMAGE background = static_image(20512, {0, 0}, T);
ELEMENT_STATIC_IMAGE legends = static_image(20513, {0, 0}, T | E | B);
ELEMENT_STATIC_IMAGE code_window = static_image(20514, {98, 11}, E | B);
ELEMENT_MOVING_IMAGE unlit_digits[] = {
    code_digit(12327, 102, T | E, code_thousands),
    code_digit(12329, 115, T | E, code_hundreds),
    code_digit(12327, 127, T | E, code_tens),
    code_digit(12327, 141, T | E, code_units),
};
// Same strips, places and value functions as the unlit set, plus the bright flag. A change to one
// set must be made in the other, or the digits jump when the lights are switched.
ELEMENT_MOVING_IMAGE lit_digits[] = {
    code_digit(12327, 102, T | E | B, code_thousands),
    code_digit(12329, 115, T | E | B, code_hundreds),
    code_digit(12327, 127, T | E | B, code_tens),
    code_digit(12327, 141, T | E | B, code_units),
};
ELEMENT_ICON mode_selector = icon(20515, {15, 9}, T | E, 4, mode_position);
ELEMENT_ICON abcd_selector = icon(20519, {201, 9}, T | E, 4, abcd_position);
ELEMENT_ICON atc_tr_switch = icon(20523, {19, 99}, T | E, 2, atc_tr_position);
ELEMENT_ICON test_button = icon(20525, {125, 94}, T | E, 2, test_position);
ELEMENT_ICON alt_rptg_switch = icon(20527, {210, 101}, T | E, 3, alt_rptg_position);
ELEMENT_STATIC_IMAGE reply_light = static_image(20530, {119, 69}, T | E | B);

ElementChain chain{
    background,         // 0
    legends,            // 1
    code_window,        // 2
    unlit_digits,       // 3-6
    lit_digits,         // 7-10
    mode_selector,      // 11
    abcd_selector,      // 12
    atc_tr_switch,      // 13
    test_button,        // 14
    alt_rptg_switch,    // 15
    reply_light,        // 16
};

// These indexes follow the order of chain, with one index per array entry; adding an element
// earlier in the chain means moving every constant that points past it.
constexpr uint32_t legends_index = 1;
constexpr uint32_t code_window_index = 2;
constexpr uint32_t first_unlit_digit = 3, first_lit_digit = 7, digit_count = 4;
constexpr uint32_t reply_light_index = 16;

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// The last knob area is 47 high where the others are 57, so it ends at 51 + 47 = 98, the top of
// the alt_rptg_down area, which it would otherwise overlap between x 203 and 212.
MOUSERECT mouse[] = {
    mouse_parent(),
    // Left knob: outer ring thousands, inner part hundreds. Right knob: outer ring units, inner part tens.
    mouse_event_area({47, 51, 16, 57}, CURSOR_HAND, knob_flags, KEY_XPNDR_1000_DEC),
    mouse_event_area({63, 51, 16, 57}, CURSOR_DOWNARROW, knob_flags, KEY_XPNDR_100_DEC),
    mouse_event_area({79, 51, 16, 57}, CURSOR_UPARROW, knob_flags, KEY_XPNDR_100_INC),
    mouse_event_area({95, 51, 16, 57}, CURSOR_HAND, knob_flags, KEY_XPNDR_1000_INC),
    mouse_event_area({148, 51, 16, 57}, CURSOR_HAND, knob_flags, KEY_XPNDR_1_DEC),
    mouse_event_area({164, 51, 16, 57}, CURSOR_DOWNARROW, knob_flags, KEY_XPNDR_10_DEC),
    mouse_event_area({180, 51, 16, 57}, CURSOR_UPARROW, knob_flags, KEY_XPNDR_10_INC),
    mouse_event_area({196, 51, 16, 47}, CURSOR_HAND, knob_flags, KEY_XPNDR_1_INC),
    mouse_area({14, 10, 21, 41}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, mode_down),
    mouse_area({35, 10, 21, 41}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, mode_up),
    mouse_area({200, 10, 21, 41}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, abcd_down),
    mouse_area({221, 10, 21, 41}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, abcd_up),
    mouse_area({15, 97, 31, 23}, CURSOR_HAND, MOUSE_LEFTSINGLE, atc_tr),
    mouse_area({118, 92, 22, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE, test),
    mouse_area({203, 98, 20, 28}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, alt_rptg_down),
    mouse_area({223, 98, 20, 28}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, alt_rptg_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

constexpr uint8_t mode_off = 0, mode_stby = 1, mode_last = 3;  // OFF, STBY, ON, LO SENS
constexpr uint8_t abcd_last = 3;
constexpr uint8_t alt_rptg_on = 1, alt_rptg_last = 2;

// The code is octal: a nibble the simulator holds past 7 shows as 7.
constexpr uint32_t code_digit_max = 7;
constexpr uint32_t nibble_bits = 4, nibble_mask = 0xF;

// Reply light: the cycle runs 0..100 while above this radio height, and rests at 0 below it.
constexpr double reply_min_radio_height = 300;
constexpr uint8_t reply_cycle_last = 100;
struct Phases {
    uint8_t first, last;
};
// Both ends are inclusive, so {23, 23} is a flash of one frame. Phase 0 is in no range, which
// keeps the light dark while the cycle rests. Of the 101 phases, 36 are lit.
constexpr Phases reply_lit_phases[] = {{1, 4},   {11, 16}, {23, 23}, {31, 31}, {37, 44}, {51, 51},
                                       {59, 60}, {71, 74}, {80, 81}, {89, 94}, {99, 99}};

uint8_t xpdr_mode = mode_off;
uint8_t xpdr_abcd = 0;
int32_t xpdr_atc_tr = 0;
int32_t xpdr_test = 0;
uint8_t xpdr_alt_rptg = 0;
uint8_t xpdr_reply_phase = 0;  // reply-light cycle counter 0..100

MODULE_VAR on_ground{.id = ON_GROUND};
MODULE_VAR radio_height{.id = RADIO_HEIGHT};

bool reply_lit(uint8_t phase) {
    for (const Phases& p : reply_lit_phases)
        if (phase >= p.first && phase <= p.last) return true;
    return false;
}

void install() {
    load_sound(rotary_click);
    // The lookup must come before the test, which reads its result. In the air the panel starts in
    // STBY with ALT RPTG at 1; on the ground nothing is written, so the positions stay as they
    // are, OFF and 0 at first load.
    lookup_var(&on_ground);
    if (on_ground.var_value.n == 0) {
        xpdr_mode = mode_stby;
        xpdr_alt_rptg = alt_rptg_on;
    }
}

// Exactly one of the two sets is visible at a time, so the code still shows, unlit, with the
// lights out or the mode at OFF.
void show_digits(ELEMENT_HEADER* root, bool lit) {
    for (uint32_t i = 0; i < digit_count; ++i) {
        show_element_if(root, first_unlit_digit + i, !lit);
        show_element_if(root, first_lit_digit + i, lit);
    }
}

void frame() {
    ELEMENT_HEADER* root = chain.root();
    lookup_var(&radio_height);

    const bool lit = panel_lit(shared.panel_lights_main);
    show_element_if(root, legends_index, lit);
    // The window lighting needs both the panel lights and a mode other than OFF, whereas the
    // legends follow the panel lights alone.
    const bool window_lit = lit && xpdr_mode != mode_off;
    show_element_if(root, code_window_index, window_lit);
    show_digits(root, window_lit);

    // Power is tested first, so TEST cannot light the lamp on dead buses. In this branch and the
    // TEST branch the phase is not advanced, and the cycle picks up from the held value
    // afterwards.
    if (!either_bus_powered()) {
        hide_element(root, reply_light_index);
    } else if (xpdr_test == 1) {
        show_element(root, reply_light_index);
    } else {
        // The phase moves one step per draw: at 100 it goes to 0, then 1, a period of 101 draws. A
        // height of exactly 300 counts as below and also resets it, so a climb through 300 begins
        // the pattern at phase 1.
        if (xpdr_reply_phase >= reply_cycle_last || radio_height.var_value.n <= reply_min_radio_height)
            xpdr_reply_phase = 0;
        else
            ++xpdr_reply_phase;
        show_element_if(root, reply_light_index, reply_lit(xpdr_reply_phase));
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            install();
            break;
        case PANEL_SERVICE_PRE_DRAW:
            frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            // Pairs with the load_sound call in install.
            unload_sound(rotary_click);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double code_digit_of(const ELEMENT_MOVING_IMAGE* m, uint32_t nibble) {
    // Each digit takes four bits, units lowest. For 0x1200, nibble 3 shifts by 12 and gives 1,
    // nibble 2 shifts by 8 and gives 2. The mask drops the higher digits, and a nibble of 9 would
    // come back as 7.
    const uint32_t digit = (m->y.source_var.var_value.d >> (nibble * nibble_bits)) & nibble_mask;
    return digit > code_digit_max ? code_digit_max : digit;
}

double SIM_CALL code_thousands(ELEMENT_MOVING_IMAGE* m) { return code_digit_of(m, 3); }
double SIM_CALL code_hundreds(ELEMENT_MOVING_IMAGE* m) { return code_digit_of(m, 2); }
double SIM_CALL code_tens(ELEMENT_MOVING_IMAGE* m) { return code_digit_of(m, 1); }
double SIM_CALL code_units(ELEMENT_MOVING_IMAGE* m) { return code_digit_of(m, 0); }
double SIM_CALL mode_position(ELEMENT_ICON*) { return xpdr_mode; }
double SIM_CALL abcd_position(ELEMENT_ICON*) { return xpdr_abcd; }
double SIM_CALL atc_tr_position(ELEMENT_ICON*) { return xpdr_atc_tr; }
double SIM_CALL test_position(ELEMENT_ICON*) { return xpdr_test; }
double SIM_CALL alt_rptg_position(ELEMENT_ICON*) { return xpdr_alt_rptg; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t) {
    step_switch_down(xpdr_mode);
    return 0;
}

int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t) {
    step_switch_up(xpdr_mode, mode_last);
    return 0;
}

int32_t SIM_CALL abcd_down(PIXPOINT*, uint32_t) {
    step_switch_down(xpdr_abcd);
    return 0;
}

int32_t SIM_CALL abcd_up(PIXPOINT*, uint32_t) {
    step_switch_up(xpdr_abcd, abcd_last);
    return 0;
}

int32_t SIM_CALL atc_tr(PIXPOINT*, uint32_t) {
    xpdr_atc_tr = !xpdr_atc_tr;
    return 0;
}

int32_t SIM_CALL test(PIXPOINT*, uint32_t) {
    // The button latches: the first click sets 1 and holds the reply light steady in frame, the
    // next sets 0 and lets the cycle resume.
    xpdr_test = !xpdr_test;
    return 0;
}

int32_t SIM_CALL alt_rptg_down(PIXPOINT*, uint32_t) {
    step_switch_down(xpdr_alt_rptg);
    return 0;
}

int32_t SIM_CALL alt_rptg_up(PIXPOINT*, uint32_t) {
    step_switch_up(xpdr_alt_rptg, alt_rptg_last);
    return 0;
}

}  // namespace

GAUGEHDR transp_gauge = gauge_header<chain>("transp", mouse, callback);

}  // namespace vexal
