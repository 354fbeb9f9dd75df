/*
 * Keeps the simulated aircraft's state, held in one array of doubles indexed by variable token,
 * and moves it on one frame at a time. reset_aircraft puts it at a known start; after that
 * step_aircraft runs once a frame: clock, the models that are switched on, then the held values
 * over whatever the models wrote. Between steps, apply_aircraft_event changes the same array at
 * once through a table of event rows, and set or hold write single variables. The find functions
 * look up the variable and event catalogues and touch no aircraft.
 */
#include "host/aircraft/aircraft.h"
#include "host/aircraft/controls.h"
#include "host/aircraft/engines.h"
#include "host/aircraft/flight.h"
#include "host/aircraft/radios.h"
#include "host/aircraft/sim_state.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Local clock variables follow simulated time.
void update_clock(Aircraft& a) {
    // The time is worked out afresh from the frame count and not added up, so rounding errors do
    // not build up over a long run.
    const double t = a.start_time_of_day_s + static_cast<double>(a.frame) / frames_per_second;
    // Wraps at midnight: a start of 86390 s plus 20 simulated seconds gives t = 86410 and day =
    // 10, so the clock reads 00:00:10.
    const double day = std::fmod(t, 86400.0);
    a.vars[CLOCK_HOUR] = std::floor(day / 3600.0);
    // At day = 45296.5 the remainder within the hour is 2096.5 s, which is 34 whole minutes; the
    // hour above is 12.
    a.vars[CLOCK_MINUTE] = std::floor(std::fmod(day, 3600.0) / 60.0);
    // Hours and minutes are whole numbers, but the seconds keep their fraction: 45296.5 gives
    // 56.5.
    a.vars[CLOCK_SECOND] = std::fmod(day, 60.0);
    // The raw frame count, which does not wrap at midnight as the clock does.
    a.vars[TICK18] = static_cast<double>(a.frame);
}

// Any value other than 0 counts as on, so a variable holding 5 goes to 0 and then to 1, not back
// to 5. The token is not checked against max_token; the event rows pass constants.
void toggle(Aircraft& a, uint32_t token) { a.vars[token] = a.vars[token] != 0.0 ? 0.0 : 1.0; }

// The speed brake handle's full travel.
constexpr double spoilers_handle_full = 16383.0;
constexpr uint32_t go_around_lever = 16384;  // both thrust levers to full
// The event's value arrives unsigned and is cast to int32_t before the division, so 0xFFFFEC78 is
// -5000 and gives a command of -0.5. Values beyond plus or minus 10000 are clamped to full
// aileron.
constexpr double aileron_full = 10000.0;     // KEY_AILERON_SET at full aileron
// From neutral, about 50 events to one side reach the limit of 0.1; further ones leave the trim
// there.
constexpr double rudder_trim_step = 0.002;   // one KEY_RUDDER_TRIM_LEFT / _RIGHT
constexpr double rudder_trim_limit = 0.1;

// Ties an event number to the function that carries it out. The lambdas in the table capture
// nothing, so they convert to plain function pointers and the table can be constexpr; all they
// work on must come in through the two parameters.
struct EventEffect {
    uint32_t event;
    // Many rows ignore the value. Those whose quantity can be negative, such as a vertical speed,
    // must cast it to int32_t first, or a descent would be read as a huge climb.
    void (*apply)(Aircraft& a, uint32_t value);
};

