// The digital clock: hours and minutes above, seconds below, of the clock
// time, the flight time or the elapsed time by its selector; a spring-loaded
// SET switch that stops or races the clock, a DIM switch whose spring-loaded
// third position advances the clock by an hour, and the elapsed time's
// RUN / stop / ZERO switch. The systems model keeps and advances the times.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// Turns times kept in shared into six digits and works the clock's switches. Before each draw the
// callback runs frame, which shows the bright or dim digit set, splits the selected time and
// counts the timers that release the spring-loaded positions. The value functions then hand the
// stored digits and switch positions to the drums and icons. Mouse handlers move the switches and
// zero a gate or counter, which frame later counts to time the spring back. The SET, DIM and
// selector positions live here, while the gates and the E.T. mode are in shared.
double SIM_CALL hours_tens_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL hours_units_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL minutes_tens_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL minutes_units_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL seconds_tens_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL seconds_units_digit(ELEMENT_MOVING_IMAGE*);
double SIM_CALL et_switch_position(ELEMENT_ICON*);
double SIM_CALL selector_position(ELEMENT_ICON*);
double SIM_CALL dim_switch_position(ELEMENT_ICON*);
double SIM_CALL set_switch_position(ELEMENT_ICON*);

int32_t SIM_CALL set_left(PIXPOINT*, uint32_t);
int32_t SIM_CALL set_right(PIXPOINT*, uint32_t);
int32_t SIM_CALL dim_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL dim_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL et_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL et_down(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT;

constexpr uint32_t dim_strip = 8567, bright_strip = 8569;
constexpr double digit_first = 0, digit_last = 9;

// Hours tens, hours units, minutes tens, minutes units, seconds tens, seconds units.
constexpr PIXPOINT digit_at[] = {{48, 79}, {86, 79}, {147, 79}, {185, 79}, {99, 178}, {137, 178}};
// Entries pair by index with digit_at, so both tables must keep the same order: index 3 is the
// minutes units, at {185, 79} with minutes_units_digit.
constexpr MOVING_IMAGE_UPDATE_CALLBACK digit_value[] = {hours_tens_digit,   hours_units_digit,   minutes_tens_digit,
                                                        minutes_units_digit, seconds_tens_digit, seconds_units_digit};

constexpr ELEMENT_MOVING_IMAGE digit(uint32_t strip, int i) {
    return vertical_drum(strip, digit_at[i], E | B, digit_first, digit_last, digit_value[i]);
}

ELEMENT_STATIC_IMAGE face = static_image(8560, {0, 0}, 0);
ELEMENT_STATIC_IMAGE luminous_face = static_image(8560, {0, 0}, IMAGE_USE_LUMINOUS);
ELEMENT_MOVING_IMAGE dim_digits[] = {
    digit(dim_strip, 0), digit(dim_strip, 1), digit(dim_strip, 2),
    digit(dim_strip, 3), digit(dim_strip, 4), digit(dim_strip, 5),
};
ELEMENT_MOVING_IMAGE bright_digits[] = {
    digit(bright_strip, 0),  digit(bright_strip, 1), digit(bright_strip, 2),
    digit(bright_strip, 3), digit(bright_strip, 4), digit(bright_strip, 5),
};
ELEMENT_ICON et_switch = icon(8561, {197, 172}, T | E, 3, et_switch_position);
ELEMENT_ICON selector = icon(8561, {43, 172}, T | E, 3, selector_position);
ELEMENT_ICON dim_switch = icon(8564, {143, 29}, T | E, 3, dim_switch_position);
ELEMENT_ICON set_switch = icon(8564, {78, 29}, T | E, 3, set_switch_position);

// The order here fixes the element indexes. An array takes one index per entry, so an element put
// before the digits shifts first_dim_digit and first_bright_digit, which must be changed with it.
ElementChain chain{
    face,               // 0
    luminous_face,      // 1
    dim_digits,         // 2-7
    bright_digits,      // 8-13
    et_switch,          // 14
    selector,           // 15
    dim_switch,         // 16
    set_switch,         // 17
};

constexpr uint32_t first_dim_digit = 2, first_bright_digit = 8, digit_count = 6;

// ---------------------------------------------------------------- mouse

constexpr uint32_t held_flags = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// The SET halves repeat while the button is held, so each repeat zeroes the gate again and keeps
// the switch from springing back; the DIM, selector and E.T. halves act once per click.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({66, 17, 31, 55}, CURSOR_DOWNARROW, held_flags, set_left),
    mouse_area({97, 17, 31, 55}, CURSOR_UPARROW, held_flags, set_right),
    mouse_area({130, 17, 31, 55}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, dim_down),
    mouse_area({161, 17, 31, 55}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, dim_up),
    mouse_area({34, 150, 42, 41}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, selector_up),
    mouse_area({34, 191, 42, 41}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, selector_down),
    mouse_area({190, 150, 42, 41}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, et_up),
    mouse_area({190, 191, 42, 41}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, et_down),
    mouse_end(),
};

