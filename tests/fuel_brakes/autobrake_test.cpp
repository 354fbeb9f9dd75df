// The autobrake panel and the antiskid lights, with the automatic speed
// brake that detects a rejected takeoff.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/systems/systems_support.h"

namespace {

using vexal::shared;

using fixture::At;

// Each click on one of these spots moves the selector one stop. The stops are read back as icon
// states: 0 RTO, 1 OFF, 2 MIN, 3 MED and 4 MAX.
constexpr At selector_down{30, 200};
constexpr At selector_up{70, 200};
constexpr At inbd_switch{20, 80};
// Lies between the two switches and moves both with one click.
constexpr At both_switches{50, 80};
constexpr At outbd_switch{80, 80};

// Element indexes within the autobrake panel. The INOP light is two separate images, one dim and
// one bright, where the selector is one icon with several states.
constexpr uint32_t inop_dim = 1;
constexpr uint32_t inop_bright = 2;
constexpr uint32_t selector_icon = 3;

// A value on the brake axis, as sent in the events. The same release reads as 0 in BRAKE_POSITION,
// while a braking value such as 10000 reads the same in both.
constexpr int32_t released = -16384;
// A BRAKE_POSITION reading that counts as the pilot braking hard, not an axis value like the one
// above.
constexpr double heavy_braking = 16384;

// Puts the speed brake gauge beside the autobrake panel because the two meet in
// shared().autobrake_rto: the flag comes up when a takeoff is rejected, and the panel brakes on it
// and clears it. The clicks and element checks go to the panel alone.
class Autobrake : public systems_test::SystemsTest {
protected:
    size_t speed_brake = place("sb_lights");
    size_t panel = place("autobrake");

    // Clicks beyond an end stop do nothing, so four clicks down reach RTO from any setting, even
    // from MAX. Tests use that to get to a known position.
    void press_at(At a, int times = 1) {
        for (int i = 0; i < times; ++i) click(panel, a);
    }

    // The brake axis values sent since `from`, each left event checked to
    // come with a right one of the same value.
    std::vector<int32_t> brakes_since(size_t from) {
        std::vector<int32_t> values;
        const auto& e = host.events;
        for (size_t i = from; i < e.size(); ++i) {
            // A right event is checked against the one before it and a left event against the one
            // after it, so a stray half of a pair is found from either side. The mark must not
            // fall between the two halves, as the i > from test would then fail.
            if (e[i].event == KEY_AXIS_RIGHT_BRAKE_SET) {
                EXPECT_TRUE(i > from && e[i - 1].event == KEY_AXIS_LEFT_BRAKE_SET) << "right without left";
            }
            if (e[i].event != KEY_AXIS_LEFT_BRAKE_SET) continue;
            EXPECT_TRUE(i + 1 < e.size() && e[i + 1].event == KEY_AXIS_RIGHT_BRAKE_SET && e[i + 1].value == e[i].value)
                << "left without a matching right";
            // The cast to int32_t makes a release compare equal to the negative constant. A left
            // event without its partner has failed above but is still added to the result.
            values.push_back(static_cast<int32_t>(e[i].value));
        }
        return values;
    }

    // Runs `frames` frames and returns the brake value sent on each; frames
    // that sent nothing read 0, frames that sent more than one pair fail.
    std::vector<int32_t> brakes_per_frame(int frames) {
        std::vector<int32_t> per_frame;
        for (int f = 0; f < frames; ++f) {
            const size_t mark = events_mark();
            run(1);
            const std::vector<int32_t> sent_now = brakes_since(mark);
            EXPECT_LE(sent_now.size(), 1u) << "one pair a frame";
            // 0 can stand for a silent frame because the values the panel sends are either -16384
            // or a positive pressure. Index f of the result is then the frame number, which the
            // release pattern check depends on.
            per_frame.push_back(sent_now.empty() ? 0 : sent_now.front());
        }
        return per_frame;
    }

