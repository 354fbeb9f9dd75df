// Overhead fuel panel: six boost pump switches with their low-pressure
// lights, the crossfeed selector and valve light, the fuel heat switches and
// valve lights, the engine valve and filter bypass lights, and the fuel
// temperature gauge.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// Mouse clicks flip switch values, and the element callbacks turn those values, together with
// pressures and timers, into image numbers and a needle reading. The pump and heat handlers write
// through pointer tables into shared, and the callbacks read back through the same tables, so one
// template serves each pump or side; the crossfeed selector is kept in this gauge instead. Lights
// that depend on power use main_bus_power, which frame() looks up before drawing, when it also
// swaps lit and unlit artwork. Callbacks and handlers are declared first because the element and
// mouse tables take their addresses before the bodies appear.
double SIM_CALL crossfeed_position(ELEMENT_ICON*);
double SIM_CALL crossfeed_valve_light(ELEMENT_ICON*);
template <int Pump>
double SIM_CALL pump_position(ELEMENT_ICON*);
template <int Pump>
double SIM_CALL low_pressure_light(ELEMENT_ICON*);
template <int Side>
double SIM_CALL engine_valve_light(ELEMENT_ICON*);
template <int Side>
double SIM_CALL heat_position(ELEMENT_ICON*);
template <int Side>
double SIM_CALL heat_valve_light(ELEMENT_ICON*);
template <int Side>
double SIM_CALL filter_bypass_light(ELEMENT_ICON*);
double SIM_CALL fuel_temperature(ELEMENT_NEEDLE*);

int32_t SIM_CALL crossfeed(PIXPOINT*, uint32_t);
template <int Pump>
int32_t SIM_CALL pump_switch(PIXPOINT*, uint32_t);
template <int Side>
int32_t SIM_CALL heat_switch(PIXPOINT*, uint32_t);

// Pumps by their place in the pump table below.
enum Pump { l1, l2, r1, r2, c1, c2 };

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;
// Lit artwork starts hidden while the unlit needle starts visible, so the panel is consistent even
// before frame() has run once.
constexpr uint32_t lit_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

// The ids are spaced by the image counts passed to icon(): 16391 plus 2 switch positions gives
// 16393, and that plus 3 light states gives 16396, the engine valve lights.
constexpr uint32_t switch_bitmap = 16391;
constexpr uint32_t valve_light_bitmap = 16388;
constexpr uint32_t low_pressure_bitmap = 16393;
constexpr uint32_t temperature_needle = 16404;
constexpr PIXPOINT needle_pivot{4, 4};
// The points in temperature_scale are placed around this centre, so the two must move together.
// The 0 degree point {127, 16}, for example, lies 37 pixels above it.
constexpr PIXPOINT dial_centre{126, 53};

// Degrees C; both needles turn about the same centre, so they share it.
NONLINEARITY temperature_scale[] = {
    {{98, 78}, -100, 0}, {{95, 75}, -60, 0},  {{89, 65}, -50, 0},  {{87, 53}, -40, 0},  {{90, 40}, -30, 0},
    {{98, 27}, -20, 0},  {{112, 18}, -10, 0}, {{127, 16}, 0, 0},   {{143, 19}, 10, 0},  {{155, 28}, 20, 0},
    {{163, 41}, 30, 0},  {{165, 56}, 40, 0},  {{160, 70}, 50, 0},  {{153, 79}, 60, 0},  {{150, 80}, 100, 0},
};

