// The two COMM control heads: an active window that shows the simulator's
// frequency and a preset window that the head keeps itself, a knob under
// each, the transfer switch that exchanges them, the ON lamps and COMM TEST.
#include "vexal/frame/display.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/radios/pedestal.h"

namespace vexal::pedestal {

namespace {

// Element indices of each head: the ON lamps beside its left and right windows.
struct ComElements {
    uint32_t left_on_lamp, right_on_lamp;
};
constexpr ComElements com_elements[] = {{104, 105}, {66, 67}};

struct ComEvents {
    uint32_t whole_dec, whole_inc, fract_dec, fract_inc, set;
};
constexpr ComEvents com_events[] = {
    {KEY_COM_RADIO_WHOLE_DEC, KEY_COM_RADIO_WHOLE_INC, KEY_COM_RADIO_FRACT_DEC, KEY_COM_RADIO_FRACT_INC,
     KEY_COM_RADIO_SET},
    {KEY_COM2_RADIO_WHOLE_DEC, KEY_COM2_RADIO_WHOLE_INC, KEY_COM2_RADIO_FRACT_DEC, KEY_COM2_RADIO_FRACT_INC,
     KEY_COM2_RADIO_SET},
};

// The band as MHz after the leading 1 (18 = 118 MHz, 36 = 136 MHz).
constexpr uint32_t lowest_mhz = 18;
constexpr uint32_t highest_mhz = 36;
// The preset in hundredths after the leading 1 (2345 = 123.45 MHz).
constexpr uint32_t preset_mhz_step = 100;
constexpr uint32_t preset_lowest_to_step_down = 1899;  // above this, a MHz down stays at 118
constexpr uint32_t preset_highest_to_step_up = 3600;   // below this, a MHz up stays at 136
// The preset's channels: .00 .02 .05 .07 ... .97, wrapping within the MHz.
constexpr uint32_t hundredths = 100;
constexpr uint32_t channel_wrap_low = 2;    // .00 and .01 wrap down to .97 and .98
constexpr uint32_t channel_wrap_high = 97;  // .97 and above wrap up to .00 and on
constexpr uint32_t channel_wrap = 97;

constexpr uint32_t ten = 10;

int32_t com_transfer_state[] = {0, 0};  // com1_transfer, com2_transfer: 0 left window active, 1 right
uint32_t com_preset[] = {0, 0};         // com1_preset, com2_preset, decimal; seeded at install

const MODULE_VAR& active_frequency(int head) { return head == com1 ? vars.com1_frequency : vars.com2_frequency; }

// The MHz index of a packed frequency: 18 for 118 MHz.
uint32_t mhz_index(uint32_t f) { return ten * nibble(f, 3) + nibble(f, 2); }

bool is_active(int head, int window) { return (window == right_window) == (com_transfer_state[head] == 1); }

void step_preset_channel_down(uint32_t& p) {
    const uint32_t f = p % hundredths, u = p % ten;
    if (f < channel_wrap_low)
        p += channel_wrap;
    else if (u == 0 || u == 5)
        p -= 3;
    else if (u == 2 || u == 7)
        p -= 2;
}

void step_preset_channel_up(uint32_t& p) {
    const uint32_t f = p % hundredths, u = p % ten;
    if (f >= channel_wrap_high)
        p -= channel_wrap;
    else if (u == 0 || u == 5)
        p += 2;
    else if (u == 2 || u == 7)
        p += 3;
    else
        p -= u;
}

void active_knob(int head, uint32_t flags, int direction) {
    const ComEvents& e = com_events[head];
    const uint32_t m = mhz_index(packed(active_frequency(head)));
    if (flags == MOUSE_RIGHTSINGLE) {
        if (direction < 0) {
            if (m > lowest_mhz) trigger_key_event(e.whole_dec, 0);
            play_if_enabled(rotary_click);  // clicks at the stop as well
        } else if (m < highest_mhz) {
            trigger_key_event(e.whole_inc, 0);
            play_if_enabled(rotary_click);
        }
    } else if (flags == MOUSE_LEFTSINGLE) {
        trigger_key_event(direction < 0 ? e.fract_dec : e.fract_inc, 0);
        play_if_enabled(rotary_click);
    }
}

void preset_knob(int head, uint32_t flags, int direction) {
    uint32_t& p = com_preset[head];
    if (flags == MOUSE_RIGHTSINGLE) {
        if (direction < 0 && p > preset_lowest_to_step_down) {
            p -= preset_mhz_step;
            play_if_enabled(rotary_click);
        } else if (direction > 0 && p < preset_highest_to_step_up) {
            p += preset_mhz_step;
            play_if_enabled(rotary_click);
        }
    } else if (flags == MOUSE_LEFTSINGLE) {
        if (direction < 0)
            step_preset_channel_down(p);
        else
            step_preset_channel_up(p);
    }
}

void knob(int head, int window, uint32_t flags, int direction) {
    if (is_active(head, window))
        active_knob(head, flags, direction);
    else
        preset_knob(head, flags, direction);
}

void show_on_lamps(int head) {
    const ComElements& e = com_elements[head];
    const bool powered = either_bus_powered();
    show_element_if(root(), e.left_on_lamp, powered && com_transfer_state[head] == 0);
    show_element_if(root(), e.right_on_lamp, powered && com_transfer_state[head] == 1);
}

}  // namespace

uint32_t com_window_value(int head, int window) {
    if (is_active(head, window)) return packed(active_frequency(head));
    return convert_digits(com_preset[head], 10, 16);
}

void comm_install() {
    const uint32_t standby = convert_digits(packed(vars.com_standby), 16, 10);
    com_preset[com1] = standby;
    com_preset[com2] = standby;
}

void comm_lamps() {
    show_on_lamps(com2);
    show_on_lamps(com1);
}

// ---------------------------------------------------------------- element values

template <int Head>
double SIM_CALL com_transfer_position(ELEMENT_ICON*) {
    return com_transfer_state[Head];
}

// ---------------------------------------------------------------- mouse handlers

template <int Head, int Window>
int32_t SIM_CALL com_knob_decrease(PIXPOINT*, uint32_t flags) {
    knob(Head, Window, flags, -1);
    return 0;
}

template <int Head, int Window>
int32_t SIM_CALL com_knob_increase(PIXPOINT*, uint32_t flags) {
    knob(Head, Window, flags, +1);
    return 0;
}

// The active frequency becomes the preset and the preset becomes active;
// each number stays in its window and the ON lamp moves.
template <int Head>
int32_t SIM_CALL com_transfer(PIXPOINT*, uint32_t) {
    com_transfer_state[Head] = com_transfer_state[Head] ? 0 : 1;
    play_if_enabled(rotary_click);
    const uint32_t old_preset = com_preset[Head];
    com_preset[Head] = convert_digits(packed(active_frequency(Head)), 16, 10);
    trigger_key_event(com_events[Head].set, convert_digits(old_preset, 10, 16));
    return 0;
}

int32_t SIM_CALL comm_test_button(PIXPOINT*, uint32_t) {
    if (either_bus_powered()) play_if_enabled(comm_test);
    return 0;
}

template double SIM_CALL com_transfer_position<com1>(ELEMENT_ICON*);
template double SIM_CALL com_transfer_position<com2>(ELEMENT_ICON*);
template int32_t SIM_CALL com_knob_decrease<com1, left_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_decrease<com1, right_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_decrease<com2, left_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_decrease<com2, right_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_increase<com1, left_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_increase<com1, right_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_increase<com2, left_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_knob_increase<com2, right_window>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_transfer<com1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL com_transfer<com2>(PIXPOINT*, uint32_t);

}  // namespace vexal::pedestal
