// The throttle quadrant: speed brake, thrust and flap levers drawn where the
// simulator has them, stabilizer trim pointers with the trim cutout switches
// and the trim lamp, start levers, parking brake, HORN CUTOUT and, in the
// lower part, the fire protection panel with its handles, detector switches,
// test switches and lights. The levers are moved by the drag gauges laid
// over them (drag_levers.cpp).
#include <algorithm>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// The element and mouse tables below store the addresses of these functions, so they are declared
// here and defined after the state they read.
double SIM_CALL start_lever_1_value(ELEMENT_ICON*);
double SIM_CALL start_lever_2_value(ELEMENT_ICON*);
double SIM_CALL trim_pointer_value(ELEMENT_SLIDER*);
double SIM_CALL flap_handle_value(ELEMENT_SLIDER*);
double SIM_CALL thrust_lever_value(ELEMENT_SLIDER*);
double SIM_CALL parking_brake_value(ELEMENT_ICON*);
// Field is a pointer to a SharedState member given as a template argument. The value callback
// receives just the element, so the choice of field has to be part of the function itself.
template <auto Field>
double SIM_CALL field_value(ELEMENT_ICON*);
double SIM_CALL ovht_det_1_value(ELEMENT_ICON*);
double SIM_CALL ovht_det_2_value(ELEMENT_ICON*);

