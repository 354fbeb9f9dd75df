// What every gauge file of the main module uses: the calls into the panel
// system, the gauge header, and small helpers that keep element and mouse
// tables readable.
#pragma once

#include "sim/catalog.h"
#include "sim/gauges.h"
#include "sim/panel_calls.h"
#include "sim/records.h"

namespace vexal {

PANELS* panels();
using Panel = PanelCalls<&panels>;

inline constexpr auto lookup_var = &Panel::lookup_var;
inline constexpr auto trigger_key_event = &Panel::trigger_key_event;
inline constexpr auto get_units_enum = &Panel::get_units_enum;
inline constexpr auto aircraft_varget = &Panel::aircraft_varget;

inline constexpr uint32_t default_size_mm = 100;

// A version-800 header of the gauge drawn by `Chain`, its ElementChain.
template <auto& Chain>
constexpr GAUGEHDR gauge_header(const char* name, MOUSERECT* mouse, GAUGE_CALLBACK callback) {
    GAUGEHDR h = list_routines_header<Chain, &panels>(GAUGE_HEADER_VERSION_800, name);
    h.size_x_mm = default_size_mm;
    h.mouse_rect = mouse;
    h.gauge_callback = callback;
    return h;
}

// The shared record builders (sim/records.h), as the gauges have always named them.
using ::element_header;
using ::static_image;
using ::icon;
using ::NeedleScale;
using ::needle_scale;
using ::NeedleSource;
using ::needle;
using ::vertical_drum;
using ::MovingAxis;
using ::moving_image;
using ::SpriteAxis;
using ::TextureScale;
using ::sprite;
using ::vertical_slider;
using ::horizontal_slider;
using ::StringFont;
using ::StringColors;
using ::string_element;
using ::ElementChain;
using ::mouse_parent;
using ::mouse_area;
using ::mouse_event_area;
using ::mouse_tooltip;
using ::mouse_end;

}  // namespace vexal
