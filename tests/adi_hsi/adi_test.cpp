/*
 * Places the attitude director on a simulated panel, feeds it attitude, radio and flight director
 * inputs, and checks what it draws, plays and writes back to shared state. A test sets simulator
 * variables or shared fields, calls run to advance frames, then reads elements by index, or sounds
 * and shared fields. Inputs must be in place before run, and the number of frames is part of the
 * expectation, since the gyro, the bars and the pointers approach their targets in steps. The
 * common fixture powers both buses; the classes derived from it mostly add a table of cases, and
 * tests of stored state rely on values carried from one frame to the next.
 */
#include <cmath>
#include <limits>
#include <string>

#include "tests/overhead/sound_files.h"
#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

// Element indices of the attitude director.
constexpr uint32_t ball = 1, sky_arc = 2, command_bars = 3, bank_index = 4, rising_runway = 6, runway_flag = 7;
constexpr uint32_t gs_pointer = 8, glideslope_flag = 9, gyro_flag = 10, computer_flag = 11, inclinometer = 12;
constexpr uint32_t dh_dim = 13, dh_bright = 14;

// Pixel offsets are divided by this to get degrees back; a climb of 10 degrees is drawn 48 pixels
// off centre.
constexpr double ball_pixels_per_degree = 4.8;
// The bars have their own scale, so the parked position of 44 degrees is an offset of 220 pixels.
constexpr double bar_pixels_per_degree = 5.0;
constexpr double tolerance = 1e-9;

// Flight director modes.
constexpr uint16_t go_around = 0, off = 1, heading = 2, vor_loc = 3, auto_approach = 4, manual_gs = 5, back_beam = 6;

// The name before :: is looked up among namespaces and types only, so the initializer still finds
// the namespace although the variable bears the same name. Later suites can then pass plain
// case_name.
const auto case_name = case_name::row_name;

class Adi : public fixture::PanelTest {
protected:
    // Covers the two sounds whose starts are counted below. Members are initialized in declaration
    // order, so this one exists before place runs for the next.
    sound_files::Folder sounds{{vexal::command_bars, vexal::rotary_click}};
    size_t adi = place("adi");

    // The gauge is already placed when this body runs, because member initializers come first.
    // Both buses get 26 volts, which counts as powered; the decision height cases show that 23
    // does not.
    Adi() {
        shared().bus_1_volts = 26;
        shared().bus_2_volts = 26;
    }

    // The helpers below dereference the result without a check, so at least one frame must have
    // drawn the element before they are called.
    const host::DrawItem* drawn(uint32_t index) { return element(adi, index).drawn_item; }
    // The ball's pitch and the bars' position, in degrees, as drawn.
    double ball_pitch() { return drawn(ball)->offset_y / ball_pixels_per_degree; }
    double ball_rotation() { return drawn(ball)->angle; }
    double bar_pitch() { return drawn(command_bars)->offset_y / bar_pixels_per_degree; }
    // The bars are drawn with the opposite sign to their command. Negating the angle makes a bug
    // to the right of the heading read positive: heading 90 with bug 94 gives about +8.
    double roll_bar() { return -drawn(command_bars)->angle; }
    bool shown(uint32_t index) { return element(adi, index).shown(); }
    // Tells whether the motor sound is playing at this moment, while sound_files::starts counts
    // how often it was started. The lag test needs both, one for the start and one for the stop.
    static bool bar_motor_running() { return host::sound::playing(vexal::sounds[vexal::command_bars].path); }
    // Puts NAV 1 in the state of a received ILS. The gauge compares the localizer with exactly 1,
    // as the rows with 0.5 and 0.99 show, so the helper writes 1.0 and not just a nonzero value.
    // The shared nav1_is_ils is a separate input and has to be set as well.
    void localizer(bool glideslope = true) {
        set(NAV1_HAS_LOCALIZER, 1.0);
        set(NAV1_HAS_GLIDESLOPE, glideslope ? 1.0 : 0.0);
        set(NAV1_SIGNAL, 1.0);
        shared().nav1_is_ils = 1;
    }
};

// ---------------------------------------------------------------- ball and bank

struct AttitudeCase {
    const char* name;
    double pitch, bank;
};

class AdiAttitude : public Adi, public ::testing::WithParamInterface<AttitudeCase> {};

