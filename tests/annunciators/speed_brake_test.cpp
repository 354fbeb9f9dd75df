/*
 * Plays landings and rejected take-offs through the speed brake gauge and checks the handle, key
 * events, sounds and lamps that result. A test sets aircraft variables, runs frames so the gauge
 * can react, then reads back what changed. land() gives the landing tests a common touchdown, and
 * an event mark taken beforehand limits the counts to what follows it. Order matters: the gauge
 * must see a frame in the old state before a variable changes, because it acts on transitions such
 * as touchdown.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace {

class SpeedBrake : public fixture::PanelTest {
protected:
    // Members are built in declaration order before SetUp runs, so the sound folder exists before
    // the gauge is placed, and both exist before start().
    sound_files::Folder sounds{{vexal::speed_brake_deploy, vexal::speed_brake_retract}};
    size_t sb = place("sb_lights");

    void SetUp() override {
        start();
        // Sound is on by default here; SilentWithoutAircraftSounds switches it back off.
        shared().sound_enabled = 1;
        set(AIRSPEED_INDICATED, 140);
    }

    // Arms the speed brakes in flight, then touches down with the levers at idle.
    void land(double lever_1 = 0, double lever_2 = 0) {
        set(ON_GROUND, 0);
        set(SPOILERS_ARMED, 1);
        // Lets the gauge see the airborne, armed state first. Arming on the ground alone does not
        // deploy, as the next but one test shows.
        run(2);
        set(THROTTLE1_LEVER, lever_1);
        set(THROTTLE2_LEVER, lever_2);
        set(ON_GROUND, 1);
        // The levers are already set when this frame sees the touchdown, so their values become
        // the ones later advances are measured from.
        run(1);
    }

    double handle() const { return var(SPOILERS_HANDLE_POSITION); }
};

TEST_F(SpeedBrake, DeploysOnTouchdownAndDisarms) {
    const size_t mark = events_mark();
    land();
    EXPECT_TRUE(sent(KEY_SPOILERS_SET, 16383, mark));
    // The arm event is a toggle, so a second one would arm the brakes again; exactly one must go
    // out.
    EXPECT_EQ(count_sent(KEY_SPOILERS_ARM_TOGGLE, mark), 1);
    EXPECT_EQ(handle(), 16383);
    EXPECT_EQ(var(SPOILERS_ARMED), 0);
    EXPECT_EQ(sound_files::starts(vexal::speed_brake_deploy), 1);
    run(5);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET, mark), 1) << "deployed once";
    // An ordinary landing leaves the rejected take-off autobrake alone.
    EXPECT_EQ(shared().autobrake_rto, 0);
}

TEST_F(SpeedBrake, NotArmedInFlightNothingHappensOnTouchdown) {
    set(ON_GROUND, 1);
    set(SPOILERS_ARMED, 1);  // armed on the ground only
    set(AIRSPEED_INDICATED, 40);
    const size_t mark = events_mark();
    run(5);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET, mark), 0);
}

TEST_F(SpeedBrake, AdvancingAThrustLeverRetracts) {
    // Different lever values show that each lever has its own reference: lever 2 at 600 holds
    // although lever 1 touched down at 500, and 601 retracts.
    land(500, 600);
    run(3);
    const size_t mark = events_mark();
    set(THROTTLE2_LEVER, 600);
    run(2);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET, mark), 0) << "a lever at its touchdown value";
    set(THROTTLE2_LEVER, 601);
    run(1);
    EXPECT_TRUE(sent(KEY_SPOILERS_SET, 0, mark));
    EXPECT_EQ(handle(), 0);
    EXPECT_EQ(sound_files::starts(vexal::speed_brake_retract), 1);
}

// Levers in reverse at touchdown retract from idle up, not never.
TEST_F(SpeedBrake, LeversInReverseAtTouchdownStillRetractWhenAdvanced) {
    // Going from -3000 to 0 is an advance over the touchdown value and still must not retract; 300
    // does.
    land(-3000, -2500);
    run(10);
    EXPECT_EQ(handle(), 16383) << "held while in reverse";
    set(THROTTLE1_LEVER, 0);
    set(THROTTLE2_LEVER, 0);
    run(5);
    EXPECT_EQ(handle(), 16383) << "held at idle";
    const size_t mark = events_mark();
    set(THROTTLE1_LEVER, 300);
    run(1);
    EXPECT_TRUE(sent(KEY_SPOILERS_SET, 0, mark));
    EXPECT_EQ(handle(), 0);
}

// Uses the smallest values that trigger: 51 knots, where the next test shows 50 is too slow, and a
// single lever at -1.
TEST_F(SpeedBrake, RejectedTakeoffDeploysAndTriggersTheAutobrake) {
    set(ON_GROUND, 1);
    set(AIRSPEED_INDICATED, 51);
    set(THROTTLE2_LEVER, -1);
    const size_t mark = events_mark();
    run(1);
    EXPECT_TRUE(sent(KEY_SPOILERS_SET, 16383, mark));
    EXPECT_EQ(count_sent(KEY_SPOILERS_ARM_TOGGLE, mark), 1);
    EXPECT_EQ(shared().autobrake_rto, 1);
    EXPECT_EQ(sound_files::starts(vexal::speed_brake_deploy), 1);
    run(3);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET, mark), 1);

    set(THROTTLE2_LEVER, 10);
    run(2);
    EXPECT_EQ(handle(), 16383) << "retracts only above 10";
    set(THROTTLE2_LEVER, 11);
    run(1);
    EXPECT_EQ(handle(), 0);
}

// Blocks one condition at a time: first the speed at 50 with lever 1 in reverse, then a fast
// enough 120 with the handle already at 8000.
TEST_F(SpeedBrake, NoRejectedTakeoffAtLowSpeedOrWithTheHandleUp) {
    set(ON_GROUND, 1);
    set(THROTTLE1_LEVER, -4096);
    set(AIRSPEED_INDICATED, 50);
    run(2);
    set(AIRSPEED_INDICATED, 120);
    set(SPOILERS_HANDLE_POSITION, 8000);
    run(2);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET), 0);
    EXPECT_EQ(shared().autobrake_rto, 0);
}

TEST_F(SpeedBrake, SilentWithoutAircraftSounds) {
    shared().sound_enabled = 0;
    land();
    set(THROTTLE1_LEVER, 5000);
    run(2);
    EXPECT_EQ(handle(), 0);
    EXPECT_EQ(sound_files::starts(vexal::speed_brake_deploy), 0);
    EXPECT_EQ(sound_files::starts(vexal::speed_brake_retract), 0);
}

// One row of settings and the lamp elements expected. With the handle up, mode 7 shows element 2
// where 5 and 20 show element 1.
struct LampCase {
    int brightness;
    bool test;
    double handle;
    double mode;
    bool deployed;
    bool e1, e2, e3, e4;  // elements 1 to 4 shown
};

TEST_F(SpeedBrake, LampsByHandleModeAndSwitch) {
    const LampCase cases[] = {
        {0, false, 0, 5, false, false, false, false, false},
        {0, false, 8000, 5, false, true, false, false, false},
        {0, false, 8000, 20, false, true, false, false, false},
        {0, false, 8000, 7, false, false, true, false, false},
        {0, false, 8000, 7, true, false, true, true, false},
        {1, false, 8000, 7, true, false, true, false, true},
        {1, false, 8000, 5, false, true, false, false, false},
        {1, false, 0, 5, true, false, false, false, false},
        {2, true, 0, 5, false, true, false, false, true},
        {2, true, 0, 7, false, false, true, false, true},
        {2, false, 8000, 7, true, false, false, false, false},
    };
    // The rows share one running panel, so the deployed state carries over and has to be set up or
    // undone for each row.
    for (const LampCase& c : cases) {
        SCOPED_TRACE("brightness " + std::to_string(c.brightness) + " handle " + std::to_string(c.handle) +
                     " mode " + std::to_string(c.mode) + (c.deployed ? " deployed" : ""));
        if (c.deployed) {
            land();
        } else if (var(SPOILERS_HANDLE_POSITION) > 0) {
            set(THROTTLE1_LEVER, 5000);  // retract what the last case deployed
            run(1);
            set(THROTTLE1_LEVER, 0);
        }
        shared().annun_brightness = static_cast<uint8_t>(c.brightness);
        shared().annun_test = c.test;
        set(SPOILERS_HANDLE_POSITION, c.handle);
        set(SPOILER_LAMP_MODE, c.mode);
        run(1);
        EXPECT_EQ(element(sb, 1).shown(), c.e1);
        EXPECT_EQ(element(sb, 2).shown(), c.e2);
        EXPECT_EQ(element(sb, 3).shown(), c.e3);
        EXPECT_EQ(element(sb, 4).shown(), c.e4);
    }
}

}  // namespace
