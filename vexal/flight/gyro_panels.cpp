// The captain's and first officer's instrument transfer panels: VERTICAL
// GYRO and VHF/NAV transfer switches on both, and on the captain's the
// COMPASS transfer selector and the AUX VG INOP light. The systems model
// returns the transfer switches to their first position when power is lost.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

double SIM_CALL compass_transfer_position(ELEMENT_ICON*);
int32_t SIM_CALL capt_vertical_gyro(PIXPOINT*, uint32_t);
int32_t SIM_CALL capt_vhf_nav(PIXPOINT*, uint32_t);
int32_t SIM_CALL compass_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL compass_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL fo_vertical_gyro(PIXPOINT*, uint32_t);
int32_t SIM_CALL fo_vhf_nav(PIXPOINT*, uint32_t);

constexpr uint32_t lit_legends = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lever = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// A transfer switch's two lever images by chain index: first position, second position.
struct Lever {
    uint32_t first;
    uint32_t second;
};

constexpr uint32_t lit_legends_index = 1;

// Shows the lever image of the switch's position and hides the other.
void show_lever(ELEMENT_HEADER* root, Lever l, int32_t position) {
    show_element_if(root, l.first, position == 0);
    show_element_if(root, l.second, position != 0);
}

void toggle(int32_t& transfer_switch) {
    transfer_switch = 1 - transfer_switch;
    play_sound(toggle_light, 0);
}

constexpr Sound gauge_sounds[] = {toggle_light};

// ================================================================ captain's panel

namespace capt {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(20672, {0, 0}, IMAGE_USE_TRANSPARENCY),  // 0 panel
    static_image(20673, {0, 0}, lit_legends),              // 1 lit legends
    static_image(20674, {28, 29}, lever),                  // 2 VERTICAL GYRO at CAPT ON 1
    static_image(20675, {47, 26}, lever),                  // 3 VERTICAL GYRO at CAPT ON AUX
    static_image(20676, {156, 36}, lever),                 // 4 VHF/NAV at CAPT ON 1
    static_image(20677, {173, 34}, lever),                 // 5 VHF/NAV at CAPT ON AUX
};
ELEMENT_ICON compass_selector = icon(20678, {142, 102}, lever, 3, compass_transfer_position);
ELEMENT_STATIC_IMAGE aux_vg_inop = static_image(20681, {39, 101}, lever);

ElementChain chain{
    images, compass_selector, aux_vg_inop,
};

constexpr Lever vertical_gyro_lever{2, 3};
constexpr Lever vhf_nav_lever{4, 5};
constexpr uint32_t aux_vg_inop_index = 7;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({15, 15, 77, 46}, CURSOR_HAND, MOUSE_LEFTSINGLE, capt_vertical_gyro),
    mouse_area({138, 15, 77, 51}, CURSOR_HAND, MOUSE_LEFTSINGLE, capt_vhf_nav),
    mouse_area({125, 94, 53, 60}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, compass_down),
    mouse_area({178, 94, 53, 60}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, compass_up),
    mouse_end(),
};

// ---------------------------------------------------------------- frame

constexpr uint32_t gyro_up_to_speed = 1100;

void frame() {
    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, lit_legends_index, panel_lit(shared.panel_lights_main));
    show_lever(root, vertical_gyro_lever, shared.capt_gyro_switch_a);
    show_lever(root, vhf_nav_lever, shared.capt_gyro_switch_b);
    show_element_if(root, aux_vg_inop_index, shared.gyro_spin < gyro_up_to_speed);
}

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

}  // namespace capt

// ================================================================ first officer's panel

namespace fo {

ELEMENT_STATIC_IMAGE images[] = {
    static_image(20640, {0, 0}, IMAGE_USE_TRANSPARENCY),  // 0 panel
    static_image(20641, {0, 0}, lit_legends),              // 1 lit legends
    static_image(20643, {50, 33}, lever),                  // 2 VERTICAL GYRO at F/O ON 2
    static_image(20642, {34, 33}, lever),                  // 3 VERTICAL GYRO at F/O ON AUX
    static_image(20645, {164, 36}, lever),                 // 4 VHF/NAV at F/O ON 2
    static_image(20644, {143, 37}, lever),                   // 5 VHF/NAV at F/O ON AUX
};

ElementChain chain{images};

constexpr Lever vertical_gyro_lever{2, 3};
constexpr Lever vhf_nav_lever{4, 5};

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({23, 15, 54, 40}, CURSOR_HAND, MOUSE_LEFTSINGLE, fo_vertical_gyro),
    mouse_area({139, 15, 54, 40}, CURSOR_HAND, MOUSE_LEFTSINGLE, fo_vhf_nav),
    mouse_end(),
};

void frame() {
    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, lit_legends_index, panel_lit(shared.panel_lights_main));
    show_lever(root, vertical_gyro_lever, shared.fo_gyro_switch_a);
    show_lever(root, vhf_nav_lever, shared.fo_gyro_switch_b);
}

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

}  // namespace fo

// ---------------------------------------------------------------- element values

double SIM_CALL compass_transfer_position(ELEMENT_ICON*) { return shared.compass_transfer; }

// ---------------------------------------------------------------- mouse handlers

// COMPASS selector: 0 BOTH ON 1, 1 NORMAL, 2 BOTH ON 2. It clicks even at its stops.
constexpr uint8_t compass_both_on_2 = 2;

int32_t SIM_CALL capt_vertical_gyro(PIXPOINT*, uint32_t) {
    toggle(shared.capt_gyro_switch_a);
    return 0;
}

int32_t SIM_CALL capt_vhf_nav(PIXPOINT*, uint32_t) {
    toggle(shared.capt_gyro_switch_b);
    return 0;
}

int32_t SIM_CALL compass_down(PIXPOINT*, uint32_t) {
    step_switch_down(shared.compass_transfer);
    play_sound(toggle_light, 0);
    return 0;
}

int32_t SIM_CALL compass_up(PIXPOINT*, uint32_t) {
    step_switch_up(shared.compass_transfer, compass_both_on_2);
    play_sound(toggle_light, 0);
    return 0;
}

int32_t SIM_CALL fo_vertical_gyro(PIXPOINT*, uint32_t) {
    toggle(shared.fo_gyro_switch_a);
    return 0;
}

int32_t SIM_CALL fo_vhf_nav(PIXPOINT*, uint32_t) {
    toggle(shared.fo_gyro_switch_b);
    return 0;
}

}  // namespace

GAUGEHDR capt_gyro_gauge = gauge_header<capt::chain>("capt_gyro", capt::mouse, capt::callback);
GAUGEHDR fo_gyro_gauge = gauge_header<fo::chain>("fo_gyro", fo::mouse, fo::callback);

}  // namespace vexal
