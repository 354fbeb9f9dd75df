// Gear lamps: red while the gear travels (or is up with thrust lever 1
// retarded), green when it is down and locked.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(4288, {0, 0}, 0),            // 0 panel
    static_image(4290, {0, 23}, lamp_image_flags),  // 1 green, dim
    static_image(4289, {0, 0}, lamp_image_flags),   // 2 red, dim
    static_image(4292, {0, 23}, lamp_image_flags),  // 3 green, bright
    static_image(4291, {0, 0}, lamp_image_flags),     // 4 red, bright
};

ElementChain chain{images};

constexpr Lamp green_lamp{1, 3};
constexpr Lamp red_lamp{2, 4};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

constexpr double gear_up = 0;
constexpr double gear_down = 16383;
// The gear counts as travelling above this position.
constexpr double gear_in_transit = 1;
// Thrust lever 1 below this with the gear up lights the red lamp.
constexpr double throttle_retarded = 2000;

MODULE_VAR gear{.id = GEAR_LEFT_POSITION};
MODULE_VAR throttle_1{.id = THROTTLE1_LEVER};
MODULE_VAR battery{.id = ELECTRICAL_MASTER_BATTERY};

void frame() {
    lookup_var(&gear);
    lookup_var(&throttle_1);
    lookup_var(&battery);
    const double g = gear.var_value.n;
    const bool powered = battery.var_value.n != 0 || either_bus_powered();
    const bool red = (g > gear_in_transit && g < gear_down) || (g == gear_up && throttle_1.var_value.n < throttle_retarded);
    const bool green = g == gear_down;
    show_lamp(chain.root(), red_lamp, red, powered, powered_test_only);
    show_lamp(chain.root(), green_lamp, green, powered, powered_test_only);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

}  // namespace

GAUGEHDR gear_lights_gauge = gauge_header<chain>("gear_lights", mouse, callback);

}  // namespace vexal
