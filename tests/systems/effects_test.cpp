// The effects gauge: sound gating, ground-proximity lights and voices,
// callouts and the cockpit noises, through the panel host.
#include <vector>

#include "tests/systems/systems_support.h"

namespace systems_test {
namespace {

using vexal::Sound;
using vexal::shared;

// Vertical speed is in m/s x 256.
constexpr double descending = -500;
// Both rates are about 2 m/s, since 500 / 256 is 1.95. The warnings and callouts depend on the
// sign.
constexpr double climbing = 500;

// Element indices in the effects gauge, as passed to shown(). Each lamp has a separate dim and
// bright image.
enum : uint32_t { below_gs_dim = 1, below_gs_bright = 2, pull_up_dim = 3, pull_up_bright = 4 };

// Places the effects gauge and watches its two outputs, lamp images and sound starts. Tests feed
// it through simulator variables and through the shared state that other gauges would normally
// write.
class Effects : public SystemsTest {
protected:
    size_t gauge = 0;
    void place_effects(size_t window = 0) { gauge = place("effects", window); }
    bool shown(uint32_t index) { return element(gauge, index).shown(); }
    // Starts of `s` in the next `frames` frames.
    int starts_over(Sound s, int frames) {
        // The mark is taken before the frames run, so sounds that started earlier are not counted.
        const size_t from = sound_mark();
        run(frames);
        return starts(s, from);
    }
};

// ---------------------------------------------------------------- sound gating

TEST_F(Effects, SoundEnabledFollowsTheSimulatorSettings) {
    struct Case {
        const char* name;
        ::host::SimSettings settings;
        // sound_enabled needs both sound flags on and no mute. panel_unlit follows its own setting
        // and leaves sound alone.
        int32_t sound_enabled, panel_unlit;
    };
    const Case cases[] = {
        {"defaults", {}, 1, 0},
        {"sound off", {true, false, true, false, false}, 0, 0},
        {"cockpit sound off", {true, true, false, false, false}, 0, 0},
        {"muted", {true, true, true, true, false}, 0, 0},
        {"panel unlit", {true, true, true, false, true}, 1, 1},
    };
    place_effects();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::host::set_sim_settings(c.settings);
        run();
        EXPECT_EQ(shared().sound_enabled, c.sound_enabled);
        EXPECT_EQ(shared().panel_unlit, c.panel_unlit);
        EXPECT_EQ(playing(vexal::tone_400hz), c.sound_enabled == 1) << "the 400 Hz tone needs sound";
    }
}

TEST_F(Effects, WithoutTheInternalStateSoundsStayOffAndTheTrimReadsZero) {
    ::host::SimSettings absent;
    absent.present = false;
    ::host::set_sim_settings(absent);
    set(ELEVATOR_TRIM, 0.5);
    place_effects();
    start();
    // Counts starts as well as checking the flag, so a tone that began and stopped again within
    // these frames would be noticed.
    EXPECT_EQ(starts_over(vexal::tone_400hz, 5), 0);
    EXPECT_EQ(shared().sound_enabled, 0);
    EXPECT_EQ(shared().panel_unlit, 0);
    // The trim is 0.5, which would read 8192 with the state present, so zero shows that the gauge
    // reads a fallback.
    EXPECT_EQ(*shared().sim_elevator_trim_raw, 0);
}

TEST_F(Effects, BeforeItsWindowConnectsEveryInternalValueReadsZero) {
    // The gauge goes on a closed window, so frames run before its connection service has been
    // called.
    const size_t closed = add_window("closed", false);
    set(ELEVATOR_TRIM, 0.5);
    place_effects(closed);
    start();
    run(3);
    EXPECT_EQ(shared().sound_enabled, 0);
    EXPECT_EQ(*shared().sim_elevator_trim_raw, 0);

    host.set_window_open(closed, true);  // service 14 binds them
    run();
    EXPECT_EQ(shared().sound_enabled, 1);
    // 0.5 x 16384 = 8192: the pointer in the shared state now leads to the live value.
    EXPECT_EQ(*shared().sim_elevator_trim_raw, 8192);
}

TEST_F(Effects, FourHundredHertzToneStopsOnBatteryOffSoundOffAndPanelClose) {
    place_effects();
    start();
    run();
    EXPECT_TRUE(playing(vexal::tone_400hz));
    set(ELECTRICAL_MASTER_BATTERY, 0);
    // The tone must come back with the battery, so stopping it must not disable it for good.
    run();
    EXPECT_FALSE(playing(vexal::tone_400hz));
    set(ELECTRICAL_MASTER_BATTERY, 1);
    run();
    EXPECT_TRUE(playing(vexal::tone_400hz));

    ::host::SimSettings off;
    off.sound_on = false;
    ::host::set_sim_settings(off);
    run();
    EXPECT_FALSE(playing(vexal::tone_400hz));
    ::host::set_sim_settings({});
    run();
    ASSERT_TRUE(playing(vexal::tone_400hz));

    // No frame runs between the close and the check, so the tone has to stop in the close service
    // itself. A closed panel may get no further update in which to stop it.
    host.set_window_open(main_window, false);  // service 17
    EXPECT_FALSE(playing(vexal::tone_400hz));
}

// ---------------------------------------------------------------- ground proximity

TEST_F(Effects, PullUpBlinksAndCallsInModesAAndB) {
    struct Case {
        const char* name;
        double gear, height, vs;
        bool warning;
    };
    // The cases sit on the edges of the two modes. Mode A needs the gear not down and a height
    // below 305 m, so 304 warns and 305 does not. Mode B also works with the gear down, up to 762
    // m, but needs a sink rate beyond -5000, hence -5001.
    const Case cases[] = {
        {"mode A", 0, 200, -1000, true},
        {"mode A at the sink limit", 8000, 304, -5000, true},
        {"mode A climbing 50", 0, 200, 50, false},
        {"mode A at 305 m", 0, 305, -1000, false},
        {"mode A with the gear down", 16383, 200, -1000, false},
        {"mode B", 16383, 762, -5001, true},
        {"mode B at 763 m", 16383, 763, -6000, false},
    };
    place_effects();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(GEAR_HANDLE_POSITION, c.gear);
        set(RADIO_HEIGHT, c.height);
        set(VERTICAL_SPEED, c.vs);
        const size_t from = sound_mark();
        // A blink cycle is 41 frames long, so this loop passes through each count once, wherever
        // the cycle stands at the start.
        for (int f = 0; f < 41; ++f) {
            run();
            const uint16_t blink = shared().gpws_blink;
            // The lamp is lit twice a cycle, for counts 1 to 10 and 21 to 28. The count is read
            // after the frame, so it is the one the lamp was drawn with.
            const bool lit = c.warning && ((blink >= 1 && blink <= 10) || (blink >= 21 && blink <= 28));
            ASSERT_EQ(shown(pull_up_bright), lit) << "blink " << blink;
            ASSERT_FALSE(shown(pull_up_dim));
        }
        EXPECT_EQ(starts(vexal::pull_up, from), c.warning ? 1 : 0) << "one voice a blink cycle";
    }
}

