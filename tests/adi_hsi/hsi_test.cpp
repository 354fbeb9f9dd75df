/*
 * Checks the horizontal situation indicator on a simulated panel: the compass card and what turns
 * with it, the deviation and glideslope indications, the flags, the distance drums and the two
 * knobs. Tests set simulator variables or shared receiver state, advance frames with run, and read
 * the elements; the knob tests also look at the events sent to the simulator. Several readings
 * move by a fixed step a frame, so the frame counts are chosen to land at a certain point or to
 * leave time to settle. The distance and the selected course are remembered by the gauge, which
 * makes the order of inputs and frames matter.
 */
#include <cmath>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

// Element indices of the HSI.
constexpr uint32_t card = 1, course_arrow = 2, to_pointer = 3, from_pointer = 4, deviation_bar = 5, heading_bug = 6;
constexpr uint32_t course_units = 7, course_tens = 8, course_hundreds = 9;
constexpr uint32_t distance_units = 10, distance_tens = 11, distance_hundreds = 12, shutter = 13;
constexpr uint32_t gs_pointer = 14, glideslope_flag = 15, aircraft_symbol = 16, vor_loc_flag = 17;

constexpr double tolerance = 1e-9;
// Negative because a positive needle is drawn at a negative offset: the full scale of 120 units is
// -48 pixels.
constexpr double deviation_pixels_per_unit = -0.4;

class Hsi : public fixture::PanelTest {
protected:
    size_t hsi = 0;

    // The voltage and the receiver power are written before place, so the gauge is placed on a
    // panel that is already powered. Bus 2 is left alone, and tests that need it set it
    // themselves.
    Hsi() {
        shared().bus_1_volts = 26;
        shared().nav1_power = 1;
        hsi = place("hsi");
    }

    const host::DrawItem* drawn(uint32_t index) { return element(hsi, index).drawn_item; }
    bool shown(uint32_t index) { return element(hsi, index).shown(); }
    // Dividing by the negative scale also restores the sign, so results compare directly with
    // NAV1_CDI_NEEDLE.
    double deviation() { return drawn(deviation_bar)->offset_x / deviation_pixels_per_unit; }
    // Gives a received VOR. It clears the localizer and the glideslope, so a test that wants
    // either must set it after this call.
    void station() {
        set(NAV1_SIGNAL, 1);
        set(NAV1_HAS_LOCALIZER, 0);
        set(NAV1_HAS_GLIDESLOPE, 0);
    }
};

// ---------------------------------------------------------------- card, arrow and bug

struct HeadingCase {
    const char* name;
    double heading, bug, course;
    double bug_angle, course_angle;
};

class HsiHeading : public Hsi, public ::testing::WithParamInterface<HeadingCase> {};

// The bug and the arrow stand at their setting minus the heading, with 360 added if that is
// negative, and the bug's needle carries a further 180. For heading 90 and bug 60 this is -30,
// then 330, then 510; the sum is not brought back below 360. The deviation bar uses the course
// angle with its sign reversed.
TEST_P(HsiHeading, CardTurnsWithTheHeadingAndTheBugAndArrowStandRelativeToIt) {
    const HeadingCase c = GetParam();
    set(PLANE_HEADING, c.heading);
    set(HEADING_BUG, c.bug);
    set(NAV1_OBS, c.course);
    run();
    ASSERT_TRUE(element(hsi, card).drawn());
    EXPECT_NEAR(drawn(card)->angle, c.heading, tolerance);
    EXPECT_NEAR(element(hsi, heading_bug).needle_value(), c.bug_angle, tolerance);
    EXPECT_NEAR(element(hsi, course_arrow).needle_value(), c.course_angle, tolerance);
    EXPECT_NEAR(element(hsi, from_pointer).needle_value(), c.course_angle, tolerance);
    EXPECT_NEAR(element(hsi, to_pointer).needle_value(), c.course_angle + 180, tolerance);
    EXPECT_NEAR(drawn(deviation_bar)->angle, -c.course_angle, tolerance);
}

