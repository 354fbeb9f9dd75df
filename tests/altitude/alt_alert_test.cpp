/*
 * Flies a simulated panel past a selected altitude and checks the alert lamp, the tone count and
 * the controller's selection and baro drums. AlertPanel holds the shared steps: placing the two
 * gauges, clicking knobs, reading drums as text and flying to an altitude. AltAlert adds a powered
 * start at 10000 feet with the lamp placed first. Clicks and altitude changes reach the elements
 * on the next frame, so a test clicks or sets, runs, then checks. Placement order matters, because
 * the lamp supplies the starting selection and setting that the controller shows.
 */
#include <string>

#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"
#include "vexal/frame/lamps.h"

namespace {

// Lamp elements.
constexpr uint32_t dim_lamp = 1, bright_lamp = 2;
// Controller elements.
constexpr uint32_t lit_face = 1;
// Highest digit first, so reading the drums in order spells the number in hundreds: 11000 feet
// reads 110. The lit indices are a second set for the lighted face; selection() and baro() read
// the first set.
constexpr uint32_t altitude_drums[] = {2, 3, 4}, lit_altitude_drums[] = {5, 6, 7};
constexpr uint32_t baro_drums[] = {8, 9, 10, 11}, lit_baro_drums[] = {12, 13, 14, 15};

using fixture::At;
// Click points on the controller. For both knobs the smaller x lowers the value and the larger x
// raises it.
constexpr At altitude_down{125, 40}, altitude_up{145, 40}, baro_down{8, 40}, baro_up{25, 40};

// Sets no power, altitude or placement itself, so a test built directly on it must do so before
// its first frame.
class AlertPanel : public fixture::PanelTest {
protected:
    sound_files::Folder sounds{{vexal::alt_alert}};
    // Indices returned by place(). They stay 0 until assigned, so the lamp helpers have no meaning
    // in a test that places the controller alone.
    size_t lamp = 0, controller = 0;

