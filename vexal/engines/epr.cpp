// The two EPR gauges: the engine pressure ratio computed from the engine's
// variables, shown by a needle and a counter, and a reference EPR on a bug
// and a second counter, set by a knob or driven by the performance computer.
// One design, instantiated for engine 1 (`epr_1`) and engine 2 (`epr_2`).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/pdcs/pdcs_state.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- gauge state, one set per engine

uint32_t epr_ref_1 = 214;  // reference EPR x 100 set by the knob; in computer mode it follows the target
uint32_t epr_ref_2 = 214;
// A turn past either end of the circle lands on a fixed angle, 0 going up or 360 less the turn
// going down. From 69, steps of 3 and 30 therefore keep the angle a multiple of 3 below 360.
uint16_t epr_knob_angle_1 = 69;  // knob rotation, degrees, multiples of 3
uint16_t epr_knob_angle_2 = 69;
// Worked out afresh by each frame() and read back by the needle's value function, so nothing here
// needs to survive from one frame to the next.
double epr_value_1 = 0.0;  // computed EPR x 100
double epr_value_2 = 0.0;
double epr_drums_1[3] = {};  // EPR counter drums: hundredths, tenths, units
double epr_drums_2[3] = {};
double epr_ref_digits_1[3] = {};  // reference counter digits: hundredths, tenths, units; set at install
double epr_ref_digits_2[3] = {};

// What tells the two gauges apart: the engine's variables, its state and the
// computer's fields for it.
struct Engine {
    // The tokens are only identifiers; they become the ids of the gauge's own MODULE_VARs, which
    // frame() looks up.
    uint32_t running_token;
    uint32_t n1_token;
    uint32_t thrust_token;
    // The members from here on are references, so a write through an Engine changes the engine's
    // variables above or the shared pdcs_state itself, even when the Engine is const. They are
    // bound once, in the table below, and cannot be pointed elsewhere later.
    uint32_t& epr_ref;
    uint16_t& epr_knob_angle;
    double& epr_value;
    double (&epr_drums)[3];
    double (&epr_ref_digits)[3];
    int32_t& pdcs_epr_bug_active;
    uint32_t& pdcs_epr_bug;
    uint32_t& pdcs_epr_target;
};

// The row number is the template argument of EprGauge: row 0 is engine 1, row 1 is engine 2.
// Entries follow the member order of Engine, and several neighbours share a type, so two swapped
// entries would still compile.
Engine engines[] = {
    {ENG1_RUNNING, ENG1_N1, ENG1_THRUST, epr_ref_1, epr_knob_angle_1, epr_value_1, epr_drums_1, epr_ref_digits_1,
     pdcs_state.pdcs_epr_bug_active_1, pdcs_state.pdcs_epr_bug_1, pdcs_state.pdcs_epr_target_1},
    {ENG2_RUNNING, ENG2_N1, ENG2_THRUST, epr_ref_2, epr_knob_angle_2, epr_value_2, epr_drums_2, epr_ref_digits_2,
     pdcs_state.pdcs_epr_bug_active_2, pdcs_state.pdcs_epr_bug_2, pdcs_state.pdcs_epr_target_2},
};

// Indexes both the drum and the reference digit arrays, lowest digit first.
enum Digit { hundredths = 0, tenths = 1, units = 2 };

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t counter_flag = 8;
constexpr uint32_t manual_mode_flag = 9;
constexpr uint32_t reference_flag = 10;

// Image flags of the element table.
constexpr uint32_t dial_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_image = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_needle = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t knob_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Electrical panel failure zeroes.
constexpr FAILURE_RECORD failure_b[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO}, {FAIL_NONE, 0}};

// EPR x 100 and the point of the dial it stands at; both needles pivot at (81,78).
constexpr PIXPOINT pivot = {81, 78};
// Starts at 90, below the bug's scale, because a stopped engine's EPR may fall to 0.94, a value of
// 94.
NONLINEARITY epr_points[] = {
    {{132, 130}, 90, 0}, {{115, 150}, 100, 0}, {{83, 158}, 120, 0}, {{50, 152}, 140, 0}, {{23, 134}, 160, 0}, {{7, 107}, 180, 0},
    {{1, 77}, 200, 0},   {{10, 47}, 220, 0},   {{28, 22}, 240, 0},  {{54, 6}, 260, 0},   {{81, 3}, 280, 0},
};
// The needle's points from 100 up. The knob keeps the reference within 100..280, exactly the span
// of this table.
NONLINEARITY bug_points[] = {
    {{115, 150}, 100, 0}, {{83, 158}, 120, 0}, {{50, 152}, 140, 0}, {{23, 134}, 160, 0}, {{7, 107}, 180, 0},
    {{1, 77}, 200, 0},    {{10, 47}, 220, 0},  {{28, 22}, 240, 0},  {{54, 6}, 260, 0},   {{81, 3}, 280, 0},
};
constexpr NeedleScale epr_needle_scale = needle_scale(epr_points);
constexpr NeedleScale bug_scale = needle_scale(bug_points);