// Both ways of writing north occur. Heading 360 turns the card by 360, not 0, and a bug of 360
// seen from heading 0 stays at 360 + 180, because only negative differences are wrapped.
INSTANTIATE_TEST_SUITE_P(Headings, HsiHeading,
                         ::testing::Values(HeadingCase{"north", 0, 0, 0, 180, 0},
                                           HeadingCase{"east_bug_ahead", 90, 90, 120, 180, 30},
                                           HeadingCase{"bug_behind_the_heading", 90, 60, 60, 330 + 180, 330},
                                           HeadingCase{"heading_359", 359, 1, 358, 2 + 180, 359},
                                           HeadingCase{"heading_360", 360, 360, 90, 180, 90},
                                           HeadingCase{"bug_360_from_0", 0, 360, 359, 360 + 180, 359}),
                         case_name::row_name);

// One frame is enough: the course drums take their digits at once, unlike the distance drums,
// which run to their value.
TEST_F(Hsi, CourseReadoutShowsTheDigitsOfTheCourse) {
    set(NAV1_OBS, 275);
    run();
    EXPECT_EQ(element(hsi, course_hundreds).moving_value_y(), 2);
    EXPECT_EQ(element(hsi, course_tens).moving_value_y(), 7);
    EXPECT_EQ(element(hsi, course_units).moving_value_y(), 5);
}

// GPS supplies the track in radians and the cross track in metres, where 2000 makes 22 units, or
// 0.011 a metre. The NAV 1 needle is set to -80 so that a bar still following the receiver would
// be noticed.
TEST_F(Hsi, GpsDrivesTheCourseArrowAndDeviationBar) {
    station();
    set(PLANE_HEADING, 10);
    set(NAV1_OBS, 100);
    set(GPS_DRIVES_NAV1, 1);
    set(GPS_WP_DESIRED_TRACK, 1.0);  // radians
    set(GPS_WP_CROSS_TRACK, 2000);  // 22 deviation units
    set(NAV1_CDI_NEEDLE, -80);
    run(5);
    // The conversion factor is part of the expectation. The exact value, 57.2957795, is about 5e-7
    // away and would fail a tolerance of 1e-9, so the gauge must keep to these five decimals.
    EXPECT_NEAR(element(hsi, course_arrow).needle_value(), 57.29578 - 10, 1e-9);
    EXPECT_NEAR(drawn(deviation_bar)->angle, -(57.29578 - 10), 1e-9);
    EXPECT_NEAR(deviation(), 22, 1e-9);
    EXPECT_NEAR(element(hsi, from_pointer).needle_value(), 90, tolerance);  // TO/FROM stay on NAV 1 ...
    EXPECT_TRUE(element(hsi, to_pointer).hidden());  // ... and are hidden
    EXPECT_TRUE(element(hsi, from_pointer).hidden());
    set(GPS_DRIVES_NAV1, 0);
    // Going from 22 to -80 is 102 units, so at 10 a frame the bar needs more than ten frames to
    // come back to the receiver.
    run(12);
    EXPECT_NEAR(element(hsi, course_arrow).needle_value(), 90, tolerance);
    EXPECT_NEAR(deviation(), -80, 1e-9);
}

// ---------------------------------------------------------------- deviation bar

TEST_F(Hsi, DeviationBarSlidesAcrossItsCourseToFullScaleBothWays) {
    station();
    set(NAV1_CDI_NEEDLE, 200);
    // The bar moves 10 units a frame, which makes 110 after 11 frames and 120 after 12. The needle
    // asks for 200, so the stop there is the bar's own limit.
    run(11);
    EXPECT_NEAR(deviation(), 110, tolerance);
    run();
    EXPECT_NEAR(deviation(), 120, tolerance);
    EXPECT_NEAR(drawn(deviation_bar)->offset_x, -48, tolerance);
    EXPECT_EQ(drawn(deviation_bar)->offset_y, 0);
    run(5);
    EXPECT_NEAR(deviation(), 120, tolerance);  // held at full scale
    set(NAV1_CDI_NEEDLE, -200);
    run(30);
    EXPECT_NEAR(deviation(), -120, tolerance);
    EXPECT_NEAR(drawn(deviation_bar)->offset_x, 48, tolerance);
}

