/*
 * Drives the airspeed indicator through the panel fixture: a test sets simulator variables, the
 * weight or the PDCS state, clicks on the gauge, runs frames and reads back the elements and the
 * shared speed bugs. Clicks on the dial choose a flap setting and compute the five bugs from the
 * weight, while a banner names the setting. The knob works in two modes, manual and computer, and
 * the tests play the computer by writing to vexal::pdcs_state. Inputs reach the elements only when
 * a frame is run, so a run() stands between each change and the element checks that depend on it.
 */
#include <cmath>
#include <limits>

#include "tests/support/panel_fixture.h"
#include "vexal/pdcs/pdcs_state.h"

namespace {

constexpr double kg_per_thousand_lb = 453.595789;

// Element indices of the airspeed indicator.
constexpr uint32_t units_drum = 1, tens_drum = 2, hundreds_drum = 3, command_bug = 4;
constexpr uint32_t mach_hundredths = 5, mach_tenths = 6, mach_shutter = 7, manual_flag = 8, power_off_flags = 9;
// The five bug needles take indices 13 to 17, which is why the banner comes at 18 and bug i is
// read at first_bug + i.
constexpr uint32_t command_off_flag = 10, barber_pole = 11, airspeed_pointer = 12, first_bug = 13, banner = 18;

// Bugs 1 to 5 in order, at indices 0 to 4, as in shared().speed_bugs.
struct Bugs {
    uint16_t b[5];
};

class Asi : public fixture::PanelTest {
protected:
    size_t asi = place("asi");

    // The tables of bugs are written in thousands of pounds while the host keeps kilograms, so
    // each weight makes a round trip through floating point before the gauge uses it.
    void weight(double thousands_lb) { host.aircraft.gross_weight_kg = thousands_lb * kg_per_thousand_lb; }
    Bugs bugs() {
        Bugs b;
        for (int i = 0; i < 5; ++i) b.b[i] = shared().speed_bugs[i];
        return b;
    }
    void expect_bugs(const Bugs& expected, const char* what) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shared().speed_bugs[i], expected.b[i]) << what << ", bug " << i + 1;
    }
    void click_dial() { click(asi, 160, 120); }
    std::string banner_text() { return element(asi, banner).text(); }
    double command_bug_value() { return element(asi, command_bug).needle_value(); }
};

// No click is needed on the ground: the first frame alone picks flap 5, computes the bugs and
// shows the banner. The needles are compared with the shared values a few frames later.
TEST_F(Asi, FirstFrameOnTheGroundComputesTakeoffBugsForFlap5) {
    weight(117);
    run();
    expect_bugs({{137, 140, 144, 159, 210}}, "W 117, flap 5");
    EXPECT_TRUE(element(asi, banner).shown());
    EXPECT_EQ(banner_text(), "T/O FLAP 05");
    run(5);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(element(asi, first_bug + i).needle_value(), shared().speed_bugs[i]);
}

TEST_F(Asi, ClicksOnTheGroundStepThroughTheTakeoffFlaps) {
    weight(117);
    run();  // flap 5
    struct Step {
        const char* banner;
        Bugs bugs;
    };
    // The order is 5, 10, 15, 25, 1, 2 and back to 5, whose bugs equal those of the first frame.
    // Bug 5 stays at 210 throughout because it depends on the weight and not on the flap setting.
    // For flap 1, (117 - 70) x 0.75 + 110 = 145.25 gives the 145 of bug 1.
    const Step steps[] = {
        {"T/O FLAP 10", {{133, 136, 140, 155, 210}}}, {"T/O FLAP 15", {{129, 132, 136, 151, 210}}},
        {"T/O FLAP 25", {{127, 130, 134, 149, 210}}}, {"T/O FLAP 01", {{145, 148, 153, 168, 210}}},
        {"T/O FLAP 02", {{141, 144, 147, 162, 210}}}, {"T/O FLAP 05", {{137, 140, 144, 159, 210}}},
    };
    for (const Step& s : steps) {
        click_dial();
        run();
        EXPECT_EQ(banner_text(), s.banner);
        expect_bugs(s.bugs, s.banner);
    }
}

