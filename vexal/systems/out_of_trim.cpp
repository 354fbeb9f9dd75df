// STAB OUT OF TRIM lamp: lit for a while after each autopilot trim movement
// (the effects gauge restarts the timer).
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8352, {0, 0}, 0),           // 0 panel
    static_image(8353, {0, 0}, lamp_image_flags),  // 1 out of trim, dim
    static_image(8354, {0, 0}, lamp_image_flags),    // 2 out of trim, bright
};

ElementChain chain{images};

constexpr Lamp out_of_trim_lamp{1, 2};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// Frames the lamp stays lit after the timer is restarted.
constexpr uint8_t out_of_trim_frames = 18;

void frame() {
    // The lamp has no power condition of its own.
    show_lamp(chain.root(), out_of_trim_lamp, shared.out_of_trim_timer < out_of_trim_frames, true, test_branch_at_test);
    if (shared.out_of_trim_timer < out_of_trim_frames) ++shared.out_of_trim_timer;
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

}  // namespace

GAUGEHDR out_of_trim_gauge = gauge_header<chain>("out_of_trim", mouse, callback);

}  // namespace vexal
