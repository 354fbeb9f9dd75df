// The APU module's descriptor and import table.
#pragma once

#include "sim/gauges.h"
#include "sim/panel_calls.h"

namespace quorin_apu {

inline constexpr uint32_t module_id = 0x13;
inline constexpr uint32_t module_version = 0x900;

PANELS* panels();
using Panel = PanelCalls<&panels>;

// The module's one gauge, "Quorin Jet Auxiliary Power Unit".
extern GAUGEHDR apu_gauge;

SIM_MODULE_EXPORTS_BEGIN
extern SIM_MODULE_EXPORT GAUGESIMPORT_ENTRY ImportTable[2];
extern SIM_MODULE_EXPORT GAUGESLINKAGE Linkage;
SIM_MODULE_EXPORTS_END

}  // namespace quorin_apu