TEST_F(Asi, ClicksInTheAirStepThroughTheLandingFlaps) {
    set(ON_GROUND, 0);
    weight(120);
    run();
    // These are the values the bugs start with; in the air they stay until the first click, and no
    // banner is shown.
    expect_bugs({{120, 135, 165, 180, 210}}, "no computation in the air before a click");
    EXPECT_TRUE(element(asi, banner).hidden());
    struct Step {
        const char* banner;
        Bugs bugs;
    };
    // The first click gives flap 30, then 40, 15 and 30 again. Flaps 30 and 40 have equal bugs
    // here, so the banner alone tells those two steps apart.
    const Step steps[] = {
        {"LND FLAP 30", {{145, 148, 153, 160, 220}}},
        {"LND FLAP 40", {{145, 148, 153, 160, 220}}},
        {"LND FLAP 15", {{152, 155, 160, 167, 220}}},
        {"LND FLAP 30", {{145, 148, 153, 160, 220}}},
    };
    for (const Step& s : steps) {
        click_dial();
        run();
        EXPECT_EQ(banner_text(), s.banner);
        expect_bugs(s.bugs, s.banner);
    }
}

TEST_F(Asi, BannerShowsFortyFramesAndAClickAfterItStartsAgainAtTheDefault) {
    weight(117);
    // Frame 40 still shows the banner and frame 41 hides it. Its visibility decides what a click
    // means: with the banner gone the click shows the default flap 5 again, with the banner up it
    // moves on to the next setting.
    run(40);
    EXPECT_TRUE(element(asi, banner).shown());
    run();
    EXPECT_TRUE(element(asi, banner).hidden());
    click_dial();
    run();
    EXPECT_EQ(banner_text(), "T/O FLAP 05");
    click_dial();
    run();
    EXPECT_EQ(banner_text(), "T/O FLAP 10");
}

TEST_F(Asi, Bug5IsHeavyOnlyAbove117) {
    struct Case {
        double thousands_lb;
        uint16_t bug_5;
    };
    // 117,000 lb converted to kg and back lands a little above 117 in floating
    // point; the gauge reads the weight to the pound.
    const Case cases[] = {{117.0, 210}, {117.0004, 210}, {117.001, 220}, {116.999, 210}, {150, 220}};
    for (const Case& c : cases) {
        weight(c.thousands_lb);
        // The bugs are recomputed on a click, so each weight needs one. The click also moves the
        // flap setting on, which does no harm since bug 5 does not depend on it.
        click_dial();
        run();
        EXPECT_EQ(shared().speed_bugs[4], c.bug_5) << c.thousands_lb;
    }
}

TEST_F(Asi, WholeWeightsAreNotMovedByTheConversion) {
    // At flap 1, W = 94 gives (94 - 70) x 0.75 + 110 = 128 exactly; 94,000 lb
    // converted to kg and back is a little below 94.
    weight(94);
    run();
    for (int i = 0; i < 4; ++i) {  // 5 -> 10 -> 15 -> 25 -> 1
        click_dial();
        run();
    }
    ASSERT_EQ(banner_text(), "T/O FLAP 01");
    // A weight taken slightly below 94 would give just under 128, and cutting that to a whole
    // number would leave 127.
    EXPECT_EQ(shared().speed_bugs[0], 128);
}

TEST_F(Asi, MissingWeightGivesLowBugsAndNoWrap) {
    host.aircraft.gross_weight_kg = 0;
    run();
    expect_bugs({{49, 52, 56, 71, 210}}, "W 0, flap 5");
    // A result below zero must be held at 0: the bugs are unsigned 16-bit values, and a negative
    // speed stored in one would come out as a large number.
    host.aircraft.gross_weight_kg = -1e12;
    click_dial();
    run();
    expect_bugs({{0, 0, 0, 0, 210}}, "absurd negative weight");
}

