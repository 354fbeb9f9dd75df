// What the effects gauge lends the systems model besides the shared state.
#pragma once

#include "sim/gauges.h"

namespace vexal {

// The effects gauge's ELEVATOR_TRIM binding, looked up on every effects
// frame. The systems model reads the trim from it as effects last looked it
// up (0 until effects has run) instead of looking it up itself.
extern MODULE_VAR effects_elevator_trim;

}  // namespace vexal
