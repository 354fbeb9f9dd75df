// The airspeed indicator: airspeed pointer and barber pole on a non-linear
// dial, knots and Mach counters, five speed bugs computed from the gross
// weight with a click on the dial, and a command-speed bug that follows the
// performance computer or a knob.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <cstdio>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/shared_state.h"
#include "vexal/pdcs/pdcs_state.h"

namespace vexal {

namespace {

constexpr uint32_t airspeed_indicator_failure = 6;  // the simulator's failure key of this instrument

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t mach_shutter = 7;
constexpr uint32_t manual_bug_flag = 8;
constexpr uint32_t power_off_flags = 9;
constexpr uint32_t command_bug_off_flag = 10;
constexpr uint32_t flap_banner = 18;

constexpr uint32_t lit = IMAGE_USE_LUMINOUS;
constexpr uint32_t not_lit = 0;

double SIM_CALL ias_units_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL ias_tens_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL ias_hundreds_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL command_speed_value(ELEMENT_NEEDLE*);
double SIM_CALL mach_hundredths_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL mach_tenths_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL barber_pole_value(ELEMENT_NEEDLE*);
double SIM_CALL airspeed_value(ELEMENT_NEEDLE*);
template <int Bug>
double SIM_CALL speed_bug_value(ELEMENT_NEEDLE*);
double SIM_CALL flap_banner_text(ELEMENT_STRING*);
int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t);
int32_t SIM_CALL knob_push(PIXPOINT*, uint32_t);
int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t);
int32_t SIM_CALL dial_click(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Electrical panel failure zeroes, an airspeed indicator failure freezes.
constexpr FAILURE_RECORD failure_a[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO},
                                        {airspeed_indicator_failure, FAIL_ACTION_FREEZE},
                                        {FAIL_NONE, 0}};

// Knots and the point of the dial the needles point at; every needle pivots at (165,162).
constexpr PIXPOINT pivot = {165, 162};
NONLINEARITY dial_points[] = {
    {{167, 25}, 60, 0},   {{234, 46}, 80, 0},   {{283, 96}, 100, 0},  {{303, 163}, 120, 0}, {{284, 231}, 140, 0},
    {{235, 281}, 160, 0}, {{195, 295}, 180, 0}, {{152, 299}, 200, 0}, {{59, 250}, 250, 0},  {{29, 195}, 300, 0},
    {{29, 132}, 350, 0},  {{56, 74}, 400, 0},   {{106, 36}, 450, 0},
};
constexpr NeedleScale dial_scale = needle_scale(dial_points);

ELEMENT_STATIC_IMAGE dial = static_image(4096, {0, 0}, lit | IMAGE_USE_TRANSPARENCY);
ELEMENT_MOVING_IMAGE ias_units_drum = vertical_drum(4105, {180, 185}, lit, 10, 0, ias_units_value, failure_a);
ELEMENT_MOVING_IMAGE ias_tens_drum = vertical_drum(4107, {154, 195}, lit, 10, 0, ias_tens_value, failure_a);
ELEMENT_MOVING_IMAGE ias_hundreds_drum = vertical_drum(4109, {128, 195}, lit, 9, 0, ias_hundreds_value, failure_a);
ELEMENT_NEEDLE command_bug = needle(4099, {-116, 11}, pivot, lit, {.value = command_speed_value}, dial_scale);
ELEMENT_MOVING_IMAGE mach_hundredths_drum =
    vertical_drum(4101, {169, 89}, lit, 10, 0, mach_hundredths_value, failure_a);
ELEMENT_MOVING_IMAGE mach_tenths_drum = vertical_drum(4103, {143, 100}, lit, 9, 0, mach_tenths_value, failure_a);
ELEMENT_STATIC_IMAGE mach_shutter_image = static_image(4111, {137, 99}, lit);
ELEMENT_STATIC_IMAGE manual_bug_flag_image = static_image(4112, {130, 32}, lit);
ELEMENT_STATIC_IMAGE power_off_flags_image = static_image(4113, {91, 100}, not_lit);
ELEMENT_STATIC_IMAGE command_bug_off_image = static_image(4116, {203, 151}, lit);
ELEMENT_NEEDLE barber_pole =
    needle(4100, {-6, 8}, pivot, lit, {BARBER_POLE_SPEED, barber_pole_value}, dial_scale, 30, failure_a);
