// What the attitude director and the HSI share: the step rule of their
// deviation and glideslope pointers, and the guard on simulator values that
// end up in sprite offsets and rotations. Their sprite and moving-image
// builders are the shared ones (sim/records.h, through vexal/frame/gauge.h).
#pragma once

#include <cmath>

#include "vexal/frame/gauge.h"

namespace vexal {

// A simulator value as a number a sprite can be moved by: not-a-number and
// infinities read as 0, so that no drawn state is poisoned for good.
inline double finite_or_zero(double value) { return std::isfinite(value) ? value : 0.0; }

// Pointers run toward their target 10 units a frame when far, 1 when near,
// and onto it within one unit.
inline void slew_pointer(double& pointer, double target) {
    constexpr double far = 10.0;
    constexpr double near = 1.0;
    const double d = pointer - target;
    if (d <= -far)
        pointer += far;
    else if (d <= -near)
        pointer += near;
    else if (d >= far)
        pointer -= far;
    else if (d >= near)
        pointer -= near;
    else
        pointer = target;
}

}  // namespace vexal
