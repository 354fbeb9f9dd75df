/*
 * Sets aircraft variables and shared panel state, runs frames and checks which lamp images show on
 * the caution, engine, gear, leading edge and out of trim gauges. A lamp has a dim and a bright
 * image, and the annunciator switch, placed by the common fixture, decides between them or lights
 * the lamp test. The caution tests add a memory to this: a reset hides the present faults, and a
 * recall brings back those that still exist. State set before run() shows in the lamps only after
 * the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/aircraft/engines.h"
#include "tests/support/panel_fixture.h"

namespace {

// The annunciator switch's own areas.
constexpr int dimmer_up[] = {30, 10};
constexpr int dimmer_down[] = {30, 50};

class Annunciators : public fixture::PanelTest {
protected:
    size_t dimmer = place("dimmer");

    // Moves the annunciator switch by clicking its arrows.
    void select_brightness(int brightness) {
        // The brightness runs from 0 to 2, so two clicks reach either end. The bound also ends the
        // loop when a click has no effect, and the assertion below then reports it. From 0 to 2
        // this loop clicks twice and the next one not at all.
        for (int i = 0; i < 2 && shared().annun_brightness < brightness; ++i) click(dimmer, dimmer_up[0], dimmer_up[1]);
        for (int i = 0; i < 2 && shared().annun_brightness > brightness; ++i) click(dimmer, dimmer_down[0], dimmer_down[1]);
        ASSERT_EQ(shared().annun_brightness, brightness);
    }

    // Which of a lamp's two images shows: "", "dim", "bright" or "both".
    std::string lamp(size_t p, uint32_t dim, uint32_t bright) {
        const bool d = element(p, dim).shown();
        const bool b = element(p, bright).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }
};

// ---------------------------------------------------------------- the lamp rule

struct LampRuleCase {
    int brightness;
    bool lit;
    bool powered;
    const char* lamp;       // the lamp with a condition
    const char* test_lamp;  // the lamp that lights only on test
};

// Without main bus power a lamp is dark even at 2. With power, position 2 lights both lamps
// whether or not there is a condition.
const LampRuleCase lamp_rule[] = {
    {0, true, true, "dim", ""},          {0, false, true, "", ""},
    {1, true, true, "bright", ""},       {1, false, true, "", ""},
    {2, true, true, "bright", "bright"}, {2, false, true, "bright", "bright"},
    {0, true, false, "", ""},            {1, true, false, "", ""},
    {2, true, false, "", ""},            {2, false, false, "", ""},
};

TEST_F(Annunciators, EveryLampFollowsTheSwitchTheTestAndMainBusPower) {
    const size_t engines = place("engine_lights");
    start();
    for (const LampRuleCase& c : lamp_rule) {
        SCOPED_TRACE("brightness " + std::to_string(c.brightness) + (c.lit ? " lit" : " unlit") +
                     (c.powered ? " powered" : " unpowered"));
        select_brightness(c.brightness);
        set(ENGINE1_LAMP2_SOURCE, c.lit ? 1 : 0);
        set(MAIN_BUS_POWER, c.powered ? 24 : 0);
        run(2);
        // The test flag needs both position 2 and main bus power; the switch position alone
        // doesn't raise it.
        EXPECT_EQ(shared().annun_test != 0, c.brightness == 2 && c.powered);
        // On this gauge the bright image lies 8 above the dim one. ENGINE1_LAMP2_SOURCE drives the
        // pair 2 and 10, while nothing set here gives the pair 4 and 12 a condition.
        EXPECT_EQ(lamp(engines, 2, 10), c.lamp);
        EXPECT_EQ(lamp(engines, 4, 12), c.test_lamp);
    }
}

// ---------------------------------------------------------------- master caution

class Caution : public Annunciators {
protected:
    // The base class is built first, so the switch is placed before this gauge, which then sees
    // the lamp test of the same frame.
    size_t caution = place("caution");

    // Nothing to annunciate: yaw damper and pitot heat on, every pump at
    // pressure, exit lights armed, the selected bus powered.
    void normal() {
        set(YAW_DAMPER_ACTIVE, 1);
        set(PITOT_HEAT, 1);
        // 38 is just enough: the conditions below treat 37 as low.
        for (uint8_t* p : {&shared().fuel_press_l1, &shared().fuel_press_l2, &shared().fuel_press_r1,
                           &shared().fuel_press_r2, &shared().fuel_press_c1, &shared().fuel_press_c2})
            *p = 38;
        shared().emer_exit_lights_armed = 1;
        shared().selected_bus_off_light = 0;
    }

    bool master() { return element(caution, 4).shown(); }
    // The bright images of the six lamps, in panel order.
    std::vector<int> lit_lamps() {
        std::vector<int> lit;
        // Ascending order is part of the result, since the tests compare whole vectors.
        for (uint32_t bright : {6u, 8u, 10u, 12u, 14u, 16u})
            if (element(caution, bright).shown()) lit.push_back(static_cast<int>(bright));
        return lit;
    }
    void reset_master() { click(caution, 70, 20); }
    void recall() { click(caution, 150, 20); }
};

struct Condition {
    const char* name;
    // Lambdas without a capture convert to this plain pointer, so a case can change the shared
    // state, the aircraft or both.
    void (*make)(vexal::SharedState& s, host::Aircraft& a);
    std::vector<int> lamps;  // bright images lit
    bool master;
};

// Some faults raise the master caution without one of the six lamps: pitot heat, exit lights and
// the selected bus give an empty list. Low pumps count in pairs, so one low left pump lights
// nothing until a recall.
const Condition conditions[] = {
    {"yaw damper off", [](vexal::SharedState&, host::Aircraft& a) { a.set(YAW_DAMPER_ACTIVE, 0); }, {6}, true},
    {"pitot heat off", [](vexal::SharedState&, host::Aircraft& a) { a.set(PITOT_HEAT, 0); }, {}, true},
    {"filter bypass 1", [](vexal::SharedState& s, host::Aircraft&) { s.fuel_filter_bypass_1 = 1; }, {10}, true},
    {"filter bypass 2", [](vexal::SharedState& s, host::Aircraft&) { s.fuel_filter_bypass_2 = 1; }, {10}, true},
    {"both left pumps low", [](vexal::SharedState& s, host::Aircraft&) { s.fuel_press_l1 = s.fuel_press_l2 = 10; }, {10}, true},
    {"both right pumps low", [](vexal::SharedState& s, host::Aircraft&) { s.fuel_press_r1 = s.fuel_press_r2 = 37; }, {10}, true},
    {"center pumps on and low",
     [](vexal::SharedState& s, host::Aircraft&) {
         // Low pressure in the center pumps counts only with both switched on; the case after the
         // next lines leaves the second one off and expects no lamp.
         s.fuel_pump_c1_on = s.fuel_pump_c2_on = 1;
         s.fuel_press_c1 = s.fuel_press_c2 = 0;
     },
     {10},
     true},
    {"center pumps low, one switched off",
     [](vexal::SharedState& s, host::Aircraft&) {
         s.fuel_pump_c1_on = 1;
         s.fuel_press_c1 = s.fuel_press_c2 = 0;
     },
     {},
     false},
    {"one left pump low", [](vexal::SharedState& s, host::Aircraft&) { s.fuel_press_l2 = 0; }, {}, false},
    {"APU fault", [](vexal::SharedState& s, host::Aircraft&) { s.apu_fault_light = 1; }, {14}, true},
    {"exit lights not armed", [](vexal::SharedState& s, host::Aircraft&) { s.emer_exit_lights_armed = 0; }, {}, true},
    {"selected bus off", [](vexal::SharedState& s, host::Aircraft&) { s.selected_bus_off_light = 1; }, {}, true},
};

TEST_F(Caution, EachConditionLightsItsLampAndTheMasterCaution) {
    start();
    normal();
    run(2);
    ASSERT_FALSE(master());
    ASSERT_TRUE(lit_lamps().empty());
    for (const Condition& c : conditions) {
        SCOPED_TRACE(c.name);
        c.make(shared(), host.aircraft);
        run(1);
        EXPECT_EQ(lit_lamps(), c.lamps);
        EXPECT_EQ(master(), c.master);
        normal();
        // normal() doesn't touch these fields, so they are cleared here, or a filter bypass would
        // still light lamp 10 in the cases that follow.
        shared().fuel_filter_bypass_1 = shared().fuel_filter_bypass_2 = 0;
        shared().fuel_pump_c1_on = shared().fuel_pump_c2_on = 0;
        shared().apu_fault_light = 0;
        run(1);
        EXPECT_TRUE(lit_lamps().empty());
        EXPECT_FALSE(master());
    }
}

TEST_F(Caution, ResetAcknowledgesAndRecallShowsTheFaultsAgain) {
    start();
    normal();
    set(YAW_DAMPER_ACTIVE, 0);
    shared().apu_fault_light = 1;
    run(1);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{6, 14}));
    EXPECT_TRUE(master());

    reset_master();
    // Both faults are still present in these frames; only the acknowledgement keeps the lamps
    // dark.
    run(3);
    EXPECT_TRUE(lit_lamps().empty()) << "acknowledged faults stay dark";
    EXPECT_FALSE(master());

    recall();
    run(12);  // past the recall flash
    EXPECT_EQ(lit_lamps(), (std::vector<int>{6, 14}));
    EXPECT_TRUE(master());

    reset_master();
    set(YAW_DAMPER_ACTIVE, 1);
    // This frame lets the panel see the yaw damper working again before the recall, so that only
    // the APU fault is left to show.
    run(1);
    recall();
    run(12);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{14})) << "a cleared fault is not recalled";
}

TEST_F(Caution, ANewFaultAfterResetLightsTheMasterCautionAgain) {
    start();
    normal();
    set(PITOT_HEAT, 0);
    run(1);
    reset_master();
    run(1);
    ASSERT_FALSE(master());
    // The pitot heat is still off and acknowledged. The master caution must therefore answer to
    // the new fault and not be held dark by the old one.
    shared().apu_fault_light = 1;
    run(1);
    EXPECT_TRUE(master());
}

// Recall with nothing wrong flashes the lamps in turn and leaves nothing lit.
TEST_F(Caution, RecallWithoutFaultsFlashesTheLampsInSequence) {
    start();
    normal();
    run(2);
    recall();
    // Each lamp has one unbroken run: 12 shows at timer 8 to 5, 14 at 7 to 3 and 16 at 6 to 4. The
    // first frame after the click is still dark.
    const std::vector<std::vector<int>> frames = {
        {},                            // timer 9
        {12},                          // 8
        {8, 12, 14},                   // 7
        {6, 8, 10, 12, 14, 16},        // 6
        {6, 8, 10, 12, 14, 16},        // 5
        {6, 8, 10, 14, 16},            // 4
        {6, 10, 14},                   // 3
        {},                            // 2
        {},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        run(1);
        EXPECT_EQ(lit_lamps(), frames[i]) << "frame " << i + 1;
        EXPECT_FALSE(master()) << "frame " << i + 1;
    }
}

TEST_F(Caution, RecallShowsASinglePumpFaultUntilEveryPumpIsBack) {
    start();
    normal();
    shared().fuel_press_r1 = 20;
    run(2);
    ASSERT_TRUE(lit_lamps().empty());
    recall();
    // Twelve frames outlast the flash, which is dark again from the eighth frame, so a lamp lit
    // now stands for a fault.
    run(12);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{10}));
    EXPECT_TRUE(master());

    reset_master();
    run(1);
    EXPECT_TRUE(lit_lamps().empty());
    recall();
    run(12);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{10})) << "acknowledged single-pump fault recalled";

    // Restoring the pressure puts out both the lamp and the master caution in one frame, with no
    // reset.
    shared().fuel_press_r1 = 38;
    run(1);
    EXPECT_TRUE(lit_lamps().empty());
    EXPECT_FALSE(master());
}

TEST_F(Caution, ALowCenterPumpIsRecalledOnlyWithFuelInTheCenterTank) {
    start();
    normal();
    // Neither center pump is switched on here, so without a recall the low pressure lights
    // nothing. With 5 in the tank the recall leaves it dark too, and with 800 it shows.
    shared().fuel_press_c2 = 0;
    set(FUEL_TANK_CENTER_QUANTITY, 5);
    run(1);
    recall();
    run(12);
    EXPECT_TRUE(lit_lamps().empty());
    set(FUEL_TANK_CENTER_QUANTITY, 800);
    run(1);
    recall();
    run(12);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{10}));
}

TEST_F(Caution, RecallReadsTheCenterTankAtTheClick) {
    start();
    normal();
    shared().fuel_press_c2 = 0;
    set(FUEL_TANK_CENTER_QUANTITY, 800);
    run(1);
    set(FUEL_TANK_CENTER_QUANTITY, 5);  // emptied between the last frame and the click
    // No frame runs between the change and the click. A quantity kept from the last frame would be
    // 800 here and light the lamp, and 5 in the second half and leave it dark.
    recall();
    run(12);
    EXPECT_TRUE(lit_lamps().empty());
    set(FUEL_TANK_CENTER_QUANTITY, 800);  // filled between the last frame and the click
    recall();
    run(12);
    EXPECT_EQ(lit_lamps(), (std::vector<int>{10}));
}

TEST_F(Caution, TheDimSwitchDimsTheMasterCautionAndNothingShowsUnpowered) {
    start();
    normal();
    set(PITOT_HEAT, 0);
    // Pitot heat raises only the master caution, so its own pair of images, 3 and 4, is what the
    // dim position has to change.
    select_brightness(0);
    run(2);
    EXPECT_EQ(lamp(caution, 3, 4), "dim");
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(lamp(caution, 3, 4), "");
    EXPECT_FALSE(element(caution, 1).shown());
    EXPECT_FALSE(element(caution, 2).shown());
}

// ---------------------------------------------------------------- engine lamps

struct EngineLampCase {
    const char* name;
    int running;  // engine (0, 1) set running at idle, or -1
    // Applied last in the setup, so they win over the common values: 1900 replaces the oil
    // pressure of 4000.
    std::vector<std::pair<uint32_t, double>> vars;
    std::vector<int> lit;  // bright images
};

TEST_F(Annunciators, EngineLampGroups) {
    const size_t engines = place("engine_lights");
    start();
    const EngineLampCase cases[] = {
        {"engines stopped, oil pressure up", -1, {}, {}},
        {"engine 1 running", 0, {}, {9}},
        {"engine 1 second lamp", -1, {{ENGINE1_LAMP2_SOURCE, 3}}, {10}},
        {"engine 1 low oil", -1, {{ENGINE1_OIL_PRESSURE, 1900}}, {11}},
        {"engine 2 running", 1, {}, {13}},
        {"engine 2 second lamp", -1, {{ENGINE2_LAMP2_SOURCE, 1}}, {14}},
        {"engine 2 low oil", -1, {{ENGINE2_OIL_PRESSURE, 100}}, {15}},
    };
    for (const EngineLampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from engines at rest, or the lamps of the case before would stay lit.
        for (uint32_t token : {ENG1_RUNNING, ENGINE1_N2, ENGINE1_FUEL_VALVE, ENGINE1_LAMP2_SOURCE, ENG2_RUNNING,
                               ENGINE2_N2, ENGINE2_FUEL_VALVE, ENGINE2_LAMP2_SOURCE})
            set(token, 0);
        if (c.running >= 0) host::set_engine_running(host.aircraft, c.running, 0);
        // The aircraft's oil pressure follows N2 slowly: a frame later it is still well above the lamp's limit.
        set(ENGINE1_OIL_PRESSURE, 4000);
        set(ENGINE2_OIL_PRESSURE, 4000);
        for (const auto& [token, value] : c.vars) set(token, value);
        run(1);
        std::vector<int> lit;
        // All eight lamps are checked in every case, including 12 and 16, which no case expects,
        // so a lamp wired to the wrong source shows up. Image 9 pairs with dim image 1, and 16
        // with 8.
        for (uint32_t bright = 9; bright <= 16; ++bright) {
            EXPECT_FALSE(element(engines, bright - 8).shown()) << "dim image " << bright - 8;
            if (element(engines, bright).shown()) lit.push_back(static_cast<int>(bright));
        }
        EXPECT_EQ(lit, c.lit);
    }
}

// ---------------------------------------------------------------- gear and leading edge

struct GearCase {
    double gear;
    double throttle_1;
    const char* red;
    const char* green;
};

TEST_F(Annunciators, GearLightsInTransitAndDown) {
    const size_t gear = place("gear_lights");
    start();
    // Green needs the gear at 16383. Between the ends red shows from 2 upwards, while 1 is still
    // dark. At exactly 0 the throttle decides: 1999 lights red, 2000 doesn't, and the case with
    // the gear at 1 shows that a closed throttle has no effect there.
    const GearCase cases[] = {
        {16383, 0, "", "bright"},   {8000, 9000, "bright", ""}, {2, 9000, "bright", ""},
        {1, 0, "", ""},             {0, 1999, "bright", ""},    {0, 2000, "", ""},
    };
    for (const GearCase& c : cases) {
        SCOPED_TRACE("gear " + std::to_string(c.gear) + " throttle " + std::to_string(c.throttle_1));
        set(GEAR_LEFT_POSITION, c.gear);
        set(THROTTLE1_LEVER, c.throttle_1);
        run(1);
        EXPECT_EQ(lamp(gear, 2, 4), c.red);
        EXPECT_EQ(lamp(gear, 1, 3), c.green);
    }
}

TEST_F(Annunciators, GearLightsTakePowerFromTheBatteryOrEitherBus) {
    const size_t gear = place("gear_lights");
    start();
    set(GEAR_LEFT_POSITION, 16383);
    select_brightness(0);
    run(2);
    EXPECT_EQ(lamp(gear, 1, 3), "dim");
    set(ELECTRICAL_MASTER_BATTERY, 0);
    run(1);
    EXPECT_EQ(lamp(gear, 1, 3), "");
    // The battery stays off, so this bus alone has to bring the lamp back.
    shared().bus_2_volts = 26;
    run(1);
    EXPECT_EQ(lamp(gear, 1, 3), "dim");

    select_brightness(2);
    run(2);
    EXPECT_EQ(lamp(gear, 1, 3), "bright");
    EXPECT_EQ(lamp(gear, 2, 4), "bright") << "the test lights the red lamp too";
}

struct FlapCase {
    double flaps;
    const char* transit;
    const char* extended;
};

TEST_F(Annunciators, LeadingEdgeLightsInTransitAndExtended) {
    const size_t le = place("le_lights");
    start();
    shared().bus_1_volts = 26;
    // The cases sit on both sides of each limit. In transit covers 1 to 408 and again 2099 to
    // 4095; extended covers 409 to 2098 and everything tested from 4096 up. At 0 both lamps are
    // dark.
    const FlapCase cases[] = {
        {0, "", ""},           {1, "bright", ""},     {408, "bright", ""},    {409, "", "bright"},
        {2098, "", "bright"},  {2099, "bright", ""},  {4095, "bright", ""},   {4096, "", "bright"},
        {16383, "", "bright"},
    };
    for (const FlapCase& c : cases) {
        SCOPED_TRACE("flaps " + std::to_string(c.flaps));
        set(FLAPS_HANDLE_POSITION, c.flaps);  // the flaps stay where their handle is
        set(FLAPS_POSITION, c.flaps);
        run(1);
        EXPECT_EQ(lamp(le, 1, 2), c.transit);
        EXPECT_EQ(lamp(le, 3, 4), c.extended);
    }
}

TEST_F(Annunciators, LeadingEdgeLightsNeedABusAndTestBright) {
    const size_t le = place("le_lights");
    start();
    set(FLAPS_HANDLE_POSITION, 3000);
    set(FLAPS_POSITION, 3000);
    // The flaps stand at 3000, inside the second transit range, so only the missing power can keep
    // the lamp dark.
    run(1);
    EXPECT_EQ(lamp(le, 1, 2), "") << "no bus powered";
    shared().bus_2_volts = 26;
    select_brightness(0);
    run(1);
    EXPECT_EQ(lamp(le, 1, 2), "dim");

    select_brightness(2);
    run(2);
    EXPECT_EQ(lamp(le, 1, 2), "bright");
    EXPECT_EQ(lamp(le, 3, 4), "") << "with the devices moving the EXTENDED lamp stays dark";
    set(FLAPS_HANDLE_POSITION, 0);
    set(FLAPS_POSITION, 0);
    // At 0 neither lamp has a condition, so both are lit by the test alone. Compare 3000 above,
    // where the test leaves one of them out.
    run(1);
    EXPECT_EQ(lamp(le, 1, 2), "bright");
    EXPECT_EQ(lamp(le, 3, 4), "bright");
}

// ---------------------------------------------------------------- out of trim

TEST_F(Annunciators, OutOfTrimLampStaysLitEighteenFramesAfterTheTimerRestarts) {
    const size_t trim = place("out_of_trim");
    start();
    run(2);
    EXPECT_EQ(lamp(trim, 1, 2), "");
    // Writing 0 restarts the timer. It then runs up to 18 and stays there, which is also its value
    // once the lamp is out.
    shared().out_of_trim_timer = 0;
    for (int frame = 1; frame <= 18; ++frame) {
        run(1);
        EXPECT_EQ(lamp(trim, 1, 2), "bright") << "frame " << frame;
    }
    // The nineteenth frame is the first dark one.
    run(1);
    EXPECT_EQ(lamp(trim, 1, 2), "");
    EXPECT_EQ(shared().out_of_trim_timer, 18);
}

TEST_F(Annunciators, OutOfTrimLampHasNoPowerCondition) {
    const size_t trim = place("out_of_trim");
    start();
    set(MAIN_BUS_POWER, 0);
    select_brightness(0);
    shared().out_of_trim_timer = 0;
    // The main bus is dead here, which would leave an engine or caution lamp dark, but this one
    // shows and still follows the dim position.
    run(1);
    EXPECT_EQ(lamp(trim, 1, 2), "dim");
}

}  // namespace