ELEMENT_NEEDLE airspeed_pointer =
    needle(4098, {-9, 7}, pivot, lit, {AIRSPEED_INDICATED, airspeed_value}, dial_scale, 7, failure_a);
ELEMENT_NEEDLE bug_1 = needle(4114, {-123, 4}, pivot, not_lit, {.value = speed_bug_value<0>}, dial_scale, 10);
ELEMENT_NEEDLE bug_2 = needle(4114, {-123, 4}, pivot, not_lit, {.value = speed_bug_value<1>}, dial_scale, 10);
ELEMENT_NEEDLE bug_3 = needle(4115, {-123, 4}, pivot, not_lit, {.value = speed_bug_value<2>}, dial_scale, 10);
ELEMENT_NEEDLE bug_4 = needle(4114, {-123, 4}, pivot, not_lit, {.value = speed_bug_value<3>}, dial_scale, 10);
ELEMENT_NEEDLE bug_5 = needle(4114, {-123, 4}, pivot, not_lit, {.value = speed_bug_value<4>}, dial_scale, 10);
ELEMENT_STRING flap_banner_string = string_element({65, 144}, not_lit, flap_banner_text, {205, 32}, 11,
                                                   {"Tahoma", 400}, {{8, 8, 8}, {255, 255, 224}, {0, 0, 0}},
                                                   STRING_ALIGN_CENTER);

ElementChain chain{
    dial,
    ias_units_drum,
    ias_tens_drum,
    ias_hundreds_drum,
    command_bug,
    mach_hundredths_drum,
    mach_tenths_drum,
    mach_shutter_image,
    manual_bug_flag_image,
    power_off_flags_image,
    command_bug_off_image,
    barber_pole,
    airspeed_pointer,
    bug_1,
    bug_2,
    bug_3,
    bug_4,
    bug_5,
    flap_banner_string,
};

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_turn = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
constexpr uint32_t either_click = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 274, 24, 52}, CURSOR_DOWNARROW, knob_turn, knob_left),
    mouse_area({24, 274, 17, 52}, CURSOR_HAND, either_click, knob_push),
    mouse_area({41, 274, 24, 52}, CURSOR_UPARROW, knob_turn, knob_right),
    mouse_area({27, 26, 273, 247}, CURSOR_HAND, MOUSE_LEFTSINGLE, dial_click),
    mouse_end(),
};

// ---------------------------------------------------------------- state

uint16_t manual_command_speed = 250;  // command-speed bug set by the knob, knots
uint16_t bug_flap_setting = 3;  // flap setting of the last bug computation, degrees
uint16_t bug_banner_frames = 40;  // frames the flap banner has been shown; 40 or more = hidden
uint8_t bug_click_count = 0;  // clicks on the dial since the banner last went out, saturating
int32_t asi_started = 0;  // 0 until the first drawn frame has run
double ias_drum_units = 0.0;  // knots drums, digit units
double ias_drum_tens = 0.0;
double ias_drum_hundreds = 0.0;
double mach_drum_hundredths = 0.0;  // Mach drums, digit units
double mach_drum_tenths = 0.0;

MODULE_VAR mach = {.id = MACH};
MODULE_VAR main_bus_power = {.id = MAIN_BUS_POWER};
MODULE_VAR airspeed_indicated = {.id = AIRSPEED_INDICATED};
MODULE_VAR on_ground = {.id = ON_GROUND};

// ---------------------------------------------------------------- speed bugs

constexpr uint16_t banner_frames = 40;
constexpr uint8_t click_count_limit = 255;

