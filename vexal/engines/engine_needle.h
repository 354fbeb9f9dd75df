// What the needles of the engine and fuel gauges have in common: their
// image flags and their failure records.
#pragma once

#include <cstdint>

#include "vexal/frame/gauge.h"

namespace vexal {

inline constexpr uint32_t engine_background_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
inline constexpr uint32_t engine_needle_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// An electrical panel failure zeroes the needle's value (Z) or freezes it (F).
inline constexpr FAILURE_RECORD zero_on_panel_failure[] = {
    {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO},
    {FAIL_NONE, FAIL_ACTION_NONE},
};
inline constexpr FAILURE_RECORD freeze_on_panel_failure[] = {
    {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE},
    {FAIL_NONE, FAIL_ACTION_NONE},
};

// One needle of such a gauge.
struct NeedleDrawing {
    uint32_t bitmap;
    PIXPOINT pivot;  // in the needle bitmap
    PIXPOINT at;     // on the background
    NeedleSource source;
    NeedleScale scale;
    double max_degrees_per_tick = 0;  // 0: no rate limit
    const FAILURE_RECORD* failure = nullptr;
    uint32_t flags = engine_needle_flags;
};

constexpr ELEMENT_NEEDLE needle(const NeedleDrawing& n) {
    return needle(n.bitmap, n.pivot, n.at, n.flags, n.source, n.scale, n.max_degrees_per_tick, n.failure);
}

// A gauge of a background and one needle.
struct NeedleDesign {
    uint32_t background;
    NeedleDrawing pointer;
};

// A gauge of a background, a small dial and a pointer, and the simulator
// variable its callback reads.
struct DialDesign {
    uint32_t background;
    NeedleDrawing dial;
    NeedleDrawing pointer;
    uint32_t variable;
};

// The records of one such gauge: one set for each design, so that the
// gauges of a family (engine 1, engine 2) each have their own.
template <const NeedleDesign& Design>
struct OneNeedleGauge {
    static inline ELEMENT_STATIC_IMAGE background = static_image(Design.background, {0, 0}, engine_background_flags);
    static inline ELEMENT_NEEDLE pointer = needle(Design.pointer);
    static inline ElementChain chain{background, pointer};
    static inline MOUSERECT mouse[] = {mouse_parent(), mouse_end()};
};

template <const DialDesign& Design>
struct DialGauge {
    static inline ELEMENT_STATIC_IMAGE background = static_image(Design.background, {0, 0}, engine_background_flags);
    static inline ELEMENT_NEEDLE dial = needle(Design.dial);
    static inline ELEMENT_NEEDLE pointer = needle(Design.pointer);
    static inline ElementChain chain{background, dial, pointer};
    static inline MOUSERECT mouse[] = {mouse_parent(), mouse_end()};
    static inline MODULE_VAR variable = {.id = Design.variable};
};

// The header of the gauge `G` (a OneNeedleGauge or DialGauge).
template <typename G>
constexpr GAUGEHDR needle_gauge_header(const char* name, GAUGE_CALLBACK callback) {
    return gauge_header<G::chain>(name, G::mouse, callback);
}

}  // namespace vexal
