// The overhead fuel and APU panels, with the systems model behind them.
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/systems/systems_support.h"

namespace {

using vexal::shared;

using fixture::At;

// ---------------------------------------------------------------- fuel panel

constexpr At crossfeed_switch{128, 150};
// The two heat switches are mirrored about x = 128, the column of the crossfeed switch.
constexpr At heat_switch_1{48, 120};
constexpr At heat_switch_2{208, 120};

// Element indexes within the fuel panel. Paired items sit next to each other, so the second engine
// valve light is 17.
constexpr uint32_t crossfeed_light = 3;
constexpr uint32_t engine_valve_light_1 = 16;
constexpr uint32_t heat_switch_icon_1 = 18;
constexpr uint32_t heat_valve_light_1 = 20;
constexpr uint32_t heat_valve_light_2 = 21;
constexpr uint32_t filter_bypass_light_1 = 22;
constexpr uint32_t filter_bypass_light_2 = 23;
constexpr uint32_t unlit_temperature = 24;
// The same temperature is drawn by two needles, one for each lighting state, and the lighting test
// expects just one of them at a time.
constexpr uint32_t lit_temperature = 25;

// The systems gauge goes in ahead of the panel, and the tests expect a light to agree with a
// pressure or timer that changed in the same frame.
class FuelPanel : public systems_test::SystemsTest {
protected:
    size_t systems = place("systems");
    size_t panel = place("ovhd_fuel");

    void press_at(At a) { click(panel, a); }
    // Reads a light as 0 for dark, 1 for dim and 2 for bright.
    int light(uint32_t index) { return element(panel, index).icon_state(); }
};

// The member pointers let one test body serve all six pumps: shared().*c.on is the switch of the
// pump in hand, and shared().*c.pressure its pressure.
struct PumpCase {
    const char* name;
    At at;
    int32_t vexal::SharedState::*on;
    uint8_t vexal::SharedState::*pressure;
    uint32_t switch_icon;
    uint32_t light;
    bool center;  // its light stays dark while the switch is off
};

const PumpCase pump_cases[] = {
    {"L1", {46, 321}, &vexal::SharedState::fuel_pump_l1_on, &vexal::SharedState::fuel_press_l1, 4, 5, false},
    {"L2", {93, 321}, &vexal::SharedState::fuel_pump_l2_on, &vexal::SharedState::fuel_press_l2, 6, 7, false},
    {"R1", {210, 321}, &vexal::SharedState::fuel_pump_r1_on, &vexal::SharedState::fuel_press_r1, 8, 9, false},
    {"R2", {163, 321}, &vexal::SharedState::fuel_pump_r2_on, &vexal::SharedState::fuel_press_r2, 10, 11, false},
    {"C1", {104, 236}, &vexal::SharedState::fuel_pump_c1_on, &vexal::SharedState::fuel_press_c1, 12, 13, true},
    {"C2", {151, 236}, &vexal::SharedState::fuel_pump_c2_on, &vexal::SharedState::fuel_press_c2, 14, 15, true},
};

// Pressure moves by one a frame between 0 and 38, and a pump's light shows for anything below 38.
// The centre pumps differ in one way: with the switch off their lights stay dark.
TEST_F(FuelPanel, PumpSwitchesMoveThePressureAndTheLowPressureLights) {
    start();
    power();
    shared().sound_enabled = 1;
    run(2);  // the buses come up on the second frame, and with them the pressures
    for (const PumpCase& c : pump_cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shared().*c.on, 1) << "on at install with the battery on";
        ASSERT_EQ(shared().*c.pressure, 38);
        EXPECT_EQ(light(c.light), 0);
        EXPECT_EQ(element(panel, c.switch_icon).icon_state(), 1);

        // Counted before each click, since the earlier pumps have already played the same sound.
        const int clicks = starts(vexal::toggle_light);
        press_at(c.at);
        EXPECT_EQ(shared().*c.on, 0);
        EXPECT_EQ(starts(vexal::toggle_light), clicks + 1);
        run(1);
        EXPECT_EQ(element(panel, c.switch_icon).icon_state(), 0);
        EXPECT_EQ(shared().*c.pressure, 37);
        EXPECT_EQ(light(c.light), c.center ? 0 : 2) << "pressure 37, switch off";
        // One frame has already taken the pressure from 38 to 37, so 37 more bring it to 0.
        run(37);
        EXPECT_EQ(shared().*c.pressure, 0);
        EXPECT_EQ(light(c.light), c.center ? 0 : 2) << "pressure 0, switch off";

        press_at(c.at);
        run(1);
        EXPECT_EQ(shared().*c.pressure, 1);
        EXPECT_EQ(light(c.light), 2) << "switch on, pressure rising";
        // Changed while the pressure is still rising, so the lit light is seen to turn from bright
        // to dim before it goes out at 38.
        shared().annun_brightness = 0;
        run(36);
        EXPECT_EQ(shared().*c.pressure, 37);
        EXPECT_EQ(light(c.light), 1) << "dim";
        run(1);
        EXPECT_EQ(shared().*c.pressure, 38);
        EXPECT_EQ(light(c.light), 0);
        // Back to bright for the next pump, whose first light check expects state 2.
        shared().annun_brightness = 1;
    }
}

