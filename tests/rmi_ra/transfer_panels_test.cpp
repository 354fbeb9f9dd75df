// The instrument transfer panels, compass panels, marker lights, comparator
// strip and marker switch through the panel host.
#include <string>
#include <vector>

#include "tests/rmi_ra/rmi_ra_support.h"

namespace rmi_ra_test {
namespace {

// ---------------------------------------------------------------- gyro panels

class GyroPanels : public GaugeTest {
protected:
    // The default member initialisers place both panels while the fixture is being built, in
    // declaration order, so a test body finds them in the host before it calls start().
    size_t capt = place("capt_gyro");
    size_t fo = place("fo_gyro");
};

TEST_F(GyroPanels, Tables) {
    // The first number of a row is the index the other tests pass to element(): 2 to 5 are the
    // lever images, 6 the compass selector icon and 7 the AUX VG INOP flag. Renumbering the
    // elements means changing those tests as well.
    const ElementRow capt_rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 20672, {0, 0}, 0x1},      {1, ELEMENT_TYPE_STATIC_IMAGE, 20673, {0, 0}, 0x7},
        {2, ELEMENT_TYPE_STATIC_IMAGE, 20674, {28, 29}, 0x3},    {3, ELEMENT_TYPE_STATIC_IMAGE, 20675, {47, 26}, 0x3},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 20676, {156, 36}, 0x3},   {5, ELEMENT_TYPE_STATIC_IMAGE, 20677, {173, 34}, 0x3},
        {6, ELEMENT_TYPE_ICON, 20678, {142, 102}, 0x3},          {7, ELEMENT_TYPE_STATIC_IMAGE, 20681, {39, 101}, 0x3},
    };
    expect_elements(capt, capt_rows, 8);
    // Images 20643 and 20642 stand in the reverse order of their numbers. The order matters
    // because the switch test takes element 2 as the lever's first position and element 3 as its
    // second, and likewise 4 and 5.
    const ElementRow fo_rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 20640, {0, 0}, 0x1},    {1, ELEMENT_TYPE_STATIC_IMAGE, 20641, {0, 0}, 0x7},
        {2, ELEMENT_TYPE_STATIC_IMAGE, 20643, {50, 33}, 0x3},  {3, ELEMENT_TYPE_STATIC_IMAGE, 20642, {34, 33}, 0x3},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 20645, {164, 36}, 0x3}, {5, ELEMENT_TYPE_STATIC_IMAGE, 20644, {143, 37}, 0x3},
    };
    expect_elements(fo, fo_rows, 6);
    // The two compass areas meet without a gap: the down area starts at x 125 and is 53 wide, so
    // it ends at 178, where the up area begins.
    const MouseRow capt_areas[] = {
        {{15, 15, 77, 46}, CURSOR_HAND, MOUSE_LEFTSINGLE},
        {{138, 15, 77, 51}, CURSOR_HAND, MOUSE_LEFTSINGLE},
        {{125, 94, 53, 60}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE},
        {{178, 94, 53, 60}, CURSOR_UPARROW, MOUSE_LEFTSINGLE},
    };
    expect_mouse(capt, capt_areas, 4);
    const MouseRow fo_areas[] = {
        {{23, 15, 54, 40}, CURSOR_HAND, MOUSE_LEFTSINGLE},
        {{139, 15, 54, 40}, CURSOR_HAND, MOUSE_LEFTSINGLE},
    };
    expect_mouse(fo, fo_areas, 2);
}

// One two-position switch. The captain flag chooses the panel, and the point must lie inside that
// switch's mouse area: {170, 40} falls in the captain's second area, which covers x 138 to 215 and
// y 15 to 66.
struct TransferSwitchCase {
    const char* name;
    bool captain;
    At at;
    // A pointer to member lets one loop read four different switches out of the shared state,
    // through shared().*c.field.
    int32_t vexal::SharedState::*field;
    // Element indices of the lever images: the first is shown while the field is 0, the second
    // while it is 1.
    uint32_t first_lever, second_lever;
};