ELEMENT_STATIC_IMAGE panel = static_image(16384, {0, 0}, 0);
ELEMENT_STATIC_IMAGE lit_overlay = static_image(16385, {0, 0}, lit_flags);
ELEMENT_ICON crossfeed_icon = icon(16386, {101, 124}, overlay, 2, crossfeed_position);
ELEMENT_ICON crossfeed_light = icon(valve_light_bitmap, {106, 102}, overlay, 3, crossfeed_valve_light);
ELEMENT_ICON pump_l1_icon = icon(switch_bitmap, {35, 298}, overlay, 2, pump_position<l1>);
ELEMENT_ICON low_pressure_l1 = icon(low_pressure_bitmap, {31, 270}, overlay, 3, low_pressure_light<l1>);
ELEMENT_ICON pump_l2_icon = icon(switch_bitmap, {82, 298}, overlay, 2, pump_position<l2>);
ELEMENT_ICON low_pressure_l2 = icon(low_pressure_bitmap, {77, 270}, overlay, 3, low_pressure_light<l2>);
// The right pumps mirror the left ones: R1 is the outer switch at x 200 and R2 the inner one at x
// 153. The mouse areas follow the same swap, at 193 and 146, so neither table runs left to right.
ELEMENT_ICON pump_r1_icon = icon(switch_bitmap, {200, 298}, overlay, 2, pump_position<r1>);
ELEMENT_ICON low_pressure_r1 = icon(low_pressure_bitmap, {192, 270}, overlay, 3, low_pressure_light<r1>);
ELEMENT_ICON pump_r2_icon = icon(switch_bitmap, {153, 298}, overlay, 2, pump_position<r2>);
ELEMENT_ICON low_pressure_r2 = icon(low_pressure_bitmap, {146, 270}, overlay, 3, low_pressure_light<r2>);
ELEMENT_ICON pump_c1_icon = icon(switch_bitmap, {94, 212}, overlay, 2, pump_position<c1>);
ELEMENT_ICON low_pressure_c1 = icon(low_pressure_bitmap, {89, 183}, overlay, 3, low_pressure_light<c1>);
ELEMENT_ICON pump_c2_icon = icon(switch_bitmap, {141, 212}, overlay, 2, pump_position<c2>);
ELEMENT_ICON low_pressure_c2 = icon(low_pressure_bitmap, {134, 183}, overlay, 3, low_pressure_light<c2>);
ELEMENT_ICON engine_valve_1 = icon(16396, {37, 4}, overlay, 3, engine_valve_light<0>);
ELEMENT_ICON engine_valve_2 = icon(16396, {171, 5}, overlay, 3, engine_valve_light<1>);
ELEMENT_ICON heat_1_icon = icon(16399, {40, 102}, overlay, 2, heat_position<0>);
ELEMENT_ICON heat_2_icon = icon(16399, {202, 102}, overlay, 2, heat_position<1>);
ELEMENT_ICON heat_valve_1 = icon(valve_light_bitmap, {21, 58}, overlay, 3, heat_valve_light<0>);
ELEMENT_ICON heat_valve_2 = icon(valve_light_bitmap, {190, 58}, overlay, 3, heat_valve_light<1>);
ELEMENT_ICON filter_bypass_1 = icon(16401, {21, 35}, overlay, 3, filter_bypass_light<0>);
ELEMENT_ICON filter_bypass_2 = icon(16401, {190, 35}, overlay, 3, filter_bypass_light<1>);
// The two needles share bitmap, callback and scale and differ only in their flags; frame() shows
// one or the other, so swapping them never moves the reading.
ELEMENT_NEEDLE unlit_temperature = needle(temperature_needle, needle_pivot, dial_centre, overlay,
                                          {.value = fuel_temperature}, needle_scale(temperature_scale));
ELEMENT_NEEDLE lit_temperature = needle(temperature_needle, needle_pivot, dial_centre, lit_flags,
                                        {.value = fuel_temperature}, needle_scale(temperature_scale));

// The position in this list is the index that frame() uses to show and hide elements. An element
// added before a needle shifts the needle's index, and the constants below must follow.
ElementChain chain{
    panel,            // 0
    lit_overlay,      // 1
    crossfeed_icon,   // 2
    crossfeed_light,  // 3
    pump_l1_icon,     // 4
    low_pressure_l1,  // 5
    pump_l2_icon,     // 6
    low_pressure_l2,  // 7
    pump_r1_icon,     // 8
    low_pressure_r1,  // 9
    pump_r2_icon,     // 10
    low_pressure_r2,  // 11
    pump_c1_icon,     // 12
    low_pressure_c1,  // 13
    pump_c2_icon,     // 14
    low_pressure_c2,  // 15
    engine_valve_1,   // 16
    engine_valve_2,   // 17
    heat_1_icon,      // 18
    heat_2_icon,      // 19
    heat_valve_1,     // 20
    heat_valve_2,     // 21
    filter_bypass_1,  // 22
    filter_bypass_2,  // 23
    unlit_temperature,  // 24
    lit_temperature,  // 25
};