TEST_F(FuelPanel, LightsNeedMainBusPowerAndAllShowOnTest) {
    start();
    power();
    run(60);  // past the valve lights' settling
    // Covers the pump, engine valve, heat valve and filter bypass lights. The crossfeed light is
    // left out because it behaves differently once the power is gone.
    const uint32_t test_lights[] = {5, 7, 9, 11, 13, 15, 16, 17, 20, 21, 22, 23};
    shared().annun_brightness = 2;
    run(1);
    for (uint32_t index : test_lights) EXPECT_EQ(light(index), 2) << "element " << index;
    set(MAIN_BUS_POWER, 0);
    run(1);
    for (uint32_t index : test_lights) EXPECT_EQ(light(index), 0) << "element " << index << " unpowered";
    EXPECT_EQ(light(crossfeed_light), 2) << "the crossfeed light needs no power";
}

// The timer tells how far the heat period has come, and the switch, the brightness and the main
// bus decide what the light makes of it.
struct HeatLightCase {
    const char* name;
    uint16_t timer;
    int32_t on;
    uint8_t brightness;
    double main_bus;
    int expected;
};

// The panel alone: nothing but the test moves the heat timers.
class FuelPanelAlone : public systems_test::SystemsTest {
protected:
    size_t panel = place("ovhd_fuel");
    int light(uint32_t index) { return element(panel, index).icon_state(); }
};

TEST_F(FuelPanelAlone, HeatValveLightsFollowTheHeatTimerAndTheSwitch) {
    start();
    // Timer values 1 to 37 mean the valve is moving and give a bright light, even at DIM. With the
    // switch on, 0 and values from 38 give a dim one, even at BRIGHT. Losing the main bus darkens
    // the light in each state, also on test.
    const HeatLightCase cases[] = {
        {"opening, first frame", 1, 1, 1, 24, 2},
        {"opening, last frame", 37, 1, 1, 24, 2},
        {"opening shows bright at DIM", 20, 1, 0, 24, 2},
        {"open, switch on", 38, 1, 1, 24, 1},
        {"open, switch on, DIM", 500, 1, 0, 24, 1},
        {"timer 0, switch on", 0, 1, 1, 24, 1},
        {"switch off", 38, 0, 1, 24, 0},
        {"opening, unpowered", 10, 1, 1, 0, 0},
        {"test", 1100, 0, 2, 24, 2},
        {"test, unpowered", 1100, 0, 2, 0, 0},
    };
    for (const HeatLightCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().fuel_heat_timer_1 = shared().fuel_heat_timer_2 = c.timer;
        shared().fuel_heat_on_1 = shared().fuel_heat_on_2 = c.on;
        shared().annun_brightness = c.brightness;
        set(MAIN_BUS_POWER, c.main_bus);
        run(1);
        EXPECT_EQ(light(heat_valve_light_1), c.expected);
        EXPECT_EQ(light(heat_valve_light_2), c.expected);
    }
}

// The valve light already carries its level and is shown as it stands, while the bypass is a plain
// flag whose level comes from the brightness setting. At DIM a valve value of 2 stays bright and a
// bypass of 1 turns dim.
struct StateLightCase {
    const char* name;
    uint8_t valve_light;
    int32_t bypass;
    uint8_t brightness;
    double main_bus;
    int valve_expected;
    int bypass_expected;
};