TEST_F(Effects, PullUpShowsTheDimImageAtTheDimSetting) {
    place_effects();
    start();
    // Brightness 0 selects the dim image. The test above relies on a brightness that selects the
    // bright one.
    shared().annun_brightness = 0;
    set(GEAR_HANDLE_POSITION, 0);
    set(RADIO_HEIGHT, 100);
    set(VERTICAL_SPEED, descending);
    while (shared().gpws_blink != 5) run();
    EXPECT_TRUE(shown(pull_up_dim));
    EXPECT_FALSE(shown(pull_up_bright));
    shared().annun_brightness = 2;  // test position: left as they are
    while (shared().gpws_blink != 6) run();
    // Count 6 is still inside the first lit stretch, so the lamp is due to be on and just the
    // choice of image is under test.
    EXPECT_TRUE(shown(pull_up_dim));
}

TEST_F(Effects, GroundProximityTestSequence) {
    place_effects();
    start();
    run(3);
    // The button stays down through the whole loop below, which keeps the test sequence running
    // past its idle cycle.
    press(gauge, 5, 5);
    std::vector<uint16_t> glideslope_at, pull_up_at;
    for (int f = 0; f < 200; ++f) {
        // Lights and voices follow the count the frame begins with.
        const uint16_t t = shared().gpws_test_frames;
        const size_t from = sound_mark();
        run();
        bool band = false;
        // Pull-up lights for nine frames at a time, every 20 frames from 51: 51 to 59, 71 to 79
        // and so on up to 171 to 179.
        for (uint16_t first : {51, 71, 91, 111, 131, 151, 171}) band = band || (t >= first && t <= first + 8);
        // Below-glideslope comes first, lit for counts 4 to 24, and is dark again before pull-up
        // begins.
        ASSERT_EQ(shown(below_gs_bright), t > 3 && t < 25) << "test frame " << t;
        ASSERT_EQ(shown(pull_up_bright), band) << "test frame " << t;
        if (starts(vexal::glideslope, from)) glideslope_at.push_back(t);
        if (starts(vexal::pull_up, from)) pull_up_at.push_back(t);
    }
    EXPECT_EQ(glideslope_at, (std::vector<uint16_t>{5}));
    // The voice starts with every second light band, 40 frames apart, so the calls do not run into
    // each other.
    EXPECT_EQ(pull_up_at, (std::vector<uint16_t>{51, 91, 131, 171}));

    // After the release the hold counts on to 18, the test frames with it, then both restart.
    release();
    const uint16_t at_release = shared().gpws_test_frames;
    // Both counters are read before any frame runs, because the expected wait depends on where the
    // hold stood at the release.
    const uint16_t hold_at_release = shared().gpws_test_hold;
    int frames = 0;
    // The limit of 100 frames turns a counter that does not restart into a failed check and not an
    // endless loop.
    while (shared().gpws_test_frames != 0 && frames < 100) {
        run();
        ++frames;
    }
    // The hold needs 18 minus its current value to fill up, and one more frame resets both
    // counters. From a hold of 0 that would be 19 frames.
    EXPECT_EQ(frames, 18 - hold_at_release + 1);
    EXPECT_GT(at_release, 199);
    run();
    EXPECT_EQ(shared().gpws_test_frames, 1) << "idle, the counter cycles 0, 1, 2";
    EXPECT_FALSE(shown(pull_up_bright));
}

