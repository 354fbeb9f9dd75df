// Flight director controller: the seven-position mode selector, the ALT HOLD
// switch and the PITCH CMD knob. It owns the flight director's mode and
// settings; the attitude director draws the command bars from them.
#include <algorithm>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

double SIM_CALL pitch_command_value(ELEMENT_NEEDLE*);
double SIM_CALL alt_hold_position(ELEMENT_ICON*);
double SIM_CALL mode_position(ELEMENT_ICON*);

int32_t SIM_CALL pitch_command_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL pitch_command_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL alt_hold(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t lit = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;

// PITCH CMD, degrees, and the points on the face the two needles point at.
NONLINEARITY scale_a[] = {
    {{143, 96}, -10, 0}, {{106, 81}, -5, 0}, {{86, 78}, -4, 0}, {{92, 74}, -3, 0}, {{89, 63}, -2, 0},
    {{84, 55}, -1, 0},   {{97, 49}, 0, 0},   {{109, 13}, 5, 0}, {{142, 3}, 10, 0}, {{172, 14}, 15, 0},
};
// Same values as scale_a with each point two pixels higher, such as 0 degrees at {97, 47} against
// {97, 49}. Both needles read one pitch command, so a change to one table usually needs the other
// changed too.
NONLINEARITY scale_b[] = {
    {{143, 94}, -10, 0}, {{106, 79}, -5, 0}, {{86, 76}, -4, 0}, {{92, 72}, -3, 0}, {{89, 61}, -2, 0},
    {{84, 53}, -1, 0},   {{97, 47}, 0, 0},   {{109, 11}, 5, 0}, {{142, 1}, 10, 0}, {{172, 12}, 15, 0},
};

ELEMENT_STATIC_IMAGE face = static_image(8192, {0, 0}, lit);
ELEMENT_NEEDLE pitch_needle_a =
    needle(8193, {22, 22}, {142, 49}, overlay, {.value = pitch_command_value}, needle_scale(scale_a));
ELEMENT_STATIC_IMAGE knob_cap = static_image(8194, {130, 34}, lit);
ELEMENT_NEEDLE pitch_needle_b =
    needle(8195, {15, 8}, {146, 50}, overlay, {.value = pitch_command_value}, needle_scale(scale_b));
ELEMENT_ICON alt_hold_icon = icon(8196, {84, 19}, overlay, 2, alt_hold_position);
// Seven pictures match the modes 0 (mode_ga) to 6 (mode_bb), so mode_position can return the mode
// unchanged as the picture number.
ELEMENT_ICON mode_icon = icon(8198, {17, 27}, overlay, 7, mode_position);

ElementChain chain{
    face,            // 0
    pitch_needle_a,  // 1
    knob_cap,        // 2
    pitch_needle_b,  // 3
    alt_hold_icon,   // 4
    mode_icon,       // 5
};

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({113, 25, 30, 63}, CURSOR_DOWNARROW, knob_flags, pitch_command_down),
    mouse_area({143, 25, 30, 63}, CURSOR_UPARROW, knob_flags, pitch_command_up),
    mouse_area({10, 25, 30, 63}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, mode_down),
    mouse_area({40, 25, 30, 63}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, mode_up),
    mouse_area({82, 18, 25, 33}, CURSOR_HAND, MOUSE_LEFTSINGLE, alt_hold),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Flight director modes.
constexpr uint16_t mode_ga = 0;
constexpr uint16_t mode_off = 1;
constexpr uint16_t mode_vor_loc = 3;
constexpr uint16_t mode_bb = 6;

// PITCH CMD: a right click steps a tenth, a left click a whole degree, each
// while the value is inside its limit before the step.
constexpr double fine_step = 0.1;
constexpr double coarse_step = 1.0;
constexpr double fine_low = -9.9, fine_high = 14.9;
// The limit is tested before the step: a left click at 14.0 gives 15.0, and the next one does
// nothing because 15.0 is no longer below coarse_high.
constexpr double coarse_low = -10.0, coarse_high = 15.0;

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};
// Refreshed only in frame(); the alt_hold click handler reads the value left by the last update
// and makes no lookup of its own.
MODULE_VAR altitude{.id = ALTITUDE};

// Loading and unloading share this list so that they stay paired. A sound newly played by this
// gauge belongs here too.
constexpr Sound controller_sounds[] = {toggle_light, rotary_click};

