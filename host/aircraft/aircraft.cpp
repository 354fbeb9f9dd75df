#include "host/aircraft/aircraft.h"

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
    {KEY_SMOKE_ON, [](Aircraft& a, uint32_t) { a.vars[SMOKE_ENABLE] = 1.0; }},
    {KEY_SMOKE_OFF, [](Aircraft& a, uint32_t) { a.vars[SMOKE_ENABLE] = 0.0; }},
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
    update_clock(a);
}

void step_aircraft(Aircraft& a) {
    ++a.frame;
    update_clock(a);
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