TEST_F(GyroPanels, EachTransferSwitchTogglesClicksAndTripsOnPowerLoss) {
    const TransferSwitchCase cases[] = {
        {"captain vertical gyro", true, {50, 40}, &vexal::SharedState::capt_gyro_switch_a, 2, 3},
        {"captain vhf nav", true, {170, 40}, &vexal::SharedState::capt_gyro_switch_b, 4, 5},
        {"first officer vertical gyro", false, {50, 30}, &vexal::SharedState::fo_gyro_switch_a, 2, 3},
        {"first officer vhf nav", false, {160, 30}, &vexal::SharedState::fo_gyro_switch_b, 4, 5},
    };
    // The panels only toggle their switches. The return to the first position on power loss comes
    // from the systems gauge, so this test has to place it too.
    place("systems");
    start();
    power();
    run(2);
    // With sound off, the click counted below shows that these switches do not look at the sound
    // setting.
    shared().sound_enabled = 0;
    for (const TransferSwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t gauge = c.captain ? capt : fo;
        // The count of starts runs on over the whole test, and each case adds three clicks, so a
        // case compares with its own baseline and not with zero.
        const int clicks = starts(vexal::toggle_light);
        click(gauge, c.at);
        run();
        EXPECT_EQ(shared().*c.field, 1);
        EXPECT_TRUE(element(gauge, c.second_lever).shown());
        EXPECT_TRUE(element(gauge, c.first_lever).hidden());
        EXPECT_EQ(starts(vexal::toggle_light), clicks + 1) << "clicks whatever sound_enabled holds";
        click(gauge, c.at);
        run();
        EXPECT_EQ(shared().*c.field, 0);
        EXPECT_TRUE(element(gauge, c.first_lever).shown());
        // This third click leaves the switch at 1. Without it the switch would already be at 0,
        // and the power loss below would prove nothing.
        click(gauge, c.at);
        run();
        // Power lost: the systems model returns the switch to its first position.
        shared().apu_rpm = 0;
        run(2);
        // Confirms that the bus really went dead, so the reset checked next has its intended
        // cause.
        EXPECT_EQ(shared().bus_1_volts, 0);
        EXPECT_EQ(shared().*c.field, 0);
        EXPECT_TRUE(element(gauge, c.first_lever).shown());
        EXPECT_TRUE(element(gauge, c.second_lever).hidden());
        // Bring the bus back for the next case, which expects its switch to answer a click.
        power();
        run(2);
    }
}

// The selector has positions 0 to 2 and loads at 1. The steps go up to 2, try to pass it, come
// down to 0, try to pass that, and return to 1.
TEST_F(GyroPanels, CompassSelectorStepsWithinItsStopsAndAlwaysClicks) {
    start();
    run();
    EXPECT_EQ(element(capt, 6).icon_state(), 1) << "NORMAL at load";
    // Both points lie in the captain's compass areas: x 150 is in the down area (125 to 178) and x
    // 200 in the up area (178 to 231).
    const At down{150, 120}, up{200, 120};
    const struct {
        At at;
        int expected;
    } steps[] = {{up, 2}, {up, 2}, {down, 1}, {down, 0}, {down, 0}, {up, 1}};
    int clicks = 0;
    for (const auto& s : steps) {
        click(capt, s.at);
        run();
        EXPECT_EQ(shared().compass_transfer, s.expected);
        EXPECT_EQ(element(capt, 6).icon_state(), s.expected);
        // The count rises on each of the six steps, including the two that push against a stop and
        // leave the position unchanged.
        EXPECT_EQ(starts(vexal::toggle_light), ++clicks);
    }
}

// The legends need three things together: at least one bus with enough voltage, panel_unlit at 0
// and the main panel lights on. The rows put the voltage limit between 22 and 23, and either bus
// will do: 0 and 23 light them, 22 and 22 do not. The last two rows have good voltage and fail one
// other condition each.
TEST_F(GyroPanels, LegendsLightWithPowerPanelLightingAndTheirSwitch) {
    struct Case {
        uint8_t bus_1, bus_2;
        int32_t unlit, lights;
        bool lit;
    } cases[] = {{26, 0, 0, 1, true}, {0, 23, 0, 1, true}, {22, 22, 0, 1, false}, {26, 26, 1, 1, false},
                 {26, 26, 0, 0, false}};
    start();
    for (const Case& c : cases) {
        // The systems gauge is not placed here, so the test sets the bus voltages itself.
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_unlit = c.unlit;
        shared().panel_lights_main = c.lights;
        run();
        EXPECT_EQ(element(capt, 1).shown(), c.lit);
        EXPECT_EQ(element(fo, 1).shown(), c.lit);
    }
}

