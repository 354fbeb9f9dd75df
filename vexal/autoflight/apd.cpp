// Mode annunciator panel: amber (armed) and green (captured) VOR/LOC, GLIDE
// SLOPE and GO AROUND lamps of the flight director and the autopilot, with
// a press-to-test half for each colour.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

int32_t SIM_CALL test_armed(PIXPOINT*, uint32_t);
int32_t SIM_CALL test_captured(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8272, {0, 0}, IMAGE_USE_TRANSPARENCY),  // 0 background
    static_image(8277, {0, 0}, lamp_flags),     // 1 FD VOR/LOC armed
    static_image(8279, {0, 0}, lamp_flags),     // 2
    static_image(8273, {0, 0}, lamp_flags),     // 3 FD VOR/LOC captured
    static_image(8275, {0, 0}, lamp_flags),     // 4
    static_image(8278, {0, 22}, lamp_flags),    // 5 FD GLIDE SLOPE armed
    static_image(8280, {0, 22}, lamp_flags),    // 6
    static_image(8274, {0, 22}, lamp_flags),    // 7 FD GLIDE SLOPE captured
    static_image(8276, {0, 22}, lamp_flags),    // 8
    static_image(8281, {0, 68}, lamp_flags),   // 9 FD GO AROUND
    static_image(8282, {0, 68}, lamp_flags),   // 10
    static_image(8285, {50, 0}, lamp_flags),   // 11 AP VOR/LOC armed
    static_image(8289, {50, 0}, lamp_flags),   // 12
    static_image(8283, {50, 0}, lamp_flags),   // 13 AP VOR/LOC captured
    static_image(8287, {50, 0}, lamp_flags),   // 14
    static_image(8286, {50, 22}, lamp_flags),  // 15 AP GLIDE SLOPE armed
    static_image(8290, {50, 22}, lamp_flags),  // 16
    static_image(8284, {50, 22}, lamp_flags),  // 17 AP GLIDE SLOPE captured
    static_image(8288, {50, 22}, lamp_flags),  // 18
    static_image(8294, {50, 68}, lamp_flags),  // 19 amber, no legend
    static_image(8293, {50, 68}, lamp_flags),  // 20
    static_image(8292, {50, 68}, lamp_flags),  // 21 green, no legend
    static_image(8291, {50, 68}, lamp_flags),  // 22
    static_image(8297, {50, 90}, lamp_flags),  // 23 GO AROUND amber
    static_image(8298, {50, 90}, lamp_flags),  // 24
    static_image(8295, {50, 90}, lamp_flags),  // 25 GO AROUND green
    static_image(8296, {50, 90}, lamp_flags),     // 26
};

ElementChain chain{
    images,
};

constexpr Lamp fd_vor_loc_armed{1, 2};
constexpr Lamp fd_vor_loc_captured{3, 4};
constexpr Lamp fd_glide_slope_armed{5, 6};
constexpr Lamp fd_glide_slope_captured{7, 8};
constexpr Lamp fd_go_around_lamp{9, 10};
constexpr Lamp ap_vor_loc_armed{11, 12};
constexpr Lamp ap_vor_loc_captured{13, 14};
constexpr Lamp ap_glide_slope_armed{15, 16};
constexpr Lamp ap_glide_slope_captured{17, 18};
constexpr Lamp amber_test_lamp{19, 20};
constexpr Lamp green_test_lamp{21, 22};
constexpr Lamp go_around_amber_test_lamp{23, 24};
constexpr Lamp go_around_green_test_lamp{25, 26};

// ---------------------------------------------------------------- mouse

constexpr uint32_t held_click = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 48, 108}, CURSOR_HAND, held_click, test_armed),
    mouse_area({49, 0, 48, 108}, CURSOR_HAND, held_click, test_captured),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Flight director modes.
constexpr uint16_t fd_mode_vor_loc = 3;
constexpr uint16_t fd_mode_auto_app = 4;
constexpr uint16_t fd_mode_man_gs = 5;
constexpr uint16_t fd_mode_bb = 6;
// Autopilot mode selector.
constexpr uint8_t ap_mode_vor_loc = 1;
constexpr uint8_t ap_mode_auto_app = 2;
constexpr uint8_t ap_mode_man_gs = 3;

// A press sets its half's timer; the lamps go out as it runs down past
// 4, 3 and 2 frames.
constexpr uint32_t test_frames = 18;

uint32_t armed_test_frames = 0;
uint32_t captured_test_frames = 0;

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

void frame() {
    lookup_var(&main_bus_power);
    if (armed_test_frames > 0) --armed_test_frames;
    if (captured_test_frames > 0) --captured_test_frames;

    const bool powered = main_bus_power.var_value.n > 0;
    const uint32_t armed = armed_test_frames;
    const uint32_t captured = captured_test_frames;
    const uint16_t fd_mode = shared.fd_mode;
    const bool beam = shared.fd_beam_captured != 0;
    const bool fd_gs = shared.fd_gs_captured != 0;
    const bool go_around = shared.fd_go_around != 0;
    const uint8_t ap_mode = shared.ap_mode_selector;
    const bool ap_nav = shared.ap_nav_captured != 0;
    const bool ap_gs = shared.ap_gs_captured != 0;

    ELEMENT_HEADER* root = chain.root();
    // The flight director's VOR/LOC armed lamp lights on its test without power.
    show_switched_lamp(root, fd_vor_loc_armed,
                       armed > 2 || (fd_mode >= fd_mode_vor_loc && fd_mode <= fd_mode_bb && !beam && !go_around && powered));
    show_switched_lamp(root, fd_vor_loc_captured, powered && (captured >= 2 || (beam && !go_around)));
    show_switched_lamp(root, fd_glide_slope_armed,
                       powered && (armed >= 4 || ((fd_mode == fd_mode_auto_app || fd_mode == fd_mode_man_gs) && !fd_gs &&
                                                  beam && !go_around)));
    show_switched_lamp(root, fd_glide_slope_captured, powered && (captured >= 4 || (fd_gs && !go_around)));
    show_switched_lamp(root, fd_go_around_lamp, powered && (captured >= 3 || go_around));
    show_switched_lamp(root, ap_vor_loc_armed,
                       powered && (armed >= 3 || (ap_mode >= ap_mode_vor_loc && ap_mode <= ap_mode_man_gs && !ap_nav)));
    show_switched_lamp(root, ap_vor_loc_captured, powered && (captured >= 2 || ap_nav));
    show_switched_lamp(root, ap_glide_slope_armed,
                       powered && (armed >= 2 || ((ap_mode == ap_mode_auto_app || ap_mode == ap_mode_man_gs) && !ap_gs)));
    show_switched_lamp(root, ap_glide_slope_captured, powered && (captured >= 3 || (ap_gs && !go_around)));

    // The lamps that light only on the test keep their last state without power.
    if (powered) {
        show_switched_lamp(root, amber_test_lamp, armed >= 3);
        show_switched_lamp(root, green_test_lamp, captured >= 2);
        show_switched_lamp(root, go_around_amber_test_lamp, armed >= 2);
        show_switched_lamp(root, go_around_green_test_lamp, captured >= 3);
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_UPDATE) frame();
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL test_armed(PIXPOINT*, uint32_t) {
    armed_test_frames = test_frames;
    return 0;
}

int32_t SIM_CALL test_captured(PIXPOINT*, uint32_t) {
    captured_test_frames = test_frames;
    return 0;
}

}  // namespace

GAUGEHDR apd_gauge = gauge_header<chain>("apd", mouse, callback);

}  // namespace vexal
