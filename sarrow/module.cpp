// The module descriptor and import table the panel system reads, and the
// library entry point.
#include "sarrow/module.h"

#include "sim/module_definition.h"

namespace sarrow {

namespace {

GAUGEHDR* const gauge_headers[] = {&tas_gauge, nullptr};

}  // namespace

SIM_MODULE_DEFINITION(module_id, module_version, gauge_headers)

}  // namespace sarrow

SIM_MODULE_ENTRY_POINT