// One row an event; an event with no row is accepted and has no effect.
constexpr EventEffect event_effects[] = {
    {KEY_PITOT_HEAT_ON, [](Aircraft& a, uint32_t) { a.vars[PITOT_HEAT] = 1.0; }},
    {KEY_STROBES_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, STROBE_LIGHTS); }},
    {KEY_LANDING_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, LANDING_LIGHTS); }},
    {KEY_ANTI_COLLISION_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, ANTI_COLLISION_LIGHTS); }},
    {KEY_TAXI_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, TAXI_LIGHTS); }},
    {KEY_STAB_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, STAB_LIGHTS); }},
    {KEY_WING_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, WING_LIGHTS); }},
    {KEY_POSITION_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, POSITION_LIGHTS); }},
    {KEY_OUTBOARD_LIGHTS_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, OUTBOARD_LIGHTS); }},
    {KEY_SPOILERS_SET, [](Aircraft& a, uint32_t v) { a.vars[SPOILERS_HANDLE_POSITION] = std::min<double>(v, spoilers_handle_full); }},
    {KEY_SPOILERS_ARM_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, SPOILERS_ARMED); }},
    {KEY_PARKING_BRAKES, toggle_parking_brake},
    // Flight control events: accepted; what they move is not modelled.
    {KEY_EVENT_1003B, [](Aircraft&, uint32_t) {}},
    {KEY_EVENT_10043, [](Aircraft&, uint32_t) {}},
    {KEY_SMOKE_ON, [](Aircraft& a, uint32_t) { a.vars[SMOKE_ENABLE] = 1.0; }},
    {KEY_SMOKE_OFF, [](Aircraft& a, uint32_t) { a.vars[SMOKE_ENABLE] = 0.0; }},
    {KEY_SET_STARTER1_HELD, [](Aircraft& a, uint32_t) { hold_starter(a, 0); }},
    {KEY_SET_STARTER2_HELD, [](Aircraft& a, uint32_t) { hold_starter(a, 1); }},
    {KEY_MIXTURE1_RICH, [](Aircraft& a, uint32_t) { set_fuel_valve(a, 0, true); }},
    {KEY_MIXTURE1_LEAN, [](Aircraft& a, uint32_t) { set_fuel_valve(a, 0, false); }},
    {KEY_MIXTURE2_RICH, [](Aircraft& a, uint32_t) { set_fuel_valve(a, 1, true); }},
    {KEY_MIXTURE2_LEAN, [](Aircraft& a, uint32_t) { set_fuel_valve(a, 1, false); }},
    {KEY_THROTTLE1_SET, [](Aircraft& a, uint32_t v) { set_throttle(a, 0, v); }},
    {KEY_THROTTLE2_SET, [](Aircraft& a, uint32_t v) { set_throttle(a, 1, v); }},
    {KEY_ENGINE1_FIRE_HANDLE, [](Aircraft& a, uint32_t) { pull_fire_handle(a, 0); }},
    {KEY_ENGINE2_FIRE_HANDLE, [](Aircraft& a, uint32_t) { pull_fire_handle(a, 1); }},
    {KEY_FLAPS_SET, [](Aircraft& a, uint32_t v) { set_flaps_handle(a, v); }},
    {KEY_ELEVATOR_TRIM_SET, [](Aircraft& a, uint32_t v) { set_elevator_trim(a, v); }},
    {KEY_YAW_DAMPER_ON, [](Aircraft& a, uint32_t) { a.vars[YAW_DAMPER_ACTIVE] = 1.0; }},
    {KEY_YAW_DAMPER_OFF, [](Aircraft& a, uint32_t) { a.vars[YAW_DAMPER_ACTIVE] = 0.0; }},
    // Sent by the systems model at start-up and when flap load relief ends: accepted, no effect.
    {KEY_EVENT_102C1, [](Aircraft&, uint32_t) {}},
    {KEY_EVENT_100DE, [](Aircraft&, uint32_t) {}},
    // Radios: packed-decimal frequencies in their bands, digits, idents and transmitters.
    {KEY_COM_RADIO_WHOLE_DEC, [](Aircraft& a, uint32_t) { step_mhz(a, COM1_FREQUENCY, com_band, -1); }},
    {KEY_COM_RADIO_WHOLE_INC, [](Aircraft& a, uint32_t) { step_mhz(a, COM1_FREQUENCY, com_band, +1); }},
    {KEY_COM_RADIO_FRACT_DEC, [](Aircraft& a, uint32_t) { step_channel(a, COM1_FREQUENCY, com_band, -1); }},
    {KEY_COM_RADIO_FRACT_INC, [](Aircraft& a, uint32_t) { step_channel(a, COM1_FREQUENCY, com_band, +1); }},
    {KEY_COM_RADIO_SET, [](Aircraft& a, uint32_t v) { set_frequency(a, COM1_FREQUENCY, v); }},
    {KEY_COM2_RADIO_WHOLE_DEC, [](Aircraft& a, uint32_t) { step_mhz(a, COM2_FREQUENCY, com_band, -1); }},
    {KEY_COM2_RADIO_WHOLE_INC, [](Aircraft& a, uint32_t) { step_mhz(a, COM2_FREQUENCY, com_band, +1); }},
    {KEY_COM2_RADIO_FRACT_DEC, [](Aircraft& a, uint32_t) { step_channel(a, COM2_FREQUENCY, com_band, -1); }},
    {KEY_COM2_RADIO_FRACT_INC, [](Aircraft& a, uint32_t) { step_channel(a, COM2_FREQUENCY, com_band, +1); }},
    {KEY_COM2_RADIO_SET, [](Aircraft& a, uint32_t v) { set_frequency(a, COM2_FREQUENCY, v); }},
    {KEY_NAV1_RADIO_WHOLE_DEC, [](Aircraft& a, uint32_t) { step_mhz(a, NAV1_FREQUENCY, nav_band, -1); }},
    {KEY_NAV1_RADIO_WHOLE_INC, [](Aircraft& a, uint32_t) { step_mhz(a, NAV1_FREQUENCY, nav_band, +1); }},
    {KEY_NAV1_RADIO_FRACT_DEC, [](Aircraft& a, uint32_t) { step_channel(a, NAV1_FREQUENCY, nav_band, -1); }},
    {KEY_NAV1_RADIO_FRACT_INC, [](Aircraft& a, uint32_t) { step_channel(a, NAV1_FREQUENCY, nav_band, +1); }},
    {KEY_NAV2_RADIO_WHOLE_DEC, [](Aircraft& a, uint32_t) { step_mhz(a, NAV2_FREQUENCY, nav_band, -1); }},
    {KEY_NAV2_RADIO_WHOLE_INC, [](Aircraft& a, uint32_t) { step_mhz(a, NAV2_FREQUENCY, nav_band, +1); }},
    {KEY_NAV2_RADIO_FRACT_DEC, [](Aircraft& a, uint32_t) { step_channel(a, NAV2_FREQUENCY, nav_band, -1); }},
    {KEY_NAV2_RADIO_FRACT_INC, [](Aircraft& a, uint32_t) { step_channel(a, NAV2_FREQUENCY, nav_band, +1); }},
    {KEY_ADF_100_INC, [](Aircraft& a, uint32_t) { step_adf_hundreds(a, +1); }},
    {KEY_ADF_10_INC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_FREQUENCY, adf_tens, adf_digit_last, +1); }},
    {KEY_ADF_1_INC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_FREQUENCY, adf_units, adf_digit_last, +1); }},
    {KEY_ADF_100_DEC, [](Aircraft& a, uint32_t) { step_adf_hundreds(a, -1); }},
    {KEY_ADF_10_DEC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_FREQUENCY, adf_tens, adf_digit_last, -1); }},
    {KEY_ADF_1_DEC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_FREQUENCY, adf_units, adf_digit_last, -1); }},
    {KEY_ADF_TENTHS_INC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_EXTENDED_FREQUENCY, adf_tenths, adf_digit_last, +1); }},
    {KEY_ADF_TENTHS_DEC, [](Aircraft& a, uint32_t) { step_digit(a, ADF_EXTENDED_FREQUENCY, adf_tenths, adf_digit_last, -1); }},
    {KEY_XPNDR_1000_INC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_thousands, code_digit_last, +1); }},
    {KEY_XPNDR_100_INC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_hundreds, code_digit_last, +1); }},
    {KEY_XPNDR_10_INC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_tens, code_digit_last, +1); }},
    {KEY_XPNDR_1_INC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_units, code_digit_last, +1); }},
    {KEY_XPNDR_1000_DEC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_thousands, code_digit_last, -1); }},
    {KEY_XPNDR_100_DEC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_hundreds, code_digit_last, -1); }},
    {KEY_XPNDR_10_DEC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_tens, code_digit_last, -1); }},
    {KEY_XPNDR_1_DEC, [](Aircraft& a, uint32_t) { step_digit(a, TRANSPONDER_CODE, code_units, code_digit_last, -1); }},
    {KEY_RADIO_VOR1_IDENT_ENABLE, [](Aircraft& a, uint32_t) { a.vars[NAV1_IDENT_AUDIO] = 1; }},
    {KEY_RADIO_VOR1_IDENT_DISABLE, [](Aircraft& a, uint32_t) { a.vars[NAV1_IDENT_AUDIO] = 0; }},
    {KEY_RADIO_VOR2_IDENT_ENABLE, [](Aircraft& a, uint32_t) { a.vars[NAV2_IDENT_AUDIO] = 1; }},
    {KEY_RADIO_VOR2_IDENT_DISABLE, [](Aircraft& a, uint32_t) { a.vars[NAV2_IDENT_AUDIO] = 0; }},
    {KEY_RADIO_ADF_IDENT_ENABLE, [](Aircraft& a, uint32_t) { a.vars[ADF_IDENT_AUDIO] = 1; }},
    {KEY_RADIO_ADF_IDENT_DISABLE, [](Aircraft& a, uint32_t) { a.vars[ADF_IDENT_AUDIO] = 0; }},
    {KEY_COM1_TRANSMIT_SELECT, [](Aircraft& a, uint32_t) { a.vars[COM1_TRANSMIT] = 1, a.vars[COM2_TRANSMIT] = 0; }},
    {KEY_COM2_TRANSMIT_SELECT, [](Aircraft& a, uint32_t) { a.vars[COM1_TRANSMIT] = 0, a.vars[COM2_TRANSMIT] = 1; }},
    {KEY_COM_RECEIVE_ALL_SET, [](Aircraft& a, uint32_t v) { a.vars[COM_RECEIVE_ALL] = v != 0; }},
    {KEY_MARKER_SOUND_SET, [](Aircraft& a, uint32_t v) { a.vars[MARKER_AUDIO] = v != 0; }},
    {KEY_TOGGLE_GPS_DRIVES_NAV1, [](Aircraft& a, uint32_t) { toggle(a, GPS_DRIVES_NAV1); }},
    // Instruments: courses and the heading bug 1..360, the altimeter setting in millibars.
    {KEY_VOR1_SET, [](Aircraft& a, uint32_t v) { set_course(a, NAV1_OBS, v); }},
    {KEY_HEADING_BUG_SET, [](Aircraft& a, uint32_t v) { set_course(a, HEADING_BUG, v); }},
    {KEY_KOHLSMAN_SET, [](Aircraft& a, uint32_t v) { set_kohlsman(a, v); }},
    // Autopilot: the master, the holds and their targets.
    {KEY_AP_MASTER_TOGGLE, [](Aircraft& a, uint32_t) { toggle(a, AUTOPILOT_MASTER); }},
    {KEY_AUTOPILOT_OFF, [](Aircraft& a, uint32_t) { a.vars[AUTOPILOT_MASTER] = 0; }},
    {KEY_AP_ALTITUDE_SET, [](Aircraft& a, uint32_t v) { a.autopilot.altitude_ft = static_cast<int32_t>(v); }},
    {KEY_AP_VS_VAR_SET, [](Aircraft& a, uint32_t v) { a.autopilot.vertical_speed_fpm = static_cast<int32_t>(v); }},
    {KEY_AP_VS_VAR_SET_2, [](Aircraft& a, uint32_t v) { a.autopilot.vertical_speed_fpm = static_cast<int32_t>(v); }},
    {KEY_AP_VS_SET, [](Aircraft& a, uint32_t v) { a.autopilot.vertical_speed_fpm = static_cast<int32_t>(v); }},
    {KEY_AP_ALTITUDE_HOLD_ON, [](Aircraft& a, uint32_t) { a.vars[AP_ALTITUDE_HOLD] = 1; }},
    {KEY_AP_ALTITUDE_HOLD_OFF, [](Aircraft& a, uint32_t) { a.vars[AP_ALTITUDE_HOLD] = 0; }},
    {KEY_AP_ALT_HOLD_ENGAGE, [](Aircraft& a, uint32_t) { a.vars[AP_ALTITUDE_HOLD] = 1, a.vars[AP_VS_HOLD] = 0; }},
    {KEY_AP_ALT_HOLD_DISENGAGE, [](Aircraft& a, uint32_t) { a.vars[AP_ALTITUDE_HOLD] = 0; }},
    {KEY_AP_VS_HOLD_ON, [](Aircraft& a, uint32_t) { a.vars[AP_VS_HOLD] = 1; }},
    {KEY_AP_VS_HOLD_OFF, [](Aircraft& a, uint32_t) { a.vars[AP_VS_HOLD] = 0; }},
    {KEY_AP_HEADING_HOLD_ON, [](Aircraft& a, uint32_t) { a.vars[AP_HEADING_HOLD] = 1; }},
    {KEY_AP_HEADING_HOLD_OFF, [](Aircraft& a, uint32_t) { a.vars[AP_HEADING_HOLD] = 0; }},
    {KEY_AP_APPROACH_ARM, [](Aircraft& a, uint32_t) { a.vars[AP_NAV1_HOLD] = 1, a.vars[AP_APPROACH_HOLD] = 1; }},
    {KEY_AP_NAV_HOLD_OFF, [](Aircraft& a, uint32_t) { a.vars[AP_NAV1_HOLD] = 0, a.vars[AP_APPROACH_HOLD] = 0; }},
    {KEY_AP_APPROACH_HOLD_OFF, [](Aircraft& a, uint32_t) { a.vars[AP_APPROACH_HOLD] = 0; }},
    {KEY_GO_AROUND, [](Aircraft& a, uint32_t) { set_throttle(a, 0, go_around_lever), set_throttle(a, 1, go_around_lever); }},
    // Flight controls: the ailerons' roll command and the rudder trim.
    {KEY_AILERON_SET, [](Aircraft& a, uint32_t v) { a.aileron_command = std::clamp(static_cast<int32_t>(v) / aileron_full, -1.0, 1.0); }},
    {KEY_CENTER_AILERONS, [](Aircraft& a, uint32_t) { a.aileron_command = 0; }},
    {KEY_RUDDER_TRIM_LEFT, [](Aircraft& a, uint32_t) { a.vars[RUDDER_TRIM] = std::max(a.vars[RUDDER_TRIM] - rudder_trim_step, -rudder_trim_limit); }},
    {KEY_RUDDER_TRIM_RIGHT, [](Aircraft& a, uint32_t) { a.vars[RUDDER_TRIM] = std::min(a.vars[RUDDER_TRIM] + rudder_trim_step, rudder_trim_limit); }},
    // Wheel brakes: the two axes always come as a pair with one value, -16384 released.
    {KEY_AXIS_LEFT_BRAKE_SET, [](Aircraft& a, uint32_t v) { a.vars[BRAKE_POSITION] = std::max(0, static_cast<int32_t>(v)); }},
    {KEY_AXIS_RIGHT_BRAKE_SET, [](Aircraft& a, uint32_t v) { a.vars[BRAKE_POSITION] = std::max(0, static_cast<int32_t>(v)); }},
    // Accepted with no effect: the lowest id names no action, the test gauge's flag
    // event and the APU's ground-power crash event move nothing this aircraft models.
    {KEY_ID_MIN, [](Aircraft&, uint32_t) {}},
    {KEY_EVENT_1009E, [](Aircraft&, uint32_t) {}},
    {KEY_EVENT_100B9, [](Aircraft&, uint32_t) {}},
};

}  // namespace

