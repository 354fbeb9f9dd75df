/*
 * Checks the transponder gauge by clicking its mouse areas, drawing with run() and reading back
 * its elements. The code knobs are followed through key events to the simulator's code variable
 * and back to the digits, while power and lighting are set in the shared state and the switches
 * are read from their icons. The reply light depends on the number of draws made, so its tests
 * count them exactly. A last fixture adds the hf gauge and checks that a sound is loaded but not
 * started by clicks.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/overhead/sound_files.h"
#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

// Points inside the transponder's mouse areas.
constexpr At thousands_down{55, 80}, hundreds_down{70, 80}, hundreds_up{85, 80}, thousands_up{100, 80};
// The units areas lie outside the tens areas, 155 and 200 around 170 and 185, so a misplaced point
// steps the neighbouring digit.
constexpr At units_down{155, 80}, tens_down{170, 80}, tens_up{185, 80}, units_up{200, 70};
constexpr At mode_down{20, 30}, mode_up{45, 30}, abcd_down{210, 30}, abcd_up{230, 30};
constexpr At atc_tr{30, 108}, test_button{128, 108}, alt_rptg_down{210, 110}, alt_rptg_up{230, 110};

// Element indices.
constexpr uint32_t legends = 1, code_window = 2, first_unlit_digit = 3, first_lit_digit = 7;
// The two digit sets fill elements 3 to 6 and 7 to 10, four each, which puts the first icon at 11.
constexpr uint32_t mode_icon = 11, abcd_icon = 12, atc_tr_icon = 13, test_icon = 14, alt_rptg_icon = 15;
constexpr uint32_t reply_light = 16;

class Transponder : public fixture::PanelTest {
protected:
    size_t transp = place("transp");

    void at(At a) { click(transp, a); }
    int icon(uint32_t index) { return element(transp, index).icon_state(); }
    // The four digits the window shows, thousands first, from the set that starts at `first`.
    std::vector<double> digits(uint32_t first) {
        std::vector<double> d;
        for (uint32_t i = 0; i < 4; ++i) d.push_back(element(transp, first + i).moving_value_y());
        return d;
    }
    void power() { shared().bus_1_volts = 26; }
    void light_panel() {
        power();
        shared().panel_lights_main = 1;
    }
};

// ---------------------------------------------------------------- code knobs

struct KnobCase {
    const char* name;
    At area;
    uint32_t event;
    // One hexadecimal digit stands for each digit in the window: 0x4523 reads 4 5 2 3.
    uint32_t code_before, code_after;
};
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }

class TransponderKnob : public Transponder, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(TransponderKnob, StepsItsDigitInOctalThroughTheSimulator) {
    const KnobCase& c = GetParam();
    set(TRANSPONDER_CODE, c.code_before);
    start();
    run();
    // The mark limits the counts below to events sent after this point, so whatever start() and
    // the first draw send does not matter.
    const size_t mark = events_mark();
    at(c.area);
    EXPECT_EQ(count_sent(c.event, mark), 1);
    EXPECT_TRUE(sent(c.event, 0, mark));
    EXPECT_EQ(static_cast<uint32_t>(var(TRANSPONDER_CODE)), c.code_after);
    run();
    // The shift binds tighter than the mask, so each term takes one digit: 0x4524 gives 4, 5, 2
    // and 4.
    const std::vector<double> expected = {double(c.code_after >> 12 & 0xF), double(c.code_after >> 8 & 0xF),
                                          double(c.code_after >> 4 & 0xF), double(c.code_after & 0xF)};
    EXPECT_EQ(digits(first_unlit_digit), expected);
    EXPECT_EQ(digits(first_lit_digit), expected);
}

// No step carries into a neighbour: units up from 0x1207 gives 0x1200, not 0x1210.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, TransponderKnob,
    ::testing::Values(KnobCase{"thousands_up_7_to_0", thousands_up, KEY_XPNDR_1000_INC, 0x7200, 0x0200},
                      KnobCase{"thousands_down_0_to_7", thousands_down, KEY_XPNDR_1000_DEC, 0x0200, 0x7200},
                      KnobCase{"hundreds_up_7_to_0", hundreds_up, KEY_XPNDR_100_INC, 0x1700, 0x1000},
                      KnobCase{"hundreds_down_0_to_7", hundreds_down, KEY_XPNDR_100_DEC, 0x1000, 0x1700},
                      KnobCase{"tens_up_7_to_0", tens_up, KEY_XPNDR_10_INC, 0x1270, 0x1200},
                      KnobCase{"tens_down_0_to_7", tens_down, KEY_XPNDR_10_DEC, 0x1200, 0x1270},
                      KnobCase{"units_up_7_to_0", units_up, KEY_XPNDR_1_INC, 0x1207, 0x1200},
                      KnobCase{"units_down_0_to_7", units_down, KEY_XPNDR_1_DEC, 0x1200, 0x1207},
                      KnobCase{"units_up_3_to_4", units_up, KEY_XPNDR_1_INC, 0x4523, 0x4524},
                      KnobCase{"hundreds_down_5_to_4", hundreds_down, KEY_XPNDR_100_DEC, 0x4521, 0x4421}),
    case_name::row_name);

TEST_F(Transponder, KnobsRepeatWhileHeld) {
    set(TRANSPONDER_CODE, 0x1200);
    start();
    press(transp, units_up);
    run(3);
    // The release comes before the last two draws, which must therefore add no event. One for the
    // press and three for the held draws make 4, and the code goes from 0x1200 to 0x1204.
    release();
    run(2);
    EXPECT_EQ(count_sent(KEY_XPNDR_1_INC), 4) << "the press and one repeat a frame";
    EXPECT_EQ(static_cast<uint32_t>(var(TRANSPONDER_CODE)), 0x1204u);
}

// A hexadecimal digit can hold more than 7, but the window stops there, so the 8 and 9 of 0x1289
// both show as 7.
TEST_F(Transponder, DigitsBeyondOctalShowAsSeven) {
    set(TRANSPONDER_CODE, 0x1289);
    run();
    EXPECT_EQ(digits(first_lit_digit), (std::vector<double>{1, 2, 7, 7}));
}

// ---------------------------------------------------------------- lighting

struct LitCase {
    const char* name;
    uint8_t bus;
    int32_t panel_unlit, lights_main;
    bool mode_on;
    bool legends, window_lit;
};
void PrintTo(const LitCase& c, std::ostream* os) { *os << c.name; }

class TransponderLighting : public Transponder, public ::testing::WithParamInterface<LitCase> {};

TEST_P(TransponderLighting, ShowsOneDigitSet) {
    const LitCase& c = GetParam();
    start();
    // One click takes the mode switch off position 0, where it starts on the ground.
    if (c.mode_on) at(mode_up);
    shared().bus_2_volts = c.bus;
    shared().panel_unlit = c.panel_unlit;
    shared().panel_lights_main = c.lights_main;
    run();
    // The legends need a live bus, panel_unlit at 0 and the lights switch on; the window needs the
    // mode switch on as well. The unlit digits are the exact complement of the lit ones, so the
    // code stays visible without power.
    EXPECT_EQ(element(transp, legends).shown(), c.legends);
    EXPECT_EQ(element(transp, code_window).shown(), c.window_lit);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(element(transp, first_lit_digit + i).shown(), c.window_lit) << "digit " << i;
        EXPECT_EQ(element(transp, first_unlit_digit + i).shown(), !c.window_lit) << "digit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransponderLighting,
                         ::testing::Values(LitCase{"lit_and_on", 26, 0, 1, true, true, true},
                                           LitCase{"lit_but_off", 26, 0, 1, false, true, false},
                                           LitCase{"bus_at_22", 22, 0, 1, true, false, false},
                                           LitCase{"panel_unlit", 26, 1, 1, true, false, false},
                                           LitCase{"lights_switch_off", 26, 0, 0, true, false, false}),
                         case_name::row_name);

// ---------------------------------------------------------------- reply light

// Phases of the cycle at which the reply light shows.
bool lit_phase(int p) {
    // Both ends are included, so {23, 23} is a single phase. The lengths 4, 6, 1, 1, 8, 1, 2, 4,
    // 2, 6 and 1 add up to the 36 lit draws that the pattern test counts.
    const int ranges[][2] = {{1, 4},   {11, 16}, {23, 23}, {31, 31}, {37, 44}, {51, 51},
                             {59, 60}, {71, 74}, {80, 81}, {89, 94}, {99, 99}};
    for (const auto& r : ranges)
        if (p >= r[0] && p <= r[1]) return true;
    return false;
}

TEST_F(Transponder, ReplyLightFlickersInItsPatternAbove300) {
    power();
    hold(RADIO_HEIGHT, 301);
    start();
    int lit = 0;
    // The phase is 1 on the first draw, 100 on the 100th and 0 on the 101st.
    for (int draw = 1; draw <= 101; ++draw) {
        run();
        // A cycle is 101 draws long. Phase 0 is in no range, so the 101st draw is dark.
        const int phase = draw % 101;
        EXPECT_EQ(element(transp, reply_light).shown(), lit_phase(phase)) << "draw " << draw;
        lit += element(transp, reply_light).shown();
    }
    EXPECT_EQ(lit, 36);
    run();
    EXPECT_TRUE(element(transp, reply_light).shown()) << "the next cycle begins at phase 1";
}

TEST_F(Transponder, ReplyLightRestsDarkAt300AndBelowAndRestartsTheCycle) {
    power();
    hold(RADIO_HEIGHT, 301);
    run(50);
    hold(RADIO_HEIGHT, 300);
    // 120 draws are longer than a whole cycle, so a pattern still running would light up in here.
    for (int i = 0; i < 120; ++i) {
        run();
        ASSERT_TRUE(element(transp, reply_light).hidden()) << "frame " << i;
    }
    hold(RADIO_HEIGHT, 1000);
    // A cycle resumed at phase 50 would be at 54 now, which is dark, so a lit fourth draw shows
    // that the count began again at 1.
    run(4);
    EXPECT_TRUE(element(transp, reply_light).shown()) << "phases 1 to 4";
    run();
    EXPECT_TRUE(element(transp, reply_light).hidden()) << "phase 5";
}

TEST_F(Transponder, TestButtonLightsTheReplyLightWhilePowered) {
    power();
    // Height 0 keeps the pattern dark, so any light in this test comes from the button.
    hold(RADIO_HEIGHT, 0);
    run();
    at(test_button);
    run();
    EXPECT_EQ(icon(test_icon), 1);
    EXPECT_TRUE(element(transp, reply_light).shown());
    shared().bus_1_volts = 22;
    run();
    EXPECT_TRUE(element(transp, reply_light).hidden()) << "dead buses";
    power();
    at(test_button);
    run();
    EXPECT_EQ(icon(test_icon), 0);
    EXPECT_TRUE(element(transp, reply_light).hidden());
}

TEST_F(Transponder, ReplyLightIgnoresModeSwitchesAndCode) {
    power();
    hold(RADIO_HEIGHT, 2000);
    run();  // phase 1
    at(mode_up);
    at(atc_tr);
    at(units_up);
    // Phase 4 is the last lit one of its range. Had one of the three clicks moved the phase on,
    // this would read phase 5 and be dark.
    run(3);  // phases 2 to 4
    EXPECT_TRUE(element(transp, reply_light).shown());
}

// ---------------------------------------------------------------- switches

TEST_F(Transponder, StartsOffOnTheGroundAndStandbyWithAltitudeReportingInTheAir) {
    run();
    EXPECT_EQ(icon(mode_icon), 0);
    EXPECT_EQ(icon(alt_rptg_icon), 0);
}

TEST_F(Transponder, InstalledInTheAirStartsInStandbyReportingAltitude) {
    set(ON_GROUND, 0);
    // ON_GROUND is cleared before the first draw, and both switches begin one step up from where
    // the previous test finds them.
    run();
    EXPECT_EQ(icon(mode_icon), 1);
    EXPECT_EQ(icon(alt_rptg_icon), 1);
    EXPECT_EQ(icon(abcd_icon), 0);
}

struct SwitchCase {
    const char* name;
    At down, up;
    uint32_t icon;
    int last;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TransponderSwitch : public Transponder, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TransponderSwitch, StepsOneAClickBetweenItsStops) {
    const SwitchCase& c = GetParam();
    run();
    at(c.down);
    run();
    EXPECT_EQ(icon(c.icon), 0) << "stays at 0";
    // One click more than there are steps tests the upper stop: with last at 3 the icon reads 1,
    // 2, 3, 3.
    for (int p = 1; p <= c.last + 1; ++p) {
        at(c.up);
        run();
        EXPECT_EQ(icon(c.icon), std::min(p, c.last));
    }
    at(c.down);
    run();
    EXPECT_EQ(icon(c.icon), c.last - 1);
    // Clicks on the switches must not reach the code knobs as well.
    EXPECT_EQ(count_sent(KEY_XPNDR_1_INC) + count_sent(KEY_XPNDR_1000_DEC), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, TransponderSwitch,
                         ::testing::Values(SwitchCase{"mode", mode_down, mode_up, mode_icon, 3},
                                           SwitchCase{"abcd", abcd_down, abcd_up, abcd_icon, 3},
                                           SwitchCase{"alt_rptg", alt_rptg_down, alt_rptg_up, alt_rptg_icon, 2}),
                         case_name::row_name);

TEST_F(Transponder, AtcTrToggles) {
    run();
    at(atc_tr);
    run();
    EXPECT_EQ(icon(atc_tr_icon), 1);
    at(atc_tr);
    run();
    EXPECT_EQ(icon(atc_tr_icon), 0);
}

class RadioSounds : public fixture::PanelTest {
protected:
    // Declared ahead of the gauges, so the sound folder exists before they are placed.
    sound_files::Folder sounds{{vexal::rotary_click}};
    size_t transp = place("transp");
    size_t hf = place("hf");
};

TEST_F(RadioSounds, TransponderAndHfLoadTheRotaryClickAndNeverPlayIt) {
    start();
    EXPECT_EQ(vexal::sounds[vexal::rotary_click].loaded, 1);
    for (At a : {units_up, mode_up, atc_tr, test_button}) click(transp, a);
    click(hf, 60, 20);
    click(hf, 60, 100);
    run(3);
    EXPECT_EQ(sound_files::starts(vexal::rotary_click), 0);
}

}  // namespace