// ---------------------------------------------------------------- the gauge, once per engine

template <int E>
struct EprGauge {
    // The simulator's callbacks have no argument for an engine number, so the template parameter
    // supplies it. Every handler reaches its state through here.
    static Engine& engine() { return engines[E]; }

    // The value functions do no arithmetic: they return what the callback or a mouse handler
    // stored last.
    static double SIM_CALL ref_hundredths_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL ref_tenths_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL ref_units_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL hundredths_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL tenths_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL units_value(ELEMENT_MOVING_IMAGE*);
    static double SIM_CALL reference_bug_value(ELEMENT_NEEDLE*);
    static double SIM_CALL epr_needle_value(ELEMENT_NEEDLE*);
    static double SIM_CALL knob_value(ELEMENT_NEEDLE*);
    static int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t);
    static int32_t SIM_CALL knob_push(PIXPOINT*, uint32_t);
    static int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t);
    static void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t);
    static void frame();

    // ---- elements
    static inline ELEMENT_STATIC_IMAGE dial = static_image(4224, {0, 0}, dial_flags);
    static inline ELEMENT_MOVING_IMAGE ref_hundredths =
        vertical_drum(4227, {116, 93}, lit_image, 0, 10, ref_hundredths_value, failure_b);
    static inline ELEMENT_MOVING_IMAGE ref_tenths =
        vertical_drum(4225, {103, 96}, lit_image, 0, 9, ref_tenths_value, failure_b);
    static inline ELEMENT_MOVING_IMAGE ref_units =
        vertical_drum(4225, {91, 96}, lit_image, 0, 9, ref_units_value, failure_b);
    // The hundredths and tenths drums can stand anywhere between 9 and 10 while rolling over,
    // hence the limit of 10. Nothing rolls on from the units drum.
    static inline ELEMENT_MOVING_IMAGE hundredths_drum =
        vertical_drum(4229, {105, 22}, lit_image, 10, 0, hundredths_value, failure_b);
    static inline ELEMENT_MOVING_IMAGE tenths_drum =
        vertical_drum(4231, {84, 26}, lit_image, 10, 0, tenths_value, failure_b);
    static inline ELEMENT_MOVING_IMAGE units_drum =
        vertical_drum(4233, {63, 26}, lit_image, 9, 0, units_value, failure_b);
    // Unlike the EPR needle, the bug has no failure record, so a panel failure does not zero it.
    static inline ELEMENT_NEEDLE reference_bug = needle(4235, {-58, 10}, pivot, lit_needle,
                                                        {.value = reference_bug_value}, bug_scale);
    static inline ELEMENT_STATIC_IMAGE counter_flag_image = static_image(4238, {57, 30}, lit_image);
    static inline ELEMENT_STATIC_IMAGE manual_flag_image = static_image(4240, {55, 66}, lit_image);
    static inline ELEMENT_STATIC_IMAGE reference_flag_image = static_image(4239, {80, 101}, lit_image);
    // The 0 means no rate limit; it is written out only so that the failure record can follow it.
    static inline ELEMENT_NEEDLE epr_needle = needle(4236, {-6, 6}, pivot, lit_needle,
                                                     {.value = epr_needle_value}, epr_needle_scale, 0, failure_b);
    // The scale is empty because the value is the knob's own angle, not a reading on the dial.
    static inline ELEMENT_NEEDLE knob = needle(4237, {21, 21}, {158, 166}, knob_flags, {.value = knob_value}, {});
    // The order is part of the logic: counting the dial as 0, the three flag images stand at 8, 9
    // and 10, the indices frame() shows and hides. An element inserted before them means changing
    // those constants too.
    static inline ElementChain chain{
        dial,
        ref_hundredths,
        ref_tenths,
        ref_units,
        hundredths_drum,
        tenths_drum,
        units_drum,
        reference_bug,
        counter_flag_image,
        manual_flag_image,
        reference_flag_image,
        epr_needle,
        knob,
    };

    // ---- mouse
    static inline MOUSERECT mouse[] = {
        mouse_parent(),
        mouse_area({137, 151, 15, 42}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT, knob_left),
        mouse_area({152, 151, 14, 42}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE, knob_push),
        mouse_area({166, 153, 15, 42}, CURSOR_UPARROW, MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT, knob_right),
        mouse_end(),
    };

    // ---- variables
    static inline MODULE_VAR running = {.id = engines[E].running_token};
    static inline MODULE_VAR n1 = {.id = engines[E].n1_token};
    static inline MODULE_VAR thrust = {.id = engines[E].thrust_token};
    // This variable and the next have the same id for both engines, yet each instantiation keeps
    // its own lookup record.
    static inline MODULE_VAR pressure_term = {.id = EPR_PRESSURE_TERM};
    static inline MODULE_VAR speed_term = {.id = EPR_SPEED_TERM};
};