// Pitch moves the ball along one axis of its own turned frame, so offset_x stays 0 even when
// banked, and bank goes only into the angle about the fixed centre. The row with pitch -7.5 and
// bank 20 gives an offset of -36 pixels and an angle of -20, while the sky arc and the bank index
// read +20.
TEST_P(AdiAttitude, BallPitchesAlongItsTurnedAxisAndAllThreeBankPointersRoll) {
    const AttitudeCase c = GetParam();
    set(ATTITUDE_PITCH, c.pitch);
    set(ATTITUDE_BANK, c.bank);
    run();
    ASSERT_TRUE(element(adi, ball).drawn());
    EXPECT_NEAR(drawn(ball)->offset_y, c.pitch * ball_pixels_per_degree, tolerance);
    EXPECT_EQ(drawn(ball)->offset_x, 0);
    EXPECT_NEAR(ball_rotation(), -c.bank, tolerance);  // counter-clockwise by the bank's negative
    EXPECT_NEAR(element(adi, sky_arc).needle_angle(), c.bank, tolerance);
    EXPECT_NEAR(element(adi, bank_index).needle_angle(), c.bank, tolerance);
    EXPECT_EQ(drawn(ball)->center.x, 221);
    EXPECT_EQ(drawn(ball)->center.y, 208);
}

INSTANTIATE_TEST_SUITE_P(Attitudes, AdiAttitude,
                         ::testing::Values(AttitudeCase{"level", 0, 0}, AttitudeCase{"climb", 10, 0},
                                           AttitudeCase{"descent_banked", -7.5, 20},
                                           AttitudeCase{"steep_other_way", 15, -45},
                                           AttitudeCase{"vertical", 90, 180}),
                         case_name);

// The bad values are fed for three frames with a flight director mode on, so that they can reach
// the stored bar position. A NaN kept there would survive every later addition, which is why the
// test goes on with good values and demands that the bar arrives at pitch plus command.
TEST_F(Adi, NonFiniteAttitudeDrawsALevelBallAndLeavesTheBarsUsable) {
    set(ATTITUDE_PITCH, std::numeric_limits<double>::quiet_NaN());
    set(ATTITUDE_BANK, std::numeric_limits<double>::infinity());
    shared().fd_mode = heading;
    run(3);
    EXPECT_EQ(drawn(ball)->offset_y, 0);
    EXPECT_EQ(ball_rotation(), 0);
    EXPECT_EQ(element(adi, sky_arc).needle_angle(), 0);
    set(ATTITUDE_PITCH, 2);
    set(ATTITUDE_BANK, 0);
    run(40);
    EXPECT_NEAR(bar_pitch(), 2 + shared().fd_pitch_command, tolerance);
    EXPECT_TRUE(std::isfinite(roll_bar()));
}

// The attitude still says 30, so the zeroes come from the missing power alone. Pitch is not zeroed
// the same way: the ball tumbles, as the gyro tests show.
TEST_F(Adi, WithoutMainBusPowerTheBankDisplayReadsZero) {
    set(ATTITUDE_BANK, 30);
    hold(MAIN_BUS_POWER, 0);
    run();
    EXPECT_EQ(ball_rotation(), 0);
    EXPECT_EQ(element(adi, sky_arc).needle_angle(), 0);
    EXPECT_EQ(element(adi, bank_index).needle_angle(), 0);
}

// A position of -25 moves the slider by -10 pixels, 0.4 of a pixel for each unit.
TEST_F(Adi, InclinometerFollowsTheTurnBall) {
    set(TURN_BALL_POSITION, -25);
    run();
    EXPECT_NEAR(element(adi, inclinometer).slider_offset_x(), -10, tolerance);
}

// The test picture replaces the attitude by pitch -5 and bank -15, so it cannot be mistaken for
// the 3 and 10 set here. A click gives 17 frames of it, and the counter stands at 18 once the true
// attitude is back.
TEST_F(Adi, TestButtonShowsTheTestPictureFor17FramesAndWhileHeld) {
    set(ATTITUDE_PITCH, 3);
    set(ATTITUDE_BANK, 10);
    run();
    EXPECT_FALSE(shown(gyro_flag));
    click(adi, 20, 380);
    for (int frame = 1; frame <= 17; ++frame) {
        run();
        EXPECT_NEAR(ball_pitch(), -5, tolerance) << frame;
        EXPECT_NEAR(element(adi, sky_arc).needle_angle(), -15, tolerance) << frame;
        EXPECT_NEAR(ball_rotation(), 15, tolerance) << frame;
        EXPECT_TRUE(shown(gyro_flag)) << frame;
    }
    run();
    EXPECT_NEAR(ball_pitch(), 3, tolerance);
    EXPECT_NEAR(element(adi, sky_arc).needle_angle(), 10, tolerance);
    EXPECT_FALSE(shown(gyro_flag));
    EXPECT_EQ(shared().adi_test_frames, 18);

    press(adi, 20, 380);
    // Holding for 40 frames goes well past the 17 of a click, so only the held button can still be
    // keeping the picture up.
    run(40);
    EXPECT_NEAR(ball_pitch(), -5, tolerance);
    release();
    // Eighteen frames leave room for the whole 17-frame picture after the release and for the
    // frame that restores the attitude.
    run(18);
    EXPECT_NEAR(ball_pitch(), 3, tolerance);
}