TEST_F(FuelPanelAlone, EngineValveAndFilterBypassLights) {
    start();
    const StateLightCase cases[] = {
        {"valve dim, bypass at BRIGHT", 1, 1, 1, 24, 1, 2},
        {"valve bright, bypass at DIM", 2, 1, 0, 24, 2, 1},
        {"valve off, no bypass", 0, 0, 1, 24, 0, 0},
        {"test", 0, 0, 2, 24, 2, 2},
        {"unpowered", 2, 1, 1, 0, 0, 0},
    };
    for (const StateLightCase& c : cases) {
        SCOPED_TRACE(c.name);
        shared().eng_valve_light_1 = shared().eng_valve_light_2 = c.valve_light;
        shared().fuel_filter_bypass_1 = shared().fuel_filter_bypass_2 = c.bypass;
        shared().annun_brightness = c.brightness;
        set(MAIN_BUS_POWER, c.main_bus);
        run(1);
        EXPECT_EQ(light(engine_valve_light_1), c.valve_expected);
        EXPECT_EQ(light(engine_valve_light_1 + 1), c.valve_expected);
        EXPECT_EQ(light(filter_bypass_light_1), c.bypass_expected);
        EXPECT_EQ(light(filter_bypass_light_2), c.bypass_expected);
    }
}

TEST_F(FuelPanel, CrossfeedLightIsBrightWhileTheValveTravelsEvenUnpowered) {
    start();
    set(MAIN_BUS_POWER, 0);
    shared().sound_enabled = 1;
    // Long enough for any valve travel at load to end, as a full travel takes 18 frames.
    run(40);
    EXPECT_EQ(light(crossfeed_light), 0) << "closed";
    press_at(crossfeed_switch);
    EXPECT_EQ(starts(vexal::rotary_click), 1);
    for (int f = 1; f <= 18; ++f) {
        run(1);
        // Bright for the 17 frames of travel, then dim from the 18th as the sign of an open valve.
        // Closing takes the same time but ends dark.
        ASSERT_EQ(light(crossfeed_light), f < 18 ? 2 : 1) << "frame " << f;
    }
    EXPECT_EQ(element(panel, 2).icon_state(), 1);
    press_at(crossfeed_switch);
    run(17);
    EXPECT_EQ(light(crossfeed_light), 2) << "closing";
    run(1);
    EXPECT_EQ(light(crossfeed_light), 0) << "closed";
}

// Follows one whole heat period frame by frame. The click puts the timer to 0, it counts up by one
// a frame to 1100, and the frame after that turns the switch off.
TEST_F(FuelPanel, FuelHeatRunsItsPeriodThenSpringsBack) {
    start();
    power();
    // Fuel has to flow for the temperature to rise, so the flow is held for the whole test.
    hold(ENGINE1_FUEL_FLOW, 100);
    shared().sound_enabled = 1;
    run(1200);  // the period that runs from load is over
    // 1100 is the resting value of the timer: it stays there after a period instead of counting
    // on.
    ASSERT_EQ(shared().fuel_heat_timer_1, 1100);
    const double temperature = shared().fuel_temp_1;

    press_at(heat_switch_1);
    EXPECT_EQ(shared().fuel_heat_on_1, 1);
    EXPECT_EQ(shared().fuel_heat_timer_1, 0);
    for (int f = 1; f <= 1100; ++f) {
        run(1);
        ASSERT_EQ(shared().fuel_heat_timer_1, f);
        ASSERT_EQ(light(heat_valve_light_1), f <= 37 ? 2 : 1) << "frame " << f;
        // The switch is still on at frame 1100 itself; it springs back on frame 1101, which is run
        // separately below.
        ASSERT_EQ(element(panel, heat_switch_icon_1).icon_state(), 1) << "frame " << f;
    }
    EXPECT_GT(shared().fuel_temp_1, temperature + 10) << "heated while the engine burns fuel";
    // The needle takes the temperature unchanged, so an exact comparison is right.
    EXPECT_EQ(element(panel, unlit_temperature).needle_value(), shared().fuel_temp_1);
    const int clicks = starts(vexal::toggle_light);
    run(1);
    EXPECT_EQ(shared().fuel_heat_on_1, 0) << "springs back at the end of the period";
    EXPECT_EQ(starts(vexal::toggle_light), clicks + 1);
    EXPECT_EQ(element(panel, heat_switch_icon_1).icon_state(), 0);
    EXPECT_EQ(light(heat_valve_light_1), 0);
}

TEST_F(FuelPanel, FuelHeatSwitchedOffEndsThePeriodAtOnce) {
    start();
    power();
    run(1200);
    press_at(heat_switch_2);
    run(100);
    ASSERT_EQ(shared().fuel_heat_timer_2, 100);
    press_at(heat_switch_2);
    EXPECT_EQ(shared().fuel_heat_on_2, 0);
    // Jumps straight from 100 to the resting value, which ends the period. The next frame must
    // leave it there and not count on.
    EXPECT_EQ(shared().fuel_heat_timer_2, 1100);
    run(1);
    EXPECT_EQ(shared().fuel_heat_timer_2, 1100);
    EXPECT_EQ(light(heat_valve_light_2), 0);
}