// ---------------------------------------------------------------- state

constexpr uint8_t set_centre = 1, set_last = 2;                              // 0 left, 1 centre, 2 right
constexpr uint8_t source_et = 0, source_ft = 1, source_time = 2;             // selector positions
constexpr uint8_t dim_bright = 0, dim_dim = 1, dim_hour_advance = 2;         // DIM switch positions
constexpr uint8_t et_stop = 1, et_zero = 2;                                  // E.T. switch: 0 RUN, 1 stop, 2 ZERO
// The clock's gates rest here; the SET switch springs back when one has counted back to set_return_count.
constexpr uint8_t gate_idle = 18, set_return_count = 16;
// The spring-back counters run 0..10; a spring-loaded position returns when its counter becomes 9.
constexpr uint8_t spring_counter_last = 10, spring_return_count = 9;
constexpr uint8_t last_hour = 23;
constexpr uint8_t ten = 10;

uint8_t timer_set_switch = set_centre;
uint8_t timer_source = source_time;
uint8_t timer_dim_switch = dim_bright;
uint8_t dim_switch_counter = spring_counter_last;
uint8_t et_switch_counter = spring_counter_last;
uint8_t hours_tens = 0, hours_units = 0;  // the digits shown, computed each draw
uint8_t minutes_tens = 0, minutes_units = 0;
uint8_t seconds_tens = 0, seconds_units = 0;

// Without bus power both sets are hidden and no digits show. The hour-advance position is not
// dim_bright, so the dim digits stay up while the switch is there.
void show_digit_sets(ELEMENT_HEADER* root) {
    const bool powered = either_bus_powered();
    const bool bright = timer_dim_switch == dim_bright;
    for (uint32_t i = 0; i < digit_count; ++i) {
        show_element_if(root, first_dim_digit + i, powered && !bright);
        show_element_if(root, first_bright_digit + i, powered && bright);
    }
}

// Clock time is the default and the other two selector positions overwrite it. Each value is split
// by ten, so 47 minutes gives 4 and 7; a value above 99 would give a tens digit beyond the drum's
// 0 to 9.
void take_digits() {
    uint8_t hours = shared.clock_hours, minutes = shared.clock_minutes, seconds = shared.clock_seconds;
    if (timer_source == source_ft) {
        hours = shared.flight_hours, minutes = shared.flight_minutes, seconds = shared.flight_seconds;
    } else if (timer_source == source_et) {
        hours = shared.et_hours, minutes = shared.et_minutes, seconds = shared.et_seconds;
    }
    hours_tens = hours / ten, hours_units = hours % ten;
    minutes_tens = minutes / ten, minutes_units = minutes % ten;
    seconds_tens = seconds / ten, seconds_units = seconds % ten;
}

// A gate counts back toward rest; the SET switch returns to centre on the way.
void count_gate(uint8_t& gate) {
    // Both gates release the one SET switch, so whichever gate reaches the return count centres
    // it, whatever side it is on at that moment.
    if (spring_back_frame(gate, set_return_count, gate_idle)) timer_set_switch = set_centre;
}

// A free-running counter that returns a spring-loaded position to `rest`.
void count_spring(uint8_t& counter, uint8_t& position, uint8_t spring_position, uint8_t rest) {
    // The counter cycles through 0 to 10 all the time, and a handler that enters a spring-loaded
    // position sets it to 0. The ninth frame after that brings it to 9 and the position goes to
    // rest. Without that reset a counter already at 8 would release the switch on the very next
    // frame. A position that has already been left does not match spring_position and is not
    // touched.
    if (counter < spring_counter_last) {
        ++counter;
        if (counter == spring_return_count && position == spring_position) position = rest;
    } else {
        counter = 0;
    }
}