// ---------------------------------------------------------------- logic

constexpr double running_threshold = 1e-6;  // ENGn_RUNNING above it: the engine burns fuel
constexpr double epr_unpowered = 1.0;
// With the slope below, 83 percent gives 1 + 50 x 0.024 = 2.2, and the limit of 3.0 is met at
// about 116.3 percent.
constexpr double idle_n1 = 33.0;  // percent; the running engine's EPR is 1.0 up to it
constexpr double epr_per_n1 = 0.024;
constexpr double running_epr_min = 1.0;
constexpr double stopped_epr_min = 0.94;
constexpr double epr_max = 3.0;
constexpr double thrust_factor = 1.4;
constexpr double speed_term_factor = 0.015;
constexpr double pressure_term_factor = 1.15;
constexpr double epr_scale = 100.0;  // EPR values are carried as EPR x 100

constexpr double counter_ceiling = 999.0;  // from it every drum reads 9
// Just under 10, so that rounding cannot bring a drum to a full 10.
constexpr double drum_top = 9.999999;

constexpr int64_t reference_flag_gap = 15;  // EPR x 100 between the computer's bug and its target

// A result that is not a number reads 1.0; then the limits apply.
double limited(double epr, double low, double high) { return std::clamp(std::isfinite(epr) ? epr : 1.0, low, high); }

// Picks one of three cases: no power gives 1.0, a running engine depends on N1 alone, and a
// stopped one on thrust and the two shared terms. For a stopped engine with thrust 0 and both
// terms 100, the result is -1.5 / 115 + 1, about 0.987.
double engine_epr(bool powered, double running, double n1, double thrust, double pressure_term, double speed_term) {
    if (!powered) return epr_unpowered;
    // Below idle the line falls under 1.0 and the limit lifts it back: 20 percent gives 0.688,
    // returned as 1.0.
    if (running > running_threshold) return limited(1.0 + (n1 - idle_n1) * epr_per_n1, running_epr_min, epr_max);
    const double divisor = pressure_term * pressure_term_factor;
    // A pressure term of zero would divide by zero, so it yields 1.0 instead.
    const double epr = divisor != 0.0 ? (thrust * thrust_factor - speed_term * speed_term_factor) / divisor + 1.0 : 1.0;
    return limited(epr, stopped_epr_min, epr_max);
}

// What a drum turns past its 9, so that the next drum rolls with it.
double rolling(double drum) { return drum > 9.0 ? drum - std::trunc(drum) : 0.0; }

// Splits EPR x 100 into drum positions, lowest drum first, because each higher drum takes its roll
// from the one below. At 214.5 the drums stand at about 4.5, 1 and 2. At 199.5 hundredths is about
// 9.5, so tenths becomes 9 + 0.5 and units 1 + 0.5, all three turning together towards 200.
void update_drums(double s, double (&drums)[3]) {
    if (s >= counter_ceiling) {
        drums[hundredths] = drums[tenths] = drums[units] = 9.0;
        return;
    }
    drums[hundredths] = std::clamp((s / 10 - std::trunc(s / 10)) * 10, 0.0, drum_top);
    // The tenths digit with its fraction. The fraction is dropped in the next step, since the drum
    // may move only while hundredths is past 9.
    const double t = (s / 100 - std::trunc(std::trunc(s) / 100)) * 10;
    drums[tenths] = std::trunc(t) + rolling(drums[hundredths]);
    drums[units] = std::trunc(s / 100) + rolling(drums[tenths]);
}