TEST_F(GyroPanels, AuxVgInopUntilTheGyroIsUpToSpeed) {
    start();
    // 1099 and 1100 sit on either side of the limit. The final 5 checks that the flag comes back
    // when the gyro slows, so it follows the present speed and does not latch.
    for (uint32_t spin : {0u, 1099u, 1100u, 5u}) {
        shared().gyro_spin = spin;
        run();
        EXPECT_EQ(element(capt, 7).shown(), spin < 1100) << spin;
    }
}

// ---------------------------------------------------------------- compass panels

constexpr At mode_lever{85, 30};
// The two halves of the knob meet at x 150: 135 lies in the left area (129 to 150) and 160 in the
// right one (150 to 171).
constexpr At set_hdg_left{135, 30};
constexpr At set_hdg_right{160, 30};

class CompassPanels : public GaugeTest {
protected:
    size_t one = place("ovhd_compass_1");
    size_t two = place("ovhd_compass_2");

    // Runs the given number of frames and records the knob's icon state after each. The first
    // entry is the frame right after the click, so the length of the turned stretch can be read
    // off the result.
    std::vector<int> knob_over(size_t panel, int frames) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            run();
            seen.push_back(element(panel, 2).icon_state());
        }
        return seen;
    }
};

TEST_F(CompassPanels, Tables) {
    const ElementRow rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 20720, {0, 0}, 0x1},  {1, ELEMENT_TYPE_STATIC_IMAGE, 20721, {0, 0}, 0x7},
        {2, ELEMENT_TYPE_ICON, 20726, {129, 10}, 0x3},       {3, ELEMENT_TYPE_STATIC_IMAGE, 20725, {76, 32}, 0x3},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 20724, {75, 7}, 0x3}, {5, ELEMENT_TYPE_NEEDLE, 20722, {21, 33}, 0x82},
        {6, ELEMENT_TYPE_NEEDLE, 20723, {21, 33}, 0x86},
    };
    const MouseRow areas[] = {
        {{69, 7, 34, 52}, CURSOR_HAND, 0x20000000},
        {{129, 8, 21, 52}, CURSOR_DOWNARROW, 0xa0200000},
        {{150, 8, 21, 52}, CURSOR_UPARROW, 0xa0200000},
    };
    for (size_t panel : {one, two}) {
        expect_elements(panel, rows, 7);
        expect_mouse(panel, areas, 3);
    }
    // Both panels match the same tables, so equal contents cannot tell them apart. Differing
    // element pointers show that moving one panel's knob does not write into the other's records.
    EXPECT_NE(element(one, 2).element, element(two, 2).element) << "each panel has its own records";
}

struct SetHeadingCase {
    const char* name;
    At at;
    host::MouseButton button;
    // Icon state while the knob is turned. 2 is the rest position, 1 and 0 lie to its left, 3 and
    // 4 to its right, and the right button turns it one step further than the left.
    int position;
};

TEST_F(CompassPanels, SetHeadingKnobSpringsBackOnTheSixteenthFrame) {
    const SetHeadingCase cases[] = {
        {"left half, left click", set_hdg_left, host::MouseButton::left, 1},
        {"left half, right click", set_hdg_left, host::MouseButton::right, 0},
        {"right half, left click", set_hdg_right, host::MouseButton::left, 3},
        {"right half, right click", set_hdg_right, host::MouseButton::right, 4},
    };
    start();
    run();
    for (const SetHeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        click(one, c.at, c.button);
        // The knob shows its turned position for fifteen frames and rest on the sixteenth. For a
        // left click on the left half that is fifteen 1s and then a 2. Ending at rest also lets
        // the next case start from there.
        std::vector<int> expected(15, c.position);
        expected.push_back(2);
        EXPECT_EQ(knob_over(one, 16), expected);
        EXPECT_EQ(element(two, 2).icon_state(), 2) << "the other panel's knob stays";
    }
    EXPECT_TRUE(host.events.empty()) << "the knob sends nothing";
}

TEST_F(CompassPanels, ASecondClickStartsTheFifteenFramesAgain) {
    start();
    run();
    click(two, set_hdg_left, host::MouseButton::right);
    // Ten of the fifteen frames are used up before the second click. Were the count not started
    // again, the knob would spring back after five more frames instead of fifteen.
    run(10);
    click(two, set_hdg_left, host::MouseButton::right);
    std::vector<int> expected(15, 0);
    expected.push_back(2);
    EXPECT_EQ(knob_over(two, 16), expected);
    // Thirty frames are twice the spring-back time, so the knob can stay at 3 only if the held
    // button keeps renewing the count.
    press(two, set_hdg_right);
    EXPECT_EQ(knob_over(two, 30), std::vector<int>(30, 3)) << "held, it repeats and stays turned";
    release();
}

