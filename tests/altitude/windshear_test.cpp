/*
 * Steps the wind between frames and checks the caution and warning lamps and the tone of the
 * "windshear" gauge. The gauge works in a cycle of 12 frames, samples the wind at frames 1 and 10
 * and compares the two samples. A difference above 3 lights the caution, one above 5 the warning
 * and its tone as well. Many tests therefore call settle() first, so that both samples agree and
 * the frame of the next sample is known.
 */
#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"
#include "vexal/frame/lamps.h"

namespace {

constexpr uint32_t caution_dim = 1, caution_bright = 2, warning_dim = 3, warning_bright = 4;

class Windshear : public fixture::PanelTest {
protected:
    // Airborne at 100 m in calm air with the sound on, so that a change of wind is all a test
    // needs to trigger the lamps.
    Windshear() {
        set(ON_GROUND, 0);
        set(RADIO_HEIGHT, 100);
        set(AMBIENT_WIND_VELOCITY, 0);
        shared().sound_enabled = 1;
    }

    // Members are built in order of declaration, so the sound folder is there before the gauge is
    // placed and outlives it.
    sound_files::Folder sounds{{vexal::windshear}};
    size_t gauge = place("windshear");

    bool shown(uint32_t i) { return element(gauge, i).shown(); }
    bool caution() { return shown(caution_bright); }
    bool warning() { return shown(warning_bright); }
    int tones() { return sound_files::starts(vexal::windshear); }
    // Runs one whole sampling cycle with a steady wind: the cycle stands at 0 after it.
    void settle() { run(12); }
};

TEST_F(Windshear, ChangeBetweenTheSamplesLightsTheLamps) {
    struct Case {
        const char* name;
        double change;
        bool caution, warning;
    };
    // Both limits are strict and work on the size of the change: 3 and -3 light nothing, 5 stays a
    // caution, and -6 warns just as a rise would.
    const Case cases[] = {
        {"exactly 3: nothing", 3, false, false},       {"3.5: caution", 3.5, true, false},
        {"exactly 5: caution only", 5, true, false}, {"5.5: both", 5.5, true, true},
        {"a drop of 6: both", -6, true, true},         {"a drop of 3: nothing", -3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = tones();
        settle();
        ASSERT_FALSE(caution());
        set(AMBIENT_WIND_VELOCITY, c.change);  // taken by the next frame, cycle frame 1
        run();
        EXPECT_EQ(caution(), c.caution);
        EXPECT_EQ(warning(), c.warning);
        EXPECT_EQ(tones() - before, c.warning ? 1 : 0);
        // Back to calm, long enough for both runs to end, and back at cycle frame 0.
        set(AMBIENT_WIND_VELOCITY, 0);
        // With the trigger frame this makes 204 frames, 17 whole cycles of 12, so the settle() of
        // the next case starts at cycle frame 0 again.
        run(203);
        ASSERT_FALSE(caution());
        ASSERT_FALSE(warning());
        EXPECT_EQ(tones() - before, c.warning ? 1 : 0) << "one tone per trigger";
    }
}

TEST_F(Windshear, WarningRunsEightyFramesAndCautionOneHundredSixty) {
    settle();
    set(AMBIENT_WIND_VELOCITY, 10);
    run();  // trigger
    // Both counts start at 1 for the trigger frame, which has already run. The wind then stays at
    // 10, so later samples agree and can't start a second run.
    int warning_frames = 1, caution_frames = 1;
    for (int i = 0; i < 300; ++i) {
        run();
        warning_frames += warning();
        caution_frames += caution();
    }
    // The frame counts run from 1 after the trigger and the lamps go out when they reach their idle values.
    EXPECT_EQ(warning_frames, 79);
    EXPECT_EQ(caution_frames, 159);
    EXPECT_EQ(tones(), 1);
}

TEST_F(Windshear, StepBetweenTheSamplesShowsForThreeOrNineFramesAndTriggersOnce) {
    settle();
    run();  // cycle frame 1: first sample taken
    set(AMBIENT_WIND_VELOCITY, 8);
    run(8);  // cycle frames 2 to 9: no sample
    EXPECT_FALSE(caution());
    // The first sample is still 0 and this one is 8, over both limits.
    run();  // frame 10: second sample; the difference lasts until the next frame 1
    EXPECT_TRUE(warning());
    EXPECT_EQ(tones(), 1);
    run(200);
    EXPECT_EQ(tones(), 1);
    EXPECT_FALSE(caution());
}

TEST_F(Windshear, NothingOnTheGroundOrHigh) {
    struct Case {
        const char* name;
        double on_ground, radio_height;
    };
    const Case cases[] = {{"on the ground", 1, 100}, {"at 500 m", 0, 500}, {"above", 0, 2000}};
    for (const Case& c : cases) {
        set(ON_GROUND, c.on_ground);
        set(RADIO_HEIGHT, c.radio_height);
        // Both samples take the wind left by the case before, so the step of 20 that follows is
        // the only difference.
        settle();
        set(AMBIENT_WIND_VELOCITY, var(AMBIENT_WIND_VELOCITY) + 20);
        // Twelve frames take in both sampling points, so neither can miss the step. The case at
        // 500 shows that the limit itself is already too high.
        run(12);
        EXPECT_FALSE(caution()) << c.name;
        EXPECT_FALSE(warning()) << c.name;
    }
    EXPECT_EQ(tones(), 0);
}

TEST_F(Windshear, GroundProximityTestSoundsAtTwoHundredAndLightsUntilTwoHundredFifty) {
    settle();
    for (uint16_t held = 190; held <= 260; ++held) {
        // The test plays the part of the held button and writes the count before each frame. The
        // tone starts at 200, one frame before the lamps, which show from 201 to 249.
        shared().gpws_test_frames = held;
        run();
        const bool window = held > 200 && held < 250;
        EXPECT_EQ(caution(), window) << held;
        EXPECT_EQ(warning(), window) << held;
        EXPECT_EQ(tones(), held >= 200 ? 1 : 0) << held;
    }
}

TEST_F(Windshear, AnnunciatorSwitch) {
    settle();
    set(AMBIENT_WIND_VELOCITY, 10);
    run();
    struct Case {
        uint8_t brightness;
        int test;
        bool caution_dim, caution_bright, warning_dim, warning_bright;
    };
    // The order matters, because the dim lamps keep their state at TEST. With the test off they
    // still show after DIM but stay dark after BRIGHT, while the bright ones are dark both times.
    // The five frames fit well inside the 79 of the warning.
    const Case cases[] = {
        {vexal::brightness_dim, 0, true, false, true, false},
        {vexal::brightness_test, 1, true, true, true, true},    // the dim lamps keep their state
        {vexal::brightness_test, 0, true, false, true, false},
        {vexal::brightness_bright, 0, false, true, false, true},
        {vexal::brightness_test, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        shared().annun_brightness = c.brightness;
        shared().annun_test = c.test;
        run();
        EXPECT_EQ(shown(caution_dim), c.caution_dim) << int{c.brightness} << c.test;
        EXPECT_EQ(shown(caution_bright), c.caution_bright) << int{c.brightness} << c.test;
        EXPECT_EQ(shown(warning_dim), c.warning_dim) << int{c.brightness} << c.test;
        EXPECT_EQ(shown(warning_bright), c.warning_bright) << int{c.brightness} << c.test;
    }
    // At TEST with the test on, both bright lamps show whatever the wind does.
    set(AMBIENT_WIND_VELOCITY, 0);
    // Longer than the 159 frames of the caution, so only the lamp test can light the lamps
    // afterwards.
    run(300);
    shared().annun_brightness = vexal::brightness_test;
    shared().annun_test = 1;
    run();
    EXPECT_TRUE(caution());
    EXPECT_TRUE(warning());
}

TEST_F(Windshear, NoToneWhenSoundIsOff) {
    shared().sound_enabled = 0;
    settle();
    set(AMBIENT_WIND_VELOCITY, 10);
    run();
    // The lit lamp proves that the trigger came, so the missing tone is down to the sound setting.
    EXPECT_TRUE(warning());
    EXPECT_EQ(tones(), 0);
}

TEST_F(Windshear, LampsAreNotDrawnDuringAnElectricalPanelFailure) {
    settle();
    set(AMBIENT_WIND_VELOCITY, 10);
    run();
    ASSERT_TRUE(element(gauge, warning_bright).drawn());
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run();
    // The failure leaves the lamp's state alone and only stops the drawing, so shown() and drawn()
    // differ here. Element 0 is still drawn.
    EXPECT_TRUE(warning());
    EXPECT_FALSE(element(gauge, warning_bright).drawn());
    EXPECT_FALSE(element(gauge, caution_bright).drawn());
    EXPECT_TRUE(element(gauge, 0).drawn());
}

}  // namespace
