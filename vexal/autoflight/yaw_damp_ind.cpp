// The yaw damper indicator: a pointer that the panel system moves with the
// inclinometer ball.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

// Pixels of pointer travel per unit of ball position.
constexpr double pointer_pixels_per_unit = 0.4;

ELEMENT_STATIC_IMAGE face = static_image(8528, {0, 0}, IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY);
ELEMENT_SLIDER pointer =
    horizontal_slider(8529, {97, 0}, IMAGE_USE_TRANSPARENCY, TURN_BALL_POSITION, pointer_pixels_per_unit);

ElementChain chain{face, pointer};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- callback

// The panel system reads the pointer's variable itself; the frame step has nothing to do.
void SIM_CALL callback(GAUGEHDR*, int32_t, uintptr_t) {}

}  // namespace

GAUGEHDR yaw_damp_ind_gauge = gauge_header<chain>("yaw_damp_ind", mouse, callback);

}  // namespace vexal
