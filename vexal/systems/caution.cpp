// Master caution light with its six-lamp system annunciator. A new fault
// lights its lamp and the master caution; pressing the master caution
// acknowledges every new fault (lamps go dark), pressing the annunciator
// recalls the acknowledged ones and flashes every lamp in turn.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

int32_t SIM_CALL reset_master_caution(PIXPOINT*, uint32_t);
int32_t SIM_CALL recall(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8416, {0, 0}, 0),              // 0 panel
    static_image(8419, {1, 1}, lamp_image_flags),     // 1 never shown
    static_image(8420, {1, 1}, lamp_image_flags),     // 2 never shown
    static_image(8417, {53, 2}, lamp_image_flags),    // 3 master caution, dim
    static_image(8418, {53, 2}, lamp_image_flags),    // 4 master caution, bright
    static_image(8421, {105, 0}, lamp_image_flags),   // 5 yaw damper, dim
    static_image(8422, {105, 0}, lamp_image_flags),   // 6 yaw damper, bright
    static_image(8423, {105, 15}, lamp_image_flags),  // 7 recall only, dim
    static_image(8424, {105, 15}, lamp_image_flags),  // 8 recall only, bright
    static_image(8425, {105, 31}, lamp_image_flags), // 9 fuel, dim
    static_image(8426, {105, 31}, lamp_image_flags), // 10 fuel, bright
    static_image(8427, {151, 0}, lamp_image_flags),  // 11 spare, dim
    static_image(8428, {151, 0}, lamp_image_flags),  // 12 spare, bright
    static_image(8429, {151, 15}, lamp_image_flags), // 13 APU, dim
    static_image(8430, {151, 15}, lamp_image_flags), // 14 APU, bright
    static_image(8431, {151, 31}, lamp_image_flags), // 15 recall only, dim
    static_image(8432, {151, 31}, lamp_image_flags),    // 16 recall only, bright
};

ElementChain chain{
    images,
};

constexpr Lamp master_caution_lamp{3, 4};
constexpr Lamp yaw_damper_lamp{5, 6};
constexpr Lamp recall_lamp_a{7, 8};
constexpr Lamp fuel_lamp{9, 10};
constexpr Lamp spare_lamp{11, 12};
constexpr Lamp apu_lamp{13, 14};
constexpr Lamp recall_lamp_b{15, 16};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({1, 1, 38, 38}, CURSOR_HAND, MOUSE_LEFTSINGLE, nullptr),
    mouse_area({53, 2, 40, 40}, CURSOR_HAND, MOUSE_LEFTSINGLE, reset_master_caution),
    mouse_area({103, 0, 91, 43}, CURSOR_HAND, MOUSE_LEFTSINGLE, recall),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Annunciator states.
constexpr int32_t annun_off = 0;
constexpr int32_t annun_acknowledged = 1;     // dark until recalled
constexpr int32_t annun_new = 2;              // lamp and master caution lit
constexpr int32_t annun_recalled_single = 3;  // fuel only: one pump low, shown by a recall

// A fuel pump at full output pressure; below it the pump reads low.
constexpr uint8_t full_fuel_pressure = 38;
// A recall shows a low center pump only while the center tank holds more than this.
constexpr double center_tank_recall_quantity = 10;
// Recall flashes the lamps while the timer runs down from here.
constexpr uint32_t recall_frames = 9;

int32_t annun_yaw_damper = annun_off;
int32_t annun_pitot_heat = annun_off;
int32_t annun_fuel = annun_off;
int32_t annun_apu = annun_off;
int32_t annun_overhead = annun_off;
int32_t annun_spare = annun_off;  // no condition sets it
uint32_t recall_timer = 0;        // frames of the recall flash left

MODULE_VAR yaw_damper_active{.id = YAW_DAMPER_ACTIVE};
MODULE_VAR pitot_heat{.id = PITOT_HEAT};
MODULE_VAR center_tank{.id = FUEL_TANK_CENTER_QUANTITY};
MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

int32_t* const annunciators[] = {&annun_yaw_damper, &annun_pitot_heat, &annun_fuel,
                                 &annun_apu,        &annun_overhead,   &annun_spare};

bool low(uint8_t pressure) { return pressure < full_fuel_pressure; }

bool fuel_fault() {
    const SharedState& s = shared;
    return s.fuel_filter_bypass_1 || s.fuel_filter_bypass_2 || (low(s.fuel_press_l1) && low(s.fuel_press_l2)) ||
           (low(s.fuel_press_r1) && low(s.fuel_press_r2)) ||
           (s.fuel_pump_c1_on && s.fuel_pump_c2_on && low(s.fuel_press_c1) && low(s.fuel_press_c2));
}