    // Puts both images into one word. No test expects "both", so the two images showing together
    // fail whichever comparison is being made.
    std::string inop() {
        const bool d = element(panel, inop_dim).shown();
        const bool b = element(panel, inop_bright).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }

    // Airborne, selects a landing setting (clicks up from OFF), then touches down.
    void land_with(int clicks_up) {
        set(ON_GROUND, 0);
        set(AIRSPEED_INDICATED, 140);
        // One frame passes in the air before the clicks, because a landing setting chosen on the
        // ground disarms instead of arming.
        run(1);
        press_at(selector_up, clicks_up);
        // Longer than the 26 frames the INOP light takes to go dark, so the setting is armed
        // before the wheels touch.
        run(30);
        set(ON_GROUND, 1);
    }
};

// Every value is `pressure` but one release on every 19th frame.
void expect_release_pattern(const std::vector<int32_t>& per_frame, int32_t pressure) {
    // The first release may fall on any frame; only the distance between later ones is fixed. -1
    // means that none has been seen yet.
    int releases = 0, last_release = -1;
    for (size_t f = 0; f < per_frame.size(); ++f) {
        if (per_frame[f] == released) {
            if (last_release >= 0) {
                EXPECT_EQ(static_cast<int>(f) - last_release, 19) << "frame " << f;
            }
            last_release = static_cast<int>(f);
            ++releases;
        } else {
            EXPECT_EQ(per_frame[f], pressure) << "frame " << f;
        }
    }
    // Exact only for lengths that are multiples of 19: wherever the pattern starts, 57 frames hold
    // 3 releases and 38 hold 2. A run of 20 frames could hold 1 or 2, so callers should keep to
    // multiples.
    EXPECT_EQ(releases, static_cast<int>(per_frame.size() / 19));
}

TEST_F(Autobrake, StartsAtOffWithTheInopLightDark) {
    start();
    // Marked after the start, so events sent while the panel was set up do not count.
    const size_t mark = events_mark();
    run(3);
    EXPECT_EQ(element(panel, selector_icon).icon_state(), 1);
    EXPECT_EQ(inop(), "");
    EXPECT_TRUE(brakes_since(mark).empty());
    set(ON_GROUND, 0);
    run(3);
    set(ON_GROUND, 1);
    run(3);
    EXPECT_TRUE(brakes_since(mark).empty()) << "OFF sends nothing, also after a landing";
}

struct LandingCase {
    const char* name;
    int clicks_up;
    int32_t pressure;
};

// Takes each landing setting from OFF through arming to braking. All three share the 19-frame
// release pattern and the 25 frames of INOP light, and differ in the pressure alone.
TEST_F(Autobrake, ArmsInTheAirAndBrakesAfterTouchdownWithItsReleasePattern) {
    const LandingCase cases[] = {{"MIN", 1, 10000}, {"MED", 2, 12500}, {"MAX", 3, 15000}};
    start();
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        press_at(selector_down, 4);  // RTO
        press_at(selector_up, 1);    // OFF: releases the brakes
        // Lets the release that OFF asks for go out before the mark below; otherwise the check
        // that nothing is sent in the air would find it.
        run(30);
        set(ON_GROUND, 0);
        run(1);
        const size_t mark = events_mark();
        press_at(selector_up, c.clicks_up);
        // The light is bright for 25 draws after the selector moves and goes dark on the 26th,
        // which shows that the setting has armed.
        for (int f = 1; f <= 26; ++f) {
            run(1);
            ASSERT_EQ(inop(), f <= 25 ? "bright" : "") << "frame " << f;
        }
        // Counted from OFF, which is state 1, so one click gives 2 for MIN and three give 4 for
        // MAX.
        EXPECT_EQ(element(panel, selector_icon).icon_state(), 1 + c.clicks_up);
        EXPECT_TRUE(brakes_since(mark).empty()) << "nothing while airborne";

        set(ON_GROUND, 1);
        // Three whole periods of 19 frames, so exactly three releases whatever the phase at
        // touchdown.
        const std::vector<int32_t> per_frame = brakes_per_frame(57);
        expect_release_pattern(per_frame, c.pressure);
        EXPECT_EQ(inop(), "");
        // The position follows the last event, so it depends on whether the run ended on a
        // release: -16384 on the axis reads as 0, and 12500 reads as 12500.
        EXPECT_EQ(var(BRAKE_POSITION), per_frame.back() == released ? 0 : c.pressure) << "the axis reaches the brakes";
    }
}