// The test timers override the needles, driving the bar to 54 units and the pointer to 43 on
// either side. Each is put back to 16 to end its test, and with both there the needles' 10 must
// return. The localizer is set because the pointer would otherwise stay parked.
TEST_F(Hsi, NavTestButtonsDriveTheDeviationBarAndGlideslopePointer) {
    station();
    set(NAV1_HAS_LOCALIZER, 1.0);
    set(NAV1_CDI_NEEDLE, 10);
    set(NAV1_GSI_NEEDLE, 10);
    run(20);
    shared().nav1_up_left_test_timer = 0;
    run(20);
    EXPECT_NEAR(deviation(), -54, tolerance);
    EXPECT_NEAR(element(hsi, gs_pointer).moving_value_y(), -43, tolerance);
    shared().nav1_up_left_test_timer = 16;
    shared().nav1_down_right_test_timer = 0;
    run(20);
    EXPECT_NEAR(deviation(), 54, tolerance);
    EXPECT_NEAR(element(hsi, gs_pointer).moving_value_y(), 43, tolerance);
    shared().nav1_down_right_test_timer = 16;
    run(20);
    EXPECT_NEAR(deviation(), 10, tolerance);
    EXPECT_NEAR(element(hsi, gs_pointer).moving_value_y(), 10, tolerance);
}

// The needle stands at 30 throughout, so the parked -120 comes from the missing localizer at first
// and from the receiver's lost power at the end.
TEST_F(Hsi, GlideslopePointerParksOutOfViewWithoutALocalizer) {
    station();
    set(NAV1_GSI_NEEDLE, 30);
    run(15);
    EXPECT_EQ(element(hsi, gs_pointer).moving_value_y(), -120);
    set(NAV1_HAS_LOCALIZER, 1.0);
    run(16);
    EXPECT_EQ(element(hsi, gs_pointer).moving_value_y(), 30);
    hold(NAV_RECEIVER_POWER, 0);
    run(16);
    EXPECT_EQ(element(hsi, gs_pointer).moving_value_y(), -120);
}

// ---------------------------------------------------------------- TO / FROM and flags

struct ToFromCase {
    const char* name;
    double receiver_power, signal, glideslope, gps;
    int32_t to_from;
    bool to, from;
};

class HsiToFrom : public Hsi, public ::testing::WithParamInterface<ToFromCase> {};

// Signal and receiver power must be above zero, so -1 hides the pointers just as 0 does. A
// glideslope of exactly 1 marks an ILS and hides them too, while 0.5 does not. Of the indication
// values, 1 shows TO, 2 shows FROM, and others such as 3 show neither.
TEST_P(HsiToFrom, PointersShowTheIndicationOnlyWithAVorReceived) {
    const ToFromCase c = GetParam();
    hold(NAV_RECEIVER_POWER, c.receiver_power);
    set(NAV1_SIGNAL, c.signal);
    set(NAV1_HAS_GLIDESLOPE, c.glideslope);
    set(GPS_DRIVES_NAV1, c.gps);
    set(NAV1_TOFROM, c.to_from);
    run();
    EXPECT_EQ(shown(to_pointer), c.to);
    EXPECT_EQ(shown(from_pointer), c.from);
}

INSTANTIATE_TEST_SUITE_P(Indications, HsiToFrom,
                         ::testing::Values(ToFromCase{"to", 1, 1, 0, 0, 1, true, false},
                                           ToFromCase{"from", 1, 1, 0, 0, 2, false, true},
                                           ToFromCase{"neither", 1, 1, 0, 0, 0, false, false},
                                           ToFromCase{"other_value", 1, 1, 0, 0, 3, false, false},
                                           ToFromCase{"ils_tuned", 1, 1, 1.0, 0, 1, false, false},
                                           ToFromCase{"glideslope_not_exactly_one", 1, 1, 0.5, 0, 1, true, false},
                                           ToFromCase{"receiver_off", 0, 1, 0, 0, 1, false, false},
                                           ToFromCase{"receiver_negative", -1, 1, 0, 0, 1, false, false},
                                           ToFromCase{"no_signal", 1, 0, 0, 0, 2, false, false},
                                           ToFromCase{"signal_negative", 1, -1, 0, 0, 2, false, false},
                                           ToFromCase{"gps_drives", 1, 1, 0, 1, 1, false, false}), case_name::row_name);

struct FlagCase {
    const char* name;
    int32_t is_ils;
    double receiver_power, signal, localizer;
    uint8_t vor_test_timer;
    bool glideslope_flag, vor_loc_flag;
};

class HsiFlags : public Hsi, public ::testing::WithParamInterface<FlagCase> {};