TEST_F(Effects, BelowGlideslopeWarningWithItsInhibit) {
    struct Case {
        const char* name;
        double needle, height, gear;
        bool warning;
    };
    // The first case meets all the conditions and the others break one each. The limits themselves
    // do not warn: a needle at -55, 20 m and 305 m are all silent.
    const Case cases[] = {
        {"below the beam", -60, 100, 16383, true}, {"needle at -55", -55, 100, 16383, false},
        {"at 20 m", -60, 20, 16383, false},        {"at 305 m", -60, 305, 16383, false},
        {"gear up", -60, 100, 0, false},
    };
    place_effects();
    start();
    set(VERTICAL_SPEED, descending);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(NAV1_GSI_NEEDLE, c.needle);
        set(RADIO_HEIGHT, c.height);
        set(GEAR_HANDLE_POSITION, c.gear);
        // 41 frames are one blink cycle, so a lasting warning speaks once, whatever the count was
        // when the case began.
        EXPECT_EQ(starts_over(vexal::glideslope, 41), c.warning ? 1 : 0) << "voice once a blink cycle";
        EXPECT_EQ(shown(below_gs_bright), c.warning);
        EXPECT_FALSE(shown(below_gs_dim));
    }

    set(NAV1_GSI_NEEDLE, -60);
    set(RADIO_HEIGHT, 100);
    set(GEAR_HANDLE_POSITION, 16383);
    // Brings the warning back first, so the silence after the click can come from nothing but the
    // inhibit.
    run();
    ASSERT_TRUE(shown(below_gs_bright));
    // This spot is lower on the gauge than the one that starts the ground-proximity test at (5,
    // 5), and it sets the inhibit.
    click(gauge, 5, 30);
    EXPECT_EQ(shared().gs_inhibit, 1);
    EXPECT_EQ(starts_over(vexal::glideslope, 41), 0);
    EXPECT_FALSE(shown(below_gs_bright));
    set(VERTICAL_SPEED, climbing);
    run();
    EXPECT_EQ(shared().gs_inhibit, 0) << "climbing clears the inhibit";
}