constexpr double kg_per_thousand_lb = 453.595789;
constexpr double pounds_per_thousand = 1000.0;
constexpr double reference_weight = 70.0;  // thousands of pounds
constexpr double knots_per_thousand_lb = 0.75;
constexpr double takeoff_base_knots = 110.0;
constexpr double landing_base_knots = 115.0;
constexpr double heavy_weight = 117.0;  // thousands of pounds; above it bug 5 is the heavy one
constexpr int32_t bug_5_heavy = 220;
constexpr int32_t bug_5_light = 210;

constexpr int32_t bug_2_above_bug_1 = 3;
constexpr int32_t takeoff_bug_3_above_bug_1 = 5;
constexpr int32_t small_flap_knots = 3;  // divided by the flap setting: +3 at flap 1, +1 at flap 2
constexpr int32_t min_bug_3_above_bug_2 = 3;
constexpr int32_t takeoff_bug_4_above_bug_3 = 15;
constexpr int32_t landing_bug_3_above_bug_1 = 8;
constexpr int32_t landing_bug_4_above_bug_1 = 15;

// Takeoff flap settings in the order clicks step through them, with their correction.
struct TakeoffFlap {
    uint16_t flap;
    int32_t correction;  // knots subtracted from bug 1
};
constexpr TakeoffFlap takeoff_flaps[] = {{1, 0}, {2, 4}, {5, 8}, {10, 12}, {15, 16}, {25, 18}};
constexpr uint16_t first_takeoff_flap = 5;
constexpr uint16_t last_takeoff_flap = 25;

constexpr uint16_t first_landing_flap = 30;
constexpr uint16_t full_landing_flap = 40;
constexpr uint16_t partial_landing_flap = 15;
constexpr int32_t landing_flap_reference = 15;  // (15 - flap) / 15 whole steps ...
constexpr int32_t landing_flap_knots = 7;  // ... of 7 knots each

uint16_t next_takeoff_flap(uint16_t flap) {
    for (size_t i = 0; i < std::size(takeoff_flaps); ++i)
        if (takeoff_flaps[i].flap == flap) return takeoff_flaps[(i + 1) % std::size(takeoff_flaps)].flap;
    return last_takeoff_flap;
}

int32_t takeoff_correction(uint16_t flap) {
    for (const TakeoffFlap& f : takeoff_flaps)
        if (f.flap == flap) return f.correction;
    return 0;
}

uint16_t next_landing_flap(uint16_t flap) {
    if (flap == full_landing_flap) return partial_landing_flap;
    if (flap == partial_landing_flap) return first_landing_flap;
    return full_landing_flap;
}

// Bug 3 keeps at least its minimum separation above bug 2.
int32_t separated(int32_t speed_2, int32_t speed_3) {
    return speed_3 - speed_2 < min_bug_3_above_bug_2 ? speed_3 + (speed_3 - speed_2) : speed_3;
}

// Whole knots, truncated; far beyond any speed (or not a number) is held at a bound.
int32_t whole_knots(double knots) {
    constexpr double bound = 65536.0;
    return std::isnan(knots) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(knots), -bound, bound));
}

// The bug fields hold 0..65535 knots.
uint16_t bug_knots(int32_t knots) { return static_cast<uint16_t>(std::clamp<int32_t>(knots, 0, UINT16_MAX)); }

