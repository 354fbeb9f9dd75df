// Overhead panel: panel lighting, emergency exit lights, cabin signs,
// attendant and ground call, bus selector with its OFF lamp, and wipers.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// Most switches here keep their position in shared: a mouse handler changes the value, and a
// one-line callback returns it as the image number of the switch icon. Lamps work separately, as
// frame() looks up the main bus before drawing and sets their visibility from shared conditions,
// power and the lamp test. The wiper selector joins both paths, since its handler restarts a frame
// count that frame() uses to return PARK to OFF. Some buttons only make a sound, and the upper
// lighting switch changes nothing but its own icon.
double SIM_CALL upper_light_position(ELEMENT_ICON*);
double SIM_CALL panel_lights_position(ELEMENT_ICON*);
double SIM_CALL exit_lights_position(ELEMENT_ICON*);
double SIM_CALL smoking_sign_position(ELEMENT_ICON*);
double SIM_CALL belts_sign_position(ELEMENT_ICON*);
double SIM_CALL bus_select_position(ELEMENT_ICON*);
double SIM_CALL wiper_position(ELEMENT_ICON*);

int32_t SIM_CALL upper_light(PIXPOINT*, uint32_t);
int32_t SIM_CALL panel_lights(PIXPOINT*, uint32_t);
int32_t SIM_CALL exit_lights(PIXPOINT*, uint32_t);
int32_t SIM_CALL belts_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL belts_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL smoking_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL smoking_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL attendant_call(PIXPOINT*, uint32_t);
int32_t SIM_CALL push_button_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL bus_select(PIXPOINT*, uint32_t);
int32_t SIM_CALL wiper_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL wiper_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;
ELEMENT_STATIC_IMAGE panel = static_image(20560, {0, 0}, 0);
ELEMENT_STATIC_IMAGE lit_overlay = static_image(20561, {0, 0}, lamp_image_flags);
ELEMENT_ICON upper_light_icon = icon(20562, {31, 16}, overlay, 2, upper_light_position);
ELEMENT_ICON panel_lights_icon = icon(20564, {31, 113}, overlay, 2, panel_lights_position);
ELEMENT_ICON exit_lights_icon = icon(20576, {47, 402}, overlay, 2, exit_lights_position);
// The dim and bright images of a lamp lie at the same spot, so they are separate elements that
// frame() handles as a pair.
ELEMENT_STATIC_IMAGE not_armed_dim = static_image(20568, {4, 450}, lamp_image_flags);
ELEMENT_STATIC_IMAGE not_armed_bright = static_image(20569, {4, 450}, lamp_image_flags);
// Both sign switches use the same three images, one for each of off, auto and on.
ELEMENT_ICON smoking_sign_icon = icon(20573, {15, 528}, overlay, 3, smoking_sign_position);
ELEMENT_ICON belts_sign_icon = icon(20573, {75, 528}, overlay, 3, belts_sign_position);
ELEMENT_STATIC_IMAGE call_light = static_image(20570, {5, 665}, lamp_image_flags);
ELEMENT_STATIC_IMAGE bus_off_dim = static_image(20566, {5, 339}, lamp_image_flags);
ELEMENT_STATIC_IMAGE bus_off_bright = static_image(20567, {5, 339}, lamp_image_flags);
ELEMENT_ICON bus_select_icon = icon(20571, {71, 327}, overlay, 2, bus_select_position);
// Six images cover selector values 0 to 5, so wiper_fastest cannot be raised without adding
// images.
ELEMENT_ICON wiper_icon = icon(20578, {24, 778}, overlay, 6, wiper_position);

// The order fixes the indices used by the constants below; inserting an element means renumbering
// those that follow it.
ElementChain chain{
    panel,             // 0
    lit_overlay,       // 1
    upper_light_icon,  // 2
    panel_lights_icon,  // 3
    exit_lights_icon,  // 4
    not_armed_dim,     // 5
    not_armed_bright,  // 6
    smoking_sign_icon,  // 7
    belts_sign_icon,   // 8
    call_light,        // 9
    bus_off_dim,       // 10
    bus_off_bright,    // 11
    bus_select_icon,   // 12
    wiper_icon,        // 13
};