TEST_F(Asi, KnotsDrums) {
    struct Case {
        double knots, units, tens, hundreds;
    };
    // Readings are held between 45 and 999, so 0 knots shows 045. A drum turns together with the
    // one below it only while that one passes from 9 to 0: at 129.5 the units stand at 9.5 and the
    // tens at 2.5, at 199.5 the hundreds roll as well, but at 998.5 the tens stay on 9.
    const Case cases[] = {
        {0, 5, 4, 0},         {44.9, 5, 4, 0},    {45.0, 5, 4, 0}, {129.5, 9.5, 2.5, 1}, {199.5, 9.5, 9.5, 1.5},
        {250, 0, 5, 2},       {998.5, 8.5, 9, 9}, {999, 9, 9, 9},  {1500, 9, 9, 9},
    };
    for (const Case& c : cases) {
        set(AIRSPEED_INDICATED, c.knots);
        run();
        EXPECT_NEAR(element(asi, units_drum).moving_value_y(), c.units, 1e-6) << c.knots;
        EXPECT_NEAR(element(asi, tens_drum).moving_value_y(), c.tens, 1e-6) << c.knots;
        EXPECT_NEAR(element(asi, hundreds_drum).moving_value_y(), c.hundreds, 1e-6) << c.knots;
    }
}

TEST_F(Asi, MachDrumsAndShutter) {
    struct Case {
        double mach, hundredths, tenths;
        bool shutter;
    };
    // Mach 0.795 is 79.5 hundredths: 9.5 on the lower drum, and 7.5 on the upper one, which rolls
    // along with it. The shutter covers the drums below 0.4, so 0.3999 shows it and 0.4 does not.
    const Case cases[] = {
        {0.3999, 9.99, 3.99, true}, {0.4, 0, 4, false}, {0.78, 8, 7, false}, {0.795, 9.5, 7.5, false},
    };
    for (const Case& c : cases) {
        set(MACH, c.mach * 20480);
        run();
        EXPECT_NEAR(element(asi, mach_hundredths).moving_value_y(), c.hundredths, 1e-4) << c.mach;
        EXPECT_NEAR(element(asi, mach_tenths).moving_value_y(), c.tenths, 1e-4) << c.mach;
        EXPECT_EQ(element(asi, mach_shutter).shown(), c.shutter) << c.mach;
    }
}

TEST_F(Asi, Flags) {
    struct Case {
        int active, ready;
        double bus;
        bool power_off, manual, command_off;
    };
    // In these cases the manual flag follows `active` alone and the power-off flags follow the bus
    // alone. The command-off flag needs the computer to be not ready, together with either
    // computer mode or a dead bus.
    const Case cases[] = {
        {0, 0, 24, false, true, false}, {1, 0, 24, false, false, true}, {1, 1, 24, false, false, false},
        {0, 0, 0, true, true, true},    {0, 1, 0, true, true, false},
    };
    for (const Case& c : cases) {
        vexal::pdcs_state.pdcs_speed_bug_active = c.active;
        vexal::pdcs_state.pdcs_ready = c.ready;
        set(MAIN_BUS_POWER, c.bus);
        run();
        EXPECT_EQ(element(asi, power_off_flags).shown(), c.power_off) << c.active << c.ready << c.bus;
        EXPECT_EQ(element(asi, manual_flag).shown(), c.manual) << c.active << c.ready << c.bus;
        EXPECT_EQ(element(asi, command_off_flag).shown(), c.command_off) << c.active << c.ready << c.bus;
    }
}

TEST_F(Asi, PointersAreTruncatedClampedAndRateLimited) {
    struct Case {
        double knots, pointer;
    };
    // The scale ends at 60 and 450, and fractions are cut off, not rounded: 129.7 gives 129. The
    // value is there after one frame; it is the drawn angle that lags behind, as the loop below
    // checks.
    const Case cases[] = {{30, 60}, {129.7, 129}, {500, 450}};
    for (const Case& c : cases) {
        set(AIRSPEED_INDICATED, c.knots);
        run();
        EXPECT_EQ(element(asi, airspeed_pointer).needle_value(), c.pointer) << c.knots;
    }
    set(BARBER_POLE_SPEED, 340 * 128);
    run();
    EXPECT_EQ(element(asi, barber_pole).needle_value(), 340);
    set(BARBER_POLE_SPEED, 1000 * 128);
    run();
    EXPECT_EQ(element(asi, barber_pole).needle_value(), 450);

    // From 450 back to 60 the pointer turns at most 7 degrees a frame until it arrives.
    set(AIRSPEED_INDICATED, 450);
    // Gives the needle time to come to rest at 450, so that the frames counted below belong to the
    // way back alone.
    run(100);
    set(AIRSPEED_INDICATED, 60);
    double previous = element(asi, airspeed_pointer).needle_angle();
    int frames = 0;
    for (; frames < 200; ++frames) {
        run();
        const double angle = element(asi, airspeed_pointer).needle_angle();
        EXPECT_LE(std::abs(angle - previous), 7 + 1e-9);
        if (angle == previous) break;
        previous = angle;
    }
    // More than 20 moving frames shows that the limit really slowed the needle; fewer than 200
    // shows that it came to rest and the loop did not simply run out.
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 200);
}

