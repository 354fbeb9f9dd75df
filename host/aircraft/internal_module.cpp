// The simulator's internal module as the Windows host provides it
// (GLOBAL.DLL): the plug-ins find it among the loaded modules by name and read
// the internal state right after its Linkage export. The host loads it and
// writes the state (host/aircraft/sim_state.cpp); it holds nothing else.
#include "sim/internal_state.h"

struct InternalModule {
    GAUGESLINKAGE linkage;
    SimInternalState state;
};

extern "C" {
SIM_EXPORT_ATTRIBUTE InternalModule Linkage = {};
}