constexpr uint32_t lit_overlay_index = 1;
// The dim image's index comes first and the bright one second, as in the chain. Swapping them
// would reverse the two brightnesses.
constexpr Lamp not_armed_lamp{5, 6};
constexpr uint32_t call_light_index = 9;
constexpr Lamp bus_off_lamp{10, 11};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({28, 20, 55, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, upper_light),
    mouse_area({28, 119, 55, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, panel_lights),
    mouse_area({46, 402, 35, 100}, CURSOR_HAND, MOUSE_LEFTSINGLE, exit_lights),
    mouse_area({65, 511, 46, 39}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, belts_down),
    mouse_area({65, 550, 46, 39}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, belts_up),
    mouse_area({6, 511, 46, 39}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, smoking_down),
    mouse_area({6, 550, 46, 39}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, smoking_up),
    mouse_area({4, 622, 33, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE, attendant_call),
    mouse_area({70, 622, 33, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE, push_button_click),  // ground call
    mouse_area({59, 313, 39, 73}, CURSOR_HAND, MOUSE_LEFTSINGLE, bus_select),
    mouse_area({10, 712, 37, 36}, CURSOR_HAND, MOUSE_LEFTSINGLE, push_button_click),
    mouse_area({59, 712, 37, 36}, CURSOR_HAND, MOUSE_LEFTSINGLE, push_button_click),
    mouse_area({5, 778, 48, 70}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, wiper_down),
    mouse_area({53, 778, 48, 70}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, wiper_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Cabin sign switches: 0 off, 1 auto, 2 on.
constexpr uint8_t sign_on = 2;
// Wiper selector: 0 PARK, 1 OFF, 2 to 5 the four speeds.
constexpr uint8_t wiper_park = 0;
// The selector rests here after PARK springs back, one step above it.
constexpr uint8_t wiper_off = 1;
constexpr uint8_t wiper_fastest = 5;
// PARK springs back to OFF this many frames after the last push.
constexpr uint8_t wiper_park_hold_frames = 16;

int32_t upper_light_switch = 0;  // a lighting switch that only shows its own position
// Set back to 0 by wiper_down whenever the selector is at PARK, and handed to spring_back_frame on
// each run of frame().
uint8_t wiper_park_frames = 0;   // frames since PARK was last pushed

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

void frame() {
    lookup_var(&main_bus_power);
    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, lit_overlay_index, panel_lit(shared.panel_lights_overhead));

    const bool powered = main_bus_power.var_value.n > 0;
    // The condition is inverted: the lamp calls for light while the exit lights are not armed, so
    // value 0 is the lit case.
    show_lamp(root, not_armed_lamp, shared.emer_exit_lights_armed == 0, powered, dark_unless_lit_or_tested);
    show_lamp(root, bus_off_lamp, shared.selected_bus_off_light != 0, powered, dark_unless_lit_or_tested);
    // The CALL light lights only on the lamp test.
    const bool test_branch = shared.annun_brightness == brightness_test || !powered;
    // annun_test must be set in either case, and in addition the brightness must be at test or the
    // main bus unpowered. The attendant call button plays no part in this lamp.
    show_element_if(root, call_light_index, test_branch && shared.annun_test);

    // The call stands on the left of the && so that it runs on every frame, wherever the selector
    // is; with the operands swapped it would be skipped outside PARK. The PARK check then keeps a
    // selector already moved to a speed, such as 3, from being forced to OFF.
    if (spring_back_frame(wiper_park_frames, wiper_park_hold_frames, wiper_park_hold_frames) &&
        shared.wiper_switch == wiper_park)
        shared.wiper_switch = wiper_off;
}

// ---------------------------------------------------------------- callback

constexpr Sound panel_sounds[] = {toggle_light, attend, chime, guard_open, guard_close, push_button};

// Runs frame() at pre-draw, so lamp visibility and the wiper spring-back are settled before the
// panel is drawn.
void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, panel_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL upper_light_position(ELEMENT_ICON*) { return upper_light_switch; }
double SIM_CALL panel_lights_position(ELEMENT_ICON*) { return shared.panel_lights_overhead; }
double SIM_CALL exit_lights_position(ELEMENT_ICON*) { return shared.emer_exit_lights_armed; }
double SIM_CALL smoking_sign_position(ELEMENT_ICON*) { return shared.smoking_sign_switch; }
double SIM_CALL belts_sign_position(ELEMENT_ICON*) { return shared.belts_sign_switch; }
double SIM_CALL bus_select_position(ELEMENT_ICON*) { return shared.bus_select_switch; }
double SIM_CALL wiper_position(ELEMENT_ICON*) { return shared.wiper_switch; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL upper_light(PIXPOINT*, uint32_t) {
    // The value stays in this gauge and no sound is played, so the click has no effect beyond the
    // icon.
    upper_light_switch = !upper_light_switch;
    return 0;
}

int32_t SIM_CALL panel_lights(PIXPOINT*, uint32_t) {
    // This switch lights more than its own panel: the fuel panel's frame() reads the same shared
    // value to choose its lit overlay and needle.
    shared.panel_lights_overhead = !shared.panel_lights_overhead;
    return 0;
}

int32_t SIM_CALL exit_lights(PIXPOINT*, uint32_t) {
    shared.emer_exit_lights_armed = !shared.emer_exit_lights_armed;
    // The sound is chosen after the toggle, so it matches the new state: arming plays guard_close
    // and disarming plays guard_open.
    play_when_enabled(shared.emer_exit_lights_armed ? guard_close : guard_open);
    return 0;
}

int32_t SIM_CALL belts_down(PIXPOINT*, uint32_t) {
    step_switch_down(shared.belts_sign_switch);
    return 0;
}

int32_t SIM_CALL belts_up(PIXPOINT*, uint32_t) {
    // sign_on is the upper limit, so further clicks at 2 must leave the switch there; the icon has
    // no fourth image.
    step_switch_up(shared.belts_sign_switch, sign_on);
    return 0;
}

int32_t SIM_CALL smoking_down(PIXPOINT*, uint32_t) {
    step_switch_down(shared.smoking_sign_switch);
    return 0;
}

int32_t SIM_CALL smoking_up(PIXPOINT*, uint32_t) {
    step_switch_up(shared.smoking_sign_switch, sign_on);
    return 0;
}

int32_t SIM_CALL attendant_call(PIXPOINT*, uint32_t) {
    play_when_enabled(push_button);
    // The button itself clicks with or without power, but the attendant sound needs at least one
    // powered bus.
    if (either_bus_powered()) play_when_enabled(attend);
    return 0;
}

// Serves three mouse areas, the ground call button and the two at y 712, and changes no state.
int32_t SIM_CALL push_button_click(PIXPOINT*, uint32_t) {
    play_when_enabled(push_button);
    return 0;
}

int32_t SIM_CALL bus_select(PIXPOINT*, uint32_t) {
    // Only the selector moves here. The OFF lamp reads selected_bus_off_light, a separate field,
    // so it does not follow directly from this click.
    shared.bus_select_switch = !shared.bus_select_switch;
    play_when_enabled(toggle_light);
    return 0;
}

// Repeats while held: PARK holds as long as the button is down.
int32_t SIM_CALL wiper_down(PIXPOINT*, uint32_t) {
    // The mouse area repeats, so one held push walks from 5 down through the speeds and OFF to
    // PARK and then stays there.
    step_switch_down(shared.wiper_switch, wiper_park);
    // Each repeat at PARK restarts the count, so the 16 frames run from the last repeat and not
    // from the moment PARK was reached.
    if (shared.wiper_switch == wiper_park) wiper_park_frames = 0;
    return 0;
}

// This mouse area does not repeat, so each click moves one position. From PARK the first click
// reaches OFF at once, without waiting for the spring-back.
int32_t SIM_CALL wiper_up(PIXPOINT*, uint32_t) {
    step_switch_up(shared.wiper_switch, wiper_fastest);
    return 0;
}

}  // namespace

// Exposes the panel under its gauge name; everything it refers to above stays private to the
// unnamed namespace.
GAUGEHDR ovhd_seat_belt_gauge = gauge_header<chain>("ovhd_seat_belt", mouse, callback);

}  // namespace vexal
