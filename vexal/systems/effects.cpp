// effects: the aircraft's voice and noise. Decides whether aircraft sounds
// may play (from the simulator's own sound settings), shows the PULL UP and
// BELOW G/S lights with their test and inhibit buttons, plays the
// ground-proximity warnings, callouts, takeoff configuration warning, gear
// horn and the cockpit noises, and keeps the exhaust smoke in step with
// engine 2 thrust.
#include <iterator>

#include "sim/sound_library.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/systems/effects.h"
#include "vexal/systems/internal_state.h"

namespace vexal {

// Each pre-draw looks up the simulator variables once, derives the sound and lighting flags and a
// blink counter, then runs the two lamp warnings, the trim sampler and the smoke; the helpers read
// those looked-up values. The lamp warnings run with sound off too and check the flag just before
// speaking. The other noises sit behind that flag as a group, so their samples and done flags
// stand still while sound is off. Several of them detect a change by comparing file-level samples
// kept between frames. The mouse handlers just write shared state, which the next frame acts on.
MODULE_VAR effects_elevator_trim = {ELEVATOR_TRIM};

namespace {

// ---------------------------------------------------------------- elements

constexpr uint32_t bitmap_housing = 4336;
constexpr uint32_t bitmap_below_gs_bright = 4337;
constexpr uint32_t bitmap_below_gs_dim = 4338;
constexpr uint32_t bitmap_pull_up_dim = 4339;
constexpr uint32_t bitmap_pull_up_bright = 4340;

// These values index the chain below, so they must follow its order. That order puts dim before
// bright, while the BELOW G/S bitmap numbers run the other way: 4337 is bright and 4338 dim.
enum EffectsElement : uint32_t {
    housing = 0,
    below_gs_dim = 1,     // also the light test
    below_gs_bright = 2,
    pull_up_dim = 3,
    pull_up_bright = 4,   // also the light test
};

ELEMENT_STATIC_IMAGE housing_image = static_image(bitmap_housing, {0, 0}, 0);
// The lamp images start hidden and stay so until frame() lights one. Dim and bright versions share
// a position, which is why light_for_brightness hides one when it shows the other.
ELEMENT_STATIC_IMAGE below_gs_dim_image = static_image(bitmap_below_gs_dim, {0, 26}, IMAGE_HIDDEN);
ELEMENT_STATIC_IMAGE below_gs_bright_image = static_image(bitmap_below_gs_bright, {0, 26}, IMAGE_HIDDEN);
ELEMENT_STATIC_IMAGE pull_up_dim_image = static_image(bitmap_pull_up_dim, {0, 0}, IMAGE_HIDDEN);
ELEMENT_STATIC_IMAGE pull_up_bright_image = static_image(bitmap_pull_up_bright, {0, 0}, IMAGE_HIDDEN);

ElementChain chain{housing_image, below_gs_dim_image, below_gs_bright_image,
                   pull_up_dim_image, pull_up_bright_image};

void show(uint32_t index) { show_element(chain.root(), index); }
void hide(uint32_t index) { hide_element(chain.root(), index); }

// ---------------------------------------------------------------- mouse

int32_t SIM_CALL gpws_test_pressed(PIXPOINT*, uint32_t);
int32_t SIM_CALL gs_inhibit_pressed(PIXPOINT*, uint32_t);

// The two areas lie over the lamps: the test at the PULL UP origin, the inhibit at the BELOW G/S
// one. The test area alone has MOUSE_DOWN_REPEAT, because a held test depends on its handler being
// called again and again.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 34, 14}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, gpws_test_pressed),
    mouse_area({0, 26, 34, 14}, CURSOR_HAND, MOUSE_LEFTSINGLE, gs_inhibit_pressed),
    mouse_end(),
};

// ---------------------------------------------------------------- limits

constexpr uint8_t sim_sound_on = 1;         // S1 and S2 while sound is on
constexpr uint8_t sim_sound_muted = 2;      // S3 while muted
constexpr uint8_t sim_panel_unlit = 1;      // S4 while the panel draws without its lighting

// The blink counter runs from 0 to 40 and wraps, so one cycle is 41 frames.
constexpr uint16_t gpws_blink_last = 40;
constexpr uint8_t brightness_dim = 0;       // annunciator brightness switch
constexpr uint8_t brightness_bright = 1;
constexpr double gear_handle_down = 16383;
constexpr double gear_handle_up = 0;

// Ground proximity: radio height in metres, vertical speed in m/s x 256.
constexpr double mode_a_height = 305;
// In these units -5000 is about 19.5 m/s down and 50 about 0.2 m/s up. Mode A accepts -5000 itself
// and mode B needs less than that, so the two sink ranges meet without overlapping.
constexpr double mode_a_sink_limit = -5000;
constexpr double mode_a_climb_limit = 50;
constexpr double mode_b_height = 763;
constexpr double mode_b_sink = -5000;
constexpr double below_gs_needle = -55;
constexpr double below_gs_min_height = 20;
constexpr double below_gs_max_height = 305;

struct Band {
    // Both ends are included: the band {1, 10} is lit on frames 1 and 10 and dark on 11.
    uint16_t first, last;
};
// Values of gpws_blink at which a warning PULL UP is lit.
constexpr Band pull_up_blink_bands[] = {{1, 10}, {21, 28}};
constexpr uint16_t pull_up_voice_blink = 1;
// Frames of the held test at which PULL UP lights, and those that start its voice.
constexpr Band pull_up_test_bands[] = {{51, 59}, {71, 79}, {91, 99}, {111, 119}, {131, 139}, {151, 159}, {171, 179}};
// Voices start with every second test band, 40 frames apart; the bands at 71, 111 and 151 light
// without starting one.
constexpr uint16_t pull_up_test_voices[] = {51, 91, 131, 171};
// Both bounds are exclusive, so the test lights frames 4 to 24. The lower one must not drop below
// 2, since the test counter idles through 0, 1 and 2 with the button released.
constexpr uint16_t below_gs_test_after = 3;
constexpr uint16_t below_gs_test_before = 25;
constexpr uint16_t below_gs_test_voice = 5;

constexpr uint16_t trim_arm_full = 64;
constexpr uint16_t trim_phases = 3;
constexpr uint16_t trim_phase_a = 0;
constexpr uint16_t trim_phase_b = 2;
constexpr uint8_t trim_wheel_motion_frames = 6;
constexpr double trim_step = 0.002;         // a trim change beyond this is a long run

constexpr double smoke_thrust = 7000;       // pounds
constexpr double smoke_ceiling = 10000;     // feet

constexpr double dh_window = 10;            // feet below the decision height
constexpr double app_min_above = 90;        // feet above it, for the approaching call
constexpr double app_min_window_top = 100;

constexpr double eighty_knots_speed = 80;
constexpr double v1_call_margin = 5;        // the V1 call comes this many knots early
constexpr double takeoff_calls_rearm_speed = 50;

constexpr double takeoff_thrust = 5300;     // engine 1 above this is a takeoff
constexpr double takeoff_flaps_min = 409;
constexpr double takeoff_flaps_max = 10240;
constexpr double takeoff_spoilers_max = 250;
constexpr double takeoff_trim_min = -0.2441;
constexpr double takeoff_trim_max = 0.06789;

constexpr double horn_throttle = 2000;
constexpr double horn_spoilers = 5;
constexpr double horn_flaps_landing = 10240;

constexpr double park_brake_set_value = 32767;

constexpr int32_t reverse_phases = 5;
constexpr int32_t reverse_phase_a = 2;
constexpr int32_t reverse_phase_b = 4;

constexpr uint32_t surge_cycle_last = 180;
constexpr double surge_ground_speed = 20;
constexpr double surge_reverse_thrust = -4500;
constexpr double surge_stall_thrust = 8000;
constexpr uint32_t stall1_frames[] = {10, 30, 50, 80};
constexpr uint32_t stall2_frames[] = {20, 40, 55};

constexpr uint8_t fire_bell_ringing = 2;

constexpr uint8_t sign_off = 0;
constexpr uint8_t sign_auto = 1;
constexpr uint8_t sign_on = 2;

constexpr uint8_t wiper_park = 0;
constexpr uint8_t wiper_off = 1;
constexpr Sound wiper_speeds[] = {wipers_1, wipers_2, wipers_3, wipers_4};

// With the button released the hold counter steps 16, 17, 18 and returns to 16. A press sets it to
// 0, which gives 18 counting frames before the test counter is cleared; a repeated press within
// that time keeps the test running.
constexpr uint16_t gpws_test_hold_released = 18;
constexpr uint16_t gpws_test_hold_restart = 16;
// The cap lies beyond 179, the end of the last test band, so a very long hold parks the counter
// where no test lamp is lit instead of letting it grow.
constexpr uint16_t gpws_test_frames_max = 1000;

// ---------------------------------------------------------------- simulator variables

MODULE_VAR radio_height = {RADIO_HEIGHT};
MODULE_VAR vertical_speed = {VERTICAL_SPEED};
MODULE_VAR gear_handle = {GEAR_HANDLE_POSITION};
MODULE_VAR gs_needle = {NAV1_GSI_NEEDLE};
MODULE_VAR airspeed = {AIRSPEED_INDICATED};
MODULE_VAR on_ground = {ON_GROUND};
MODULE_VAR& elevator_trim = effects_elevator_trim;
MODULE_VAR thrust_1 = {ENG1_THRUST};
MODULE_VAR thrust_2 = {ENG2_THRUST};
MODULE_VAR throttle_1 = {THROTTLE1_LEVER};
MODULE_VAR throttle_2 = {THROTTLE2_LEVER};
MODULE_VAR flaps = {FLAPS_POSITION};
MODULE_VAR spoilers_left = {SPOILERS_LEFT_POSITION};
// Second binding of the variable behind spoilers_left: the gear horn reads this one, the takeoff
// configuration warning the other.
MODULE_VAR spoilers_left_horn = {SPOILERS_LEFT_POSITION};
MODULE_VAR spoilers_right = {SPOILERS_RIGHT_POSITION};
MODULE_VAR spoilers_armed = {SPOILERS_ARMED};
MODULE_VAR parking_brake = {PARKING_BRAKE_POSITION};
MODULE_VAR autopilot_master = {AUTOPILOT_MASTER};
MODULE_VAR smoke = {SMOKE_ENABLE};
MODULE_VAR altitude = {ALTITUDE};
MODULE_VAR n2_1 = {ENGINE1_N2};
MODULE_VAR n2_2 = {ENGINE2_N2};
MODULE_VAR stall_warning = {STALL_WARNING};
MODULE_VAR battery = {ELECTRICAL_MASTER_BATTERY};

// Looked up at the start of every frame; SPOILERS_ARMED, AUTOPILOT_MASTER and
// the N2s are read with the others and not used.
MODULE_VAR* const frame_vars[] = {
    &radio_height,  &vertical_speed, &gear_handle,   &gs_needle,          &airspeed,       &on_ground,
    &elevator_trim, &thrust_1,       &thrust_2,      &throttle_1,         &throttle_2,     &flaps,
    &spoilers_left, &spoilers_left_horn, &spoilers_right, &spoilers_armed, &parking_brake, &autopilot_master,
    &smoke,         &altitude,       &n2_1,          &n2_2,               &stall_warning,  &battery,
};

// Gives the value from the last lookup and does no lookup itself, so a variable missing from
// frame_vars would never refresh here.
double value(const MODULE_VAR& v) { return v.var_value.n; }

// ---------------------------------------------------------------- sounds

constexpr Sound loaded_sounds[] = {
    pull_up,        glideslope,   trim_up,        trim_down,      trim_short,   takeoff_config, horn,
    park_brake_set, park_brake_release, reverse_on, reverse_off, continuous_horn, air_cond_start,
    air_cond_run,   gear_up,      gear_down,      stall1,         stall2,       tone_400hz,     fire_bell,
    callout_2500,   callout_1000, callout_500,    callout_100,    callout_50,   callout_40,     callout_30,
    callout_20,     callout_10,   vee_one,        rotate,         eighty_knots, minimums,       app_min,
    chime,          wipers_park,  wipers_1,       wipers_2,       wipers_3,     wipers_4,
};

// ---------------------------------------------------------------- private state

struct Callout {
    Sound sound;
    double height_m;  // radio height it is called at
    int32_t done;     // called on this descent
};

// Each height lies somewhat above the nominal feet: 500 ft is 152.4 m but is called below 155, and
// 10 ft is 3.05 m but is called below 5.05.
Callout callouts[] = {
    {callout_2500, 764, 0}, {callout_1000, 310, 0}, {callout_500, 155, 0},  {callout_100, 32.5, 0},
    {callout_50, 17.25, 0}, {callout_40, 13.2, 0},  {callout_30, 11.15, 0}, {callout_20, 8.1, 0},
    {callout_10, 5.05, 0},
};

int32_t minimums_done = 0;
int32_t app_min_done = 0;
int32_t eighty_done = 0;
int32_t v1_done = 0;
int32_t vr_done = 0;
// Counts frames since install up to 64. The trim samples start at 0, so the first real reading
// looks like a trim change; trim_wheel_noise stays quiet until this count is full.
uint16_t trim_arm_frames = 0;
uint16_t trim_phase = 0;
double trim_sample_a = 0;
double trim_sample_b = 0;
double trim_delta = 0;
int32_t park_sample_toggle = 0;
int32_t park_sample_a = 0;
int32_t park_sample_b = 0;
int32_t gear_sample_toggle = 0;
int16_t gear_sample_a = 0;
int16_t gear_sample_b = 0;
int32_t reverse_phase = 0;
double reverse_sample_a = 0;
double reverse_sample_b = 0;
uint32_t surge_frames = 0;
int32_t belts_chimed = 0;
int32_t smoking_chimed = 0;
int32_t wipers_ran = 0;

// The simulator-internal references: they read 0 until service 14 binds them.
constexpr uint8_t unbound_state = 0;
// Pointing at a real zero byte instead of null lets frame() dereference these without a test.
// Zeros also give a defined result: sound disabled and panel_unlit false.
const uint8_t* sim_s1 = &unbound_state;
const uint8_t* sim_s2 = &unbound_state;
const uint8_t* sim_s3 = &unbound_state;
const uint8_t* sim_s4 = &unbound_state;

// ---------------------------------------------------------------- helpers

template <size_t N>
bool in_bands(const Band (&bands)[N], uint16_t v) {
    for (const Band& b : bands)
        if (v >= b.first && v <= b.last) return true;
    return false;
}

// T is deduced from both arguments, so the value must have exactly the list's element type:
// uint16_t for the test frames, uint32_t for the surge frames.
template <class T, size_t N>
bool listed(const T (&list)[N], T v) {
    for (const T& x : list)
        if (x == v) return true;
    return false;
}

// The lit image for the brightness switch: dim, bright, or (test position) as it is.
void light_for_brightness(uint32_t dim, uint32_t bright) {
    if (shared.annun_brightness == brightness_dim) {
        show(dim);
        hide(bright);
    } else if (shared.annun_brightness == brightness_bright) {
        show(bright);
        hide(dim);
    }
}

void bind_internal_state() {
    const InternalStateRefs refs = find_internal_state();
    // sound_on alone decides whether the search succeeded. The other references are then taken
    // unchecked, so find_internal_state must supply them whenever it supplies this one.
    if (!refs.sound_on) {
        sim_s1 = sim_s2 = sim_s3 = sim_s4 = &unbound_state;
        shared.sim_elevator_trim_raw = &unbound_trim;
        return;
    }
    sim_s1 = refs.sound_on;
    sim_s2 = refs.cockpit_sound_on;
    sim_s3 = refs.sound_mode;
    sim_s4 = refs.panel_lighting;
    shared.sim_elevator_trim_raw = refs.elevator_trim;
}

// A real warning takes precedence over the test, and the test over the lamp test. The warning
// blinks with gpws_blink and follows the brightness switch; the button test lights the bright
// image by its own frame bands.
void pull_up_warning() {
    const double height = value(radio_height), vs = value(vertical_speed);
    const bool mode_a =
        value(gear_handle) < gear_handle_down && height < mode_a_height && vs >= mode_a_sink_limit && vs < mode_a_climb_limit;
    // Mode B ignores the gear handle. At 500 m sinking at -6000 it warns even with the gear down,
    // while mode A needs the handle short of fully down and a height under 305 m.
    const bool mode_b = !mode_a && height < mode_b_height && vs < mode_b_sink;
    const uint16_t blink = shared.gpws_blink, test = shared.gpws_test_frames;
    if (mode_a || mode_b) {
        if (in_bands(pull_up_blink_bands, blink)) {
            light_for_brightness(pull_up_dim, pull_up_bright);
        } else {
            hide(pull_up_dim);
            hide(pull_up_bright);
        }
        // Blink value 1 comes once per 41-frame cycle, so a lasting warning starts the voice once
        // per cycle, as the lamp comes on.
        if (blink == pull_up_voice_blink && shared.sound_enabled) play_sound(pull_up, 0);
    } else if (!in_bands(pull_up_test_bands, test)) {
        // The voice is stopped on test frame 0 and not in every dark gap, so one started at frame
        // 51 can run on after its band ends at 59. With the button released the counter passes 0
        // every third frame, which ends a leftover voice soon after a warning clears.
        if (test == 0) stop_sound(pull_up);
        if (shared.annun_test) {
            show(pull_up_bright);
        } else {
            hide(pull_up_dim);
            hide(pull_up_bright);
        }
    } else {
        show(pull_up_bright);
        if (listed(pull_up_test_voices, test) && shared.sound_enabled) play_sound(pull_up, 0);
    }
}

void below_glideslope_warning() {
    const double height = value(radio_height);
    const uint16_t test = shared.gpws_test_frames;
    // All limits are strict. A needle at -60 at 100 m with the handle off its up stop warns; the
    // same needle at 20 m does not. The inhibit silences the real warning but not the test.
    const bool below = value(gs_needle) < below_gs_needle && height > below_gs_min_height &&
                       height < below_gs_max_height && value(gear_handle) > gear_handle_up && !shared.gs_inhibit;
    const bool testing = test > below_gs_test_after && test < below_gs_test_before;
    if (below || testing) {
        light_for_brightness(below_gs_dim, below_gs_bright);
        // The voice comes at blink 40, whereas PULL UP speaks at blink 1, so with both active they
        // start two frames apart. Test frame 5 adds one start soon after the button is pressed.
        if ((shared.gpws_blink == gpws_blink_last || test == below_gs_test_voice) && shared.sound_enabled)
            play_sound(glideslope, 0);
    } else {
        if (shared.annun_test) {
            show(below_gs_dim);
        } else {
            hide(below_gs_dim);
            hide(below_gs_bright);
        }
        stop_sound(glideslope);
    }
}

// Runs with sound off as well, because it also feeds shared.trim_wheel_motion and
// shared.out_of_trim_timer. The two samples are refreshed on phases 0 and 2; on phase 1 the
// comparison repeats with the old pair, so trim_delta holds over.
void sample_trim() {
    trim_phase = static_cast<uint16_t>((trim_phase + 1) % trim_phases);
    if (trim_phase == trim_phase_a) trim_sample_a = value(elevator_trim);
    if (trim_phase == trim_phase_b) trim_sample_b = value(elevator_trim);
    if (trim_sample_a == trim_sample_b) {
        trim_delta = 0;
    } else {
        shared.trim_wheel_motion = trim_wheel_motion_frames;
        trim_delta = trim_sample_b - trim_sample_a;
    }
    // While the elevator autopilot is engaged, a trim change larger than 0.002 restarts the
    // out-of-trim timer; a smaller one leaves it alone.
    if (shared.ap_elevator_engaged && (trim_delta < -trim_step || trim_delta > trim_step)) shared.out_of_trim_timer = 0;
}

// A key event goes out only when the smoke variable disagrees with the wanted state, so a steady
// state sends nothing. Exactly 7000 pounds or 10000 feet counts as smoke off.
void keep_smoke() {
    if (value(thrust_2) > smoke_thrust && value(altitude) < smoke_ceiling) {
        if (value(smoke) == 0) trigger_key_event(KEY_SMOKE_ON, 0);
    } else if (value(smoke) != 0) {
        trigger_key_event(KEY_SMOKE_OFF, 0);
    }
}

void radio_altitude_callouts() {
    const double height = value(radio_height);
    for (Callout& c : callouts) {
        if (value(vertical_speed) < 0 && height < c.height_m && !c.done) {
            play_sound(c.sound, 0);
            c.done = 1;
        }
        // Rearming needs the flaps fully up as well as height above the threshold, so a bounce or
        // a go-around with flaps still out does not repeat the call.
        if (height > c.height_m && value(flaps) == 0) c.done = 0;
    }
}

void minimums_callouts() {
    const double dh = shared.dh_setting, ra = shared.radio_alt_ft;
    // A decision height of 0 turns both calls off.
    const bool descending = dh != 0 && value(vertical_speed) < 0;
    // With a decision height of 200, this call comes between 190 and 200 feet and the approaching
    // call between 290 and 300, bounds excluded.
    if (descending && !minimums_done && ra > dh - dh_window && ra < dh) {
        play_sound(minimums, 0);
        minimums_done = 1;
    }
    if (descending && !app_min_done && ra > dh + app_min_above && ra < dh + app_min_window_top) {
        play_sound(app_min, 0);
        app_min_done = 1;
    }
    if (shared.below_dh == 0) minimums_done = app_min_done = 0;
}

// The call is marked done even when the aircraft is airborne and nothing plays. A speed first
// reached in flight is thus used up and is not announced after touchdown.
void takeoff_call(bool reached, int32_t& done, Sound sound) {
    if (!reached || done) return;
    if (value(on_ground) != 0) play_sound(sound, 0);
    done = 1;
}

void takeoff_callouts() {
    const double ias = value(airspeed);
    takeoff_call(ias > eighty_knots_speed, eighty_done, eighty_knots);
    takeoff_call(ias > shared.speed_bugs[0] - v1_call_margin, v1_done, vee_one);
    takeoff_call(ias > shared.speed_bugs[1], vr_done, rotate);
    // Rearming waits for less than 50 knots, so slowing through the call speeds on the landing
    // roll stays quiet and the next takeoff gets its calls again.
    if (ias < takeoff_calls_rearm_speed) eighty_done = v1_done = vr_done = 0;
}

// Uses the trim_delta that sample_trim left earlier in the same frame. The size picks the sound:
// -0.003 gives trim_down, 0.003 trim_up, and 0.001 or exactly 0.002 trim_short.
void trim_wheel_noise() {
    if (trim_delta == 0 || shared.ap_elevator_engaged || shared.ap_aileron_engaged || trim_arm_frames != trim_arm_full ||
        shared.stab_trim_cutout != 0)
        return;
    if (trim_delta < -trim_step)
        play_sound(trim_down, 0);
    else if (trim_delta > trim_step)
        play_sound(trim_up, 0);
    else
        play_sound(trim_short, 0);
}

void takeoff_config_warning() {
    const double f = value(flaps), trim = value(elevator_trim);
    // One setting out of range is enough to warn. Lower limits are included and upper ones are
    // not: flaps at 409 pass, flaps at 10240 do not.
    const bool configured = f >= takeoff_flaps_min && f < takeoff_flaps_max && value(spoilers_left) < takeoff_spoilers_max &&
                            trim >= takeoff_trim_min && trim < takeoff_trim_max;
    if (value(on_ground) == 0 || value(thrust_1) <= takeoff_thrust || value(throttle_1) == 0 || configured)
        sound_stop(sounds[takeoff_config].sound_id);
    else
        play_sound(takeoff_config, 0);
}

void gear_horn() {
    const double f = value(flaps), gear = value(gear_handle);
    const bool airborne = value(on_ground) == 0;
    const bool throttle_back = value(throttle_1) < horn_throttle || value(throttle_2) < horn_throttle;
    const bool landing_without_gear = throttle_back && f > 0 && shared.gear_horn_armed && gear == gear_handle_up && airborne;
    const bool speed_brakes_with_flaps =
        value(spoilers_left_horn) > horn_spoilers && value(spoilers_right) > horn_spoilers && f > 0 && airborne;
    // This case looks at neither the throttles, the ground state nor gear_horn_armed, so clearing
    // that flag cannot silence it; raising the flaps to 10240 or less, or moving the handle off
    // its up stop, does.
    const bool landing_flaps_without_gear = f > horn_flaps_landing && gear == gear_handle_up;
    if (landing_without_gear || speed_brakes_with_flaps || landing_flaps_without_gear)
        play_sound(continuous_horn, 1);
    else
        stop_sound(continuous_horn);
    // Rearming comes after the horn decision, so it takes effect on the next frame. This code only
    // sets the flag. Flaps up, the handle off its up stop or thrust lever 1 at 2000 or more brings
    // the horn back into use.
    if ((!shared.gear_horn_armed && gear > gear_handle_up) || f == 0 || value(throttle_1) >= horn_throttle)
        shared.gear_horn_armed = 1;
}

void parking_brake_noise() {
    // The toggle writes the two slots in turn, so after each write they hold this frame's position
    // and the previous one, and any difference means the brake has just moved.
    park_sample_toggle = !park_sample_toggle;
    (park_sample_toggle ? park_sample_b : park_sample_a) = static_cast<int32_t>(value(parking_brake));
    if (park_sample_a == park_sample_b) return;
    if (value(parking_brake) > 0) play_sound(park_brake_set, 0);
    if (value(parking_brake) < park_brake_set_value) play_sound(park_brake_release, 0);
}

// The lever is sampled on phases 2 and 4 of a five-frame cycle, and only while both engines show
// thrust; otherwise the old samples stay.
void reverser_noise() {
    reverse_phase = (reverse_phase + 1) % reverse_phases;
    if (value(thrust_1) != 0 && value(thrust_2) != 0) {
        if (reverse_phase == reverse_phase_a) reverse_sample_a = value(throttle_2);
        if (reverse_phase == reverse_phase_b) reverse_sample_b = value(throttle_2);
    }
    if (reverse_sample_a == reverse_sample_b || value(on_ground) == 0) return;
    const double lever = value(throttle_2);
    // Below 0 the lever is in reverse. Going from 0 to -3000, one sample still reads 0 while the
    // other reads -3000, so reverse_on plays until the second sample catches up. The return sound
    // needs the lever at exactly 0.
    if ((reverse_sample_a >= 0 || reverse_sample_b >= 0) && lever < 0) play_sound(reverse_on, 0);
    if ((reverse_sample_a < 0 || reverse_sample_b < 0) && lever == 0) play_sound(reverse_off, 0);
}

// One sound per handle movement: gear_down when the handle now reads down, else gear_up.
void gear_handle_noise() {
    // Alternating slots as for the parking brake: the pair holds this frame's handle position and
    // the last one. The range up to 16383 fits in int16_t.
    gear_sample_toggle = !gear_sample_toggle;
    (gear_sample_toggle ? gear_sample_b : gear_sample_a) = static_cast<int16_t>(value(gear_handle));
    if (gear_sample_a == gear_sample_b) return;
    play_sound(value(gear_handle) > gear_handle_up ? gear_down : gear_up, 0);
}

void compressor_surge() {
    const double t1 = value(thrust_1), t2 = value(thrust_2);
    const bool reverse_at_standstill = value(on_ground) != 0 && value(airspeed) < surge_ground_speed &&
                                       (t1 < surge_reverse_thrust || t2 < surge_reverse_thrust);
    const bool stalled_at_power = value(on_ground) == 0 && value(stall_warning) != 0 &&
                                  (t1 > surge_stall_thrust || t2 > surge_stall_thrust);
    // While either condition lasts the counter runs 1 to 180, passes 0 and repeats. Otherwise it
    // is held at 0, which is in neither frame list, so a new surge first bangs on its tenth frame.
    if (reverse_at_standstill || stalled_at_power)
        surge_frames = surge_frames < surge_cycle_last ? surge_frames + 1 : 0;
    else
        surge_frames = 0;
    if (listed(stall1_frames, surge_frames)) play_sound(stall1, 0);
    if (listed(stall2_frames, surge_frames)) play_sound(stall2, 0);
}

// The flag records the sign state last announced, so the chime plays on a change and not on every
// frame the state holds.
void chime_to(bool on, int32_t& chimed) {
    if (on == static_cast<bool>(chimed)) return;
    play_sound(chime, 0);
    chimed = on;
}

// Off chimes once if the sign was on, on chimes once, auto follows its condition.
void sign_chime(uint8_t sign_switch, bool auto_on, bool auto_off, int32_t& chimed) {
    if (sign_switch == sign_off) chime_to(false, chimed);
    // In auto, a condition that is neither on nor off leaves the sign as it was. The smoking sign
    // relies on this: a gear handle between 0 and 16383 satisfies neither test, so there is no
    // chime until it reaches an end.
    if (sign_switch == sign_auto && auto_on) chime_to(true, chimed);
    if (sign_switch == sign_auto && auto_off) chime_to(false, chimed);
    if (sign_switch == sign_on) chime_to(true, chimed);
}

void wipers() {
    const uint8_t w = shared.wiper_switch;
    if (w > wiper_off) wipers_ran = 1;
    if (w == wiper_park || w == wiper_off) {
        for (Sound s : wiper_speeds) stop_sound(s);
        // Park plays its sound once, and only if a wiper speed was selected since the last time.
        // Passing through off keeps wipers_ran set, so going from a speed to off to park still
        // plays it.
        if (w == wiper_park && wipers_ran) {
            play_sound(wipers_park, 0);
            wipers_ran = 0;
        }
        return;
    }
    // Switch values 2 to 5 map to indexes 0 to 3. Park and off have already returned, so the
    // unsigned subtraction cannot wrap here.
    const uint32_t speed = w - wiper_off - 1u;
    // A switch value above 5 has no sound; returning here leaves the wiper sounds as they were and
    // avoids reading past the array.
    if (speed >= std::size(wiper_speeds)) return;
    for (uint32_t i = 0; i < std::size(wiper_speeds); ++i)
        if (i != speed) stop_sound(wiper_speeds[i]);
    play_sound(wiper_speeds[speed], 1);
}

void aircraft_sounds() {
    radio_altitude_callouts();
    minimums_callouts();
    takeoff_callouts();
    trim_wheel_noise();
    takeoff_config_warning();
    gear_horn();
    parking_brake_noise();
    reverser_noise();
    gear_handle_noise();
    compressor_surge();
    const bool battery_on = value(battery) != 0;
    if (battery_on)
        play_sound(tone_400hz, 1);
    else
        stop_sound(tone_400hz);
    if (battery_on && shared.fire_bell_state == fire_bell_ringing)
        play_sound(fire_bell, 1);
    else
        stop_sound(fire_bell);
    sign_chime(shared.belts_sign_switch, value(flaps) > 0, value(flaps) == 0, belts_chimed);
    sign_chime(shared.smoking_sign_switch, value(gear_handle) == gear_handle_down, value(gear_handle) == gear_handle_up,
               smoking_chimed);
    wipers();
}

// ---------------------------------------------------------------- services

void install() {
    load_sounds(loaded_sounds);
    trim_arm_frames = 0;
}

void frame() {
    // Must come first: everything below reads these values through value().
    for (MODULE_VAR* v : frame_vars) lookup_var(v);
    // All three conditions are needed. With the references unbound the first holds, but the other
    // two read 0 and keep sound off.
    shared.sound_enabled = *sim_s3 != sim_sound_muted && *sim_s1 == sim_sound_on && *sim_s2 == sim_sound_on;
    shared.panel_unlit = *sim_s4 == sim_panel_unlit;
    shared.gpws_blink = shared.gpws_blink < gpws_blink_last ? shared.gpws_blink + 1 : 0;

    pull_up_warning();
    below_glideslope_warning();
    // Cleared after the glideslope check, so the inhibit still counts on this frame. It lasts
    // through descent and level flight and ends with the first climbing frame.
    if (value(vertical_speed) > 0) shared.gs_inhibit = 0;
    if (trim_arm_frames < trim_arm_full) ++trim_arm_frames;
    sample_trim();
    keep_smoke();

    if (shared.sound_enabled)
        aircraft_sounds();
    else
        stop_sound(tone_400hz);

    // Advancing the test at the end means the warnings above see the count left by the previous
    // frame. A single click reaches 18 to 20 test frames, enough for the BELOW G/S test; PULL UP
    // starts at 51 and needs the button held.
    if (shared.gpws_test_hold < gpws_test_hold_released) {
        ++shared.gpws_test_hold;
        if (shared.gpws_test_frames < gpws_test_frames_max) ++shared.gpws_test_frames;
    } else {
        shared.gpws_test_frames = 0;
        shared.gpws_test_hold = gpws_test_hold_restart;
    }
}

// The tone is released a second time, as it always has been; the library ignores it.
void kill() {
    unload_sounds(loaded_sounds);
    unload_sound(tone_400hz);
}

void SIM_CALL effects_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL: install(); break;
        case PANEL_SERVICE_PRE_DRAW: frame(); break;
        case PANEL_SERVICE_PRE_KILL: kill(); break;
        case PANEL_SERVICE_CONNECT_TO_WINDOW: bind_internal_state(); break;
        // No more frames may come to stop the looping tone once the panel is closed, so it is
        // stopped here.
        case PANEL_SERVICE_PANEL_CLOSE: stop_sound(tone_400hz); break;
        default: break;
    }
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL gpws_test_pressed(PIXPOINT*, uint32_t) {
    // Restarts the hold count and leaves gpws_test_frames alone, so repeated calls while the
    // button is held extend the running test instead of starting it over.
    shared.gpws_test_hold = 0;
    return 0;
}

int32_t SIM_CALL gs_inhibit_pressed(PIXPOINT*, uint32_t) {
    shared.gs_inhibit = 1;
    return 0;
}

}  // namespace

GAUGEHDR effects_gauge = gauge_header<chain>("effects", mouse, effects_callback);

}  // namespace vexal