TEST_F(FuelPanel, FuelHeatWithoutBusPowerStartsNoPeriodAndSpringsBack) {
    start();
    run(1);
    ASSERT_EQ(shared().bus_1_volts, 0);
    // A value in mid-period shows what the click does to the timer: a restart would give 0 and an
    // ended period 1100, while 600 means that it was left alone.
    shared().fuel_heat_timer_1 = 600;
    press_at(heat_switch_1);
    EXPECT_EQ(shared().fuel_heat_on_1, 1);
    EXPECT_EQ(shared().fuel_heat_timer_1, 600) << "the timer stays as it was";
    // The click itself still turns the switch on; it takes the next frame to notice the missing
    // power and turn it off again.
    run(1);
    EXPECT_EQ(shared().fuel_heat_timer_1, 600);
    EXPECT_EQ(shared().fuel_heat_on_1, 0);
}

TEST_F(FuelPanel, LightingRuleSwapsOverlayAndNeedles) {
    start();
    power();
    shared().panel_lights_overhead = 1;
    // The buses need two frames to come up, and the lit overlay needs them.
    run(2);
    EXPECT_TRUE(element(panel, 1).shown());
    EXPECT_TRUE(element(panel, lit_temperature).shown());
    EXPECT_TRUE(element(panel, unlit_temperature).hidden());
    // Overrides the overhead lights, which are still switched on, so the panel goes back to its
    // unlit look.
    shared().panel_unlit = 1;
    run(1);
    EXPECT_TRUE(element(panel, 1).hidden());
    EXPECT_TRUE(element(panel, lit_temperature).hidden());
    EXPECT_TRUE(element(panel, unlit_temperature).shown());
}

struct TemperatureCase {
    double celsius;
    double angle;  // clockwise from the dial's +x axis, the scale's first point below 360
};

TEST_F(FuelPanelAlone, TemperatureNeedleFollowsItsScale) {
    start();
    // The points above, right of and left of the centre (126, 53), a turn that starts lower left.
    const TemperatureCase cases[] = {{0, 271.55}, {40, 364.4}, {-40, 180}, {-150, 138.24}};
    for (const TemperatureCase& c : cases) {
        SCOPED_TRACE(c.celsius);
        shared().fuel_temp_1 = c.celsius;
        run(1);
        EXPECT_EQ(element(panel, unlit_temperature).needle_value(), c.celsius);
        // Half a degree of tolerance, since the expected angles are rounded; the value itself is
        // compared exactly above.
        EXPECT_NEAR(element(panel, unlit_temperature).needle_angle(), c.angle, 0.5);
    }
}

// ---------------------------------------------------------------- APU panel

constexpr uint32_t low_oil_quantity = 2;
// As on the fuel panel, each pointer exists once for the unlit and once for the lit panel.
constexpr uint32_t unlit_exhaust = 3;
constexpr uint32_t lit_exhaust = 4;
constexpr uint32_t low_oil_pressure = 5;
constexpr uint32_t high_oil_temp = 6;
constexpr uint32_t over_speed = 7;
constexpr uint32_t unlit_amps = 8;
constexpr uint32_t lit_amps = 9;

// The systems gauge runs the APU model that the panel shows; the tests give it commands through
// shared state and read speed and exhaust temperature back from there.
class ApuPanel : public systems_test::SystemsTest {
protected:
    size_t systems = place("systems");
    size_t panel = place("ovhd_apu");
    int light(uint32_t index) { return element(panel, index).icon_state(); }
};

