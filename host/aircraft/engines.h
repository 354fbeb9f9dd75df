// The host's two jet engines. A starter held by its key event every frame
// spins N2 up against drag; with the fuel valve open the engine lights off
// and accelerates to a self-sustaining idle (N2 about 60 %, N1 about 22 %);
// the thrust lever (THROTTLE1_LEVER, 0..16384 forward, down to -4096 in
// reverse) sets N1 up to takeoff (about 95 %); closing the fuel valve, an
// empty tank or the fire handle shuts it down. Engine 1 burns the left
// tank, engine 2 the right.
//
// Units of the variables written: N1, N2 percent; fuel flow pounds per hour;
// EGT raw, (raw - 488.94) / 1.8076 = degrees C; oil pressure on the 0..7200
// gauge scale, 72 per psi; oil temperature 6 per degree C; thrust pounds,
// negative in reverse; RUNNING 1 or 0; tanks gallons.
#pragma once

#include <cstdint>

namespace host {

struct Aircraft;

inline constexpr int engine_count = 2;

// Engines stopped and cold at the outside air temperature.
void reset_engines(Aircraft& a);
// One frame of the engine model.
void step_engines(Aircraft& a);

// Puts an engine straight into steady running at the lever's setting, fuel
// valve open: for scenarios that begin with the engines running.
void set_engine_running(Aircraft& a, int engine, double lever);

// Key-event effects; `engine` is 0 or 1.
void hold_starter(Aircraft& a, int engine);     // one frame of starter torque
void set_fuel_valve(Aircraft& a, int engine, bool open);
void set_throttle(Aircraft& a, int engine, uint32_t value);
void pull_fire_handle(Aircraft& a, int engine); // shuts the engine's fuel off

// EGT in degrees C as the raw variable holds it, and back.
double egt_raw(double celsius);
double egt_celsius(double raw);

}  // namespace host
