// The attitude director: attitude ball and bank pointer, flight director
// command bars with their steering laws and capture latches, rising runway,
// glideslope pointer, inclinometer, four warning flags, decision-height lamp
// and test button. The gyro erects slowly with power and tumbles without it.
#include <algorithm>

#include "vexal/flight/instrument.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t rising_runway = 6;
// These numbers are positions in the `chain` list below, counted from 0 at the background. Adding
// or moving an element there shifts them, and the wrong picture would then be shown or hidden.
constexpr uint32_t runway_flag = 7;
constexpr uint32_t glideslope_flag = 9;
constexpr uint32_t gyro_flag = 10;
constexpr uint32_t computer_flag_image = 11;
constexpr uint32_t dh_lamp_dim = 13;
constexpr uint32_t dh_lamp_bright = 14;

// Declared ahead because the element initialisers name these callbacks, while their bodies need
// constants and state defined further down.
double SIM_CALL ball_pitch_value(ELEMENT_SPRITE*);
double SIM_CALL ball_bank_value(ELEMENT_SPRITE*);
double SIM_CALL bank_needle_value(ELEMENT_NEEDLE*);
double SIM_CALL pitch_bar_value(ELEMENT_SPRITE*);
double SIM_CALL roll_bar_value(ELEMENT_SPRITE*);
double SIM_CALL runway_lateral_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL runway_height_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL gs_pointer_value(ELEMENT_MOVING_IMAGE*);
int32_t SIM_CALL test_button(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Electrical panel failure zeroes (Z) or freezes (F) the value.
constexpr FAILURE_RECORD failure_z[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO}, {FAIL_NONE, 0}};
constexpr FAILURE_RECORD failure_f[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE}, {FAIL_NONE, 0}};

constexpr uint32_t background_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t moving_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t overlay_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// The ball and the command bars share this window and centre, so the bars keep their place
// relative to the ball.
constexpr PIXPOINT ball_window = {74, 58};
constexpr PIXPOINT ball_centre = {221, 208};
constexpr double ball_pitch_scale = 4.8;  // pixels per degree
// Pixels per degree, as for the ball: the parked bar position of 44 degrees comes to 220 pixels.
constexpr double bar_pitch_scale = 5.0;
constexpr double rotation_scale = -1.0;
constexpr double turn_ball_scale = 0.4;

ELEMENT_STATIC_IMAGE background = static_image(4160, {0, 0}, background_flags);
ELEMENT_SPRITE ball = sprite(4161, ball_window, moving_flags, ball_centre, {1.2, 1.6}, {},
                             {.value = ball_pitch_value, .scale = ball_pitch_scale},
                             {.value = ball_bank_value, .scale = rotation_scale}, failure_z);
ELEMENT_NEEDLE sky_arc = needle(4164, {123, 152}, ball_centre, moving_flags, {.value = bank_needle_value}, {},
                                0, failure_z);
// Frozen rather than zeroed on a panel failure, unlike the ball behind it. The rotation names
// ATTITUDE_BANK as its source because roll_bar_value reads the bank from this element, not from
// the `bank` variable.
ELEMENT_SPRITE command_bars_sprite =
    sprite(4177, ball_window, moving_flags, ball_centre, {1.5, 1.5}, {},
           {.value = pitch_bar_value, .scale = bar_pitch_scale},
           {.source = ATTITUDE_BANK, .value = roll_bar_value, .scale = rotation_scale}, failure_f);
ELEMENT_NEEDLE bank_index = needle(4179, {14, 149}, ball_centre, moving_flags, {.value = bank_needle_value}, {},
                                   0, failure_z);
ELEMENT_STATIC_IMAGE bezel = static_image(4163, {0, 0}, background_flags);
// The callbacks keep their results inside these ranges at the sides and the top: lateral within 60
// either way, height at most 200 feet.
ELEMENT_MOVING_IMAGE runway =
    moving_image(4170, {119, 228}, overlay_flags,
                 {.source = NAV1_CDI_NEEDLE, .value = runway_lateral_value, .from = 70, .to = -70},
                 {.source = RADIO_HEIGHT, .value = runway_height_value, .from = 200, .to = 0}, failure_z);
