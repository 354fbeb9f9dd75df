// The host aircraft's flight model on its own, and the aircraft with the real
// gauges through a short scripted flight: engine start, takeoff, climb,
// descent and touchdown.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "host/render/art_files.h"
#include "host/aircraft/aircraft.h"
#include "host/aircraft/engines.h"
#include "host/runtime/host.h"
#include "host/scenario/runner.h"
#include "vexal/frame/module.h"

namespace {

using host::Aircraft;

// One m/s is 196.8504 ft/min and the variable counts 1/256 m/s, so a 1500 ft/min climb is 7.62 m/s
// and reads about 1951.
constexpr double fpm_per_vs_unit = 196.8504 / 256;   // VERTICAL_SPEED (m/s x 256) to ft/min

// Steps the aircraft alone, with no host, gauges or script around it. The cast drops a part frame,
// so a time shorter than one frame steps nothing.
void run(Aircraft& a, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * host::frames_per_second); ++i) host::step_aircraft(a);
}

// Builds an aircraft already in the air and cleaned up, for tests that need no takeoff. The reset
// comes first, since it would overwrite whatever was set before it.
Aircraft flying_at(double altitude_ft, double knots) {
    Aircraft a;
    host::reset_aircraft(a);
    a.flight_model = true;
    a.set(ON_GROUND, 0);
    a.set(ALTITUDE, altitude_ft);
    a.set(AIRSPEED_INDICATED, knots);
    // The handle and both legs are set together; a handle that disagreed with the legs would set
    // the gear travelling during the test.
    a.set(GEAR_HANDLE_POSITION, 0);
    a.set(GEAR_LEFT_POSITION, 0);
    a.set(GEAR_RIGHT_POSITION, 0);
    a.set(PARKING_BRAKE_POSITION, 0);
    // The second argument is the engine, 0 or 1, and the third its power setting: 0 in the parked
    // test, 16384 for the takeoff roll. Tests that need a climb call this again with more.
    host::set_engine_running(a, 0, 9000);
    host::set_engine_running(a, 1, 9000);
    a.set(ATTITUDE_PITCH, 3);
    return a;
}

// The brake is not set here; the test counts on reset_aircraft leaving it set. The comparisons are
// exact, so even a slow creep over the 20 seconds fails.
TEST(FlightModel, ParkedWithTheBrakeSetStaysStill) {
    Aircraft a;
    host::reset_aircraft(a);
    a.flight_model = true;
    host::set_engine_running(a, 0, 0);
    host::set_engine_running(a, 1, 0);
    run(a, 20);
    EXPECT_EQ(a.get(AIRSPEED_INDICATED), 0);
    EXPECT_EQ(a.get(GROUND_VELOCITY), 0);
    EXPECT_EQ(a.get(ON_GROUND), 1);
    EXPECT_EQ(a.get(ALTITUDE), 0);
}

TEST(FlightModel, GroundRollWithoutRotationStaysOnTheGround) {
    Aircraft a;
    host::reset_aircraft(a);
    a.flight_model = true;
    a.set(PARKING_BRAKE_POSITION, 0);
    host::set_engine_running(a, 0, 16384);
    host::set_engine_running(a, 1, 16384);
    double last = 0;
    // Thirty slices of one second, each of which must end strictly faster than the one before, so
    // levelling off early fails as surely as slowing down.
    for (int s = 0; s < 30; ++s) {
        run(a, 1);
        EXPECT_GT(a.get(AIRSPEED_INDICATED), last) << s;  // accelerates the whole roll
        last = a.get(AIRSPEED_INDICATED);
    }
    // Speed alone must not lift the aircraft: past 100 knots with no pitch command, it is still on
    // the ground with its nose level.
    EXPECT_GT(last, 100);
    EXPECT_EQ(a.get(ON_GROUND), 1);
    EXPECT_EQ(a.get(ATTITUDE_PITCH), 0);
    // GROUND_VELOCITY is in m/s and 1.943844 turns it into knots: 51.4 m/s is 100 knots.
    EXPECT_NEAR(a.get(GROUND_VELOCITY) * 1.943844, last, 0.5);  // no wind, sea level
    // Brakes stop it, and it does not roll backwards.
    a.set(THROTTLE1_LEVER, 0);
    a.set(THROTTLE2_LEVER, 0);
    host::apply_aircraft_event(a, KEY_AXIS_LEFT_BRAKE_SET, 15000);
    run(a, 40);
    // An exact zero catches both a roll that has not ended and a brake force that carries on past
    // the stop into negative speed.
    EXPECT_EQ(a.get(AIRSPEED_INDICATED), 0);
}

