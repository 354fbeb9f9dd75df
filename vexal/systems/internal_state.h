// Finds the simulator's internal state for the effects gauge.
#pragma once

#include <cstdint>

namespace vexal {

// Where the five internal values live; all null when the internal module is absent.
struct InternalStateRefs {
    const uint8_t* sound_on = nullptr;          // S1
    const uint8_t* cockpit_sound_on = nullptr;  // S2
    const uint8_t* sound_mode = nullptr;        // S3
    const uint8_t* panel_lighting = nullptr;    // S4
    const int16_t* elevator_trim = nullptr;     // current stabilizer trim, signed 16-bit scale
};

InternalStateRefs find_internal_state();

}  // namespace vexal