ELEMENT_STATIC_IMAGE runway_flag_image = static_image(4172, {198, 291}, overlay_flags);
ELEMENT_MOVING_IMAGE gs_pointer_image =
    moving_image(4167, {39, 135}, overlay_flags, {},
                 {.source = NAV1_GSI_NEEDLE, .value = gs_pointer_value, .from = 140, .to = -140}, failure_z);
ELEMENT_STATIC_IMAGE glideslope_flag_image = static_image(4169, {43, 138}, overlay_flags);
ELEMENT_STATIC_IMAGE gyro_flag_image = static_image(4165, {75, 186}, overlay_flags);
ELEMENT_STATIC_IMAGE computer_flag_picture = static_image(4176, {334, 187}, overlay_flags);
// Filled in field by field; the slider takes the turn ball position straight from its source
// variable, scaled by 0.4, with no callback.
ELEMENT_SLIDER inclinometer = [] {
    ELEMENT_SLIDER s{};
    s.header = element_header(ELEMENT_TYPE_SLIDER, 4166, {213, 390}, IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY);
    s.x.source_var.id = TURN_BALL_POSITION;
    s.x.scale = turn_ball_scale;
    s.x.active = 1;
    return s;
}();
ELEMENT_STATIC_IMAGE dh_dim = static_image(4180, {394, 45}, overlay_flags);
ELEMENT_STATIC_IMAGE dh_bright = static_image(4181, {394, 45}, overlay_flags);

// The order fixes the element indices: runway is 6, its flag 7, the dim and bright decision-height
// lamps 13 and 14. Keep it in step with the index constants at the top.
ElementChain chain{
    background,
    ball,
    sky_arc,
    command_bars_sprite,
    bank_index,
    bezel,
    runway,
    runway_flag_image,
    gs_pointer_image,
    glideslope_flag_image,
    gyro_flag_image,
    computer_flag_picture,
    inclinometer,
    dh_dim,
    dh_bright,
};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 360, 59, 59}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, test_button),
    mouse_end(),
};

// ---------------------------------------------------------------- state

double gyro_tumble = 0.0;  // gyro error, degrees: 0 erect, 90 tumbled
// Rebuilt by adi_frame from the aircraft's pitch and gyro_tumble, so a value written elsewhere
// lasts only until the next frame.
double shown_pitch = 0.0;  // pitch that drives the ball, degrees
double fd_pitch_target = 0.0;  // commanded pitch bar position, degrees
double fd_pitch_bar = 0.0;  // pitch bar as drawn, degrees
double fd_roll_bar = 0.0;  // roll bar angle as drawn, degrees
// Written by pitch_bar_value and turned into the visible flag by adi_frame.
int32_t computer_flag = 0;  // the pitch bar lags its target by more than 3 degrees
double gs_pointer = 0.0;  // glideslope pointer, needle units
double runway_lateral = 0.0;  // rising runway lateral position, needle units
double runway_height = 0.0;  // rising runway height, feet

MODULE_VAR pitch{.id = ATTITUDE_PITCH};
MODULE_VAR bank{.id = ATTITUDE_BANK};
MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};
MODULE_VAR battery{.id = ELECTRICAL_MASTER_BATTERY};
MODULE_VAR receiver_power{.id = NAV_RECEIVER_POWER};
MODULE_VAR has_localizer{.id = NAV1_HAS_LOCALIZER};
MODULE_VAR has_glideslope{.id = NAV1_HAS_GLIDESLOPE};
MODULE_VAR signal{.id = NAV1_SIGNAL};
MODULE_VAR cdi_needle{.id = NAV1_CDI_NEEDLE};
MODULE_VAR gsi_needle{.id = NAV1_GSI_NEEDLE};
MODULE_VAR obs{.id = NAV1_OBS};
MODULE_VAR heading{.id = PLANE_HEADING};
MODULE_VAR heading_bug{.id = HEADING_BUG};
MODULE_VAR gps_drives_nav1{.id = GPS_DRIVES_NAV1};
MODULE_VAR radio_height{.id = RADIO_HEIGHT};
MODULE_VAR airspeed{.id = AIRSPEED_INDICATED};
MODULE_VAR vertical_speed{.id = VERTICAL_SPEED};
MODULE_VAR altitude{.id = ALTITUDE};
MODULE_VAR turn_ball{.id = TURN_BALL_POSITION};