constexpr uint32_t lit_overlay_index = 1;
constexpr uint32_t unlit_needle_index = 24;
constexpr uint32_t lit_needle_index = 25;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({101, 124, 54, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, crossfeed),
    mouse_area({29, 295, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<l1>),
    mouse_area({76, 295, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<l2>),
    mouse_area({193, 295, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<r1>),
    mouse_area({146, 295, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<r2>),
    mouse_area({87, 210, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<c1>),
    mouse_area({134, 210, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, pump_switch<c2>),
    mouse_area({29, 97, 38, 47}, CURSOR_HAND, MOUSE_LEFTSINGLE, heat_switch<0>),
    mouse_area({189, 97, 38, 47}, CURSOR_HAND, MOUSE_LEFTSINGLE, heat_switch<1>),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Boost pump pressure below which a low-pressure light comes on.
constexpr uint8_t pump_full_pressure = 38;
// The crossfeed valve light shows bright while the valve travels, this many
// frames after each selector movement.
constexpr uint8_t crossfeed_transit_frames = 18;
// A fuel heat period lasts this many frames; a timer at the end means none runs.
constexpr uint16_t fuel_heat_period = 1100;
// The fuel heat valve light shows bright while the heat timer is in this
// range (the valve opening).
constexpr uint16_t heat_valve_transit_first = 1;
// The range is inclusive at both ends. A timer of 0, just set by heat_switch, is still outside it,
// 1 to 37 are bright, and 38 is past it.
constexpr uint16_t heat_valve_transit_last = 37;

// Points at one pump's fields in shared and owns nothing. pump_switch writes through on, while
// pressure is only read here.
struct PumpFields {
    int32_t* on;
    uint8_t* pressure;
    bool center;  // a center tank pump's light needs its switch on
};

// Rows must stay in the order of enum Pump, because the templates index by it: pump_switch<r2>
// uses row 3. The const covers the pointers, not what they point at, so the switches can still be
// written through it.
const PumpFields pumps[] = {
    {&shared.fuel_pump_l1_on, &shared.fuel_press_l1, false}, {&shared.fuel_pump_l2_on, &shared.fuel_press_l2, false},
    {&shared.fuel_pump_r1_on, &shared.fuel_press_r1, false}, {&shared.fuel_pump_r2_on, &shared.fuel_press_r2, false},
    {&shared.fuel_pump_c1_on, &shared.fuel_press_c1, true},  {&shared.fuel_pump_c2_on, &shared.fuel_press_c2, true},
};

// Groups one side's fields in shared. heat_switch writes on and timer; the two light fields are
// only read by this panel.
struct HeatSide {
    int32_t* on;
    uint16_t* timer;
    uint8_t* engine_valve_light;
    int32_t* filter_bypass;
};

// Index 0 is side 1 and index 1 is side 2, matching the template arguments used in the element and
// mouse tables.
const HeatSide sides[] = {
    {&shared.fuel_heat_on_1, &shared.fuel_heat_timer_1, &shared.eng_valve_light_1, &shared.fuel_filter_bypass_1},
    {&shared.fuel_heat_on_2, &shared.fuel_heat_timer_2, &shared.eng_valve_light_2, &shared.fuel_filter_bypass_2},
};

// Starts closed. Both the selector icon and the steady state of the valve light follow this value.
int32_t crossfeed_open = 0;  // crossfeed selector open

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

// Uses the value from the latest lookup in frame() and does no lookup of its own, so it stays
// cheap to call from several light callbacks.
bool powered_lights() { return main_bus_power.var_value.n > 0; }


// The unlit needle takes the opposite condition to the lit one, so exactly one of them is asked
// for and the reading neither doubles nor vanishes when the panel lighting changes.
void frame() {
    lookup_var(&main_bus_power);
    ELEMENT_HEADER* root = chain.root();
    const bool lit = panel_lit(shared.panel_lights_overhead);
    show_element_if(root, lit_overlay_index, lit);
    show_element_if(root, lit_needle_index, lit);
    show_element_if(root, unlit_needle_index, !lit);
}

// ---------------------------------------------------------------- callback

constexpr Sound panel_sounds[] = {rotary_click, toggle_light};

// Asks for frame() at the pre-draw service, so visibility is settled before the elements are
// drawn. The sound list holds both sounds that the mouse handlers play.
void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, panel_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL crossfeed_position(ELEMENT_ICON*) { return crossfeed_open; }

// Bright while the valve travels or on test, whether or not the panel has power.
double SIM_CALL crossfeed_valve_light(ELEMENT_ICON*) {
    // Being below 18 counts as travelling: at 17 the light is still bright, and at 18 it falls to
    // dim if the selector is open or dark if it is closed.
    if (shared.fuel_panel_timer < crossfeed_transit_frames || shared.annun_brightness == brightness_test)
        return switch_light_bright;
    return crossfeed_open ? switch_light_dim : switch_light_dark;
}

// Within these templates Pump is the row number and hides the enum of the same name. The switch
// value, 0 or 1, selects one of the icon's two images.
template <int Pump>
double SIM_CALL pump_position(ELEMENT_ICON*) {
    return *pumps[Pump].on;
}

template <int Pump>
double SIM_CALL low_pressure_light(ELEMENT_ICON*) {
    const PumpFields& p = pumps[Pump];
    // A pressure of 37 is low and 38 is not. A side pump switched off therefore shows its light
    // once pressure drops, while a center pump switched off keeps its light out at any pressure.
    const bool low = *p.pressure < pump_full_pressure && (!p.center || *p.on);
    return switch_light(low, powered_lights());
}

// The systems model says dark, dim or bright; the panel adds power and test.
template <int Side>
double SIM_CALL engine_valve_light(ELEMENT_ICON*) {
    // Power is checked before the test, so a lamp test without main bus power leaves this light
    // dark, unlike the crossfeed valve light.
    if (!powered_lights()) return switch_light_dark;
    if (shared.annun_brightness == brightness_test) return switch_light_bright;
    // The value is passed on as the image number, so it has to stay within the icon's three
    // states.
    return *sides[Side].engine_valve_light;
}

template <int Side>
double SIM_CALL heat_position(ELEMENT_ICON*) {
    return *sides[Side].on;
}

template <int Side>
double SIM_CALL heat_valve_light(ELEMENT_ICON*) {
    const HeatSide& s = sides[Side];
    if (!powered_lights()) return switch_light_dark;
    // After a powered switch-on the light is dim at timer 0, bright from 1 to 37, then dim again
    // for as long as the switch stays on.
    const bool opening = *s.timer >= heat_valve_transit_first && *s.timer <= heat_valve_transit_last;
    if (opening || shared.annun_brightness == brightness_test) return switch_light_bright;
    return *s.on ? switch_light_dim : switch_light_dark;
}

template <int Side>
double SIM_CALL filter_bypass_light(ELEMENT_ICON*) {
    return switch_light(*sides[Side].filter_bypass != 0, powered_lights());
}

double SIM_CALL fuel_temperature(ELEMENT_NEEDLE*) { return shared.fuel_temp_1; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL crossfeed(PIXPOINT*, uint32_t) {
    crossfeed_open = !crossfeed_open;
    // Restarts the travel time in both directions. A second click after 10 frames gives a full 18
    // bright frames again, not the remaining 8.
    shared.fuel_panel_timer = 0;
    play_when_enabled(rotary_click);
    return 0;
}

// Only the switch moves here. The low-pressure light follows the pressure, so it need not change
// at the moment of the click.
template <int Pump>
int32_t SIM_CALL pump_switch(PIXPOINT*, uint32_t) {
    *pumps[Pump].on = !*pumps[Pump].on;
    play_when_enabled(toggle_light);
    return 0;
}

// On, a heat period starts when a bus has power; off, the period ends at once.
template <int Side>
int32_t SIM_CALL heat_switch(PIXPOINT*, uint32_t) {
    const HeatSide& s = sides[Side];
    if (*s.on) {
        *s.on = 0;
        *s.timer = fuel_heat_period;
    } else {
        *s.on = 1;
        // Power is tested only at the click. Without it the switch still moves to on, but the
        // timer keeps its old value, so a timer left at 1100 by the last switch-off shows dim with
        // no bright phase.
        if (either_bus_powered()) *s.timer = 0;
    }
    play_when_enabled(toggle_light);
    return 0;
}

}  // namespace

// This is the one name defined outside the unnamed namespace, so other code reaches the elements,
// mouse areas and callback through it.
GAUGEHDR ovhd_fuel_gauge = gauge_header<chain>("ovhd_fuel", mouse, callback);

}  // namespace vexal