bool fuel_normal() {
    const SharedState& s = shared;
    return !s.fuel_filter_bypass_1 && !s.fuel_filter_bypass_2 && (!low(s.fuel_press_l1) || !low(s.fuel_press_l2)) &&
           (!low(s.fuel_press_r1) || !low(s.fuel_press_r2)) &&
           (!low(s.fuel_press_c1) || !low(s.fuel_press_c2) || !s.fuel_pump_c1_on || !s.fuel_pump_c2_on);
}

bool every_pump_full() {
    const SharedState& s = shared;
    return !low(s.fuel_press_l1) && !low(s.fuel_press_l2) && !low(s.fuel_press_r1) && !low(s.fuel_press_r2) &&
           !low(s.fuel_press_c1) && !low(s.fuel_press_c2);
}

bool any_single_pump_low() {
    const SharedState& s = shared;
    const bool center_fuel = center_tank.var_value.n > center_tank_recall_quantity;
    return low(s.fuel_press_l1) || low(s.fuel_press_l2) || low(s.fuel_press_r1) || low(s.fuel_press_r2) ||
           (center_fuel && (low(s.fuel_press_c1) || low(s.fuel_press_c2)));
}

bool recall_between(uint32_t first, uint32_t last) { return recall_timer >= first && recall_timer <= last; }

void raise_when(int32_t& state, bool condition) {
    if (state == annun_off && condition) state = annun_new;
}

void clear_when(int32_t& state, bool condition) {
    if (condition) state = annun_off;
}

void frame() {
    lookup_var(&yaw_damper_active);
    lookup_var(&pitot_heat);
    lookup_var(&main_bus_power);
    const SharedState& s = shared;
    const bool yaw_damper_on = yaw_damper_active.var_value.n != 0;
    const bool pitot_heat_on = pitot_heat.var_value.n != 0;
    const bool overhead_normal = s.emer_exit_lights_armed && !s.selected_bus_off_light;

    raise_when(annun_yaw_damper, !yaw_damper_on);
    raise_when(annun_pitot_heat, !pitot_heat_on);
    raise_when(annun_fuel, fuel_fault());
    raise_when(annun_apu, s.apu_fault_light != 0);
    raise_when(annun_overhead, !overhead_normal);

    clear_when(annun_yaw_damper, yaw_damper_on);
    clear_when(annun_pitot_heat, pitot_heat_on);
    clear_when(annun_fuel, (annun_fuel == annun_acknowledged || annun_fuel == annun_new) && fuel_normal());
    clear_when(annun_fuel, annun_fuel == annun_recalled_single && every_pump_full());
    clear_when(annun_apu, s.apu_fault_light == 0);
    clear_when(annun_overhead, overhead_normal);

    ELEMENT_HEADER* root = chain.root();
    const bool powered = main_bus_power.var_value.n > 0;
    const bool fuel_lit = annun_fuel == annun_new || annun_fuel == annun_recalled_single;
    show_lamp(root, yaw_damper_lamp, annun_yaw_damper == annun_new || recall_between(3, 6), powered);
    show_lamp(root, fuel_lamp, fuel_lit || recall_between(3, 6), powered);
    show_lamp(root, apu_lamp, annun_apu == annun_new || recall_between(3, 7), powered);
    show_lamp(root, recall_lamp_a, recall_between(4, 7), powered);
    show_lamp(root, spare_lamp, annun_spare == annun_new || recall_between(5, 8), powered);
    show_lamp(root, recall_lamp_b, recall_between(4, 6), powered);

    const bool master = annun_yaw_damper == annun_new || annun_pitot_heat == annun_new || annun_apu == annun_new ||
                        annun_overhead == annun_new || fuel_lit;
    show_lamp(root, master_caution_lamp, master, powered);

    if (recall_timer > 0) --recall_timer;
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL reset_master_caution(PIXPOINT*, uint32_t) {
    for (int32_t* state : annunciators)
        if (*state == annun_new) *state = annun_acknowledged;
    if (annun_fuel == annun_recalled_single) annun_fuel = annun_acknowledged;
    return 0;
}

int32_t SIM_CALL recall(PIXPOINT*, uint32_t) {
    lookup_var(&center_tank);
    for (int32_t* state : annunciators)
        if (*state == annun_acknowledged) *state = annun_new;
    if (any_single_pump_low()) annun_fuel = annun_recalled_single;
    recall_timer = recall_frames;
    return 0;
}

}  // namespace

GAUGEHDR caution_gauge = gauge_header<chain>("caution", mouse, callback);

}  // namespace vexal
