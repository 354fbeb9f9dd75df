// The horizontal situation indicator: compass card, heading bug and course
// arrow set by the two knobs through the simulator, deviation bar, TO and
// FROM pointers, glideslope pointer, course and distance readouts and the
// warning flags. With the GPS driving the display, the course, deviation
// and distance follow the GPS instead of NAV 1.
#include <algorithm>
#include <cmath>

#include "vexal/flight/instrument.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t to_pointer = 3;
// Like the other indices here, this is a position in `chain` counted from 0, so inserting or
// moving an element there means renumbering these constants.
constexpr uint32_t from_pointer = 4;
constexpr uint32_t distance_shutter = 13;
constexpr uint32_t glideslope_flag = 15;
constexpr uint32_t vor_loc_flag = 17;

double SIM_CALL course_arrow_value(ELEMENT_NEEDLE*);
double SIM_CALL to_pointer_value(ELEMENT_NEEDLE*);
double SIM_CALL from_pointer_value(ELEMENT_NEEDLE*);
double SIM_CALL deviation_value(ELEMENT_SPRITE*);
double SIM_CALL deviation_course_value(ELEMENT_SPRITE*);
double SIM_CALL heading_bug_value(ELEMENT_NEEDLE*);
double SIM_CALL course_units_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL course_tens_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL course_hundreds_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL distance_units_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL distance_tens_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL distance_hundreds_value(ELEMENT_MOVING_IMAGE*);
double SIM_CALL gs_pointer_value(ELEMENT_MOVING_IMAGE*);
int32_t SIM_CALL heading_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL heading_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL course_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL course_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Electrical panel failure zeroes (Z) or freezes (F) the value.
constexpr FAILURE_RECORD failure_z[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO}, {FAIL_NONE, 0}};
// Used by the three distance drums, which therefore hold their last reading, while the card and
// the glideslope pointer go to zero. The course drums carry no failure record.
constexpr FAILURE_RECORD failure_f[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE}, {FAIL_NONE, 0}};

constexpr uint32_t image_no_static_blending = 0x10;
constexpr uint32_t background_flags = IMAGE_USE_LUMINOUS | image_no_static_blending | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t moving_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t overlay_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t readout_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE;

constexpr PIXPOINT centre = {187, 169};
constexpr double card_scale = 1.0;
// The negative sign makes the bar move against the sign of the needle value. At the clamp of 120
// units in deviation_value the shift is 120 * -0.4 = -48 pixels.
constexpr double deviation_scale = -0.4;  // pixels per needle unit
constexpr double course_rotation_scale = -1.0;

ELEMENT_STATIC_IMAGE background = static_image(4448, {0, 0}, background_flags);
ELEMENT_SPRITE card = sprite(4449, {66, 48}, moving_flags, centre, {1, 1}, {}, {},
                             {.source = PLANE_HEADING, .scale = card_scale}, failure_z);
ELEMENT_NEEDLE course_arrow =
    needle(4451, {77, 106}, centre, moving_flags, {.value = course_arrow_value}, {});
// Shares its image, offset and pivot with from_needle; only the value callbacks differ, by half a
// circle. show_to_from decides which of the two is visible.
ELEMENT_NEEDLE to_needle = needle(4452, {14, -24}, centre, moving_flags, {.value = to_pointer_value}, {});
ELEMENT_NEEDLE from_needle = needle(4452, {14, -24}, centre, moving_flags, {.value = from_pointer_value}, {});
// The bar has two drivers: deviation_value shifts it sideways, and deviation_course_value turns it
// by the same angle as the course arrow, so that the two stay aligned.
ELEMENT_SPRITE deviation_bar = sprite(4453, {108, 90}, moving_flags, centre, {1, 1},
                                      {.source = NAV1_CDI_NEEDLE, .value = deviation_value, .scale = deviation_scale}, {},
                                      {.value = deviation_course_value, .scale = course_rotation_scale});
ELEMENT_NEEDLE bug = needle(4455, {12, -101}, centre, moving_flags, {.value = heading_bug_value}, {});

constexpr double last_digit = 9.0;
constexpr double rolling_digit = 10.0;  // the distance strips carry a second 0 to roll into

ELEMENT_MOVING_IMAGE course_units = vertical_drum(4456, {335, 53}, readout_flags, 0, last_digit, course_units_value);
ELEMENT_MOVING_IMAGE course_tens = vertical_drum(4456, {317, 53}, readout_flags, 0, last_digit, course_tens_value);
ELEMENT_MOVING_IMAGE course_hundreds =
    vertical_drum(4456, {299, 53}, readout_flags, 0, last_digit, course_hundreds_value);
