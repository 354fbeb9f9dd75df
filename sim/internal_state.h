// The simulator's internal state that the effects gauge binds when its
// window connects: three sound-state bytes, the panel-lighting byte and the
// current stabilizer trim. In the simulator they live in its internal
// module; a host that is not the simulator exports them through
// `sim_internal_state`.
#pragma once

#include <cstdint>

#include "sim/gauges.h"

struct SimInternalState {
    uint8_t sound_on;          // S1: 1 while the simulator's sound is on
    uint8_t cockpit_sound_on;  // S2: 1 while cockpit sound is on
    uint8_t sound_mode;        // S3: 2 while sounds are muted
    uint8_t panel_lighting;    // S4: 1 while the panel is drawn without its own lighting
    int16_t elevator_trim;     // current stabilizer trim, signed 16-bit scale
};

// Name of the host's export: `const SimInternalState* sim_internal_state()`,
// null while the host has no internal state to give.
inline constexpr const char* sim_internal_state_export = "sim_internal_state";
using SimInternalStateFunction = const SimInternalState* (*)();

// Stabilizer trim: ELEVATOR_TRIM (-1..1) times this gives the signed 16-bit scale.
inline constexpr double elevator_trim_scale = 16384.0;
