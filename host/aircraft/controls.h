// Flaps and speed brakes that travel, the stabilizer trim and the parking
// brake, as the host's aircraft moves them.
#pragma once

#include <cstdint>

namespace host {

struct Aircraft;

// KEY_FLAPS_SET: moves the handle (0..16384, the handle reads at most 16383).
void set_flaps_handle(Aircraft& a, uint32_t value);
// The flaps follow their handle at a fixed rate; FLAPS_LEFT_POSITION follows the flaps.
void step_flaps(Aircraft& a);
// KEY_ELEVATOR_TRIM_SET: the value is signed, on the 16-bit scale; ELEVATOR_TRIM is -1..1.
void set_elevator_trim(Aircraft& a, uint32_t value);
// The speed brake surfaces (SPOILERS_LEFT_POSITION, SPOILERS_RIGHT_POSITION)
// follow the handle at a fixed rate.
void step_speed_brakes(Aircraft& a);
// KEY_PARKING_BRAKES: sets a released parking brake, releases a set one.
void toggle_parking_brake(Aircraft& a, uint32_t value);

}  // namespace host