// Element 4 is the lever at load and element 3 the other position. Unlike the gyro switches, this
// lever moves silently while sound_enabled is 0, so two moves give one click.
TEST_F(CompassPanels, ModeLeverClicksOnlyWithSound) {
    start();
    run();
    EXPECT_TRUE(element(one, 4).shown()) << "DG at load";
    EXPECT_TRUE(element(one, 3).hidden());
    shared().sound_enabled = 0;
    click(one, mode_lever);
    run();
    EXPECT_TRUE(element(one, 3).shown());
    EXPECT_TRUE(element(one, 4).hidden());
    EXPECT_TRUE(element(two, 4).shown()) << "panel 2 keeps its own switch";
    EXPECT_EQ(starts(vexal::toggle_light), 0);
    shared().sound_enabled = 1;
    click(one, mode_lever);
    run();
    EXPECT_TRUE(element(one, 4).shown());
    EXPECT_EQ(starts(vexal::toggle_light), 1);
}

TEST_F(CompassPanels, LitPanelShowsItsLegendsAndBrightNeedle) {
    start();
    // Going off, on and off again checks the change in both directions, and leaves the panel unlit
    // for the angle check after the loop.
    for (bool lit : {false, true, false}) {
        shared().bus_2_volts = 26;
        shared().panel_lights_overhead = lit;
        run();
        EXPECT_EQ(element(one, 1).shown(), lit);
        EXPECT_EQ(element(one, 6).shown(), lit);
        EXPECT_EQ(element(one, 5).shown(), !lit);
        // Elements 5 and 6 are the dark and the bright needle at the same place. The value is read
        // from whichever one is shown.
        EXPECT_EQ(element(one, lit ? 6 : 5).needle_value(), 0);
    }
    EXPECT_NEAR(element(one, 5).needle_angle(), 270, 1e-9) << "at 0 the needle stands straight up";
}

// ---------------------------------------------------------------- marker lights

class MarkerLights : public GaugeTest {
protected:
    size_t omi = place("omi");

    // The lamps shown on each of the next frames: "A" or "B" outer, "M", "I" or "." for none.
    std::string lamps_over(int frames) {
        // A frame normally adds one character. Two lamps lit together would add two and make the
        // string longer than its pattern, so the comparison fails.
        std::string s;
        for (int i = 0; i < frames; ++i) {
            run();
            std::string f;
            if (element(omi, 1).shown()) f += "A";
            if (element(omi, 2).shown()) f += "B";
            if (element(omi, 3).shown()) f += "M";
            if (element(omi, 4).shown()) f += "I";
            s += f.empty() ? "." : f;
        }
        return s;
    }
};

// Each pattern runs past its own period to show the repeat: the outer marker repeats after 9
// frames (BBBA....A), the middle after 10 (M...M....M) and the inner after 4 (I..I).
TEST_F(MarkerLights, EachMarkerFlashesInItsPattern) {
    struct Case {
        double marker;
        const char* pattern;
    } cases[] = {
        {1, "BBBA....ABBBA....A"},
        {2, "M...M....MM...M..."},
        {3, "I..II..II."},
        {0, "....."},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        set(MARKER_BEACON_STATE, c.marker);
        // The length of the pattern sets how many frames are run, so a pattern can be changed
        // without touching a count.
        EXPECT_EQ(lamps_over(static_cast<int>(std::string(c.pattern).size())), c.pattern);
    }
}

TEST_F(MarkerLights, CountersKeepTheirPlaceBetweenMarkersAndReset) {
    start();
    set(MARKER_BEACON_STATE, 1);
    // Two frames use up the first two places of the outer pattern BBBA....A. The interruption by
    // the inner marker does not move it, so the next outer frames are places three to five,
    // \"BA.\".
    EXPECT_EQ(lamps_over(2), "BB");
    set(MARKER_BEACON_STATE, 3);
    EXPECT_EQ(lamps_over(1), "I");
    set(MARKER_BEACON_STATE, 1);
    EXPECT_EQ(lamps_over(3), "BA.") << "the outer counter goes on from where it was";
    set(MARKER_BEACON_STATE, 1.5);
    EXPECT_EQ(lamps_over(2), "..") << "another value changes nothing";
    set(MARKER_BEACON_STATE, 0);
    // The reset happens in a frame run with no marker. Five outer places have been used, so
    // without the reset the next frame would be the dark sixth place and not B.
    run();
    set(MARKER_BEACON_STATE, 1);
    EXPECT_EQ(lamps_over(1), "B") << "no marker resets the counters";
}

