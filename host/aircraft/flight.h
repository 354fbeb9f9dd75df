// The host's flight model: a point mass with lift, drag, thrust and weight
// over a flat field at sea level in the standard atmosphere. It rolls on the
// ground against friction and brakes, rotates and lifts off when the wing
// carries the weight, climbs and descends along the flight path that lift
// and weight give, turns with bank, and lands when it meets the ground.
//
// The pilot's column (YOKE_PITCH_INPUT, -1..1) sets the pitch rate and the
// wheel (YOKE_ROLL_INPUT) the roll rate; released, both hold the attitude.
// KEY_AILERON_SET sets the ailerons beside the wheel (positive rolls towards
// positive bank) and KEY_CENTER_AILERONS centres them, so the autopilot's
// aileron commands roll the aircraft while the pilot's wheel stays free.
// With AUTOPILOT_MASTER on, AP_VS_HOLD flies the vertical-speed target,
// AP_ALTITUDE_HOLD the altitude target (captured from a vertical-speed climb
// or descent toward it) and AP_HEADING_HOLD turns to HEADING_BUG.
// ATTITUDE_BANK is positive with the left wing down, as the attitude
// director reads it; a positive YOKE_ROLL_INPUT rolls to the right.
//
// The state is the variables themselves (airspeed, altitude, vertical speed,
// attitude), so a scenario that holds one of them flies the aircraft there.
// The temperature's deviation from standard, AMBIENT_TEMPERATURE minus
// STANDARD_AIR_TEMPERATURE, is kept as the aircraft climbs.
#pragma once

namespace host {

struct Aircraft;

// The autopilot's targets, which the simulator keeps and no variable shows.
struct AutopilotTargets {
    double altitude_ft = 0;          // KEY_AP_ALTITUDE_SET; 0: none
    double vertical_speed_fpm = 0;   // KEY_AP_VS_SET and its two companions
};

// One frame of flight (after the engines, whose thrust it uses).
void step_flight(Aircraft& a);

// The gear follows its handle at a fixed rate.
void step_gear(Aircraft& a);

// MAIN_BUS_POWER and NAV_RECEIVER_POWER from the battery switch and the
// engine generators.
void step_electrical_master(Aircraft& a);

}  // namespace host