int32_t SIM_CALL start_lever_1_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL start_lever_2_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL trim_cutout_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL trim_ap_cutout_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL horn_cutout_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL ovht_det_1_click(PIXPOINT*, uint32_t);
int32_t SIM_CALL ovht_det_2_click(PIXPOINT*, uint32_t);
template <uint8_t Position>
int32_t SIM_CALL fire_test_press(PIXPOINT*, uint32_t);
// Handle and Timer are pointers to SharedState members. One body thus serves the three fire
// handles, and each mouse area gets its own plain function.
template <auto Handle, auto Timer>
int32_t SIM_CALL handle_pull_or_stow(PIXPOINT*, uint32_t);
template <auto Handle>
int32_t SIM_CALL handle_turn_left(PIXPOINT*, uint32_t);
template <auto Handle>
int32_t SIM_CALL handle_turn_right(PIXPOINT*, uint32_t);
int32_t SIM_CALL ext_test_press(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Image flags by the letters of the element table.
constexpr uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t E = IMAGE_USE_ERASE;
constexpr uint32_t B = IMAGE_USE_BRIGHT;

// Slider scales, pixels per unit of the lever's value.
constexpr double left_trim_scale = 180.0;
// The right pointer moves fewer pixels for the same trim: a value of 0.05 gives 9 pixels on the
// left and 7 on the right. Each scale belongs to its own pointer image, so the two are tuned
// separately.
constexpr double right_trim_scale = 140.0;
constexpr double speed_brake_scale = 0.0105;
constexpr double flap_handle_scale = 0.015;
// The thrust scales are negative, so a rising lever value moves these images the opposite way from
// the speed brake and flap handles.
constexpr double thrust_shaft_scale = -0.012;
// The grip travels further than its shaft for the same lever value. At 16384 the shaft has moved
// 196.6 pixels and the grip 278.5, so the two parts drift about 82 pixels apart over that range.
constexpr double thrust_grip_scale = -0.017;

// These counts must agree with the values the icon callbacks return, 0 to count - 1, and with the
// image numbers. Four handle pictures starting at 12411 run up to 12414, and the lit set starts at
// 12415.
constexpr uint32_t two_states = 2;
constexpr uint32_t test_switch_states = 3;
constexpr uint32_t fire_handle_states = 4;

ELEMENT_STATIC_IMAGE background = static_image(12360, {0, 0}, 0);
ELEMENT_STATIC_IMAGE legends_speed_brake = static_image(12361, {86, 104}, T | E | B);
ELEMENT_STATIC_IMAGE legends_flap = static_image(12362, {337, 136}, T | E | B);
ELEMENT_STATIC_IMAGE legends_fire_left = static_image(12363, {61, 502}, T | E | B);
ELEMENT_STATIC_IMAGE legends_fire_right = static_image(12364, {326, 503}, T | E | B);
ELEMENT_STATIC_IMAGE parking_brake_light = static_image(12365, {155, 443}, T | E | B);
ELEMENT_ICON start_lever_1 = icon(12366, {209, 356}, T | E, two_states, start_lever_1_value);
ELEMENT_ICON start_lever_2 = icon(12368, {263, 356}, T | E, two_states, start_lever_2_value);
ELEMENT_STATIC_IMAGE trim_lamp = static_image(12370, {373, 452}, T | E | B);
// No simulator variable is named here, hence the 0; the value comes from trim_pointer_value. The
// lit twin below uses the same image, place, scale and callback, so swapping one for the other
// does not move the pointer.
ELEMENT_SLIDER left_trim = vertical_slider(12371, {77, 266}, T | E, 0, left_trim_scale, trim_pointer_value);
ELEMENT_SLIDER left_trim_lit =
    vertical_slider(12371, {77, 266}, T | E | B, 0, left_trim_scale, trim_pointer_value);
ELEMENT_SLIDER right_trim =
    vertical_slider(12372, {456, 281}, T | E, 0, right_trim_scale, trim_pointer_value);
ELEMENT_SLIDER right_trim_lit =
    vertical_slider(12372, {456, 281}, T | E | B, 0, right_trim_scale, trim_pointer_value);
// This lever has no value callback, unlike the flap and thrust levers, so no correction is applied
// to the handle position here.
ELEMENT_SLIDER speed_brake_handle =
    vertical_slider(12373, {67, 88}, T | E, SPOILERS_HANDLE_POSITION, speed_brake_scale);
// The variable is named although a callback is given, because flap_handle_value reads it back
// through the slider's own source_var. The thrust sliders below work the same way, which lets four
// of them share one callback.
ELEMENT_SLIDER flap_handle =
    vertical_slider(12374, {404, 128}, T | E, FLAPS_HANDLE_POSITION, flap_handle_scale, flap_handle_value);
ELEMENT_SLIDER thrust_shaft_1 =
    vertical_slider(12375, {221, 206}, T | E, THROTTLE1_LEVER, thrust_shaft_scale, thrust_lever_value);
ELEMENT_SLIDER thrust_shaft_2 =
    vertical_slider(12377, {272, 206}, T | E, THROTTLE2_LEVER, thrust_shaft_scale, thrust_lever_value);
ELEMENT_SLIDER thrust_grip_1 =
    vertical_slider(12376, {161, 284}, T | E, THROTTLE1_LEVER, thrust_grip_scale, thrust_lever_value);
ELEMENT_SLIDER thrust_grip_2 =
    vertical_slider(12378, {271, 285}, T | E, THROTTLE2_LEVER, thrust_grip_scale, thrust_lever_value);
ELEMENT_ICON parking_brake_lever = icon(12382, {75, 381}, T | E, two_states, parking_brake_value);
// Fire protection panel.
ELEMENT_ICON ovht_det_1 = icon(12401, {61, 516}, T | E, two_states, ovht_det_1_value);
ELEMENT_ICON ovht_det_2 = icon(12403, {326, 518}, T | E, two_states, ovht_det_2_value);
ELEMENT_STATIC_IMAGE wheel_well = static_image(12392, {140, 509}, T | E | B);
ELEMENT_STATIC_IMAGE eng_1_overheat_dim = static_image(12388, {60, 550}, T | E | B);
ELEMENT_STATIC_IMAGE eng_1_overheat_bright = static_image(12389, {60, 550}, T | E | B);
// The picture number is fire_bell_state itself: 0 for OVHT, 1 for the centre, 2 for FIRE.
// Renumbering those positions would also change which picture is drawn.
ELEMENT_ICON fire_test_switch =
    icon(12408, {73, 599}, T | E, test_switch_states, field_value<&SharedState::fire_bell_state>);
ELEMENT_STATIC_IMAGE apu_det_inop_dim = static_image(12393, {193, 554}, T | E | B);
ELEMENT_STATIC_IMAGE apu_det_inop_bright = static_image(12394, {193, 554}, T | E | B);
ELEMENT_STATIC_IMAGE apu_bottle_dim = static_image(12395, {193, 583}, T | E | B);
ELEMENT_STATIC_IMAGE apu_bottle_bright = static_image(12396, {193, 583}, T | E | B);
ELEMENT_STATIC_IMAGE eng_2_overheat_dim = static_image(12390, {326, 552}, T | E | B);
ELEMENT_STATIC_IMAGE eng_2_overheat_bright = static_image(12391, {326, 552}, T | E | B);
ELEMENT_STATIC_IMAGE l_bottle_dim = static_image(12399, {386, 506}, T | E | B);
ELEMENT_STATIC_IMAGE l_bottle_bright = static_image(12400, {386, 506}, T | E | B);
ELEMENT_STATIC_IMAGE r_bottle_dim = static_image(12397, {438, 506}, T | E | B);
ELEMENT_STATIC_IMAGE r_bottle_bright = static_image(12398, {438, 506}, T | E | B);
ELEMENT_STATIC_IMAGE ext_test_l = static_image(12405, {446, 575}, T | E | B);
ELEMENT_STATIC_IMAGE ext_test_r = static_image(12406, {471, 575}, T | E | B);
ELEMENT_STATIC_IMAGE ext_test_apu = static_image(12407, {458, 596}, T | E | B);
ELEMENT_ICON eng_1_handle =
    icon(12411, {96, 519}, T | E, fire_handle_states, field_value<&SharedState::fire_handle_1>);
// The lit twin sits at the same place as the plain handle and reads the same field, so it follows
// a pull or a turn. The plain handle is not hidden while the twin shows.
ELEMENT_ICON eng_1_handle_lit =
    icon(12415, {96, 519}, T | E | B, fire_handle_states, field_value<&SharedState::fire_handle_1>);
ELEMENT_ICON apu_handle =
    icon(12419, {229, 519}, T | E, fire_handle_states, field_value<&SharedState::fire_handle_apu>);
ELEMENT_ICON apu_handle_lit =
    icon(12423, {229, 519}, T | E | B, fire_handle_states, field_value<&SharedState::fire_handle_apu>);
ELEMENT_ICON eng_2_handle =
    icon(12427, {354, 519}, T | E, fire_handle_states, field_value<&SharedState::fire_handle_2>);
ELEMENT_ICON eng_2_handle_lit =
    icon(12431, {354, 519}, T | E | B, fire_handle_states, field_value<&SharedState::fire_handle_2>);
// Stabilizer trim cutout switches.
ELEMENT_ICON trim_cutout_switch =
    icon(12384, {420, 453}, T | E, two_states, field_value<&SharedState::stab_trim_cutout>);
ELEMENT_ICON trim_ap_cutout_switch =
    icon(12386, {440, 455}, T | E, two_states, field_value<&SharedState::stab_trim_ap_cutout>);

// An element's place in this list, counted from 0, is the index used by the constants below;
// wheel_well, for example, is 22. Inserting, removing or moving an entry shifts the later ones,
// and the constants must be changed to match.
ElementChain chain{
    background,           legends_speed_brake,   legends_flap,
    legends_fire_left,    legends_fire_right,    parking_brake_light,
    start_lever_1,        start_lever_2,         trim_lamp,
    left_trim,            left_trim_lit,         right_trim,
    right_trim_lit,       speed_brake_handle,    flap_handle,
    thrust_shaft_1,       thrust_shaft_2,        thrust_grip_1,
    thrust_grip_2,        parking_brake_lever,   ovht_det_1,
    ovht_det_2,           wheel_well,            eng_1_overheat_dim,
    eng_1_overheat_bright, fire_test_switch,     apu_det_inop_dim,
    apu_det_inop_bright,  apu_bottle_dim,        apu_bottle_bright,
    eng_2_overheat_dim,   eng_2_overheat_bright, l_bottle_dim,
    l_bottle_bright,      r_bottle_dim,          r_bottle_bright,
    ext_test_l,           ext_test_r,            ext_test_apu,
    eng_1_handle,        eng_1_handle_lit,     apu_handle,
    apu_handle_lit,  eng_2_handle,         eng_2_handle_lit,
    trim_cutout_switch,   trim_ap_cutout_switch,
};

// Chain indices the per-frame step shows and hides.
constexpr uint32_t backlit_overlays[] = {1, 2, 3, 4, 10, 12};
// The plain trim pointers, whose lit twins are 10 and 12 in backlit_overlays. The two lists are
// shown under opposite conditions, so a pointer has one visible image at a time.
constexpr uint32_t unlit_pointers[] = {9, 11};
constexpr uint32_t parking_brake_light_index = 5;
constexpr uint32_t trim_lamp_index = 8;
constexpr uint32_t wheel_well_index = 22;
// The pair is the dim image's index followed by the bright one's, as in the chain.
constexpr Lamp eng_1_overheat_lamp = {23, 24};
constexpr Lamp apu_det_inop_lamp = {26, 27};
constexpr Lamp apu_bottle_lamp = {28, 29};
constexpr Lamp eng_2_overheat_lamp = {30, 31};
constexpr Lamp l_bottle_lamp = {32, 33};
constexpr Lamp r_bottle_lamp = {34, 35};
constexpr uint32_t ext_test_l_index = 36;
constexpr uint32_t ext_test_r_index = 37;
constexpr uint32_t ext_test_apu_index = 38;
// The lit twins of the three handles; the plain handles at 39, 41 and 43 are left out because the
// per-frame step does not switch them.
constexpr uint32_t lit_fire_handles[] = {40, 42, 44};

// ---------------------------------------------------------------- mouse

// FIRE / OVHT test switch positions (fire_bell_state).
constexpr uint8_t fire_test_ovht = 0;
// The rest position. fire_panel_frame writes it back once the hold has run out.
constexpr uint8_t fire_test_centre = 1;
constexpr uint8_t fire_test_fire = 2;

// The fire test and EXT TEST areas use MOUSE_DOWN_REPEAT, so holding the button keeps calling the
// handler and restarts its hold count. Each fire handle has three strips side by side, 19 pixels
// wide: turn left, pull or stow, turn right.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_event_area({451, 0, 91, 80}, CURSOR_HAND, MOUSE_LEFTSINGLE, KEY_PANEL_3),
    mouse_event_area({71, 381, 98, 112}, CURSOR_HAND, MOUSE_LEFTSINGLE, KEY_PARKING_BRAKES),
    mouse_area({213, 353, 51, 137}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_lever_1_click),
    mouse_area({264, 353, 51, 137}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_lever_2_click),
    mouse_area({416, 449, 21, 58}, CURSOR_HAND, MOUSE_LEFTSINGLE, trim_cutout_click),
    mouse_area({437, 449, 21, 58}, CURSOR_HAND, MOUSE_LEFTSINGLE, trim_ap_cutout_click),
    mouse_area({335, 370, 35, 37}, CURSOR_HAND, MOUSE_LEFTSINGLE, horn_cutout_click),
    // Fire protection panel.
    mouse_area({54, 508, 61, 36}, CURSOR_HAND, MOUSE_LEFTSINGLE, ovht_det_1_click),
    mouse_area({324, 508, 61, 36}, CURSOR_HAND, MOUSE_LEFTSINGLE, ovht_det_2_click),
    mouse_area({58, 587, 26, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, fire_test_press<fire_test_ovht>),
    mouse_area({84, 587, 26, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, fire_test_press<fire_test_fire>),
    mouse_area({142, 533, 19, 103}, CURSOR_HAND, MOUSE_LEFTSINGLE,
               handle_pull_or_stow<&SharedState::fire_handle_1, &SharedState::fire_timer_1>),
    mouse_area({123, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_left<&SharedState::fire_handle_1>),
    mouse_area({161, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_right<&SharedState::fire_handle_1>),
    mouse_area({275, 533, 19, 103}, CURSOR_HAND, MOUSE_LEFTSINGLE,
               handle_pull_or_stow<&SharedState::fire_handle_apu, &SharedState::fire_timer_apu>),
    mouse_area({256, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_left<&SharedState::fire_handle_apu>),
    mouse_area({294, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_right<&SharedState::fire_handle_apu>),
    mouse_area({401, 533, 19, 103}, CURSOR_HAND, MOUSE_LEFTSINGLE,
               handle_pull_or_stow<&SharedState::fire_handle_2, &SharedState::fire_timer_2>),
    mouse_area({382, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_left<&SharedState::fire_handle_2>),
    mouse_area({420, 549, 19, 103}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, handle_turn_right<&SharedState::fire_handle_2>),
    mouse_area({452, 543, 31, 32}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, ext_test_press),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// The trim pointers go no higher than the position of this trim value.
constexpr double trim_pointer_limit = -0.112;
// The flap handle shows full flap while load relief holds the flaps back.
constexpr double flap_handle_full = 16384;
constexpr double thrust_lever_idle = 0;

// Fire handle positions (fire_handle_1, fire_handle_apu, fire_handle_2).
constexpr uint8_t handle_stowed = 0;
// These values are stored in shared state and also serve as picture numbers for the four-state
// handle icons, so their order must match the order of the images.
constexpr uint8_t handle_pulled = 1;
constexpr uint8_t handle_turned_right = 2;
constexpr uint8_t handle_turned_left = 3;
// Stowing a handle before its fire timer reaches this cancels the timing.
constexpr uint16_t fire_timer_limit = 414;

// Updates a released test switch or EXT TEST button stays pressed.
constexpr uint8_t test_hold_frames = 16;

// Either bus at this voltage powers the WHEEL WELL light.
constexpr uint8_t wheel_well_volts = 24;
constexpr uint8_t trim_wheel_motion_none = 0;

int32_t ovht_det_switch_1 = 0;                 // engine 1 OVHT DET switch; 1 keeps its OVERHEAT light out of the test
int32_t ovht_det_switch_2 = 0;                 // engine 2 OVHT DET switch
// Starting at the limit means the switch is at rest from the start: the first update stores the
// centre position, and the first press is heard.
uint8_t fire_test_counter = test_hold_frames;  // updates since the test switch was last pressed, stops at 16
// Starting at the limit keeps the three EXT TEST lights hidden from the first update until the
// button is pressed.
uint8_t ext_test_counter = test_hold_frames;   // updates since ENGINES EXT TEST was last pressed, stops at 16

// These hold what the last frame() looked up. The value callbacks and mouse handlers below read
// the stored values and do no lookup of their own.
MODULE_VAR battery{.id = ELECTRICAL_MASTER_BATTERY};
MODULE_VAR fuel_valve_1{.id = ENGINE1_FUEL_VALVE};
MODULE_VAR fuel_valve_2{.id = ENGINE2_FUEL_VALVE};
MODULE_VAR parking_brake{.id = PARKING_BRAKE_POSITION};
MODULE_VAR autopilot_master{.id = AUTOPILOT_MASTER};
MODULE_VAR elevator_trim{.id = ELEVATOR_TRIM};

// Relies on frame() having looked up the battery first in the same update.
bool battery_on() { return battery.var_value.n != 0; }

// A fire panel light: lit, it shows the image of the annunciator switch's
// setting and keeps what it showed while the switch is at TEST, even
// nothing; unlit, it shows bright only during the annunciator test. Its
// condition carries its power.
constexpr LampRule fire_light_rule{.keep_dark_at_test = true};

void show_fire_light(Lamp lamp, bool lit) { show_lamp(chain.root(), lamp, lit, true, fire_light_rule); }

// Springs the test switch back before reading its position, so the lights below agree with the
// switch in the same update. It uses the battery value that frame() has just fetched and so must
// run after the lookups.
void fire_panel_frame() {
    ELEMENT_HEADER* root = chain.root();
    const bool battery_is_on = battery_on();

    // A press sets the counter to 0. The next 16 updates count it up to 16 and the 17th stores the
    // centre position. At rest the centre is stored again on every update, so another value put in
    // fire_bell_state from elsewhere lasts only until this step.
    if (fire_test_counter < test_hold_frames)
        ++fire_test_counter;
    else
        shared.fire_bell_state = fire_test_centre;

    // The position alone is not enough, since the overheat test also needs the battery. Setting a
    // detector switch to 1 takes out that engine's OVERHEAT light, while APU DET INOP has no such
    // switch and lights in every powered test.
    const bool ovht_test = shared.fire_bell_state == fire_test_ovht && battery_is_on;
    show_fire_light(eng_1_overheat_lamp, ovht_test && ovht_det_switch_1 == 0);
    show_fire_light(apu_det_inop_lamp, ovht_test);
    show_fire_light(eng_2_overheat_lamp, ovht_test && ovht_det_switch_2 == 0);
    // The bottle lights do not depend on the test switch: with the battery on, they show for as
    // long as the discharged flag is set. Bottle A belongs to the left light and bottle B to the
    // right.
    show_fire_light(l_bottle_lamp, battery_is_on && shared.bottle_a_discharged);
    show_fire_light(r_bottle_lamp, battery_is_on && shared.bottle_b_discharged);
    show_fire_light(apu_bottle_lamp, battery_is_on && shared.apu_bottle_discharged);

    const bool fire_test = shared.fire_bell_state == fire_test_fire;
    // This light depends on bus voltage and not on the battery switch. With the battery off and
    // one bus at 24 volts, the FIRE test lights WHEEL WELL while the handles below stay unlit.
    show_element_if(root, wheel_well_index,
                    fire_test && (shared.bus_1_volts >= wheel_well_volts || shared.bus_2_volts >= wheel_well_volts));
    for (uint32_t index : lit_fire_handles) show_element_if(root, index, fire_test && battery_is_on);

    // Works like the test switch hold: after the last press the lights are served for 16 updates,
    // and the 17th takes the branch that hides them.
    if (ext_test_counter < test_hold_frames) {
        ++ext_test_counter;
        // The battery is checked again on each update of the hold, so switching it off in the
        // middle of a test darkens the lights at once.
        if (!battery_is_on) {
            hide_element(root, ext_test_l_index);
            hide_element(root, ext_test_r_index);
            hide_element(root, ext_test_apu_index);
        } else {
            // A light here means that its bottle has not been discharged, the reverse of the
            // bottle lights above.
            if (!shared.bottle_a_discharged) show_element(root, ext_test_l_index);
            if (!shared.bottle_b_discharged) show_element(root, ext_test_r_index);
            if (!shared.apu_bottle_discharged) show_element(root, ext_test_apu_index);
        }
    } else {
        hide_element(root, ext_test_l_index);
        hide_element(root, ext_test_r_index);
        hide_element(root, ext_test_apu_index);
    }
}

// Looks up the variables before anything else, because the lights below, the icon and slider
// values and the start lever clicks work from the stored results. A variable added to this gauge
// needs its lookup here as well.
void frame() {
    lookup_var(&battery);
    lookup_var(&fuel_valve_1);
    lookup_var(&fuel_valve_2);
    lookup_var(&parking_brake);
    lookup_var(&autopilot_master);
    lookup_var(&elevator_trim);
    ELEMENT_HEADER* root = chain.root();

    const bool lit = panel_lit(shared.panel_lights_main);
    // This loop and the next use opposite conditions, so with the panel lights on the lit trim
    // pointers replace the plain ones, and with them off the reverse.
    for (uint32_t index : backlit_overlays) show_element_if(root, index, lit);
    for (uint32_t index : unlit_pointers) show_element_if(root, index, !lit);

    // Needs the battery, while the lever picture uses the same position test without it. With the
    // battery off the lever still shows the brake as set, but the light is out.
    show_element_if(root, parking_brake_light_index, parking_brake.var_value.n > 0 && battery_on());

    // The lamp is decided before the count drops. A trim_wheel_motion of 3 therefore lights it for
    // three updates, at 3, 2 and 1; counting down first would lose one of them.
    show_element_if(root, trim_lamp_index,
                    either_bus_powered() && shared.trim_wheel_motion != trim_wheel_motion_none &&
                        autopilot_master.var_value.n == 0);
    // Counts down even when the lamp is dark for lack of power or because the autopilot is on, so
    // old trim motion does not light it later. The check stops the count at zero.
    if (shared.trim_wheel_motion != trim_wheel_motion_none) --shared.trim_wheel_motion;

    fire_panel_frame();
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {fuel_lever_up, fuel_lever_down, toggle_light, fire_in, fire_out};

// Passes the service on to the shared sound helper together with the frame step. gauge_sounds
// names the five sounds that the mouse handlers below play.
void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL start_lever_1_value(ELEMENT_ICON*) { return fuel_valve_1.var_value.n != 0 ? 1 : 0; }
// Any nonzero valve value becomes 1, so the icon is asked for one of its two pictures only.
double SIM_CALL start_lever_2_value(ELEMENT_ICON*) { return fuel_valve_2.var_value.n != 0 ? 1 : 0; }

// A trim of -0.2 is held at -0.112, which is about -20.2 pixels on the left scale and -15.7 on the
// right. The lit and plain pointers on both sides share this limit, so they stop at the same trim
// value.
double SIM_CALL trim_pointer_value(ELEMENT_SLIDER*) { return std::max(elevator_trim.var_value.n, trim_pointer_limit); }

// Load relief changes only what is drawn: 16384 at 0.015 pixels per unit puts the handle about 246
// pixels along its travel. Otherwise the slider's own variable passes through unchanged.
double SIM_CALL flap_handle_value(ELEMENT_SLIDER* s) {
    return shared.flap_relief_active ? flap_handle_full : s->y.source_var.var_value.n;
}

// A lever in reverse is drawn at idle.
double SIM_CALL thrust_lever_value(ELEMENT_SLIDER* s) { return std::max(s->y.source_var.var_value.n, thrust_lever_idle); }

// Any position above 0 counts as set, the same test that the parking brake light uses.
double SIM_CALL parking_brake_value(ELEMENT_ICON*) { return parking_brake.var_value.n > 0 ? 1 : 0; }

template <auto Field>
double SIM_CALL field_value(ELEMENT_ICON*) {
    // Reads shared state directly, so a change made by a mouse handler needs no copying to reach
    // the picture.
    return shared.*Field;
}

double SIM_CALL ovht_det_1_value(ELEMENT_ICON*) { return ovht_det_switch_1; }
double SIM_CALL ovht_det_2_value(ELEMENT_ICON*) { return ovht_det_switch_2; }

// ---------------------------------------------------------------- mouse handlers

void start_lever_click(const MODULE_VAR& valve, uint32_t rich, uint32_t lean) {
    // The valve value dates from the last update and decides the direction: closed sends the rich
    // event, open sends the lean one. The lever picture is not changed here; it follows the valve
    // once frame() has looked it up again.
    if (valve.var_value.n == 0) {
        play_when_enabled(fuel_lever_up);
        trigger_key_event(rich, 0);
    } else {
        play_when_enabled(fuel_lever_down);
        trigger_key_event(lean, 0);
    }
}

// A mouse handler is not told which lever was clicked, so each lever has its own function to
// supply the valve and the pair of events.
int32_t SIM_CALL start_lever_1_click(PIXPOINT*, uint32_t) {
    start_lever_click(fuel_valve_1, KEY_MIXTURE1_RICH, KEY_MIXTURE1_LEAN);
    return 0;
}

int32_t SIM_CALL start_lever_2_click(PIXPOINT*, uint32_t) {
    start_lever_click(fuel_valve_2, KEY_MIXTURE2_RICH, KEY_MIXTURE2_LEAN);
    return 0;
}

// Switched on, the cutout captures the trim the systems model then holds.
int32_t SIM_CALL trim_cutout_click(PIXPOINT*, uint32_t) {
    // The flag is flipped first, so the next line tests the new state and captures the trim only
    // when the cutout goes on. sim_elevator_trim_raw must point at a valid value by then.
    // Switching off leaves the old stab_trim_hold in place.
    shared.stab_trim_cutout = shared.stab_trim_cutout ? 0 : 1;
    if (shared.stab_trim_cutout) shared.stab_trim_hold = *shared.sim_elevator_trim_raw;
    play_when_enabled(toggle_light);
    return 0;
}

// Unlike the other cutout, this one stores just its flag and captures no trim value.
int32_t SIM_CALL trim_ap_cutout_click(PIXPOINT*, uint32_t) {
    shared.stab_trim_ap_cutout = shared.stab_trim_ap_cutout ? 0 : 1;
    play_when_enabled(toggle_light);
    return 0;
}

// Only clears the flag; nothing in this gauge sets it again.
int32_t SIM_CALL horn_cutout_click(PIXPOINT*, uint32_t) {
    shared.gear_horn_armed = 0;
    return 0;
}

// The change reaches the OVERHEAT light on the next fire_panel_frame, and only matters there while
// the OVHT test is running.
int32_t SIM_CALL ovht_det_1_click(PIXPOINT*, uint32_t) {
    ovht_det_switch_1 = ovht_det_switch_1 ? 0 : 1;
    play_when_enabled(toggle_light);
    return 0;
}

int32_t SIM_CALL ovht_det_2_click(PIXPOINT*, uint32_t) {
    ovht_det_switch_2 = ovht_det_switch_2 ? 0 : 1;
    play_when_enabled(toggle_light);
    return 0;
}

// Held, the switch stays where it was pushed; it clicks only when it leaves rest.
template <uint8_t Position>
int32_t SIM_CALL fire_test_press(PIXPOINT*, uint32_t) {
    // This must come before the counter is cleared. A count of 16 means the switch was at rest, so
    // the repeated calls while the button is held, and a press on the other side within the hold,
    // make no further click.
    if (fire_test_counter == test_hold_frames) play_when_enabled(toggle_light);
    fire_test_counter = 0;
    shared.fire_bell_state = Position;
    return 0;
}

template <auto Handle, auto Timer>
int32_t SIM_CALL handle_pull_or_stow(PIXPOINT*, uint32_t) {
    // One click stows the handle from any other position, so a turned handle goes straight home
    // without returning to pulled first.
    if (shared.*Handle == handle_stowed) {
        shared.*Handle = handle_pulled;
        play_when_enabled(fire_out);
    } else {
        shared.*Handle = handle_stowed;
        play_when_enabled(fire_in);
        // A timer at 413 goes back to 0, while one at 414 or more keeps its value. The handle is
        // stowed in both cases.
        if (shared.*Timer < fire_timer_limit) shared.*Timer = 0;
    }
    return 0;
}

// A handle turns only when pulled, and comes back to pulled before it turns the other way.
template <auto Handle>
int32_t SIM_CALL handle_turn_left(PIXPOINT*, uint32_t) {
    // Goes from pulled (1) to turned left (3), or from turned right (2) back to pulled. Changing
    // over from right to left thus takes two clicks, 2 to 1 to 3. A stowed handle, or one already
    // turned left, stays as it is, without a sound.
    if (shared.*Handle == handle_pulled) {
        shared.*Handle = handle_turned_left;
        play_when_enabled(fire_in);
    } else if (shared.*Handle == handle_turned_right) {
        shared.*Handle = handle_pulled;
        play_when_enabled(fire_in);
    }
    return 0;
}

// The mirror image of handle_turn_left: 1 becomes 2, and 3 comes back to 1.
template <auto Handle>
int32_t SIM_CALL handle_turn_right(PIXPOINT*, uint32_t) {
    if (shared.*Handle == handle_pulled) {
        shared.*Handle = handle_turned_right;
        play_when_enabled(fire_in);
    } else if (shared.*Handle == handle_turned_left) {
        shared.*Handle = handle_pulled;
        play_when_enabled(fire_in);
    }
    return 0;
}

// Only restarts the hold; fire_panel_frame shows the lights on its next update. Repeated calls
// while the button is held keep the count near zero, so the 16 updates run from the release.
int32_t SIM_CALL ext_test_press(PIXPOINT*, uint32_t) {
    ext_test_counter = 0;
    return 0;
}

}  // namespace

// Stands outside the unnamed namespace so that other source files can refer to it, while
// everything it ties together stays private to this one.
GAUGEHDR throttles_gauge = gauge_header<chain>("throttles", mouse, callback);

}  // namespace vexal
