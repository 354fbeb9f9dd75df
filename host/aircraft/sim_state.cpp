#include "host/aircraft/sim_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {

namespace {

// The values S1 to S4 take for each setting.
constexpr uint8_t state_on = 1;
constexpr uint8_t state_off = 0;
constexpr uint8_t state_muted = 2;
constexpr uint8_t state_audible = 0;

}  // namespace

}  // namespace host

#if defined(_WIN32)
// On Windows the plug-ins find the record where the simulator keeps it: right
// after the Linkage export of its internal module, which this library is
// (GLOBAL.DLL, loaded with the host).
struct InternalModule {
    GAUGESLINKAGE linkage;
    SimInternalState state;
};
extern "C" {
SIM_EXPORT_ATTRIBUTE InternalModule Linkage = {{}, {host::state_on, host::state_on, host::state_audible, host::state_off, 0}};
}
#endif

namespace host {

namespace {

SimSettings settings;
bool trim_on_its_own = false;   // set_internal_trim: the trim no longer follows ELEVATOR_TRIM
#if defined(_WIN32)
SimInternalState& record = Linkage.state;
#else
SimInternalState record = {state_on, state_on, state_audible, state_off, 0};
#endif

}  // namespace

void set_sim_settings(const SimSettings& s) {
    settings = s;
    record.sound_on = s.sound_on ? state_on : state_off;
    record.cockpit_sound_on = s.cockpit_sound_on ? state_on : state_off;
    record.sound_mode = s.muted ? state_muted : state_audible;
    record.panel_lighting = s.panel_unlit ? state_on : state_off;
}

const SimSettings& sim_settings() { return settings; }

void set_internal_trim(int16_t raw) {
    trim_on_its_own = true;
    record.elevator_trim = raw;
}

void follow_elevator_trim() { trim_on_its_own = false; }

void publish_elevator_trim(double elevator_trim) {
    if (trim_on_its_own) return;
    const double raw = std::isfinite(elevator_trim) ? std::round(elevator_trim * elevator_trim_scale) : 0.0;
    record.elevator_trim = static_cast<int16_t>(std::clamp(raw, double(INT16_MIN), double(INT16_MAX)));
}

const SimInternalState& sim_state_record() { return record; }

}  // namespace host

// What plug-ins look up by name; null while the host says the state is absent.
extern "C" SIM_EXPORT_ATTRIBUTE const SimInternalState* sim_internal_state() {
    return host::settings.present ? &host::record : nullptr;
}