TEST_F(Autobrake, LandingSettingChosenOnTheGroundDisarmsUntilChosenAgainInTheAir) {
    start();
    run(1);
    size_t mark = events_mark();
    press_at(selector_up);  // MIN on the ground
    // Runs well past the 26th frame, where the light would go dark if the setting had armed. The
    // one release at the front is all the panel sends.
    std::vector<int32_t> per_frame = brakes_per_frame(60);
    EXPECT_EQ(per_frame.front(), released) << "one release as it disarms";
    EXPECT_EQ(brakes_since(mark).size(), 1u);
    EXPECT_EQ(inop(), "bright") << "stays lit: disarmed";

    set(ON_GROUND, 0);
    run(1);
    mark = events_mark();
    // Passing through OFF clears the disarmed state. The release it asks for is still sent
    // although the selector has already moved on to MIN, so the mark is taken before this click
    // and the list below holds one value.
    press_at(selector_down);  // OFF
    press_at(selector_up);    // MIN again, airborne
    for (int f = 1; f <= 26; ++f) {
        run(1);
        ASSERT_EQ(inop(), f <= 25 ? "bright" : "") << "frame " << f;
    }
    EXPECT_EQ(brakes_since(mark), std::vector<int32_t>{released}) << "the release the OFF position asked for";
    set(ON_GROUND, 1);
    expect_release_pattern(brakes_per_frame(38), 10000);
}

// How long the pilot brakes, and whether the aircraft is on the ground meanwhile. Disarming needs
// both the ground and the full 20 draws, so one case falls a draw short and another leaves the
// ground.
struct ManualBrakingCase {
    const char* name;
    bool ground;
    int draws;
    bool disarms;
};

TEST_F(Autobrake, HeavyManualBrakingOnTheGroundForTwentyDrawsDisarms) {
    start();
    const ManualBrakingCase cases[] = {
        {"19 draws", true, 19, false},
        {"20 draws", true, 20, true},
        {"20 draws, airborne", false, 20, false},
    };
    for (const ManualBrakingCase& c : cases) {
        SCOPED_TRACE(c.name);
        land_with(2);  // MED
        // Automatic braking is already under way when the pilot steps in.
        run(5);
        set(ON_GROUND, c.ground ? 1 : 0);
        // Held and not just set, because the axis events the panel sends also move BRAKE_POSITION
        // and would overwrite the pilot's braking.
        hold(BRAKE_POSITION, heavy_braking);
        const std::vector<int32_t> during = brakes_per_frame(c.draws);
        release(BRAKE_POSITION);
        set(BRAKE_POSITION, 0);
        set(ON_GROUND, 1);
        // Marked once the pedals are free and the aircraft is on the ground again, so what follows
        // is the panel's own braking, also in the case that was airborne.
        const size_t mark = events_mark();
        run(40);
        const std::vector<int32_t> after = brakes_since(mark);
        if (c.disarms) {
            EXPECT_EQ(during.back(), released) << "one release as it disarms";
            EXPECT_TRUE(after.empty()) << "no more braking";
            EXPECT_EQ(inop(), "bright");
        } else {
            EXPECT_FALSE(after.empty()) << "still braking";
            EXPECT_EQ(inop(), "");
        }
        press_at(selector_down, 4);  // back to RTO, then OFF for the next case
        press_at(selector_up, 1);
        // The first draw after OFF sends its release with the light still bright, and the second
        // puts the light out.
        run(2);
    }
}