TEST_F(Asi, FailuresZeroOrFreeze) {
    set(AIRSPEED_INDICATED, 200);
    run(40);
    // With this failure set the gauge keeps its last reading: 200 stays although the airspeed is
    // now 300. The panel failure added below wins over it and drops pointer and drum to 0.
    host.set_failure(6, true);
    set(AIRSPEED_INDICATED, 300);
    run(40);
    EXPECT_EQ(element(asi, airspeed_pointer).needle_value(), 200);
    EXPECT_EQ(element(asi, hundreds_drum).moving_value_y(), 2);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run();
    EXPECT_EQ(element(asi, airspeed_pointer).needle_value(), 0);
    EXPECT_EQ(element(asi, hundreds_drum).moving_value_y(), 0);
}

TEST_F(Asi, KnobStepsByTwoWithinItsLimits) {
    struct Case {
        uint32_t start;  // the computer's speed taken over by a push back to manual
        int x;           // knob left or right half
        double end;
    };
    // A step is taken only if its result stays within 61 to 360, and steps of 2 keep the start odd
    // or even. Going down, 250 ends at 62 because 60 is too low, and 111 ends at 61; going up they
    // end at 360 and 359.
    const Case cases[] = {{250, 5, 62}, {250, 50, 360}, {111, 5, 61}, {111, 50, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.x);
        vexal::pdcs_state.pdcs_speed_bug_active = 1;
        vexal::pdcs_state.pdcs_command_speed = c.start;
        click(asi, 30, 300);  // push: back to manual at the computer's speed
        run();
        ASSERT_EQ(command_bug_value(), c.start);
        press(asi, c.x, 300);
        run();
        // The longest way, 111 to 359, takes 124 steps, so 200 frames bring the knob to its limit
        // and leave frames with a step of 0 there.
        for (int i = 0; i < 200; ++i) {
            const double before = command_bug_value();
            run();
            const double step = command_bug_value() - before;
            EXPECT_TRUE(step == 0 || std::abs(step) == 2) << step;
        }
        release();
        EXPECT_EQ(command_bug_value(), c.end);
    }
}

TEST_F(Asi, RightButtonDoesNotTurnTheKnob) {
    run();
    // The same spot turns the knob up with the left button; with the right one the speed stays at
    // its initial 250.
    click(asi, 50, 300, host::MouseButton::right);
    run();
    EXPECT_EQ(command_bug_value(), 250);
}

TEST_F(Asi, KnobPushTwiceReturnsToManualAtTheComputersSpeed) {
    run();
    EXPECT_EQ(command_bug_value(), 250);
    click(asi, 30, 300, host::MouseButton::right);  // to the computer, starting from the manual speed
    EXPECT_EQ(vexal::pdcs_state.pdcs_speed_bug_active, 1);
    // Checked before another frame runs: the push itself hands the manual speed to the computer,
    // so the bug does not jump at the switch.
    EXPECT_EQ(vexal::pdcs_state.pdcs_command_speed, 250u);
    vexal::pdcs_state.pdcs_command_speed = 300;  // the computer moves its bug
    click(asi, 50, 300);  // a knob step in computer mode is not shown ...
    run();
    EXPECT_EQ(command_bug_value(), 300);
    click(asi, 30, 300);  // ... and is lost at the push back to manual
    run();
    EXPECT_EQ(vexal::pdcs_state.pdcs_speed_bug_active, 0);
    EXPECT_EQ(command_bug_value(), 300);
}

}  // namespace