void compute_speed_bugs() {
    // Thousands of pounds to the nearest pound, so that the conversion's rounding
    // cannot move a whole weight such as 117,000 lb across a limit.
    const double kg = aircraft_varget(AIRCRAFT_VAR_GROSS_WEIGHT, get_units_enum("enum"), 0);
    const double weight = std::round(kg / kg_per_thousand_lb * pounds_per_thousand) / pounds_per_thousand;
    bug_banner_frames = 0;
    if (bug_click_count < click_count_limit) ++bug_click_count;

    const double weight_knots = (weight - reference_weight) * knots_per_thousand_lb;
    int32_t bugs[5];
    if (on_ground.var_value.n != 0.0) {
        bug_flap_setting = bug_click_count <= 1 ? first_takeoff_flap : next_takeoff_flap(bug_flap_setting);
        bugs[0] = whole_knots(weight_knots + takeoff_base_knots - takeoff_correction(bug_flap_setting));
        bugs[1] = bugs[0] + bug_2_above_bug_1;
        bugs[2] = separated(bugs[1], bugs[0] + takeoff_bug_3_above_bug_1 + small_flap_knots / bug_flap_setting);
        bugs[3] = bugs[2] + takeoff_bug_4_above_bug_3;
    } else {
        bug_flap_setting = bug_click_count <= 1 ? first_landing_flap : next_landing_flap(bug_flap_setting);
        const int32_t flap_knots = landing_flap_knots * ((landing_flap_reference - bug_flap_setting) / landing_flap_reference);
        bugs[0] = whole_knots(weight_knots + landing_base_knots + flap_knots);
        bugs[1] = bugs[0] + bug_2_above_bug_1;
        bugs[2] = separated(bugs[1], bugs[0] + landing_bug_3_above_bug_1);
        bugs[3] = bugs[0] + landing_bug_4_above_bug_1;
    }
    bugs[4] = weight > heavy_weight ? bug_5_heavy : bug_5_light;
    for (size_t i = 0; i < std::size(bugs); ++i) shared.speed_bugs[i] = bug_knots(bugs[i]);
}

// ---------------------------------------------------------------- counters

constexpr double counter_floor = 45.0;  // below it the knots counter reads 045
constexpr double counter_floor_units = 5.0;
constexpr double counter_floor_tens = 4.0;
constexpr double counter_ceiling = 999.0;  // from it the knots counter reads 999
constexpr double counter_ceiling_digit = 9.0;
constexpr double drum_top = 9.999999;
constexpr double mach_units_per_tenth = 2048.0;  // MACH / 2048 is Mach in tenths
constexpr double mach_shutter_limit = 8192.0;  // Mach 0.4

// What a drum turns past its 9, so that the next drum rolls with it.
double rolling(double drum) { return drum > 9.0 ? drum - std::trunc(drum) : 0.0; }

void update_knots_drums(double s) {
    if (s < counter_floor) {
        ias_drum_units = counter_floor_units;
        ias_drum_tens = counter_floor_tens;
    } else if (s < counter_ceiling) {
        ias_drum_units = std::clamp((s / 10 - std::trunc(s / 10)) * 10, 0.0, drum_top);
        const double t = (s / 100 - std::trunc(std::trunc(s) / 100)) * 10;
        ias_drum_tens = std::trunc(t) + rolling(ias_drum_units);
    } else {
        ias_drum_units = ias_drum_tens = counter_ceiling_digit;
    }
    ias_drum_hundreds = s >= counter_ceiling ? counter_ceiling_digit : std::trunc(s / 100) + rolling(ias_drum_tens);
}

void update_mach_drums(double m) {
    const double tenths = m / mach_units_per_tenth;
    mach_drum_hundredths = std::clamp((tenths - std::floor(std::trunc(m) / mach_units_per_tenth)) * 10, 0.0, drum_top);
    mach_drum_tenths = std::trunc(tenths) + rolling(mach_drum_hundredths);
}

void asi_frame() {
    lookup_var(&mach);
    lookup_var(&main_bus_power);
    lookup_var(&airspeed_indicated);
    lookup_var(&on_ground);

    if (!asi_started) {
        if (on_ground.var_value.n != 0.0) compute_speed_bugs();
        asi_started = 1;
    }

    if (bug_banner_frames < banner_frames) {
        ++bug_banner_frames;
        show_element(chain.root(), flap_banner);
    } else {
        hide_element(chain.root(), flap_banner);
        bug_click_count = 0;
    }

    update_knots_drums(airspeed_indicated.var_value.n);
    update_mach_drums(mach.var_value.n);

    const bool unpowered = main_bus_power.var_value.n <= 0.0;
    const PdcsState& p = pdcs_state;
    show_element_if(chain.root(), power_off_flags, unpowered);
    show_element_if(chain.root(), manual_bug_flag, !p.pdcs_speed_bug_active);
    show_element_if(chain.root(), command_bug_off_flag, (p.pdcs_speed_bug_active || unpowered) && !p.pdcs_ready);
    show_element_if(chain.root(), mach_shutter, mach.var_value.n < mach_shutter_limit);
}

