// The host's side of what the systems and effects gauges use: the engine
// model, flaps, trim, yaw damper and the simulator-internal state.
#include <dlfcn.h>

#include <cstdint>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/engines.h"
#include "host/aircraft/sim_state.h"
#include "sim/internal_state.h"
#include "tests/systems/systems_support.h"

namespace systems_test {
namespace {

// Checks the aircraft model through its variables and key events. Most cases place no gauge, so
// what moves the variables is the host itself.
class AircraftModel : public SystemsTest {
protected:
    // Holds engine 1's starter for `frames` frames, as the systems model does.
    void hold_starter(int frames) {
        // The event is sent again after each frame, because the starter does not stay engaged
        // without it. The first frame of a hold passes before the first event goes out.
        for (int f = 0; f < frames; ++f) {
            run();
            host.send_event(KEY_SET_STARTER1_HELD, 0);
        }
    }
    // The variable is not in Celsius, so the temperature checks convert it first.
    double egt_c(uint32_t token) { return ::host::egt_celsius(var(token)); }
};

// ---------------------------------------------------------------- engines

TEST_F(AircraftModel, ParkedEnginesAreStoppedAndCold) {
    start();
    run();
    for (uint32_t token : {ENG1_N1, ENGINE1_N2, ENGINE2_N2, ENGINE1_FUEL_FLOW, ENG1_THRUST, ENG2_RUNNING})
        EXPECT_EQ(var(token), 0) << token;
    EXPECT_NEAR(egt_c(ENGINE1_EGT), 15, 1e-9) << "outside air";
    EXPECT_NEAR(egt_c(ENGINE2_EGT), 15, 1e-9);
    EXPECT_EQ(var(ENGINE1_FUEL_VALVE), 0);
}

TEST_F(AircraftModel, StarterWithoutFuelMotorsTheEngineAndItRunsDownAfter) {
    start();
    hold_starter(400);
    const double motored = var(ENGINE1_N2);
    EXPECT_GT(motored, 40);
    EXPECT_LE(motored, 50) << "the starter's limit";
    EXPECT_EQ(var(ENG1_RUNNING), 0);
    EXPECT_EQ(var(ENGINE1_FUEL_FLOW), 0);
    EXPECT_GT(var(ENGINE1_OIL_PRESSURE), 0) << "oil pressure comes with rotation";
    EXPECT_EQ(var(ENGINE2_N2), 0);
    // No starter events are sent here, so the engine loses its drive. At 18 frames a second, 600
    // frames are about 33 seconds of running down.
    run(600);
    EXPECT_LT(var(ENGINE1_N2), 1);
}

TEST_F(AircraftModel, StartLightsOffAndSettlesAtIdle) {
    start();
    host.send_event(KEY_MIXTURE1_RICH, 0);
    EXPECT_EQ(var(ENGINE1_FUEL_VALVE), 1);
    int lit_at = 0;
    // Steps one frame at a time and stops at light-off, so N2 can be read at that moment. If the
    // engine does not light within 150 frames, lit_at stays 0 and the assertion below ends the
    // test.
    for (int f = 1; f <= 150 && !lit_at; ++f) {
        hold_starter(1);
        if (var(ENG1_RUNNING) == 1) lit_at = f;
    }
    ASSERT_GT(lit_at, 0);
    // The narrow band shows that fuel alone does not light the engine: N2 must first reach about
    // 20.
    EXPECT_GE(var(ENGINE1_N2), 20) << "light-off";
    EXPECT_LT(var(ENGINE1_N2), 23);
    // The starter is held past light-off, then let go, so the idle values are those of an engine
    // that sustains itself.
    hold_starter(100);
    run(900);
    EXPECT_NEAR(var(ENGINE1_N2), 60, 0.5);
    EXPECT_NEAR(var(ENG1_N1), 22, 0.5);
    EXPECT_NEAR(var(ENGINE1_FUEL_FLOW), 950, 20);
    EXPECT_GT(egt_c(ENGINE1_EGT), 350);
    EXPECT_LT(egt_c(ENGINE1_EGT), 420);
    EXPECT_NEAR(var(ENGINE1_OIL_PRESSURE), 2400, 50);
    EXPECT_GT(var(ENG1_THRUST), 0);
    EXPECT_LT(var(ENG1_THRUST), 1000);
    EXPECT_GT(var(ENGINE1_RPM), 7000);
}

TEST_F(AircraftModel, ThrustLeverSetsN1UpToTakeoff) {
    run_engine(0, 0);
    start();
    const double tank = var(FUEL_TANK_LEFT_QUANTITY);
    host.send_event(KEY_THROTTLE1_SET, 16384);
    run(600);
    EXPECT_NEAR(var(ENG1_N1), 95, 0.5);
    EXPECT_NEAR(var(ENG1_THRUST), 14500, 100);
    EXPECT_NEAR(var(ENGINE1_FUEL_FLOW), 8500, 100);
    EXPECT_GT(egt_c(ENGINE1_EGT), 550);
    EXPECT_LT(egt_c(ENGINE1_EGT), 600);
    EXPECT_LT(var(FUEL_TANK_LEFT_QUANTITY), tank) << "engine 1 burns the left tank";
    // Engine 2 is stopped, so the right tank must still hold exactly its initial 1500 gallons.
    EXPECT_EQ(var(FUEL_TANK_RIGHT_QUANTITY), 1500);
    // An hour at takeoff power burns 8500 lb, about 1269 gallons; 600 frames are 1/108 of an
    // hour, spent spooling up from idle and then at takeoff power.
    const double burned = tank - var(FUEL_TANK_LEFT_QUANTITY);
    // The ceiling is 1269 / 108 = 11.75 gallons, the burn if all 600 frames were at takeoff power.
    // Spooling up burns less, so the result must lie below it.
    EXPECT_GT(burned, 8);
    EXPECT_LT(burned, 1269 / 108.0);
}

TEST_F(AircraftModel, ReverseThrustIsNegative) {
    run_engine(1, 0);
    start();
    // The event value is unsigned, so a negative lever travels as its two's complement bits. The
    // next check shows that it is read back as -4096.
    host.send_event(KEY_THROTTLE2_SET, static_cast<uint32_t>(-4096));
    EXPECT_EQ(var(THROTTLE2_LEVER), -4096);
    run(600);
    EXPECT_LT(var(ENG2_THRUST), -4500);
    // N1 is high while thrust is negative, which tells reverse from an engine that is merely slow.
    EXPECT_GT(var(ENG2_N1), 80);
}

TEST_F(AircraftModel, ShutdownByFuelValveFireHandleOrEmptyTank) {
    struct Case {
        const char* name;
        // Zero means that the case sends no event and empties the tank directly.
        uint32_t event;
    };
    for (const Case& c : {Case{"cutoff", KEY_MIXTURE2_LEAN}, Case{"fire handle", KEY_ENGINE2_FIRE_HANDLE},
                          Case{"empty tank", 0}}) {
        SCOPED_TRACE(c.name);
        ::host::reset_aircraft(host.aircraft);
        // The aircraft is reset for each case, so engine 2 has to be set running again before it
        // can be shut down.
        run_engine(1, 8000);
        run(5);
        ASSERT_EQ(var(ENG2_RUNNING), 1);
        if (c.event)
            host.send_event(c.event, 0);
        else
            set(FUEL_TANK_RIGHT_QUANTITY, 0);
        // One frame is enough to end combustion, fuel flow and thrust, while N2 needs the long run
        // below to decay.
        run();
        EXPECT_EQ(var(ENG2_RUNNING), 0);
        EXPECT_EQ(var(ENGINE2_FUEL_FLOW), 0);
        EXPECT_EQ(var(ENG2_THRUST), 0);
        run(1500);
        EXPECT_LT(var(ENGINE2_N2), 1);
    }
}

// ---------------------------------------------------------------- flaps, trim, yaw damper

TEST_F(AircraftModel, FlapsTravelBehindTheirHandle) {
    start();
    host.send_event(KEY_FLAPS_SET, 16384);
    // The handle stops at 16383, so a request for 16384 is clamped by one.
    EXPECT_EQ(var(FLAPS_HANDLE_POSITION), 16383);
    run();
    // Flaps move 26 units a frame. Full travel takes 16383 / 26, or 631 frames rounded up, which
    // the 700 further frames cover.
    EXPECT_EQ(var(FLAPS_POSITION), 26);
    EXPECT_EQ(var(FLAPS_LEFT_POSITION), 26);
    run(700);
    EXPECT_EQ(var(FLAPS_POSITION), 16383);
    host.send_event(KEY_FLAPS_SET, 14336);
    run(10);
    // Ten frames at 26 units make 260, which leaves the flaps at 16123, still on their way to
    // 14336.
    EXPECT_EQ(var(FLAPS_POSITION), 16383 - 260);
}

TEST_F(AircraftModel, ElevatorTrimSetTakesTheSigned16BitScale) {
    struct Case {
        int32_t value;
        double trim;
    };
    start();
    // Values are divided by 16384 and limited to -1..1: 8192 gives 0.5, while 40000 would give
    // 2.44 and becomes 1.
    for (const Case& c : {Case{0, 0}, Case{-4000, -4000 / 16384.0}, Case{8192, 0.5}, Case{16384, 1},
                          Case{40000, 1}, Case{-40000, -1}}) {
        host.send_event(KEY_ELEVATOR_TRIM_SET, static_cast<uint32_t>(c.value));
        EXPECT_DOUBLE_EQ(var(ELEVATOR_TRIM), c.trim) << c.value;
        // The state record takes over the trim during a frame, so it is compared after one has
        // run.
        run();
        EXPECT_EQ(::host::sim_state_record().elevator_trim, static_cast<int16_t>(c.trim * 16384)) << c.value;
    }
}

TEST_F(AircraftModel, HeldTrimStaysPutOverALongFlight) {
    place("systems");
    start();
    shared().stab_trim_cutout = 1;
    shared().stab_trim_hold = -1234;
    // Ten minutes at 18 frames a second. With the cutout set, the gauge sends the held trim once a
    // frame, so any rounding loss in the conversion would add up to a visible drift.
    run(18 * 600);
    EXPECT_EQ(count_sent(KEY_ELEVATOR_TRIM_SET), 18 * 600);
    EXPECT_DOUBLE_EQ(var(ELEVATOR_TRIM), -1234 / 16384.0);
    EXPECT_EQ(::host::sim_state_record().elevator_trim, -1234);
}

TEST_F(AircraftModel, YawDamperAndAcceptedEvents) {
    start();
    host.send_event(KEY_YAW_DAMPER_ON, 0);
    EXPECT_EQ(var(YAW_DAMPER_ACTIVE), 1);
    host.send_event(KEY_YAW_DAMPER_OFF, 0);
    EXPECT_EQ(var(YAW_DAMPER_ACTIVE), 0);
    // This copies all the variables, so the comparison below catches a change to any of them.
    const auto before = host.aircraft.vars;
    host.send_event(KEY_EVENT_102C1, 0);
    host.send_event(KEY_EVENT_100DE, 0);
    EXPECT_EQ(host.aircraft.vars, before) << "accepted without effect";
}

// ---------------------------------------------------------------- simulator-internal state

TEST_F(AircraftModel, SettingsBecomeTheStateBytes) {
    struct Case {
        ::host::SimSettings settings;
        // Expected sound_on, cockpit_sound_on, sound_mode and panel_lighting, in that order.
        // Muting leaves both sound flags at 1 and shows up as sound_mode 2.
        uint8_t s1, s2, s3, s4;
    };
    const Case cases[] = {
        {{}, 1, 1, 0, 0},
        {{true, false, true, false, false}, 0, 1, 0, 0},
        {{true, true, false, false, false}, 1, 0, 0, 0},
        {{true, true, true, true, false}, 1, 1, 2, 0},
        {{true, true, true, false, true}, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        ::host::set_sim_settings(c.settings);
        const SimInternalState& r = ::host::sim_state_record();
        EXPECT_EQ(r.sound_on, c.s1);
        EXPECT_EQ(r.cockpit_sound_on, c.s2);
        EXPECT_EQ(r.sound_mode, c.s3);
        EXPECT_EQ(r.panel_lighting, c.s4);
    }
}

TEST_F(AircraftModel, PluginsFindTheStateByNameUnlessItIsAbsent) {
    // dlsym with RTLD_DEFAULT searches the symbols visible to the whole process, so the host must
    // export this function dynamically for the lookup to succeed.
    auto* get = reinterpret_cast<SimInternalStateFunction>(dlsym(RTLD_DEFAULT, sim_internal_state_export));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(), &::host::sim_state_record());
    ::host::SimSettings absent;
    absent.present = false;
    ::host::set_sim_settings(absent);
    // The same function pointer now returns null, so finding the symbol does not prove that the
    // state is there.
    EXPECT_EQ(get(), nullptr);
}

}  // namespace
}  // namespace systems_test
