// The lit RAD/NAV push-button that toggles whether the GPS drives the
// navigation display.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// Declared early because the icon below takes its address before the definition.
double SIM_CALL button_state(ELEMENT_ICON*);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE background = static_image(12352, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_ICON button = icon(12353, {0, 0}, IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT, 5,
                           button_state);

ElementChain chain{background, button};

// The button's place in the chain, counted from 0 after the background. It must change if the
// chain is reordered.
constexpr uint32_t button_index = 1;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_event_area({0, 0, 34, 34}, CURSOR_HAND, MOUSE_LEFTSINGLE, KEY_TOGGLE_GPS_DRIVES_NAV1),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Icon states: RAD dim, RAD bright, NAV dim, NAV bright, and the lamp test.
constexpr double state_rad_dim = 0, state_nav_dim = 2, state_test = 4;
// Added to a dim state to get its bright one: RAD 0 becomes 1, NAV 2 becomes 3.
constexpr double state_bright_step = 1;

// The click sends the simulator's toggle event and stores nothing here; the legend changes once
// this variable does.
MODULE_VAR gps_drives_nav{.id = GPS_DRIVES_NAV1};

void frame() {
    // Read before drawing, so that button_state sees the current value.
    lookup_var(&gps_drives_nav);
    show_element_if(chain.root(), button_index, either_bus_powered());
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- element values

double SIM_CALL button_state(ELEMENT_ICON*) {
    // The lamp test comes first because it replaces either legend, whatever the GPS setting.
    if (shared.annun_brightness == brightness_test) return state_test;
    const double legend = gps_drives_nav.var_value.n != 0 ? state_nav_dim : state_rad_dim;
    // Every brightness other than dim, with the test already handled, shows the bright image.
    return shared.annun_brightness == brightness_dim ? legend : legend + state_bright_step;
}

}  // namespace

GAUGEHDR gps_switch_gauge = gauge_header<chain>("gps_switch", mouse, callback);

}  // namespace vexal