    // In this order the controller shows the starting selection and setting from the first frame;
    // in the other it shows zeros until a knob turns.
    void place_lamp_first() {
        lamp = place("alt_alert");
        controller = place("alt_alert_cont");
    }
    void place_controller_first() {
        controller = place("alt_alert_cont");
        lamp = place("alt_alert");
    }
    void knob(At a, host::MouseButton b = host::MouseButton::left) { click(controller, a, b); }
    // The selection from its lowest, 500 feet, by whole thousands and hundreds.
    void select(int feet) {
        // A hundred steps of 1000 cover the whole range, so any earlier selection ends at the 500
        // stop. For 11000, ten right clicks then give 10500 and five left clicks the rest. No
        // frame runs here, so the drums are still old on return.
        for (int i = 0; i < 100; ++i) knob(altitude_down, host::MouseButton::right);
        int at = 500;
        for (; at + 1000 <= feet; at += 1000) knob(altitude_up, host::MouseButton::right);
        for (; at < feet; at += 100) knob(altitude_up);
    }
    std::string drums(std::initializer_list<uint32_t> indices) {
        std::string s;
        // The cast drops the fraction, so a drum caught between two digits would read as the lower
        // one.
        for (uint32_t i : indices) s += static_cast<char>('0' + static_cast<int>(element(controller, i).moving_value_y()));
        return s;
    }
    std::string selection() { return drums({altitude_drums[0], altitude_drums[1], altitude_drums[2]}); }
    std::string baro() { return drums({baro_drums[0], baro_drums[1], baro_drums[2], baro_drums[3]}); }
    bool dim() { return element(lamp, dim_lamp).shown(); }
    bool bright() { return element(lamp, bright_lamp).shown(); }
    bool lit() { return dim() || bright(); }
    // A running total, so expected counts include the tones of earlier entries in the same test.
    int tones() { return sound_files::starts(vexal::alt_alert); }
    void fly(double feet) {
        set(ALTITUDE, feet);
        // One frame at the new altitude: the feet in between are skipped, so a jump across a band
        // does not enter it.
        run();
    }
};

// Powered, at 10000 feet with a whole-millibar setting (the starting
// correction is then 0).
class AltAlert : public AlertPanel {
protected:
    AltAlert() {
        set(KOHLSMAN_SETTING_MB, 1013);
        set(ALTITUDE, 10000);
        shared().bus_1_volts = 26;
        place_lamp_first();
    }
    // Selects `feet`, then flies far from it with the sound on, the first
    // frame's random selection left behind.
    void begin(int feet) {
        // Has to come before the knob clicks, since this frame makes the random selection. It may
        // already lie in the band: at 10000 feet a selection of 10400 to 10800 does.
        run();
        select(feet);
        // With the sound still off and the altitude far below the selection, the tone count starts
        // at 0 and the next entry is a fresh one.
        fly(0);
        shared().sound_enabled = 1;
    }
};

using AltAlertStart = AlertPanel;

// The lamp is lit strictly between 300 and 900 feet from the selection, above or below it. With
// 11000 selected, 10100 is exactly 900 away and dark, while 10101 is 899 away and lit.
TEST_F(AltAlert, WindowsOnTheWayUpAndDownWithOneToneEach) {
    begin(11000);
    struct Case {
        double feet;
        bool lit;
        int tones;
    };
    const Case climb[] = {
        {10000, false, 0}, {10100, false, 0}, {10101, true, 1}, {10400, true, 1}, {10699, true, 1},
        {10700, false, 1}, {11000, false, 1}, {11300, false, 1}, {11301, true, 2}, {11899, true, 2},
        {11900, false, 2}, {12500, false, 2},
    };
    for (const Case& c : climb) {
        fly(c.feet);
        EXPECT_EQ(lit(), c.lit) << "climbing through " << c.feet;
        EXPECT_EQ(tones(), c.tones) << "climbing through " << c.feet;
    }
    // Continues from 12500 feet with the climb's two tones counted. Going from 11300 to 10699
    // crosses the selection in one frame and still counts as a new entry.
    const Case descent[] = {
        {11899, true, 3}, {11500, true, 3}, {11300, false, 3}, {10699, true, 4}, {10101, true, 4}, {10000, false, 4},
    };
    for (const Case& c : descent) {
        fly(c.feet);
        EXPECT_EQ(lit(), c.lit) << "descending through " << c.feet;
        EXPECT_EQ(tones(), c.tones) << "descending through " << c.feet;
    }
}

TEST_F(AltAlert, LampFollowsTheAnnunciatorSwitch) {
    begin(11000);
    fly(10500);
    struct Case {
        uint8_t brightness;
        int test;
        double feet;
        bool dim, bright;
    };
    // The order of the rows matters: TEST in the band keeps whichever lamp the row before left on,
    // dim in the third row and bright in the fifth.
    const Case cases[] = {
        {vexal::brightness_bright, 0, 10500, false, true}, {vexal::brightness_dim, 0, 10500, true, false},
        {vexal::brightness_test, 1, 10500, true, false},  // in the band at TEST the lamp keeps its state
        {vexal::brightness_bright, 0, 10500, false, true}, {vexal::brightness_test, 1, 10500, false, true},
        {vexal::brightness_test, 1, 10000, false, true},  // outside the band the test lights it bright
        {vexal::brightness_test, 0, 10000, false, false}, {vexal::brightness_dim, 0, 10000, false, false},
    };
    for (const Case& c : cases) {
        shared().annun_brightness = c.brightness;
        shared().annun_test = c.test;
        fly(c.feet);
        // The braces turn the uint8_t into an int, which would otherwise be printed as a
        // character.
        EXPECT_EQ(dim(), c.dim) << int{c.brightness} << " " << c.test << " " << c.feet;
        EXPECT_EQ(bright(), c.bright) << int{c.brightness} << " " << c.test << " " << c.feet;
    }
}

TEST_F(AltAlert, UnpoweredLampStaysDarkAndTheToneWaitsForPower) {
    begin(11000);
    shared().bus_1_volts = 0;
    shared().annun_brightness = vexal::brightness_test;
    shared().annun_test = 1;
    fly(10500);
    EXPECT_FALSE(lit());
    shared().annun_brightness = vexal::brightness_bright;
    fly(10500);
    EXPECT_FALSE(lit());
    EXPECT_EQ(tones(), 0);
    // The second bus alone is enough. The tone comes now, two frames after the band was reached,
    // because unpowered frames do not use up the entry.
    shared().bus_2_volts = 26;
    fly(10500);
    EXPECT_TRUE(bright());
    EXPECT_EQ(tones(), 1);
}

TEST_F(AltAlert, NoToneWhenSoundIsOff) {
    begin(11000);
    shared().sound_enabled = 0;
    fly(10500);
    EXPECT_TRUE(lit());
    EXPECT_EQ(tones(), 0);
    shared().sound_enabled = 1;
    // Still in the band, 400 feet below the selection. Unlike a loss of power, the sound being off
    // uses up the entry.
    fly(10600);
    EXPECT_EQ(tones(), 0) << "the tone belongs to the first frame in the band only";
}

TEST_F(AltAlert, StartingSelectionLiesWithin4900FeetAbove) {
    run();
    // The drums show hundreds of feet, so 123 means 12300.
    const int selected = std::stoi(selection()) * 100;
    EXPECT_GE(selected, 10000);
    EXPECT_LE(selected, 14900);
    EXPECT_EQ(baro(), "1013");
}

// Even 4900 feet above -10000 is below the 500 stop, so the random start has just one possible
// result here.
TEST_F(AltAlertStart, BelowSeaLevelSelects500) {
    set(ALTITUDE, -10000);
    place_lamp_first();
    run();
    EXPECT_EQ(selection(), "005");
}

TEST_F(AltAlertStart, ControllerBeforeTheLampShowsZerosUntilAKnobTurns) {
    set(ALTITUDE, 20000);
    place_controller_first();
    // Several frames, to show that the zeros are not merely a delay of one frame.
    run(3);
    EXPECT_EQ(selection(), "000");
    EXPECT_EQ(baro(), "0000");
    // The click acts on the stored selection, not on the zeros shown: 20000 to 24900 plus 100
    // gives the range below.
    knob(altitude_up);
    run();
    const int selected = std::stoi(selection()) * 100;
    EXPECT_GE(selected, 20100);
    EXPECT_LE(selected, 25000);
    knob(baro_up);
    run();
    EXPECT_EQ(baro(), "1014");
}

// Without the lamp nothing sets the selection or the setting: both start at 0,
// and each knob direction has only its own stop.
TEST_F(AltAlertStart, ControllerAloneCountsUpFromZero) {
    using host::MouseButton;
    controller = place("alt_alert_cont");
    run();
    struct Step {
        At knob;
        MouseButton button;
        const char* selection;
        const char* baro;
    };
    // Going up does not enforce the lower stop, so 100 feet can be shown. Going down does: 1000 -
    // 1000 is raised to 500, and 11 - 10 or less to 913, as 11 - 1 = 10 is in the last row.
    const Step steps[] = {
        {altitude_up, MouseButton::left, "001", "0000"},   {altitude_up, MouseButton::right, "011", "0000"},
        {altitude_down, MouseButton::left, "010", "0000"}, {altitude_down, MouseButton::right, "005", "0000"},
        {baro_up, MouseButton::left, "005", "0001"},       {baro_up, MouseButton::right, "005", "0011"},
        {baro_down, MouseButton::left, "005", "0913"},
    };
    for (const Step& s : steps) {
        knob(s.knob, s.button);
        run();
        EXPECT_EQ(selection(), s.selection);
        EXPECT_EQ(baro(), s.baro);
    }
}

// The clamp at the start already produces a correction, with no knob turned.
TEST_F(AltAlertStart, StartingBaroSettingIsClampedAndCorrects) {
    set(KOHLSMAN_SETTING_MB, 900);
    set(ALTITUDE, 3000);
    shared().bus_1_volts = 26;
    place_lamp_first();
    run();
    EXPECT_EQ(baro(), "0913");
    // 3000 selected, corrected by (913 - 900) x 34 = 442: 900 feet below 3442 is outside.
    select(3000);
    fly(2542);
    EXPECT_FALSE(lit());
    fly(2543);
    EXPECT_TRUE(bright());
}

TEST_F(AltAlert, SelectionKnobStepsAndLimits) {
    using host::MouseButton;
    run();
    select(500);
    struct Step {
        At knob;
        MouseButton button;
        const char* shown;
    };
    const Step steps[] = {
        {altitude_down, MouseButton::left, "005"},  {altitude_down, MouseButton::right, "005"},
        {altitude_up, MouseButton::left, "006"},    {altitude_down, MouseButton::right, "005"},
        {altitude_up, MouseButton::right, "015"},   {altitude_down, MouseButton::right, "005"},
        {altitude_up, MouseButton::right, "015"},   {altitude_up, MouseButton::left, "016"},
        {altitude_down, MouseButton::right, "006"}, {altitude_down, MouseButton::left, "005"},
    };
    for (const Step& s : steps) {
        knob(s.knob, s.button);
        run();
        EXPECT_EQ(selection(), s.shown);
    }
    // More clicks than the range needs: 94500 + 1000 would be 95500 and is held at 95200.
    for (int i = 0; i < 100; ++i) knob(altitude_up, MouseButton::right);
    run();
    EXPECT_EQ(selection(), "952");
    knob(altitude_up);
    knob(altitude_down);
    knob(altitude_up, MouseButton::right);
    run();
    EXPECT_EQ(selection(), "952") << "from 95101 up it stays 95200";
    knob(altitude_down, MouseButton::right);
    knob(altitude_up, MouseButton::right);
    run();
    EXPECT_EQ(selection(), "952") << "from 94201 up a thousand gives 95200";
}

TEST_F(AltAlert, BaroKnobStepsAndLimits) {
    using host::MouseButton;
    run();
    struct Step {
        At knob;
        MouseButton button;
        int times;
        const char* shown;
    };
    // Left steps 1 and right steps 10, held within 913 to 1054. A step that would pass a stop
    // lands on it: 1053 + 10 gives 1054, and 923 - 10 gives 913 exactly.
    const Step steps[] = {
        {baro_up, MouseButton::left, 1, "1014"},    {baro_up, MouseButton::right, 3, "1044"},
        {baro_up, MouseButton::right, 1, "1054"},   {baro_up, MouseButton::left, 1, "1054"},
        {baro_down, MouseButton::left, 1, "1053"},  {baro_up, MouseButton::right, 1, "1054"},
        {baro_down, MouseButton::right, 13, "0924"}, {baro_down, MouseButton::right, 1, "0914"},
        {baro_down, MouseButton::left, 1, "0913"},  {baro_down, MouseButton::left, 1, "0913"},
        {baro_up, MouseButton::left, 10, "0923"},   {baro_down, MouseButton::right, 1, "0913"},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i) knob(s.knob, s.button);
        run();
        EXPECT_EQ(baro(), s.shown);
    }
}

