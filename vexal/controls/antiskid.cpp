// The two ANTI SKID INOP lights. With its main gear down, each lights while
// its antiskid switch is off and for a short while after every movement of
// the parking brake; otherwise it shows only on the lamp test.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT;

constexpr FAILURE_RECORD no_draw_on_panel_failure[] = {
    {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
    {FAIL_NONE, FAIL_ACTION_NONE},
};

ELEMENT_STATIC_IMAGE background = static_image(8384, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE inbd_light = static_image(8385, {0, 0}, lamp_flags, no_draw_on_panel_failure);
ELEMENT_STATIC_IMAGE outbd_light = static_image(8386, {51, 0}, lamp_flags, no_draw_on_panel_failure);

ElementChain chain{
    background,  // 0
    inbd_light,  // 1
    outbd_light,  // 2
};

constexpr uint32_t inbd_light_index = 1;
constexpr uint32_t outbd_light_index = 2;

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// The lights show for this many draws after the parking brake moved.
constexpr uint8_t park_change_draws = 18;
// A main gear at or below this position is not down.
constexpr double gear_not_down = 16380;

int32_t antiskid_park_sample_phase = 0;  // flips each draw: which sample this draw takes
int32_t antiskid_park_sample_a = 0;      // parking brake position, truncated, on one draw
int32_t antiskid_park_sample_b = 0;      // and on the next
uint8_t antiskid_park_change_counter = park_change_draws;  // draws since the samples last differed

MODULE_VAR parking_brake{.id = PARKING_BRAKE_POSITION};
MODULE_VAR gear_left{.id = GEAR_LEFT_POSITION};
MODULE_VAR gear_right{.id = GEAR_RIGHT_POSITION};

void show_light(ELEMENT_HEADER* root, uint32_t index, int32_t antiskid_on, const MODULE_VAR& gear) {
    const bool dark = (antiskid_on && antiskid_park_change_counter >= park_change_draws) ||
                      gear.var_value.n <= gear_not_down;
    show_element_if(root, index, !dark || shared.annun_test);
}

void frame() {
    lookup_var(&parking_brake);
    lookup_var(&gear_left);
    lookup_var(&gear_right);

    antiskid_park_sample_phase = !antiskid_park_sample_phase;
    const int32_t sample = truncate_int32(parking_brake.var_value.n);
    if (antiskid_park_sample_phase == 0)
        antiskid_park_sample_a = sample;
    else
        antiskid_park_sample_b = sample;
    if (antiskid_park_sample_a != antiskid_park_sample_b) antiskid_park_change_counter = 0;
    if (antiskid_park_change_counter < park_change_draws) ++antiskid_park_change_counter;

    ELEMENT_HEADER* root = chain.root();
    show_light(root, inbd_light_index, shared.antiskid_inbd, gear_left);
    show_light(root, outbd_light_index, shared.antiskid_outbd, gear_right);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

}  // namespace

GAUGEHDR antiskid_gauge = gauge_header<chain>("antiskid", mouse, callback);

}  // namespace vexal
