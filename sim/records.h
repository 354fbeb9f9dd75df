// Builders that keep a gauge's element and mouse tables readable, shared by
// every gauge module. Each returns the plain record the panel system reads.
#pragma once

#include <cstddef>

#include "sim/gauges.h"

// ---- element records. A record's place in its gauge's chain is set by the
// gauge's ElementChain (below), not by the record.

constexpr ELEMENT_HEADER element_header(ElementType type, uint32_t bitmap, PIXPOINT at, uint32_t flags,
                                        const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_HEADER h{};
    h.element_type = type;
    h.resource_id = bitmap;
    h.position = at;
    h.failure_systems = failure;
    h.image_flags = flags;
    return h;
}

constexpr ELEMENT_STATIC_IMAGE static_image(uint32_t bitmap, PIXPOINT at, uint32_t flags,
                                            const FAILURE_RECORD* failure = nullptr) {
    return {element_header(ELEMENT_TYPE_STATIC_IMAGE, bitmap, at, flags, failure)};
}

// An icon of `states` images, bitmap .. bitmap + states - 1, showing the state
// its value function returns, or the value of simulator variable `source`.
constexpr ELEMENT_ICON icon(uint32_t bitmap, PIXPOINT at, uint32_t flags, uint32_t states,
                            ICON_UPDATE_CALLBACK value, uint32_t source = 0) {
    ELEMENT_ICON i{};
    i.header = element_header(ELEMENT_TYPE_ICON, bitmap, at, flags);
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
constexpr ELEMENT_NEEDLE needle(uint32_t bitmap, PIXPOINT pivot, PIXPOINT at, uint32_t flags, NeedleSource source,
                                NeedleScale scale, double max_degrees_per_tick = 0,
                                const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_NEEDLE n{};
    n.header = element_header(ELEMENT_TYPE_NEEDLE, bitmap, at, flags, failure);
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
constexpr ELEMENT_MOVING_IMAGE vertical_drum(uint32_t strip, PIXPOINT at, uint32_t flags, double from, double to,
                                             MOVING_IMAGE_UPDATE_CALLBACK value,
                                             const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, at, flags, failure);
    m.y.update_cb = value;
    m.y.min_value = from;
    m.y.max_value = to;
    m.y.active = 1;
    return m;
}

// One moving axis of a sprite: a simulator variable the panel system reads
// for the value function (or, without one, as the value), times `scale`.
// An axis with neither source nor value function stays still.
struct SpriteAxis {
    uint32_t source = 0;
    SPRITE_UPDATE_CALLBACK value = nullptr;
    double scale = 0;
};

struct TextureScale {
    double x;
    double y;
};

// A sprite: the texture `bitmap` moved in the frame that `rotation` turns
// about `center`, seen through its mask (bitmap + 1) placed at `at`.
constexpr ELEMENT_SPRITE sprite(uint32_t bitmap, PIXPOINT at, uint32_t flags, PIXPOINT center,
                                TextureScale scale, SpriteAxis x, SpriteAxis y, SpriteAxis rotation,
                                const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_SPRITE s{};
    s.header = element_header(ELEMENT_TYPE_SPRITE, bitmap, at, flags, failure);
    s.texture_center = center;
    s.texture_scale_x = scale.x;
    s.texture_scale_y = scale.y;
    SPRITE_CHANNEL* channels[] = {&s.x, &s.y, &s.rotation};
    const SpriteAxis axes[] = {x, y, rotation};
    for (int i = 0; i < 3; ++i) {
        channels[i]->source_var.id = axes[i].source;
        channels[i]->update_cb = axes[i].value;
        channels[i]->scale = axes[i].scale;
        channels[i]->active = axes[i].source != 0 || axes[i].value != nullptr;
    }
    return s;
}

// One axis of a moving image: value `from` puts the strip's start at the
// window's start, `to` its end at the window's end.
struct MovingAxis {
    uint32_t source = 0;
    MOVING_IMAGE_UPDATE_CALLBACK value = nullptr;
    double from = 0;
    double to = 0;
};

// A strip (bitmap) moving behind its window (bitmap + 1) along either axis.
constexpr ELEMENT_MOVING_IMAGE moving_image(uint32_t strip, PIXPOINT at, uint32_t flags, MovingAxis x, MovingAxis y,
                                            const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, at, flags, failure);
    MOVING_AXIS* channels[] = {&m.x, &m.y};
    const MovingAxis axes[] = {x, y};
    for (int i = 0; i < 2; ++i) {
        channels[i]->source_var.id = axes[i].source;
        channels[i]->update_cb = axes[i].value;
        channels[i]->min_value = axes[i].from;
        channels[i]->max_value = axes[i].to;
        channels[i]->active = axes[i].source != 0 || axes[i].value != nullptr;
    }
    return m;
}

