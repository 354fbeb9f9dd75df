// The true-airspeed module: its descriptor, import table and one gauge.
#include "sim/gauges.h"
#include "sim/panel_calls.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace sarrow {

PANELS* panels();
using Panel = PanelCalls<&panels>;

namespace {

constexpr uint32_t module_id = 0x13;
constexpr uint32_t module_version = 0x900;
constexpr uint32_t tas_background = 4096;

ELEMENT_STATIC_IMAGE background = {{ELEMENT_TYPE_STATIC_IMAGE, tas_background, {0, 0}, {0, 0}, nullptr, nullptr,
                                     IMAGE_USE_TRANSPARENCY, {0, 0}, nullptr}};
ELEMENT_HEADER* elements[] = {&background.header, nullptr};

void SIM_CALL query() { Panel::element_list_query(elements[0]); }
void SIM_CALL install(void* resources) { Panel::element_list_install(elements[0], resources); }
void SIM_CALL initialize() { Panel::element_list_initialize(elements[0]); }
void SIM_CALL update() { Panel::element_list_update(elements[0]); }
void SIM_CALL generate(uint32_t phase) { Panel::element_list_generate(elements[0], phase); }
void SIM_CALL draw() { Panel::element_list_plot(elements[0]); }
void SIM_CALL kill() { Panel::element_list_kill(elements[0]); }

GAUGEHDR tas_gauge = [] {
    GAUGEHDR h{};
    h.gauge_header_version = GAUGE_HEADER_VERSION_700;
    h.gauge_name = "TAS";
    h.elements_list = elements;
    h.query_routine = query;
    h.install_routine = install;
    h.initialize_routine = initialize;
    h.update_routine = update;
    h.generate_routine = generate;
    h.draw_routine = draw;
    h.kill_routine = kill;
    h.size_x_mm = 100;
    return h;
}();

GAUGEHDR* const headers[] = {&tas_gauge, nullptr};

void SIM_CALL module_init() {}
void SIM_CALL module_deinit() {}

}  // namespace

SIM_MODULE_EXPORTS_BEGIN
SIM_MODULE_EXPORT GAUGESIMPORT_ENTRY ImportTable[] = {{PANELS_IMPORT_ID, nullptr}, {0, nullptr}};
SIM_MODULE_EXPORT GAUGESLINKAGE Linkage = {module_id, &module_init, &module_deinit, 0, 0, module_version, headers};
SIM_MODULE_EXPORTS_END

PANELS* panels() { return static_cast<PANELS*>(ImportTable[0].fnptr); }

}  // namespace sarrow

#if defined(_WIN32) && defined(SIM_PLUGIN_BUILD)
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