TEST_F(AltAlert, CallsOtherThanSingleClicksDoNothing) {
    run();
    const std::string selected = selection(), setting = baro();
    MOUSERECT* areas = host.placements[controller].header->mouse_rect;
    PIXPOINT at{5, 5};
    // Calls the mouse functions directly, with flags a plain click does not produce. The combined
    // value shows that finding the single-click bit set is not enough to act.
    for (int area = 1; area <= 4; ++area)
        for (uint32_t flags : {MOUSE_DOWN_REPEAT, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, MOUSE_RIGHTRELEASE})
            areas[area].mouse_function(&at, flags);
    run();
    EXPECT_EQ(selection(), selected);
    EXPECT_EQ(baro(), setting);
}

TEST_F(AltAlert, BaroCorrectionMovesTheWindowsOnlyWhenTheKnobTurns) {
    begin(11000);
    set(KOHLSMAN_SETTING_MB, 1013.25);
    // The correction still 0: 900 feet below is outside.
    fly(10100);
    EXPECT_FALSE(lit());
    // 1014 against 1013.25: (0.75 x 34) = 25 feet higher.
    knob(baro_up);
    fly(10125);
    EXPECT_FALSE(lit()) << "900 feet below 11025";
    fly(10126);
    EXPECT_TRUE(lit());
    fly(10724);
    EXPECT_TRUE(lit());
    // Shows that 25.5 was cut to 25: with the half foot kept, the upper edge would be 10725.5 and
    // 10725 would still be lit.
    fly(10725);
    EXPECT_FALSE(lit());
    // Back to 1013: -0.25 x 34 = -8.5, truncated toward zero to -8.
    knob(baro_down);
    // Dark only with -8, which puts the edge at 10992 - 900 = 10092. Rounding down to -9 would
    // light the lamp here.
    fly(10092);
    EXPECT_FALSE(lit());
    fly(10093);
    EXPECT_TRUE(lit());
}

