// The host's aircraft: every simulator variable by token, the effects of key
// events on them, and the small model that gives them life frame by frame.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/aircraft/flight.h"
#include "sim/catalog.h"
#include "sim/gauges.h"

namespace host {

inline constexpr uint32_t max_token = 1024;
inline constexpr double frames_per_second = 18.0;
inline constexpr uint32_t units_enum_id = 1;

const VariableInfo* find_variable(uint32_t token);
const VariableInfo* find_variable(std::string_view name);
const EventInfo* find_event(uint32_t number);
// The kind of every token, made when compiling.
inline constexpr std::array<ValueKind, max_token> value_kinds = [] {
    std::array<ValueKind, max_token> k{};
    k.fill(ValueKind::real);
    for (const VariableInfo& v : variable_catalog)
        if (v.token < max_token) k[v.token] = v.kind;
    return k;
}();

// How the variable with this token carries its value (real for unknown tokens).
inline ValueKind value_kind(uint32_t token) { return token < max_token ? value_kinds[token] : ValueKind::real; }
const EventInfo* find_event(std::string_view name);

struct Aircraft {
    std::array<double, max_token> vars{};  // value by token; integer kinds hold whole numbers
    double gross_weight_kg = 52000.0;      // aircraft_varget(175, "enum", 0)
    uint64_t frame = 0;                    // frames run so far
    double start_time_of_day_s = 12 * 3600.0;  // simulator local time at frame 0
    AutopilotTargets autopilot;            // targets the autopilot's key events set
    // The aileron position KEY_AILERON_SET gives, -1..1, positive rolling towards
    // positive ATTITUDE_BANK; it acts beside the pilot's wheel (YOKE_ROLL_INPUT),
    // which it does not move.
    double aileron_command = 0;
    // The flight model, gear travel and electrical master run (scripted flights turn
    // them on); off, the flight variables stay where they are set.
    bool flight_model = false;
    // The other models, each on until a scenario turns it off; off, what it
    // writes stays where it was set.
    bool engine_model = true;              // N1, N2, EGT, fuel flow, oil, thrust, RUNNING, tank burn
    bool flap_travel = true;               // FLAPS_POSITION and the spoiler surfaces follow their handles
    bool clock_running = true;             // TICK18 and the CLOCK_ variables follow the frame count
    bool event_effects = true;             // key events change variables (window events always act)

    struct Held {
        uint32_t token;
        double value;
    };
    std::vector<Held> held;                // held against the model and key events

    double get(uint32_t token) const { return token < max_token ? vars[token] : 0.0; }
    void set(uint32_t token, double value);
    // Sets a variable and keeps it there, whatever the model or an event does, until released.
    void hold(uint32_t token, double value);
    void release(uint32_t token);

    // What lookup_var stores for the token: a double, or an integer in the low 32 bits.
    UNIVERSAL_VAR read(uint32_t token) const {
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
};

// A parked, powered aircraft at the gate: battery on, engines off, gear down.
void reset_aircraft(Aircraft& a);

// Advances the clocks and the model by one frame.
void step_aircraft(Aircraft& a);

// Applies a key event that acts on the aircraft; false for events it has no
// effect for (window events are the host's own).
bool apply_aircraft_event(Aircraft& a, uint32_t event, uint32_t value);

}  // namespace host