// Looked up together at the start of adi_frame. The battery is left out because it is read just
// once, at install.
MODULE_VAR* const frame_vars[] = {
    &pitch,      &bank,    &main_bus_power, &receiver_power, &has_localizer,   &has_glideslope, &signal,
    &cdi_needle, &gsi_needle, &obs,         &heading,        &heading_bug,     &gps_drives_nav1, &radio_height,
    &airspeed,   &vertical_speed, &altitude, &turn_ball,
};

// Reads what the last lookup_var left in the variable and does no lookup itself, so a variable
// must be in frame_vars to stay current.
double value(const MODULE_VAR& v) { return finite_or_zero(v.var_value.n); }
// Not exact opposites: a negative bus value would count as neither powered nor unpowered.
bool powered() { return value(main_bus_power) > 0; }
bool unpowered() { return value(main_bus_power) == 0; }
bool localizer_received() { return value(has_localizer) == 1.0 && value(receiver_power) != 0; }

// A press sets the count to 0 and adi_frame raises it before testing, so the gyro flag sees 1 to
// 17 and stays up for 17 frames after the last press.
constexpr uint16_t test_picture_frames = 18;
bool testing() { return shared.adi_test_frames < test_picture_frames; }

// Frames of the NAV head's deviation test buttons during which the pointers
// are driven to their test positions.
constexpr uint8_t nav_test_frames = 16;
// The two timers belong to the shared state; this gauge reads them and does not advance them.
bool up_left_test() { return shared.nav1_up_left_test_timer < nav_test_frames; }
bool down_right_test() { return shared.nav1_down_right_test_timer < nav_test_frames; }

// ---------------------------------------------------------------- per frame

constexpr uint8_t dh_lamp_bus_volts = 23;  // the lamp circuit counts as powered above this
// From erect to tumbled takes 90 / 0.5 = 180 frames without power, and erecting again takes as
// many with it.
constexpr double tumble_rate = 0.5;  // degrees a frame
constexpr double tumbled = 90.0;
constexpr double pitch_stop = -90.0;
// Also serves as a marker: roll_bar_value compares the pitch target with this exact value to tell
// that the bars are parked.
constexpr double bar_parked = 44.0;  // the command bars out of view

void show_if(uint32_t index, bool shown) { show_element_if(chain.root(), index, shown); }

// Below decision height with enough bus voltage, the brightness switch picks the picture.
// Otherwise the annunciator test alone lights the bright one, whatever the bus voltage, and
// without a test both are hidden.
void show_dh_lamp() {
    const bool lamp_powered = either_bus_above(dh_lamp_bus_volts);
    if (lamp_powered && shared.below_dh) {
        // At the test position of the switch without a test, the lamp keeps what it showed.
        if (shared.annun_brightness == brightness_dim) {
            show_element(chain.root(), dh_lamp_dim);
            hide_element(chain.root(), dh_lamp_bright);
        }
        // Comes after the dim case so that a running test wins: with the switch at dim, the dim
        // picture is shown first and then replaced by the bright one.
        if (shared.annun_brightness == brightness_bright || shared.annun_test) {
            show_element(chain.root(), dh_lamp_bright);
            hide_element(chain.root(), dh_lamp_dim);
        }
    } else if (shared.annun_test) {
        show_element(chain.root(), dh_lamp_bright);
        hide_element(chain.root(), dh_lamp_dim);
    } else {
        hide_element(chain.root(), dh_lamp_dim);
        hide_element(chain.root(), dh_lamp_bright);
    }
}