TEST_F(ApuPanel, GaugesAndLightsThroughAnApuStartAndStop) {
    start();
    shared().apu_start_cmd = 1;
    int low_pressure_frames = 0;
    double last_egt = 0, rpm_before = 0;
    // The speed climbs 0.2 a frame, so 500 frames reach 100.
    for (int f = 1; f <= 500; ++f) {
        run(1);
        ASSERT_EQ(element(panel, unlit_amps).needle_value(), shared().apu_rpm) << "frame " << f;
        ASSERT_EQ(element(panel, unlit_exhaust).needle_value(), shared().apu_egt) << "frame " << f;
        last_egt = shared().apu_egt;
        // Starting as the frame began: the speed before this frame's step.
        const bool starting = rpm_before > 0 && rpm_before < 30;
        // Saved after starting has been worked out, so it holds the previous frame's speed at the
        // top of the next round. On frame 1 it is 0, so the light is not expected until frame 2.
        rpm_before = shared().apu_rpm;
        ASSERT_EQ(light(low_oil_pressure), starting ? 2 : 0) << "frame " << f << " rpm " << shared().apu_rpm;
        // Counts frames 2 to 151, which makes the 150 checked after the loop.
        low_pressure_frames += light(low_oil_pressure) == 2;
        ASSERT_EQ(light(over_speed), 0);
        ASSERT_EQ(light(low_oil_quantity), 0);
        ASSERT_EQ(light(high_oil_temp), 0);
    }
    EXPECT_EQ(shared().apu_rpm, 100);
    // 150 steps of 0.2 leave the speed a hair below 30, so the light shows once more.
    EXPECT_EQ(low_pressure_frames, 150) << "LOW OIL PRESSURE while the APU starts below 30 %";
    EXPECT_GT(shared().apu_egt, 200) << "exhaust temperature risen with the speed";
    // Kept for the comparison after the stop: the pointer's sweep from standstill to full speed
    // must be more than 1 degree and less than 10.
    const double running_angle = element(panel, unlit_amps).needle_angle();

    shared().apu_stop_cmd = 1;
    run(1001);  // 1000 steps of 0.1 leave a rounding crumb for one more
    EXPECT_EQ(shared().apu_rpm, 0);
    EXPECT_EQ(element(panel, unlit_amps).needle_value(), 0);
    EXPECT_LT(element(panel, unlit_exhaust).needle_value(), last_egt);
    const double rest_angle = element(panel, unlit_amps).needle_angle();
    EXPECT_GT(std::abs(running_angle - rest_angle), 1) << "the pointer moves a few degrees";
    EXPECT_LT(std::abs(running_angle - rest_angle), 10);
}

// The latch is set by hand, without an overspeed. The test never calls power(), yet the light
// works until MAIN_BUS_POWER is set to 0, so the lights hang on that variable and not on the
// buses.
TEST_F(ApuPanel, OverSpeedLightsFromTheFaultLatch) {
    start();
    shared().apu_fault_latch = 1;
    run(1);
    EXPECT_EQ(light(over_speed), 2);
    shared().annun_brightness = 0;
    run(1);
    EXPECT_EQ(light(over_speed), 1);
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(light(over_speed), 0);
}

TEST_F(ApuPanel, OilQuantityAndTemperatureShowOnlyOnTest) {
    start();
    shared().annun_brightness = 2;
    run(1);
    EXPECT_EQ(light(low_oil_quantity), 2);
    EXPECT_EQ(light(high_oil_temp), 2);
    // The APU is not running here, so this light and the next are lit by the test setting alone.
    EXPECT_EQ(light(low_oil_pressure), 2);
    EXPECT_EQ(light(over_speed), 2);
    set(MAIN_BUS_POWER, 0);
    run(1);
    EXPECT_EQ(light(low_oil_quantity), 0);
    EXPECT_EQ(light(high_oil_temp), 0);
}

TEST_F(ApuPanel, LightingRuleSwapsOverlayAndPointers) {
    start();
    shared().panel_lights_overhead = 1;
    run(1);
    // The overhead lights are on, but the overlay and lit pointers wait for the buses that power()
    // brings up.
    EXPECT_TRUE(element(panel, 1).hidden()) << "no bus power yet";
    EXPECT_TRUE(element(panel, unlit_exhaust).shown());
    EXPECT_TRUE(element(panel, unlit_amps).shown());
    power();
    run(2);
    // The overlay and the lit pointers change together, and the unlit pointers are their exact
    // opposite, so each reading has one pointer showing at any moment checked here.
    for (uint32_t index : {1u, lit_exhaust, lit_amps}) EXPECT_TRUE(element(panel, index).shown()) << index;
    for (uint32_t index : {unlit_exhaust, unlit_amps}) EXPECT_TRUE(element(panel, index).hidden()) << index;
    shared().panel_lights_overhead = 0;
    run(1);
    for (uint32_t index : {1u, lit_exhaust, lit_amps}) EXPECT_TRUE(element(panel, index).hidden()) << index;
    for (uint32_t index : {unlit_exhaust, unlit_amps}) EXPECT_TRUE(element(panel, index).shown()) << index;
}

}  // namespace