TEST_F(AltAlert, ControllerLighting) {
    struct Case {
        uint8_t bus_1, bus_2;
        int unlit, main_lights;
        bool lit;
    };
    // Either bus at 26 lights the face, but 22 on both does not. The last two rows have full power
    // and fail on one switch each.
    const Case cases[] = {
        {26, 0, 0, 1, true}, {0, 26, 0, 1, true}, {0, 0, 0, 1, false}, {22, 22, 0, 1, false},
        {26, 26, 1, 1, false}, {26, 26, 0, 0, false},
    };
    for (const Case& c : cases) {
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_unlit = c.unlit;
        shared().panel_lights_main = c.main_lights;
        run();
        EXPECT_EQ(element(controller, lit_face).shown(), c.lit);
        for (uint32_t i : lit_altitude_drums) EXPECT_EQ(element(controller, i).shown(), c.lit) << i;
        for (uint32_t i : lit_baro_drums) EXPECT_EQ(element(controller, i).shown(), c.lit) << i;
        // The plain drums are the exact opposite of the lit ones, so the two sets are never shown
        // together.
        for (uint32_t i : altitude_drums) EXPECT_EQ(element(controller, i).shown(), !c.lit) << i;
        for (uint32_t i : baro_drums) EXPECT_EQ(element(controller, i).shown(), !c.lit) << i;
    }
}

TEST_F(AltAlert, LampsAreNotDrawnDuringAnElectricalPanelFailure) {
    begin(11000);
    fly(10500);
    ASSERT_TRUE(element(lamp, bright_lamp).drawn());
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run();
    // The lamp's own state is unchanged by the failure; just the drawing stops, and element 0 is
    // still drawn.
    EXPECT_TRUE(element(lamp, bright_lamp).shown());
    EXPECT_FALSE(element(lamp, bright_lamp).drawn());
    EXPECT_TRUE(element(lamp, 0).drawn());
}

}  // namespace
