/*
 * Key-event setters store handle, trim and brake values in the aircraft's variables, and the step
 * functions move flaps and speed brakes toward their handles by a bounded amount per call. The
 * variables hold all the state, so the travel rates hold only with one step per frame.
 */
#include "host/aircraft/controls.h"

#include <algorithm>

#include "host/aircraft/aircraft.h"
#include "sim/internal_state.h"

namespace host {

namespace {

constexpr double flaps_handle_full = 16383;
constexpr double flap_travel_per_frame = 26;    // up to full in about 35 s
constexpr double speed_brake_full = 16383;
constexpr double speed_brake_travel_s = 2;      // stowed to fully extended
constexpr double speed_brake_travel_per_frame = speed_brake_full / (speed_brake_travel_s * frames_per_second);
constexpr double parking_brake_set = 32767;

}  // namespace

void set_flaps_handle(Aircraft& a, uint32_t value) {
    a.vars[FLAPS_HANDLE_POSITION] = std::min<double>(value, flaps_handle_full);
}

void step_flaps(Aircraft& a) {
    const double handle = a.vars[FLAPS_HANDLE_POSITION];
    double& flaps = a.vars[FLAPS_POSITION];
    // Clamping the difference makes the last step exactly what remains, so the flaps stop on the
    // handle: from 0 toward 100 they read 26, 52, 78, 100.
    flaps += std::clamp(handle - flaps, -flap_travel_per_frame, flap_travel_per_frame);
    a.vars[FLAPS_LEFT_POSITION] = flaps;
}

void set_elevator_trim(Aircraft& a, uint32_t value) {
    // The cast to signed comes before the division, so 0xFFFFFFFF counts as -1 and not as a huge
    // positive trim.
    a.vars[ELEVATOR_TRIM] = std::clamp(static_cast<int32_t>(value) / elevator_trim_scale, -1.0, 1.0);
}

void step_speed_brakes(Aircraft& a) {
    const double handle = a.vars[SPOILERS_HANDLE_POSITION];
    for (uint32_t surface : {SPOILERS_LEFT_POSITION, SPOILERS_RIGHT_POSITION}) {
        double& position = a.vars[surface];
        position += std::clamp(handle - position, -speed_brake_travel_per_frame, speed_brake_travel_per_frame);
    }
}

void toggle_parking_brake(Aircraft& a, uint32_t) {
    double& brake = a.vars[PARKING_BRAKE_POSITION];
    brake = brake > 0 ? 0 : parking_brake_set;
}

}  // namespace host