TEST_F(MarkerLights, ElectricalOrAvionicsFailureStopsTheLamps) {
    start();
    set(MARKER_BEACON_STATE, 3);
    run();
    // The lamp must be lit before the failures, or its absence afterwards would mean nothing.
    ASSERT_TRUE(element(omi, 4).drawn());
    for (uint32_t key : {20u, 21u}) {
        host.set_failure(key, true);
        // Four frames are one whole period of the inner pattern, so a lamp still flashing would be
        // back in a lit frame when it is checked.
        run(4);
        EXPECT_FALSE(element(omi, 4).drawn()) << key;
        host.set_failure(key, false);
    }
    run();
    // Checks element 0 because the inner lamp is dark in two frames of every four, so its absence
    // would not show whether drawing had resumed.
    EXPECT_TRUE(element(omi, 0).drawn());
}

// ---------------------------------------------------------------- comparator

class Comparator : public GaugeTest {
protected:
    size_t strip = place("comparator");

    // "off", "dim" or "bright" of a legend's two images.
    std::string legend(uint32_t first) {
        // The dim image has the index passed in and the bright one the index after it. \"both\" is
        // a result no test expects, so showing the two images together fails the comparison.
        const bool a = element(strip, first).shown(), b = element(strip, first + 1).shown();
        return a && b ? "both" : a ? "dim" : b ? "bright" : "off";
    }
    // Sets both receivers but runs no frame, so the strip sees the new tuning at the caller's next
    // run(). Frequencies are binary-coded decimal without the leading 1: 0x1090 is 110.90 MHz.
    void tune(int32_t nav1_ils, uint32_t nav1, int32_t nav2_ils, uint32_t nav2) {
        shared().nav1_is_ils = nav1_ils;
        shared().nav2_is_ils = nav2_ils;
        set(NAV1_FREQUENCY, nav1);
        set(NAV2_FREQUENCY, nav2);
    }
};

// The steps build on each other, so their order matters. An alert starts when both receivers are
// on a localizer with different frequencies below 762 m. An acknowledged alert survives nav 1
// alone leaving the localizer, and it ends when both leave, when the frequencies agree or at 762
// m. After it has ended, a new disagreement is bright again, so the acknowledgement does not carry
// over.
TEST_F(Comparator, GlideslopeAndLocalizerDisagreementAlertsUntilAcknowledgedOrCleared) {
    struct Step {
        const char* name;
        int32_t nav1_ils;
        uint32_t nav1;
        int32_t nav2_ils;
        uint32_t nav2;
        double height;
        bool acknowledge;
        const char* shown;
    } steps[] = {
        {"same localizer", 1, 0x1090, 1, 0x1090, 300, false, "off"},
        {"different localizers", 1, 0x1090, 1, 0x1110, 300, false, "bright"},
        {"acknowledged", 1, 0x1090, 1, 0x1110, 300, true, "dim"},
        {"nav 1 off the localizer stays", 0, 0x1140, 1, 0x1110, 300, false, "dim"},
        {"nav 2 leaves the localizer", 0, 0x1140, 0, 0x1140, 300, false, "off"},
        {"disagree again", 1, 0x1090, 1, 0x1110, 761, false, "bright"},
        {"above 762 m", 1, 0x1090, 1, 0x1110, 762, false, "off"},
        {"below again", 1, 0x1090, 1, 0x1110, 100, false, "bright"},
        {"frequencies agree", 1, 0x1110, 1, 0x1110, 100, false, "off"},
    };
    start();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        tune(s.nav1_ils, s.nav1, s.nav2_ils, s.nav2);
        set(RADIO_HEIGHT, s.height);
        // The click comes before the frame, after an earlier step has raised the alert, so this
        // step already shows it dimmed.
        if (s.acknowledge) click(strip, 90, 13);
        run();
        EXPECT_EQ(legend(7), s.shown);
        EXPECT_EQ(legend(9), s.shown);
        // The vertical gyro legend must stay out of a radio disagreement.
        EXPECT_EQ(legend(5), "off");
    }
}

