// The module descriptor and import table the panel system reads, and the
// library entry point.
#include "vexal/frame/module.h"

#include "sim/module_definition.h"
#include "vexal/frame/catalog.h"

namespace vexal {

SIM_MODULE_DEFINITION(module_id, module_version, gauge_headers)

SharedState shared;

}  // namespace vexal

SIM_MODULE_ENTRY_POINT
