// Overhead flight control panel: three flight control switches, a
// spring-loaded selector, two guarded switches, the yaw damper switch with
// its lamp, and lamps that light on the lamp test.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// Declared ahead because the icons below need these addresses, while the bodies read switch state
// that is defined later.
double SIM_CALL switch_b_position(ELEMENT_ICON*);
double SIM_CALL switch_c_position(ELEMENT_ICON*);
double SIM_CALL switch_a_position(ELEMENT_ICON*);
double SIM_CALL selector_position(ELEMENT_ICON*);
double SIM_CALL guard_a_position(ELEMENT_ICON*);
double SIM_CALL guard_b_position(ELEMENT_ICON*);

int32_t SIM_CALL switch_a(PIXPOINT*, uint32_t);
int32_t SIM_CALL switch_b(PIXPOINT*, uint32_t);
int32_t SIM_CALL switch_c(PIXPOINT*, uint32_t);
int32_t SIM_CALL yaw_damper(PIXPOINT*, uint32_t);
int32_t SIM_CALL push_button_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL guard_a_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL guard_a_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL guard_b_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL guard_b_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;
ELEMENT_STATIC_IMAGE panel = static_image(20688, {0, 0}, 0);
ELEMENT_STATIC_IMAGE lit_overlay = static_image(20689, {0, 0}, lamp_image_flags);
ELEMENT_STATIC_IMAGE yaw_damper_off = static_image(20690, {97, 309}, overlay);
ELEMENT_STATIC_IMAGE yaw_damper_on = static_image(20691, {97, 328}, lamp_image_flags);
ELEMENT_STATIC_IMAGE yaw_damper_dim = static_image(20692, {52, 280}, lamp_image_flags);
ELEMENT_STATIC_IMAGE yaw_damper_bright = static_image(20693, {52, 280}, lamp_image_flags);
// Test lamp images come in pairs drawn at one spot, so at most one of each pair should be visible.
// show_lamps() keeps it that way through the test_lamps table.
ELEMENT_STATIC_IMAGE test_lamp_6 = static_image(20694, {190, 294}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_7 = static_image(20695, {190, 294}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_8 = static_image(20696, {162, 214}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_9 = static_image(20697, {162, 214}, lamp_image_flags);
ELEMENT_ICON switch_b_icon = icon(20698, {40, 174}, overlay, 2, switch_b_position);
ELEMENT_ICON switch_c_icon = icon(20700, {81, 174}, overlay, 2, switch_c_position);
ELEMENT_ICON switch_a_icon = icon(20702, {139, 110}, overlay, 2, switch_a_position);
ELEMENT_ICON selector_icon = icon(20704, {206, 131}, overlay, 3, selector_position);
ELEMENT_STATIC_IMAGE test_lamp_14 = static_image(20707, {37, 123}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_15 = static_image(20708, {37, 123}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_16 = static_image(20707, {83, 123}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_17 = static_image(20708, {83, 123}, lamp_image_flags);
// The two bitmaps appear in the opposite order from the pairs above: here the image shown on the
// test comes first. The table entry {18, 19} allows for this, so all three places show bitmap
// 20708.
ELEMENT_STATIC_IMAGE test_lamp_18 = static_image(20708, {173, 50}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_19 = static_image(20707, {173, 50}, lamp_image_flags);
ELEMENT_ICON guard_a_icon = icon(20709, {37, 20}, overlay, 3, guard_a_position);
ELEMENT_ICON guard_b_icon = icon(20709, {87, 20}, overlay, 3, guard_b_position);
ELEMENT_STATIC_IMAGE test_lamp_22 = static_image(20713, {170, 23}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_23 = static_image(20712, {170, 23}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_24 = static_image(20715, {177, 73}, lamp_image_flags);
ELEMENT_STATIC_IMAGE test_lamp_25 = static_image(20714, {177, 73}, lamp_image_flags);

// The order here fixes the index of each element. The constants and the test_lamps table below
// refer to elements by these numbers and must be changed together with it.
ElementChain chain{
    panel,         // 0
    lit_overlay,   // 1
    yaw_damper_off,  // 2
    yaw_damper_on,  // 3
    yaw_damper_dim,  // 4
    yaw_damper_bright,  // 5
    test_lamp_6,   // 6
    test_lamp_7,   // 7
    test_lamp_8,   // 8
    test_lamp_9,   // 9
    switch_b_icon,  // 10
    switch_c_icon,  // 11
    switch_a_icon,  // 12
    selector_icon,  // 13
    test_lamp_14,  // 14
    test_lamp_15,  // 15
    test_lamp_16,  // 16
    test_lamp_17,  // 17
    test_lamp_18,  // 18
    test_lamp_19,  // 19
    guard_a_icon,  // 20
    guard_b_icon,  // 21
    test_lamp_22,  // 22
    test_lamp_23,  // 23
    test_lamp_24,  // 24
    test_lamp_25,  // 25
};

constexpr uint32_t lit_overlay_index = 1;
constexpr uint32_t yaw_damper_off_index = 2;
constexpr uint32_t yaw_damper_on_index = 3;
// Dim image first, then bright, as show_lamps() reads them.
constexpr Lamp yaw_damper_lamp{4, 5};
// Lamps that light only on the lamp test, by the image they show then and
// the one they hide.
struct TestLamp {
    uint32_t shown;
    // Hidden on each frame, whether or not a test is running.
    uint32_t hidden;
};
// The entry {7, 6} shows element 7 on the test and keeps element 6 hidden. The later entries put
// the lower index first because those images were placed in the chain the other way round.
constexpr TestLamp test_lamps[] = {{7, 6}, {9, 8}, {15, 14}, {17, 16}, {18, 19}, {22, 23}, {24, 25}};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({139, 110, 35, 86}, CURSOR_HAND, MOUSE_LEFTSINGLE, switch_a),
    mouse_area({43, 175, 33, 86}, CURSOR_HAND, MOUSE_LEFTSINGLE, switch_b),
    mouse_area({80, 175, 33, 86}, CURSOR_HAND, MOUSE_LEFTSINGLE, switch_c),
    mouse_area({87, 308, 37, 46}, CURSOR_HAND, MOUSE_LEFTSINGLE, yaw_damper),
    mouse_area({139, 291, 34, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE, push_button_click),
    mouse_area({194, 120, 38, 30}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, selector_down),
    mouse_area({194, 150, 38, 30}, CURSOR_UPARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, selector_up),
    mouse_area({32, 25, 49, 47}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, guard_a_down),
    mouse_area({32, 72, 49, 37}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, guard_a_up),
    mouse_area({83, 25, 49, 47}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, guard_b_down),
    mouse_area({83, 72, 49, 37}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, guard_b_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Flight control selector positions; 2 springs back to 1.
constexpr uint32_t selector_first = 0;
constexpr uint32_t selector_centre = 1;
// Reached only by a push on the up arrow, and left again by the spring return in frame() or by a
// push down.
constexpr uint32_t selector_last = 2;
// The selector returns from its last position this many frames after the last push.
constexpr uint32_t selector_hold_frames = 18;
// Guarded switches: 0 and 1 under the open guard, 2 guard closed.
constexpr uint32_t guard_closed = 2;

// The selector sends simulator events only while this switch is on. Switches b and c affect
// nothing but their own icons.
int32_t flt_switch_a = 0;
int32_t flt_switch_b = 0;
int32_t flt_switch_c = 0;
uint32_t flt_selector = selector_first;
// Counting begins at load, before any push. That is harmless, because the return in frame() also
// requires the selector to be in its last position.
uint32_t flt_selector_frames = 0;  // frames since the selector was last pushed
// Both guarded switches start at 0, which means guard open and switch in its lower position.
uint32_t flt_guard_a = 0;
uint32_t flt_guard_b = 0;

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};
MODULE_VAR yaw_damper_active{.id = YAW_DAMPER_ACTIVE};

// The YAW DAMPER lamp lights while the simulator's yaw damper is off, and
// the test lamps with the switch at TEST, both only with main bus power.
void show_lamps(ELEMENT_HEADER* root) {
    // Reads the value that frame() has just looked up; calling this without those lookups would
    // light the lamps from old data.
    const bool powered = main_bus_power.var_value.n > 0;
    const uint8_t brightness = shared.annun_brightness;
    // The test overrides the normal display. With power and the damper off, the dim setting shows
    // the dim image and the bright setting the bright one. At TEST the bright image shows whatever
    // the damper does, and the dim one is hidden. Without power neither shows.
    const bool test = powered && brightness == brightness_test;
    const bool yaw_damper_lit = powered && yaw_damper_active.var_value.n == 0;
    show_element_if(root, yaw_damper_lamp.dim, yaw_damper_lit && brightness == brightness_dim);
    show_element_if(root, yaw_damper_lamp.bright, test || (yaw_damper_lit && brightness == brightness_bright));
    for (const TestLamp& lamp : test_lamps) {
        hide_element(root, lamp.hidden);
        show_element_if(root, lamp.shown, test);
    }
}

void frame() {
    // Both lookups must come before show_lamps(), which uses the stored values without refreshing
    // them.
    lookup_var(&main_bus_power);
    lookup_var(&yaw_damper_active);
    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, lit_overlay_index, panel_lit(shared.panel_lights_overhead));
    // The switch picture follows the shared switch position, while the lamp follows the
    // simulator's own yaw damper value, so the two can differ.
    show_element_if(root, yaw_damper_off_index, shared.yaw_damper_switch == 0);
    show_element_if(root, yaw_damper_on_index, shared.yaw_damper_switch != 0);
    show_lamps(root);

    // The position is checked as well as the count, so a selector that was pushed down before the
    // count ran out is left where it is.
    if (spring_back_frame(flt_selector_frames, selector_hold_frames, selector_hold_frames) &&
        flt_selector == selector_last) {
        flt_selector = selector_centre;
        play_when_enabled(toggle_light);
    }

    // These events are sent again on each frame, not once per push, for as long as switch a is on
    // and the selector is off centre. Since the spring return above runs first, the frame that
    // centres the selector sends nothing. The selector starts at 0, so turning switch a on begins
    // the first event at once.
    if (flt_switch_a && flt_selector == selector_first) trigger_key_event(KEY_EVENT_1003B, 0);
    if (flt_switch_a && flt_selector == selector_last) trigger_key_event(KEY_EVENT_10043, 0);
}

// ---------------------------------------------------------------- callback

constexpr Sound panel_sounds[] = {rotary_click, toggle_light, push_button, double_click, guard_open, guard_close};

// Passes on the service together with the drawing service that frame() belongs to and the sound
// list, so a sound played on this panel has to be in panel_sounds.
void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, panel_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL switch_b_position(ELEMENT_ICON*) { return flt_switch_b; }
double SIM_CALL switch_c_position(ELEMENT_ICON*) { return flt_switch_c; }
double SIM_CALL switch_a_position(ELEMENT_ICON*) { return flt_switch_a; }
double SIM_CALL selector_position(ELEMENT_ICON*) { return flt_selector; }
double SIM_CALL guard_a_position(ELEMENT_ICON*) { return flt_guard_a; }
double SIM_CALL guard_b_position(ELEMENT_ICON*) { return flt_guard_b; }

// ---------------------------------------------------------------- mouse handlers

void toggle(int32_t& flt_switch) {
    // Takes the switch by reference so that the three handlers share one flip and one sound. The
    // value alternates between 0 and 1, which matches the two pictures of each icon.
    flt_switch = !flt_switch;
    play_when_enabled(double_click);
}

int32_t SIM_CALL switch_a(PIXPOINT*, uint32_t) {
    toggle(flt_switch_a);
    return 0;
}

int32_t SIM_CALL switch_b(PIXPOINT*, uint32_t) {
    toggle(flt_switch_b);
    return 0;
}

int32_t SIM_CALL switch_c(PIXPOINT*, uint32_t) {
    toggle(flt_switch_c);
    return 0;
}

int32_t SIM_CALL yaw_damper(PIXPOINT*, uint32_t) {
    shared.yaw_damper_switch = !shared.yaw_damper_switch;
    // The sound is chosen after the flip, so it belongs to the new position: rotary_click when
    // turned on, toggle_light when turned off. Only the shared switch changes here; no simulator
    // event is sent.
    play_when_enabled(shared.yaw_damper_switch ? rotary_click : toggle_light);
    return 0;
}

int32_t SIM_CALL push_button_click(PIXPOINT*, uint32_t) {
    // The button has only a sound; it changes no switch and sends no event.
    play_when_enabled(push_button);
    return 0;
}

// Every push restarts the return count, so holding the up arrow (which
// repeats) holds the selector in its last position.
int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t) {
    // The count restarts even when the selector is already at its lower end and cannot move.
    flt_selector_frames = 0;
    if (step_switch_down(flt_selector, selector_first)) play_when_enabled(toggle_light);
    return 0;
}

int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t) {
    flt_selector_frames = 0;
    // The sound depends on an actual step, so the repeated clicks of a held button extend the hold
    // without clicking again. From 0, one push gives 1 and the next gives 2.
    if (step_switch_up(flt_selector, selector_last)) play_when_enabled(toggle_light);
    return 0;
}

// Opening the guard (2 to 1) and closing it (to 2) have their own sounds;
// the switch under the open guard clicks.
void guard_down(uint32_t& guard) {
    // Already at 0 there is nothing to move, so the click is silent.
    if (!step_switch_down(guard)) return;
    // Tested after the step: a value of 1 can only have come from 2, so the guard has just opened.
    // Going from 1 to 0 moves the switch under the guard and gets the ordinary click.
    play_when_enabled(guard == guard_closed - 1 ? guard_open : toggle_light);
}

void guard_up(uint32_t& guard) {
    if (!step_switch_up(guard, guard_closed)) return;
    // The mirror of guard_down(): 0 to 1 moves the switch and clicks, and 1 to 2 closes the guard.
    // The guard can therefore close only after the switch has been moved to 1.
    play_when_enabled(guard == guard_closed ? guard_close : toggle_light);
}

int32_t SIM_CALL guard_a_down(PIXPOINT*, uint32_t) {
    guard_down(flt_guard_a);
    return 0;
}

int32_t SIM_CALL guard_a_up(PIXPOINT*, uint32_t) {
    guard_up(flt_guard_a);
    return 0;
}

int32_t SIM_CALL guard_b_down(PIXPOINT*, uint32_t) {
    guard_down(flt_guard_b);
    return 0;
}

int32_t SIM_CALL guard_b_up(PIXPOINT*, uint32_t) {
    guard_up(flt_guard_b);
    return 0;
}

}  // namespace

// Has external linkage so that it can be named from other source files, while the chain, mouse
// table and callback remain local to this one.
GAUGEHDR ovhd_flt_cont_gauge = gauge_header<chain>("ovhd_flt_cont", mouse, callback);

}  // namespace vexal
