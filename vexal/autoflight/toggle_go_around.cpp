// The go-around button: arms the flight director's go-around in the
// approach modes and, airborne, asks the simulator for go-around thrust.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

int32_t SIM_CALL go_around(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE button = static_image(4307, {0, 0}, IMAGE_USE_LUMINOUS);
ElementChain chain{button};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 19, 19}, CURSOR_HAND, MOUSE_LEFTSINGLE, go_around),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Flight director modes in which the button arms the go-around: AUTO APP, MAN G/S, BB.
constexpr uint16_t first_approach_mode = 4;
constexpr uint16_t last_approach_mode = 6;
constexpr uint32_t go_around_value = 250;

MODULE_VAR on_ground{.id = ON_GROUND};

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL go_around(PIXPOINT*, uint32_t) {
    if (shared.fd_mode >= first_approach_mode && shared.fd_mode <= last_approach_mode) shared.fd_go_around = 1;
    lookup_var(&on_ground);  // the gauge has no frame step of its own
    if (on_ground.var_value.n == 0) trigger_key_event(KEY_GO_AROUND, go_around_value);
    return 0;
}

}  // namespace

GAUGEHDR toggle_go_around_gauge = gauge_header<chain>("toggle_go_around", mouse, nullptr);

}  // namespace vexal
