/*
 * Turns lit and powered states plus the shared annunciator switch into the visibility of lamp
 * images. lamp_image picks an image without touching the gauge, and show_lamp applies that choice
 * to the element chain. The other functions read the shared state directly and follow simpler
 * rules.
 */
#include "vexal/frame/lamps.h"

#include "vexal/frame/display.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

enum class LampImage { none, dim, bright, keep };

LampImage lamp_image(bool lit, bool powered, const LampRule& rule) {
    const uint8_t b = shared.annun_brightness;
    const bool dim_or_bright = b == brightness_dim || b == brightness_bright;
    if (lit && powered) {
        if (b == brightness_dim) return LampImage::dim;
        if (b == brightness_bright) return LampImage::bright;
        if (rule.lit_keeps_at_test) return LampImage::keep;
    } else if (!lit && powered && dim_or_bright && !rule.unlit_takes_test) {
        return LampImage::none;
    }
    const bool tested = shared.annun_test != 0 && (powered || !rule.test_needs_power);
    // An unpowered lamp gets here whatever its lit state: with annun_test at 1 it is bright under
    // the common rule, but dark when test_needs_power is set.
    return tested ? LampImage::bright : LampImage::none;
}

}  // namespace

void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered) {
    show_lamp(root, lamp, lit, powered, common_lamp_rule);
}

void show_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit, bool powered, const LampRule& rule) {
    LampImage image = lamp_image(lit, powered, rule);
    if (image == LampImage::keep) {
        // Keeping means leaving the flags of the previous frame in place, so a lamp with one image
        // visible needs no write.
        if (rule.keep_dark_at_test || !element_hidden(root, lamp.dim) || !element_hidden(root, lamp.bright)) return;
        image = LampImage::bright;
    }
    show_element_if(root, lamp.dim, image == LampImage::dim);
    show_element_if(root, lamp.bright, image == LampImage::bright);
}

int32_t switch_light(bool lit, bool powered) {
    if (!powered) return switch_light_dark;
    // Tested before lit, so an unlit light is bright at TEST too; this reads the switch position,
    // not annun_test.
    if (shared.annun_brightness == brightness_test) return switch_light_bright;
    if (!lit) return switch_light_dark;
    return shared.annun_brightness == brightness_dim ? switch_light_dim : switch_light_bright;
}

bool either_bus_powered() { return shared.bus_1_volts > powered_bus_volts || shared.bus_2_volts > powered_bus_volts; }

void show_switched_lamp(ELEMENT_HEADER* root, Lamp lamp, bool lit) {
    const bool dim = shared.annun_brightness == brightness_dim;
    show_element_if(root, lamp.dim, lit && dim);
    show_element_if(root, lamp.bright, lit && !dim);
}

bool panel_lit(int32_t light_switch) { return either_bus_powered() && shared.panel_unlit == 0 && light_switch != 0; }

}  // namespace vexal