// The alert covers frame counts 0 to 17 and ends at 18. One acknowledgement lasts for the rest of
// the test: it dims the legend at 10, and the legend is still dim at 17.
TEST_F(Comparator, VerticalGyroWhileTheAttitudeTestRuns) {
    start();
    shared().adi_test_frames = 0;
    run();
    EXPECT_EQ(legend(5), "bright");
    click(strip, 10, 10);
    shared().adi_test_frames = 10;
    run();
    EXPECT_EQ(legend(5), "dim");
    shared().adi_test_frames = 17;
    run();
    EXPECT_EQ(legend(5), "dim");
    shared().adi_test_frames = 18;
    run();
    EXPECT_EQ(legend(5), "off");
    for (uint32_t never : {1u, 3u}) EXPECT_EQ(legend(never), "off") << "MON PWR and DG never light";
}

TEST_F(Comparator, Tables) {
    // The legend images come in pairs at one position, 1 and 2, 3 and 4, up to 9 and 10. The tests
    // name a legend by the first of its pair.
    const ElementRow rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 8464, {0, 0}, 0x1},    {1, ELEMENT_TYPE_STATIC_IMAGE, 8465, {9, 4}, 0x6},
        {2, ELEMENT_TYPE_STATIC_IMAGE, 8466, {9, 4}, 0x6},    {3, ELEMENT_TYPE_STATIC_IMAGE, 8467, {32, 4}, 0x6},
        {4, ELEMENT_TYPE_STATIC_IMAGE, 8468, {32, 4}, 0x6},   {5, ELEMENT_TYPE_STATIC_IMAGE, 8469, {55, 4}, 0x6},
        {6, ELEMENT_TYPE_STATIC_IMAGE, 8470, {55, 4}, 0x6},   {7, ELEMENT_TYPE_STATIC_IMAGE, 8471, {98, 4}, 0x6},
        {8, ELEMENT_TYPE_STATIC_IMAGE, 8472, {98, 4}, 0x6},   {9, ELEMENT_TYPE_STATIC_IMAGE, 8473, {120, 4}, 0x6},
        {10, ELEMENT_TYPE_STATIC_IMAGE, 8474, {120, 4}, 0x6},
    };
    expect_elements(strip, rows, 11);
    // One area covers the whole strip, which is why clicks at (90, 13) and at (10, 10) both
    // acknowledge, whichever legend is lit.
    const MouseRow areas[] = {{{0, 0, 181, 26}, CURSOR_HAND, MOUSE_LEFTSINGLE}};
    expect_mouse(strip, areas, 1);
}

// ---------------------------------------------------------------- marker switch

TEST_F(GaugeTest, MarkerSwitchTogglesItsLeverAndAlwaysClicks) {
    // This test uses the base fixture directly, so it places its gauge itself, before start().
    const size_t gauge = place("marker_switch");
    const ElementRow rows[] = {
        {0, ELEMENT_TYPE_STATIC_IMAGE, 8480, {0, 0}, 0x4001},
        {1, ELEMENT_TYPE_STATIC_IMAGE, 8481, {124, 8}, 0x3},
        {2, ELEMENT_TYPE_STATIC_IMAGE, 8481, {124, 8}, 0x7},
    };
    expect_elements(gauge, rows, 3);
    const MouseRow areas[] = {{{115, 0, 32, 38}, CURSOR_HAND, MOUSE_LEFTSINGLE}};
    expect_mouse(gauge, areas, 1);
    start();
    shared().sound_enabled = 0;
    run();
    EXPECT_TRUE(element(gauge, 1).shown()) << "at 1 from load";
    // The lever is shown at load, so odd clicks hide it and even clicks show it. Element 2 has the
    // same image and position and stays hidden throughout.
    for (int click_count = 1; click_count <= 3; ++click_count) {
        click(gauge, 130, 20);
        run();
        EXPECT_EQ(element(gauge, 1).shown(), click_count % 2 == 0);
        EXPECT_TRUE(element(gauge, 2).hidden());
        // Sound is off, yet the count equals the number of clicks made so far.
        EXPECT_EQ(starts(vexal::toggle_light), click_count);
    }
}

}  // namespace
}  // namespace rmi_ra_test
