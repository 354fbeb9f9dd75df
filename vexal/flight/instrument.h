// What the attitude director and the HSI share: the step rule of their
// deviation and glideslope pointers, and the guard on simulator values that
// end up in sprite offsets and rotations.
#pragma once

#include <cmath>

#include "vexal/frame/gauge.h"

namespace vexal {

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
constexpr ELEMENT_SPRITE sprite(uint32_t bitmap, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next, PIXPOINT center,
                                TextureScale scale, SpriteAxis x, SpriteAxis y, SpriteAxis rotation,
                                const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_SPRITE s{};
    s.header = element_header(ELEMENT_TYPE_SPRITE, bitmap, at, flags, next, failure);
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
constexpr ELEMENT_MOVING_IMAGE moving_image(uint32_t strip, PIXPOINT at, uint32_t flags, ELEMENT_HEADER** next,
                                            MovingAxis x, MovingAxis y, const FAILURE_RECORD* failure = nullptr) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, at, flags, next, failure);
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
