// The host's stand-in for the simulator's internal state: the sound
// settings, the panel-lighting setting and the current stabilizer trim that
// the effects gauge binds when its window connects. The host owns them as
// settings; the trim follows the host's aircraft every frame. Plug-ins find
// the record through the exported `sim_internal_state` (sim/internal_state.h).
#pragma once

#include "sim/internal_state.h"

namespace host {

struct SimSettings {
    bool present = true;            // false: the plug-ins find no internal state (sounds off)
    bool sound_on = true;           // the simulator's sound
    bool cockpit_sound_on = true;   // cockpit sound
    bool muted = false;             // sounds muted
    bool panel_unlit = false;       // the panel is drawn without its own lighting (night lighting off)
};

// Writes the settings into the record the plug-ins read.
void set_sim_settings(const SimSettings& settings);
const SimSettings& sim_settings();

// Copies the aircraft's ELEVATOR_TRIM (-1..1) into the record, on the signed 16-bit scale,
// unless the trim is set on its own.
void publish_elevator_trim(double elevator_trim);

// Sets the record's trim on its own (signed 16-bit scale), no longer following
// ELEVATOR_TRIM; follow_elevator_trim() ends that.
void set_internal_trim(int16_t raw);
void follow_elevator_trim();

// The record as the plug-ins see it.
const SimInternalState& sim_state_record();

}  // namespace host