// The VOR/LOC flag has three separate causes: no receiver power, no signal, or a running VOR test.
// The glideslope flag needs an ILS tuned and then a missing localizer or an unpowered receiver.
// The aircraft symbol must be there in all of these states.
TEST_P(HsiFlags, FlagsShowForEachCause) {
    const FlagCase c = GetParam();
    shared().nav1_is_ils = c.is_ils;
    hold(NAV_RECEIVER_POWER, c.receiver_power);
    set(NAV1_SIGNAL, c.signal);
    set(NAV1_HAS_LOCALIZER, c.localizer);
    shared().nav1_vor_test_timer = c.vor_test_timer;
    run();
    EXPECT_EQ(shown(glideslope_flag), c.glideslope_flag);
    EXPECT_EQ(shown(vor_loc_flag), c.vor_loc_flag);
    EXPECT_TRUE(shown(aircraft_symbol));
}

// For the test timer 16 means at rest, and the last row uses 15, the highest value that still
// shows the flag.
INSTANTIATE_TEST_SUITE_P(Causes, HsiFlags,
                         ::testing::Values(FlagCase{"vor_received", 0, 1, 1, 0, 16, false, false},
                                           FlagCase{"ils_received", 1, 1, 1, 1.0, 16, false, false},
                                           FlagCase{"ils_without_localizer", 1, 1, 1, 0, 16, true, false},
                                           FlagCase{"ils_receiver_off", 1, 0, 1, 1.0, 16, true, true},
                                           FlagCase{"no_signal", 0, 1, 0, 0, 16, false, true},
                                           FlagCase{"vor_test", 0, 1, 1, 0, 15, false, true}), case_name::row_name);

// ---------------------------------------------------------------- distance

TEST_F(Hsi, DistanceStartsAt34BehindItsShutterAndRunsToItsTarget) {
    station();
    set(NAV1_DME_DISTANCE, 36.0);
    // The distance moves 0.4 a frame, so the first frame takes it from 34 to 34.4. The units drum
    // carries the fraction as 4.4, while the tens drum stands on the whole digit 3.
    run();
    EXPECT_TRUE(shown(shutter));
    EXPECT_NEAR(element(hsi, distance_tens).moving_value_y(), 3, tolerance);
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 4.4, 1e-9);
    run(4);  // 34.4 .. 35.6 running up: shutter shows
    EXPECT_TRUE(shown(shutter));
    run();  // 36.0: settled
    EXPECT_FALSE(shown(shutter));
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 6, 1e-9);
    set(NAV1_DME_DISTANCE, 30.0);
    // Three frames down from 36 give 34.8, of which the units drum shows 4.8.
    run(3);  // runs down without the shutter once settled
    EXPECT_FALSE(shown(shutter));
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 4.8, 1e-9);
}

TEST_F(Hsi, DistanceDrumsReadHundredsTensAndUnits) {
    station();
    set(NAV1_DME_DISTANCE, 257.3);
    // From 34 to 257.3 takes 559 frames at 0.4 a frame. The last step is shorter than the others
    // and must end on the target instead of passing it.
    run(700);
    EXPECT_EQ(element(hsi, distance_hundreds).moving_value_y(), 2);
    EXPECT_EQ(element(hsi, distance_tens).moving_value_y(), 5);
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 7.3, 1e-9);
}

struct DistanceCase {
    const char* name;
    uint8_t bus_1, bus_2, nav1_power;
    uint16_t dme_test_timer;
    double gps_drives, gps_active, dme, signal;
    double expected;
};

class HsiDistance : public Hsi, public ::testing::WithParamInterface<DistanceCase> {};

// The same GPS distance is present in every row, so a wrong choice of source shows up as 10.78 or
// 12.5 in the wrong place. For the targets used here 200 frames are plenty: even the run from 34
// down to 0 takes 85.
TEST_P(HsiDistance, TargetComesFromTheRightSource) {
    const DistanceCase c = GetParam();
    shared().bus_1_volts = c.bus_1;
    shared().bus_2_volts = c.bus_2;
    shared().nav1_power = c.nav1_power;
    shared().dme1_test_timer = c.dme_test_timer;
    set(GPS_DRIVES_NAV1, c.gps_drives);
    set(GPS_ACTIVE, c.gps_active);
    set(GPS_WP_DISTANCE, 20000);  // 10.78 nm
    set(NAV1_DME_DISTANCE, c.dme);
    set(NAV1_SIGNAL, c.signal);
    run(200);
    // Puts the three drums together as one number; the fraction comes in with the units drum.
    const double shown_distance = element(hsi, distance_hundreds).moving_value_y() * 100 +
                                  element(hsi, distance_tens).moving_value_y() * 10 +
                                  element(hsi, distance_units).moving_value_y();
    EXPECT_NEAR(shown_distance, c.expected, 1e-9);
}

