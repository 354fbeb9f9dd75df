#include "host/aircraft/sim_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(_WIN32)
#include "host/runtime/platform.h"
#endif

namespace host {

namespace {

// The values S1 to S4 take for each setting.
constexpr uint8_t state_on = 1;
constexpr uint8_t state_off = 0;
constexpr uint8_t state_muted = 2;
constexpr uint8_t state_audible = 0;

SimSettings settings;
bool trim_on_its_own = false;   // set_internal_trim: the trim no longer follows ELEVATOR_TRIM
SimInternalState record = {state_on, state_on, state_audible, state_off, 0};

// Where the plug-ins read the record: on Windows a copy in the simulator's
// internal module, kept loaded while the state is present; elsewhere the
// record itself, through the export below.
void publish() {
#if defined(_WIN32)
    if (SimInternalState* state = platform::internal_module_state(settings.present)) *state = record;
#endif
}

}  // namespace

void set_sim_settings(const SimSettings& s) {
    settings = s;
    record.sound_on = s.sound_on ? state_on : state_off;
    record.cockpit_sound_on = s.cockpit_sound_on ? state_on : state_off;
    record.sound_mode = s.muted ? state_muted : state_audible;
    record.panel_lighting = s.panel_unlit ? state_on : state_off;
    publish();
}

const SimSettings& sim_settings() { return settings; }

void set_internal_trim(int16_t raw) {
    trim_on_its_own = true;
    record.elevator_trim = raw;
    publish();
}

void follow_elevator_trim() { trim_on_its_own = false; }

void publish_elevator_trim(double elevator_trim) {
    if (trim_on_its_own) return;
    const double raw = std::isfinite(elevator_trim) ? std::round(elevator_trim * elevator_trim_scale) : 0.0;
    record.elevator_trim = static_cast<int16_t>(std::clamp(raw, double(INT16_MIN), double(INT16_MAX)));
    publish();
}

const SimInternalState& sim_state_record() { return record; }

}  // namespace host

// What plug-ins look up by name; null while the host says the state is absent.
extern "C" SIM_EXPORT_ATTRIBUTE const SimInternalState* sim_internal_state() {
    return host::settings.present ? &host::record : nullptr;
}