TEST_F(Effects, AnnunciatorTestLightsBothLamps) {
    place_effects();
    start();
    shared().annun_test = 1;
    run();
    // The lamps answer the test with different images: pull-up bright, below-glideslope dim.
    EXPECT_TRUE(shown(pull_up_bright));
    EXPECT_TRUE(shown(below_gs_dim));
    shared().annun_test = 0;
    run();
    EXPECT_FALSE(shown(pull_up_bright));
    EXPECT_FALSE(shown(below_gs_dim));
}

// ---------------------------------------------------------------- callouts

TEST_F(Effects, RadioAltitudeCalloutsOncePerDescentRearmedOnlyFlapsUp) {
    // Listed from high to low, the order in which a descent passes them. Comparing with the full
    // list therefore checks order, completeness and repeats at once.
    const Sound calls[] = {vexal::callout_2500, vexal::callout_1000, vexal::callout_500,
                           vexal::callout_100,  vexal::callout_50,   vexal::callout_40,
                           vexal::callout_30,   vexal::callout_20,   vexal::callout_10};
    place_effects();
    start();
    // Flies a straight height profile and returns the callouts heard. The sign of the step also
    // sets the vertical speed, so height and sink rate agree. The end height is left out: from 800
    // to 0 the last frame is at 0.5 m.
    auto fly = [&](double from, double to, double step) {
        std::vector<Sound> heard;
        set(VERTICAL_SPEED, step < 0 ? descending : climbing);
        for (double h = from; step < 0 ? h > to : h < to; h += step) {
            set(RADIO_HEIGHT, h);
            const size_t mark = sound_mark();
            run();
            for (Sound s : calls)
                if (starts(s, mark)) heard.push_back(s);
        }
        return heard;
    };
    const std::vector<Sound> all(std::begin(calls), std::end(calls));
    set_flaps(10240);
    // 800 m is about 2625 ft, just above the highest callout. Steps of 0.5 m are about 1.6 ft, so
    // even callouts 10 ft apart fall in different frames.
    EXPECT_EQ(fly(800, 0, -0.5), all);
    EXPECT_TRUE(fly(0, 800, 0.5).empty()) << "no callouts climbing";
    EXPECT_TRUE(fly(800, 0, -0.5).empty()) << "a go-around with flaps out does not re-arm";
    // Climbs back with the flaps still out, which by itself re-arms nothing, as the line above
    // showed.
    fly(0, 800, 0.5);
    set_flaps(0);
    // This single frame with the flaps up, near 800 m, is what re-arms the callouts. Without it
    // the gauge would not see the flaps go up and down again.
    run();
    set_flaps(10240);
    EXPECT_EQ(fly(800, 0, -0.5), all) << "climbing above them flaps up re-armed every callout";
}

TEST_F(Effects, MinimumsCallsInsideTheirTenFootWindows) {
    place_effects();
    start();
    shared().dh_setting = 200;
    set(VERTICAL_SPEED, descending);
    std::vector<double> app_min_at, minimums_at;
    for (double ra = 320; ra > 150; ra -= 0.5) {
        shared().radio_alt_ft = ra;
        // The test writes both the altitude and the below_dh flag. The comparison is strict: 200
        // is not yet below, 199.5 is.
        shared().below_dh = ra < shared().dh_setting;
        const size_t mark = sound_mark();
        run();
        if (starts(vexal::app_min, mark)) app_min_at.push_back(ra);
        if (starts(vexal::minimums, mark)) minimums_at.push_back(ra);
    }
    // One entry means that the call does not repeat while the altitude goes on falling to 150.
    EXPECT_EQ(minimums_at, (std::vector<double>{199.5}));
    ASSERT_FALSE(app_min_at.empty());
    // The approaching call is tied to its window from 290 to 300 ft, which is 90 to 100 above the
    // setting. Its exact frame is left open.
    for (double ra : app_min_at) {
        EXPECT_GT(ra, 290);
        EXPECT_LT(ra, 300);
    }
}

