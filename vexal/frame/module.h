// The main module's descriptor and import table.
#pragma once

#include "sim/gauges.h"
#include "sim/panel_calls.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

inline constexpr uint32_t module_id = 0x13;
inline constexpr uint32_t module_version = 0x900;

SIM_MODULE_EXPORTS_BEGIN
extern SIM_MODULE_EXPORT GAUGESIMPORT_ENTRY ImportTable[2];
extern SIM_MODULE_EXPORT GAUGESLINKAGE Linkage;
SIM_MODULE_EXPORTS_END

}  // namespace vexal