void adi_frame() {
    // Must come first: the power checks, the gyro and the flags below, and the element callbacks
    // through value(), work on these readings.
    for (MODULE_VAR* v : frame_vars) lookup_var(v);
    if (testing()) ++shared.adi_test_frames;
    show_dh_lamp();

    // Moves half a degree a frame and stops at 0 and 90. A short power loss therefore leaves a
    // partial error: 20 frames without power give 10 degrees, which take 20 powered frames to
    // remove.
    gyro_tumble = unpowered() ? std::min(tumbled, gyro_tumble + tumble_rate) : std::max(0.0, gyro_tumble - tumble_rate);
    show_if(gyro_flag, gyro_tumble > 0 || testing());

    // Recomputed on every frame: holding it while only bus 2 has power would
    // freeze the ball, and the tumble has to reach the ball with no power.
    shown_pitch = value(pitch) - gyro_tumble;
    // Keeps the tumbled ball from rolling past straight down: pitch -20 with a tumble of 80 would
    // give -100 and is held at -90. An erect gyro is not limited.
    if (gyro_tumble > 0 && shown_pitch <= pitch_stop) shown_pitch = pitch_stop;

    // Up when NAV 1 is on an ILS but its localizer is not received; with no ILS tuned the flag
    // stays hidden.
    show_if(glideslope_flag, !(shared.nav1_is_ils == 0 || localizer_received()));
    // The rising runway and its flag appear only for an ILS that NAV 1 itself drives, not while
    // the GPS drives it.
    const bool nav_drives = shared.nav1_is_ils != 0 && value(gps_drives_nav1) == 0;
    show_if(runway_flag, nav_drives && value(signal) == 0);
    show_if(rising_runway, nav_drives);
    show_if(computer_flag_image, computer_flag != 0);
}

// ---------------------------------------------------------------- callback

constexpr Sound adi_sounds[] = {command_bars, rotary_click};

// With the battery off at install, the gyro starts fully tumbled and needs 180 powered frames to
// erect. Bar and target are parked together, so the bar starts out of view with no lag between
// them.
void SIM_CALL adi_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            lookup_var(&battery);
            if (value(battery) == 0) {
                gyro_tumble = tumbled;
                shown_pitch = tumbled;
                fd_pitch_target = fd_pitch_bar = bar_parked;
            }
            load_sounds(adi_sounds);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            adi_frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            unload_sounds(adi_sounds);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- ball and bank

constexpr double test_pitch = -5.0;
constexpr double test_bank = -15.0;

// The test picture needs power; without it the ball keeps showing the tumbling pitch even while
// the test counter runs.
double SIM_CALL ball_pitch_value(ELEMENT_SPRITE*) { return testing() && powered() ? test_pitch : shown_pitch; }

// The ball, the sky arc and the bank index all take their bank from here, so they turn together.
// Loss of power comes first and levels them, test or not.
double bank_display() {
    if (unpowered()) return 0.0;
    return testing() ? test_bank : value(bank);
}

double SIM_CALL ball_bank_value(ELEMENT_SPRITE*) { return bank_display(); }
double SIM_CALL bank_needle_value(ELEMENT_NEEDLE*) { return bank_display(); }

// ---------------------------------------------------------------- rising runway and glideslope pointer

constexpr double gs_out_of_view = -140.0;
constexpr double gs_test_deflection = 50.0;
constexpr double runway_test_deflection = 60.0;
constexpr double runway_travel = 60.0;
constexpr double feet_per_metre = 3.28084;
constexpr double runway_top = 200.0;  // feet

// A missing localizer outranks the deviation tests, so the test buttons move this pointer only
// while a localizer is received. The position is kept in gs_pointer between calls because
// slew_pointer works from it.
double SIM_CALL gs_pointer_value(ELEMENT_MOVING_IMAGE* m) {
    double target = finite_or_zero(m->y.source_var.var_value.n);
    if (!localizer_received())
        target = gs_out_of_view;
    else if (up_left_test())
        target = -gs_test_deflection;
    else if (down_right_test())
        target = gs_test_deflection;
    slew_pointer(gs_pointer, target);
    return gs_pointer;
}

// Unlike the glideslope pointer, the tests here need no localizer. Without a glideslope the runway
// is sent to the centre.
double SIM_CALL runway_lateral_value(ELEMENT_MOVING_IMAGE* m) {
    double target = finite_or_zero(m->x.source_var.var_value.n);
    if (up_left_test())
        target = -runway_test_deflection;
    else if (down_right_test())
        target = runway_test_deflection;
    else if (value(has_glideslope) == 0)
        target = 0.0;
    slew_pointer(runway_lateral, target);
    // The stored position itself is limited, not just the returned one, so a needle beyond 60
    // builds up no excess that would delay the way back.
    runway_lateral = std::clamp(runway_lateral, -runway_travel, runway_travel);
    return runway_lateral;
}