TEST_F(Effects, TakeoffSpeedCallsOnTheGround) {
    place_effects();
    start();
    // Raises the airspeed by half a knot a frame and pairs each call with the speed at which it
    // was heard.
    auto accelerate = [&](double from, double to) {
        std::vector<std::pair<Sound, double>> heard;
        for (double ias = from; ias <= to; ias += 0.5) {
            set(AIRSPEED_INDICATED, ias);
            const size_t mark = sound_mark();
            run();
            for (Sound s : {vexal::eighty_knots, vexal::vee_one, vexal::rotate})
                if (starts(s, mark)) heard.emplace_back(s, ias);
        }
        return heard;
    };
    using Heard = std::vector<std::pair<Sound, double>>;
    // V1 is the first bug (120) less 5 knots, VR the second (135).
    EXPECT_EQ(accelerate(0, 160), (Heard{{vexal::eighty_knots, 80.5}, {vexal::vee_one, 115.5}, {vexal::rotate, 135.5}}));
    // Starts at 100 so that the speed does not drop below 50 and the calls stay spent.
    EXPECT_TRUE(accelerate(100, 160).empty()) << "once until below 50 knots";
    set(AIRSPEED_INDICATED, 40);
    // A frame at 40 knots re-arms the calls, so the silence that follows is due to being airborne
    // and not to calls already used up.
    run();
    set(ON_GROUND, 0);
    EXPECT_TRUE(accelerate(40, 160).empty()) << "silent in the air";
}

// ---------------------------------------------------------------- trim, configuration, horn

TEST_F(Effects, TrimWheelNoiseFollowsTheTrimMotion) {
    struct Case {
        const char* name;
        double step;  // trim change each frame
        int32_t ap_elevator;
        uint8_t cutout;
        Sound expected;
        bool heard;
    };
    const Case cases[] = {
        {"nose up run", 0.002, 0, 0, vexal::trim_up, true},     {"nose down run", -0.002, 0, 0, vexal::trim_down, true},
        {"a nudge", 0.0005, 0, 0, vexal::trim_short, true},      {"autopilot trims", 0.002, 1, 0, vexal::trim_up, false},
        {"cutout", 0.002, 0, 1, vexal::trim_up, false},
    };
    place_effects();
    start();
    // Arming takes 64 frames. The trim moves after 40 and the check ends at 50, still silent; the
    // 30 frames after that bring the total to 80.
    run(40);
    set(ELEVATOR_TRIM, 0.01);
    EXPECT_EQ(starts_over(vexal::trim_up, 10), 0) << "not armed before 64 frames";
    run(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared().ap_elevator_engaged = c.ap_elevator;
        shared().stab_trim_cutout = c.cutout;
        // A value other than zero makes a reset visible: with the autopilot trimming it must drop
        // to 0, otherwise it stays at 18.
        shared().out_of_trim_timer = 18;
        const size_t mark = sound_mark();
        for (int f = 0; f < 6; ++f) {
            set(ELEVATOR_TRIM, var(ELEVATOR_TRIM) + c.step);
            run();
        }
        EXPECT_EQ(starts(c.expected, mark) > 0, c.heard);
        // The motion count rises even in the silent cases, so autopilot and cutout suppress the
        // noise and not the detection of movement.
        EXPECT_EQ(shared().trim_wheel_motion, 6);
        EXPECT_EQ(shared().out_of_trim_timer, c.ap_elevator ? 0 : 18) << "the autopilot moved the trim";
        // Frames without trim movement separate the cases, so that motion from one does not carry
        // into the next.
        run(6);
    }
}

TEST_F(Effects, TakeoffConfigurationWarning) {
    struct Case {
        const char* name;
        double flaps, spoilers, trim, on_ground;
        bool warning;
    };
    // With takeoff thrust on the ground, flaps from 409 to below 10240 are accepted: 408 and 10240
    // both warn. The speed brake and trim cases use flaps 1000, inside that range, so the warning
    // has to come from the item named.
    const Case cases[] = {
        {"flaps up", 0, 0, 0, 1, true},
        {"flaps 1", 409, 0, 0, 1, false},
        {"flaps below 1", 408, 0, 0, 1, true},
        {"flaps 25", 10240, 0, 0, 1, true},
        {"speed brake up", 1000, 250, 0, 1, true},
        {"trim at the nose-up limit", 1000, 0, -0.2441, 1, false},
        {"trim beyond it", 1000, 0, -0.25, 1, true},
        {"trim at the nose-down limit", 1000, 0, 0.06789, 1, true},
        {"airborne", 0, 0, 0, 0, false},
    };
    place_effects();
    run_engine(0, 12000);  // takeoff thrust on engine 1
    start();
    run(3);
    // Guards the silent cases: with too little thrust they would pass for the wrong reason.
    ASSERT_GT(var(ENG1_THRUST), 5300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_flaps(c.flaps);
        set_spoilers(c.spoilers);
        set(ELEVATOR_TRIM, c.trim);
        set(ON_GROUND, c.on_ground);
        // The warning starts again each frame while the fault lasts, so three frames give three
        // starts.
        EXPECT_EQ(starts_over(vexal::takeoff_config, 3), c.warning ? 3 : 0) << "every frame";
    }
    set(ON_GROUND, 1);
    set_flaps(0);
    set(THROTTLE1_LEVER, 0);
    // One frame leaves the engine little time to spool down, so it is the lever position that
    // silences the warning.
    EXPECT_EQ(starts_over(vexal::takeoff_config, 1), 0) << "thrust lever closed";
    run(300);
    set(THROTTLE1_LEVER, 2000);
    run(300);
    // The lever is open again but the engine has settled at low thrust, so this time the thrust
    // condition keeps the warning quiet.
    ASSERT_LT(var(ENG1_THRUST), 5300);
    EXPECT_EQ(starts_over(vexal::takeoff_config, 3), 0) << "engine 1 below takeoff thrust";
}

