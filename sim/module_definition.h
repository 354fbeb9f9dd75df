// What every plug-in module defines once, in the namespace its module.h
// declares them in: the import table the panel system fills in, the module
// descriptor naming the module's gauges, panels() (the function table the
// import table was given) and, for Windows, the library entry point.
#pragma once

#include "sim/gauges.h"
#include "sim/panel_calls.h"

#if defined(_WIN32) && defined(SIM_PLUGIN_BUILD)
#include <windows.h>
#endif

// `headers` is the module's null-terminated list of gauge headers.
#define SIM_MODULE_DEFINITION(id, version, headers)                                                 \
    namespace module_definition {                                                                   \
    inline void SIM_CALL module_init() {}                                                           \
    inline void SIM_CALL module_deinit() {}                                                         \
    }                                                                                               \
    SIM_MODULE_EXPORTS_BEGIN                                                                        \
    SIM_MODULE_EXPORT GAUGESIMPORT_ENTRY ImportTable[] = {                                          \
        {PANELS_IMPORT_ID, nullptr},                                                                \
        {0, nullptr},                                                                               \
    };                                                                                              \
    SIM_MODULE_EXPORT GAUGESLINKAGE Linkage = {                                                     \
        id, &module_definition::module_init, &module_definition::module_deinit, 0, 0, version, headers, \
    };                                                                                              \
    SIM_MODULE_EXPORTS_END                                                                          \
    PANELS* panels() { return static_cast<PANELS*>(ImportTable[0].fnptr); }

// The entry point of a Windows plug-in does nothing and reports success for
// every reason; elsewhere there is none. Written at global scope.
#if defined(_WIN32) && defined(SIM_PLUGIN_BUILD)
#define SIM_MODULE_ENTRY_POINT \
    extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#else
#define SIM_MODULE_ENTRY_POINT
#endif
