// The AUTO PILOT DISENGAGE light: flashes while the autopilot asks for it;
// a click on it cancels the warning.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

int32_t SIM_CALL cancel_warning(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;
// Only lamp_bright takes this list, so an electrical panel failure stops the bright image from
// drawing while lamp_dim has no such rule. FAIL_NONE ends the list.
constexpr FAILURE_RECORD panel_failure[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW}, {FAIL_NONE, 0}};

ELEMENT_STATIC_IMAGE background = static_image(8300, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE lamp_dim = static_image(8301, {0, 0}, lamp_flags);
ELEMENT_STATIC_IMAGE lamp_bright = static_image(8302, {0, 0}, lamp_flags, panel_failure);

ElementChain chain{background, lamp_dim, lamp_bright};

// Positions in the chain with background as 0: 1 is lamp_dim, 2 is lamp_bright. Reordering the
// chain means changing these.
constexpr Lamp disconnect_lamp{1, 2};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 38, 35}, CURSOR_HAND, MOUSE_LEFTSINGLE, cancel_warning),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// One flash: counts 1..20 then 0, lit on 1..9.
constexpr uint8_t flash_cycle = 21;
constexpr uint8_t last_lit_count = 9;

uint8_t disc_flash_count = 0;

void frame() {
    // The count steps before the lamp is set, so a new warning goes from 0 to 1 and lights in its
    // first frame. It stays lit for 9 frames and dark for 12, as 20 + 1 wraps to 0. Without a
    // warning it is held at 0.
    disc_flash_count = shared.ap_disconnect_warning ? static_cast<uint8_t>((disc_flash_count + 1) % flash_cycle) : uint8_t{0};
    const bool lit = disc_flash_count >= 1 && disc_flash_count <= last_lit_count;
    show_switched_lamp(chain.root(), disconnect_lamp, lit);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_UPDATE) frame();
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL cancel_warning(PIXPOINT*, uint32_t) {
    // The lamp itself is not touched here; the next frame() sees the cleared flag, zeroes the
    // count and puts the light out.
    shared.ap_disconnect_warning = 0;
    return 0;
}

}  // namespace

GAUGEHDR ap_disc_gauge = gauge_header<chain>("ap_disc", mouse, callback);

}  // namespace vexal