TEST_F(Effects, GearHornCasesAndRearming) {
    struct Case {
        const char* name;
        double on_ground, flaps, gear, throttle_1, throttle_2, spoilers;
        int32_t armed_before;
        bool horn;
        int32_t armed_after;
    };
    // The letters name three separate reasons for the horn. In (a) one lever at 1000 is enough,
    // even with the other at 16384. In (b) speed brakes above 5 sound it with the gear down. In
    // (c) flaps beyond 10240 sound it on the ground with the gear up.
    const Case cases[] = {
        {"(a) throttle back, flaps, gear up", 0, 1000, 0, 1000, 16384, 0, 1, true, 1},
        {"(a) silenced by the cutout", 0, 1000, 0, 1000, 16384, 0, 0, false, 0},
        {"(a) re-armed by throttle 1 forward", 0, 1000, 0, 2000, 1000, 0, 0, true, 1},
        {"(a) re-armed by the flaps up", 0, 0, 0, 1000, 1000, 0, 0, false, 1},
        {"(a) re-armed by the gear handle down", 0, 1000, 16383, 1000, 1000, 0, 0, false, 1},
        {"(a) not on the ground", 1, 1000, 0, 1000, 1000, 0, 1, false, 1},
        {"(b) speed brakes with flaps", 0, 1000, 16383, 16384, 16384, 10, 1, true, 1},
        {"(b) speed brakes at 5", 0, 1000, 16383, 16384, 16384, 5, 1, false, 1},
        {"(c) landing flaps, gear up, on the ground", 1, 10241, 0, 16384, 16384, 0, 0, true, 1},
        {"(c) flaps 25", 1, 10240, 0, 16384, 16384, 0, 1, false, 1},
    };
    place_effects();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(ON_GROUND, c.on_ground);
        set_flaps(c.flaps);
        set(GEAR_HANDLE_POSITION, c.gear);
        set(THROTTLE1_LEVER, c.throttle_1);
        set(THROTTLE2_LEVER, c.throttle_2);
        set_spoilers(c.spoilers);
        // The arming is set directly, so each case has a known start and does not depend on the
        // one before it.
        shared().gear_horn_armed = c.armed_before;
        run();
        EXPECT_EQ(shared().gear_horn_armed, c.armed_after);
        // Arming is checked after one frame and the horn after two, which leaves a re-arm from the
        // first frame time to reach the sound.
        run();
        EXPECT_EQ(playing(vexal::continuous_horn), c.horn);
    }
}

// ---------------------------------------------------------------- cockpit noises

TEST_F(Effects, ParkingBrakeSoundsOnEveryChange) {
    struct Step {
        double brake;
        int set_sounds, release_sounds;
    };
    // The first step releases a brake that was set while parked. At 16000, between the two ends,
    // both sounds start; repeating 16000 is no change and stays silent.
    const Step steps[] = {{0, 0, 1}, {32767, 1, 0}, {16000, 1, 1}, {16000, 0, 0}, {0, 0, 1}};
    place_effects();
    start();
    // Lets the gauge take in the initial brake position, so that loading the panel is not counted
    // as a move.
    run(3);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.brake);
        set(PARKING_BRAKE_POSITION, s.brake);
        const size_t mark = sound_mark();
        run(3);
        EXPECT_EQ(starts(vexal::park_brake_set, mark), s.set_sounds);
        EXPECT_EQ(starts(vexal::park_brake_release, mark), s.release_sounds);
    }
}

