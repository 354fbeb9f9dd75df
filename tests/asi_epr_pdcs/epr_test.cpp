/*
 * Checks a pair of EPR gauges, one per engine, by setting variables or clicking the knob, running
 * frames and reading the elements. The needle shows the ratio times 100, taken from N1 while the
 * engine runs and from thrust, speed and pressure terms while it is stopped; three drums show the
 * same value as digits. A separate reference feeds the reference digits and the bug, moved by the
 * knob in manual mode and by the shared PDCS state in computer mode. Every test but the unpowered
 * one starts with power(true), since an unpowered gauge reads 100 whatever the engine does.
 */
#include <cmath>
#include <limits>

#include "host/aircraft/engines.h"
#include "tests/support/panel_fixture.h"
#include "vexal/pdcs/pdcs_state.h"

namespace {

// Element indices of an EPR gauge.
constexpr uint32_t ref_hundredths = 1, ref_tenths = 2, ref_units = 3;
constexpr uint32_t hundredths_drum = 4, tenths_drum = 5, units_drum = 6, reference_bug = 7;
constexpr uint32_t counter_flag = 8, manual_flag = 9, reference_flag = 10, epr_needle = 11, knob = 12;

// Knob areas, in gauge pixels.
constexpr int knob_left_x = 140, knob_push_x = 158, knob_right_x = 170, knob_y = 170;

class Epr : public fixture::PanelTest {
protected:
    // Placed while the fixture is constructed, after its PanelTest base, so each test begins with
    // its own pair.
    size_t epr_1 = place("epr_1");
    size_t epr_2 = place("epr_2");

    void power(bool on) { shared().bus_1_volts = shared().bus_2_volts = on ? 26 : 0; }
    double epr(size_t gauge) { return element(gauge, epr_needle).needle_value(); }
    // Puts the three reference digits back together: 2, 1 and 4 give 2 * 100 + 1 * 10 + 4 = 214,
    // that is 2.14.
    double reference(size_t gauge) {
        return element(gauge, ref_units).moving_value_y() * 100 + element(gauge, ref_tenths).moving_value_y() * 10 +
               element(gauge, ref_hundredths).moving_value_y();
    }
    // Digits and bug must agree on the value. This suits manual mode; in computer mode the two can
    // differ, because the digits run to the target while the bug has its own value.
    void expect_reference(size_t gauge, double ref, double knob_angle, const char* what) {
        EXPECT_EQ(reference(gauge), ref) << what;
        EXPECT_EQ(element(gauge, reference_bug).needle_value(), ref) << what;
        EXPECT_EQ(element(gauge, knob).needle_value(), knob_angle) << what;
    }
};

TEST_F(Epr, RunningEngine) {
    power(true);
    hold(ENG1_RUNNING, 1);
    struct Case {
        double n1, epr;
    };
    // Above N1 33 the ratio grows by 0.024 per unit: 75 gives 1 + 42 * 0.024 = 2.008. At 116.34
    // the formula gives 3.00016, just over the upper limit of 3, and below 33 the reading stays at
    // 100.
    const Case cases[] = {{0, 100}, {33, 100}, {75, 200.8}, {116.34, 300}, {130, 300}};
    for (const Case& c : cases) {
        hold(ENG1_N1, c.n1);
        run();
        EXPECT_NEAR(epr(epr_1), c.epr, 1e-9) << c.n1;
    }
}

TEST_F(Epr, StoppedEngine) {
    power(true);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double thrust, speed_term, pressure_term, epr;
    };
    // Thrust 1000 gives 1400 / 2433.653 + 1, about 157.5 on the needle, and a speed term of -1000
    // gives 15 / 115 + 1, about 113.0. A stopped engine may read down to 94, lower than the 100 of
    // a running one, and the upper limit is 300 for both. A NaN input falls back to 100.
    const Case cases[] = {
        {0, 0, 2116.22, 100},
        {1000, 0, 2116.22, (1400 / (2116.22 * 1.15) + 1) * 100},
        {0, -1000, 100, (15 / 115.0 + 1) * 100},
        {0, 1000, 100, 94},
        {-1e6, 0, 2116.22, 94},
        {1e9, 0, 2116.22, 300},
        {1000, 0, 0, 100},    // no pressure term: no division by zero
        {-1000, 0, 0, 100},
        {nan, 0, 2116.22, 100},
        {0, nan, 2116.22, 100},
    };
    for (const Case& c : cases) {
        // All three inputs are written for every row, so a NaN or an extreme value doesn't carry
        // over to the next.
        hold(ENG1_THRUST, c.thrust);
        set(EPR_SPEED_TERM, c.speed_term);
        set(EPR_PRESSURE_TERM, c.pressure_term);
        run();
        EXPECT_NEAR(epr(epr_1), c.epr, 1e-9) << c.thrust << " " << c.speed_term << " " << c.pressure_term;
        // Checked apart from the needle, so that a NaN can't reach the drum while the needle reads
        // correctly.
        EXPECT_TRUE(std::isfinite(element(epr_1, hundredths_drum).moving_value_y()));
    }
}

