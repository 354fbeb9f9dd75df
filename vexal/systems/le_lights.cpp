// Leading-edge device lamps: TRANSIT while the devices move, EXTENDED when
// they have reached a position.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8400, {0, 0}, 0),            // 0 panel
    static_image(8401, {0, 0}, lamp_image_flags),   // 1 transit, dim
    static_image(8402, {0, 0}, lamp_image_flags),   // 2 transit, bright
    static_image(8403, {52, 0}, lamp_image_flags),  // 3 extended, dim
    static_image(8404, {52, 0}, lamp_image_flags),    // 4 extended, bright
};

ElementChain chain{images};

constexpr Lamp transit_lamp{1, 2};
constexpr Lamp extended_lamp{3, 4};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// Flap positions between which the devices travel: from up to the first
// detent, and from the start of their full travel to the 10 detent.
constexpr double flaps_detent_1 = 409;
constexpr double full_travel_start = 2098;
constexpr double flaps_detent_10 = 4096;

MODULE_VAR flaps{.id = FLAPS_POSITION};

// At TEST a lit lamp takes the test branch too, and the lamp test needs a powered bus.
constexpr LampRule le_lamp_rule{.lit_keeps_at_test = false, .test_needs_power = true};

void hide_lamp(Lamp lamp) {
    hide_element(chain.root(), lamp.dim);
    hide_element(chain.root(), lamp.bright);
}

void frame() {
    lookup_var(&flaps);
    const double f = flaps.var_value.n;
    const bool powered = either_bus_powered();
    const bool in_transit = (f > 0 && f < flaps_detent_1) || (f > full_travel_start && f < flaps_detent_10);
    if (!powered || f <= 0) {
        show_lamp(chain.root(), transit_lamp, false, powered, le_lamp_rule);
        show_lamp(chain.root(), extended_lamp, false, powered, le_lamp_rule);
    } else if (in_transit) {
        show_lamp(chain.root(), transit_lamp, true, powered, le_lamp_rule);
        hide_lamp(extended_lamp);
    } else {
        show_lamp(chain.root(), extended_lamp, true, powered, le_lamp_rule);
        hide_lamp(transit_lamp);
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

}  // namespace

GAUGEHDR le_lights_gauge = gauge_header<chain>("le_lights", mouse, callback);

}  // namespace vexal