// The reference counter draws these stored digits and not epr_ref, so this must follow each change
// of epr_ref or the counter keeps showing the old number. For 214 it stores 4, 1 and 2.
void set_reference_digits(Engine& e) {
    e.epr_ref_digits[hundredths] = digit_units(e.epr_ref);
    e.epr_ref_digits[tenths] = digit_tens(e.epr_ref);
    e.epr_ref_digits[units] = digit_hundreds(e.epr_ref);
}

template <int E>
void EprGauge<E>::frame() {
    Engine& e = engine();
    // The lookups come first because the calculation below reads their var_value fields.
    lookup_var(&running);
    lookup_var(&n1);
    lookup_var(&thrust);
    lookup_var(&pressure_term);
    lookup_var(&speed_term);

    const bool powered = either_bus_powered();
    e.epr_value = engine_epr(powered, running.var_value.n, n1.var_value.n, thrust.var_value.n, pressure_term.var_value.n,
                             speed_term.var_value.n) *
                  epr_scale;
    // Needs the value computed just above; in the other order the counter would lag the needle by
    // a frame.
    update_drums(e.epr_value, e.epr_drums);

    // Signed: the bug may stand either side of its target.
    const int64_t gap = std::llabs(static_cast<int64_t>(e.pdcs_epr_bug) - static_cast<int64_t>(e.pdcs_epr_target));
    show_element_if(chain.root(), counter_flag, !powered);
    // Depends on the mode alone, so this flag also shows without power if the knob has control.
    show_element_if(chain.root(), manual_mode_flag, !e.pdcs_epr_bug_active);
    // With the computer not ready and its bug active, a bug at 200 shows the flag for a target of
    // 215 but not for 214. Without power it shows whatever the mode.
    show_element_if(chain.root(), reference_flag,
            (!pdcs_state.pdcs_ready && e.pdcs_epr_bug_active && gap >= reference_flag_gap) || !powered);

    // In computer mode the counter walks to the target by 0.01 a frame: from 214 to 220 takes six
    // frames. The two tests cannot both act in one frame, since a step up stops at the target at
    // the latest. The bug needle does not follow epr_ref here; it shows pdcs_epr_bug.
    if (e.pdcs_epr_bug_active) {
        if (e.epr_ref < e.pdcs_epr_target) {
            ++e.epr_ref;
            set_reference_digits(e);
        }
        if (e.epr_ref > e.pdcs_epr_target) {
            --e.epr_ref;
            set_reference_digits(e);
        }
    }
}

// ---------------------------------------------------------------- callback

template <int E>
void SIM_CALL EprGauge<E>::callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        // The digit arrays start as zeros, so without this the counter would read 0.00 until the
        // reference first changed.
        case PANEL_SERVICE_PRE_INSTALL: set_reference_digits(engine()); break;
        case PANEL_SERVICE_PRE_DRAW: frame(); break;
        default: break;
    }
}

// ---------------------------------------------------------------- element values

template <int E>
double SIM_CALL EprGauge<E>::ref_hundredths_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_ref_digits[hundredths]; }
template <int E>
double SIM_CALL EprGauge<E>::ref_tenths_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_ref_digits[tenths]; }
template <int E>
double SIM_CALL EprGauge<E>::ref_units_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_ref_digits[units]; }
template <int E>
double SIM_CALL EprGauge<E>::hundredths_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_drums[hundredths]; }
template <int E>
double SIM_CALL EprGauge<E>::tenths_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_drums[tenths]; }
template <int E>
double SIM_CALL EprGauge<E>::units_value(ELEMENT_MOVING_IMAGE*) { return engine().epr_drums[units]; }

template <int E>
double SIM_CALL EprGauge<E>::reference_bug_value(ELEMENT_NEEDLE*) {
    const Engine& e = engine();
    return e.pdcs_epr_bug_active ? e.pdcs_epr_bug : e.epr_ref;
}

template <int E>
double SIM_CALL EprGauge<E>::epr_needle_value(ELEMENT_NEEDLE*) { return engine().epr_value; }
template <int E>
double SIM_CALL EprGauge<E>::knob_value(ELEMENT_NEEDLE*) { return engine().epr_knob_angle; }

// ---------------------------------------------------------------- mouse handlers

