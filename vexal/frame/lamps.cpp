#include "vexal/frame/lamps.h"

#include "vexal/frame/display.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

enum class LampImage { none, dim, bright };

LampImage lamp_image(bool lit, bool powered) {
    if (!powered) return LampImage::none;
    if (lit && shared.annun_brightness == brightness_dim) return LampImage::dim;
    if (lit && shared.annun_brightness == brightness_bright) return LampImage::bright;
    return shared.annun_test ? LampImage::bright : LampImage::none;
}

}  // namespace

void show_element_if(ELEMENT_HEADER* root, uint32_t index, bool shown) {
    if (shown)
        show_element(root, index);
    else
        hide_element(root, index);
}

void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered) {
    const LampImage image = lamp_image(lit, powered);
    show_element_if(root, lamp.dim, image == LampImage::dim);
    show_element_if(root, lamp.bright, image == LampImage::bright);
}

int32_t switch_light(bool lit, bool powered) {
    if (!powered) return switch_light_dark;
    if (shared.annun_brightness == brightness_test) return switch_light_bright;
    if (!lit) return switch_light_dark;
    return shared.annun_brightness == brightness_dim ? switch_light_dim : switch_light_bright;
}

bool buses_powered() { return shared.bus_1_volts > powered_bus_volts || shared.bus_2_volts > powered_bus_volts; }

void show_switched_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit) {
    const bool dim = shared.annun_brightness == brightness_dim;
    show_element_if(root, lamp.dim, lit && dim);
    show_element_if(root, lamp.bright, lit && !dim);
}

bool panel_lit(int32_t light_switch) {
    return buses_powered() && shared.panel_unlit == 0 && light_switch != 0;
}

}  // namespace vexal
