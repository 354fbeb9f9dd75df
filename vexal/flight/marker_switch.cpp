// A two-position switch beside the marker beacon LOW legend; panel state only.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// A click on the lever area flips a 0/1 position, and the pre-update step then shows or hides the
// lever image to match. The click handler changes only that position and plays a sound, while the
// frame function alone touches the elements. The position lives in this file and starts at 1, so
// the lever is visible at first.
int32_t SIM_CALL toggle_switch(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8480, {0, 0}, IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY),  // 0 panel
    static_image(8481, {124, 8}, IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY),  // 1 lever
    static_image(8481, {124, 8}, IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY),  // 2 never shown
};

ElementChain chain{images};

// These are positions in the images array, so reordering the array means changing them too.
constexpr uint32_t lever = 1;
constexpr uint32_t lever_bright = 2;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({115, 0, 32, 38}, CURSOR_HAND, MOUSE_LEFTSINGLE, toggle_switch),
    mouse_end(),
};

// ---------------------------------------------------------------- state

int32_t marker_switch_position = 1;  // 0 or 1; the lever shows at 1

void frame() {
    show_element_if(chain.root(), lever, marker_switch_position == 1);
    // The bright copy has the same bitmap and place as the lever, so if shown it would leave a
    // lever visible at position 0.
    hide_element(chain.root(), lever_bright);
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {toggle_light};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_UPDATE, frame, gauge_sounds);
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL toggle_switch(PIXPOINT*, uint32_t) {
    play_sound(toggle_light, 0);
    // Subtracting from 1 swaps 0 and 1, provided the value is already one of them.
    marker_switch_position = 1 - marker_switch_position;
    return 0;
}

}  // namespace

GAUGEHDR marker_switch_gauge = gauge_header<chain>("marker_switch", mouse, callback);

}  // namespace vexal
