// The module descriptor and import table the panel system reads, and the
// library entry point.
#include "sarrow/module.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace sarrow {

namespace {

GAUGEHDR* const gauge_headers[] = {&tas_gauge, nullptr};

void SIM_CALL module_init() {}
void SIM_CALL module_deinit() {}

}  // namespace

SIM_MODULE_EXPORTS_BEGIN
SIM_MODULE_EXPORT GAUGESIMPORT_ENTRY ImportTable[] = {
    {PANELS_IMPORT_ID, nullptr},
    {0, nullptr},
};

SIM_MODULE_EXPORT GAUGESLINKAGE Linkage = {
    module_id, &module_init, &module_deinit, 0, 0, module_version, gauge_headers,
};
SIM_MODULE_EXPORTS_END

PANELS* panels() { return static_cast<PANELS*>(ImportTable[0].fnptr); }

}  // namespace sarrow

#if defined(_WIN32) && defined(SIM_PLUGIN_BUILD)
// The entry point does nothing and reports success for every reason.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