// The source is in metres: 30.48 gives 100 feet, while 100 gives 328 and is cut to 200. When the
// glideslope is lost, the last height is held.
double SIM_CALL runway_height_value(ELEMENT_MOVING_IMAGE* m) {
    if (value(has_glideslope) != 0) runway_height = finite_or_zero(m->y.source_var.var_value.n) * feet_per_metre;
    runway_height = std::min(runway_height, runway_top);
    return runway_height;
}

// ---------------------------------------------------------------- pitch bar

enum FdMode : uint16_t {
    // Tied to shared.fd_go_around: pitch_bar_value switches an approach mode to this one when that
    // is set, and sets it when it finds this mode.
    mode_go_around = 0,
    mode_off = 1,
    mode_heading = 2,
    // Captures the beam like the approach modes but never the glideslope, and is not taken over by
    // a go-around.
    mode_vor_loc = 3,
    mode_auto_approach = 4,
    mode_manual_glideslope = 5,
    mode_back_beam = 6,
};

constexpr double go_around_pitch_up = 10.0;
constexpr double capture_needle_low = -5.0;  // automatic approach captures within these
constexpr double capture_needle_high = 1.0;

// Gains of the glideslope law in pitch_command. With the final gain of 0.008 and the limits -5 and
// 7, the command follows the law for sums from -875 to 625 and is flat beyond.
constexpr double gs_airspeed_gain = 5.0;
constexpr double gs_vertical_speed_gain = 0.768;
constexpr double gs_needle_gain = 10.0;
constexpr double gs_law_gain = 0.008;
constexpr double gs_command_min = -5.0;
constexpr double gs_command_max = 7.0;

constexpr double alt_hold_gain = 0.06;
constexpr double alt_hold_vs_gain = 0.005;
constexpr double alt_hold_min = -5.0;
constexpr double alt_hold_max = 10.0;

constexpr double bar_fast_from = 4.0;  // degrees off the target
constexpr double bar_fast_step = 2.0;
constexpr double bar_slow_from = 0.2;
constexpr double bar_slow_step = 0.2;
constexpr double computer_flag_lag = 3.0;

bool approach_mode(uint16_t mode) {
    return mode == mode_auto_approach || mode == mode_manual_glideslope || mode == mode_back_beam;
}

// A one-way latch: nothing in this gauge clears fd_gs_captured. Manual glideslope mode captures as
// soon as the signals are there, automatic approach only with the needle strictly between -5 and
// 1.
void capture_glideslope() {
    if (shared.fd_gs_captured || value(has_localizer) != 1.0 || !(value(receiver_power) > 0) ||
        value(has_glideslope) == 0)
        return;
    const double needle = value(gsi_needle);
    if (shared.fd_mode == mode_manual_glideslope ||
        (shared.fd_mode == mode_auto_approach && needle > capture_needle_low && needle < capture_needle_high))
        shared.fd_gs_captured = 1;
}

// The order of the tests is the priority: a captured glideslope goes before everything except
// go-around, even before the off mode; then come go-around, off, altitude hold and last the
// pilot's pitch command, an offset from the present attitude.
double pitch_command() {
    const double attitude = value(pitch);
    if (shared.fd_gs_captured) {
        if (shared.fd_alt_hold_switch) shared.fd_alt_hold_switch = 0;
        if (shared.fd_go_around) return attitude + go_around_pitch_up;
        // Airspeed 140, vertical speed -700 and a centred needle give 700 - 537.6 = 162.4, so the
        // command is about -1.3 degrees.
        const double law = value(airspeed) * gs_airspeed_gain + value(vertical_speed) * gs_vertical_speed_gain +
                           value(gsi_needle) * gs_needle_gain;
        return std::clamp(-(law * gs_law_gain), gs_command_min, gs_command_max);
    }
    if (shared.fd_go_around) return attitude + go_around_pitch_up;
    if (shared.fd_mode == mode_off) return bar_parked;
    if (shared.fd_alt_hold_active) {
        const double to_go = (static_cast<double>(shared.fd_hold_altitude) - value(altitude)) * alt_hold_gain;
        // Limited before the vertical speed is subtracted, so a distant altitude can't drown that
        // term: 1000 feet to go gives 60, cut to 10, and a vertical speed of 500 brings it to 7.5.
        const double target = std::clamp(to_go, alt_hold_min, alt_hold_max);
        return std::clamp(target - value(vertical_speed) * alt_hold_vs_gain, alt_hold_min, alt_hold_max);
    }
    return shared.fd_pitch_command + attitude;
}