TEST_F(Autobrake, DisarmedInopLightStaysUntilTheSelectorMoves) {
    start();
    land_with(1);  // MIN
    run(5);
    hold(BRAKE_POSITION, heavy_braking);
    run(20);
    release(BRAKE_POSITION);
    set(BRAKE_POSITION, 0);
    // Far more than the 25 draws of an arming light, so a light that is still on here is the
    // latched one.
    run(100);
    EXPECT_EQ(inop(), "bright");
    shared().annun_brightness = 0;
    run(1);
    EXPECT_EQ(inop(), "dim");
    // The light was made dim just above, so staying dim tells the two apart: a light that followed
    // TEST would turn bright here.
    shared().annun_brightness = 2;
    run(1);
    EXPECT_EQ(inop(), "dim") << "at TEST the lit light stays as it was";
    shared().annun_brightness = 1;
    const size_t mark = events_mark();
    press_at(selector_down);  // OFF
    run(1);
    EXPECT_EQ(inop(), "bright") << "for the draw that sends the release";
    run(1);
    EXPECT_EQ(inop(), "");
    EXPECT_EQ(brakes_since(mark), std::vector<int32_t>{released});
}

struct InopTestCase {
    const char* name;
    uint8_t brightness;
    uint8_t bus_volts;
    const char* shown;
};

// With the selector at OFF the light has no reason of its own to show, so what appears comes from
// TEST alone. The bus has to be up for it: 26 volts are enough and 23 are not.
TEST_F(Autobrake, InopLightOnTestNeedsABus) {
    start();
    run(1);  // the first draw at BRIGHT hides both images
    const InopTestCase cases[] = {
        {"test, bus 26", 2, 26, "bright"},
        {"test, bus 23", 2, 23, ""},
        {"bright, bus 26", 1, 26, ""},
        {"dim, bus 26", 0, 26, ""},
    };
    for (const InopTestCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().annun_brightness = c.brightness;
        // Written by hand; the systems gauge is not placed in this fixture, and the cases rely on
        // the value staying as given.
        shared().bus_1_volts = c.bus_volts;
        run(1);
        EXPECT_EQ(inop(), c.shown);
    }
}

TEST_F(Autobrake, SelectorStepsBetweenItsStopsAndMovesNothingAtThem) {
    start();
    press_at(selector_down);
    run(30);
    EXPECT_EQ(element(panel, selector_icon).icon_state(), 0);
    EXPECT_EQ(inop(), "") << "RTO does not disarm itself";
    press_at(selector_down);  // at the stop
    run(1);
    EXPECT_EQ(element(panel, selector_icon).icon_state(), 0);
    EXPECT_EQ(inop(), "") << "nothing happens at the stop";
    set(ON_GROUND, 0);
    // RTO is state 0, so four clicks reach MAX and the last two meet the stop.
    press_at(selector_up, 6);
    run(1);
    EXPECT_EQ(element(panel, selector_icon).icon_state(), 4);
}

TEST_F(Autobrake, SelectorRepeatsWhileHeld) {
    start();
    press(panel, selector_up);
    // Three steps lead from OFF to MAX, so five frames with the button down are enough, and the
    // stop absorbs the rest.
    run(5);
    // Without an argument this lets go of the mouse button. Called with a variable, as in
    // release(BRAKE_POSITION), it ends a hold.
    release();
    run(1);
    EXPECT_EQ(element(panel, selector_icon).icon_state(), 4);
}

