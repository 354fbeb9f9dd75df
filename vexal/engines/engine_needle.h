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

}  // namespace vexal
