// Autopilot control panel: aileron and elevator engage paddles, the mode
// selector, heading switch, pitch selector and system selector. The roll
// channel holds a bank reference by aileron commands; heading select, radio
// course, approach, vertical speed and altitude go through the simulator's
// holds, re-sent every frame until the simulator agrees.
#include <algorithm>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// The position callbacks and mouse handlers are declared ahead of their bodies because the icon
// definitions and the mouse table below take their addresses, while the bodies need the switch
// state defined after those tables.
double SIM_CALL elevator_paddle_position(ELEMENT_ICON*);
double SIM_CALL aileron_paddle_position(ELEMENT_ICON*);
double SIM_CALL heading_switch_position(ELEMENT_ICON*);
double SIM_CALL mode_selector_position(ELEMENT_ICON*);
double SIM_CALL pitch_switch_position(ELEMENT_ICON*);
double SIM_CALL system_switch_position(ELEMENT_ICON*);

int32_t SIM_CALL aileron_paddle(PIXPOINT*, uint32_t);
int32_t SIM_CALL both_paddles(PIXPOINT*, uint32_t);
int32_t SIM_CALL elevator_paddle(PIXPOINT*, uint32_t);
int32_t SIM_CALL pitch_switch_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL pitch_switch_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL heading_switch_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL heading_switch_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_left(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_right(PIXPOINT*, uint32_t);
int32_t SIM_CALL system_switch_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL system_switch_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;

ELEMENT_STATIC_IMAGE face = static_image(8240, {0, 0}, IMAGE_USE_LUMINOUS);
// Each icon's callback returns the switch value itself as the picture to show, so the values must
// run from 0 to one less than the picture count given here: 2 for a paddle, 4 for the mode
// selector, 3 for the other switches.
ELEMENT_ICON elevator_paddle_icon = icon(8246, {254, 16}, overlay, 2, elevator_paddle_position);
ELEMENT_ICON aileron_paddle_icon = icon(8244, {190, 16}, overlay, 2, aileron_paddle_position);
ELEMENT_ICON heading_switch_icon = icon(8255, {135, 95}, overlay, 3, heading_switch_position);
ELEMENT_ICON mode_selector_icon = icon(8248, {30, 33}, overlay, 4, mode_selector_position);
ELEMENT_ICON pitch_switch_icon = icon(8241, {318, 33}, overlay, 3, pitch_switch_position);
ELEMENT_ICON system_switch_icon = icon(8252, {120, 19}, overlay, 3, system_switch_position);

ElementChain chain{
    face,                  // 0
    elevator_paddle_icon,  // 1
    aileron_paddle_icon,   // 2
    heading_switch_icon,   // 3
    mode_selector_icon,    // 4
    pitch_switch_icon,     // 5
    system_switch_icon,    // 6
};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({194, 25, 38, 106}, CURSOR_HAND, MOUSE_LEFTSINGLE, aileron_paddle),
    mouse_area({232, 25, 38, 106}, CURSOR_HAND, MOUSE_LEFTSINGLE, both_paddles),
    mouse_area({270, 25, 38, 106}, CURSOR_HAND, MOUSE_LEFTSINGLE, elevator_paddle),
    mouse_area({320, 29, 33, 86}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, pitch_switch_down),
    mouse_area({353, 29, 33, 86}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, pitch_switch_up),
    mouse_area({121, 71, 46, 23}, CURSOR_HAND, MOUSE_LEFTSINGLE, heading_switch_down),
    mouse_area({121, 112, 46, 23}, CURSOR_HAND, MOUSE_LEFTSINGLE, heading_switch_up),
    mouse_area({33, 32, 33, 86}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, mode_left),
    mouse_area({66, 32, 33, 86}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, mode_right),
    mouse_area({117, 20, 27, 49}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, system_switch_down),
    mouse_area({144, 20, 27, 49}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, system_switch_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Mode selector positions.
constexpr uint8_t mode_man = 0;
// Mode values follow the order in which clicks step through them, and they double as the icon's
// picture numbers, so a new mode would have to extend the icon, the limits in mode_left and
// mode_right, and the switch in radio_modes together.
constexpr uint8_t mode_vor_loc = 1;
constexpr uint8_t mode_auto_app = 2;
constexpr uint8_t mode_man_gs = 3;

// Heading switch: bank hold, centre, HDG SEL.
constexpr uint8_t heading_upper = 0;
// Centre and upper both hold bank. They differ when the wheel is released: at centre a bank under
// 5 degrees becomes wings level, at upper the bank is kept as it is.
constexpr uint8_t heading_centre = 1;
constexpr uint8_t heading_select = 2;

// Pitch selector: TURB, OFF (vertical-speed hold), ALT HOLD.
constexpr uint8_t pitch_turb = 0;
constexpr uint8_t pitch_off = 1;
constexpr uint8_t pitch_alt_hold = 2;

// System selector A, B, AB; the elevator channel works only at B.
constexpr uint8_t system_a = 0;
constexpr uint8_t system_b = 1;
constexpr uint8_t system_ab = 2;

// Spring-back and click-sound counters run up to these limits.
constexpr uint8_t mode_return_limit = 8;
constexpr uint8_t mode_return_sound_frame = 7;
constexpr uint8_t pitch_return_limit = 8;
constexpr uint8_t pitch_return_frame = 7;
// Least spacing of two clicks in frames: a click zeroes the counter, and the next one needs it
// back at the limit.
constexpr uint8_t roll_click_limit = 5;
constexpr uint8_t pitch_click_limit = 10;

// The roll channel's ten-frame cycle: commands on frames 0 to 4, centred on
// frame 5, the wheel sampled on frames 7 and 8.
constexpr uint8_t roll_cycle_length = 10;
constexpr uint8_t roll_command_frames = 5;
constexpr uint8_t roll_centre_frame = 5;
constexpr uint8_t roll_sample_a_frame = 7;
constexpr uint8_t roll_sample_b_frame = 8;

// Both dead bands exclude their ends: a wheel reading of 0.017 counts as released, one of 0.018 as
// held.
constexpr double roll_wheel_dead_band = 0.018;
constexpr double pitch_column_dead_band = 0.002;
constexpr double wings_level_bank = 5;      // degrees: below, the reference is wings level
// With this gain the command reaches aileron_limit at a bank error of about 3.3 degrees; a larger
// error gives no stronger command.
constexpr double roll_gain = 3000;          // aileron command per degree of bank error
constexpr double aileron_limit = 10000;
constexpr double pitch_correction_gain = 1000;  // ft/min per degree of pitch change
// A VERTICAL_SPEED reading of 1000 is 768 ft/min.
constexpr double fpm_per_vertical_speed = 0.768;  // VERTICAL_SPEED (m/s x 256) to ft/min
constexpr double cdi_capture_limit = 81;
constexpr double gsi_capture_limit = -1;
constexpr double localizer_received = 1.0;
constexpr double glideslope_capture_vs = -770;
constexpr double glideslope_vs_per_knot = -5;
constexpr double glideslope_vs_per_needle = -6;
constexpr double glideslope_vs_min = -2500;
constexpr double glideslope_vs_max = 250;
constexpr double turbulence_vs_limit = 200;
constexpr uint8_t powered_volts = 20;

uint8_t heading_switch = heading_centre;
uint8_t pitch_switch = pitch_off;
uint8_t system_switch = system_b;
// The four counters start at their limits, so no spring-back is pending at the start and the first
// control movement may click at once.
uint8_t mode_return_count = mode_return_limit;    // frames since the mode selector moved
uint8_t pitch_return_count = pitch_return_limit;  // frames since the pitch switch moved
uint8_t roll_click_count = roll_click_limit;      // frames since the last roll-wheel click
uint8_t pitch_click_count = pitch_click_limit;    // frames since the last pitch-column click
uint8_t roll_cycle = 0;
// Recomputed by roll_channel each frame and read by the paddle handlers, which therefore see the
// last frame's answer. It starts at 0, so a paddle cannot engage the aileron channel before a
// frame has found the wheel released.
int32_t roll_wheel_free = 0;  // control wheel released this frame
int32_t roll_sample_a = 0;    // roll_wheel_free on cycle frame 7
int32_t roll_sample_b = 0;    // roll_wheel_free on cycle frame 8
int32_t pitch_wheel_free = 0; // control column released this frame
int32_t pitch_phase = 0;      // alternates every frame
int32_t pitch_sample_a = 0;   // pitch_wheel_free on phase 0 frames
int32_t pitch_sample_b = 0;   // pitch_wheel_free on phase 1 frames
double roll_reference = 0;    // bank held by the aileron channel, degrees
double vs_reference = 0;      // vertical speed held by the elevator channel, ft/min
double pitch_reference = 0;   // pitch when vs_reference was taken, degrees
double pitch_correction = 0;  // ft/min
double vs_command = 0;        // ft/min sent to the simulator

// These hold the values of the last lookup. An event sent to the simulator does not change them
// here, so a hold still reads as before until the next frame looks it up again.
MODULE_VAR autopilot_master{.id = AUTOPILOT_MASTER};
MODULE_VAR heading_hold{.id = AP_HEADING_HOLD};
MODULE_VAR altitude_hold{.id = AP_ALTITUDE_HOLD};
MODULE_VAR approach_hold{.id = AP_APPROACH_HOLD};
MODULE_VAR nav1_hold{.id = AP_NAV1_HOLD};
MODULE_VAR vs_hold{.id = AP_VS_HOLD};
MODULE_VAR yoke_roll{.id = YOKE_ROLL_INPUT};
MODULE_VAR yoke_pitch{.id = YOKE_PITCH_INPUT};
MODULE_VAR bank{.id = ATTITUDE_BANK};
MODULE_VAR pitch{.id = ATTITUDE_PITCH};
MODULE_VAR vertical_speed{.id = VERTICAL_SPEED};
MODULE_VAR airspeed{.id = AIRSPEED_INDICATED};
MODULE_VAR altitude{.id = ALTITUDE};
MODULE_VAR nav1_signal{.id = NAV1_SIGNAL};
MODULE_VAR nav1_cdi{.id = NAV1_CDI_NEEDLE};
MODULE_VAR nav1_gsi{.id = NAV1_GSI_NEEDLE};
MODULE_VAR nav1_localizer{.id = NAV1_HAS_LOCALIZER};
MODULE_VAR nav1_glideslope{.id = NAV1_HAS_GLIDESLOPE};
MODULE_VAR nav_receiver_power{.id = NAV_RECEIVER_POWER};

// Everything looked up at the top of frame. A variable used below but left out of this list would
// keep a stale value, for the mouse handlers as well, since they do no lookup of their own.
MODULE_VAR* const frame_vars[] = {&autopilot_master, &heading_hold, &altitude_hold, &approach_hold, &nav1_hold,
                                  &vs_hold, &yoke_roll, &yoke_pitch, &bank, &pitch, &vertical_speed, &airspeed,
                                  &altitude, &nav1_signal, &nav1_cdi, &nav1_gsi, &nav1_localizer,
                                  &nav1_glideslope, &nav_receiver_power};

constexpr Sound panel_sounds[] = {paddle_on,   paddle_off,    paddles_off,  ap_click1,   ap_click2,   ap_alt_on,
                                  ap_alt_off,  ap_hdg,        ap_mode_right, ap_mode_left, ap_mode_all, ap_sys};

bool on(const MODULE_VAR& v) { return v.var_value.n != 0; }

bool panel_powered() { return either_bus_above(powered_volts); }

void send(uint32_t event, uint32_t value = 0) { trigger_key_event(event, value); }

// Key-event values are 32-bit: the command is truncated toward zero into that range.
uint32_t event_value(double v) { return static_cast<uint32_t>(to_int32(v)); }

// Used with the state a hold has now, so an event goes out on each frame until the simulator's own
// variable shows the change, and then stops.
void send_if(bool flag, uint32_t event) {
    if (flag) send(event);
}

// Hands a vertical-speed target to the simulator's vertical-speed hold.
void send_vertical_speed(double fpm) {
    // Converted once so that the three events carry the same number. A descent travels as the bits
    // of a signed value: -770.9 is truncated to -770 and sent as 4294966526.
    const uint32_t v = event_value(fpm);
    send(KEY_AP_ALTITUDE_SET, 0);
    send(KEY_AP_ALTITUDE_HOLD_ON);
    send(KEY_AP_VS_VAR_SET, v);
    send(KEY_AP_VS_SET, v);
    send(KEY_AP_VS_VAR_SET_2, v);
    send(KEY_AP_VS_HOLD_ON);
}

// Records the present vertical speed and pitch as a pair. pitch_channel measures pitch change from
// this moment, so taking one without the other would add a false correction to the target.
void take_pitch_reference() {
    vs_reference = vertical_speed.var_value.n * fpm_per_vertical_speed;
    pitch_reference = pitch.var_value.n;
}

// The present bank becomes the reference, so the first bank error is close to zero and engaging
// does not roll the aircraft.
void engage_aileron_channel() {
    shared.ap_aileron_engaged = 1;
    roll_reference = bank.var_value.n;
}

// Drops the aileron channel and, with the elevator channel off too, the simulator's master.
void disengage_aileron_channel() {
    shared.ap_aileron_engaged = 0;
    // The last KEY_AILERON_SET would otherwise stay in force, because roll_channel sends nothing
    // more once the channel is off.
    send(KEY_CENTER_AILERONS);
    shared.ap_nav_captured = 0;
    // The elevator flag decides whether the master goes too, so a caller that drops both channels
    // must clear that flag first, as both_paddles does.
    if (!shared.ap_elevator_engaged && on(autopilot_master)) send(KEY_AP_MASTER_TOGGLE);
}

// The event is a toggle, so it may be sent only when the master reads off. The master must read on
// by the next frame's lookup, or master_went_off drops the paddles again.
void master_on() {
    if (!on(autopilot_master)) send(KEY_AP_MASTER_TOGGLE);
}

// Called on many frames in a row; the test limits the sound to a real movement of the switch.
void heading_switch_to_centre() {
    if (heading_switch != heading_centre) {
        heading_switch = heading_centre;
        play_when_enabled(ap_hdg);
    }
}

void pitch_switch_to_off() {
    if (pitch_switch != pitch_off) {
        pitch_switch = pitch_off;
        play_when_enabled(ap_alt_off);
    }
}

// The descent rate grows with airspeed and is trimmed by the needle. At 140 knots a centred needle
// gives -700 ft/min, a needle of 20 gives -820 and one of -20 gives -580; the result is held
// between -2500 and 250.
double glideslope_vertical_speed() {
    return std::clamp(glideslope_vs_per_knot * airspeed.var_value.n + glideslope_vs_per_needle * nav1_gsi.var_value.n,
                      glideslope_vs_min, glideslope_vs_max);
}

// ---------------------------------------------------------------- frame

void master_went_off() {
    // This runs on every frame with the master off, not just the first. The engaged flags are
    // copied and then cleared below, so the sounds and the disconnect warning come once, on the
    // frame that finds a paddle still up.
    const bool aileron = shared.ap_aileron_engaged != 0;
    const bool elevator = shared.ap_elevator_engaged != 0;
    if (aileron && elevator) play_when_enabled(paddles_off);
    if (aileron || elevator) play_when_enabled(paddle_off);
    if (aileron) {
        shared.ap_aileron_engaged = 0;
        send(KEY_CENTER_AILERONS);
        shared.ap_disconnect_warning = 1;
        shared.ap_mode_selector = mode_man;
    }
    if (elevator) {
        shared.ap_elevator_engaged = 0;
        shared.ap_disconnect_warning = 1;
    }
    // A selector moved while the master is off keeps its new position until the count started by
    // mode_moved reaches 8, then is put back to MAN. If the aileron channel was engaged, the
    // selector has already gone to MAN above without waiting.
    if (mode_return_count >= mode_return_limit)
        shared.ap_mode_selector = mode_man;
    else if (spring_back_frame(mode_return_count, mode_return_sound_frame, mode_return_limit))
        play_sound(ap_mode_left, 0);  // plays whatever the settings
    shared.ap_nav_captured = 0;
    shared.ap_gs_captured = 0;
    send_if(on(heading_hold), KEY_AP_HEADING_HOLD_OFF);
    send_if(on(altitude_hold), KEY_AP_ALT_HOLD_DISENGAGE);
    send_if(on(approach_hold), KEY_AP_APPROACH_HOLD_OFF);
    send_if(on(vs_hold), KEY_AP_VS_HOLD_OFF);
    send_if(on(nav1_hold), KEY_AP_NAV_HOLD_OFF);
}

// Keeps the bank reference up to date and, in plain bank hold, flies it. Release of the wheel is
// found by comparing the samples of cycle frames 7 and 8, which lie outside the command frames,
// and the commands go out as a pulse of five frames in every ten.
void roll_channel(bool powered) {
    const double y = yoke_roll.var_value.n;
    roll_wheel_free = y > -roll_wheel_dead_band && y < roll_wheel_dead_band;
    roll_cycle = static_cast<uint8_t>((roll_cycle + 1) % roll_cycle_length);
    if (roll_cycle == roll_sample_a_frame) roll_sample_a = roll_wheel_free;
    if (roll_cycle == roll_sample_b_frame) roll_sample_b = roll_wheel_free;
    if (roll_click_count < roll_click_limit) ++roll_click_count;

    // The samples stay unequal until one is retaken. A release between frames 7 and 8 gives 0 and
    // 1 and holds this true for nine frames, from 8 round to 6, while the reference follows the
    // bank; a release at another point in the cycle shows on frame 7 alone, as frame 8 then evens
    // the pair.
    if (roll_sample_a != roll_sample_b && powered) {
        const bool may_click = !shared.ap_aileron_engaged && shared.sound_enabled && roll_click_count == roll_click_limit;
        if (may_click) {
            play_sound(roll_wheel_free ? ap_click2 : ap_click1, 0);
            roll_click_count = 0;
        }
        if (roll_wheel_free) {
            const double b = bank.var_value.n;
            // With the heading switch at centre, a release at 3 degrees of bank sets the reference
            // to 0, while one at exactly 5 or at 12 keeps that bank.
            const bool wings_level = heading_switch == heading_centre && b > -wings_level_bank && b < wings_level_bank;
            roll_reference = wings_level ? 0 : b;
        }
    }

    // Bank hold works in MAN alone, with no radio course captured and HDG SEL off; otherwise its
    // aileron commands would compete with the simulator's own lateral holds.
    if (shared.ap_aileron_engaged && shared.ap_mode_selector == mode_man && !shared.ap_nav_captured &&
        heading_switch != heading_select) {
        if (roll_cycle < roll_command_frames) {
            // A reference of 10 degrees at a bank of 8 gives 2 x 3000 = 6000; at a bank of 5 the
            // product of 15000 is cut to 10000. Nothing is sent while the pilot holds the wheel,
            // so the command does not overwrite that input.
            const double command = std::clamp((roll_reference - bank.var_value.n) * roll_gain, -aileron_limit, aileron_limit);
            if (roll_wheel_free) send(KEY_AILERON_SET, event_value(command));
        } else if (roll_cycle == roll_centre_frame) {
            // Ends the pulse. Frames 6 to 9 send nothing, which lets the bank respond before the
            // next correction.
            send(KEY_AILERON_SET, 0);
        }
    }
}

// Arms the simulator's radio holds for the selected mode and records course capture. Arming is
// repeated each frame until the tested hold reads on. A capture returns the heading switch to
// centre, and through frame that also ends heading hold.
void radio_modes() {
    switch (shared.ap_mode_selector) {
        case mode_man:
            send_if(on(approach_hold), KEY_AP_NAV_HOLD_OFF);
            shared.ap_gs_captured = 0;
            break;
        case mode_vor_loc:
        case mode_auto_app:
            send_if(!on(approach_hold), KEY_AP_APPROACH_ARM);
            // Capture needs a signal and a needle strictly inside the limit: 80 captures, 81 does
            // not. A needle that later swings out does not undo the capture; loss of signal, a
            // mode change or disengaging does.
            if (nav1_signal.var_value.n > 0 && nav1_cdi.var_value.n > -cdi_capture_limit &&
                nav1_cdi.var_value.n < cdi_capture_limit) {
                shared.ap_nav_captured = 1;
                heading_switch_to_centre();
            }
            break;
        case mode_man_gs:
            send_if(!on(nav1_hold), KEY_AP_APPROACH_ARM);
            // MAN GS captures the course on signal alone, wherever the needle stands.
            if (nav1_signal.var_value.n > 0) {
                shared.ap_nav_captured = 1;
                heading_switch_to_centre();
            }
            break;
    }
}

// Watches the column and, with the pitch selector at OFF, flies the vertical-speed reference. The
// two samples are written on alternate frames, so they always hold this frame and the one before,
// and a release is seen on the very frame it happens, for that frame alone.
void pitch_channel(bool powered) {
    const double y = yoke_pitch.var_value.n;
    pitch_wheel_free = y > -pitch_column_dead_band && y < pitch_column_dead_band;
    pitch_phase = !pitch_phase;
    if (pitch_phase == 0)
        pitch_sample_a = pitch_wheel_free;
    else
        pitch_sample_b = pitch_wheel_free;
    if (pitch_click_count < pitch_click_limit) ++pitch_click_count;

    if (pitch_sample_a != pitch_sample_b && powered) {
        const bool may_click = !shared.ap_elevator_engaged && shared.sound_enabled && system_switch == system_b &&
                               pitch_click_count == pitch_click_limit;
        // A frame that clicks takes no reference. That costs nothing, because a click needs the
        // channel off, and the paddle handlers take a fresh reference when they engage it.
        if (may_click) {
            play_sound(pitch_wheel_free ? ap_click2 : ap_click1, 0);
            pitch_click_count = 0;
        } else if (pitch_wheel_free) {
            take_pitch_reference();
            pitch_correction = 0;
        }
    }

    // Once the glideslope is captured, glideslope sends the vertical speed instead; two targets in
    // one frame would contradict each other.
    if (shared.ap_elevator_engaged && !shared.ap_gs_captured && pitch_switch == pitch_off) {
        if (pitch_wheel_free) {
            // Pitch reads nose up positive: a nose that rises lowers the target, so the
            // correction damps the simulator's pitch instead of driving it further.
            pitch_correction = (pitch_reference - pitch.var_value.n) * pitch_correction_gain;
            // With references of 700 ft/min and 3.0 degrees, a pitch of 3.5 gives a correction of
            // -500 and a command of 200 ft/min. After a release the block above has just renewed
            // the references, so the hold resumes from the vertical speed the pilot left.
            vs_command = vs_reference + pitch_correction;
            send_vertical_speed(vs_command);
        } else {
            // The pilot is holding the column, so both vertical holds are let go until it is
            // released.
            send_if(on(altitude_hold), KEY_AP_ALTITUDE_HOLD_OFF);
            send_if(on(vs_hold), KEY_AP_VS_HOLD_OFF);
        }
    }
}

// Runs after pitch_channel, so a capture made here silences that method from the next frame on,
// provided frame does not clear the flag first.
void glideslope() {
    if (shared.ap_mode_selector == mode_auto_app) {
        // AUTO APP waits for a localizer, receiver power, a glideslope and a needle above -1. The
        // flag makes the capture steps run once; afterwards the block below recomputes the target
        // on each frame.
        if (nav1_localizer.var_value.n == localizer_received && nav_receiver_power.var_value.n > 0 &&
            on(nav1_glideslope) && nav1_gsi.var_value.n > gsi_capture_limit && !shared.ap_gs_captured) {
            pitch_switch_to_off();
            send_if(on(altitude_hold), KEY_AP_ALT_HOLD_DISENGAGE);
            shared.ap_gs_captured = 1;
            vs_reference = glideslope_capture_vs;
        }
        if (shared.ap_gs_captured) {
            vs_reference = glideslope_vertical_speed();
            send_vertical_speed(vs_reference);
        }
    } else if (shared.ap_mode_selector == mode_man_gs) {
        // MAN GS needs no needle or receiver test: choosing the mode is enough. As this repeats
        // each frame, a pitch selector moved away from OFF is brought back on the next one.
        pitch_switch_to_off();
        shared.ap_gs_captured = 1;
        vs_reference = glideslope_vertical_speed();
        send_vertical_speed(vs_reference);
    }
    // The clamp changes the stored reference, not a command already sent above. A reference of 700
    // becomes 200 in TURB, and since pitch_switch_up takes no new one at OFF, the hold there
    // starts from 200.
    if (pitch_switch == pitch_turb) vs_reference = std::clamp(vs_reference, -turbulence_vs_limit, turbulence_vs_limit);
}

// The order matters: fresh values first, then the master and the interlocks that may drop a
// channel, then the clean-up of switches and capture flags, and last the four channel methods,
// which rely on those flags being settled.
void frame() {
    for (MODULE_VAR* v : frame_vars) lookup_var(v);
    const bool powered = panel_powered();

    if (!on(autopilot_master)) master_went_off();

    // The elevator channel is dropped here, whichever way it was engaged, when the system selector
    // leaves B or the stabiliser trim cutout is set. The aileron channel stays on.
    const bool elevator_interlocked = system_switch == system_a || system_switch == system_ab || shared.stab_trim_ap_cutout;
    if (elevator_interlocked && shared.ap_elevator_engaged) {
        shared.ap_elevator_engaged = 0;
        play_when_enabled(paddle_off);
    }

    // Reached when the master is switched on with both paddles down, or when the last channel was
    // dropped without a master event, as elevator_paddle and the interlock above do. The warning
    // is inverted, not set: 0 raises it and 1 cancels it.
    if (on(autopilot_master) && !shared.ap_aileron_engaged && !shared.ap_elevator_engaged) {
        send(KEY_AP_MASTER_TOGGLE);
        shared.ap_disconnect_warning = !shared.ap_disconnect_warning;
    }

    // The heading switch cannot stay off centre without the aileron channel: a click moves it, and
    // the next frame puts it back and ends heading hold.
    if (!shared.ap_aileron_engaged) heading_switch_to_centre();
    if (heading_switch == heading_centre && on(heading_hold)) send(KEY_AP_HEADING_HOLD_OFF);

    if (!shared.ap_elevator_engaged) {
        send_if(on(altitude_hold), KEY_AP_ALTITUDE_HOLD_OFF);
        send_if(on(vs_hold), KEY_AP_VS_HOLD_OFF);
        if (pitch_switch == pitch_turb || pitch_switch == pitch_alt_hold) {
            // The return count is handed on here, with the channel off, and nowhere else. With the
            // channel engaged the selector therefore stays where the pilot put it.
            if (spring_back_frame(pitch_return_count, pitch_return_frame, pitch_return_limit)) {
                pitch_switch = pitch_off;
                play_when_enabled(ap_alt_off);
            }
        }
    }

    if ((shared.ap_aileron_engaged || shared.ap_elevator_engaged) && shared.ap_disconnect_warning)
        shared.ap_disconnect_warning = 0;
    if (nav1_signal.var_value.n == 0) shared.ap_nav_captured = 0;
    // Cleared before the channel methods run, so a glideslope capture from the last frame lasts
    // only while the mode, the ILS flag and the signal still support it.
    if (shared.ap_mode_selector == mode_man || shared.ap_mode_selector == mode_vor_loc || shared.nav1_is_ils == 0 ||
        nav1_signal.var_value.n == 0)
        shared.ap_gs_captured = 0;

    roll_channel(powered);
    radio_modes();
    pitch_channel(powered);
    glideslope();
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            load_sounds(panel_sounds);
            // No frame has run yet, so the master is looked up here by itself. A master found on
            // with neither paddle up is switched off, which brings simulator and panel into
            // agreement before the first draw.
            lookup_var(&autopilot_master);
            if (!shared.ap_aileron_engaged && !shared.ap_elevator_engaged && on(autopilot_master))
                send(KEY_AUTOPILOT_OFF);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            unload_sounds(panel_sounds);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double SIM_CALL elevator_paddle_position(ELEMENT_ICON*) { return shared.ap_elevator_engaged; }
double SIM_CALL aileron_paddle_position(ELEMENT_ICON*) { return shared.ap_aileron_engaged; }
double SIM_CALL heading_switch_position(ELEMENT_ICON*) { return heading_switch; }
double SIM_CALL mode_selector_position(ELEMENT_ICON*) { return shared.ap_mode_selector; }
double SIM_CALL pitch_switch_position(ELEMENT_ICON*) { return pitch_switch; }
double SIM_CALL system_switch_position(ELEMENT_ICON*) { return system_switch; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL aileron_paddle(PIXPOINT*, uint32_t) {
    // Engaging needs the wheel released. A click with the wheel held goes to the other branch,
    // which returns the selector to MAN and disengages.
    if (!shared.ap_aileron_engaged && roll_wheel_free) {
        engage_aileron_channel();
        play_when_enabled(paddle_on);
        master_on();
    } else {
        shared.ap_mode_selector = mode_man;
        disengage_aileron_channel();
    }
    return 0;
}

int32_t SIM_CALL both_paddles(PIXPOINT*, uint32_t) {
    // The elevator channel decides which way both paddles go. If it is off and the column is free,
    // it engages and takes the aileron channel along when the wheel is free too; otherwise both go
    // off. The system selector is not tested here: away from B, the next frame drops the elevator
    // channel again.
    if (!shared.ap_elevator_engaged && pitch_wheel_free) {
        shared.ap_elevator_engaged = 1;
        if (!shared.ap_aileron_engaged && roll_wheel_free) {
            play_when_enabled(paddle_on);
            engage_aileron_channel();
        }
        master_on();
    } else {
        // Cleared first so that disengage_aileron_channel finds both channels off and switches the
        // master off as well.
        shared.ap_elevator_engaged = 0;
        if (shared.ap_aileron_engaged) disengage_aileron_channel();
    }
    take_pitch_reference();
    return 0;
}

int32_t SIM_CALL elevator_paddle(PIXPOINT*, uint32_t) {
    const bool at_b = system_switch == system_b;
    // Engaging the elevator channel alone needs both controls released and the selector at B. With
    // the aileron channel already on, B is enough and the master is left as it is. Every other
    // case lowers the paddle; if that was the last channel, frame turns the master off.
    if (!shared.ap_aileron_engaged && !shared.ap_elevator_engaged && roll_wheel_free && pitch_wheel_free && at_b) {
        shared.ap_elevator_engaged = 1;
        master_on();
    } else if (!shared.ap_elevator_engaged && shared.ap_aileron_engaged && at_b) {
        shared.ap_elevator_engaged = 1;
    } else {
        shared.ap_elevator_engaged = 0;
    }
    take_pitch_reference();
    return 0;
}

int32_t SIM_CALL pitch_switch_down(PIXPOINT*, uint32_t) {
    if (step_switch_down(pitch_switch, pitch_turb)) {
        pitch_return_count = 0;
        play_when_enabled(pitch_switch == pitch_off ? ap_alt_off : ap_alt_on);
    }
    // Outside the test for a movement, so a click against the TURB stop moves nothing but still
    // renews the reference. Coming down from ALT HOLD, it makes the hold at OFF start from the
    // present vertical speed.
    if (pitch_switch == pitch_turb || pitch_switch == pitch_off) {
        take_pitch_reference();
        pitch_correction = 0;
        send(KEY_AP_ALTITUDE_SET, 0);
    }
    return 0;
}

int32_t SIM_CALL pitch_switch_up(PIXPOINT*, uint32_t) {
    if (step_switch_up(pitch_switch, pitch_alt_hold)) {
        pitch_return_count = 0;
        play_when_enabled(pitch_switch == pitch_alt_hold ? ap_alt_on : ap_alt_off);
    }
    if (pitch_switch == pitch_alt_hold) {
        // Holds the altitude of the last frame, truncated: 10250.7 is sent as 10250. With the
        // elevator channel off, frame releases the hold again and the selector springs back.
        send(KEY_AP_ALTITUDE_SET, event_value(altitude.var_value.n));
        send(KEY_AP_ALT_HOLD_ENGAGE);
    }
    return 0;
}

int32_t SIM_CALL heading_switch_down(PIXPOINT*, uint32_t) {
    if (step_switch_down(heading_switch, heading_upper)) {
        play_when_enabled(ap_hdg);
    }
    if (heading_switch == heading_upper || heading_switch == heading_centre) {
        send(KEY_AP_HEADING_HOLD_OFF);
        // Bank hold takes over from the present bank when HDG SEL is left. Unlike a wheel release,
        // a bank of 3 degrees is kept here and not levelled.
        roll_reference = bank.var_value.n;
    }
    return 0;
}

int32_t SIM_CALL heading_switch_up(PIXPOINT*, uint32_t) {
    if (step_switch_up(heading_switch, heading_select)) {
        play_when_enabled(ap_hdg);
    }
    // Sent on the click and not repeated by frame.
    if (heading_switch == heading_select) send(KEY_AP_HEADING_HOLD_ON);
    return 0;
}

// A move of the mode selector restarts its spring-back count and drops both captures.
void mode_moved(Sound s) {
    mode_return_count = 0;
    shared.ap_nav_captured = 0;
    shared.ap_gs_captured = 0;
    play_when_enabled(s);
}

int32_t SIM_CALL mode_left(PIXPOINT*, uint32_t) {
    // A click against the stop changes nothing, so it neither restarts the spring-back count nor
    // drops a capture.
    if (step_switch_down(shared.ap_mode_selector, mode_man)) mode_moved(ap_mode_left);
    return 0;
}

int32_t SIM_CALL mode_right(PIXPOINT*, uint32_t) {
    if (step_switch_up(shared.ap_mode_selector, mode_man_gs)) mode_moved(ap_mode_right);
    return 0;
}

// The switch moves with or without power; the bus voltage decides the sound alone. Leaving B takes
// effect through the interlock in the next frame.
void system_switch_moved() {
    if (panel_powered()) play_when_enabled(ap_sys);
}

int32_t SIM_CALL system_switch_down(PIXPOINT*, uint32_t) {
    if (step_switch_down(system_switch, system_a)) system_switch_moved();
    return 0;
}

int32_t SIM_CALL system_switch_up(PIXPOINT*, uint32_t) {
    if (step_switch_up(system_switch, system_ab)) system_switch_moved();
    return 0;
}

}  // namespace

GAUGEHDR ap_gauge = gauge_header<chain>("ap", mouse, callback);

}  // namespace vexal