TEST_F(Autobrake, RejectedTakeoffBrakesWithRtoUntilThePilotBrakes) {
    start();
    shared().sound_enabled = 1;
    set(AIRSPEED_INDICATED, 20);
    press_at(selector_down);  // RTO
    // At 20 knots RTO cannot arm, so these frames only let the selector's own light run out before
    // the takeoff roll.
    run(30);
    set(AIRSPEED_INDICATED, 90);  // the takeoff roll
    size_t mark = events_mark();
    run(10);
    EXPECT_TRUE(brakes_since(mark).empty()) << "armed, no rejected takeoff yet";

    set(THROTTLE1_LEVER, -2000);  // reverse: the takeoff is rejected
    // Covers two release periods. The speed brake raises autobrake_rto within these frames, and
    // the panel answers with the same 15000 that MAX uses.
    const std::vector<int32_t> per_frame = brakes_per_frame(38);
    EXPECT_EQ(shared().autobrake_rto, 1);
    EXPECT_EQ(var(SPOILERS_HANDLE_POSITION), 16383) << "the speed brakes deployed";
    expect_release_pattern(per_frame, 15000);
    EXPECT_EQ(inop(), "");

    hold(BRAKE_POSITION, heavy_braking);
    // Twenty draws of heavy braking end RTO braking just as they end a landing setting, and here
    // they clear the shared flag too.
    const std::vector<int32_t> pilot = brakes_per_frame(20);
    EXPECT_EQ(pilot.back(), released);
    EXPECT_EQ(shared().autobrake_rto, 0);
    release(BRAKE_POSITION);
    set(BRAKE_POSITION, 0);
    mark = events_mark();
    run(40);
    EXPECT_TRUE(brakes_since(mark).empty());
    EXPECT_EQ(inop(), "bright") << "latched after the pilot ended the RTO braking";
    press_at(selector_up);  // OFF
    run(2);
    EXPECT_EQ(inop(), "");
}

struct RtoArmingCase {
    const char* name;
    double airspeed;
    bool brakes;
};

// The limit itself does not arm: 50 stays off and 50.5 brakes.
TEST_F(Autobrake, RtoArmsOnlyAboveFiftyKnots) {
    const RtoArmingCase cases[] = {{"50 knots", 50, false}, {"50.5 knots", 50.5, true}};
    start();
    for (const RtoArmingCase& c : cases) {
        SCOPED_TRACE(c.name);
        set(AIRSPEED_INDICATED, 0);
        press_at(selector_up);
        // Ends at RTO in both rounds. The first goes from OFF up to MIN and two down to RTO; the
        // second goes from RTO up to OFF, one down to RTO, and the last click meets the stop.
        press_at(selector_down, 2);  // RTO again: disarmed and trigger cleared
        EXPECT_EQ(shared().autobrake_rto, 0);
        run(1);
        set(AIRSPEED_INDICATED, c.airspeed);
        // One frame at the tested speed gives the panel its chance to arm before the trigger is
        // raised.
        run(1);
        // Raised by hand in place of a real rejected takeoff, so airspeed is the only thing that
        // decides.
        shared().autobrake_rto = 1;
        const size_t mark = events_mark();
        run(5);
        EXPECT_EQ(!brakes_since(mark).empty(), c.brakes);
    }
}

struct AntiskidSwitchCase {
    At at;
    int32_t inbd, outbd;
};

TEST_F(Autobrake, AntiskidSwitches) {
    start();
    // The steps build on each other, so their order matters. A click between the switches gives
    // both the opposite of the inboard one: from 0 and 1 it leads to 1 and 1, and from 1 and 0 to
    // 0 and 0.
    const AntiskidSwitchCase cases[] = {
        {inbd_switch, 0, 1}, {both_switches, 1, 1}, {both_switches, 0, 0}, {outbd_switch, 0, 1},
        {inbd_switch, 1, 1}, {outbd_switch, 1, 0}, {both_switches, 0, 0},
    };
    int step = 0;
    for (const AntiskidSwitchCase& c : cases) {
        SCOPED_TRACE(++step);
        press_at(c.at);
        run(1);
        EXPECT_EQ(shared().antiskid_inbd, c.inbd);
        EXPECT_EQ(shared().antiskid_outbd, c.outbd);
        EXPECT_EQ(element(panel, 4).icon_state(), c.inbd);
        EXPECT_EQ(element(panel, 5).icon_state(), c.outbd);
    }
}

// ---------------------------------------------------------------- antiskid lights