TEST_F(Epr, EachGaugeReadsItsOwnEngine) {
    power(true);
    hold(ENG1_RUNNING, 1);
    hold(ENG1_N1, 75);
    hold(ENG2_RUNNING, 0);
    // Drives the stopped engine to its lower limit of 94, a value the running engine can't show,
    // so gauges reading the wrong engine would fail.
    hold(ENG2_THRUST, -1e6);
    run();
    EXPECT_NEAR(epr(epr_1), 200.8, 1e-9);
    EXPECT_NEAR(epr(epr_2), 94, 1e-9);
}

TEST_F(Epr, FollowsTheHostsEngines) {
    power(true);
    host::set_engine_running(host.aircraft, 0, 16384);  // engine 1 at takeoff, engine 2 stopped
    run(5);
    const double n1 = var(ENG1_N1);
    // The formula below holds only between the limits, for N1 from 33 to about 116.33, so a
    // spool-up that hasn't passed 33 must stop the test here.
    ASSERT_GT(n1, 33);
    EXPECT_NEAR(epr(epr_1), (1 + (n1 - 33) * 0.024) * 100, 1e-9);
    EXPECT_EQ(epr(epr_2), 100);
}

TEST_F(Epr, CounterDrums) {
    power(true);
    hold(ENG1_RUNNING, 1);
    struct Case {
        double n1, hundredths, tenths, units;
    };
    // The N1 values invert the running formula: 33 + 1.14 / 0.024 = 80.5 gives 2.14. A higher drum
    // stays on a whole digit until the drums below it pass 9: at 1.995 the lowest is at 9.5, half
    // way from 9 to 0, so tenths and units move by the same half, to 9.5 and 1.5.
    const Case cases[] = {
        {75, 0.8, 0, 2},                          // 2.008
        {33 + 0.995 / 0.024, 9.5, 9.5, 1.5},      // 1.995: the higher drums roll with the lowest
        {33 + 1.14 / 0.024, 4, 1, 2},             // 2.14
        {200, 0, 0, 3},                           // 3.00, the top limit
    };
    for (const Case& c : cases) {
        hold(ENG1_N1, c.n1);
        run();
        EXPECT_NEAR(element(epr_1, hundredths_drum).moving_value_y(), c.hundredths, 1e-6) << c.n1;
        EXPECT_NEAR(element(epr_1, tenths_drum).moving_value_y(), c.tenths, 1e-6) << c.n1;
        EXPECT_NEAR(element(epr_1, units_drum).moving_value_y(), c.units, 1e-6) << c.n1;
    }
}

TEST_F(Epr, UnpoweredReadsOneWithBothCounterFlags) {
    hold(ENG1_RUNNING, 1);
    // With power this N1 would give 1 + 57 * 0.024 = 2.368, so a reading of 100 can only come from
    // the missing power.
    hold(ENG1_N1, 90);
    power(false);
    run();
    EXPECT_EQ(epr(epr_1), 100);
    EXPECT_EQ(element(epr_1, units_drum).moving_value_y(), 1);
    EXPECT_TRUE(element(epr_1, counter_flag).shown());
    EXPECT_TRUE(element(epr_1, reference_flag).shown());
    power(true);
    run();
    EXPECT_GT(epr(epr_1), 100);
    EXPECT_TRUE(element(epr_1, counter_flag).hidden());
    EXPECT_TRUE(element(epr_1, reference_flag).hidden());
}

