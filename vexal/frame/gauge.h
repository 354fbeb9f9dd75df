// What every gauge file of the main module uses: the calls into the panel
// system, the gauge header with its seven element-list routines, and small
// helpers that keep element and mouse tables readable.
#pragma once

#include "sim/catalog.h"
#include "sim/gauges.h"
#include "sim/panel_calls.h"

namespace vexal {

PANELS* panels();
using Panel = PanelCalls<&panels>;

inline constexpr auto lookup_var = &Panel::lookup_var;
inline constexpr auto trigger_key_event = &Panel::trigger_key_event;
inline constexpr auto get_units_enum = &Panel::get_units_enum;
inline constexpr auto aircraft_varget = &Panel::aircraft_varget;

// The seven routines every header carries, each forwarding its own gauge's
// root element to the panel system.
template <ELEMENT_HEADER** List>
struct ListRoutines {
    static void SIM_CALL query() { Panel::element_list_query(List[0]); }
    static void SIM_CALL install(void* resources) { Panel::element_list_install(List[0], resources); }
    static void SIM_CALL initialize() { Panel::element_list_initialize(List[0]); }
    static void SIM_CALL update() { Panel::element_list_update(List[0]); }
    static void SIM_CALL generate(uint32_t phase) { Panel::element_list_generate(List[0], phase); }
    static void SIM_CALL draw() { Panel::element_list_plot(List[0]); }
    static void SIM_CALL kill() { Panel::element_list_kill(List[0]); }
};

inline constexpr uint32_t default_size_mm = 100;

// A version-800 header. `List` is the gauge's two-entry element list {root, null}.
template <ELEMENT_HEADER** List>
constexpr GAUGEHDR gauge_header(const char* name, MOUSERECT* mouse, GAUGE_CALLBACK callback) {
    using R = ListRoutines<List>;
    GAUGEHDR h{};
    h.gauge_header_version = GAUGE_HEADER_VERSION_800;
    h.gauge_name = name;
    h.elements_list = List;
    h.query_routine = &R::query;
    h.install_routine = &R::install;
    h.initialize_routine = &R::initialize;
    h.update_routine = &R::update;
    h.generate_routine = &R::generate;
    h.draw_routine = &R::draw;
    h.kill_routine = &R::kill;
    h.size_x_mm = default_size_mm;
    h.mouse_rect = mouse;
    h.gauge_callback = callback;
    return h;
}

// ---- element records. `next` is the list whose first entry is the next
// element of the chain (&chain[i + 1] of the gauge's chain array).

constexpr ELEMENT_HEADER element_header(ElementType type, uint32_t bitmap, PIXPOINT at, uint32_t flags,
                                        ELEMENT_HEADER** next, const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_HEADER h{};
    h.element_type = type;
    h.resource_id = bitmap;
    h.position = at;
    h.next_element = next;
    h.failure_systems = failure;
    h.image_flags = flags;
    return h;
}

constexpr ELEMENT_STATIC_IMAGE static_image(uint32_t bitmap, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                            const FAILURE_RECORD* failure = nullptr) {
    return {element_header(ELEMENT_TYPE_STATIC_IMAGE, bitmap, at, flags, next, failure)};
}

// ---- mouse tables

constexpr MOUSERECT mouse_parent(PIXBOX box = {0, 0, 0, 0}) {
    return {MOUSE_RECT_PARENT, box, CURSOR_NONE, 0, MOUSE_NONE, 0, nullptr, nullptr};
}

constexpr MOUSERECT mouse_area(PIXBOX box, CursorType cursor, uint32_t flags, MOUSE_FUNCTION handler) {
    return {MOUSE_RECT_CHILD, box, cursor, 0, flags, 0, handler, nullptr};
}

constexpr MOUSERECT mouse_event_area(PIXBOX box, CursorType cursor, uint32_t flags, uint32_t event) {
    return {MOUSE_RECT_CHILD, box, cursor, 0, flags, event, nullptr, nullptr};
}

constexpr MOUSERECT mouse_end() {
    return {MOUSE_RECT_EOL, {0, 0, 0, 0}, CURSOR_NONE, 0, MOUSE_NONE, 0, nullptr, nullptr};
}

}  // namespace vexal
