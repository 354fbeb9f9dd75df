// The invisible drag gauges laid over the quadrant's levers: `throttles2`
// over the thrust levers (left, both, right), `throttles3` over the speed
// brake and `throttles4` over the flap lever. A drag point y pixels below the
// top of an area of the drawn height H commands
//     r = (H - y) x 16384 / (H + y),
// full travel at the top and 0 at the bottom, steepest near the bottom; the
// speed brake and the flaps take 16383 - r, so that their top is stowed.
#include <algorithm>

#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

enum class Response { thrust, stowed_at_top };

template <ELEMENT_HEADER** Drawn>
void SIM_CALL callback(GAUGEHDR*, int32_t, uintptr_t);
template <ELEMENT_HEADER** Drawn, Response R, uint32_t... Events>
int32_t SIM_CALL drag(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE thrust_background = static_image(12379, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE speed_brake_background = static_image(12380, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE flap_background = static_image(12381, {0, 0}, IMAGE_USE_TRANSPARENCY);

ElementChain thrust_chain{thrust_background};
ElementChain speed_brake_chain{speed_brake_background};
ElementChain flap_chain{flap_background};

// ---------------------------------------------------------------- state

// Each gauge's background as its last draw found it; null before the first draw.
ELEMENT_HEADER* thrust_drawn = nullptr;
ELEMENT_HEADER* speed_brake_drawn = nullptr;
ELEMENT_HEADER* flap_drawn = nullptr;

constexpr double full_travel = 16384;
// The speed brake and flap value at the bottom of their areas.
constexpr double stowed_at_top_base = 16383;

// ---------------------------------------------------------------- mouse

MOUSERECT thrust_mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 97, 368}, CURSOR_HAND, MOUSE_LEFTDRAG, drag<&thrust_drawn, Response::thrust, KEY_THROTTLE1_SET>),
    mouse_area({97, 0, 29, 368}, CURSOR_HAND, MOUSE_LEFTDRAG,
               drag<&thrust_drawn, Response::thrust, KEY_THROTTLE1_SET, KEY_THROTTLE2_SET>),
    mouse_area({126, 0, 97, 368}, CURSOR_HAND, MOUSE_LEFTDRAG, drag<&thrust_drawn, Response::thrust, KEY_THROTTLE2_SET>),
    mouse_end(),
};

MOUSERECT speed_brake_mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 68, 228}, CURSOR_HAND, MOUSE_LEFTDRAG,
               drag<&speed_brake_drawn, Response::stowed_at_top, KEY_SPOILERS_SET>),
    mouse_end(),
};

MOUSERECT flap_mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 52, 327}, CURSOR_HAND, MOUSE_LEFTDRAG, drag<&flap_drawn, Response::stowed_at_top, KEY_FLAPS_SET>),
    mouse_end(),
};

// ---------------------------------------------------------------- callback

// Each draw takes the background whose drawn height scales the drag.
template <ELEMENT_HEADER** Drawn>
void SIM_CALL callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) *Drawn = gauge->elements_list[0];
}

// ---------------------------------------------------------------- mouse handlers

// Nothing is sent before the first draw or for an image without height. A
// point outside the area counts as its nearest edge: above the top the
// formula would turn back toward idle, full flap or full speed brake.
template <ELEMENT_HEADER** Drawn, Response R, uint32_t... Events>
int32_t SIM_CALL drag(PIXPOINT* point, uint32_t) {
    const ELEMENT_HEADER* background = *Drawn;
    if (!background || background->image_size.y <= 0) return 0;
    const double h = background->image_size.y;
    const double y = std::clamp(static_cast<double>(point->y), 0.0, h);
    const double r = (h - y) * full_travel / (h + y);
    const double value = R == Response::thrust ? r : stowed_at_top_base - r;
    const auto command = static_cast<uint32_t>(std::clamp(value, 0.0, full_travel));
    (trigger_key_event(Events, command), ...);
    return 0;
}

}  // namespace

GAUGEHDR throttles2_gauge = gauge_header<thrust_chain>("throttles2", thrust_mouse, callback<&thrust_drawn>);
GAUGEHDR throttles3_gauge =
    gauge_header<speed_brake_chain>("throttles3", speed_brake_mouse, callback<&speed_brake_drawn>);
GAUGEHDR throttles4_gauge = gauge_header<flap_chain>("throttles4", flap_mouse, callback<&flap_drawn>);

}  // namespace vexal
