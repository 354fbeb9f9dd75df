// Calls into the panel system through a module's own ImportTable, the way
// gauge code reaches the simulator. `Table` returns the function table the
// panel system stored into that module's import entry.
#pragma once

#include "sim/gauges.h"

template <PANELS* (*Table)()>
struct PanelCalls {
    static void element_list_query(ELEMENT_HEADER* e) { Table()->element_list_query(e); }
    static void element_list_install(ELEMENT_HEADER* e, void* resources) { Table()->element_list_install(e, resources); }
    static void element_list_initialize(ELEMENT_HEADER* e) { Table()->element_list_initialize(e); }
    static void element_list_update(ELEMENT_HEADER* e) { Table()->element_list_update(e); }
    static void element_list_generate(ELEMENT_HEADER* e, uint32_t phase) { Table()->element_list_generate(e, phase); }
    static void element_list_plot(ELEMENT_HEADER* e) { Table()->element_list_plot(e); }
    static void element_list_erase(ELEMENT_HEADER* e) { Table()->element_list_erase(e); }
    static void element_list_kill(ELEMENT_HEADER* e) { Table()->element_list_kill(e); }
    static void mouse_list_install(MOUSERECT* r, GAUGEHDR* g, PIXPOINT* size) { Table()->mouse_list_install(r, g, size); }
    static void mouse_list_register(MOUSERECT* r, GAUGEHDR* g) { Table()->mouse_list_register(r, g); }
    static void mouse_list_unregister(MOUSERECT* r, GAUGEHDR* g) { Table()->mouse_list_unregister(r, g); }
    static void lookup_var(MODULE_VAR* v) { Table()->lookup_var(v); }
    static void trigger_key_event(uint32_t event, uint32_t value) { Table()->trigger_key_event(event, value); }
    static uint32_t get_units_enum(const char* name) { return Table()->get_units_enum(name); }
    static double aircraft_varget(uint32_t var, uint32_t units, uint32_t index) { return Table()->aircraft_varget(var, units, index); }
    static void register_var_by_name(void* var, uint32_t type, const char* name) { Table()->register_var_by_name(var, type, name); }
    static void initialize_var_by_name(MODULE_VAR* v, const char* name) { Table()->initialize_var_by_name(v, name); }
    static void unregister_var_by_name(const char* name) { Table()->unregister_var_by_name(name); }
};

// The seven routines of a gauge header that only forward the root element
// of the gauge's ElementChain to the panel system.
template <auto& Chain, PANELS* (*Table)()>
struct ListRoutines {
    using Calls = PanelCalls<Table>;
    static void SIM_CALL query() { Calls::element_list_query(Chain.root()); }
    static void SIM_CALL install(void* resources) { Calls::element_list_install(Chain.root(), resources); }
    static void SIM_CALL initialize() { Calls::element_list_initialize(Chain.root()); }
    static void SIM_CALL update() { Calls::element_list_update(Chain.root()); }
    static void SIM_CALL generate(uint32_t phase) { Calls::element_list_generate(Chain.root(), phase); }
    static void SIM_CALL draw() { Calls::element_list_plot(Chain.root()); }
    static void SIM_CALL kill() { Calls::element_list_kill(Chain.root()); }
};

// A gauge header of `version` named `name`, with the element list of `Chain`
// and its ListRoutines; the caller fills in the rest.
template <auto& Chain, PANELS* (*Table)()>
constexpr GAUGEHDR list_routines_header(uint32_t version, const char* name) {
    using R = ListRoutines<Chain, Table>;
    GAUGEHDR h{};
    h.gauge_header_version = version;
    h.gauge_name = name;
    h.elements_list = Chain.list;
    h.query_routine = &R::query;
    h.install_routine = &R::install;
    h.initialize_routine = &R::initialize;
    h.update_routine = &R::update;
    h.generate_routine = &R::generate;
    h.draw_routine = &R::draw;
    h.kill_routine = &R::kill;
    return h;
}

// The import entry's table, found by id; null until the panel system fills it.
inline PANELS* panels_from_imports(const GAUGESIMPORT_ENTRY* imports) {
    for (; imports->fn_id != 0; ++imports)
        if (imports->fn_id == PANELS_IMPORT_ID) return static_cast<PANELS*>(imports->fnptr);
    return nullptr;
}

// Plug-in builds give the module descriptor the C names the panel system
// looks up; the static libraries that tests link keep them in the module's
// namespace, so that several modules can live in one test program.
#if defined(SIM_PLUGIN_BUILD)
#define SIM_MODULE_EXPORTS_BEGIN extern "C" {
#define SIM_MODULE_EXPORTS_END }
#define SIM_MODULE_EXPORT SIM_EXPORT_ATTRIBUTE
#else
#define SIM_MODULE_EXPORTS_BEGIN
#define SIM_MODULE_EXPORTS_END
#define SIM_MODULE_EXPORT
#endif
