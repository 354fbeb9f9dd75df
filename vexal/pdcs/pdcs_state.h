// The performance data computer's record, shared by its two gauges (the
// invisible computer and its control and display unit), and the computations
// both use: the EPR limit, the temperature conversions and the air data.
// The bug and target fields drive the airspeed indicator's command-speed bug
// and the EPR gauges' reference bugs.
#pragma once

#include <cstdint>

namespace vexal {

// An entered number that has not been entered.
inline constexpr int32_t not_entered = -999;

// Page codes of `pdcs_page` that the computer itself tests.
inline constexpr int32_t page_self_test = 2;
inline constexpr int32_t page_temp_1_2 = 53;

// Mode knob positions (`pdcs_knob`) that the computer itself tests.
inline constexpr int32_t knob_test = 0;      // self test
inline constexpr int32_t knob_takeoff = 1;   // FULL / REDUCED takeoff EPR limits

// Field texts hold their capacity in characters plus the terminator.
using Text2 = char[2 + 1];
using Text3 = char[3 + 1];
using Text4 = char[4 + 1];

// Module load: every field 0 or empty. The power-up initialisation of the
// `pdcs` gauge sets the fields it names; the others keep their values
// across power cycles.
struct PdcsState {
    // ---- bugs and targets, read by the airspeed indicator and the EPR gauges
    int32_t pdcs_ready = 0;  // the SELF TEST page has been shown with the knob at 0 since power-up
    int32_t pdcs_speed_bug_active = 0;  // the airspeed indicator's command bug follows pdcs_command_speed; its knob push toggles it
    uint32_t pdcs_command_speed = 0;  // command speed as shown, knots; slewed 1/frame toward the target; the asi knob push copies the manual speed in
    uint32_t pdcs_command_speed_target = 0;  // command speed target, knots; 440 at power-up, swept 440 -> 110 -> 440 by the self test
    int32_t pdcs_epr_bug_active_1 = 0;  // the epr_1 reference follows the computer; its knob push toggles it
    int32_t pdcs_epr_bug_active_2 = 0;  // the same for epr_2
    uint32_t pdcs_epr_bug_1 = 0;  // engine-1 reference EPR x 100 as shown, slewed 1/frame toward the target; the epr_1 push copies the manual reference in
    uint32_t pdcs_epr_bug_2 = 0;  // the same for engine 2
    uint32_t pdcs_epr_target_1 = 0;  // engine-1 target EPR x 100
    uint32_t pdcs_epr_target_2 = 0;  // engine-2 target EPR x 100

    // ---- computer state
    int32_t pdcs_initialised = 0;  // power-up initialisation done since power returned
    int32_t pdcs_knob = 0;  // mode knob position 0..7
    int32_t pdcs_page = 0;  // page shown (page codes of the control and display unit)
    uint32_t pdcs_cursor = 0;  // line selected on the page, 0..6
    int32_t pdcs_edit_field = 0;  // line whose field is being typed, 0 = none
    uint32_t pdcs_blink = 0;  // blink counter 0..10, advanced each powered frame
    int32_t test_running = 0;  // self test started
    int32_t full_epr_engaged = 0;  // the FULL limits drive the EPR targets
    int32_t reduced_epr_engaged = 0;  // the REDUCED limits drive the EPR targets
    int32_t weights_in_kg = 0;  // 1 when the simulator was set to metric units at power-up
    int32_t test_speed_phase = 0;  // self-test sweep of the command speed: 0 outbound, 1 returning
    int32_t test_epr_phase_1 = 0;  // self-test sweep of the engine-1 EPR target: 0 outbound, 1 returning
    int32_t test_epr_phase_2 = 0;  // the same for engine 2
    uint32_t temp_cycle = 0;  // air-data cycle counter 0..10
    int32_t digits_left = 0;  // characters still to be typed into the field being typed
    int32_t field_width = 0;  // width of the field being typed, 2 to 4
    char key_char = 0;  // character of the last digit or minus key
    Text4 backup_text = {};  // the field's text as it was when typing began
    int32_t backup_field = 0;  // the unit's field that backup_text belongs to, 0 = none

    // ---- entered values: text as shown and typed, number parsed from it; -999 = not entered
    Text3 oat_c_text = {};  // outside air temperature, deg C
    int32_t oat_c = 0;
    Text3 oat_f_text = {};  // the same in deg F
    int32_t oat_f = 0;
    Text4 field_elev_text = {};  // field elevation, feet
    int32_t field_elev = 0;
    Text3 reserve_text = {};  // reserve plus alternate fuel, thousands of weight units, one decimal
    double reserve = 0.0;
    Text4 zfw_text = {};  // zero-fuel weight, thousands of weight units, one decimal
    double zfw = 0.0;
    Text2 index_text = {};  // load index
    int32_t index = 0;
    Text3 below_fl_text = {};  // flight level limit
    int32_t below_fl = 0;
    Text3 max_ias_text = {};  // maximum indicated airspeed, knots
    uint32_t max_ias = 0;
    Text3 red_oat_c_text = {};  // assumed temperature for reduced thrust, deg C
    int32_t red_oat_c = 0;
    Text3 red_oat_f_text = {};  // the same in deg F
    int32_t red_oat_f = 0;
    Text3 temp_fl_text = {};  // flight level (TEMP 2-2)
    int32_t temp_fl = 0;
    Text3 temp_sat_text = {};  // static air temperature, deg C (TEMP 2-2)
    int32_t temp_sat = 0;
    Text3 temp_isa_text = {};  // ISA deviation, deg C (TEMP 2-2)
    int32_t temp_isa = 0;

    // ---- results; kept across power cycles
    int32_t full_epr_1 = 0;  // EPR limit x 100 from oat_c
    int32_t full_epr_2 = 0;  // the same (both engines)
    Text3 full_epr_1_text = {};  // full_epr_1 in three digits
    Text3 full_epr_2_text = {};
    int32_t red_epr_1 = 0;  // EPR limit x 100 from red_oat_c
    int32_t red_epr_2 = 0;
    Text3 red_epr_1_text = {};
    Text3 red_epr_2_text = {};
    int32_t isa_deviation = 0;  // deg C (TEMP 1-2)
    int32_t tat = 0;  // total air temperature, deg C
    int32_t sat_c = 0;  // static air temperature, deg C
    int32_t sat_f = 0;  // static air temperature, deg F
    uint32_t tas = 0;  // true airspeed, knots, at most 999
};

extern PdcsState pdcs_state;

// EPR limit x 100 for an outside air temperature in deg C: 2.15 up to 29 deg C,
// 0.01 less per degree above, 1.86 from 58 deg C.
int32_t takeoff_epr_limit(int32_t oat_c);

// Sets full_epr_1/2 and their texts from the temperature and clears full_epr_engaged.
void compute_full_epr(int32_t oat_c);
// Sets red_epr_1/2 and their texts from the temperature and clears reduced_epr_engaged.
void compute_reduced_epr(int32_t red_oat_c);

// Whole-degree conversions, truncated toward zero.
int32_t celsius_to_fahrenheit(int32_t c);
int32_t fahrenheit_to_celsius(int32_t f);
// Writes a converted temperature into the other field's text, right-aligned.
void write_temperature_text(Text3& text, int32_t value);

// After an ISA deviation is entered on TEMP 2-2: with a flight level and a
// static air temperature entered, replaces the ISA text by the deviation they
// give and selects line 1.
void compute_isa_text();

// True airspeed in knots from Mach and the total air temperature in deg C,
// 0..999.
uint32_t true_airspeed(double mach, int32_t tat_c);

}  // namespace vexal