class Antiskid : public systems_test::SystemsTest {
protected:
    size_t lights = place("antiskid");
    std::string shown() {
        const bool in = element(lights, 1).shown();
        const bool out = element(lights, 2).shown();
        return std::string(in ? "in" : "") + (in && out ? "+" : "") + (out ? "out" : "");
    }
};

// A switch value of 1 is on and 0 is off; the lights report switches that are off. Each gear leg
// has its own position because the inboard light goes with the left leg and the outboard light
// with the right one.
struct AntiskidLightCase {
    const char* name;
    int32_t inbd, outbd;
    double gear_left, gear_right;
    int32_t test;
    const char* shown;
};

TEST_F(Antiskid, LightsShowForSwitchesOffWithTheGearDown) {
    start();
    run(20);  // past the flash of the first samples
    // The gear counts as down from 16381, while 16380 is still too little. With the left leg up
    // and both switches off only the outboard light shows, and the test flag lights both whatever
    // the gear and switches say.
    const AntiskidLightCase cases[] = {
        {"both on, gear down", 1, 1, 16383, 16383, 0, ""},
        {"inboard off", 0, 1, 16383, 16383, 0, "in"},
        {"outboard off", 1, 0, 16383, 16383, 0, "out"},
        {"both off, gear at 16381", 0, 0, 16381, 16381, 0, "in+out"},
        {"both off, gear at 16380", 0, 0, 16380, 16380, 0, ""},
        {"both off, left gear up", 0, 0, 0, 16383, 0, "out"},
        {"gear up, test", 1, 1, 0, 0, 1, "in+out"},
        {"both on, test", 1, 1, 16383, 16383, 1, "in+out"},
    };
    for (const AntiskidLightCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().antiskid_inbd = c.inbd;
        shared().antiskid_outbd = c.outbd;
        shared().annun_test = c.test;
        set(GEAR_LEFT_POSITION, c.gear_left);
        set(GEAR_RIGHT_POSITION, c.gear_right);
        run(1);
        EXPECT_EQ(shown(), c.shown);
    }
}

struct ParkingBrakeCase {
    const char* name;
    double gear;
    int shown_draws;
};

TEST_F(Antiskid, LightsFlashAfterEveryParkingBrakeMovement) {
    const ParkingBrakeCase cases[] = {{"gear down", 16383, 17}, {"gear up", 0, 0}};
    start();
    for (const ParkingBrakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        set(GEAR_LEFT_POSITION, c.gear);
        set(GEAR_RIGHT_POSITION, c.gear);
        for (int move = 0; move < 2; ++move) {  // release, then set
            // A flash lasts 17 draws, so 20 are enough for an earlier one to end before the brake
            // moves again.
            run(20);
            ASSERT_EQ(shown(), "");
            set(PARKING_BRAKE_POSITION, move == 0 ? 0 : 32767);
            int draws = 0;
            for (int f = 0; f < 30; ++f) {
                run(1);
                const std::string now = shown();
                if (now == "in+out") {
                    // Holds only while the lit draws run from frame 0 without a break. If draw 5
                    // were dark and draw 6 lit again, the count would be 5 against a frame number
                    // of 6.
                    ASSERT_EQ(draws, f) << "shown from the first draw, without a gap";
                    ++draws;
                } else {
                    ASSERT_EQ(now, "");
                }
            }
            EXPECT_EQ(draws, c.shown_draws) << "move " << move;
        }
    }
}

TEST_F(Antiskid, OutOfRangeParkingBrakeReadsStayDefined) {
    start();
    // In C++, converting a double that does not fit, or a NaN, to an integer type is undefined.
    // The list ends on an ordinary reading, so the last flash can run out and leave the lights
    // dark.
    const double reads[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 32767};
    for (double r : reads) {
        set(PARKING_BRAKE_POSITION, r);
        run(2);
    }
    run(20);
    EXPECT_EQ(shown(), "");
}

}  // namespace