// Steps of 2 from 4 degrees away, of 0.2 below that, then a jump onto the target. From 0 to 10 the
// bar goes 2, 4, 6, 8 and then creeps. The final exact assignment matters, since roll_bar_value
// tests the two for equality.
void move_pitch_bar() {
    const double over = fd_pitch_bar - fd_pitch_target;
    const double under = fd_pitch_target - fd_pitch_bar;
    if (over >= bar_fast_from)
        fd_pitch_bar -= bar_fast_step;
    else if (over > bar_slow_from)
        fd_pitch_bar -= bar_slow_step;
    else if (under >= bar_fast_from)
        fd_pitch_bar += bar_fast_step;
    else if (under > bar_slow_from)
        fd_pitch_bar += bar_slow_step;
    else
        fd_pitch_bar = fd_pitch_target;
}

// Capture comes first so that this frame's command already uses it, and the mode is settled before
// pitch_command reads it.
double SIM_CALL pitch_bar_value(ELEMENT_SPRITE*) {
    capture_glideslope();
    // The click sounds once, because the new mode is no approach mode and the test fails on the
    // next call.
    if (shared.fd_go_around && approach_mode(shared.fd_mode)) {
        play_sound(rotary_click, 0);
        shared.fd_mode = mode_go_around;
    }
    // Clearing fd_go_around alone does not end a go-around: while the mode stays 0 it is set again
    // here.
    if (shared.fd_mode == mode_go_around && !shared.fd_go_around) shared.fd_go_around = 1;
    fd_pitch_target = pitch_command();
    move_pitch_bar();

    // Measured after the bar has moved: a target jump of 5 degrees is down to 3 by now and raises
    // no flag.
    const bool lagging =
        fd_pitch_bar - fd_pitch_target > computer_flag_lag || fd_pitch_target - fd_pitch_bar > computer_flag_lag;
    if (lagging && powered()) {
        computer_flag = 1;
        if (shared.sound_enabled) play_sound(command_bars, 1);
    } else {
        computer_flag = 0;
        stop_sound(command_bars);
    }
    return fd_pitch_bar;
}

// ---------------------------------------------------------------- roll bar

constexpr double half_circle = 180.0;
constexpr double full_circle = 360.0;
constexpr double heading_error_limit = 14.0;
constexpr double heading_gain = 2.0;
constexpr double course_gain = 0.5;  // the course error is halved
constexpr double capture_needle = 80.0;  // beam captured within this deflection
constexpr double on_beam_needle = 5.0;
constexpr double intercept_angle = 10.0;
constexpr double back_beam_intercept_angle = 15.0;
constexpr double beam_needle_gain = 0.5;
constexpr double beam_command_limit = 25.0;
constexpr double roll_bar_limit = 15.0;
constexpr double roll_slow_step = 0.2;
constexpr double roll_fast_step = 2.0;
constexpr double roll_fast_from = 2.0;

// An angle difference brought into -180..180 by one turn at most.
double wrapped(double degrees) {
    // Heading 10 and course 350 differ by 340, which becomes -20, the short way round. One turn is
    // enough for angles within 0 to 360.
    if (degrees > half_circle) return degrees - full_circle;
    if (degrees < -half_circle) return degrees + full_circle;
    return degrees;
}

double sign_step(double needle, double below, double above) {
    if (needle < 0) return below;
    if (needle > 0) return above;
    return 0.0;
}

// Two latches, for the approach to the beam and for being on it, which this gauge sets but never
// clears. Once set, they hold even if the needle swings out again.
void capture_beam(double needle) {
    if (needle > -capture_needle && needle < capture_needle && value(signal) > 0) shared.fd_beam_captured = 1;
    if (needle > -on_beam_needle && needle < on_beam_needle) shared.fd_on_beam = 1;
}

