// The host's navigation world: the world file's parser, and every navigation
// variable against geometry worked out by hand for a small test world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/navigation.h"
#include "host/aircraft/sim_state.h"
#include "host/runtime/host.h"
#include "host/runtime/panel_config.h"
#include "host/sound/sound_host.h"

namespace {

// Runway 09 with its threshold at the origin; the localizer stands 300 m past
// the stop end (3300, 0), the glide path meets the runway at (300, 0). The
// NDB is at the outer marker (8 km before the threshold), the VOR 20 nm south.
const char* const test_world =
    "variation 0\n"
    "runway 09 threshold 0 0 heading 90 length 3000 elevation 0\n"
    "ils ITST 110.30 course 90 glideslope 3 width 2.5 range 25 dme\n"
    "marker outer 8000 cone 40\n"
    "marker middle 1000\n"
    "marker inner 300\n"
    "vor VOR 113.00 at 0 -37040 range 130 dme\n"
    "ndb NB 350 at -8000 0 range 50\n";

// The receiver frequencies as binary-coded decimal without the leading 1: 110.30 MHz becomes
// 0x1030 and 113.00 MHz becomes 0x1300.
constexpr double ils_bcd = 0x1030, vor_bcd = 0x1300;
constexpr double feet_per_metre = 3.280840;

// Gives each test a freshly reset aircraft, placed in the small world above and marked as
// airborne. A test that needs another world calls place_at_start again.
struct Nav : ::testing::Test {
    host::Aircraft a;
    void SetUp() override {
        host::reset_aircraft(a);
        host::place_at_start(a, host::parse_world(test_world, "test.world"));
        a.set(ON_GROUND, 0);
    }
    // Moves the aircraft without letting time pass and recomputes the navigation variables once.
    // Frequencies, course and receiver power must be set before this call, as later changes are
    // not seen until the variables are written again. Position is in metres, altitude in feet.
    void at(double east, double north, double altitude_ft, double heading = 90) {
        a.navigation.east_m = east;
        a.navigation.north_m = north;
        a.set(ALTITUDE, altitude_ft);
        a.set(PLANE_HEADING, heading);
        host::write_navigation_variables(a);
    }
};

// ---------------------------------------------------------------- NAV 1 on the ILS

struct IlsCase {
    // Becomes part of the test's name, so it has to be unique within its table and made of
    // letters, digits and underscores.
    const char* name;
    // Metres from the threshold, feet, and 1 or 0 for receiver power.
    double east, north, altitude_ft, power;
    // Needles run from -127 to 127: a positive cdi means fly right, a positive gsi means above the
    // path. tofrom is 0 for none, 1 for TO and 2 for FROM, and a dme of -1 means no distance. The
    // distance is along the slant: 13300 m level and 539.8 m up give 13311 m, or 7.187 nm. The
    // out-of-range case is 53300 m from the localizer, about 28.8 nm against a range of 25.
    double signal, cdi, gsi, has_gs, tofrom, dme, bearing;
};

// The glide path's height at 10300 m from its origin: 10300 tan 3 = 539.80 m = 1771.0 ft;
// off the centreline the origin lies farther off and the aircraft a little below the path.
const IlsCase ils_cases[] = {
    {"on_the_beam_and_the_glide_path", -10000, 0, 1771.0, 1, 1, 0, 0, 1, 1, 7.18734, 0},
    // atan(300 / 13300) = 1.2922 deg of 2.5 full scale; north of an east course is left: fly right.
    {"left_of_the_course", -10000, 300, 1771.0, 1, 1, 65.642, -0.230, 1, 1, 7.18916, 1.29217},
    {"right_beyond_full_scale", -10000, -1000, 1771.0, 1, 1, -127, -2.542, 1, 1, 7.20759, 355.70014},
    // 0.35 deg above the 3 deg path: half of the 0.7 deg full scale.
    {"above_the_glide_path", -10000, 0, 1978.06, 1, 1, 0, 63.5, 1, 1, 7.18880, 0},
    {"far_below_the_glide_path", -10000, 0, 500, 1, 1, 0, -127, 1, 1, 7.18190, 0},
    // Past the localizer: the needle keeps the front course's sense, no glideslope, FROM.
    {"behind_the_localizer", 10000, 50, 1000, 1, 1, 21.7207, 0, 0, 2, 3.62155, 179.57243},
    {"out_of_range", -50000, 0, 3000, 1, 0, 0, 0, 0, 0, -1, 0},
    {"receivers_off", -10000, 0, 1771.0, 0, 0, 0, 0, 0, 0, -1, 0},
};

// Nav supplies the aircraft and the world, the parameter interface supplies the case; each case
// gets its own aircraft.
class IlsNav : public Nav, public ::testing::WithParamInterface<IlsCase> {};

// Signal and localizer flag share one expected value because the only station on this frequency is
// the ILS. Bearings are relative to the nose: behind the localizer the offset is atan(50 / 6700) =
// 0.4276 degrees, so the bearing is 180 - 0.4276 = 179.5724.
TEST_P(IlsNav, Nav1ReadsTheLocalizerAndGlideslope) {
    const IlsCase& c = GetParam();
    a.set(NAV1_FREQUENCY, ils_bcd);
    a.set(NAV_RECEIVER_POWER, c.power);
    at(c.east, c.north, c.altitude_ft);
    EXPECT_EQ(a.get(NAV1_SIGNAL), c.signal);
    EXPECT_EQ(a.get(NAV1_HAS_LOCALIZER), c.signal);
    EXPECT_NEAR(a.get(NAV1_CDI_NEEDLE), c.cdi, 0.01);
    EXPECT_NEAR(a.get(NAV1_GSI_NEEDLE), c.gsi, 0.05);
    EXPECT_EQ(a.get(NAV1_HAS_GLIDESLOPE), c.has_gs);
    EXPECT_EQ(a.get(NAV1_TOFROM), c.tofrom);
    EXPECT_NEAR(a.get(NAV1_DME_DISTANCE), c.dme, 0.001);
    EXPECT_NEAR(a.get(NAV1_RELATIVE_BEARING), c.bearing, 0.001);
}

// Without this name function the cases would be numbered, and a failure would not say which
// geometry broke.
INSTANTIATE_TEST_SUITE_P(Cases, IlsNav, ::testing::ValuesIn(ils_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- NAV 1 and NAV 2 on the VOR

struct VorCase {
    const char* name;
    // obs is the selected course in degrees; it sets the needle and TO or FROM, while heading only
    // turns the relative bearing.
    double east, north, obs, heading;
    // The same spot gives -72.52 with course 360 and +72.52 with course 180, since reversing the
    // course swaps its sides. Due east of the station with course 360 the station bears 270,
    // exactly 90 degrees off the course; this boundary counts as TO.
    double cdi, tofrom, bearing;
};

// 10 km north of the VOR and 1 km east of its 360 radial: the station bears
// atan2(-1000, -10000) = 185.7106 deg; 5.7106 deg of 10 full scale = 72.52.
const VorCase vor_cases[] = {
    {"on_the_radial_outbound", 0, -27040, 360, 0, 0, 2, 180},
    {"right_of_the_radial_outbound", 1000, -27040, 360, 0, -72.5246, 2, 185.7106},
    {"left_of_the_course_inbound", 1000, -27040, 180, 180, 72.5246, 1, 5.7106},
    {"abeam_beyond_full_scale", 10000, -37040, 360, 90, -127, 1, 180},
};

class VorNav : public Nav, public ::testing::WithParamInterface<VorCase> {};

// A VOR gives a signal but neither localizer nor glideslope. The aircraft is at altitude 0, which
// is also the station's height when the world file gives none.
TEST_P(VorNav, Nav1ReadsTheSelectedCourse) {
    const VorCase& c = GetParam();
    a.set(NAV1_FREQUENCY, vor_bcd);
    a.set(NAV1_OBS, c.obs);
    at(c.east, c.north, 0, c.heading);
    EXPECT_EQ(a.get(NAV1_SIGNAL), 1);
    EXPECT_EQ(a.get(NAV1_HAS_LOCALIZER), 0);
    EXPECT_EQ(a.get(NAV1_HAS_GLIDESLOPE), 0);
    EXPECT_NEAR(a.get(NAV1_CDI_NEEDLE), c.cdi, 0.01);
    EXPECT_EQ(a.get(NAV1_TOFROM), c.tofrom);
    EXPECT_NEAR(a.get(NAV1_RELATIVE_BEARING), c.bearing, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Cases, VorNav, ::testing::ValuesIn(vor_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The distance is 10049.9 m / 1852 = 5.4265 nm. The station bears 185.7106, and taking off the
// heading of 90 leaves 95.7106.
TEST_F(Nav, Nav2ReadsTheVorsDistanceAndBearing) {
    a.set(NAV2_FREQUENCY, vor_bcd);
    at(1000, -27040, 0, 90);
    EXPECT_EQ(a.get(NAV2_SIGNAL), 1);
    EXPECT_NEAR(a.get(NAV2_DME_DISTANCE), 5.42650, 0.0001);   // hypot(1000, 10000) m
    EXPECT_NEAR(a.get(NAV2_RELATIVE_BEARING), 95.7106, 0.001);
}

// Both receivers are one 0.05 MHz step off their station, at a place where the ILS would otherwise
// be received. The missing distance reads -1, not 0, because 0 could be a real distance.
TEST_F(Nav, AReceiverOnAnotherFrequencyHearsNothing) {
    a.set(NAV1_FREQUENCY, 0x1035);
    a.set(NAV2_FREQUENCY, 0x1305);
    at(-10000, 0, 1771);
    EXPECT_EQ(a.get(NAV1_SIGNAL), 0);
    EXPECT_EQ(a.get(NAV1_HAS_LOCALIZER), 0);
    EXPECT_EQ(a.get(NAV1_DME_DISTANCE), -1);
    EXPECT_EQ(a.get(NAV2_SIGNAL), 0);
    EXPECT_EQ(a.get(NAV2_DME_DISTANCE), -1);
}

// The range of 130 nm is 240760 m, measured north from the station at -37040. Ten metres to either
// side of that limit decide between no signal and a signal.
TEST_F(Nav, TheVorIsOutOfRangeBeyondItsRange) {
    a.set(NAV2_FREQUENCY, vor_bcd);
    at(0, -37040 + 130 * 1852 + 10, 0);
    EXPECT_EQ(a.get(NAV2_SIGNAL), 0);
    at(0, -37040 + 130 * 1852 - 10, 0);
    EXPECT_EQ(a.get(NAV2_SIGNAL), 1);
}

// ---------------------------------------------------------------- ADF

struct AdfCase {
    // The ADF frequency is split over two variables: 0x0350 holds the whole 350 kHz, and a 1 in
    // the lowest digit of the extended one adds a tenth, which is enough to lose the beacon.
    const char* name;
    double east, north, heading, power, adf, extended;
    double signal, needle;
};

// With a signal the needle is the bearing to the beacon less the heading: from (-6000, 2000) the
// beacon at (-8000, 0) bears 225. Without a signal the needle rests at 90. The out-of-range case
// is 100000 m away, about 54 nm against a range of 50.
const AdfCase adf_cases[] = {
    {"ahead", -10000, 0, 90, 1, 0x0350, 0, 1, 0},
    {"off_the_right_of_the_nose", -10000, 0, 45, 1, 0x0350, 0, 1, 45},
    {"behind_on_the_left", -6000, 2000, 0, 1, 0x0350, 0, 1, 225},
    {"another_frequency", -10000, 0, 90, 1, 0x0351, 0, 0, 90},
    {"a_tenth_off", -10000, 0, 90, 1, 0x0350, 0x0001, 0, 90},
    {"out_of_range", -8000, 100000, 90, 1, 0x0350, 0, 0, 90},
    {"receivers_off", -10000, 0, 90, 0, 0x0350, 0, 0, 90},
};

class AdfNav : public Nav, public ::testing::WithParamInterface<AdfCase> {};

// The needle is checked in every case, so its resting place at 90 is tested along with the real
// bearings.
TEST_P(AdfNav, TheNeedlePointsAtTheTunedNdb) {
    const AdfCase& c = GetParam();
    a.set(ADF_FREQUENCY, c.adf);
    a.set(ADF_EXTENDED_FREQUENCY, c.extended);
    a.set(NAV_RECEIVER_POWER, c.power);
    at(c.east, c.north, 2000, c.heading);
    EXPECT_EQ(a.get(ADF_SIGNAL), c.signal);
    EXPECT_NEAR(a.get(ADF_NEEDLE), c.needle, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdfNav, ::testing::ValuesIn(adf_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- markers

struct MarkerCase {
    const char* name;
    // Height is in metres here because the cone's radius is worked out in metres.
    double east, height_m, power;
    // 0 is no beacon, 1 the outer, 2 the middle and 3 the inner marker.
    double state;
};

// A 40 degree cone: heard within height x tan 40 = 0.8391 x height of the beacon.
const MarkerCase marker_cases[] = {
    {"over_the_outer_marker", -8000, 500, 1, 1},
    {"inside_the_outer_cone", -8000 + 419, 500, 1, 1},
    {"outside_the_outer_cone", -8000 + 420, 500, 1, 0},
    {"inside_the_middle_cone", -1000 - 50, 60, 1, 2},
    {"outside_the_middle_cone", -1000 - 51, 60, 1, 0},
    {"inside_the_inner_cone", -300 + 25, 30, 1, 3},
    {"between_the_markers", -4000, 300, 1, 0},
    {"on_the_ground_over_a_marker", -300, 0, 1, 0},
    {"receivers_off", -8000, 500, 0, 0},
};

class MarkerNav : public Nav, public ::testing::WithParamInterface<MarkerCase> {};

// At 500 m the cone's radius is 419.5 m, so 419 is inside and 420 outside; at 60 m it is 50.3 m,
// so 50 is inside and 51 outside. The middle and inner markers give no cone in the world file, so
// their cases also hold the default at 40 degrees. At height 0 nothing is heard, even directly
// over a beacon.
TEST_P(MarkerNav, TheStateShowsTheBeaconWhoseConeHoldsTheAircraft) {
    const MarkerCase& c = GetParam();
    a.set(NAV_RECEIVER_POWER, c.power);
    // at() takes feet, so the height is converted first.
    at(c.east, 0, c.height_m * feet_per_metre);
    EXPECT_EQ(a.get(MARKER_BEACON_STATE), c.state);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerNav, ::testing::ValuesIn(marker_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- radio height, GPS, position

TEST_F(Nav, RadioHeightIsOverTheRunwaysElevation) {
    // Replaces the fixture's world with one whose runway lies at 1000 ft. At 1500 ft the radio
    // height is 500 ft, given in metres; at 900 ft, below the runway, it stops at 0 and does not
    // go negative.
    host::place_at_start(a, host::parse_world("runway 27 threshold 0 0 heading 270 length 2000 elevation 1000\n", "w"));
    a.set(ON_GROUND, 0);
    at(0, 0, 1500);
    EXPECT_NEAR(a.get(RADIO_HEIGHT), 152.4, 1e-5);   // 500 ft
    at(0, 0, 900);
    EXPECT_EQ(a.get(RADIO_HEIGHT), 0);
}

// The distance is hypot(10000, 300) = 10004.499 m, so the active waypoint is the threshold at the
// origin. The desired track is in radians, unlike the headings and courses, which are in degrees.
TEST_F(Nav, TheGpsFlightPlanLeadsDownTheFinalCourseToTheThreshold) {
    at(-10000, 300, 1771);
    EXPECT_EQ(a.get(GPS_ACTIVE), 1);
    EXPECT_NEAR(a.get(GPS_WP_DISTANCE), 10004.499, 0.001);
    EXPECT_NEAR(a.get(GPS_WP_DESIRED_TRACK), M_PI / 2, 1e-12);
    EXPECT_NEAR(a.get(GPS_WP_CROSS_TRACK), 300, 1e-9);   // left of the track: the course lies right
}

// An empty world must still give usable values: no signal, no flight plan, and a radio height
// measured from elevation 0.
TEST_F(Nav, WithoutAWorldNothingIsReceivedAndTheGpsHasNoPlan) {
    host::place_at_start(a, host::World{});
    a.set(ON_GROUND, 0);
    a.set(NAV1_FREQUENCY, ils_bcd);
    at(0, 0, 1000);
    EXPECT_EQ(a.get(NAV1_SIGNAL), 0);
    EXPECT_EQ(a.get(GPS_ACTIVE), 0);
    // The narrow tolerance holds only while the host converts with the same factor of 3.280840; an
    // exact 0.3048 would differ by about 1e-5.
    EXPECT_NEAR(a.get(RADIO_HEIGHT), 1000 / feet_per_metre, 1e-9);
}

// 36 steps at 50 m/s carry the aircraft 100 m, so one step is 1/18 s. Adding the variation of 10
// to the magnetic heading of 80 gives true 90, so only the east coordinate changes.
TEST_F(Nav, ThePositionMovesAlongTheTrueTrackAtTheGroundSpeed) {
    host::place_at_start(a, host::parse_world("variation 10\nstart 100 200\n", "w"));
    EXPECT_EQ(a.navigation.east_m, 100);
    EXPECT_EQ(a.navigation.north_m, 200);
    a.set(PLANE_HEADING, 80);   // magnetic: true 90 with 10 degrees east
    a.set(GROUND_VELOCITY, 50);
    for (int i = 0; i < 36; ++i) host::step_navigation(a);
    EXPECT_NEAR(a.navigation.east_m, 200, 1e-9);
    EXPECT_NEAR(a.navigation.north_m, 200, 1e-9);
}

// The runway heads east, so its right side is south: 8 m south of the centreline counts as +8.
TEST_F(Nav, RunwayPlaceIsAlongTheLandingDirectionAndRightOfTheCentreline) {
    at(1500, -8, 0);
    EXPECT_NEAR(host::runway_along_m(a), 1500, 1e-9);
    EXPECT_NEAR(host::runway_right_m(a), 8, 1e-9);
}

// ---------------------------------------------------------------- the autopilot's radio holds

TEST_F(Nav, TheNavHoldCapturesOffTheStopAndSteersBackToTheBeam) {
    a.set(NAV1_FREQUENCY, ils_bcd);
    a.set(AUTOPILOT_MASTER, 1);
    a.set(AP_APPROACH_HOLD, 1);
    // With no ground speed a step updates the capture state but leaves the aircraft where at() put
    // it.
    a.set(GROUND_VELOCITY, 0);
    // The offset is atan(1000 / 13300) = 4.3 degrees against a full scale of 2.5. Until capture
    // the hold has no heading to offer and returns NaN, so a caller must test for that.
    at(-10000, 1000, 1771);   // full scale: not yet captured
    host::step_navigation(a);
    EXPECT_FALSE(a.navigation.nav_captured);
    EXPECT_TRUE(std::isnan(host::autopilot_nav_heading(a)));
    at(-10000, 300, 1771);
    host::step_navigation(a);
    EXPECT_TRUE(a.navigation.nav_captured);
    EXPECT_NEAR(host::autopilot_nav_heading(a), 99, 1e-9);   // 300 m left: 9 degrees right of the course
    // 2000 m to the right would ask for 60 degrees at 0.03 degrees per metre; the limit makes it
    // 30, and 90 - 30 = 60. The needle is at its stop again, yet the capture is kept once made.
    at(-10000, -2000, 1771);
    host::step_navigation(a);
    EXPECT_NEAR(host::autopilot_nav_heading(a), 60, 1e-9);   // at most 30 degrees toward the beam
    // Switching the hold off does not clear the capture by itself; the next step does.
    a.set(AP_APPROACH_HOLD, 0);
    host::step_navigation(a);
    EXPECT_FALSE(a.navigation.nav_captured);
}

TEST_F(Nav, TheNavHoldFliesTheVorsSelectedCourse) {
    a.set(NAV1_FREQUENCY, vor_bcd);
    a.set(NAV1_OBS, 360);
    a.set(AUTOPILOT_MASTER, 1);
    a.set(AP_NAV1_HOLD, 1);
    a.set(GROUND_VELOCITY, 0);
    // The correction of 0.03 degrees per metre reaches its 30 degree limit here: 360 - 30 = 330.
    at(1000, -27040, 0, 0);   // 1 km right of the 360 radial, outbound: the needle at -72.5
    host::step_navigation(a);
    ASSERT_TRUE(a.navigation.nav_captured);
    EXPECT_NEAR(host::autopilot_nav_heading(a), 330, 1e-9);
    // 200 m gives 6 degrees to the right, and 360 + 6 wraps round to 6. No step is needed in
    // between, because the heading is worked out from the current position.
    at(-200, -27040, 0, 0);   // 200 m left of it
    EXPECT_NEAR(host::autopilot_nav_heading(a), 6, 1e-9);
    EXPECT_TRUE(std::isnan(host::autopilot_glideslope_vertical_speed(a)));   // a VOR has no glide path
    // The master switch ends the capture just as the hold's own switch does, again on the next
    // step.
    a.set(AUTOPILOT_MASTER, 0);
    host::step_navigation(a);
    EXPECT_FALSE(a.navigation.nav_captured);
}

TEST_F(Nav, TheApproachHoldTakesTheGlidePathFromTheVerticalSpeedHold) {
    a.set(NAV1_FREQUENCY, ils_bcd);
    a.set(AUTOPILOT_MASTER, 1);
    a.set(AP_APPROACH_HOLD, 1);
    a.set(AP_VS_HOLD, 1);
    a.set(GROUND_VELOCITY, 0);
    // The path is at 1771 ft here, so the aircraft is about 1.3 degrees low against a full scale
    // of 0.7. While the glide path is only armed, the vertical speed hold must stay on.
    at(-10000, 0, 1000);   // far below the path: armed, not captured
    host::step_navigation(a);
    EXPECT_FALSE(a.navigation.glideslope_captured);
    EXPECT_EQ(a.get(AP_VS_HOLD), 1);
    at(-10000, 0, 1771);
    // The descent rate grows with ground speed, so the speed is set before the path is flown.
    a.set(GROUND_VELOCITY, 70);
    host::step_navigation(a);
    EXPECT_TRUE(a.navigation.glideslope_captured);
    EXPECT_EQ(a.get(AP_VS_HOLD), 0);
    // On the path at 70 m/s: 70 tan 3 m/s = 722.2 ft/min down, less 8 ft/min for every foot above it.
    const double on_path = -70 * std::tan(3 * M_PI / 180) * 196.8504;
    // The step above moved the aircraft a few metres along its track, so it is put back before the
    // rate is compared.
    at(-10000, 0, 1771.0);
    EXPECT_NEAR(host::autopilot_glideslope_vertical_speed(a), on_path, 1.0);
    // 50 ft above the path adds 50 x 8 = 400 ft/min to the descent.
    at(-10000, 0, 1821.0);
    EXPECT_NEAR(host::autopilot_glideslope_vertical_speed(a), on_path - 400, 1.0);
}

// ---------------------------------------------------------------- the marker tones

TEST(MarkerTones, TheReceivedMarkersToneSoundsWhileMarkerAudioIsOnAndSoundIsHeard) {
    // The tone follows the variables only when a frame runs, so each change is followed by
    // run_frame(). The number returned is the marker state being sounded, and 0 is silence.
    host::Host h;
    h.set_variable(MARKER_BEACON_STATE, 2);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 0);   // marker audio off
    h.set_variable(MARKER_AUDIO, 1);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 2);
    // The cockpit mixer is reached through a free function, not through the host; one voice shows
    // that the tone really got there.
    EXPECT_EQ(host::sound::cockpit_mixer().voices.size(), 1u);
    h.set_variable(MARKER_BEACON_STATE, 3);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 3);
    // The settings are also global. The test takes a copy, changes only the mute flag and later
    // sets it back to false, or tests that run afterwards in this process would stay silent.
    host::SimSettings muted = host::sim_settings();
    muted.muted = true;
    host::set_sim_settings(muted);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 0);
    muted.muted = false;
    host::set_sim_settings(muted);
    h.set_variable(MARKER_BEACON_STATE, 0);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 0);
    h.set_variable(MARKER_BEACON_STATE, 1);
    h.run_frame();
    EXPECT_EQ(h.marker_tone(), 1);
    // A tone is still sounding at this point, so unload itself has to stop it.
    h.unload();
    EXPECT_EQ(h.marker_tone(), 0);
}

// ---------------------------------------------------------------- the world file

TEST(WorldFile, TheHomeWorldReads) {
    // read_world throws on any line it cannot read, so reaching the counts already shows that the
    // shipped file parses.
    const host::World w = host::read_world(PANEL_SOURCE_DIR "/assets/world/home.world");
    EXPECT_TRUE(w.runway.present);
    EXPECT_EQ(w.navaids.size(), 3u);
    EXPECT_EQ(w.markers.size(), 3u);
}

// Heading 270 runs west from the threshold at 3000, so the stop end is at 0 and the localizer 300
// m farther at -300. The glide path starts 300 m inside the threshold, at 2700. The statement
// gives only frequency and glideslope, so the other values come from the runway or from the
// defaults.
TEST(WorldFile, AnIlsStandsOnItsRunway) {
    const host::World w = host::parse_world(
        "runway 27 threshold 3000 0 heading 270 length 3000 elevation 120\n"
        "ils IHOM 109.90 glideslope 3.0\n", "w");
    ASSERT_EQ(w.navaids.size(), 1u);
    const host::Navaid& n = w.navaids[0];
    EXPECT_EQ(n.frequency, 0x0990u);
    EXPECT_EQ(n.course_deg, 270);   // the runway's heading when no course is given
    EXPECT_NEAR(n.east_m, -300, 1e-9);
    EXPECT_NEAR(n.north_m, 0, 1e-9);
    EXPECT_NEAR(n.glideslope_east_m, 2700, 1e-9);
    EXPECT_EQ(n.elevation_ft, 120);
    EXPECT_FALSE(n.dme);
    EXPECT_EQ(n.range_nm, 25);
    EXPECT_EQ(n.localizer_full_scale_deg, 2.5);
}

// These texts need only parse without an error; the resulting world is not examined.
struct GoodLine {
    const char* name;
    const char* text;
};

// Several entries sit on a limit: 117.95 is the highest NAV channel, 108.10 the lowest localizer
// and 1799.9 the highest ADF frequency. Each text is parsed alone, so those with markers or an ILS
// bring their own runway.
const GoodLine good_lines[] = {
    {"comments_and_blank_lines", "# a world\n\n   \nvariation -3.5  # west\n"},
    {"a_vor_without_dme", "vor ABC 112.00 at 1 2\n"},
    {"a_vor_at_the_top_of_the_band", "vor ABC 117.95 at 1 2 range 40 elevation 300 dme\n"},
    {"an_ndb_with_a_tenth", "ndb XY 1799.9 at 0 0 range 10\n"},
    {"markers_with_cones", "runway 09 threshold 0 0 heading 90 length 2000\nmarker outer 7000 cone 30\n"},
    {"an_ils_at_the_bottom_of_the_band", "runway 09 threshold 0 0 heading 90 length 2000\nils I 108.10 width 3 range 18\n"},
};

class WorldGood : public ::testing::TestWithParam<GoodLine> {};
TEST_P(WorldGood, Reads) { EXPECT_NO_THROW(host::parse_world(GetParam().text, "w")); }
INSTANTIATE_TEST_SUITE_P(Lines, WorldGood, ::testing::ValuesIn(good_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// One faulty text with the one message it must produce; only the first error is reported, as
// parsing ends with the exception.
struct BadLine {
    const char* name;
    const char* text;
    const char* error;   // the whole message: FILE:LINE: what is wrong
};

#define RUNWAY "runway 09 threshold 0 0 heading 90 length 2000\n"
// Limits are written as "above 0" where 0 itself is refused. Localizers and VORs share part of the
// band and are told apart by the tenth: 109.90 is odd and belongs to a localizer, 109.80 is even
// and does not. An unprintable character in the input must appear escaped in the message.
const BadLine bad_lines[] = {
    {"unknown_statement", "variation 0\nairport X\n",
     "w:2: unknown statement \"airport\" (variation, runway, start, ils, marker, vor or ndb)"},
    {"variation_twice", "variation 1\n\nvariation 2\n", "w:3: the variation is already given on line 1"},
    {"variation_not_a_number", "variation east\n", "w:1: expected a number for the variation in degrees east, got \"east\""},
    {"runway_without_threshold", "runway 09 at 0 0\n", "w:1: expected \"threshold EAST NORTH\" after the runway's name"},
    {"runway_without_length", "runway 09 threshold 0 0 heading 90\n", "w:1: the runway needs \"length METRES\""},
    {"runway_heading_out_of_range", "runway 09 threshold 0 0 heading 400 length 2000\n",
     "w:1: heading is from 0 to 360, got 400"},
    {"runway_zero_length", "runway 09 threshold 0 0 heading 90 length 0\n", "w:1: length is above 0 up to 10000, got 0"},
    {"runway_unknown_option", "runway 09 threshold 0 0 heading 90 length 10 width 45\n",
     "w:1: \"runway\" does not take \"width\" (it takes heading, length, elevation)"},
    {"option_without_value", "runway 09 threshold 0 0 heading 90 length\n", "w:1: \"length\" needs a value"},
    {"option_twice", "runway 09 threshold 0 0 heading 90 heading 91 length 5\n", "w:1: \"heading\" is given twice"},
    {"ils_before_runway", "ils I 109.90\n", "w:1: \"ils\" belongs to the runway: give the runway first"},
    {"ils_on_a_vor_frequency", RUNWAY "ils I 109.80\n",
     "w:2: \"109.80\" is not a localizer frequency (108.10 to 111.95 MHz with an odd tenth)"},
    {"ils_off_channel", RUNWAY "ils I 109.93\n", "w:2: \"109.93\" is not a NAV channel (108.00 to 117.95 MHz in steps of 0.05)"},
    {"ils_glideslope_zero", RUNWAY "ils I 109.90 glideslope 0\n", "w:2: glideslope is above 0 up to 10, got 0"},
    {"ils_without_frequency", RUNWAY "ils I\n", "w:2: \"ils\" needs the frequency in MHz"},
    {"vor_on_a_localizer_frequency", "vor V 109.90 at 0 0\n", "w:1: \"109.90\" is a localizer frequency, not a VOR's"},
    {"vor_above_the_band", "vor V 118.00 at 0 0\n", "w:1: \"118.00\" is not a NAV channel (108.00 to 117.95 MHz in steps of 0.05)"},
    {"vor_without_at", "vor V 113.00 0 0\n", "w:1: expected \"at EAST NORTH\" after the frequency"},
    {"vor_position_missing", "vor V 113.00 at 5\n", "w:1: \"vor\" needs the metres north"},
    {"vor_range_zero", "vor V 113.00 at 0 0 range 0\n", "w:1: range is above 0 up to 500, got 0"},
    {"ndb_below_the_band", "ndb N 150 at 0 0\n", "w:1: \"150\" is not an ADF frequency (190.0 to 1799.9 kHz in tenths)"},
    {"ndb_with_dme", "ndb N 350 at 0 0 dme\n", "w:1: \"ndb\" does not take \"dme\" (it takes range)"},
    {"marker_kind", RUNWAY "marker far 9000\n", "w:2: a marker is outer, middle or inner, got \"far\""},
    {"marker_cone", RUNWAY "marker inner 300 cone 90\n", "w:2: cone is above 0 up to 80, got 90"},
    {"runway_after_its_ils", RUNWAY "ils I 109.90\nrunway 27 threshold 0 0 heading 270 length 10\n",
     "w:3: the runway is already given on line 1"},
    {"start_with_a_third_number", "start 1 2 3\n", "w:1: \"start\" takes EAST NORTH"},
    {"control_characters_are_escaped", "vor V 113.00 at \x01 0\n", "w:1: expected a number for the metres east, got \"\\x01\""},
};
#undef RUNWAY

class WorldBad : public ::testing::TestWithParam<BadLine> {};
// Uses try and catch because the message matters as well as the type; it is compared whole, so a
// change of wording in the parser must be made here too. FAIL leaves the test if nothing was
// thrown.
TEST_P(WorldBad, NamesTheFileTheLineAndWhatIsWrong) {
    const BadLine& c = GetParam();
    try {
        host::parse_world(c.text, "w");
        FAIL() << "no error for " << c.text;
    } catch (const host::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
    }
}
INSTANTIATE_TEST_SUITE_P(Lines, WorldBad, ::testing::ValuesIn(bad_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened raises the same type as a faulty line, so callers need only one
// handler.
TEST(WorldFile, AMissingFileIsALoadError) {
    EXPECT_THROW(host::read_world("/nonexistent/none.world"), host::LoadError);
}

}  // namespace