// Walks the catalogue from the start and returns a pointer to the entry itself, not a copy. The
// first match wins if a token is listed twice.
const VariableInfo* find_variable(uint32_t token) {
    for (const VariableInfo& v : variable_catalog)
        if (v.token == token) return &v;
    // An unknown token is an ordinary result, so callers must test for null before they use the
    // entry.
    return nullptr;
}

// The whole name must match, upper and lower case included; a part of a name finds nothing.
const VariableInfo* find_variable(std::string_view name) {
    for (const VariableInfo& v : variable_catalog)
        if (name == v.name) return &v;
    return nullptr;
}

// Searches the catalogue of known events, which is separate from event_effects: finding an event
// here does not tell whether it has an effect on the aircraft.
const EventInfo* find_event(uint32_t number) {
    for (const EventInfo& e : event_catalog)
        if (e.number == number) return &e;
    return nullptr;
}

const EventInfo* find_event(std::string_view name) {
    for (const EventInfo& e : event_catalog)
        if (name == e.name) return &e;
    return nullptr;
}

// A token past the end of the array is dropped without a sign to the caller. If the variable is
// held, the new value lasts until the next step_aircraft, which writes the held one again.
void Aircraft::set(uint32_t token, double value) {
    if (token < max_token) vars[token] = value;
}