// Both mode handlers call this on every click, even when the selector is at its end and does not
// move, so a beam or glide slope captured earlier is dropped.
void clear_captures() {
    shared.fd_beam_captured = 0;
    shared.fd_on_beam = 0;
    shared.fd_gs_captured = 0;
}

void frame() {
    lookup_var(&main_bus_power);
    lookup_var(&altitude);
    // Copied before the power check below, so in the frame where power is lost the active flag
    // still reads 1 and falls to 0 one frame later. A click on the switch likewise reaches the
    // flag at the next update.
    shared.fd_alt_hold_active = shared.fd_alt_hold_switch != 0;
    // Testing the switch as well as the bus makes the drop sound play once, since the switch is
    // already 0 in the next frame. With the bus dead, a switch just set by a click falls back at
    // the next update.
    if (main_bus_power.var_value.n <= 0 && shared.fd_alt_hold_switch) {
        play_sound(toggle_light, 0);  // the switch drops audibly whatever the settings
        shared.fd_alt_hold_switch = 0;
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INITIALIZE:
            load_sounds(controller_sounds);
            break;
        case PANEL_SERVICE_PRE_UPDATE:
            frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            unload_sounds(controller_sounds);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double SIM_CALL pitch_command_value(ELEMENT_NEEDLE*) { return shared.fd_pitch_command; }
double SIM_CALL alt_hold_position(ELEMENT_ICON*) { return shared.fd_alt_hold_switch; }
double SIM_CALL mode_position(ELEMENT_ICON*) { return shared.fd_mode; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL pitch_command_down(PIXPOINT*, uint32_t flags) {
    double& v = shared.fd_pitch_command;
    // The flags are compared whole, not masked, so one call takes at most one of the two steps. v
    // refers to the shared value, so both needles follow without further work.
    if (flags == MOUSE_RIGHTSINGLE && v > fine_low) v -= fine_step;
    if (flags == MOUSE_LEFTSINGLE && v > coarse_low) v -= coarse_step;
    return 0;
}

int32_t SIM_CALL pitch_command_up(PIXPOINT*, uint32_t flags) {
    double& v = shared.fd_pitch_command;
    if (flags == MOUSE_RIGHTSINGLE && v < fine_high) v += fine_step;
    if (flags == MOUSE_LEFTSINGLE && v < coarse_high) v += coarse_step;
    return 0;
}

int32_t SIM_CALL mode_up(PIXPOINT*, uint32_t) {
    shared.fd_go_around = 0;
    clear_captures();
    // The rotary click depends on the result of step_switch_up, whereas the go-around and the
    // captures above are cleared whatever it returns.
    if (step_switch_up(shared.fd_mode, mode_bb)) play_when_enabled(rotary_click);
    return 0;
}

int32_t SIM_CALL mode_down(PIXPOINT*, uint32_t) {
    // A click at mode_ga leaves the go-around as it is; from the other modes, stepping down
    // cancels it.
    if (shared.fd_mode != mode_ga) shared.fd_go_around = 0;
    // Tests the mode before the step. From 2 the hold is released and the mode becomes 1; from 3
    // the hold survives and the mode becomes 2. At mode_ga this branch still runs, so the toggle
    // sounds though the selector stays put.
    if (shared.fd_mode < mode_vor_loc) {
        play_when_enabled(toggle_light);
        shared.fd_alt_hold_switch = 0;
    }
    clear_captures();
    // Keeps the mode from stepping below 0, the lowest selector position.
    if (shared.fd_mode != mode_ga) {
        play_when_enabled(rotary_click);
        --shared.fd_mode;
    }
    return 0;
}

// The switch can be set from HDG up only; every click clicks.
int32_t SIM_CALL alt_hold(PIXPOINT*, uint32_t) {
    play_when_enabled(toggle_light);
    // With the switch already set, or the mode at 0 or 1, the click falls to the else branch and
    // leaves the switch off. The altitude is stored only on setting, so switching off and on again
    // captures a new one.
    if (!shared.fd_alt_hold_switch && shared.fd_mode > mode_off) {
        shared.fd_alt_hold_switch = 1;
        // The held altitude is unsigned: below sea level it holds 0 rather than wrapping round.
        shared.fd_hold_altitude = static_cast<uint32_t>(std::max(0, to_int32(altitude.var_value.n)));
    } else {
        shared.fd_alt_hold_switch = 0;
    }
    return 0;
}

}  // namespace

GAUGEHDR fd_cont_gauge = gauge_header<chain>("fd_cont", mouse, callback);

}  // namespace vexal