// A test timer of 270 is at rest, and 269 still forces the reading to 0. With GPS selected but
// inactive the target is 0 as well, not the DME's 12.5, so there is no falling back to the other
// source. A negative DME distance also reads 0.
INSTANTIATE_TEST_SUITE_P(
    Sources, HsiDistance,
    ::testing::Values(DistanceCase{"dme", 26, 0, 1, 270, 0, 0, 12.5, 1, 12.5},
                      DistanceCase{"dme_bus_2", 0, 26, 1, 270, 0, 0, 12.5, 1, 12.5},
                      DistanceCase{"dme_no_signal", 26, 0, 1, 270, 0, 0, 12.5, 0, 0},
                      DistanceCase{"dme_negative", 26, 0, 1, 270, 0, 0, -1, 1, 0},
                      DistanceCase{"dme_test", 26, 0, 1, 269, 0, 0, 12.5, 1, 0},
                      DistanceCase{"gps", 26, 0, 1, 270, 1, 1, 12.5, 1, 20000 * 0.000539},
                      DistanceCase{"gps_inactive", 26, 0, 1, 270, 1, 0, 12.5, 1, 0}), case_name::row_name);

struct HoldCase {
    const char* name;
    uint8_t bus_volts, nav1_power;
};

class HsiDistanceHeld : public Hsi, public ::testing::WithParamInterface<HoldCase> {};

// Running down from 34 to 12.5 takes 54 of the 60 frames. Afterwards both a new distance and a DME
// test are offered, either of which would move a live target, and the 30 frames would let the
// drums travel up to 12. Both buses are lowered together, since either one alone is enough to
// supply the gauge.
TEST_P(HsiDistanceHeld, TargetKeepsItsValueWithoutPowerOrInStandby) {
    station();
    set(NAV1_DME_DISTANCE, 12.5);
    run(60);
    shared().bus_1_volts = GetParam().bus_volts;
    shared().bus_2_volts = GetParam().bus_volts;
    shared().nav1_power = GetParam().nav1_power;
    set(NAV1_DME_DISTANCE, 20);
    shared().dme1_test_timer = 0;
    run(30);
    EXPECT_NEAR(element(hsi, distance_tens).moving_value_y() * 10 + element(hsi, distance_units).moving_value_y(), 12.5,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(States, HsiDistanceHeld,
                         ::testing::Values(HoldCase{"buses_at_23_volts", 23, 1}, HoldCase{"standby", 26, 0}),
                         case_name::row_name);

TEST_F(Hsi, GpsDistanceReadsAtMost999) {
    set(GPS_DRIVES_NAV1, 1);
    set(GPS_ACTIVE, 1);
    set(GPS_WP_DISTANCE, 5e6);
    // The distance converts to 2695 and is held at 999. Getting there from 34 takes 2413 frames at
    // 0.4 each.
    run(2600);
    EXPECT_EQ(element(hsi, distance_hundreds).moving_value_y(), 9);
    EXPECT_EQ(element(hsi, distance_tens).moving_value_y(), 9);
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 9, 1e-9);
}

TEST_F(Hsi, DistanceDrumsFreezeOnPanelFailure) {
    station();
    set(NAV1_DME_DISTANCE, 40);
    // The 6 units from 34 to 40 take 15 frames, so the drums are at rest before the panel fails.
    run(20);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(NAV1_DME_DISTANCE, 20);
    set(PLANE_HEADING, 45);
    run(10);
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 0, 1e-9);  // still 40
    EXPECT_EQ(element(hsi, distance_tens).moving_value_y(), 4);
    EXPECT_EQ(drawn(card)->angle, 0);  // the card zeroes
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    run();
    EXPECT_NEAR(element(hsi, distance_units).moving_value_y(), 5.6, 1e-9);  // ran on behind the freeze: 40 - 11 x 0.4
}

// ---------------------------------------------------------------- knobs

constexpr int heading_down_x = 20, heading_up_x = 70, course_down_x = 300, course_up_x = 350, knob_y = 310;

struct KnobCase {
    const char* name;
    double start;
    int x;
    host::MouseButton button;
    uint32_t event;
    uint32_t sent;
};