// Pins a variable against the models: from now on each step_aircraft ends by writing this value
// back, until release is called. An out-of-range token is refused here, because that step indexes
// the array without a check.
void Aircraft::hold(uint32_t token, double value) {
    if (token >= max_token) return;
    // Drops an earlier hold of the same variable, so each token has one entry. Without this, a
    // caller that holds a new value every frame would make the list grow by one entry a frame.
    release(token);
    held.push_back({token, value});
    // Written now as well, so that readers before the next step already see it.
    vars[token] = value;
}

// Ends a hold, and does nothing if there was none. The variable keeps the held value until a
// model, an event or a set writes another.
void Aircraft::release(uint32_t token) {
    std::erase_if(held, [token](const Held& h) { return h.token == token; });
}

// The start state: on the ground, battery on, parking brake set, standard sea-level air. The model
// switches, the start time of day and the list of holds are not written here, so a held variable
// shows its start value until the next step.
void reset_aircraft(Aircraft& a) {
    // Must come first, since it wipes everything; a variable not named below starts at 0.
    a.vars.fill(0.0);
    a.frame = 0;
    a.aileron_command = 0;
    a.vars[ON_GROUND] = 1.0;
    a.vars[ELECTRICAL_MASTER_BATTERY] = 1.0;
    a.vars[MAIN_BUS_POWER] = 24.0;
    a.vars[NAV_RECEIVER_POWER] = 1.0;
    a.vars[KOHLSMAN_SETTING_HG] = 29.92;
    a.vars[KOHLSMAN_SETTING_MB] = 1013.25;
    a.vars[AMBIENT_TEMPERATURE] = 15.0;
    a.vars[STANDARD_AIR_TEMPERATURE] = 15.0;
    // Stored as degrees divided by 256, unlike the two temperatures above: 15 degrees becomes
    // 0.05859375.
    a.vars[TOTAL_AIR_TEMPERATURE] = 15.0 / 256.0;
    // Stored as knots times 128, so 340 knots is 43520.
    a.vars[BARBER_POLE_SPEED] = 340.0 * 128.0;  // maximum operating speed 340 knots
    a.vars[EPR_PRESSURE_TERM] = 2116.22;  // sea-level static pressure, lbf/ft2; nothing else moves the stopped-engine EPR
    // Handle and both gear legs start at the same position, so they agree from the first frame.
    a.vars[GEAR_HANDLE_POSITION] = 16383.0;
    a.vars[GEAR_LEFT_POSITION] = 16383.0;
    a.vars[GEAR_RIGHT_POSITION] = 16383.0;
    a.vars[PARKING_BRAKE_POSITION] = 32767.0;
    a.vars[FUEL_TANK_LEFT_QUANTITY] = 1500.0;
    a.vars[FUEL_TANK_RIGHT_QUANTITY] = 1500.0;
    a.vars[FUEL_TANK_CENTER_QUANTITY] = 800.0;
    a.vars[PLANE_HEADING] = 90.0;
    a.vars[HEADING_BUG] = 90.0;
    a.vars[NAV1_OBS] = 90.0;
    // Packed decimal: each hex digit is one decimal digit and the leading 1 of the megahertz is
    // left out, so 0x2345 is 123.45 MHz. Written as decimal 2345 it would be 0x0929 and read as
    // another frequency.
    a.vars[COM1_FREQUENCY] = 0x2345;
    a.vars[COM2_FREQUENCY] = 0x2190;
    a.vars[COM_STANDBY_FREQUENCY] = 0x2250;
    a.vars[NAV1_FREQUENCY] = 0x1090;
    a.vars[NAV2_FREQUENCY] = 0x1380;
    // Packed the same way, but in whole kilohertz: 350 kHz.
    a.vars[ADF_FREQUENCY] = 0x0350;
    // Four code digits, one to each hex digit, which lets the transponder events step one digit
    // alone.
    a.vars[TRANSPONDER_CODE] = 0x1200;
    a.vars[NAV2_DME_DISTANCE] = -1.0;
    a.vars[COM1_TRANSMIT] = 1.0;
    a.vars[YAW_DAMPER_ACTIVE] = 0.0;
    // Clears the targets for altitude and vertical speed; the master and hold flags are variables
    // and went to 0 with the fill.
    a.autopilot = {};
    // Follows the fill, which would otherwise wipe the variables it sets.
    reset_engines(a);
    publish_elevator_trim(a.vars[ELEVATOR_TRIM]);
    // Needs the frame count already at 0. Called without regard to clock_running, so a stopped
    // clock still shows the start time.
    update_clock(a);
}

