// What the needles of the engine and fuel gauges have in common: their
// image flags, their failure records and one way to write a needle record.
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

// A needle's calibration: value -> point on the background. The panel
// system writes each point's angle into the table when the gauge installs.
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

}  // namespace vexal