// Loss of power wins over the button. The ball goes on tumbling from the real pitch instead of
// jumping to -5, and the sky arc shows 0 instead of the picture's -15.
TEST_F(Adi, TestPictureOfTheBallNeedsPowerButItsBankReadsZeroWithout) {
    set(ATTITUDE_PITCH, 3);
    hold(MAIN_BUS_POWER, 0);
    run();
    click(adi, 20, 380);
    run();
    EXPECT_NEAR(ball_pitch(), 3 - 0.5 * 2, tolerance);  // the tumble, two frames without power
    EXPECT_EQ(element(adi, sky_arc).needle_angle(), 0);
}

// ---------------------------------------------------------------- gyro

class AdiColdStart : public Adi {
protected:
    // With the battery off before the first frame, the gyro begins 90 degrees low. In the plain
    // fixture the ball shows the full pitch after a single frame.
    AdiColdStart() { set(ELECTRICAL_MASTER_BATTERY, 0); }
};

// The gyro error is added to the pitch and shrinks by 0.5 degrees a frame, so 90 degrees take 180
// frames. After frame 1 it is 89.5, after frame 179 it is 0.5 with the flag still out, and frame
// 180 clears both.
TEST_F(AdiColdStart, GyroErectsIn180FramesAfterPowerComesOn) {
    set(ATTITUDE_PITCH, 4);
    run();
    EXPECT_NEAR(ball_pitch(), 4 - 89.5, tolerance);
    EXPECT_NEAR(bar_pitch(), 44, tolerance);  // parked with mode off
    run(178);
    EXPECT_TRUE(shown(gyro_flag));
    EXPECT_NEAR(ball_pitch(), 4 - 0.5, tolerance);
    run();
    EXPECT_FALSE(shown(gyro_flag));
    EXPECT_NEAR(ball_pitch(), 4, tolerance);
}

// Two limits are at work. The gyro error falls by 0.5 a frame and stops at -90, and the sum with
// the pitch of -5 is stopped at -90 again when drawn. The recovery proves the first one: it takes
// exactly 180 frames, where an error left to grow for all 210 frames would have reached -105 and
// needed 210.
TEST_F(Adi, GyroTumblesWithoutPowerAndStopsAtMinus90) {
    set(ATTITUDE_PITCH, -5);
    run();
    hold(MAIN_BUS_POWER, 0);
    run(10);
    EXPECT_TRUE(shown(gyro_flag));
    EXPECT_NEAR(ball_pitch(), -5 - 5, tolerance);
    run(200);
    EXPECT_NEAR(ball_pitch(), -90, tolerance);  // -95 stopped at -90
    release(MAIN_BUS_POWER);
    set(MAIN_BUS_POWER, 24);
    run(179);
    EXPECT_TRUE(shown(gyro_flag));
    run();
    EXPECT_FALSE(shown(gyro_flag));
    EXPECT_NEAR(ball_pitch(), -5, tolerance);
}

// The ball follows the attitude in every electrical state, bus 2 alone included.
struct BusCase {
    const char* name;
    uint8_t bus_1, bus_2;
};

class AdiBuses : public Adi, public ::testing::WithParamInterface<BusCase> {};