// A slider that moves its image vertically by value x scale pixels; the value
// is simulator variable `source`, or what the value function returns.
constexpr ELEMENT_SLIDER vertical_slider(uint32_t bitmap, PIXPOINT at, uint32_t flags, uint32_t source, double scale,
                                         SLIDER_UPDATE_CALLBACK value = nullptr) {
    ELEMENT_SLIDER s{};
    s.header = element_header(ELEMENT_TYPE_SLIDER, bitmap, at, flags);
    s.y.source_var.id = source;
    s.y.scale = scale;
    s.y.update_cb = value;
    s.y.active = 1;
    return s;
}

// A slider that moves its image horizontally by value x scale pixels; the
// value is simulator variable `source`, or what the value function returns.
constexpr ELEMENT_SLIDER horizontal_slider(uint32_t bitmap, PIXPOINT at, uint32_t flags, uint32_t source, double scale,
                                           SLIDER_UPDATE_CALLBACK value = nullptr) {
    ELEMENT_SLIDER s{};
    s.header = element_header(ELEMENT_TYPE_SLIDER, bitmap, at, flags);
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
constexpr ELEMENT_STRING string_element(PIXPOINT at, uint32_t flags, STRING_UPDATE_CALLBACK text,
                                        PIXPOINT box, uint32_t max_chars, StringFont font, StringColors colors,
                                        uint32_t string_flags) {
    ELEMENT_STRING s{};
    s.header = element_header(ELEMENT_TYPE_STRING, 0, at, flags);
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

// ---- element chains

// How many chain places a record, or an array of records, takes.
template <typename Record>
inline constexpr size_t chain_places = 1;
template <typename Record, size_t N>
inline constexpr size_t chain_places<Record[N]> = N;

// A gauge's element chain: its records (or arrays of records) in drawing
// order, linked when the module is loaded. `root()` is the element that
// hide_element and show_element count from, `chain[i]` the element at place
// i; `list` is the gauge header's element list {root, null}. A record
// belongs to one chain.
template <size_t N>
class ElementChain {
public:
    static constexpr size_t size = N;

    template <typename... Records>
    explicit ElementChain(Records&... records) {
        size_t place = 0;
        (add(records, place), ...);
        for (size_t i = 0; i < N; ++i) links_[i]->next_element = &links_[i + 1];
        list[0] = links_[0];
    }
    ElementChain(const ElementChain&) = delete;
    ElementChain& operator=(const ElementChain&) = delete;

    ELEMENT_HEADER* root() const { return links_[0]; }
    ELEMENT_HEADER* operator[](size_t place) const { return links_[place]; }

    ELEMENT_HEADER* list[2] = {};

private:
    template <typename Record>
    void add(Record& record, size_t& place) { links_[place++] = &record.header; }
    template <typename Record, size_t M>
    void add(Record (&records)[M], size_t& place) {
        for (Record& r : records) links_[place++] = &r.header;
    }

    ELEMENT_HEADER* links_[N + 1] = {};  // the chain, then null: the last element's next list
};

template <typename... Records>
ElementChain(Records&...) -> ElementChain<(chain_places<Records> + ...)>;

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