constexpr uint32_t reference_min = 100;  // EPR x 100
constexpr uint32_t reference_max = 280;
constexpr uint32_t fine_step = 1;  // left click: 0.01 and 3 degrees of knob
constexpr uint16_t fine_turn = 3;
constexpr uint32_t coarse_step = 10;  // right click: 0.10 and 30 degrees
constexpr uint16_t coarse_turn = 30;
constexpr uint16_t full_turn = 360;

// Compares the whole flag word, so a click combined with any other flag is ignored. After this
// test, the knob handlers can take anything but a left click as a right click.
bool single_click(uint32_t flags) { return flags == MOUSE_LEFTSINGLE || flags == MOUSE_RIGHTSINGLE; }

// A step that would pass the maximum sets the maximum and leaves the knob where it is: a right
// click at 275 gives 280 with no turn. When the knob does turn, reaching or passing 360 restarts
// it at 0, so both 330 + 30 and 345 + 30 end at 0.
void turn_up(Engine& e, uint32_t step, uint16_t turn) {
    if (e.epr_ref + step <= reference_max) {
        e.epr_ref += step;
        e.epr_knob_angle = e.epr_knob_angle + turn >= full_turn ? 0 : static_cast<uint16_t>(e.epr_knob_angle + turn);
    } else {
        e.epr_ref = reference_max;
    }
}

void turn_down(Engine& e, uint32_t step, uint16_t turn) {
    // The step is added to the minimum rather than taken from the reference, since an unsigned
    // subtraction could wrap below zero. A right click at 105 fails 105 >= 110 and gives 100.
    if (e.epr_ref >= reference_min + step) {
        e.epr_ref -= step;
        // Mirrors the restart in turn_up: a right click at 0 or at 15 lands on 330, a left click
        // at 0 on 357.
        e.epr_knob_angle = e.epr_knob_angle < turn ? static_cast<uint16_t>(full_turn - turn)
                                                   : static_cast<uint16_t>(e.epr_knob_angle - turn);
    } else {
        e.epr_ref = reference_min;
    }
}

template <int E>
int32_t SIM_CALL EprGauge<E>::knob_left(PIXPOINT*, uint32_t flags) {
    Engine& e = engine();
    // While the computer drives the reference the knob is dead; otherwise frame() would pull each
    // change back towards the target.
    if (!single_click(flags) || e.pdcs_epr_bug_active) return 0;
    if (flags == MOUSE_LEFTSINGLE)
        turn_down(e, fine_step, fine_turn);
    else
        turn_down(e, coarse_step, coarse_turn);
    set_reference_digits(e);
    return 0;
}

// Switches the reference between the knob and the computer; the bug starts
// from where it stood, in either direction.
template <int E>
int32_t SIM_CALL EprGauge<E>::knob_push(PIXPOINT*, uint32_t flags) {
    // Unlike the two turning handlers, this one works in both modes, and left and right clicks do
    // the same.
    Engine& e = engine();
    if (!single_click(flags)) return 0;
    if (!e.pdcs_epr_bug_active) {
        e.pdcs_epr_bug_active = 1;
        e.pdcs_epr_bug = e.epr_ref;
    } else {
        e.pdcs_epr_bug_active = 0;
        // Drops whatever epr_ref reached while following the target. If it went from 214 to 220
        // and the bug still stands at 214, the counter returns to 214, matching the bug needle.
        e.epr_ref = e.pdcs_epr_bug;
    }
    set_reference_digits(e);
    return 0;
}

template <int E>
int32_t SIM_CALL EprGauge<E>::knob_right(PIXPOINT*, uint32_t flags) {
    Engine& e = engine();
    if (!single_click(flags) || e.pdcs_epr_bug_active) return 0;
    if (flags == MOUSE_LEFTSINGLE)
        turn_up(e, fine_step, fine_turn);
    else
        turn_up(e, coarse_step, coarse_turn);
    // Run even when the reference was already at its limit; storing the same digits again does no
    // harm.
    set_reference_digits(e);
    return 0;
}

using Epr1 = EprGauge<0>;
using Epr2 = EprGauge<1>;

}  // namespace

// Each instantiation has its own elements, mouse table and lookups, so the two gauges share only
// the code and the computer's state.
GAUGEHDR epr_1_gauge = gauge_header<Epr1::chain>("epr_1", Epr1::mouse, &Epr1::callback);
GAUGEHDR epr_2_gauge = gauge_header<Epr2::chain>("epr_2", Epr2::mouse, &Epr2::callback);

}  // namespace vexal