TEST_F(Effects, ReverserSoundsOnTheGround) {
    place_effects();
    run_engine(0, 0);
    run_engine(1, 0);
    start();
    run(10);
    set(THROTTLE2_LEVER, -4096);
    size_t mark = sound_mark();
    run(6);
    // At least one start is asked for, not exactly one, so the sound may start again during these
    // six frames. What must not happen is the opposite sound.
    EXPECT_GE(starts(vexal::reverse_on, mark), 1);
    EXPECT_EQ(starts(vexal::reverse_off, mark), 0);
    run(10);
    set(THROTTLE2_LEVER, 0);
    mark = sound_mark();
    run(6);
    EXPECT_GE(starts(vexal::reverse_off, mark), 1);
    EXPECT_EQ(starts(vexal::reverse_on, mark), 0);

    set(ON_GROUND, 0);
    set(THROTTLE2_LEVER, -4096);
    // The lever makes the same move that was heard on the ground, so being airborne is the sole
    // difference.
    EXPECT_EQ(starts_over(vexal::reverse_on, 10), 0) << "airborne";
}

TEST_F(Effects, GearHandleSoundPerMove) {
    place_effects();
    start();
    // These frames let the gauge record the gear handle as down before the first move.
    run(3);
    set(GEAR_HANDLE_POSITION, 0);
    size_t mark = sound_mark();
    run(3);
    // Exactly one start over three frames: the sound belongs to the move, not to the new position.
    EXPECT_EQ(starts(vexal::gear_up, mark), 1);
    EXPECT_EQ(starts(vexal::gear_down, mark), 0);
    set(GEAR_HANDLE_POSITION, 16383);
    mark = sound_mark();
    run(3);
    EXPECT_EQ(starts(vexal::gear_down, mark), 1);
    EXPECT_EQ(starts(vexal::gear_up, mark), 0);
}

TEST_F(Effects, CompressorSurgeSchedule) {
    struct Case {
        const char* name;
        double on_ground, stall, lever;
    };
    const Case cases[] = {
        {"full reverse at a standstill", 1, 0, -4096},
        {"stall warning at high power", 0, 1, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(ON_GROUND, c.on_ground);
        set(STALL_WARNING, c.stall);
        // The condition is complete before the next frame runs, so frame 1 of the loop below is
        // also the first frame of the surge.
        run_engine(1, c.lever);
        // The host can be started just once in a test, so the second case reuses the gauge placed
        // by the first.
        if (!host.started()) {
            place_effects();
            start();
        }
        std::vector<int> stall1_at, stall2_at;
        // The cycle from 0 to 180 has 181 frames, so the first surge would come again at frame
        // 191. Stopping at 190 keeps the expected lists to a single pass.
        for (int f = 1; f <= 190; ++f) {
            const size_t mark = sound_mark();
            run();
            if (starts(vexal::stall1, mark)) stall1_at.push_back(f);
            if (starts(vexal::stall2, mark)) stall2_at.push_back(f);
        }
        // Frame f of the condition is frame f of the 0..180 cycle.
        EXPECT_EQ(stall1_at, (std::vector<int>{10, 30, 50, 80}));
        EXPECT_EQ(stall2_at, (std::vector<int>{20, 40, 55}));
        // Idle thrust and no stall warning end the condition, and the five frames let the count
        // restart before the next case.
        run_engine(1, 0);
        set(STALL_WARNING, 0);
        run(5);
    }
}

TEST_F(Effects, FireBellRingsWithTheBattery) {
    place_effects();
    start();
    // State 2 rings the bell and state 1 does not. The battery check goes back to state 2, so that
    // the silence can come from the power alone.
    shared().fire_bell_state = 2;
    run();
    EXPECT_TRUE(playing(vexal::fire_bell));
    shared().fire_bell_state = 1;
    run();
    EXPECT_FALSE(playing(vexal::fire_bell));
    shared().fire_bell_state = 2;
    set(ELECTRICAL_MASTER_BATTERY, 0);
    run();
    EXPECT_FALSE(playing(vexal::fire_bell));
}

TEST_F(Effects, CabinSignChimes) {
    struct Step {
        const char* name;
        uint8_t belts, smoking;
        double flaps, gear;
        int chimes;
    };
    // Each step starts from the signs the previous one left, so the order matters. A chime marks a
    // sign going on or off, not a switch being moved: belts from off to auto with the flaps up
    // stays silent. Auto ties the belts sign to the flaps and the smoking sign to the gear, and a
    // gear at 8000 leaves the sign as it was.
    const Step steps[] = {
        {"belts on", 2, 0, 0, 16383, 1},
        {"belts stay on", 2, 0, 0, 16383, 0},
        {"belts off", 0, 0, 0, 16383, 1},
        {"belts auto, flaps up", 1, 0, 0, 16383, 0},
        {"belts auto, flaps out", 1, 0, 1000, 16383, 1},
        {"belts auto, flaps up again", 1, 0, 0, 16383, 1},
        {"no smoking auto, gear down", 0, 1, 0, 16383, 1},
        {"no smoking auto, gear moving", 0, 1, 0, 8000, 0},
        {"no smoking auto, gear up", 0, 1, 0, 0, 1},
        {"no smoking off", 0, 0, 0, 0, 0},
    };
    place_effects();
    start();
    // Frames before the first step give the gauge a settled sign state to compare with.
    run(3);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        shared().belts_sign_switch = s.belts;
        shared().smoking_sign_switch = s.smoking;
        set_flaps(s.flaps);
        set(GEAR_HANDLE_POSITION, s.gear);
        EXPECT_EQ(starts_over(vexal::chime, 5), s.chimes);
    }
}