// One simulated frame. The order matters: each model sees what the earlier ones wrote in this same
// frame, and the holds come after all of them.
void step_aircraft(Aircraft& a) {
    ++a.frame;
    // A stopped clock freezes TICK18 too, while the frame count runs on. Started again, the clock
    // jumps to the time it would have had: a stop of 10 simulated seconds is made up in one frame.
    if (a.clock_running) update_clock(a);
    if (a.engine_model) step_engines(a);
    // This switch governs the speed brakes as well as the flaps.
    if (a.flap_travel) {
        step_flaps(a);
        step_speed_brakes(a);
    }
    if (a.flight_model) {
        step_electrical_master(a);
        step_gear(a);
        // Last of the models, so it runs on this frame's engines, flaps, speed brakes and gear.
        step_flight(a);
    }
    // If ENG1_N1 is held at 45, step_engines may write its own figure above, but 45 is what stands
    // once the step ends. The models also find the held value in the array when the next step
    // begins.
    for (const Aircraft::Held& h : a.held) a.vars[h.token] = h.value;
    // The trim is handed over as a plain number, so it has to be passed on again each frame. Done
    // after the holds, so that a held trim is the one published.
    publish_elevator_trim(a.vars[ELEVATOR_TRIM]);
}

// Carries out an event at once, without waiting for the next step. The result tells whether the
// event has a row, not whether anything changed: a row with an empty function also gives true.
bool apply_aircraft_event(Aircraft& a, uint32_t event, uint32_t value) {
    for (const EventEffect& e : event_effects)
        if (e.event == event) {
            // The first matching row ends the search, so a second row for the same event would not
            // run.
            e.apply(a, value);
            return true;
        }
    // No row: the aircraft is left as it was, and the caller can tell this from an event accepted
    // with no effect.
    return false;
}

}  // namespace host
