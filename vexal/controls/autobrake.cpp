// Autobrake panel: the two antiskid switches, the five-position autobrake
// selector and its INOP light. Each draw runs the autobrake itself: it arms
// for a rejected takeoff on the takeoff roll and for landing in the air, then
// holds the wheel brakes at the selected pressure through the brake axis
// events, releasing them for one draw in every cycle. Heavy manual braking on
// the ground disarms it.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

double SIM_CALL selector_position(ELEMENT_ICON*);
double SIM_CALL inbd_position(ELEMENT_ICON*);
double SIM_CALL outbd_position(ELEMENT_ICON*);

int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL inbd_switch(PIXPOINT*, uint32_t);
int32_t SIM_CALL both_switches(PIXPOINT*, uint32_t);
int32_t SIM_CALL outbd_switch(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t legend_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_LUMINOUS;
constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT;
constexpr uint32_t control_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE;

constexpr FAILURE_RECORD no_draw_on_panel_failure[] = {
    {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
    {FAIL_NONE, FAIL_ACTION_NONE},
};

ELEMENT_STATIC_IMAGE legends = static_image(8368, {0, 0}, legend_flags);
ELEMENT_STATIC_IMAGE inop_dim = static_image(8378, {23, 243}, lamp_flags);
ELEMENT_STATIC_IMAGE inop_bright = static_image(8379, {23, 243}, lamp_flags, no_draw_on_panel_failure);
ELEMENT_ICON selector_icon = icon(8373, {25, 175}, control_flags, 5, selector_position);
ELEMENT_ICON inbd_icon = icon(8369, {16, 29}, control_flags, 2, inbd_position);
ELEMENT_ICON outbd_icon = icon(8371, {59, 29}, control_flags, 2, outbd_position);

ElementChain chain{
    legends,  // 0
    inop_dim,  // 1
    inop_bright,  // 2
    selector_icon,  // 3
    inbd_icon,  // 4
    outbd_icon,  // 5
};

constexpr uint32_t inop_dim_index = 1;
constexpr uint32_t inop_bright_index = 2;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({17, 172, 36, 66}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, selector_down),
    mouse_area({53, 172, 36, 66}, CURSOR_UPARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, selector_up),
    mouse_area({5, 31, 31, 100}, CURSOR_HAND, MOUSE_LEFTSINGLE, inbd_switch),
    mouse_area({36, 31, 31, 100}, CURSOR_HAND, MOUSE_LEFTSINGLE, both_switches),
    mouse_area({67, 31, 31, 100}, CURSOR_HAND, MOUSE_LEFTSINGLE, outbd_switch),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Selector positions.
constexpr int32_t setting_rto = 0;
constexpr int32_t setting_off = 1;
constexpr int32_t setting_min = 2;
constexpr int32_t setting_med = 3;
constexpr int32_t setting_max = 4;

// Brake axis values: released, and the pressure each setting holds.
constexpr int32_t brakes_released = -16384;
constexpr int32_t pressure_min = 10000;
constexpr int32_t pressure_med = 12500;
constexpr int32_t pressure_max = 15000;
constexpr int32_t pressure_rto = 15000;

// The INOP light shows for this many draws after a braking setting is chosen.
constexpr uint8_t inop_test_draws = 25;
// brake_cycle runs 0 to brake_cycle_last; the brakes release on its last draw.
constexpr uint8_t brake_cycle_last = 18;
// BRAKE_POSITION above this is heavy manual braking; held this many draws on
// the ground, it disarms the autobrake.
constexpr double heavy_braking = 16383;
constexpr uint8_t manual_disarm_draws = 20;
// The takeoff roll arms RTO above this airspeed, knots.
constexpr double rto_arming_speed = 50;
// The INOP light's test image needs a bus above this many volts.
constexpr uint8_t inop_test_bus_volts = 23;

int32_t autobrake_setting = setting_off;  // selector position; set at install
int32_t autobrake_landing_armed = 0;      // airborne since the last manual disarm
int32_t autobrake_rto_armed = 0;          // takeoff roll above rto_arming_speed with RTO selected
int32_t autobrake_disarmed = 0;           // the system disarmed itself; lights INOP
int32_t autobrake_release = 0;            // send a brake release on the next draw
int32_t autobrake_rto_latched = 0;        // the pilot ended an RTO braking; keeps INOP on
uint8_t inop_test_counter = inop_test_draws;  // draws since a braking setting was chosen
uint8_t brake_cycle = brake_cycle_last;       // free-running 0..brake_cycle_last
uint8_t manual_brake_counter = 0;             // consecutive draws of heavy manual braking

MODULE_VAR brake_position{.id = BRAKE_POSITION};
MODULE_VAR on_ground{.id = ON_GROUND};
MODULE_VAR airspeed{.id = AIRSPEED_INDICATED};

void send_brakes(int32_t value) {
    trigger_key_event(KEY_AXIS_LEFT_BRAKE_SET, static_cast<uint32_t>(value));
    trigger_key_event(KEY_AXIS_RIGHT_BRAKE_SET, static_cast<uint32_t>(value));
}

void show_inop_light(ELEMENT_HEADER* root) {
    if (inop_test_counter < inop_test_draws || autobrake_disarmed || autobrake_rto_latched) {
        if (inop_test_counter < inop_test_draws) ++inop_test_counter;
        // At TEST the light stays as it was.
        if (shared.annun_brightness == brightness_dim) {
            show_element(root, inop_dim_index);
            hide_element(root, inop_bright_index);
        } else if (shared.annun_brightness == brightness_bright) {
            show_element(root, inop_bright_index);
            hide_element(root, inop_dim_index);
        }
        return;
    }
    const bool powered = either_bus_above(inop_test_bus_volts);
    if (shared.annun_brightness == brightness_test && powered) {
        show_element(root, inop_bright_index);
    } else {
        hide_element(root, inop_dim_index);
        hide_element(root, inop_bright_index);
    }
}

int32_t landing_pressure() {
    switch (autobrake_setting) {
        case setting_min: return pressure_min;
        case setting_med: return pressure_med;
        default: return pressure_max;
    }
}

void brake(bool ground) {
    if (!ground || autobrake_disarmed || autobrake_release) {
        if (autobrake_release) {
            send_brakes(brakes_released);
            autobrake_release = 0;
            autobrake_disarmed = 0;
        }
        return;
    }
    if (autobrake_setting == setting_rto) {
        if (autobrake_rto_armed && shared.autobrake_rto)
            send_brakes(brake_cycle < brake_cycle_last ? pressure_rto : brakes_released);
    } else if (autobrake_setting > setting_off) {
        const bool releasing = autobrake_landing_armed == 0 || brake_cycle == brake_cycle_last;
        send_brakes(releasing ? brakes_released : landing_pressure());
    }
}

void frame() {
    lookup_var(&brake_position);
    lookup_var(&on_ground);
    lookup_var(&airspeed);
    const bool ground = on_ground.var_value.n != 0;

    show_inop_light(chain.root());

    if (autobrake_landing_armed == 0 && !ground) autobrake_landing_armed = 1;
    if (airspeed.var_value.n > rto_arming_speed && autobrake_setting == setting_rto && autobrake_disarmed == 0)
        autobrake_rto_armed = 1;

    brake_cycle = brake_cycle < brake_cycle_last ? brake_cycle + 1 : 0;
    if (brake_position.var_value.n <= heavy_braking || manual_brake_counter >= manual_disarm_draws)
        manual_brake_counter = 0;
    else
        ++manual_brake_counter;

    if (manual_brake_counter == manual_disarm_draws && ground) {
        autobrake_landing_armed = 0;
        if (autobrake_setting != setting_off) {
            autobrake_disarmed = 1;
            autobrake_release = 1;
            if (autobrake_rto_armed) {
                shared.autobrake_rto = 0;
                autobrake_rto_armed = 0;
                autobrake_rto_latched = 1;
            }
        }
    }

    brake(ground);

    // A landing setting chosen on the ground disarms at once.
    if (autobrake_setting > setting_off && autobrake_landing_armed == 0 && autobrake_disarmed == 0)
        autobrake_disarmed = 1;
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            autobrake_setting = setting_off;
            break;
        case PANEL_SERVICE_PRE_DRAW:
            frame();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double SIM_CALL selector_position(ELEMENT_ICON*) { return autobrake_setting; }
double SIM_CALL inbd_position(ELEMENT_ICON*) { return shared.antiskid_inbd; }
double SIM_CALL outbd_position(ELEMENT_ICON*) { return shared.antiskid_outbd; }

// ---------------------------------------------------------------- mouse handlers

void selector_moved() {
    if (autobrake_setting == setting_off) {
        autobrake_release = 1;
    } else {
        inop_test_counter = 0;
        autobrake_disarmed = 0;
    }
    autobrake_rto_latched = 0;
    shared.autobrake_rto = 0;
    autobrake_rto_armed = 0;
}

int32_t SIM_CALL selector_down(PIXPOINT*, uint32_t) {
    if (autobrake_setting > setting_rto) {
        --autobrake_setting;
        selector_moved();
    }
    return 0;
}

int32_t SIM_CALL selector_up(PIXPOINT*, uint32_t) {
    if (autobrake_setting < setting_max) {
        ++autobrake_setting;
        selector_moved();
    }
    return 0;
}

int32_t SIM_CALL inbd_switch(PIXPOINT*, uint32_t) {
    shared.antiskid_inbd = !shared.antiskid_inbd;
    return 0;
}

int32_t SIM_CALL both_switches(PIXPOINT*, uint32_t) {
    const int32_t on = shared.antiskid_inbd == 0 ? 1 : 0;
    shared.antiskid_inbd = on;
    shared.antiskid_outbd = on;
    return 0;
}

int32_t SIM_CALL outbd_switch(PIXPOINT*, uint32_t) {
    shared.antiskid_outbd = !shared.antiskid_outbd;
    return 0;
}

}  // namespace

GAUGEHDR autobrake_gauge = gauge_header<chain>("autobrake", mouse, callback);

}  // namespace vexal
