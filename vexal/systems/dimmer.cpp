// The annunciator BRIGHT / DIM / TEST switch. At TEST, with main bus power,
// every annunciator of the panel lights bright.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// Keeps the annunciator brightness switch and derives the shared test flag from it. The mouse
// handlers step the position held in shared, the icon shows it, and frame combines it with main
// bus power when the pre-update service comes through sound_gauge_service.
double SIM_CALL switch_position(ELEMENT_ICON*);
int32_t SIM_CALL switch_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL switch_down(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE panel = static_image(4272, {0, 0}, 0);
ELEMENT_ICON brightness_switch = icon(4273, {13, 14}, IMAGE_USE_TRANSPARENCY, 3, switch_position);

ElementChain chain{panel, brightness_switch};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 62, 32}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, switch_up),
    mouse_area({0, 33, 62, 32}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, switch_down),
    mouse_end(),
};

// ---------------------------------------------------------------- state

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

void frame() {
    lookup_var(&main_bus_power);
    // Written on every pass, not just when the test begins, so the flag drops on the next pass
    // after the switch leaves TEST or the bus power reads 0.
    shared.annun_test = main_bus_power.var_value.n > 0 && shared.annun_brightness == brightness_test;
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {toggle_light};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    // frame is tied to the update service here rather than to the draw service.
    sound_gauge_service(service, PANEL_SERVICE_PRE_UPDATE, frame, gauge_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL switch_position(ELEMENT_ICON*) { return shared.annun_brightness; }

// ---------------------------------------------------------------- mouse handlers

// This switch clicks whatever the simulator's sound settings.
int32_t SIM_CALL switch_up(PIXPOINT*, uint32_t) {
    // The click depends on the step's result, so pushing against the TEST end stays silent.
    if (step_switch_up(shared.annun_brightness, brightness_test)) play_sound(toggle_light, 0);
    return 0;
}

int32_t SIM_CALL switch_down(PIXPOINT*, uint32_t) {
    // brightness_dim is passed as the lower limit, which makes it the bottom position of this
    // switch.
    if (step_switch_down(shared.annun_brightness, brightness_dim)) play_sound(toggle_light, 0);
    return 0;
}

}  // namespace

GAUGEHDR dimmer_gauge = gauge_header<chain>("dimmer", mouse, callback);

}  // namespace vexal