// The pitch is changed after a first frame, so a ball that was drawn once and then froze would
// fail with 2 instead of 6. The row with both buses at 0 expects movement too: the shared bus
// voltages do not stop the ball, whereas MAIN_BUS_POWER at 0 makes it tumble.
TEST_P(AdiBuses, BallFollowsPitch) {
    shared().bus_1_volts = GetParam().bus_1;
    shared().bus_2_volts = GetParam().bus_2;
    set(ATTITUDE_PITCH, 2);
    run();
    set(ATTITUDE_PITCH, 6);
    run();
    EXPECT_NEAR(ball_pitch(), 6, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Buses, AdiBuses,
                         ::testing::Values(BusCase{"both", 26, 26}, BusCase{"bus_1", 26, 0}, BusCase{"bus_2", 0, 26},
                                           BusCase{"none", 0, 0}),
                         case_name);

// ---------------------------------------------------------------- flags

struct FlagCase {
    const char* name;
    int32_t is_ils;
    double localizer, receiver_power, gps_drives, signal;
    bool glideslope_flag, runway_flag, rising_runway;
};

class AdiFlags : public Adi, public ::testing::WithParamInterface<FlagCase> {};

// With an ILS tuned, the glideslope flag answers to a localizer that is not exactly 1 or a
// receiver without power, and the runway flag to a missing signal. The rising runway shows
// whenever an ILS is tuned, flagged or not, unless GPS drives the indicator.
TEST_P(AdiFlags, FlagsAndRunwayShowForEachCause) {
    const FlagCase c = GetParam();
    shared().nav1_is_ils = c.is_ils;
    set(NAV1_HAS_LOCALIZER, c.localizer);
    hold(NAV_RECEIVER_POWER, c.receiver_power);
    set(GPS_DRIVES_NAV1, c.gps_drives);
    set(NAV1_SIGNAL, c.signal);
    run();
    EXPECT_EQ(shown(glideslope_flag), c.glideslope_flag);
    EXPECT_EQ(shown(runway_flag), c.runway_flag);
    EXPECT_EQ(shown(rising_runway), c.rising_runway);
}

// The last row differs from ils_no_signal only in gps_drives, so it shows that GPS takes away both
// the runway flag and the runway. The first row has no signal either, yet shows no flag, because
// no ILS is tuned.
INSTANTIATE_TEST_SUITE_P(
    Causes, AdiFlags,
    ::testing::Values(FlagCase{"vor_tuned", 0, 0, 1, 0, 0, false, false, false},
                      FlagCase{"ils_received", 1, 1.0, 1, 0, 1, false, false, true},
                      FlagCase{"ils_no_localizer", 1, 0, 1, 0, 1, true, false, true},
                      FlagCase{"localizer_not_exactly_one", 1, 0.5, 1, 0, 1, true, false, true},
                      FlagCase{"ils_receiver_off", 1, 1.0, 0, 0, 1, true, false, true},
                      FlagCase{"ils_no_signal", 1, 1.0, 1, 0, 0, false, true, true},
                      FlagCase{"gps_drives", 1, 1.0, 1, 1, 0, false, false, false}),
    case_name);

// With the command at 0 the target equals the pitch, so the bar positions below can be read
// directly as distances from 20. The motor reacts to the lag left after the step, the drawn flag
// to the lag of the frame before, and so the flag goes out one frame after the sound stops.
TEST_F(Adi, ComputerFlagAndBarMotorRunWhileTheBarLagsByMoreThan3Degrees) {
    shared().sound_enabled = 1;
    shared().fd_mode = heading;
    shared().fd_pitch_command = 0;
    run(5);
    EXPECT_FALSE(shown(computer_flag));
    // Taken after the bar has settled, so that starts from the first five frames are not counted
    // as the answer to the jump.
    const int starts = sound_files::starts(vexal::command_bars);
    set(ATTITUDE_PITCH, 20);  // the target jumps by 20 degrees
    run();
    EXPECT_NEAR(bar_pitch(), 2, tolerance);
    EXPECT_GT(sound_files::starts(vexal::command_bars), starts);
    run();
    EXPECT_NEAR(bar_pitch(), 4, tolerance);
    EXPECT_TRUE(shown(computer_flag));  // the image follows the flag on the next frame
    run(6);  // 2 degrees a frame while 4 or more away ...
    EXPECT_NEAR(bar_pitch(), 16, tolerance);
    EXPECT_TRUE(bar_motor_running());
    run();
    EXPECT_NEAR(bar_pitch(), 18, tolerance);
    EXPECT_TRUE(shown(computer_flag));  // 4 behind on the frame before
    EXPECT_FALSE(bar_motor_running());  // stopped as the lag fell to 2
    run();
    EXPECT_NEAR(bar_pitch(), 18.2, tolerance);  // ... then 0.2
    EXPECT_FALSE(shown(computer_flag));
    // From 18.2 the bar needs nine frames of 0.2 to reach 20; the remaining six show that it stays
    // there.
    run(15);
    EXPECT_NEAR(bar_pitch(), 20, tolerance);
    EXPECT_FALSE(shown(computer_flag));
}

// A panel failure stops the drawing of the bars but not their arithmetic. The lag still grows out
// of the new pitch, so the flag and the motor sound react while the image stays at 0.
TEST_F(Adi, BarsKeepComputingWhileTheirElementIsFrozen) {
    shared().sound_enabled = 1;
    shared().fd_mode = heading;
    shared().fd_pitch_command = 0;
    run(5);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(ATTITUDE_PITCH, 20);
    run(2);
    EXPECT_NEAR(bar_pitch(), 0, tolerance);  // frozen where it was
    EXPECT_TRUE(shown(computer_flag));
    EXPECT_GT(sound_files::starts(vexal::command_bars), 0);
    EXPECT_EQ(drawn(ball)->offset_y, 0);  // the ball is zeroed
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    // This is the third frame since the pitch jumped, and 3 x 2 gives 6. A bar that had paused
    // during the failure would read 2.
    run();
    EXPECT_NEAR(bar_pitch(), 6, tolerance);  // the bar moved on behind the freeze
}

// ---------------------------------------------------------------- decision height lamp

struct DhCase {
    const char* name;
    uint8_t bus_volts;
    int32_t below_dh;
    uint8_t brightness;
    int32_t test;
    bool dim, bright;
};

class AdiDhLamp : public Adi, public ::testing::WithParamInterface<DhCase> {};

// Below decision height the brightness chooses the image, 0 for dim and 1 for bright. A lamp test
// shows the bright one whatever the height, the brightness or the voltage. Bus 2 is zeroed so that
// bus 1 alone decides about power; otherwise the fixture's 26 volts would keep the 23 volt row
// lit.
TEST_P(AdiDhLamp, ShowsByBrightnessTestAndPower) {
    const DhCase c = GetParam();
    shared().bus_1_volts = c.bus_volts;
    shared().bus_2_volts = 0;
    shared().below_dh = c.below_dh;
    shared().annun_brightness = c.brightness;
    shared().annun_test = c.test;
    run();
    EXPECT_EQ(shown(dh_dim), c.dim);
    EXPECT_EQ(shown(dh_bright), c.bright);
}

INSTANTIATE_TEST_SUITE_P(States, AdiDhLamp,
                         ::testing::Values(DhCase{"above_dh", 26, 0, 1, 0, false, false},
                                           DhCase{"below_dim", 26, 1, 0, 0, true, false},
                                           DhCase{"below_bright", 26, 1, 1, 0, false, true},
                                           DhCase{"below_dim_tested", 26, 1, 0, 1, false, true},
                                           DhCase{"above_tested", 26, 0, 2, 1, false, true},
                                           DhCase{"unpowered_23_volts", 23, 1, 1, 0, false, false},
                                           DhCase{"unpowered_tested", 0, 1, 1, 1, false, true}),
                         case_name);

// Brightness 2 without a test selects no image of its own, so the last one stays. The frame at
// brightness 1 in between is needed: it changes the kept image from dim to bright, and the second
// switch to 2 then has to show the bright one.
TEST_F(Adi, DhLampKeepsItsImageAtTheTestPositionWithoutATest) {
    shared().below_dh = 1;
    shared().annun_brightness = 0;
    run();
    EXPECT_TRUE(shown(dh_dim));
    shared().annun_brightness = 2;
    run();
    EXPECT_TRUE(shown(dh_dim));
    EXPECT_FALSE(shown(dh_bright));
    shared().annun_brightness = 1;
    run();
    shared().annun_brightness = 2;
    run();
    EXPECT_FALSE(shown(dh_dim));
    EXPECT_TRUE(shown(dh_bright));
}

// ---------------------------------------------------------------- glideslope pointer and rising runway

TEST_F(Adi, GlideslopePointerSlewsToTheNeedleAndParksWithoutALocalizer) {
    run(20);
    EXPECT_EQ(element(adi, gs_pointer).moving_value_y(), -140);
    localizer();
    set(NAV1_GSI_NEEDLE, 25.5);
    // From -140, sixteen steps of 10 reach 20. The 5.5 left is less than a full step, so five
    // steps of 1 follow and frame 21 ends at 25; the last 0.5 is covered in one go on the next
    // frame.
    run(21);  // 10 a frame, then 1, then onto it
    EXPECT_NEAR(element(adi, gs_pointer).moving_value_y(), 25, tolerance);
    run();
    EXPECT_NEAR(element(adi, gs_pointer).moving_value_y(), 25.5, tolerance);
    // Writing 0 to a test timer puts its test on and writing 16 takes it off. The first timer goes
    // back to 16 before the second is started, so that only one test drives the pointer.
    shared().nav1_up_left_test_timer = 0;
    run(30);
    EXPECT_NEAR(element(adi, gs_pointer).moving_value_y(), -50, tolerance);
    shared().nav1_up_left_test_timer = 16;
    shared().nav1_down_right_test_timer = 0;
    run(30);
    EXPECT_NEAR(element(adi, gs_pointer).moving_value_y(), 50, tolerance);
}

// One frame is run for each row and the pointer carries its position over, so the rows depend on
// their order. From -10 towards -25.5 it takes 10 to -20, then 1 at a time to -21 and -22; with
// the needle at -22.5 it is within 1 and lands exactly.
TEST_F(Adi, GlideslopePointerSteps) {
    localizer();
    struct Step {
        double needle, expected;
    } steps[] = {{-10, -10},     {-25.5, -20},   {-25.5, -21}, {-25.5, -22},    {-22.5, -22.5},
                 {-21.5, -21.5}, {-21, -21},     {0, -11},     {0, -1},         {0, 0}};
    for (const Step& s : steps) {
        set(NAV1_GSI_NEEDLE, s.needle);
        run();
        EXPECT_NEAR(element(adi, gs_pointer).moving_value_y(), s.expected, tolerance) << s.needle;
    }
}

// The needle at 100 is held to a travel of 60. The test timer drives the runway to the other stop
// against that needle, and once the glideslope is gone the runway returns to the centre although
// the needle still says 100.
TEST_F(Adi, RisingRunwayFollowsTheLocalizerWithinItsTravel) {
    localizer();
    set(NAV1_CDI_NEEDLE, 100);
    run(20);
    EXPECT_NEAR(element(adi, rising_runway).moving_value_x(), 60, tolerance);
    shared().nav1_up_left_test_timer = 0;
    run(15);
    EXPECT_NEAR(element(adi, rising_runway).moving_value_x(), -60, tolerance);
    shared().nav1_up_left_test_timer = 16;
    set(NAV1_HAS_GLIDESLOPE, 0);
    run(10);
    EXPECT_NEAR(element(adi, rising_runway).moving_value_x(), 0, tolerance);
}

// The height comes in metres and is shown in feet: 30 gives 98.4, while 500 would give 1640 and is
// held at 200. The later 10 metres would read 32.8, but without a glideslope the last height is
// kept.
TEST_F(Adi, RunwayHeightReadsAtMost200FeetAndStaysWhenTheGlideslopeIsLost) {
    localizer();
    set(RADIO_HEIGHT, 30);
    run();
    EXPECT_NEAR(element(adi, rising_runway).moving_value_y(), 30 * 3.28084, 1e-6);
    set(RADIO_HEIGHT, 500);
    run();
    EXPECT_EQ(element(adi, rising_runway).moving_value_y(), 200);
    set(RADIO_HEIGHT, 10);
    set(NAV1_HAS_GLIDESLOPE, 0);
    run();
    EXPECT_EQ(element(adi, rising_runway).moving_value_y(), 200);
}

// ---------------------------------------------------------------- pitch command

struct PitchCase {
    const char* name;
    uint16_t mode;
    int32_t alt_hold;
    double altitude, vertical_speed, airspeed, gs_needle;
    bool captured;
    double expected;
};

class AdiPitchCommand : public Adi, public ::testing::WithParamInterface<PitchCase> {};

// fd_gs_captured is written directly, which tests the glideslope law apart from the capture
// conditions. The nonzero pitch and command make it visible which of them a mode uses: the knob
// mode adds 4 to 3, go-around replaces the 4 by 10.
TEST_P(AdiPitchCommand, BarSettlesOnTheModesTarget) {
    const PitchCase c = GetParam();
    set(ATTITUDE_PITCH, 3);
    set(ALTITUDE, c.altitude);
    set(VERTICAL_SPEED, c.vertical_speed);
    set(AIRSPEED_INDICATED, c.airspeed);
    set(NAV1_GSI_NEEDLE, c.gs_needle);
    shared().fd_mode = c.mode;
    shared().fd_pitch_command = 4;
    shared().fd_alt_hold_active = c.alt_hold;
    shared().fd_hold_altitude = 5000;
    shared().fd_gs_captured = c.captured;
    shared().fd_alt_hold_switch = 1;
    run(60);
    EXPECT_NEAR(bar_pitch(), c.expected, 1e-6);
    // Flying the captured glideslope turns the altitude hold switch off; the other rows must leave
    // it at 1.
    EXPECT_EQ(shared().fd_alt_hold_switch, c.captured ? 0 : 1);
}

// The first glideslope row gives 500 - 460.8 + 20 = 59.2, times 0.008 and negated, so about -0.47.
// At airspeed 140 the law yields -5.6 and is held at -5; sinking at 2000 it yields 12.3 and is
// held at 7. Altitude hold reaches 10 and -5 in its rows, and a climb of 4000 outweighs being 2000
// too low. In the last row the capture overrides an altitude hold that would have asked for 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdiPitchCommand,
    ::testing::Values(PitchCase{"off_parks", off, 0, 0, 0, 0, 0, false, 44},
                      PitchCase{"pitch_knob", heading, 0, 0, 0, 0, 0, false, 4 + 3},
                      PitchCase{"go_around", go_around, 0, 0, 0, 0, 0, false, 3 + 10},
                      PitchCase{"alt_hold_below", vor_loc, 1, 4900, 200, 0, 0, false, 6 - 1},
                      PitchCase{"alt_hold_far_below", heading, 1, 3000, 0, 0, 0, false, 10},
                      PitchCase{"alt_hold_far_above", heading, 1, 7000, 0, 0, 0, false, -5},
                      PitchCase{"alt_hold_climbing_fast", heading, 1, 3000, 4000, 0, 0, false, -5},
                      PitchCase{"glideslope_law", manual_gs, 0, 0, -600, 100, 2, true,
                                -((100 * 5.0 - 600 * 0.768 + 2 * 10.0) * 0.008)},
                      PitchCase{"glideslope_law_low_limit", manual_gs, 0, 0, 0, 140, 0, true, -5},
                      PitchCase{"glideslope_law_high_limit", manual_gs, 0, 0, -2000, 0, 0, true, 7},
                      PitchCase{"glideslope_over_alt_hold", auto_approach, 1, 3000, 0, 140, 0, true, -5}),
    case_name);