TEST(FlightModel, StandardAtmosphereGivesMachAndTemperatures) {
    Aircraft a = flying_at(10000, 250);
    // Held, not just set: the model would otherwise move speed and altitude during the second, and
    // the figures below hold for this one point only.
    a.hold(AIRSPEED_INDICATED, 250);
    a.hold(ALTITUDE, 10000);
    run(a, 1);
    // 10,000 ft: 268.3 K, density ratio 0.738, sound 328.4 m/s; 250 knots indicated is 291 true.
    EXPECT_NEAR(a.get(STANDARD_AIR_TEMPERATURE), -4.8, 0.1);
    EXPECT_NEAR(a.get(AMBIENT_TEMPERATURE), -4.8, 0.1);
    // The variable is Mach times 20480. 291 knots is 149.7 m/s, and over 328.4 m/s that gives
    // 0.456, or about 9340 in the variable.
    EXPECT_NEAR(a.get(MACH) / 20480, 0.456, 0.004);
    EXPECT_NEAR(a.get(GROUND_VELOCITY) * 1.943844, 291, 2);
    // The variable is degrees divided by 256. The rise is 268.3 K x 0.2 x 0.456 squared, about
    // 11.1, so the total is near 6.3 degrees.
    EXPECT_NEAR(a.get(TOTAL_AIR_TEMPERATURE) * 256, -4.8 + 11.1, 0.5);
    // Sea level pressure in pounds per square foot times the pressure ratio at 10,000 ft, about
    // 1455.
    EXPECT_NEAR(a.get(EPR_PRESSURE_TERM), 2116.22 * 0.6877, 2);
    EXPECT_NEAR(a.get(RADIO_HEIGHT), 10000 / 3.28084, 0.5);
}

TEST(FlightModel, AHotDayStaysHotAsItClimbs) {
    Aircraft a = flying_at(0, 200);
    // Must come while the altitude is still 0, where standard is 15 degrees; that is what makes 30
    // a deviation of 15. The hold then lifts the aircraft to 5000 ft, where standard drops by 9.9
    // to 5.1 and the air has to read 20.1.
    a.set(AMBIENT_TEMPERATURE, 30);  // 15 above standard
    a.hold(ALTITUDE, 5000);
    run(a, 1);
    EXPECT_NEAR(a.get(STANDARD_AIR_TEMPERATURE), 15 - 9.9, 0.1);
    EXPECT_NEAR(a.get(AMBIENT_TEMPERATURE), 30 - 9.9, 0.1);
}

TEST(FlightModel, AutopilotFliesVerticalSpeedAndCapturesTheAltitude) {
    Aircraft a = flying_at(3000, 250);
    host::set_engine_running(a, 0, 14000);
    host::set_engine_running(a, 1, 14000);
    for (uint32_t e : {KEY_AP_MASTER_TOGGLE, KEY_AP_ALTITUDE_HOLD_ON, KEY_AP_VS_HOLD_ON}) host::apply_aircraft_event(a, e, 0);
    host::apply_aircraft_event(a, KEY_AP_ALTITUDE_SET, 5000);
    host::apply_aircraft_event(a, KEY_AP_VS_SET, 1500);
    // At 1500 ft/min the 2000 ft take about 80 seconds. After 30 the climb is still steady near
    // 3750 ft; after 120 the capture is over and has had time to settle.
    run(a, 30);
    EXPECT_NEAR(a.get(VERTICAL_SPEED) * fpm_per_vs_unit, 1500, 150);
    EXPECT_EQ(a.get(ON_GROUND), 0);
    run(a, 90);
    // The mode dropping out by itself is the sign of the capture; altitude and vertical speed then
    // show that the level is kept.
    EXPECT_EQ(a.get(AP_VS_HOLD), 0);   // captured
    EXPECT_NEAR(a.get(ALTITUDE), 5000, 60);
    EXPECT_NEAR(a.get(VERTICAL_SPEED) * fpm_per_vs_unit, 0, 150);
}

