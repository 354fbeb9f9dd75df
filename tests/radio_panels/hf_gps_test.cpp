/*
 * Drives two cockpit panels, the HF radio and the GPS switch, through a test fixture and checks
 * what they would show. A test places a panel, changes it by mouse or through shared values and
 * simulator variables, runs frames and then reads the state of single elements. HF tuning must
 * change digits without sending a simulator event. The GPS switch works the other way round: a
 * click sends a key event, and the legend follows the simulator's variable.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

// ---------------------------------------------------------------- HF

constexpr At hf_mode_down{35, 100}, hf_mode_up{65, 100};
constexpr At mhz_down{30, 20}, mhz_up{60, 20};
constexpr At tenths_down{115, 100}, tenths_up{140, 100};
constexpr At hundredths_down{200, 100}, hundredths_up{230, 100};
constexpr At thousandths_down{220, 20}, thousandths_up{245, 20};
constexpr At rf_sens_down{265, 90}, rf_sens_up{285, 90};

// Element indices within the panel. The unlit digits take 2 to 6 and the lit ones 7 to 11, in the
// same left-to-right order, so one loop can read either set from its first index.
constexpr uint32_t hf_lit_legends = 1, hf_first_unlit_digit = 2, hf_first_lit_digit = 7, hf_mode_icon = 12;

class Hf : public fixture::PanelTest {
protected:
    size_t hf = place("hf");

    // Calls no run() itself. The tuning rows rely on every click counting as its own step.
    void at(At a, int clicks = 1) {
        for (int i = 0; i < clicks; ++i) click(hf, a);
    }
    // The window: MHz tens, MHz units, tenths, hundredths, thousandths.
    std::vector<double> window(uint32_t first = hf_first_unlit_digit) {
        // The frame makes earlier clicks visible, so callers need no run() before reading the
        // window. Two calls in a row read two different frames.
        run();
        std::vector<double> d;
        for (uint32_t i = 0; i < 5; ++i) d.push_back(element(hf, first + i).moving_value_y());
        return d;
    }
};

TEST_F(Hf, StartsAtTenMegahertz) { EXPECT_EQ(window(), (std::vector<double>{1, 0, 0, 0, 0})); }

// The clicks are applied in order, starting from 10.000 MHz, and the window is compared only after
// the last one.
struct TuneCase {
    const char* name;
    std::vector<std::pair<At, int>> clicks;
    std::vector<double> window;
};
// GoogleTest finds this by argument-dependent lookup and prints the row name instead of the raw
// bytes, so it has to stay in the namespace of the struct.
void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name; }

class HfTuning : public Hf, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(HfTuning, ShowsTheFrequency) {
    run();
    for (const auto& [area, n] : GetParam().clicks) at(area, n);
    EXPECT_EQ(window(), GetParam().window);
    EXPECT_EQ(window(hf_first_lit_digit), GetParam().window) << "the lit set shows the same";
    EXPECT_TRUE(host.events.empty()) << "the simulator has no HF radio";
}

// The MHz pair is one number held between 2 and 29, while each decimal digit wraps by itself
// without a carry. In tune_8_891 two steps down take 10 to 8, the tenths rise to 8 and the
// hundredths to 9, and nine steps down take the thousandths from 0 over 9 to 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, HfTuning,
    ::testing::Values(
        TuneCase{"mhz_up_one", {{mhz_up, 1}}, {1, 1, 0, 0, 0}},
        TuneCase{"mhz_stops_at_29", {{mhz_up, 25}}, {2, 9, 0, 0, 0}},
        TuneCase{"mhz_stops_at_2", {{mhz_down, 12}}, {0, 2, 0, 0, 0}},
        TuneCase{"mhz_29_up_keeps_decimals", {{tenths_up, 5}, {mhz_up, 20}}, {2, 9, 5, 0, 0}},
        TuneCase{"tenths_down_wraps_to_9", {{tenths_down, 1}}, {1, 0, 9, 0, 0}},
        TuneCase{"tenths_up_wraps_to_0", {{tenths_up, 10}}, {1, 0, 0, 0, 0}},
        TuneCase{"hundredths_down_wraps", {{hundredths_down, 2}}, {1, 0, 0, 8, 0}},
        TuneCase{"thousandths_9_up_is_0_without_carry", {{thousandths_up, 9}, {thousandths_up, 1}}, {1, 0, 0, 0, 0}},
        TuneCase{"thousandths_down_wraps", {{thousandths_down, 1}}, {1, 0, 0, 0, 9}},
        TuneCase{"tune_8_891", {{mhz_down, 2}, {tenths_up, 8}, {hundredths_up, 9}, {thousandths_down, 9}},
                 {0, 8, 8, 9, 1}},
        TuneCase{"rf_sens_does_nothing", {{rf_sens_down, 3}, {rf_sens_up, 5}}, {1, 0, 0, 0, 0}}), case_name::row_name);

// A held knob steps once for the press and once for each frame: 1 + 4 steps go from 10 to 15 MHz,
// and 1 + 2 steps take the thousandths from 0 through 9 and 8 to 7.
TEST_F(Hf, KnobsRepeatWhileHeld) {
    run();
    press(hf, mhz_up);
    run(4);
    release();
    EXPECT_EQ(window(), (std::vector<double>{1, 5, 0, 0, 0})) << "the press and one step a frame";
    press(hf, thousandths_down);
    run(2);
    release();
    EXPECT_EQ(window(), (std::vector<double>{1, 5, 0, 0, 7}));
}

TEST_F(Hf, ModeSelectorStopsAtOffAndAm) {
    run();
    at(hf_mode_down);
    run();
    EXPECT_EQ(element(hf, hf_mode_icon).icon_state(), 0);
    at(hf_mode_up, 5);
    run();
    EXPECT_EQ(element(hf, hf_mode_icon).icon_state(), 3);
    // Held for three frames, the selector must still move one position only, from 3 to 2, unlike
    // the tuning knobs.
    press(hf, hf_mode_down);
    run(3);
    release();
    run();
    EXPECT_EQ(element(hf, hf_mode_icon).icon_state(), 2) << "the selector does not repeat";
}

struct HfLitCase {
    const char* name;
    uint8_t bus;
    int32_t panel_unlit, lights_main;
    bool lit;
};
void PrintTo(const HfLitCase& c, std::ostream* os) { *os << c.name; }

class HfLighting : public Hf, public ::testing::WithParamInterface<HfLitCase> {};

// The first row meets all three conditions for lighting and every other row breaks exactly one; 22
// on the bus counts as unpowered, 26 as powered. Exactly one digit set may be visible at a time,
// and element 0 stays visible throughout.
TEST_P(HfLighting, ShowsTheLitOrTheUnlitSet) {
    const HfLitCase& c = GetParam();
    shared().bus_1_volts = c.bus;
    shared().panel_unlit = c.panel_unlit;
    shared().panel_lights_main = c.lights_main;
    run();
    EXPECT_EQ(element(hf, hf_lit_legends).shown(), c.lit);
    EXPECT_TRUE(element(hf, 0).shown());
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(element(hf, hf_first_lit_digit + i).shown(), c.lit);
        EXPECT_EQ(element(hf, hf_first_unlit_digit + i).shown(), !c.lit);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HfLighting,
                         ::testing::Values(HfLitCase{"lit", 26, 0, 1, true}, HfLitCase{"unpowered", 22, 0, 1, false},
                                           HfLitCase{"panel_unlit", 26, 1, 1, false},
                                           HfLitCase{"switch_off", 26, 0, 0, false}), case_name::row_name);

// ---------------------------------------------------------------- GPS switch

class GpsSwitch : public fixture::PanelTest {
protected:
    size_t gps = place("gps_switch");
    int state() { return element(gps, 1).icon_state(); }
};

struct GpsCase {
    const char* name;
    uint8_t brightness;
    double gps_drives_nav;
    int state;
};
void PrintTo(const GpsCase& c, std::ostream* os) { *os << c.name; }

class GpsSwitchState : public GpsSwitch, public ::testing::WithParamInterface<GpsCase> {};

// For brightness 0 and 1 the icon is the brightness plus 2 when the GPS drives NAV, so bright NAV
// gives 1 + 2 = 3. Brightness 2 gives icon 4 for either source.
TEST_P(GpsSwitchState, ShowsItsLegendAtTheAnnunciatorBrightness) {
    shared().bus_1_volts = 26;
    shared().annun_brightness = GetParam().brightness;
    set(GPS_DRIVES_NAV1, GetParam().gps_drives_nav);
    run();
    EXPECT_TRUE(element(gps, 1).shown());
    EXPECT_EQ(state(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Cases, GpsSwitchState,
                         ::testing::Values(GpsCase{"rad_dim", 0, 0, 0}, GpsCase{"rad_bright", 1, 0, 1},
                                           GpsCase{"nav_dim", 0, 1, 2}, GpsCase{"nav_bright", 1, 1, 3},
                                           GpsCase{"test_rad", 2, 0, 4}, GpsCase{"test_nav", 2, 1, 4}),
                         case_name::row_name);

// Either bus is enough: 22 on both hides the legend, and raising bus 2 alone to 26 brings it back.
TEST_F(GpsSwitch, DarkWithoutPower) {
    shared().bus_1_volts = 22;
    shared().bus_2_volts = 22;
    run();
    EXPECT_TRUE(element(gps, 1).hidden());
    shared().bus_2_volts = 26;
    run();
    EXPECT_TRUE(element(gps, 1).shown());
}

TEST_F(GpsSwitch, ClickTogglesTheGpsThroughTheSimulator) {
    shared().bus_1_volts = 26;
    run();
    click(gps, 17, 17);
    // The event is checked before the next frame, the icon only after it, when the changed
    // variable can reach the legend.
    EXPECT_EQ(count_sent(KEY_TOGGLE_GPS_DRIVES_NAV1), 1);
    EXPECT_TRUE(sent(KEY_TOGGLE_GPS_DRIVES_NAV1, 0));
    run();
    EXPECT_EQ(state(), 3) << "NAV, bright";
    click(gps, 2, 30);
    run();
    EXPECT_EQ(state(), 1) << "RAD, bright";
}

}  // namespace
