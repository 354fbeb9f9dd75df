// The marker beacon lights: outer, middle and inner, each flashing in the
// pattern of the marker being received.
#include <initializer_list>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

constexpr uint32_t avionics_failure = 21;  // the simulator's failure key of the avionics

// Either failure stops a lamp from being drawn, and the FAIL_NONE entry ends the list. The housing
// is built without this list, so these failures do not remove it.
constexpr FAILURE_RECORD lamp_failures[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
                                            {avionics_failure, FAIL_ACTION_NO_DRAW},
                                            {FAIL_NONE, 0}};

constexpr uint32_t lamp_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// The two outer images share one place, so the frame logic shows at most one of them at a time.
ELEMENT_STATIC_IMAGE images[] = {
    static_image(8433, {0, 0}, IMAGE_USE_TRANSPARENCY),          // 0 lamp housing
    static_image(8434, {0, 72}, lamp_flags, lamp_failures),      // 1 outer, image A
    static_image(8435, {0, 72}, lamp_flags, lamp_failures),      // 2 outer, image B
    static_image(8436, {0, 37}, lamp_flags, lamp_failures),      // 3 middle
    static_image(8437, {0, 0}, lamp_flags, lamp_failures),         // 4 inner
};

ElementChain chain{images};

// Indices into images; they must follow its order.
constexpr uint32_t outer_a = 1;
constexpr uint32_t outer_b = 2;
constexpr uint32_t middle = 3;
constexpr uint32_t inner = 4;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// MARKER_BEACON_STATE values.
constexpr double no_marker = 0;
constexpr double outer_marker = 1;
constexpr double middle_marker = 2;
constexpr double inner_marker = 3;

// Each counter runs 0..last and starts again.
constexpr uint32_t outer_last = 8;
constexpr uint32_t middle_last = 9;
constexpr uint32_t inner_last = 3;
// Outer: image A at 0 and 4, image B from 1 to 3, dark from 5.
constexpr uint32_t outer_b_last = 3;
constexpr uint32_t outer_a_again = 4;
// Middle: lit at 0, 1 and 5; inner: lit at 0 and 1.
constexpr uint32_t middle_second = 1;
constexpr uint32_t middle_third = 5;
constexpr uint32_t inner_lit_last = 1;

// One counter per marker. Only the received marker's counter moves, and all three return to 0
// together when no marker is received.
uint32_t marker_blink_outer = 0;
uint32_t marker_blink_middle = 0;
uint32_t marker_blink_inner = 0;

MODULE_VAR marker_state{.id = MARKER_BEACON_STATE};

// A cycle lasts last + 1 steps: with last = 3 the counter runs 0, 1, 2, 3, 0, which is four
// frames.
void advance(uint32_t& counter, uint32_t last) { counter = counter < last ? counter + 1 : 0; }

// Picks the lamp from the marker state, steps its counter and shows the image for that count. A
// state equal to none of the four constants leaves lamps and counters as they were.
void frame() {
    lookup_var(&marker_state);
    ELEMENT_HEADER* root = chain.root();
    const double marker = marker_state.var_value.n;
    if (marker == no_marker) {
        marker_blink_outer = marker_blink_middle = marker_blink_inner = 0;
        for (uint32_t lamp : {outer_a, outer_b, middle, inner}) hide_element(root, lamp);
    } else if (marker == outer_marker) {
        // The state may go straight from one marker to another, so each branch puts out the other
        // lamps itself.
        hide_element(root, middle);
        hide_element(root, inner);
        // The counter steps before it is tested, so after a reset the first frame sees 1: image B
        // for three frames, A at 4, dark from 5 to 8, then A again at 0.
        advance(marker_blink_outer, outer_last);
        const uint32_t c = marker_blink_outer;
        show_element_if(root, outer_a, c == 0 || c == outer_a_again);
        show_element_if(root, outer_b, c >= 1 && c <= outer_b_last);
    } else if (marker == middle_marker) {
        // After a reset this gives lit at 1, dark for 2 to 4, lit at 5, dark for 6 to 9, then lit
        // at 0 and 1.
        advance(marker_blink_middle, middle_last);
        for (uint32_t lamp : {outer_a, outer_b, inner}) hide_element(root, lamp);
        const uint32_t c = marker_blink_middle;
        show_element_if(root, middle, c == 0 || c == middle_second || c == middle_third);
    } else if (marker == inner_marker) {
        advance(marker_blink_inner, inner_last);
        for (uint32_t lamp : {outer_a, outer_b, middle}) hide_element(root, lamp);
        // Two frames lit and two dark: counts 0 and 1 show the lamp, 2 and 3 hide it.
        show_element_if(root, inner, marker_blink_inner <= inner_lit_last);
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    // Counters advance once per pre-update call, so the flash rate follows how often that service
    // arrives.
    if (service == PANEL_SERVICE_PRE_UPDATE) frame();
}

}  // namespace

GAUGEHDR omi_gauge = gauge_header<chain>("omi", mouse, callback);

}  // namespace vexal
