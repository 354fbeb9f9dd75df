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

// A gauge of a background and one needle, as the engine gauges draw them.
struct NeedleDesign {
    uint32_t background;
    uint32_t needle_bitmap;
    PIXPOINT pivot;  // in the needle bitmap
    PIXPOINT at;     // on the background
    NeedleSource source;
    NeedleScale scale;
    double max_degrees_per_tick;  // 0: no rate limit
    const FAILURE_RECORD* failure;
};

// The records of one such gauge: one set for each design, so that the
// gauges of a family (engine 1, engine 2) each have their own.
template <const NeedleDesign& Design>
struct OneNeedleGauge {
    static ELEMENT_HEADER* chain[3];
    static ELEMENT_HEADER* list[2];
    static ELEMENT_STATIC_IMAGE background;
    static ELEMENT_NEEDLE pointer;
    static MOUSERECT mouse[2];
};

template <const NeedleDesign& D>
constinit ELEMENT_HEADER* OneNeedleGauge<D>::chain[3] = {&background.header, &pointer.header, nullptr};
template <const NeedleDesign& D>
constinit ELEMENT_HEADER* OneNeedleGauge<D>::list[2] = {&background.header, nullptr};
template <const NeedleDesign& D>
constinit ELEMENT_STATIC_IMAGE OneNeedleGauge<D>::background =
    static_image(D.background, {0, 0}, engine_background_flags, &chain[1]);
template <const NeedleDesign& D>
constinit ELEMENT_NEEDLE OneNeedleGauge<D>::pointer = needle(D.needle_bitmap, D.pivot, D.at, engine_needle_flags, nullptr,
                                                             D.source, D.scale, D.max_degrees_per_tick, D.failure);
template <const NeedleDesign& D>
constinit MOUSERECT OneNeedleGauge<D>::mouse[2] = {mouse_parent(), mouse_end()};

// The header of the gauge drawn by `Design`.
template <const NeedleDesign& Design>
constexpr GAUGEHDR one_needle_header(const char* name, GAUGE_CALLBACK callback) {
    using G = OneNeedleGauge<Design>;
    return gauge_header<G::list>(name, G::mouse, callback);
}

}  // namespace vexal