// The units value keeps its fraction, so 9.6 has to show the strip between 9 and the second 0.
// With an upper end of 9 the drum would stick there until the tens changed.
ELEMENT_MOVING_IMAGE distance_units =
    vertical_drum(4458, {61, 51}, readout_flags, 0, rolling_digit, distance_units_value, failure_f);
ELEMENT_MOVING_IMAGE distance_tens =
    vertical_drum(4458, {44, 51}, readout_flags, 0, rolling_digit, distance_tens_value, failure_f);
ELEMENT_MOVING_IMAGE distance_hundreds =
    vertical_drum(4458, {27, 51}, readout_flags, 0, last_digit, distance_hundreds_value, failure_f);
ELEMENT_STATIC_IMAGE shutter = static_image(4460, {27, 54}, readout_flags);
ELEMENT_MOVING_IMAGE gs_pointer_image =
    moving_image(4461, {29, 100}, overlay_flags, {},
                 {.source = NAV1_GSI_NEEDLE, .value = gs_pointer_value, .from = 120, .to = -120}, failure_z);
ELEMENT_STATIC_IMAGE glideslope_flag_image = static_image(4463, {31, 111}, overlay_flags);
ELEMENT_STATIC_IMAGE aircraft_symbol = static_image(4464, {169, 157}, overlay_flags);
ELEMENT_STATIC_IMAGE vor_loc_flag_image = static_image(4465, {330, 111}, readout_flags);