TEST(FlightModel, HeadingHoldTurnsToTheBugAndRollsOut) {
    Aircraft a = flying_at(5000, 250);
    a.hold(ALTITUDE, 5000);
    host::apply_aircraft_event(a, KEY_AP_MASTER_TOGGLE, 0);
    host::apply_aircraft_event(a, KEY_AP_HEADING_HOLD_ON, 0);
    host::apply_aircraft_event(a, KEY_HEADING_BUG_SET, 30);   // a left turn from 090
    // Checked early, while the turn is still going on: the bank is positive and the heading
    // already falling. The later check shows that the bank comes off again at the bug.
    run(a, 5);
    EXPECT_GT(a.get(ATTITUDE_BANK), 10);   // left wing down
    EXPECT_LT(a.get(PLANE_HEADING), 90);
    run(a, 90);
    EXPECT_NEAR(a.get(PLANE_HEADING), 30, 1);
    EXPECT_NEAR(a.get(ATTITUDE_BANK), 0, 1);
}

// The ailerons' command rolls towards positive bank (left wing down) and the
// wheel towards the right; centred, the bank holds.
TEST(FlightModel, AileronCommandsRollBesideTheWheel) {
    struct Case {
        const char* name;
        int32_t command;
        double wheel;
        int sign;   // of the bank after a second
    } cases[] = {{"command left", 5000, 0, 1}, {"command right", -5000, 0, -1}, {"wheel right", 0, 0.5, -1},
                 {"command against the wheel", 5000, 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aircraft a = flying_at(5000, 250);
        a.hold(ALTITUDE, 5000);
        a.set(YOKE_ROLL_INPUT, c.wheel);
        // The event carries an unsigned value, so -5000 travels as 4294962296 and has to be read
        // back as signed to roll right.
        host::apply_aircraft_event(a, KEY_AILERON_SET, static_cast<uint32_t>(c.command));
        run(a, 1);
        const double bank = a.get(ATTITUDE_BANK);
        // Command and wheel add up: 5000 units to the left cancel half a wheel to the right, so
        // this case must not bank at all.
        if (c.sign == 0) EXPECT_NEAR(bank, 0, 0.01);
        else EXPECT_GT(bank * c.sign, 1);
        // The command is kept apart from the wheel and must not write over the wheel's variable.
        EXPECT_EQ(a.get(YOKE_ROLL_INPUT), c.wheel);
        host::apply_aircraft_event(a, KEY_CENTER_AILERONS, 0);
        a.set(YOKE_ROLL_INPUT, 0);
        run(a, 1);
        EXPECT_NEAR(a.get(ATTITUDE_BANK), bank, 0.5) << "centred, the bank holds";
    }
}

TEST(FlightModel, GearTravelsAndTheBusFollowsTheBattery) {
    Aircraft a;
    host::reset_aircraft(a);
    a.flight_model = true;
    a.set(GEAR_HANDLE_POSITION, 0);
    run(a, 4);
    // Half way after 4 seconds means about 8 for the full travel, so the 5 seconds that follow run
    // past the end, where the position must stop at exactly 0.
    EXPECT_NEAR(a.get(GEAR_LEFT_POSITION), 16383 / 2.0, 100);
    run(a, 5);
    EXPECT_EQ(a.get(GEAR_LEFT_POSITION), 0);
    EXPECT_EQ(a.get(GEAR_RIGHT_POSITION), 0);
    EXPECT_EQ(a.get(MAIN_BUS_POWER), 24);
    a.set(ELECTRICAL_MASTER_BATTERY, 0);
    run(a, 1);
    EXPECT_EQ(a.get(MAIN_BUS_POWER), 0);
    EXPECT_EQ(a.get(NAV_RECEIVER_POWER), 0);
}

// Without flight_model the step leaves these variables alone, which lets other tests set a speed
// or cut the bus and find it unchanged.
TEST(FlightModel, OffTheFlightVariablesStayWhereTheyAreSet) {
    Aircraft a;
    host::reset_aircraft(a);
    a.set(AIRSPEED_INDICATED, 250);
    a.set(MAIN_BUS_POWER, 0);
    run(a, 2);
    EXPECT_EQ(a.get(AIRSPEED_INDICATED), 250);
    EXPECT_EQ(a.get(MAIN_BUS_POWER), 0);
}

// The real gauges: the APU and both engines started from the lights panel and
// the start levers, then a takeoff, a climb, a descent and a touchdown.
const char* const short_flight = R"(
window W
place Vexal!systems in W
place Vexal!effects in W
place Vexal!lights in W
place Vexal!throttles in W
place Vexal!n2_1 in W
place Vexal!n2_2 in W
checkpoint "engine start"
click lights 430 40
click lights 430 40
until lights[8] text "APU AVAIL " within 120s
click lights 500 70
click throttles 238 420
until ENGINE1_N2 > 38 within 90s
until lights[9] icon == 1 within 5s
until ENGINE1_N2 >= 59 within 120s
expect n2_1[2] needle == 60 +- 1.5
click lights 610 70
click throttles 289 420
until ENGINE2_N2 >= 59 within 120s
expect n2_2[2] needle == 60 +- 1.5
expect event KEY_SET_STARTER2_HELD sent since "engine start"
checkpoint takeoff
event KEY_PARKING_BRAKES
event KEY_FLAPS_SET 2048
until FLAPS_POSITION == 2048 within 80s
event KEY_THROTTLE1_SET 16384
event KEY_THROTTLE2_SET 16384
until AIRSPEED_INDICATED > 145 within 90s
expect ON_GROUND == 1
hold YOKE_PITCH_INPUT 0.7
until ON_GROUND == 0 within 15s
hold YOKE_PITCH_INPUT 0
until ALTITUDE > 1000 within 60s
)";

