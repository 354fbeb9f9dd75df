// The module descriptor and import table the panel system reads, and the
// library entry point.
#include "quorin_apu/module.h"

#include "sim/module_definition.h"

namespace quorin_apu {

namespace {

GAUGEHDR* const gauge_headers[] = {&apu_gauge, nullptr};

}  // namespace

SIM_MODULE_DEFINITION(module_id, module_version, gauge_headers)

}  // namespace quorin_apu

SIM_MODULE_ENTRY_POINT