// Called once per draw, so the spring-back delays are counted in draws, not seconds. The E.T. mode
// is passed by reference to count_spring, which writes the release straight into shared.
void frame() {
    show_digit_sets(chain.root());
    take_digits();
    count_gate(shared.clock_advance_gate);
    count_gate(shared.clock_run_gate);
    count_spring(dim_switch_counter, timer_dim_switch, dim_hour_advance, dim_dim);
    count_spring(et_switch_counter, shared.et_mode, et_zero, et_stop);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- element values

double SIM_CALL hours_tens_digit(ELEMENT_MOVING_IMAGE*) { return hours_tens; }
double SIM_CALL hours_units_digit(ELEMENT_MOVING_IMAGE*) { return hours_units; }
double SIM_CALL minutes_tens_digit(ELEMENT_MOVING_IMAGE*) { return minutes_tens; }
double SIM_CALL minutes_units_digit(ELEMENT_MOVING_IMAGE*) { return minutes_units; }
double SIM_CALL seconds_tens_digit(ELEMENT_MOVING_IMAGE*) { return seconds_tens; }
double SIM_CALL seconds_units_digit(ELEMENT_MOVING_IMAGE*) { return seconds_units; }
double SIM_CALL et_switch_position(ELEMENT_ICON*) { return shared.et_mode; }
double SIM_CALL selector_position(ELEMENT_ICON*) { return timer_source; }
double SIM_CALL dim_switch_position(ELEMENT_ICON*) { return timer_dim_switch; }
double SIM_CALL set_switch_position(ELEMENT_ICON*) { return timer_set_switch; }

// ---------------------------------------------------------------- mouse handlers

// Held left, the clock races; held right, it stops.
int32_t SIM_CALL set_left(PIXPOINT*, uint32_t) {
    step_switch_down(timer_set_switch);
    // The gate is zeroed whether or not the switch moves, since a repeat with the switch already
    // at left must still restart the count.
    shared.clock_advance_gate = 0;
    return 0;
}

int32_t SIM_CALL set_right(PIXPOINT*, uint32_t) {
    step_switch_up(timer_set_switch, set_last);
    shared.clock_run_gate = 0;
    return 0;
}

int32_t SIM_CALL dim_down(PIXPOINT*, uint32_t) {
    step_switch_down(timer_dim_switch);
    return 0;
}

int32_t SIM_CALL dim_up(PIXPOINT*, uint32_t) {
    // If the step fails, nothing more happens, so the hour moves once per entry into the
    // hour-advance position and not on clicks made while the switch is still there.
    if (!step_switch_up(timer_dim_switch, dim_hour_advance)) return 0;
    if (timer_dim_switch == dim_hour_advance) {
        dim_switch_counter = 0;
        // Only the hour changes, and it wraps with no carry: 22 becomes 23 and 23 becomes 0. With
        // the selector off source_time the switch still moves and springs back, but the clock is
        // left alone.
        if (timer_source == source_time) shared.clock_hours = shared.clock_hours >= last_hour ? 0 : shared.clock_hours + 1;
    }
    return 0;
}

int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t) {
    step_switch_up(timer_source, source_time);
    return 0;
}

int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t) {
    step_switch_down(timer_source);
    return 0;
}

// ZERO resets the elapsed time, or the flight time when both buses are dead.
int32_t SIM_CALL et_up(PIXPOINT*, uint32_t) {
    // At ZERO a further click ends here, before the counter and the times are touched, so one
    // entry resets once. From RUN it takes two clicks to reach ZERO, the first going to stop.
    if (shared.et_mode >= et_zero) return 0;
    ++shared.et_mode;
    if (shared.et_mode == et_zero) {
        et_switch_counter = 0;
        if (shared.bus_1_volts == 0 && shared.bus_2_volts == 0)
            shared.flight_hours = shared.flight_minutes = shared.flight_seconds = 0;
        else
            shared.et_hours = shared.et_minutes = shared.et_seconds = 0;
    }
    return 0;
}

int32_t SIM_CALL et_down(PIXPOINT*, uint32_t) {
    step_switch_down(shared.et_mode);
    return 0;
}

}  // namespace

GAUGEHDR timer_gauge = gauge_header<chain>("timer", mouse, callback);

}  // namespace vexal