// ---------------------------------------------------------------- callback

void SIM_CALL asi_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) asi_frame();
}

// ---------------------------------------------------------------- element values

constexpr double dial_min = 60.0;  // knots
constexpr double dial_max = 450.0;
constexpr double barber_pole_scale = 128.0;  // BARBER_POLE_SPEED is knots x 128

double SIM_CALL ias_units_value(ELEMENT_MOVING_IMAGE*) { return ias_drum_units; }
double SIM_CALL ias_tens_value(ELEMENT_MOVING_IMAGE*) { return ias_drum_tens; }
double SIM_CALL ias_hundreds_value(ELEMENT_MOVING_IMAGE*) { return ias_drum_hundreds; }

double SIM_CALL command_speed_value(ELEMENT_NEEDLE*) {
    return pdcs_state.pdcs_speed_bug_active ? pdcs_state.pdcs_command_speed : manual_command_speed;
}

double SIM_CALL mach_hundredths_value(ELEMENT_MOVING_IMAGE*) { return mach_drum_hundredths; }
double SIM_CALL mach_tenths_value(ELEMENT_MOVING_IMAGE*) { return mach_drum_tenths; }

double SIM_CALL barber_pole_value(ELEMENT_NEEDLE* n) {
    return std::clamp(n->source_var.var_value.n / barber_pole_scale, dial_min, dial_max);
}

double SIM_CALL airspeed_value(ELEMENT_NEEDLE* n) {
    return std::clamp(std::trunc(n->source_var.var_value.n), dial_min, dial_max);
}

template <int Bug>
double SIM_CALL speed_bug_value(ELEMENT_NEEDLE*) {
    return shared.speed_bugs[Bug];
}

double SIM_CALL flap_banner_text(ELEMENT_STRING* s) {
    if (on_ground.var_value.n != 0.0)
        std::snprintf(s->string, sizeof s->string, "T/O FLAP %02d", bug_flap_setting);
    else
        std::snprintf(s->string, sizeof s->string, "LND FLAP %02d", bug_flap_setting);
    return 0;
}

// ---------------------------------------------------------------- mouse handlers

constexpr uint16_t manual_speed_min = 61;  // knots; the knob steps stay within these
constexpr uint16_t manual_speed_max = 360;
constexpr uint16_t knob_step = 2;

int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t) {
    if (manual_command_speed >= manual_speed_min + knob_step) manual_command_speed -= knob_step;
    return 0;
}

// Switches the command bug between the computer and the knob; the bug starts
// from where it stood, in either direction.
int32_t SIM_CALL knob_push(PIXPOINT*, uint32_t flags) {
    if (flags != MOUSE_LEFTSINGLE && flags != MOUSE_RIGHTSINGLE) return 0;
    PdcsState& p = pdcs_state;
    if (!p.pdcs_speed_bug_active) {
        p.pdcs_speed_bug_active = 1;
        p.pdcs_command_speed = manual_command_speed;
    } else {
        p.pdcs_speed_bug_active = 0;
        manual_command_speed = static_cast<uint16_t>(std::min<uint32_t>(p.pdcs_command_speed, UINT16_MAX));
    }
    return 0;
}

int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t) {
    if (manual_command_speed + knob_step <= manual_speed_max) manual_command_speed += knob_step;
    return 0;
}

int32_t SIM_CALL dial_click(PIXPOINT*, uint32_t) {
    compute_speed_bugs();
    return 0;
}

}  // namespace

GAUGEHDR asi_gauge = gauge_header<chain>("asi", mouse, &asi_callback);

}  // namespace vexal