// Mode 0 raises fd_go_around itself. The other direction, from the flag to mode 0, is checked by
// AdiGoAround.
TEST_F(Adi, GoAroundSetsItsCommandInModeZero) {
    shared().fd_mode = go_around;
    run();
    EXPECT_EQ(shared().fd_go_around, 1);
}

struct CaptureCase {
    const char* name;
    uint16_t mode;
    double needle, localizer, receiver_power, glideslope;
    bool captured;
};

class AdiGlideslopeCapture : public Adi, public ::testing::WithParamInterface<CaptureCase> {};

// Automatic approach captures only with the needle strictly between -5 and 1, while manual mode
// takes it even at 80. Both need a glideslope, a powered receiver and a localizer of exactly 1. A
// single frame is enough to capture.
TEST_P(AdiGlideslopeCapture, CapturesOnlyInsideItsWindow) {
    const CaptureCase c = GetParam();
    shared().fd_mode = c.mode;
    set(NAV1_GSI_NEEDLE, c.needle);
    set(NAV1_HAS_LOCALIZER, c.localizer);
    hold(NAV_RECEIVER_POWER, c.receiver_power);
    set(NAV1_HAS_GLIDESLOPE, c.glideslope);
    run();
    EXPECT_EQ(shared().fd_gs_captured, c.captured);
}