class HsiKnobs : public Hsi, public ::testing::WithParamInterface<KnobCase> {};

// The click alone must send the event, without waiting for a frame. The mark is taken just before
// it, so earlier events do not count, and one more frame is run to show that turning one knob
// sends nothing for the other.
TEST_P(HsiKnobs, StepWrapsRoundTheCircleAndIsSentAtOnce) {
    const KnobCase c = GetParam();
    set(HEADING_BUG, c.start);
    set(NAV1_OBS, c.start);
    run();
    const size_t mark = events_mark();
    click(hsi, c.x, knob_y, c.button);
    EXPECT_EQ(count_sent(c.event, mark), 1);
    EXPECT_TRUE(sent(c.event, c.sent, mark)) << "expected " << c.sent;
    run();
    const uint32_t other = c.event == KEY_VOR1_SET ? KEY_HEADING_BUG_SET : KEY_VOR1_SET;
    EXPECT_EQ(count_sent(other, mark), 0);
}

using host::MouseButton;
// The left button steps by 1 and the right by 10, and the result is kept within 1 to 360: 352 + 10
// becomes 2, 5 - 10 becomes 355, and 1 - 1 is sent as 360, not 0. A fraction is dropped before the
// step, so 45.7 goes to 45 and then 44.
INSTANTIATE_TEST_SUITE_P(
    Steps, HsiKnobs,
    ::testing::Values(KnobCase{"course_right_up_at_352", 352, course_up_x, MouseButton::right, KEY_VOR1_SET, 2},
                      KnobCase{"course_left_down_at_1", 1, course_down_x, MouseButton::left, KEY_VOR1_SET, 360},
                      KnobCase{"course_left_down_at_0", 360, course_down_x, MouseButton::left, KEY_VOR1_SET, 359},
                      KnobCase{"course_right_down_at_5", 5, course_down_x, MouseButton::right, KEY_VOR1_SET, 355},
                      KnobCase{"course_left_up_at_359", 359, course_up_x, MouseButton::left, KEY_VOR1_SET, 360},
                      KnobCase{"heading_left_up", 90, heading_up_x, MouseButton::left, KEY_HEADING_BUG_SET, 91},
                      KnobCase{"heading_right_down_at_5", 5, heading_down_x, MouseButton::right, KEY_HEADING_BUG_SET,
                               355},
                      KnobCase{"heading_left_up_at_360", 360, heading_up_x, MouseButton::left, KEY_HEADING_BUG_SET, 1},
                      KnobCase{"heading_fraction_truncated", 45.7, heading_down_x, MouseButton::left,
                               KEY_HEADING_BUG_SET, 44}), case_name::row_name);

TEST_F(Hsi, HeldKnobRepeatsEveryFrame) {
    set(HEADING_BUG, 358);
    run();
    const size_t mark = events_mark();
    press(hsi, heading_up_x, knob_y);
    run(3);
    release();
    // The press sends one step and each of the three frames another, which takes 358 through 359,
    // 360 and 1 to 2.
    EXPECT_EQ(count_sent(KEY_HEADING_BUG_SET, mark), 4);
    EXPECT_TRUE(sent(KEY_HEADING_BUG_SET, 359, mark));
    EXPECT_TRUE(sent(KEY_HEADING_BUG_SET, 360, mark));
    EXPECT_TRUE(sent(KEY_HEADING_BUG_SET, 1, mark));
    EXPECT_TRUE(sent(KEY_HEADING_BUG_SET, 2, mark));
    run();
    EXPECT_EQ(var(HEADING_BUG), 2);
}

// The course knob steps from a value the gauge keeps, taken from NAV1_OBS when it was 100. The
// later change to 200 is not seen, so the next step sends 101. The heading knob takes up the new
// bug after one frame and sends 201.
TEST_F(Hsi, HeadingSetElsewhereIsPickedUpOnTheNextFrameButTheCourseOnlyAtInstall) {
    set(HEADING_BUG, 100);
    set(NAV1_OBS, 100);
    run();
    set(HEADING_BUG, 200);
    set(NAV1_OBS, 200);
    run();
    const size_t mark = events_mark();
    click(hsi, heading_up_x, knob_y);
    click(hsi, course_up_x, knob_y);
    EXPECT_TRUE(sent(KEY_HEADING_BUG_SET, 201, mark));
    EXPECT_TRUE(sent(KEY_VOR1_SET, 101, mark));
}

}  // namespace
