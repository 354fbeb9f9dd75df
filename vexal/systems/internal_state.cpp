// In the simulator the internal module GLOBAL.DLL holds the values; it is
// found among the loaded modules by name and read through its Linkage
// export. Elsewhere the host that loaded the plug-in exports them.
#include "vexal/systems/internal_state.h"

#include <cstddef>

#include "sim/internal_state.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vexal {

#if defined(_WIN32)

namespace {

constexpr const char* internal_module_name = "GLOBAL.DLL";
constexpr const char* internal_linkage_export = "Linkage";

// Where the values sit: a SimInternalState record right after the internal
// module's Linkage record. The one place that knows that module's layout.
constexpr size_t internal_state_offset = sizeof(GAUGESLINKAGE);

}  // namespace

InternalStateRefs find_internal_state() {
    HMODULE module = GetModuleHandleA(internal_module_name);
    if (!module) return {};
    const auto* linkage = reinterpret_cast<const uint8_t*>(GetProcAddress(module, internal_linkage_export));
    if (!linkage) return {};
    const auto* state = reinterpret_cast<const SimInternalState*>(linkage + internal_state_offset);
    return {&state->sound_on, &state->cockpit_sound_on, &state->sound_mode, &state->panel_lighting,
            &state->elevator_trim};
}

#else

InternalStateRefs find_internal_state() {
    auto* get = reinterpret_cast<SimInternalStateFunction>(dlsym(RTLD_DEFAULT, sim_internal_state_export));
    const SimInternalState* state = get ? get() : nullptr;
    if (!state) return {};
    return {&state->sound_on, &state->cockpit_sound_on, &state->sound_mode, &state->panel_lighting,
            &state->elevator_trim};
}

#endif

}  // namespace vexal