INSTANTIATE_TEST_SUITE_P(Windows, AdiGlideslopeCapture,
                         ::testing::Values(CaptureCase{"auto_below_window", auto_approach, -5, 1, 1, 1, false},
                                           CaptureCase{"auto_low_edge", auto_approach, -4.9, 1, 1, 1, true},
                                           CaptureCase{"auto_high_edge", auto_approach, 0.9, 1, 1, 1, true},
                                           CaptureCase{"auto_above_window", auto_approach, 1, 1, 1, 1, false},
                                           CaptureCase{"manual_anywhere", manual_gs, 80, 1, 1, 1, true},
                                           CaptureCase{"vor_loc_never", vor_loc, 0, 1, 1, 1, false},
                                           CaptureCase{"no_glideslope", manual_gs, 0, 1, 1, 0, false},
                                           CaptureCase{"localizer_not_one", manual_gs, 0, 0.99, 1, 1, false},
                                           CaptureCase{"receiver_off", manual_gs, 0, 1, 0, 1, false}),
                         case_name);

struct GoAroundCase {
    const char* name;
    uint16_t mode;
    bool switches;
};

class AdiGoAround : public Adi, public ::testing::WithParamInterface<GoAroundCase> {};

// Three frames are run because the flag stays at 1 throughout. Once the mode is 0 it is no longer
// an approach mode, so the switch and its click must not happen again.
TEST_P(AdiGoAround, InApproachModesClicksOnceAndSwitchesToModeZero) {
    const GoAroundCase c = GetParam();
    shared().sound_enabled = 1;
    shared().fd_mode = c.mode;
    shared().fd_go_around = 1;
    run(3);
    EXPECT_EQ(shared().fd_mode, c.switches ? go_around : c.mode);
    EXPECT_EQ(sound_files::starts(vexal::rotary_click), c.switches ? 1 : 0);
    EXPECT_EQ(shared().fd_go_around, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdiGoAround,
                         ::testing::Values(GoAroundCase{"auto_approach", auto_approach, true},
                                           GoAroundCase{"manual_glideslope", manual_gs, true},
                                           GoAroundCase{"back_beam", back_beam, true},
                                           GoAroundCase{"vor_loc", vor_loc, false},
                                           GoAroundCase{"heading", heading, false}),
                         case_name);

// ---------------------------------------------------------------- roll command

struct RollCase {
    const char* name;
    uint16_t mode;
    double heading, bug, obs, needle, signal;
    double expected;  // where the roll bar creeps to, wings level
    bool captured, on_beam;
};

class AdiRollCommand : public Adi, public ::testing::WithParamInterface<RollCase> {};

// The bar may rest up to 0.2 degrees from its command, hence the wide tolerance. The two beam
// flags are compared as well, because they tell which law produced the angle.
TEST_P(AdiRollCommand, RollBarCreepsToTheCommandWithinItsTravel) {
    const RollCase c = GetParam();
    set(PLANE_HEADING, c.heading);
    set(HEADING_BUG, c.bug);
    set(NAV1_OBS, c.obs);
    set(NAV1_CDI_NEEDLE, c.needle);
    set(NAV1_SIGNAL, c.signal);
    shared().fd_mode = c.mode;
    run(150);
    EXPECT_NEAR(roll_bar(), c.expected, 0.2 + 1e-6);
    EXPECT_EQ(shared().fd_beam_captured, c.captured);
    EXPECT_EQ(shared().fd_on_beam, c.on_beam);
}

// The heading law doubles the shortest error and limits it to 15: 94 - 90 gives 8, and 355 seen
// from 10 is -15, doubled to -30 and held at -15. On the beam, half the needle is added to half
// the course error, 2 + 8 for needle 4 and course 106. The back beam reverses the needle's sign,
// so 4 gives -2. VOR mode follows the bug until capture, which happens at -79 but not at 85.
INSTANTIATE_TEST_SUITE_P(
    Laws, AdiRollCommand,
    ::testing::Values(RollCase{"heading_small", heading, 90, 94, 0, 0, 0, 8, false, false},
                      RollCase{"heading_left_across_north", heading, 10, 355, 0, 0, 0, -15, false, false},
                      RollCase{"heading_limited", heading, 90, 180, 0, 0, 0, 15, false, false},
                      RollCase{"vor_before_capture", vor_loc, 90, 86, 90, 85, 1, -8, false, false},
                      RollCase{"vor_no_signal_no_capture", vor_loc, 90, 86, 90, -79, 0, -8, false, false},
                      RollCase{"vor_captured_left", vor_loc, 90, 0, 90, -79, 1, -10, true, false},
                      RollCase{"vor_captured_right", vor_loc, 90, 0, 100, 30, 1, 5 + 10, true, false},
                      RollCase{"vor_on_beam", vor_loc, 90, 0, 106, 4, 1, 4 * 0.5 + 8, true, true},
                      RollCase{"back_beam_captured", back_beam, 90, 0, 270, -30, 1, 15, true, false},
                      RollCase{"back_beam_on_beam", back_beam, 90, 0, 270, 4, 1, -2, true, true},
                      RollCase{"off", off, 90, 180, 0, 0, 0, 0, false, false},
                      RollCase{"unknown_mode", 9, 90, 180, 0, 0, 0, 0, false, false}),
    case_name);

// With the wings level, as in the table above, a missing bank term would go unnoticed. Here the
// command of 6 and a bank of -4 must leave the bar at 2.
TEST_F(Adi, RollBarMovesTowardCommandPlusBankOnceThePitchBarHasSettled) {
    shared().fd_mode = heading;
    set(HEADING_BUG, 93);  // command 6
    set(ATTITUDE_BANK, -4);
    run(100);
    EXPECT_NEAR(roll_bar(), 2, 0.2 + 1e-6);
}

TEST_F(Adi, CapturedBeamCommandsTheCourseErrorMinus10UntilWithin5) {
    localizer();
    shared().fd_mode = vor_loc;
    set(NAV1_OBS, 80);  // course error -10, halved: -5
    set(NAV1_CDI_NEEDLE, -79);
    run();
    EXPECT_EQ(shared().fd_beam_captured, 1);
    EXPECT_EQ(shared().fd_on_beam, 0);
    run(100);
    // Half the course error is -5, and the intercept adds -10 on the needle's side, which comes to
    // -15.
    EXPECT_NEAR(roll_bar(), -15, 0.2 + 1e-6);
    set(NAV1_CDI_NEEDLE, -5);
    // The limit itself is outside: -5 does not count as on the beam, -4.9 does.
    run();
    EXPECT_EQ(shared().fd_on_beam, 0);
    set(NAV1_CDI_NEEDLE, -4.9);
    run();
    EXPECT_EQ(shared().fd_on_beam, 1);
    set(NAV1_CDI_NEEDLE, -79);  // the latch holds once on the beam
    run(100);
    EXPECT_EQ(shared().fd_on_beam, 1);
    // The expected angle is the same as before the latch, so only fd_on_beam tells that the gauge
    // has not gone back to the intercept.
    EXPECT_NEAR(roll_bar(), -15, 0.2 + 1e-6);  // -39.5 - 5, limited
}

}  // namespace