TEST_F(Effects, WipersLoopAtTheirSpeedAndParkOnce) {
    place_effects();
    start();
    shared().wiper_switch = 3;
    run();
    EXPECT_TRUE(playing(vexal::wipers_2));
    // Switch 3 plays wipers_2 and switch 5 plays wipers_4. Changing speed must also stop the old
    // loop, or two would sound together.
    shared().wiper_switch = 5;
    run();
    EXPECT_TRUE(playing(vexal::wipers_4));
    EXPECT_FALSE(playing(vexal::wipers_2));
    shared().wiper_switch = 1;
    // Position 1 stops the loop without the parking sound, which belongs to position 0.
    EXPECT_EQ(starts_over(vexal::wipers_park, 2), 0);
    EXPECT_FALSE(playing(vexal::wipers_4));
    shared().wiper_switch = 0;
    // Five frames with one start: parking is an event, not a loop.
    EXPECT_EQ(starts_over(vexal::wipers_park, 5), 1);
}

TEST_F(Effects, SmokeFollowsEngine2Thrust) {
    place_effects();
    // Engine 2 runs at full lever through the whole test, so altitude is what turns the smoke on
    // and off.
    run_engine(1, 16384);
    start();
    set(ALTITUDE, 5000);
    run(5);
    EXPECT_EQ(count_sent(KEY_SMOKE_ON), 1) << "sent until the simulator agrees";
    EXPECT_EQ(var(SMOKE_ENABLE), 1);
    set(ALTITUDE, 10000);
    run(5);
    // The count goes back to load, so it also shows that no off event was sent during the first
    // half.
    EXPECT_EQ(count_sent(KEY_SMOKE_OFF), 1);
    EXPECT_EQ(var(SMOKE_ENABLE), 0);
}

TEST_F(Effects, NoAircraftSoundsWhileSoundIsOff) {
    ::host::SimSettings off;
    off.cockpit_sound_on = false;
    ::host::set_sim_settings(off);
    place_effects();
    start();
    // The bell state, the belts sign and the released brake would each make a sound if sound were
    // on, so a missing check in one of them shows up here.
    shared().fire_bell_state = 2;
    shared().belts_sign_switch = 2;
    set(PARKING_BRAKE_POSITION, 0);
    const size_t mark = sound_mark();
    run(10);
    int started = 0;
    const auto& e = ::host::sound::events();
    // Goes through the whole sound log and adds one for any start, whichever sound it is, so even
    // a sound this test does not name would fail it.
    for (size_t i = mark; i < e.size(); ++i) started += e[i].kind == ::host::sound::SoundEvent::start;
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace systems_test
