#include "host/aircraft/aircraft.h"
#include "host/aircraft/controls.h"
#include "host/aircraft/engines.h"
#include "host/aircraft/sim_state.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Local clock variables follow simulated time.
void update_clock(Aircraft& a) {
    const double t = a.start_time_of_day_s + static_cast<double>(a.frame) / frames_per_second;
    const double day = std::fmod(t, 86400.0);
    a.vars[CLOCK_HOUR] = std::floor(day / 3600.0);
    a.vars[CLOCK_MINUTE] = std::floor(std::fmod(day, 3600.0) / 60.0);
    a.vars[CLOCK_SECOND] = std::fmod(day, 60.0);
    a.vars[TICK18] = static_cast<double>(a.frame);
}

void toggle(Aircraft& a, uint32_t token) { a.vars[token] = a.vars[token] != 0.0 ? 0.0 : 1.0; }

// The speed brake handle's full travel.
constexpr double spoilers_handle_full = 16383.0;

struct EventEffect {
    uint32_t event;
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
};

}  // namespace

const VariableInfo* find_variable(uint32_t token) {
    for (const VariableInfo& v : variable_catalog)
        if (v.token == token) return &v;
    return nullptr;
}

const VariableInfo* find_variable(std::string_view name) {
    for (const VariableInfo& v : variable_catalog)
        if (name == v.name) return &v;
    return nullptr;
}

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

ValueKind value_kind(uint32_t token) {
    static const std::array<ValueKind, max_token> kinds = [] {
        std::array<ValueKind, max_token> k{};
        k.fill(ValueKind::real);
        for (const VariableInfo& v : variable_catalog)
            if (v.token < max_token) k[v.token] = v.kind;
        return k;
    }();
    return token < max_token ? kinds[token] : ValueKind::real;
}

void Aircraft::set(uint32_t token, double value) {
    if (token < max_token) vars[token] = value;
}

void Aircraft::hold(uint32_t token, double value) {
    if (token >= max_token) return;
    held[token] = true;
    held_value[token] = value;
    vars[token] = value;
}

void Aircraft::release(uint32_t token) {
    if (token < max_token) held[token] = false;
}

UNIVERSAL_VAR Aircraft::read(uint32_t token) const {
    UNIVERSAL_VAR v{};
    const double value = get(token);
    if (value_kind(token) == ValueKind::integer) {
        // Guard the conversion: only whole numbers in the 32-bit range are meaningful.
        v.d = std::isfinite(value) && value >= 0.0 && value <= 4294967295.0 ? static_cast<uint32_t>(value) : 0u;
    } else {
        v.n = value;
    }
    return v;
}

void reset_aircraft(Aircraft& a) {
    a.vars.fill(0.0);
    a.frame = 0;
    a.vars[ON_GROUND] = 1.0;
    a.vars[ELECTRICAL_MASTER_BATTERY] = 1.0;
    a.vars[MAIN_BUS_POWER] = 24.0;
    a.vars[NAV_RECEIVER_POWER] = 1.0;
    a.vars[KOHLSMAN_SETTING_HG] = 29.92;
    a.vars[KOHLSMAN_SETTING_MB] = 1013.25;
    a.vars[AMBIENT_TEMPERATURE] = 15.0;
    a.vars[STANDARD_AIR_TEMPERATURE] = 15.0;
    a.vars[TOTAL_AIR_TEMPERATURE] = 15.0 / 256.0;
    a.vars[BARBER_POLE_SPEED] = 340.0 * 128.0;  // maximum operating speed 340 knots
    a.vars[EPR_PRESSURE_TERM] = 2116.22;  // sea-level static pressure, lbf/ft2; nothing else moves the stopped-engine EPR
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
    a.vars[COM1_FREQUENCY] = 0x2345;
    a.vars[COM2_FREQUENCY] = 0x2190;
    a.vars[COM_STANDBY_FREQUENCY] = 0x2250;
    a.vars[NAV1_FREQUENCY] = 0x1090;
    a.vars[NAV2_FREQUENCY] = 0x1380;
    a.vars[ADF_FREQUENCY] = 0x0350;
    a.vars[TRANSPONDER_CODE] = 0x1200;
    a.vars[NAV2_DME_DISTANCE] = -1.0;
    a.vars[COM1_TRANSMIT] = 1.0;
    a.vars[YAW_DAMPER_ACTIVE] = 0.0;
    reset_engines(a);
    publish_elevator_trim(a.vars[ELEVATOR_TRIM]);
    update_clock(a);
}

void step_aircraft(Aircraft& a) {
    ++a.frame;
    update_clock(a);
    step_engines(a);
    step_flaps(a);
    step_speed_brakes(a);
    for (uint32_t t = 0; t < max_token; ++t)
        if (a.held[t]) a.vars[t] = a.held_value[t];
    publish_elevator_trim(a.vars[ELEVATOR_TRIM]);
}

bool apply_aircraft_event(Aircraft& a, uint32_t event, uint32_t value) {
    for (const EventEffect& e : event_effects)
        if (e.event == event) {
            e.apply(a, value);
            return true;
        }
    return false;
}

}  // namespace host
