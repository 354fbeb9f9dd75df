// Builders that keep a gauge's element and mouse tables readable, shared by
// every gauge module. Each returns the plain record the panel system reads.
#pragma once

#include "sim/gauges.h"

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

// An icon of `states` images, bitmap .. bitmap + states - 1, showing the state
// its value function returns, or the value of simulator variable `source`.
constexpr ELEMENT_ICON icon(uint32_t bitmap, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next, uint32_t states,
                            ICON_UPDATE_CALLBACK value, uint32_t source = 0) {
    ELEMENT_ICON i{};
    i.header = element_header(ELEMENT_TYPE_ICON, bitmap, at, flags, next);
    i.source_var.id = source;
    i.update_cb = value;
    i.state_count = states;
    return i;
}

// A needle's calibration: value -> point on the background. The panel
// system writes each point's angle into the table when the gauge installs.
// An empty scale ({}) makes the value the angle in degrees, clockwise.
struct NeedleScale {
    NONLINEARITY* points;
    uint32_t count;
};

template <uint32_t N>
constexpr NeedleScale needle_scale(NONLINEARITY (&points)[N]) {
    return {points, N};
}

// What a needle shows: a simulator variable read by the panel system, or
// the gauge's own value function.
struct NeedleSource {
    uint32_t token = 0;
    NEEDLE_UPDATE_CALLBACK value = nullptr;
};

// A needle turning about `at` on the background, about `pivot` inside its
// own bitmap.
constexpr ELEMENT_NEEDLE needle(uint32_t bitmap, PIXPOINT pivot, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                NeedleSource source, NeedleScale scale, double max_degrees_per_tick = 0,
                                const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_NEEDLE n{};
    n.header = element_header(ELEMENT_TYPE_NEEDLE, bitmap, at, flags, next, failure);
    n.header.ofs = pivot;
    n.source_var.id = source.token;
    n.update_cb = source.value;
    n.nonlinearity = scale.points;
    n.nonlinearity_count = scale.count;
    n.max_degrees_per_tick = max_degrees_per_tick;
    return n;
}

// A moving image whose strip rolls vertically in its window: value `from`
// puts the strip's start at the window's start, value `to` its end at the
// window's end.
constexpr ELEMENT_MOVING_IMAGE vertical_drum(uint32_t strip, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                             double from, double to, MOVING_IMAGE_UPDATE_CALLBACK value,
                                             const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, at, flags, next, failure);
    m.y.update_cb = value;
    m.y.min_value = from;
    m.y.max_value = to;
    m.y.active = 1;
    return m;
}

// A slider that moves its image vertically by value x scale pixels; the value
// is simulator variable `source`, or what the value function returns.
constexpr ELEMENT_SLIDER vertical_slider(uint32_t bitmap, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                         uint32_t source, double scale, SLIDER_UPDATE_CALLBACK value = nullptr) {
    ELEMENT_SLIDER s{};
    s.header = element_header(ELEMENT_TYPE_SLIDER, bitmap, at, flags, next);
    s.y.source_var.id = source;
    s.y.scale = scale;
    s.y.update_cb = value;
    s.y.active = 1;
    return s;
}

// A slider that moves its image horizontally by value x scale pixels; the
// value is simulator variable `source`, or what the value function returns.
constexpr ELEMENT_SLIDER horizontal_slider(uint32_t bitmap, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                           uint32_t source, double scale, SLIDER_UPDATE_CALLBACK value = nullptr) {
    ELEMENT_SLIDER s{};
    s.header = element_header(ELEMENT_TYPE_SLIDER, bitmap, at, flags, next);
    s.x.source_var.id = source;
    s.x.scale = scale;
    s.x.update_cb = value;
    s.x.active = 1;
    return s;
}

struct StringFont {
    const char* name;
    int32_t weight;
};

struct StringColors {
    COLOR_RGB fore;
    COLOR_RGB back;
    COLOR_RGB highlight;
};

// A text of at most `max_chars` characters in a box of `box` pixels, written
// by its value function on every update.
constexpr ELEMENT_STRING string_element(PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next, STRING_UPDATE_CALLBACK text,
                                        PIXPOINT box, uint32_t max_chars, StringFont font, StringColors colors,
                                        uint32_t string_flags) {
    ELEMENT_STRING s{};
    s.header = element_header(ELEMENT_TYPE_STRING, 0, at, flags, next);
    s.update_cb = text;
    s.box = box;
    s.max_chars = max_chars;
    s.font_name = font.name;
    s.font_weight = font.weight;
    s.fore_color = colors.fore;
    s.back_color = colors.back;
    s.highlight_color = colors.highlight;
    s.string_flags = string_flags;
    return s;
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

// A tooltip entry: the text the panel system shows while the mouse rests on the gauge.
inline MOUSERECT mouse_tooltip(const char* text) {
    return {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0, MOUSE_NONE, 0, nullptr, const_cast<char*>(text)};
}

constexpr MOUSERECT mouse_end() {
    return {MOUSE_RECT_EOL, {0, 0, 0, 0}, CURSOR_NONE, 0, MOUSE_NONE, 0, nullptr, nullptr};
}