TEST_F(Epr, InstallShowsTheInitialReference) {
    power(true);
    run();
    EXPECT_TRUE(element(epr_1, manual_flag).shown());
    EXPECT_EQ(element(epr_1, ref_hundredths).moving_value_y(), 4);
    EXPECT_EQ(element(epr_1, ref_tenths).moving_value_y(), 1);
    EXPECT_EQ(element(epr_1, ref_units).moving_value_y(), 2);
    expect_reference(epr_1, 214, 69, "initial");
}

TEST_F(Epr, KnobTurnsWithinItsLimits) {
    power(true);
    run();
    struct Step {
        int x;
        host::MouseButton button;
        double ref, angle;
        const char* what;
    };
    using host::MouseButton;
    // The left button moves the reference by 1 and the knob by 3 degrees, the right button by 10
    // and 30. The reference stays within 100 and 280; a step cut short by a limit still moves it
    // to the limit but leaves the knob where it is.
    const Step steps[] = {
        {knob_right_x, MouseButton::left, 215, 72, "fine up"},
        {knob_right_x, MouseButton::right, 225, 102, "coarse up"},
        {knob_right_x, MouseButton::right, 235, 132, ""},
        {knob_right_x, MouseButton::right, 245, 162, ""},
        {knob_right_x, MouseButton::right, 255, 192, ""},
        {knob_right_x, MouseButton::right, 265, 222, ""},
        {knob_right_x, MouseButton::left, 266, 225, ""},
        {knob_right_x, MouseButton::right, 276, 255, ""},
        {knob_right_x, MouseButton::right, 280, 255, "coarse up at 276: to 280 without turning"},
        {knob_right_x, MouseButton::left, 280, 255, "fine up at 280 stays"},
        {knob_left_x, MouseButton::right, 270, 225, "coarse down"},
        {knob_left_x, MouseButton::left, 269, 222, "fine down"},
    };
    for (const Step& s : steps) {
        click(epr_1, s.x, knob_y, s.button);
        run();
        expect_reference(epr_1, s.ref, s.angle, s.what);
    }
    // Down to 105 in coarse and fine steps, then a coarse step stops at 100 without turning.
    for (int i = 0; i < 16; ++i) click(epr_1, knob_left_x, knob_y, MouseButton::right);
    for (int i = 0; i < 4; ++i) click(epr_1, knob_left_x, knob_y, MouseButton::left);
    run();
    // Read from the gauge because many turns have wrapped it; what matters is that the steps at
    // the limit leave it alone.
    const double angle = element(epr_1, knob).needle_value();
    EXPECT_EQ(reference(epr_1), 105);
    click(epr_1, knob_left_x, knob_y, MouseButton::right);
    run();
    expect_reference(epr_1, 100, angle, "coarse down at 105");
    click(epr_1, knob_left_x, knob_y, MouseButton::left);
    run();
    expect_reference(epr_1, 100, angle, "fine down at 100 stays");
    expect_reference(epr_2, 214, 69, "the other gauge");
}

// The wrap downwards isn't modulo 360: a step that would pass zero lands on 360 minus the step, so
// 9 - 30 gives 330 and not 339. The reference stays between 184 and 204 after these clicks, far
// from the limits where the knob would stop turning.
TEST_F(Epr, KnobAngleWraps) {
    power(true);
    run();
    // 69 - 30 - 30 = 9, then below 30 it wraps to 330.
    for (double expected : {39.0, 9.0, 330.0}) {
        click(epr_1, knob_left_x, knob_y, host::MouseButton::right);
        run();
        EXPECT_EQ(element(epr_1, knob).needle_value(), expected);
    }
    // 330 + 30 wraps to 0; 0 - 3 wraps to 357; 357 + 3 wraps to 0.
    struct Turn {
        int x;
        host::MouseButton button;
        double angle;
    };
    const Turn turns[] = {{knob_right_x, host::MouseButton::right, 0},
                          {knob_left_x, host::MouseButton::left, 357},
                          {knob_right_x, host::MouseButton::left, 0}};
    for (const Turn& t : turns) {
        click(epr_1, t.x, knob_y, t.button);
        run();
        EXPECT_EQ(element(epr_1, knob).needle_value(), t.angle);
    }
}

TEST_F(Epr, HeldKnobRepeatsEveryFrame) {
    power(true);
    run();
    // The press itself counts as one step and each of the 10 frames adds another, giving 225.
    press(epr_1, knob_right_x, knob_y);
    run(10);
    release();
    EXPECT_EQ(reference(epr_1), 214 + 1 + 10);
}