ElementChain chain{
    background,      card,           course_arrow,   to_needle,
    from_needle,     deviation_bar,  bug,            course_units,
    course_tens,     course_hundreds, distance_units, distance_tens,
    distance_hundreds, shutter,      gs_pointer_image, glideslope_flag_image,
    aircraft_symbol, vor_loc_flag_image,
};

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// Each knob is two adjoining halves of 48 pixels, the left one turning down and the right one up.
// The handlers tell fine from coarse steps by the mouse button.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 286, 48, 54}, CURSOR_DOWNARROW, knob_flags, heading_down),
    mouse_area({48, 286, 48, 54}, CURSOR_UPARROW, knob_flags, heading_up),
    mouse_area({281, 286, 48, 54}, CURSOR_DOWNARROW, knob_flags, course_down),
    mouse_area({329, 286, 48, 54}, CURSOR_UPARROW, knob_flags, course_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

uint32_t hsi_heading_value = 0;  // heading bug as set by the left knob, degrees 0..359
// Only the base that the course knob steps from. The arrow and the course drums read NAV1_OBS
// itself, so a turn shows once the simulator has taken it.
uint32_t hsi_course_value = 0;  // course as set by the right knob, degrees 0..359
double dme_target = 0.0;  // distance the readout runs toward, nautical miles
// With a target of 0 the starting value runs down in about 85 frames, 34 / 0.4.
double dme_shown = 34.0;  // distance on the readout
int32_t dme_settled = 0;  // the readout has reached its target
// This and hsi_deviation carry the pointer's position from one call to the next, which is what
// lets slew_pointer move it gradually toward a target.
double hsi_gs_pointer = 0.0;  // glideslope pointer, needle units
double hsi_deviation = 0.0;  // deviation bar, needle units

MODULE_VAR heading{.id = PLANE_HEADING};
MODULE_VAR heading_bug{.id = HEADING_BUG};
MODULE_VAR obs{.id = NAV1_OBS};
MODULE_VAR cdi_needle{.id = NAV1_CDI_NEEDLE};
MODULE_VAR gsi_needle{.id = NAV1_GSI_NEEDLE};
MODULE_VAR to_from{.id = NAV1_TOFROM};
MODULE_VAR signal{.id = NAV1_SIGNAL};
MODULE_VAR has_localizer{.id = NAV1_HAS_LOCALIZER};
MODULE_VAR has_glideslope{.id = NAV1_HAS_GLIDESLOPE};
MODULE_VAR dme_distance{.id = NAV1_DME_DISTANCE};
MODULE_VAR receiver_power{.id = NAV_RECEIVER_POWER};
MODULE_VAR gps_drives_nav1{.id = GPS_DRIVES_NAV1};
MODULE_VAR gps_active{.id = GPS_ACTIVE};
MODULE_VAR gps_distance{.id = GPS_WP_DISTANCE};
MODULE_VAR gps_cross_track{.id = GPS_WP_CROSS_TRACK};
MODULE_VAR gps_desired_track{.id = GPS_WP_DESIRED_TRACK};

// hsi_frame refreshes this list in one pass before anything else uses the readings. A variable
// added above but left out here would not be refreshed per frame.
MODULE_VAR* const frame_vars[] = {
    &heading,        &heading_bug,     &obs,        &cdi_needle,   &gsi_needle,      &to_from,
    &signal,         &has_localizer,   &has_glideslope, &dme_distance, &receiver_power, &gps_drives_nav1,
    &gps_active,     &gps_distance,    &gps_cross_track, &gps_desired_track,
};

double value(const MODULE_VAR& v) { return finite_or_zero(v.var_value.n); }
bool gps_drives() { return value(gps_drives_nav1) != 0; }

// A test counts as running while its timer is below 16. This gauge only reads the timers, so a
// value of 16 or more means no test.
constexpr uint8_t nav_test_frames = 16;
bool up_left_test() { return shared.nav1_up_left_test_timer < nav_test_frames; }
bool down_right_test() { return shared.nav1_down_right_test_timer < nav_test_frames; }

constexpr double full_circle = 360.0;
constexpr uint32_t whole_circle = 360;

// The knob value of a heading or course from the simulator: whole degrees,
// 360 reading as 0.
uint32_t knob_degrees(double degrees) {
    // Rejected before the cast below, because converting a NaN, an infinity or a value of -1 or
    // less to an unsigned integer is undefined in C++.
    if (!std::isfinite(degrees) || degrees < 0) return 0;
    // The remainder is taken while the value is still a double, so a huge reading also fits the
    // cast. 359.9 gives 359, 360 gives 0 and 725.5 gives 5.
    return static_cast<uint32_t>(std::fmod(std::trunc(degrees), full_circle));
}

// ---------------------------------------------------------------- per frame

constexpr uint8_t distance_bus_volts = 23;  // the distance circuit counts as powered above this
constexpr uint16_t dme_test_frames = 270;
constexpr double nm_per_metre = 0.000539;
constexpr double distance_limit = 999.0;
constexpr double readout_step = 0.4;  // nautical miles a frame
constexpr int32_t tofrom_to = 1;
constexpr int32_t tofrom_from = 2;

void show_if(uint32_t index, bool shown) { show_element_if(chain.root(), index, shown); }

// Hides both pointers when the receiver has no power or signal, when a glideslope is received, or
// when the GPS drives the display. Otherwise at most one shows, since a single indication is
// compared with two different codes.
void show_to_from() {
    const double power = value(receiver_power);
    const double s = value(signal);
    const bool parked = power == 0 || s == 0 || value(has_glideslope) == 1.0 || power < 0 || s < 0 || gps_drives();
    const int32_t indication = parked ? 0 : to_from.var_value.i;
    show_if(to_pointer, indication == tofrom_to);
    show_if(from_pointer, indication == tofrom_from);
}

void update_distance_target() {
    const bool circuit = either_bus_above(distance_bus_volts);
    // Leaves dme_target as it was, so without power the readout finishes its run to the last
    // target and stays there.
    if (!circuit || shared.nav1_power == 0) return;
    // The test comes before either distance source. Its target of 0 also closes the shutter,
    // because hsi_frame treats a zero target as nothing to show.
    if (shared.dme1_test_timer < dme_test_frames) {
        dme_target = 0.0;
    } else if (!gps_drives()) {
        const double d = value(dme_distance);
        dme_target = d > 0 && value(signal) > 0 ? d : 0.0;
    } else {
        // The limit keeps the distance within three digits: 1,000,000 m becomes 539, while
        // 2,000,000 m would be 1078 and is held at 999.
        dme_target = value(gps_active) == 0 ? 0.0 : std::min(value(gps_distance) * nm_per_metre, distance_limit);
    }
}

// Moves the readout one step a frame and snaps once less than a step remains, so it cannot swing
// back and forth around the target. From 34 to 33 it passes 33.6 and 33.2, then lands on 33 in the
// third frame.
void run_distance_readout() {
    const double d = dme_shown - dme_target;
    if (d >= readout_step) {
        dme_shown -= readout_step;
    } else if (d <= -readout_step) {
        dme_shown += readout_step;
        // Only the upward run clears this. A readout that had settled keeps the shutter open while
        // it counts down to a smaller nonzero distance.
        dme_settled = 0;
    } else {
        dme_shown = dme_target;
        dme_settled = 1;
    }
}

void hsi_frame() {
    // Has to come first: everything below, and the element callbacks that go through value(), work
    // on the readings fetched here.
    for (MODULE_VAR* v : frame_vars) lookup_var(v);

    const double bug_degrees = heading_bug.var_value.n;
    // Follows a heading bug that was changed other than by this knob. A reading of 360 or one with
    // a fraction never equals the stored whole degrees, so it is converted again each frame with
    // the same result.
    if (static_cast<double>(hsi_heading_value) != bug_degrees) hsi_heading_value = knob_degrees(bug_degrees);

    show_to_from();
    // The target must be set before the readout moves, and both before the shutter is decided, or
    // the shutter would judge the previous frame's distance.
    update_distance_target();
    run_distance_readout();
    // The digits are uncovered only with receiver power, a nonzero target and a settled readout,
    // so an upward run to a new distance stays hidden until it arrives.
    show_if(distance_shutter, !(value(receiver_power) > 0 && dme_target != 0 && dme_settled));
    const bool localizer = value(has_localizer) == 1.0 && value(receiver_power) != 0;
    // The flag appears only with an ILS tuned on NAV 1 and its localizer not received or the
    // receiver unpowered. With no ILS tuned it stays hidden.
    show_if(glideslope_flag, !(shared.nav1_is_ils == 0 || localizer));
    show_if(vor_loc_flag, value(receiver_power) == 0 || value(signal) == 0 || shared.nav1_vor_test_timer < nav_test_frames);
}

// ---------------------------------------------------------------- callback

void SIM_CALL hsi_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        // Seeds both knobs before the first frame, so that the first click steps from the
        // simulator's setting: with the bug at 270 a fine step up gives 271, not 1.
        case PANEL_SERVICE_PRE_INSTALL:
            lookup_var(&heading_bug);
            lookup_var(&obs);
            hsi_heading_value = knob_degrees(heading_bug.var_value.n);
            hsi_course_value = knob_degrees(obs.var_value.n);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            hsi_frame();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

constexpr double degrees_per_radian = 57.29578;
constexpr double half_circle = 180.0;

// An angle relative to the aircraft's heading, 0..360.
double relative(double degrees) {
    // The second branch adds a full circle so the result is not negative: heading 350 and bearing
    // 10 give 360 - 350 + 10 = 20. There is no modulo, so both angles must already lie within one
    // circle.
    const double h = value(heading);
    return degrees >= h ? degrees - h : full_circle - h + degrees;
}

double course_arrow_angle() {
    // The desired track is converted from radians, 1.5708 becoming 90 degrees, before the heading
    // in degrees is taken off.
    return gps_drives() ? relative(value(gps_desired_track) * degrees_per_radian) : relative(value(obs));
}

double SIM_CALL course_arrow_value(ELEMENT_NEEDLE*) { return course_arrow_angle(); }
// Half a circle away from the FROM value: with course 90 and heading 30, FROM is at 60 and TO at
// 240. The sum can exceed 360. NAV1_OBS suffices here because both pointers are hidden under GPS.
double SIM_CALL to_pointer_value(ELEMENT_NEEDLE*) { return relative(value(obs)) + half_circle; }
double SIM_CALL from_pointer_value(ELEMENT_NEEDLE*) { return relative(value(obs)); }
double SIM_CALL heading_bug_value(ELEMENT_NEEDLE*) { return relative(value(heading_bug)) + half_circle; }
double SIM_CALL deviation_course_value(ELEMENT_SPRITE*) { return course_arrow_angle(); }

// At this scale the full travel of 120 units is reached at a cross track of about 10,909.
constexpr double gps_cross_track_scale = 0.011;
constexpr double deviation_test_deflection = 54.0;
constexpr double deviation_travel = 120.0;
constexpr double gs_out_of_view = -120.0;
constexpr double gs_test_deflection = 43.0;

double SIM_CALL deviation_value(ELEMENT_SPRITE* s) {
    // The raw CDI needle is only the default. The GPS overrides it and also takes precedence over
    // the two tests, so a test does not move the bar while the GPS drives the display.
    double target = finite_or_zero(s->x.source_var.var_value.n);
    if (gps_drives())
        target = value(gps_cross_track) * gps_cross_track_scale;
    else if (up_left_test())
        target = -deviation_test_deflection;
    else if (down_right_test())
        target = deviation_test_deflection;
    slew_pointer(hsi_deviation, target);
    // Clamps the stored position and not just the returned one, so the bar leaves its stop without
    // first working off an excess.
    hsi_deviation = std::clamp(hsi_deviation, -deviation_travel, deviation_travel);
    return hsi_deviation;
}

double SIM_CALL gs_pointer_value(ELEMENT_MOVING_IMAGE* m) {
    double target = finite_or_zero(m->y.source_var.var_value.n);
    // Checked before the tests, so a test deflects the pointer only with receiver power and a
    // localizer. Otherwise the target is -120, the end of the element's range, and the pointer
    // slews there.
    if (value(receiver_power) == 0 || value(has_localizer) != 1.0)
        target = gs_out_of_view;
    else if (up_left_test())
        target = -gs_test_deflection;
    else if (down_right_test())
        target = gs_test_deflection;
    slew_pointer(hsi_gs_pointer, target);
    return hsi_gs_pointer;
}

// The three course drums show NAV1_OBS even when the GPS drives the display; only the arrow and
// the deviation bar switch to the GPS track.
double SIM_CALL course_units_value(ELEMENT_MOVING_IMAGE*) { return digit_units(value(obs)); }
double SIM_CALL course_tens_value(ELEMENT_MOVING_IMAGE*) { return digit_tens(value(obs)); }
double SIM_CALL course_hundreds_value(ELEMENT_MOVING_IMAGE*) { return digit_hundreds(value(obs)); }

constexpr double tens_per_unit = 0.1;
constexpr double hundred = 100.0;
constexpr double ten = 10.0;

double SIM_CALL distance_units_value(ELEMENT_MOVING_IMAGE*) {
    // Takes off the whole tens and keeps the fraction, so the drum rolls smoothly: 347.6 - 34 * 10
    // = 7.6.
    return dme_shown - std::trunc(dme_shown * tens_per_unit) * ten;
}

double SIM_CALL distance_tens_value(ELEMENT_MOVING_IMAGE*) {
    const double whole_hundreds = std::trunc(std::trunc(dme_shown) / hundred);  // integer division by 100
    // Truncated to a whole digit, so this drum jumps where the units drum rolls: 347.6 gives
    // (3.476 - 3) * 10 = 4.76, shown as 4.
    return std::trunc((dme_shown / hundred - whole_hundreds) * ten);
}

double SIM_CALL distance_hundreds_value(ELEMENT_MOVING_IMAGE*) { return std::trunc(dme_shown / hundred); }

// ---------------------------------------------------------------- mouse handlers

constexpr uint32_t fine_step = 1;  // degrees, left click
constexpr uint32_t coarse_step = 10;  // degrees, right click

// The step a click asks for: only a plain left or right click turns a knob.
uint32_t knob_step(uint32_t flags) {
    // Compared for equality and not by bit, so flags with anything else set yield a step of 0,
    // which turn_knob ignores.
    if (flags == MOUSE_LEFTSINGLE) return fine_step;
    if (flags == MOUSE_RIGHTSINGLE) return coarse_step;
    return 0;
}

// Moves a knob value round the circle, kept in 0..359 without wrapping
// through the unsigned range, and sends it (0 as 360).
void turn_knob(uint32_t& knob, uint32_t step, bool up, uint32_t event) {
    // Returns without sending an event, so an unrecognised click leaves the simulator's setting
    // alone.
    if (step == 0) return;
    // Going down, a full circle is added before the subtraction so the unsigned value cannot pass
    // below zero: 5 down 10 is (5 + 360 - 10) % 360 = 355. Going up, 355 plus 10 wraps to 5.
    knob = up ? (knob + step) % whole_circle : (knob + whole_circle - step % whole_circle) % whole_circle;
    trigger_key_event(event, knob == 0 ? whole_circle : knob);
}

int32_t SIM_CALL heading_down(PIXPOINT*, uint32_t flags) {
    turn_knob(hsi_heading_value, knob_step(flags), false, KEY_HEADING_BUG_SET);
    return 0;
}

int32_t SIM_CALL heading_up(PIXPOINT*, uint32_t flags) {
    turn_knob(hsi_heading_value, knob_step(flags), true, KEY_HEADING_BUG_SET);
    return 0;
}

int32_t SIM_CALL course_down(PIXPOINT*, uint32_t flags) {
    // The knob value changes at once, but the arrow follows NAV1_OBS and so waits for the
    // simulator to act on the event.
    turn_knob(hsi_course_value, knob_step(flags), false, KEY_VOR1_SET);
    return 0;
}

int32_t SIM_CALL course_up(PIXPOINT*, uint32_t flags) {
    turn_knob(hsi_course_value, knob_step(flags), true, KEY_VOR1_SET);
    return 0;
}

}  // namespace

GAUGEHDR hsi_gauge = gauge_header<chain>("hsi", mouse, &hsi_callback);

}  // namespace vexal
