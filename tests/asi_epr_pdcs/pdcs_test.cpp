/*
 * Checks the performance computer twice over. The first tests call the compute functions directly,
 * which take arguments or entries from the global pdcs_state and leave their results there. The
 * Pdcs fixture then places the computer and three gauges on a panel, changes power, knob, page and
 * flags between frames, and compares the record with the needles drawn from it. Because that
 * record is global, a test has to write the fields it depends on, and engagement flags have to be
 * set after a compute call, which clears its own flag.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/panel_fixture.h"
#include "vexal/pdcs/pdcs_state.h"

namespace {

using vexal::pdcs_state;

// The expected limits follow 244 minus the temperature, held between 186 and 215: 30 gives 214, 57
// gives 187, and 58 reaches the lower end. The two INT32 extremes matter because subtracting
// INT32_MIN from 244 in 32 bits would overflow, so the limiting has to cope with them before that
// happens.
TEST(PdcsComputations, FullEprLimit) {
    struct Case {
        int32_t oat_c, limit;
        const char* text;
    };
    const Case cases[] = {{29, 215, "215"}, {30, 214, "214"}, {40, 204, "204"}, {57, 187, "187"}, {58, 186, "186"},
                          {70, 186, "186"}, {-50, 215, "215"}, {INT32_MIN, 215, "215"}, {INT32_MAX, 186, "186"}};
    for (const Case& c : cases) {
        // Set again for each case, so that the zero checked below shows this call clearing the
        // flag and not an earlier one.
        pdcs_state.full_epr_engaged = 1;
        vexal::compute_full_epr(c.oat_c);
        EXPECT_EQ(pdcs_state.full_epr_1, c.limit) << c.oat_c;
        EXPECT_EQ(pdcs_state.full_epr_2, c.limit) << c.oat_c;
        EXPECT_STREQ(pdcs_state.full_epr_1_text, c.text) << c.oat_c;
        EXPECT_STREQ(pdcs_state.full_epr_2_text, c.text) << c.oat_c;
        EXPECT_EQ(pdcs_state.full_epr_engaged, 0) << c.oat_c;
    }
}

TEST(PdcsComputations, ReducedEprLimitLeavesTheFullOneAlone) {
    vexal::compute_full_epr(20);
    // The full limit's flag is set after its own compute call, which would have cleared it. It
    // must still be 1 at the end: the reduced calculation clears its own flag alone and leaves 215
    // standing, while 54 degrees gives 244 - 54 = 190.
    pdcs_state.full_epr_engaged = 1;
    pdcs_state.reduced_epr_engaged = 1;
    vexal::compute_reduced_epr(54);
    EXPECT_EQ(pdcs_state.red_epr_1, 190);
    EXPECT_EQ(pdcs_state.red_epr_2, 190);
    EXPECT_STREQ(pdcs_state.red_epr_1_text, "190");
    EXPECT_STREQ(pdcs_state.red_epr_2_text, "190");
    EXPECT_EQ(pdcs_state.reduced_epr_engaged, 0);
    EXPECT_EQ(pdcs_state.full_epr_1, 215);
    EXPECT_EQ(pdcs_state.full_epr_engaged, 1);
}

// The short factor makes exact tens fall just below the whole degree: 122 F is 90 x 0.555555 =
// 49.99995, cut to 49. Cutting toward zero also joins values around zero, so 31 F (-0.56) reads 0
// and 0 F (-17.8) reads -17. The other direction cuts 129.2 to 129 and -0.4 to 0.
TEST(PdcsComputations, TemperatureConversionsTruncateTheUnitsFactors) {
    struct Case {
        int32_t from, to;
    };
    // Fahrenheit to Celsius by the factor 0.555555, truncated toward zero: a
    // whole-degree result reads one degree nearer 0 (122 F is 49 C).
    const Case to_celsius[] = {{122, 49}, {86, 29}, {50, 9}, {32, 0}, {31, 0}, {0, -17}, {-58, -49}, {121, 49}, {-59, -50}};
    for (const Case& c : to_celsius) EXPECT_EQ(vexal::fahrenheit_to_celsius(c.from), c.to) << c.from;
    const Case to_fahrenheit[] = {{54, 129}, {37, 98}, {0, 32}, {-15, 5}, {-17, 1}, {-18, 0}, {-50, -58}};
    for (const Case& c : to_fahrenheit) EXPECT_EQ(vexal::celsius_to_fahrenheit(c.from), c.to) << c.from;
    // The EPR limit of 122 F is that of 49 C.
    vexal::compute_full_epr(vexal::fahrenheit_to_celsius(122));
    // 244 - 49 = 195; a conversion rounded to 50 would give 194, so this shows the truncation
    // reaching the limit.
    EXPECT_EQ(pdcs_state.full_epr_1, 195);
}

// The number is right-aligned in three places, and a minus sign uses one of them. The buffer is
// reused, so each write must replace what the previous one left.
TEST(PdcsComputations, ConvertedTemperatureText) {
    vexal::Text3 text = {};
    vexal::write_temperature_text(text, 5);
    EXPECT_STREQ(text, "  5");
    vexal::write_temperature_text(text, -58);
    EXPECT_STREQ(text, "-58");
    vexal::write_temperature_text(text, 129);
    EXPECT_STREQ(text, "129");
}

// Mach 0.78 at a total temperature of 0 C means about 243 K static, where sound travels at some
// 608 knots, hence 474. Results stop at 999. A negative or non-finite Mach number, or a
// temperature at or below -273, gives 0 and never reaches a square root or integer conversion with
// a bad operand.
TEST(PdcsComputations, TrueAirspeed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double mach;
        int32_t tat;
        uint32_t tas;
    };
    const Case cases[] = {
        {0.78, 0, 474}, {0, 15, 0}, {0.78, -273, 0}, {0.78, -300, 0}, {-0.5, 15, 0},
        {5, 500, 999},  {nan, 15, 0}, {inf, 15, 0},  {0.78, INT32_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vexal::true_airspeed(c.mach, c.tat), c.tas) << c.mach << " " << c.tat;
}

// The standard temperature falls about 1.98 degrees per 1000 ft from 15 C, down to -56.5 C. FL350
// is thus near -54.3, and -50 reads 4 after truncation; at FL400 the floor applies and 6.5 reads
// 6. At FL0, -99 is 114 below standard, shown as -99 to fit three places.
TEST(PdcsComputations, IsaTextShowsTheDeviationFromTheStandardAtmosphere) {
    struct Case {
        int32_t fl;
        int32_t sat;
        const char* text;
    };
    const Case cases[] = {
        {0, 15, "000"}, {350, -50, "004"}, {400, -50, "006"}, {100, -99, "-94"}, {500, 99, "155"}, {0, -99, "-99"},
    };
    for (const Case& c : cases) {
        // The old text and number stand for a typed deviation. Just the text may be replaced:
        // temp_isa has to stay 12, while the cursor moves from 4 to 1.
        std::strcpy(pdcs_state.temp_isa_text, " 12");
        pdcs_state.temp_isa = 12;
        pdcs_state.temp_fl = c.fl;
        pdcs_state.temp_sat = c.sat;
        pdcs_state.pdcs_cursor = 4;
        vexal::compute_isa_text();
        EXPECT_STREQ(pdcs_state.temp_isa_text, c.text) << c.fl << " " << c.sat;
        EXPECT_EQ(pdcs_state.temp_isa, 12);
        EXPECT_EQ(pdcs_state.pdcs_cursor, 1u);
    }
}

// The two missing entries act differently. Without a flight level the call changes nothing, cursor
// included; the second half relies on that, since it starts from the cursor still at 4.
TEST(PdcsComputations, IsaTextNeedsItsEntries) {
    std::strcpy(pdcs_state.temp_isa_text, " 12");
    pdcs_state.temp_isa = 12;
    pdcs_state.temp_fl = vexal::not_entered;
    pdcs_state.temp_sat = -50;
    pdcs_state.pdcs_cursor = 4;
    vexal::compute_isa_text();
    EXPECT_STREQ(pdcs_state.temp_isa_text, " 12");
    EXPECT_EQ(pdcs_state.pdcs_cursor, 4u);
    // Without a static air temperature the typed deviation stays, the line selection moves.
    pdcs_state.temp_fl = 350;
    pdcs_state.temp_sat = vexal::not_entered;
    vexal::compute_isa_text();
    EXPECT_STREQ(pdcs_state.temp_isa_text, " 12");
    EXPECT_EQ(pdcs_state.pdcs_cursor, 1u);
}

// The test runs no frame and no calculation of its own. Zero here is the plain starting value,
// unlike the -999 and question marks that the computer's initialisation writes for a missing
// entry.
TEST(PdcsState, EveryFieldIsZeroOrEmptyAtLoad) {
    const vexal::PdcsState& p = pdcs_state;
    EXPECT_EQ(p.pdcs_command_speed, 0u);
    EXPECT_EQ(p.pdcs_speed_bug_active, 0);
    EXPECT_EQ(p.pdcs_initialised, 0);
    EXPECT_EQ(p.oat_c, 0);
    EXPECT_EQ(p.red_oat_c, 0);
    EXPECT_STREQ(p.oat_c_text, "");
    EXPECT_STREQ(p.backup_text, "");
    EXPECT_STREQ(p.full_epr_1_text, "");
    EXPECT_EQ(p.tas, 0u);
}

// ---------------------------------------------------------------- the gauge

class Pdcs : public fixture::PanelTest {
protected:
    // The computer runs first in each frame, so the bugs show what it wrote that frame.
    size_t pdcs = place("pdcs");
    // Members are initialised in declaration order, so these lines also fix the frame order; a
    // gauge declared above pdcs would draw before the computer has written.
    size_t asi = place("asi");
    size_t epr_1 = place("epr_1");
    size_t epr_2 = place("epr_2");
    vexal::PdcsState& p = pdcs_state;

    // Element indices inside the airspeed gauge and inside either EPR gauge; needle_value() is
    // read from the element found there, so they must follow the gauges' element order.
    static constexpr uint32_t asi_command_bug = 4, epr_reference_bug = 7;

    void power(bool on) { shared().bus_1_volts = shared().bus_2_volts = on ? 26 : 0; }
    double command_bug() { return element(asi, asi_command_bug).needle_value(); }
    double epr_bug(size_t gauge) { return element(gauge, epr_reference_bug).needle_value(); }
    // Writes the test's conditions by hand and runs no frame. Call it after a powered frame,
    // because initialisation clears test_running.
    void start_self_test() {
        p.pdcs_knob = vexal::knob_test;
        p.pdcs_page = vexal::page_self_test;
        p.test_running = 1;
    }
};

// Fields are given values beforehand where the test wants to see them survive. The elevation shows
// the difference: its text turns into question marks while the number 1200 stays.
TEST_F(Pdcs, PowerUpInitialisesTheRecord) {
    power(true);
    set(METRIC_UNITS, 1);
    p.field_elev = 1200;
    p.full_epr_1 = 204;
    run();
    EXPECT_EQ(p.pdcs_initialised, 1);
    EXPECT_EQ(p.pdcs_speed_bug_active, 1);
    EXPECT_EQ(p.pdcs_epr_bug_active_1, 1);
    EXPECT_EQ(p.pdcs_epr_bug_active_2, 1);
    EXPECT_EQ(p.pdcs_command_speed, 440u);
    EXPECT_EQ(p.pdcs_command_speed_target, 440u);
    EXPECT_EQ(p.pdcs_epr_bug_1, 100u);
    EXPECT_EQ(p.pdcs_epr_target_2, 100u);
    EXPECT_EQ(p.weights_in_kg, 1);
    EXPECT_EQ(p.pdcs_ready, 0);
    struct Entered {
        const char* name;
        const char* text;
        const char* expected;
    };
    // The pointers lead into the live record and are read after the frame. Entries with a default
    // show it (30, 100, 250); the others show question marks.
    const Entered texts[] = {
        {"oat_c", p.oat_c_text, "???"},         {"oat_f", p.oat_f_text, "???"},       {"field_elev", p.field_elev_text, "????"},
        {"reserve", p.reserve_text, "???"},     {"zfw", p.zfw_text, "????"},          {"index", p.index_text, "30"},
        {"below_fl", p.below_fl_text, "100"},   {"max_ias", p.max_ias_text, "250"},   {"red_oat_c", p.red_oat_c_text, "???"},
        {"red_oat_f", p.red_oat_f_text, "???"}, {"temp_fl", p.temp_fl_text, "???"},   {"temp_sat", p.temp_sat_text, "???"},
        {"temp_isa", p.temp_isa_text, "???"},
    };
    for (const Entered& e : texts) EXPECT_STREQ(e.text, e.expected) << e.name;
    EXPECT_EQ(p.oat_c, -999);
    EXPECT_EQ(p.red_oat_c, -999);
    EXPECT_EQ(p.temp_fl, -999);
    EXPECT_EQ(p.index, 30);
    EXPECT_EQ(p.max_ias, 250u);
    EXPECT_EQ(p.field_elev, 1200);  // kept
    EXPECT_EQ(p.full_epr_1, 204);   // results are kept
    // The bugs follow the computer from its first powered frame.
    EXPECT_EQ(command_bug(), 440);
    EXPECT_EQ(epr_bug(epr_1), 100);
    EXPECT_EQ(epr_bug(epr_2), 100);
}

// Readiness needs the page and the knob position in the same frame, and is then latched: leaving
// the page does not undo it. It goes with the initialisation that follows a power loss, which
// takes a second unpowered frame.
TEST_F(Pdcs, ReadyOnceTheSelfTestPageIsShownWithTheKnobAtZero) {
    power(true);
    run(5);
    EXPECT_EQ(p.pdcs_ready, 0);
    p.pdcs_page = vexal::page_self_test;
    p.pdcs_knob = 2;
    run();
    EXPECT_EQ(p.pdcs_ready, 0);
    p.pdcs_knob = vexal::knob_test;
    run();
    EXPECT_EQ(p.pdcs_ready, 1);
    p.pdcs_page = 0;
    run();
    EXPECT_EQ(p.pdcs_ready, 1);
    power(false);
    run();
    EXPECT_EQ(p.pdcs_initialised, 0);  // initialised again from the next frame on
    run();
    EXPECT_EQ(p.pdcs_ready, 0);
}

// Without power pdcs_initialised stays 0, so the next frame initialises again. Spoiling two fields
// before every frame proves that the work is repeated and not done once.
TEST_F(Pdcs, UnpoweredItReinitialisesEveryFrame) {
    power(false);
    for (int i = 0; i < 3; ++i) {
        p.test_running = 1;
        p.pdcs_command_speed = 300;
        run();
        EXPECT_EQ(p.test_running, 0);
        EXPECT_EQ(p.pdcs_command_speed, 440u);
        EXPECT_EQ(p.pdcs_initialised, 0);
    }
    EXPECT_EQ(p.pdcs_blink, 0u);  // the blink runs only with power
    power(true);
    // The counter has eleven steps, 0 to 10, so twelve frames from 0 end at 1.
    run(12);
    EXPECT_EQ(p.pdcs_blink, 1u);  // 0, 1, ..., 10, 0, 1
}

// The speed bug goes from 440 to 110 and back, 330 + 330 = 660 frames; the EPR bugs go from 100 to
// 260 and back in 160 + 160 = 320. That is why the EPR step is checked for the first 320 frames
// alone. The limit of 1000 ends the loop if the speed never returns.
TEST_F(Pdcs, SelfTestSweepsTheBugsOnceOnePerFrame) {
    power(true);
    run();
    start_self_test();
    uint32_t speed = p.pdcs_command_speed, epr = p.pdcs_epr_bug_1;
    uint32_t lowest_speed = speed, highest_epr = epr;
    int frames = 0;
    for (; frames < 1000; ++frames) {
        run();
        EXPECT_EQ(std::abs(static_cast<int>(p.pdcs_command_speed) - static_cast<int>(speed)), 1) << frames;
        speed = p.pdcs_command_speed;
        lowest_speed = std::min(lowest_speed, speed);
        if (frames < 320) {
            EXPECT_EQ(std::abs(static_cast<int>(p.pdcs_epr_bug_1) - static_cast<int>(epr)), 1) << frames;
        }
        epr = p.pdcs_epr_bug_1;
        highest_epr = std::max(highest_epr, epr);
        EXPECT_EQ(p.pdcs_epr_bug_2, epr);
        // The gauges show the computer's bugs.
        ASSERT_EQ(command_bug(), speed);
        ASSERT_EQ(epr_bug(epr_1), epr);
        ASSERT_EQ(epr_bug(epr_2), epr);
        if (frames > 1 && speed == 440) break;
    }
    EXPECT_EQ(lowest_speed, 110u);
    EXPECT_EQ(highest_epr, 260u);
    EXPECT_EQ(frames + 1, 660);
    EXPECT_EQ(p.pdcs_epr_bug_1, 100u);
    // A sweep that kept repeating would be 40 frames into a further round after 700 frames and
    // show 400, not 440.
    run(700);  // once per power-up
    EXPECT_EQ(p.pdcs_command_speed, 440u);
    EXPECT_EQ(p.pdcs_epr_bug_1, 100u);
    EXPECT_EQ(p.test_speed_phase, 1);
}

TEST_F(Pdcs, PowerLossDuringTheSelfTestRestartsEverything) {
    power(true);
    run();
    start_self_test();
    run(200);
    // 200 frames down from 440 is 240. The EPR bug reached 260 after 160 frames and has come back
    // 40, to 220.
    EXPECT_EQ(p.pdcs_command_speed, 240u);
    EXPECT_EQ(p.pdcs_epr_bug_1, 220u);
    power(false);
    // The first unpowered frame drops the initialised flag and the second initialises the record
    // again. With test_running cleared, the sweep does not resume when power returns.
    run(2);
    EXPECT_EQ(command_bug(), 440);
    EXPECT_EQ(epr_bug(epr_1), 100);
    EXPECT_EQ(p.test_running, 0);
    power(true);
    run(50);
    EXPECT_EQ(command_bug(), 440);
    EXPECT_EQ(epr_bug(epr_1), 100);
}

// The full limit wins if it is engaged and an outside temperature is entered; otherwise an engaged
// reduced limit counts, and with neither the target is 100. Engaged with -999 as temperature, the
// full limit is passed over: {1, 1, -999} gives 204. The flags are set after both compute calls,
// which clear them.
TEST_F(Pdcs, EprTargetSelectionWithTheKnobAtOne) {
    power(true);
    run();
    p.pdcs_knob = vexal::knob_takeoff;
    p.oat_c = 30;
    vexal::compute_full_epr(30);  // 214
    p.red_oat_c = 40;
    vexal::compute_reduced_epr(40);  // 204
    struct Case {
        int full, reduced;
        int32_t oat_c;
        uint32_t target;
    };
    const Case cases[] = {
        {0, 0, 30, 100}, {0, 1, 30, 204}, {1, 1, 30, 214}, {1, 0, 30, 214}, {1, 1, -999, 204}, {1, 0, -999, 100},
    };
    for (const Case& c : cases) {
        p.full_epr_engaged = c.full;
        p.reduced_epr_engaged = c.reduced;
        p.oat_c = c.oat_c;
        run();
        EXPECT_EQ(p.pdcs_epr_target_1, c.target) << c.full << c.reduced << " " << c.oat_c;
        EXPECT_EQ(p.pdcs_epr_target_2, c.target) << c.full << c.reduced << " " << c.oat_c;
    }
    // In other knob positions the targets keep their values.
    p.pdcs_knob = 2;
    p.full_epr_engaged = p.reduced_epr_engaged = 0;
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 100u);
    // The 100 checked above is also the value for no limit. This round first brings the target to
    // 214, which can remain after disengaging only if the other knob position really leaves it
    // alone.
    p.pdcs_knob = vexal::knob_takeoff;
    p.full_epr_engaged = 1;
    p.oat_c = 30;
    run();
    p.pdcs_knob = 2;
    p.full_epr_engaged = 0;
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 214u);
}

// The bugs move one unit a frame from 100, so 50 frames give 150. Another 100 would pass 204,
// which shows that they stop on the target.
TEST_F(Pdcs, EprBugsRunToAnEngagedLimit) {
    power(true);
    run();
    p.pdcs_knob = vexal::knob_takeoff;
    p.oat_c = 40;
    vexal::compute_full_epr(40);  // 204
    p.full_epr_engaged = 1;
    run(50);
    EXPECT_EQ(p.pdcs_epr_bug_1, 150u);
    EXPECT_EQ(epr_bug(epr_1), 150);
    run(100);
    EXPECT_EQ(epr_bug(epr_1), 204);
    EXPECT_EQ(epr_bug(epr_2), 204);
}

// The flags hold back the bugs, not the targets: the speed target runs on to 430 while its bug
// waits at 440. Once released, the bug follows at the same rate instead of jumping, so after three
// frames it is 437 against 427.
TEST_F(Pdcs, BugsSlewOnlyWhileTheirModeFlagIsSet) {
    power(true);
    run();
    start_self_test();
    p.pdcs_speed_bug_active = 0;
    p.pdcs_epr_bug_active_2 = 0;
    run(10);
    EXPECT_EQ(p.pdcs_command_speed_target, 430u);
    EXPECT_EQ(p.pdcs_command_speed, 440u);
    EXPECT_EQ(p.pdcs_epr_bug_1, 110u);
    EXPECT_EQ(p.pdcs_epr_bug_2, 100u);
    p.pdcs_speed_bug_active = 1;
    run(3);
    EXPECT_EQ(p.pdcs_command_speed, 437u);  // one knot a frame toward 427
}

TEST_F(Pdcs, AirDataOnTheTemp12Page) {
    power(true);
    set(MACH, 0.78 * 20480);
    set(TOTAL_AIR_TEMPERATURE, 0);
    set(AMBIENT_TEMPERATURE, -10.5);
    set(STANDARD_AIR_TEMPERATURE, -4);
    // Eleven frames take the blink counter through its whole cycle, so the result does not depend
    // on the step at which the values are read.
    run(11);
    EXPECT_EQ(p.tas, 0u);  // only on the TEMP 1-2 page
    p.pdcs_page = vexal::page_temp_1_2;
    run(11);
    // -10.5 against a standard of -4 is -6.5, cut to -6. The Fahrenheit value comes from the uncut
    // -10.5 too; from -10 it would be 14.
    EXPECT_EQ(p.isa_deviation, -6);
    EXPECT_EQ(p.tat, 0);
    EXPECT_EQ(p.sat_c, -10);
    EXPECT_EQ(p.sat_f, 13);  // -10.5 x 1.8 + 32 = 13.1
    EXPECT_EQ(p.tas, 474u);
    set(TOTAL_AIR_TEMPERATURE, -400.0 / 256);  // below absolute zero
    run(11);
    // A variable set to -400/256 arrives as -400, so the computer scales it by 256. The
    // temperature is stored as read, and just the airspeed falls back to 0.
    EXPECT_EQ(p.tat, -400);
    EXPECT_EQ(p.tas, 0u);
}

}  // namespace