// Returns the steering command for the mode. Here `b` is the present bank, `e` half the course
// error and `h` twice the heading bug error, at most 28 degrees either way.
double roll_command(double b) {
    const double plane_heading = value(heading);
    const double needle = value(cdi_needle);
    double course = value(obs);
    if (shared.fd_mode == mode_back_beam) {
        // The back beam is flown on the opposite course: 300 becomes 480 and then 120.
        course += half_circle;
        if (course > full_circle) course -= full_circle;
    }
    const double e = wrapped(course - plane_heading) * course_gain;
    const double h = heading_gain * std::clamp(wrapped(value(heading_bug) - plane_heading), -heading_error_limit,
                                               heading_error_limit);
    switch (shared.fd_mode) {
        case mode_go_around:
            return b;
        case mode_off:
            return 0.0;
        case mode_heading:
            return h;
        case mode_vor_loc:
        case mode_auto_approach:
        case mode_manual_glideslope:
            capture_beam(needle);
            // Three stages: follow the heading bug until capture, cut the beam at a fixed angle,
            // then track it. With `e` at 10, a needle at 40 commands 20 and one at -40 commands 0;
            // on the beam, needle 20 with `e` at -6 gives 4.
            if (!shared.fd_beam_captured) return h;
            if (!shared.fd_on_beam) return sign_step(needle, e - intercept_angle, e + intercept_angle);
            return std::clamp(needle * beam_needle_gain + e, -beam_command_limit, beam_command_limit);
        case mode_back_beam:
            capture_beam(needle);
            if (!shared.fd_beam_captured) return h;
            // The needle's sense is reversed on the back beam, so both the intercept angle and the
            // needle term change sign against the front course.
            if (!shared.fd_on_beam) return sign_step(needle, e + back_beam_intercept_angle, e - back_beam_intercept_angle);
            return std::clamp(e - needle * beam_needle_gain, -beam_command_limit, beam_command_limit);
        default:
            // A mode value outside the list centres the bar at once instead of stepping it back.
            fd_roll_bar = 0.0;
            return 0.0;
    }
}

// Small steps toward `goal`, within the bar's travel.
void creep_roll_bar(double goal) {
    // Within one step of the goal the two tests cancel out: with the bar at 0 and the goal at 0.1,
    // the first raises it to 0.2 and the second takes it back to 0.
    if (goal > fd_roll_bar && fd_roll_bar < roll_bar_limit) fd_roll_bar += roll_slow_step;
    if (goal < fd_roll_bar && fd_roll_bar > -roll_bar_limit) fd_roll_bar -= roll_slow_step;
}

// How the bar moves depends on the pitch bar, so this relies on the position and target that
// pitch_bar_value leaves.
double SIM_CALL roll_bar_value(ELEMENT_SPRITE* s) {
    const double b = finite_or_zero(s->rotation.source_var.var_value.n);
    const double c = roll_command(b);
    if (fd_pitch_bar == fd_pitch_target && fd_pitch_target != bar_parked) {
        creep_roll_bar(c + b);
    } else if (fd_pitch_bar > fd_pitch_target) {
        creep_roll_bar(c);
    } else {
        // Reached with the pitch bar below its target or parked. Steps of 2 bring the bar in from
        // the far side until it is less than 2 from the centre: with a command of 0, -15 goes to
        // -13 and on to -1, where it stops.
        if (fd_roll_bar < c && fd_roll_bar <= -roll_fast_from) fd_roll_bar += roll_fast_step;
        if (fd_roll_bar > c && fd_roll_bar >= roll_fast_from) fd_roll_bar -= roll_fast_step;
        if (fd_roll_bar == c) fd_roll_bar = 0.0;
    }
    return fd_roll_bar;
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL test_button(PIXPOINT*, uint32_t) {
    // Holding the button repeats this call, so the test picture lasts until its frames have run
    // out after release. Power is not checked here but where the ball and bank values are
    // produced.
    shared.adi_test_frames = 0;
    return 0;
}

}  // namespace

GAUGEHDR adi_gauge = gauge_header<chain>("adi", mouse, &adi_callback);

}  // namespace vexal
