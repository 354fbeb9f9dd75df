// Speed brake lamps and the automatic ground speed brake: armed in flight,
// it deploys the speed brakes on touchdown and retracts them when a thrust
// lever is advanced; on a rejected takeoff (reverse thrust above 50 knots)
// it deploys them and triggers the autobrake.
#include <cmath>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(4400, {0, 0}, 0),            // 0 panel
    static_image(4406, {0, 25}, lamp_image_flags),  // 1 handle lamp, first lamp modes
    static_image(4405, {0, 25}, lamp_image_flags),  // 2 handle lamp, other modes
    static_image(4401, {0, 0}, lamp_image_flags),   // 3 deployed, dim
    static_image(4402, {0, 0}, lamp_image_flags),     // 4 deployed, bright
};

ElementChain chain{images};

constexpr uint32_t handle_lamp_first = 1;
constexpr uint32_t handle_lamp_other = 2;
constexpr uint32_t deployed_dim = 3;
constexpr uint32_t deployed_bright = 4;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

constexpr uint32_t spoilers_full = 16383;
constexpr uint32_t spoilers_stowed = 0;
// Rejected takeoff: above this airspeed, knots, with a thrust lever in reverse.
constexpr double rejected_takeoff_speed = 50;
// After a rejected takeoff any thrust lever above this retracts the speed brakes.
constexpr int32_t rejected_takeoff_retract = 10;
// SPOILER_LAMP_MODE values that show the first handle lamp.
constexpr double first_lamp_modes[] = {5, 20};

int32_t sb_armed_in_flight = 0;  // the speed brakes were armed while airborne
int32_t sb_deployed = 0;         // deployed by the automatic speed brake
// Thrust lever values at deployment; a lever above its value retracts.
// Never negative: a lever in reverse at touchdown retracts from idle up.
int32_t sb_retract_1 = 0;
int32_t sb_retract_2 = 0;

MODULE_VAR handle{.id = SPOILERS_HANDLE_POSITION};
MODULE_VAR armed{.id = SPOILERS_ARMED};
MODULE_VAR lamp_mode{.id = SPOILER_LAMP_MODE};
MODULE_VAR on_ground{.id = ON_GROUND};
MODULE_VAR airspeed{.id = AIRSPEED_INDICATED};
MODULE_VAR throttle_1{.id = THROTTLE1_LEVER};
MODULE_VAR throttle_2{.id = THROTTLE2_LEVER};

// A reverse lever counts as idle here rather than as its low 16 bits (some
// 60000), which would keep the speed brakes out whatever thrust followed.
int32_t retract_value(double lever) { return lever > 0 ? static_cast<int32_t>(std::trunc(lever)) : 0; }

void deploy() {
    trigger_key_event(KEY_SPOILERS_SET, spoilers_full);
    play_when_enabled(speed_brake_deploy);
    trigger_key_event(KEY_SPOILERS_ARM_TOGGLE, 0);
}

void show_lamps() {
    ELEMENT_HEADER* root = chain.root();
    const double h = handle.var_value.n;
    const bool first_mode = lamp_mode.var_value.n == first_lamp_modes[0] || lamp_mode.var_value.n == first_lamp_modes[1];
    const bool deployed_lit = sb_deployed && h > 0;
    switch (shared.annun_brightness) {
        case brightness_dim:
        case brightness_bright:
            show_element_if(root, handle_lamp_first, h > 0 && first_mode);
            show_element_if(root, handle_lamp_other, h > 0 && !first_mode);
            break;
        default: {
            const bool test = shared.annun_test != 0;
            show_element_if(root, handle_lamp_first, test && first_mode);
            show_element_if(root, handle_lamp_other, test && !first_mode);
            break;
        }
    }
    show_lamp(root, {deployed_dim, deployed_bright}, deployed_lit, true, dark_unless_lit_or_tested);
}

void frame() {
    lookup_var(&handle);
    lookup_var(&armed);
    lookup_var(&lamp_mode);
    lookup_var(&on_ground);
    lookup_var(&airspeed);
    lookup_var(&throttle_1);
    lookup_var(&throttle_2);
    const bool ground = on_ground.var_value.n != 0;
    const bool is_armed = armed.var_value.n != 0;
    const double lever_1 = throttle_1.var_value.n;
    const double lever_2 = throttle_2.var_value.n;

    if (!sb_armed_in_flight && !ground && is_armed) sb_armed_in_flight = 1;

    if (handle.var_value.n <= spoilers_full && ground && sb_armed_in_flight && is_armed) {
        deploy();
        sb_retract_1 = retract_value(lever_1);
        sb_retract_2 = retract_value(lever_2);
        sb_deployed = 1;
    }

    if (sb_deployed && (lever_1 > sb_retract_1 || lever_2 > sb_retract_2)) {
        trigger_key_event(KEY_SPOILERS_SET, spoilers_stowed);
        sb_deployed = 0;
        play_when_enabled(speed_brake_retract);
    }

    if (ground && airspeed.var_value.n > rejected_takeoff_speed && handle.var_value.n == spoilers_stowed &&
        (lever_1 < 0 || lever_2 < 0)) {
        sb_retract_1 = rejected_takeoff_retract;
        sb_retract_2 = rejected_takeoff_retract;
        sb_deployed = 1;
        shared.autobrake_rto = 1;
        deploy();
    }

    show_lamps();
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {speed_brake_deploy, speed_brake_retract};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_UPDATE, frame, gauge_sounds);
}

}  // namespace

GAUGEHDR sb_lights_gauge = gauge_header<chain>("sb_lights", mouse, callback);

}  // namespace vexal
