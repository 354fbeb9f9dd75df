// The two ADF control panels: ADF 1 tunes the simulator's ADF receiver digit
// by digit; ADF 2, placarded INOP, keeps its frequency to itself. Each has a
// mode selector, a TONE switch and a TEST button.
#include <initializer_list>

#include "vexal/frame/display.h"
#include "vexal/frame/shared_state.h"
#include "vexal/radios/pedestal.h"

namespace vexal::pedestal {

namespace {

constexpr uint8_t test_limit = 18;
constexpr uint8_t mode_highest = 2;  // 0 OFF, 1 ANT, 2 ADF
constexpr uint32_t ten = 10;

// ADF 1: the hundreds count (3 for 364.0 kHz, 16 for 1650.0) stays in 2..16.
constexpr uint32_t lowest_hundreds = 2;
constexpr uint32_t highest_hundreds = 16;
// Its tenths digit moves in half-kHz steps: from .0 or .5 five tenths events
// reach the other half; from elsewhere the run reaches the nearer half below
// or above.
constexpr int32_t half_khz_tenths = 5;
constexpr int32_t tenths_per_khz = 10;

// ADF 2's parts, tenths of kHz.
constexpr uint32_t adf2_hundreds_step = 1000;
constexpr uint32_t adf2_hundreds_lowest_to_step_down = 2999;  // stops at 200 kHz
constexpr uint32_t adf2_hundreds_highest = 16000;             // 1600 kHz
constexpr uint32_t adf2_tens_step = 100;
constexpr uint32_t adf2_tens_highest = 900;
constexpr uint32_t adf2_units_step = 5;
constexpr uint32_t adf2_units_highest = 95;

uint8_t adf2_mode = mode_highest;
uint8_t adf2_test_timer = test_limit;  // no other gauge reads it
int32_t adf_tone_state[] = {0, 0};     // adf1_tone, adf2_tone
uint32_t adf2_hundreds_part = 3000;
uint32_t adf2_tens_part = 600;
uint32_t adf2_units_part = 40;
uint32_t adf2_frequency = 0;  // tenths of kHz; set at install

uint8_t& mode(int panel) { return panel == adf1 ? shared.adf1_mode : adf2_mode; }
uint8_t& test_timer(int panel) { return panel == adf1 ? shared.adf1_test_timer : adf2_test_timer; }

// ADF 1's hundreds count and tenths digit, from the last update's values.
uint32_t hundreds() { return ten * nibble(packed(vars.adf_extended), 2) + nibble(packed(vars.adf_frequency), 2); }
int32_t tenths() { return static_cast<int32_t>(nibble(packed(vars.adf_extended), 0)); }

void send(uint32_t event, int32_t times) {
    for (int32_t i = 0; i < times; ++i) trigger_key_event(event, 0);
}

void adf2_sum() {
    adf2_frequency = adf2_hundreds_part + adf2_tens_part + adf2_units_part;
    play_if_enabled(rotary_click);
}

// The knob's six rings: ADF 1 sends events, ADF 2 steps its own parts.
void hundreds_decrease(int panel) {
    if (panel == adf1) {
        if (hundreds() <= lowest_hundreds) return;
        trigger_key_event(KEY_ADF_100_DEC, 0);
        play_if_enabled(rotary_click);
        return;
    }
    if (adf2_hundreds_part > adf2_hundreds_lowest_to_step_down) adf2_hundreds_part -= adf2_hundreds_step;
    adf2_sum();
}

void hundreds_increase(int panel) {
    if (panel == adf1) {
        if (hundreds() >= highest_hundreds) return;
        trigger_key_event(KEY_ADF_100_INC, 0);
        play_if_enabled(rotary_click);
        return;
    }
    adf2_hundreds_part += adf2_hundreds_step;
    if (adf2_hundreds_part > adf2_hundreds_highest) adf2_hundreds_part = adf2_hundreds_highest;
    adf2_sum();
}

void tens_decrease(int panel) {
    if (panel == adf1) {
        trigger_key_event(KEY_ADF_10_DEC, 0);
        play_if_enabled(rotary_click);
        return;
    }
    adf2_tens_part = adf2_tens_part < adf2_tens_step ? adf2_tens_highest : adf2_tens_part - adf2_tens_step;
    adf2_sum();
}

void tens_increase(int panel) {
    if (panel == adf1) {
        trigger_key_event(KEY_ADF_10_INC, 0);
        play_if_enabled(rotary_click);
        return;
    }
    adf2_tens_part += adf2_tens_step;
    if (adf2_tens_part > adf2_tens_highest) adf2_tens_part = 0;
    adf2_sum();
}

// The simulator's tenths events wrap between 9 and 0 without carrying, so a
// run of them moves only the tenths; a whole kHz step finishes the half.
// A tenths nibble above 9 makes the run longer, or empty, never endless.
void units_decrease(int panel) {
    if (panel == adf1) {
        const int32_t t = tenths();
        if (t == 0 || t == half_khz_tenths) {
            send(KEY_ADF_TENTHS_DEC, half_khz_tenths);
            if (t == 0) trigger_key_event(KEY_ADF_1_DEC, 0);
        } else {
            send(KEY_ADF_TENTHS_DEC, t > half_khz_tenths ? t - half_khz_tenths : t);
        }
        play_if_enabled(rotary_click);
        return;
    }
    adf2_units_part = adf2_units_part < adf2_units_step ? adf2_units_highest : adf2_units_part - adf2_units_step;
    adf2_sum();
}

void units_increase(int panel) {
    if (panel == adf1) {
        const int32_t t = tenths();
        if (t == 0 || t == half_khz_tenths) {
            send(KEY_ADF_TENTHS_INC, half_khz_tenths);
            if (t == half_khz_tenths) trigger_key_event(KEY_ADF_1_INC, 0);
        } else {
            send(KEY_ADF_TENTHS_INC, t <= half_khz_tenths ? half_khz_tenths - t : tenths_per_khz - t);
        }
        play_if_enabled(rotary_click);
        return;
    }
    adf2_units_part += adf2_units_step;
    if (adf2_units_part > adf2_units_highest) adf2_units_part = 0;
    adf2_sum();
}

}  // namespace

uint32_t adf2_window_value() { return convert_digits(adf2_frequency, 10, 16); }

void adf_install() { adf2_frequency = adf2_hundreds_part + adf2_tens_part + adf2_units_part; }

void adf_test_timers() {
    for (int panel : {adf1, adf2})
        if (test_timer(panel) < test_limit) ++test_timer(panel);
}

// ---------------------------------------------------------------- element values

template <int Panel>
double SIM_CALL adf_mode_position(ELEMENT_ICON*) {
    return mode(Panel);
}

template <int Panel>
double SIM_CALL adf_tone_position(ELEMENT_ICON*) {
    return adf_tone_state[Panel];
}

// ---------------------------------------------------------------- mouse handlers

template <int Panel>
int32_t SIM_CALL adf_hundreds_decrease(PIXPOINT*, uint32_t) {
    hundreds_decrease(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_hundreds_increase(PIXPOINT*, uint32_t) {
    hundreds_increase(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_tens_decrease(PIXPOINT*, uint32_t) {
    tens_decrease(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_tens_increase(PIXPOINT*, uint32_t) {
    tens_increase(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_units_decrease(PIXPOINT*, uint32_t) {
    units_decrease(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_units_increase(PIXPOINT*, uint32_t) {
    units_increase(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_mode_left(PIXPOINT*, uint32_t) {
    if (mode(Panel) > 0) --mode(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_mode_right(PIXPOINT*, uint32_t) {
    if (mode(Panel) < mode_highest) ++mode(Panel);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_tone(PIXPOINT*, uint32_t) {
    adf_tone_state[Panel] = adf_tone_state[Panel] ? 0 : 1;
    play_if_enabled(rotary_click);
    return 0;
}

template <int Panel>
int32_t SIM_CALL adf_test(PIXPOINT*, uint32_t) {
    if (either_bus_powered()) test_timer(Panel) = 0;
    return 0;
}

template double SIM_CALL adf_mode_position<adf1>(ELEMENT_ICON*);
template double SIM_CALL adf_mode_position<adf2>(ELEMENT_ICON*);
template double SIM_CALL adf_tone_position<adf1>(ELEMENT_ICON*);
template double SIM_CALL adf_tone_position<adf2>(ELEMENT_ICON*);
template int32_t SIM_CALL adf_hundreds_decrease<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_hundreds_decrease<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_hundreds_increase<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_hundreds_increase<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tens_decrease<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tens_decrease<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tens_increase<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tens_increase<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_units_decrease<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_units_decrease<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_units_increase<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_units_increase<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_mode_left<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_mode_left<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_mode_right<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_mode_right<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tone<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_tone<adf2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_test<adf1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL adf_test<adf2>(PIXPOINT*, uint32_t);

}  // namespace vexal::pedestal