TEST_F(Epr, PushSwitchesModesWithoutAJump) {
    power(true);
    vexal::PdcsState& p = vexal::pdcs_state;
    run();
    click(epr_1, knob_push_x, knob_y);
    EXPECT_EQ(p.pdcs_epr_bug_active_1, 1);
    // Entering computer mode hands the manual reference to the computer's bug, which is what
    // avoids the jump. Only this gauge's side changes.
    EXPECT_EQ(p.pdcs_epr_bug_1, 214u);
    EXPECT_EQ(p.pdcs_epr_bug_active_2, 0);
    // The digits run towards the target in computer mode, so it is set to the value they already
    // show.
    p.pdcs_epr_target_1 = 214;
    run();
    EXPECT_TRUE(element(epr_1, manual_flag).hidden());
    // The turn areas do nothing in computer mode.
    click(epr_1, knob_right_x, knob_y, host::MouseButton::right);
    click(epr_1, knob_left_x, knob_y);
    run();
    expect_reference(epr_1, 214, 69, "computer mode");
    p.pdcs_epr_bug_1 = 230;  // the computer moved its bug
    p.pdcs_epr_target_1 = 230;
    run();
    EXPECT_EQ(element(epr_1, reference_bug).needle_value(), 230);
    // Either button switches the mode. On the way back the manual reference takes over the
    // computer's 230, while the knob keeps its 69 degrees.
    click(epr_1, knob_push_x, knob_y, host::MouseButton::right);
    run();
    EXPECT_EQ(p.pdcs_epr_bug_active_1, 0);
    expect_reference(epr_1, 230, 69, "back to manual at the computer's value");
}

TEST_F(Epr, ComputerModeReferenceCounterRunsToTheTarget) {
    power(true);
    vexal::PdcsState& p = vexal::pdcs_state;
    p.pdcs_epr_bug_active_1 = 1;
    p.pdcs_epr_bug_1 = 190;
    p.pdcs_epr_target_1 = 210;
    // The digits start from the initial 214 and move by one per frame: 213, 212, 211. The ten
    // frames after that show that they stop at 210 without overshooting.
    run(3);
    EXPECT_EQ(reference(epr_1), 211);
    EXPECT_EQ(element(epr_1, reference_bug).needle_value(), 190);  // the computer's bug, as the computer slews it
    run(10);
    EXPECT_EQ(reference(epr_1), 210);
    EXPECT_EQ(reference(epr_2), 214);  // manual mode: the target does not move it
}

TEST_F(Epr, ReferenceFlagWhenTheComputersBugIsFarFromItsTarget) {
    power(true);
    vexal::PdcsState& p = vexal::pdcs_state;
    struct Case {
        int ready, active;
        uint32_t bug, target;
        bool flag;
    };
    // The flag needs a difference of at least 15 in either direction, computer mode, and
    // pdcs_ready at 0. 100 against 115 shows it, 100 against 114 doesn't. Bug and target are
    // unsigned, so the rows with the bug below the target matter: a plain subtraction would wrap.
    const Case cases[] = {
        {0, 1, 100, 115, true}, {0, 1, 100, 114, false}, {0, 1, 115, 100, true}, {0, 1, 114, 100, false},
        {0, 1, 100, 260, true}, {1, 1, 100, 260, false}, {0, 0, 100, 260, false},
    };
    for (const Case& c : cases) {
        p.pdcs_ready = c.ready;
        p.pdcs_epr_bug_active_1 = c.active;
        p.pdcs_epr_bug_1 = c.bug;
        p.pdcs_epr_target_1 = c.target;
        run();
        EXPECT_EQ(element(epr_1, reference_flag).shown(), c.flag) << c.ready << c.active << " " << c.bug << " " << c.target;
    }
}

TEST_F(Epr, PanelFailureZeroesNeedleDrumsAndDigits) {
    power(true);
    hold(ENG1_RUNNING, 1);
    hold(ENG1_N1, 75);
    run();
    // Differs from lost power, which leaves the needle at 100 and the units drum at 1: here they
    // go to 0 with the buses still on, and only the bug keeps its 214.
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run();
    EXPECT_EQ(epr(epr_1), 0);
    EXPECT_EQ(element(epr_1, units_drum).moving_value_y(), 0);
    EXPECT_EQ(reference(epr_1), 0);
    EXPECT_EQ(element(epr_1, reference_bug).needle_value(), 214);
}

}  // namespace
