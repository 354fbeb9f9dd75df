/*
 * Works the weather radar panel by mouse and checks its range selector, rotary knobs, mode
 * buttons, tooltip and click sound. Clicks and holds go in through the fixture, a frame is run,
 * and the results are read as icon states, needle values or visible images. Lighting comes from
 * shared values, and sound starts are counted through a helper. The panel is expected to send no
 * simulator events when its mode buttons are pressed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "tests/overhead/sound_files.h"
#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

constexpr At range_down{10, 40}, range_up{50, 40};
constexpr At tilt_down{270, 40}, tilt_up{300, 40};
constexpr At mode_button[] = {{95, 25}, {125, 25}, {160, 25}, {190, 25}, {225, 25}};  // OFF STBY WX CYC MAP
constexpr At gain_down{90, 60}, gain_up{110, 60};
constexpr At stab_down{150, 60}, stab_up{170, 60};
constexpr At intensity_down{210, 60}, intensity_up{230, 60};

// Three images for each of the five mode buttons fill elements 4 to 18, which is why the gain knob
// follows at 19.
constexpr uint32_t legends = 1, range_icon = 2, tilt_knob = 3, first_button = 4;
constexpr uint32_t gain_knob = 19, intensity_knob = 20, stab_knob = 21;

class Radar : public fixture::PanelTest {
protected:
    // Declared ahead of the panel because members are initialised in order of declaration: the
    // sound folder exists before the panel is placed and outlives it.
    sound_files::Folder sounds{{vexal::toggle_light}};
    size_t radar = place("radar");

    void at(At a, int clicks = 1) {
        for (int i = 0; i < clicks; ++i) click(radar, a);
    }
    // Holds the mouse on a knob for the press and `repeats` more frames.
    void hold_at(At a, int repeats) {
        // The press already turns the knob one step, so the total is repeats + 1 steps.
        press(radar, a);
        run(repeats);
        release();
    }
    // Runs a frame before reading, so a turn made just before is included.
    double knob(uint32_t index) {
        run();
        return element(radar, index).needle_value();
    }
    // Only sets the shared values; the panel shows the light after the next run().
    void light() {
        shared().bus_1_volts = 26;
        shared().panel_lights_main = 1;
    }
};

// These starting values are the base for the knob limits below: a changed default also shifts the
// step counts there.
TEST_F(Radar, StartsWithItsKnobsWhereTheyWereLeft) {
    run();
    EXPECT_EQ(element(radar, range_icon).icon_state(), 2);
    EXPECT_EQ(element(radar, tilt_knob).needle_value(), 0);
    EXPECT_EQ(element(radar, gain_knob).needle_value(), 9);
    EXPECT_EQ(element(radar, intensity_knob).needle_value(), 18);
    EXPECT_EQ(element(radar, stab_knob).needle_value(), 279);
}

TEST_F(Radar, TooltipFollowsTheParentEntry) {
    start();
    const MOUSERECT* list = host.mouse_list(host.placements.at(radar));
    // The tooltip is expected in the second entry, behind the parent entry. ASSERT ends the test
    // on a wrong flag, before api_data is read as a string.
    ASSERT_EQ(list[0].rect_flags, MOUSE_RECT_PARENT);
    ASSERT_EQ(list[1].rect_flags, MOUSE_RECT_USER);
    EXPECT_STREQ(static_cast<const char*>(list[1].api_data), "Weather Radar\nSecond Line\nThird Line");
}

// The selector has positions 0 to 7 and stops at both ends. The drawn bitmap is the base number
// plus the position, and holding the mouse for three frames still moves it only one position, from
// 7 to 6.
TEST_F(Radar, RangeSelectorStopsAtItsEnds) {
    run();
    at(range_down, 5);
    run();
    EXPECT_EQ(element(radar, range_icon).icon_state(), 0);
    at(range_up, 10);
    run();
    EXPECT_EQ(element(radar, range_icon).icon_state(), 7);
    EXPECT_EQ(element(radar, range_icon).drawn_bitmap(), 20594u + 7);
    press(radar, range_down);
    run(3);
    release();
    run();
    EXPECT_EQ(element(radar, range_icon).icon_state(), 6) << "the selector does not repeat";
}

struct KnobCase {
    const char* name;
    uint32_t element;
    At area;
    int repeats;     // frames held after the press
    double value;
};
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }

class RadarKnob : public Radar, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(RadarKnob, TurnsToItsLimit) {
    const KnobCase& c = GetParam();
    run();
    hold_at(c.area, c.repeats);
    EXPECT_EQ(knob(c.element), c.value);
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 0) << "the knobs are silent";
}

// Tilt moves by 5 and the other knobs by 3, and a row makes repeats + 1 steps: tilt held for 3
// frames gives 4 * 5 = 20. Tilt, gain and intensity stop at their limits; stab goes round, with 0
// and 360 as separate positions. From 279, 27 steps up reach 360 and the 28th gives 0, while 93
// steps down reach 0 and the 94th gives 360.
INSTANTIATE_TEST_SUITE_P(
    Limits, RadarKnob,
    ::testing::Values(KnobCase{"tilt_one_step_down", tilt_knob, tilt_down, 0, -5},
                      KnobCase{"tilt_stops_at_minus_135", tilt_knob, tilt_down, 40, -135},
                      KnobCase{"tilt_stops_at_135", tilt_knob, tilt_up, 40, 135},
                      KnobCase{"tilt_held_repeats", tilt_knob, tilt_up, 3, 20},
                      KnobCase{"gain_9_down_twice", gain_knob, gain_down, 1, 3},
                      KnobCase{"gain_3_down_to_0", gain_knob, gain_down, 2, 0},
                      KnobCase{"gain_stays_at_0", gain_knob, gain_down, 6, 0},
                      KnobCase{"gain_up_to_24", gain_knob, gain_up, 4, 24},
                      KnobCase{"gain_24_up_to_27", gain_knob, gain_up, 5, 27},
                      KnobCase{"gain_stays_at_27", gain_knob, gain_up, 9, 27},
                      KnobCase{"int_up_to_27", intensity_knob, intensity_up, 3, 27},
                      KnobCase{"int_down_to_0", intensity_knob, intensity_down, 8, 0},
                      KnobCase{"stab_up_to_360", stab_knob, stab_up, 26, 360},
                      KnobCase{"stab_360_up_to_0", stab_knob, stab_up, 27, 0},
                      KnobCase{"stab_down_to_0", stab_knob, stab_down, 92, 0},
                      KnobCase{"stab_0_down_to_360", stab_knob, stab_down, 93, 360}), case_name::row_name);

// ---------------------------------------------------------------- mode buttons

struct ButtonImages {
    bool out, pressed, pressed_lit;
};

class RadarButtons : public Radar {
protected:
    ButtonImages images(int button) {
        // Each button owns three consecutive elements, so button 2 starts at 4 + 3 * 2 = 10.
        const uint32_t first = first_button + 3 * static_cast<uint32_t>(button);
        return {element(radar, first).shown(), element(radar, first + 1).shown(), element(radar, first + 2).shown()};
    }
    // Checks all five buttons, so a previously pressed button that stays in is noticed too. Each
    // button must show exactly one of its three images.
    void expect_pressed(int mode, bool lit) {
        for (int b = 0; b < 5; ++b) {
            const ButtonImages i = images(b);
            const bool pressed = b == mode;
            EXPECT_EQ(i.out, !pressed) << "button " << b;
            EXPECT_EQ(i.pressed, pressed && !lit) << "button " << b;
            EXPECT_EQ(i.pressed_lit, pressed && lit) << "button " << b;
        }
    }
};

TEST_F(RadarButtons, EachButtonSelectsItsModeAndLightsWithThePanel) {
    light();
    run();
    expect_pressed(0, true);
    EXPECT_TRUE(element(radar, legends).shown());
    // The order jumps about and ends at 0, so each press has to release a different button from
    // the one it selects.
    for (int mode : {3, 1, 4, 2, 0}) {
        at(mode_button[mode]);
        run();
        expect_pressed(mode, true);
    }
}

TEST_F(RadarButtons, WithoutPowerThePressedButtonShowsUnlitAndTheLegendsAreDark) {
    light();
    run();
    at(mode_button[2]);
    // Power goes off after the click and before the frame; the selected mode must survive and only
    // its light go out.
    shared().bus_1_volts = 0;
    run();
    expect_pressed(2, false);
    EXPECT_TRUE(element(radar, legends).hidden());
    // Bus 2 now has voltage, but panel_unlit is set, so the button and legends must stay dark.
    shared().bus_2_volts = 26;
    shared().panel_unlit = 1;
    run();
    expect_pressed(2, false);
    EXPECT_TRUE(element(radar, legends).hidden());
}

// The count of sound starts adds up over the test: three presses, one of them on the mode already
// selected, give 3. With sound disabled the count stays at 3, yet the press must still select mode
// 0.
TEST_F(RadarButtons, EveryPressClicksWhenSoundIsEnabled) {
    run();
    shared().sound_enabled = 1;
    for (int mode : {1, 1, 4}) {
        at(mode_button[mode]);
        run();
    }
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 3) << "also when the mode is already selected";
    shared().sound_enabled = 0;
    at(mode_button[0]);
    run();
    EXPECT_EQ(sound_files::starts(vexal::toggle_light), 3);
    expect_pressed(0, false);
    EXPECT_TRUE(host.events.empty()) << "the radar panel sends nothing";
}

}  // namespace