TEST(ShortFlight, EngineStartTakeoffClimbDescentTouchdown) {
    host::Host h{host::read_art_sizes};
    // The script places gauges of this module by name, so it is attached before set_up makes the
    // panel.
    h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    const auto parsed = host::scenario::parse(short_flight, "short_flight.scn");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().text();
    host::scenario::set_up(h, parsed.scenario, "", "");
    // The script is checked against the panel that set_up has just made, and nothing runs until
    // that gives no complaint.
    ASSERT_TRUE(host::scenario::check(h, parsed.scenario).empty());
    std::ostringstream log;
    host::scenario::Options options;
    options.log = &log;
    const host::scenario::Report report = host::scenario::run(h, parsed.scenario, options);
    ASSERT_TRUE(report.ok()) << log.str();
    ASSERT_EQ(report.checkpoints.size(), 2u);
    EXPECT_EQ(report.checkpoints[0].name, "engine start");
    // Five until and three expect lines stand under this checkpoint, which makes the 8.
    EXPECT_GE(report.checkpoints[0].passed, 8);

    // Climbing: nose up, faster than at lift-off, Mach from the same speed.
    const Aircraft& a = h.aircraft;
    EXPECT_GT(a.get(VERTICAL_SPEED), 0);
    EXPECT_GT(a.get(ATTITUDE_PITCH), 5);
    EXPECT_GT(a.get(AIRSPEED_INDICATED), 145);
    // 340.3 m/s is the speed of sound at sea level; near 1000 ft it is about 1 m/s lower, well
    // inside the tolerance.
    EXPECT_NEAR(a.get(MACH) / 20480, a.get(GROUND_VELOCITY) / 340.3, 0.01);
    EXPECT_NEAR(a.get(RADIO_HEIGHT), a.get(ALTITUDE) / 3.28084, 0.01);
    EXPECT_EQ(a.get(GEAR_LEFT_POSITION), 16383);

    // Descent: idle and the nose down, then a touchdown.
    h.send_event(KEY_THROTTLE1_SET, 0);
    h.send_event(KEY_THROTTLE2_SET, 0);
    // The stick is held forward only until the nose is below -2 degrees, then centred, so that the
    // descent keeps its attitude and does not steepen.
    h.aircraft.hold(YOKE_PITCH_INPUT, -0.5);
    while (a.get(ATTITUDE_PITCH) > -2) h.run_frame();
    h.aircraft.hold(YOKE_PITCH_INPUT, 0);
    h.run_frames(18);
    EXPECT_LT(a.get(VERTICAL_SPEED), 0);
    // The count ends the loop after 2160 frames, so an aircraft that never lands fails the next
    // check and does not hang the test.
    for (int i = 0; i < 18 * 120 && a.get(ON_GROUND) == 0; ++i) h.run_frame();
    EXPECT_EQ(a.get(ON_GROUND), 1);
    EXPECT_EQ(a.get(ALTITUDE), 0);
    EXPECT_EQ(a.get(VERTICAL_SPEED), 0);
    // Touchdown takes away height and sink but not speed: the aircraft is still rolling fast.
    EXPECT_GT(a.get(AIRSPEED_INDICATED), 100);
}

}  // namespace
