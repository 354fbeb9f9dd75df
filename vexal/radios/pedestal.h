// What the radio pedestal gauge and its control heads share: the simulator
// variables the gauge looks up each update, the power and backlight rules,
// the element indices the heads switch, and each head's callbacks, mouse
// handlers and steps, which the gauge's element and mouse tables name.
#pragma once

#include <cstdint>

#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/sounds.h"

namespace vexal::pedestal {

// ---------------------------------------------------------------- the gauge

// The simulator variables looked up at every update; the heads' mouse
// handlers read the values the last update left.
struct PedestalVars {
    MODULE_VAR nav1_ident{.id = NAV1_IDENT_AUDIO};
    MODULE_VAR nav2_ident{.id = NAV2_IDENT_AUDIO};
    MODULE_VAR adf_ident{.id = ADF_IDENT_AUDIO};
    MODULE_VAR nav1_frequency{.id = NAV1_FREQUENCY};
    MODULE_VAR nav2_frequency{.id = NAV2_FREQUENCY};
    MODULE_VAR com1_frequency{.id = COM1_FREQUENCY};
    MODULE_VAR com2_frequency{.id = COM2_FREQUENCY};
    MODULE_VAR com_standby{.id = COM_STANDBY_FREQUENCY};
    MODULE_VAR adf_frequency{.id = ADF_FREQUENCY};
    MODULE_VAR adf_extended{.id = ADF_EXTENDED_FREQUENCY};
    MODULE_VAR marker_audio{.id = MARKER_AUDIO};
    MODULE_VAR com_receive_all{.id = COM_RECEIVE_ALL};
    MODULE_VAR com1_transmit{.id = COM1_TRANSMIT};
    MODULE_VAR com2_transmit{.id = COM2_TRANSMIT};
};
extern PedestalVars vars;

// A packed-decimal variable's integer, and a plain variable's value.
inline uint32_t packed(const MODULE_VAR& v) { return v.var_value.d; }
inline double value(const MODULE_VAR& v) { return v.var_value.n; }

inline constexpr uint32_t nibble_bits = 4;
inline constexpr uint32_t nibble_mask = 0xF;
inline constexpr uint32_t last_digit = 9;

// Nibble `n` of a packed-decimal value (0 is the lowest).
constexpr uint32_t nibble(uint32_t packed_value, uint32_t n) { return (packed_value >> (n * nibble_bits)) & nibble_mask; }
// The glyph a digit window's strip shows for a nibble; a nibble that is no
// decimal digit is blanked by the gauge (blank_invalid_digits), so its
// value only has to stay on the strip.
constexpr double strip_value(uint32_t n) { return n <= last_digit ? n : 0; }

// The root of the gauge's element chain, for hide_element and show_element.
ELEMENT_HEADER* root();

// The backlit images may show: powered and the simulator draws panel lighting.
bool backlight_available();
// Plays `entry` when the simulator's sound settings allow it.
void play_if_enabled(Sound entry);

// ---------------------------------------------------------------- COMM heads

inline constexpr int com1 = 0, com2 = 1;
inline constexpr int left_window = 0, right_window = 1;

// The packed-decimal value a COMM window shows.
uint32_t com_window_value(int head, int window);

// A COMM window's digit: nibble `Nibble` of its value.
template <int Head, int Window, int Nibble>
double SIM_CALL com_digit(ELEMENT_MOVING_IMAGE*) {
    return strip_value(nibble(com_window_value(Head, Window), Nibble));
}
template <int Head>
double SIM_CALL com_transfer_position(ELEMENT_ICON*);

template <int Head, int Window>
int32_t SIM_CALL com_knob_decrease(PIXPOINT*, uint32_t flags);
template <int Head, int Window>
int32_t SIM_CALL com_knob_increase(PIXPOINT*, uint32_t flags);
template <int Head>
int32_t SIM_CALL com_transfer(PIXPOINT*, uint32_t);
int32_t SIM_CALL comm_test_button(PIXPOINT*, uint32_t);

void comm_install();
void comm_lamps();

// ---------------------------------------------------------------- NAV heads

inline constexpr int nav1 = 0, nav2 = 1;

// A digit of a window that shows its own source variable: its nibble `Nibble`.
template <int Nibble>
double SIM_CALL source_digit(ELEMENT_MOVING_IMAGE* m) {
    return strip_value(nibble(m->y.source_var.var_value.d, Nibble));
}

template <int Head>
double SIM_CALL nav_switch_position(ELEMENT_ICON*);
template <int Head>
double SIM_CALL dme_hold_position(ELEMENT_ICON*);

template <int Head>
int32_t SIM_CALL nav_mhz_decrease(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_mhz_increase(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_channel_decrease(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_channel_increase(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_up_left_test(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_vor_test(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_dme_test(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_down_right_test(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_switch_down(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL nav_switch_up(PIXPOINT*, uint32_t);
template <int Head>
int32_t SIM_CALL dme_hold(PIXPOINT*, uint32_t);

void nav_lamps();
// Counts every NAV test timer one update on, up to its limit.
void nav_test_timers();

// ---------------------------------------------------------------- ADF panels

inline constexpr int adf1 = 0, adf2 = 1;

// The ADF 2 frequency as the packed decimal its window shows.
uint32_t adf2_window_value();

template <int Nibble>
double SIM_CALL adf2_digit(ELEMENT_MOVING_IMAGE*) {
    return strip_value(nibble(adf2_window_value(), Nibble));
}
template <int Panel>
double SIM_CALL adf_mode_position(ELEMENT_ICON*);
template <int Panel>
double SIM_CALL adf_tone_position(ELEMENT_ICON*);

template <int Panel>
int32_t SIM_CALL adf_hundreds_decrease(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_hundreds_increase(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_tens_decrease(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_tens_increase(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_units_decrease(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_units_increase(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_mode_left(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_mode_right(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_tone(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL adf_test(PIXPOINT*, uint32_t);

void adf_install();
// Counts both ADF test timers one update on, up to their limit.
void adf_test_timers();

// ---------------------------------------------------------------- audio control panels

inline constexpr int captain = 0, first_officer = 1;

// The panel's controls, in the order of its element and mouse rows.
enum AudioButton : int {
    int_button, vhf1_button, vhf2_button, hf_button, pa_button, boom_button,
    nav1_button, adf1_button, mkr_button, adf2_button, nav2_button,
    audio_button_count,
};

template <int Panel, int Button>
double SIM_CALL audio_button_position(ELEMENT_ICON*);
template <int Panel>
double SIM_CALL audio_filter_position(ELEMENT_ICON*);
template <int Panel>
double SIM_CALL audio_selector_position(ELEMENT_ICON*);

template <int Panel, int Button>
int32_t SIM_CALL audio_button(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL audio_filter_left(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL audio_filter_right(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL audio_selector_left(PIXPOINT*, uint32_t);
template <int Panel>
int32_t SIM_CALL audio_selector_right(PIXPOINT*, uint32_t);
int32_t SIM_CALL push_to_talk(PIXPOINT*, uint32_t);

void audio_install();
void audio_update();

}  // namespace vexal::pedestal
