// The two NAV control heads: knobs that tune the simulator's NAV receivers
// and stop at the band edges, the four test buttons whose timers the
// attitude director, HSI and RMI read, the O-RIDE / DME / STBY switch and
// DME HOLD.
#include <initializer_list>

#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/radios/pedestal.h"

namespace vexal::pedestal {

namespace {

// The band as MHz after the leading 1 (8 = 108 MHz, 17 = 117 MHz) and the
// channels within a MHz in hundredths (.00 to .95).
constexpr uint32_t lowest_mhz = 8;
constexpr uint32_t highest_mhz = 17;
constexpr uint32_t highest_channel = 95;
constexpr uint32_t ten = 10;

// Test timers count updates since their button and stop at their limit.
constexpr uint8_t test_limit = 16;
constexpr uint16_t dme_test_limit = 270;

// O-RIDE / DME / STBY: 0 STBY (down) to 2 O-RIDE (up).
constexpr uint8_t power_highest = 2;

uint8_t nav2_up_left_test_timer = test_limit;     // no other gauge reads it
uint8_t nav2_down_right_test_timer = test_limit;  // no other gauge reads it
int32_t dme_hold_state[] = {0, 0};                // dme1_hold, dme2_hold

struct NavHead {
    MODULE_VAR* frequency;
    uint32_t whole_dec, whole_inc, fract_dec, fract_inc;
    uint8_t* power;
    uint8_t* up_left_timer;
    uint8_t* vor_timer;
    uint16_t* dme_timer;
    uint8_t* down_right_timer;
    uint32_t dme_hold_lamp;  // element index
};

NavHead heads[] = {
    {&vars.nav1_frequency, KEY_NAV1_RADIO_WHOLE_DEC, KEY_NAV1_RADIO_WHOLE_INC, KEY_NAV1_RADIO_FRACT_DEC,
     KEY_NAV1_RADIO_FRACT_INC, &shared.nav1_power, &shared.nav1_up_left_test_timer, &shared.nav1_vor_test_timer,
     &shared.dme1_test_timer, &shared.nav1_down_right_test_timer, 101},
    {&vars.nav2_frequency, KEY_NAV2_RADIO_WHOLE_DEC, KEY_NAV2_RADIO_WHOLE_INC, KEY_NAV2_RADIO_FRACT_DEC,
     KEY_NAV2_RADIO_FRACT_INC, &shared.nav2_power, &nav2_up_left_test_timer, &shared.nav2_vor_test_timer,
     &shared.dme2_test_timer, &nav2_down_right_test_timer, 63},
};

// The MHz index (8 for 108 MHz) and the channel in hundredths of a packed frequency.
uint32_t mhz_index(uint32_t f) { return ten * nibble(f, 3) + nibble(f, 2); }
uint32_t channel(uint32_t f) { return ten * nibble(f, 1) + nibble(f, 0); }

uint32_t frequency(int head) { return packed(*heads[head].frequency); }

// A newly tuned glideslope may alert again.
void tuned() { shared.gs_inhibit = 0; }

template <typename Timer>
void start_test(Timer& timer) {
    if (either_bus_powered()) timer = 0;
}

template <typename Timer>
void count(Timer& timer, Timer limit) {
    if (timer < limit) ++timer;
}

}  // namespace

void nav_lamps() {
    for (int head : {nav2, nav1})
        show_element_if(root(), heads[head].dme_hold_lamp, either_bus_powered() && dme_hold_state[head] == 1);
}

void nav_test_timers() {
    for (NavHead& h : heads) {
        count(*h.up_left_timer, test_limit);
        count(*h.vor_timer, test_limit);
        count(*h.down_right_timer, test_limit);
    }
    for (NavHead& h : heads) count(*h.dme_timer, dme_test_limit);
}

// ---------------------------------------------------------------- element values

template <int Head>
double SIM_CALL nav_switch_position(ELEMENT_ICON*) {
    return *heads[Head].power;
}

template <int Head>
double SIM_CALL dme_hold_position(ELEMENT_ICON*) {
    return dme_hold_state[Head];
}

// ---------------------------------------------------------------- mouse handlers

// At 108 MHz the knob sends the lowest key event, which names no action.
template <int Head>
int32_t SIM_CALL nav_mhz_decrease(PIXPOINT*, uint32_t) {
    tuned();
    if (mhz_index(frequency(Head)) > lowest_mhz) {
        trigger_key_event(heads[Head].whole_dec, 0);
        play_sound(rotary_click, 0);
    } else {
        trigger_key_event(KEY_ID_MIN, 0);
    }
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_mhz_increase(PIXPOINT*, uint32_t) {
    tuned();
    if (mhz_index(frequency(Head)) < highest_mhz) {
        trigger_key_event(heads[Head].whole_inc, 0);
        play_sound(rotary_click, 0);
    }
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_channel_decrease(PIXPOINT*, uint32_t) {
    tuned();
    if (channel(frequency(Head)) != 0) {
        trigger_key_event(heads[Head].fract_dec, 0);
        play_if_enabled(rotary_click);
    }
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_channel_increase(PIXPOINT*, uint32_t) {
    tuned();
    if (channel(frequency(Head)) < highest_channel) {
        trigger_key_event(heads[Head].fract_inc, 0);
        play_if_enabled(rotary_click);
    }
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_up_left_test(PIXPOINT*, uint32_t) {
    start_test(*heads[Head].up_left_timer);
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_vor_test(PIXPOINT*, uint32_t) {
    start_test(*heads[Head].vor_timer);
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_dme_test(PIXPOINT*, uint32_t) {
    start_test(*heads[Head].dme_timer);
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_down_right_test(PIXPOINT*, uint32_t) {
    start_test(*heads[Head].down_right_timer);
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_switch_down(PIXPOINT*, uint32_t) {
    uint8_t& power = *heads[Head].power;
    if (power > 0) --power;
    return 0;
}

template <int Head>
int32_t SIM_CALL nav_switch_up(PIXPOINT*, uint32_t) {
    uint8_t& power = *heads[Head].power;
    if (power < power_highest) ++power;
    return 0;
}

template <int Head>
int32_t SIM_CALL dme_hold(PIXPOINT*, uint32_t) {
    dme_hold_state[Head] = dme_hold_state[Head] ? 0 : 1;
    return 0;
}

template double SIM_CALL nav_switch_position<nav1>(ELEMENT_ICON*);
template double SIM_CALL nav_switch_position<nav2>(ELEMENT_ICON*);
template double SIM_CALL dme_hold_position<nav1>(ELEMENT_ICON*);
template double SIM_CALL dme_hold_position<nav2>(ELEMENT_ICON*);
template int32_t SIM_CALL nav_mhz_decrease<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_mhz_decrease<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_mhz_increase<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_mhz_increase<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_channel_decrease<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_channel_decrease<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_channel_increase<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_channel_increase<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_up_left_test<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_up_left_test<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_vor_test<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_vor_test<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_dme_test<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_dme_test<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_down_right_test<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_down_right_test<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_switch_down<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_switch_down<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_switch_up<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL nav_switch_up<nav2>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL dme_hold<nav1>(PIXPOINT*, uint32_t);
template int32_t SIM_CALL dme_hold<nav2>(PIXPOINT*, uint32_t);

}  // namespace vexal::pedestal
