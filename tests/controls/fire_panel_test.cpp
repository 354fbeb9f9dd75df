/*
 * Drives the fire panel with clicks, shared state and simulator variables, and checks handle and
 * switch positions, sound starts and the lamp images drawn. Tests set up power or flags, call
 * start(), then click and call run(), whose argument is a number of updates. A click changes the
 * shared state at once, while icons and lamps are read after an update. handle_cases supplies a
 * handle's click areas, icons and shared fields, and lamp() reduces a pair of images to one
 * number.
 */
#include <cstdint>
#include <vector>

#include "tests/controls/controls_test.h"

namespace {

using namespace controls_test;

class FirePanel : public Quadrant {
protected:
    // The sounds depend on this flag, so it is on before a test body runs; a test that wants
    // silence writes 0 before start().
    FirePanel() { shared().sound_enabled = 1; }

    // Each lamp of the panel: its images, by its dim and bright index.
    struct Light {
        const char* name;
        uint32_t dim, bright;
    };
    static constexpr Light ovht_test_lights[] = {
        {"ENG 1 OVERHEAT", eng_1_overheat_dim, eng_1_overheat_bright},
        {"APU DET INOP", apu_det_inop_dim, apu_det_inop_bright},
        {"ENG 2 OVERHEAT", eng_2_overheat_dim, eng_2_overheat_bright},
    };

    // 0 none, 1 dim, 2 bright.
    int lamp(uint32_t dim, uint32_t bright) {
        // A non-fatal check, so lamp() still returns when both images are drawn; bright then wins
        // and the result is 2.
        EXPECT_FALSE(at(dim).drawn() && at(bright).drawn()) << "both images of a lamp at once";
        return at(bright).drawn() ? 2 : at(dim).drawn() ? 1 : 0;
    }
};

TEST_F(FirePanel, HandlesPullTurnReturnAndStowTable) {
    // After each step, the handle's position.
    enum Step { pull, left, right };
    // The steps form one path, starting where the step before ended: 0 is stowed, 1 pulled, 2
    // turned right, 3 turned left. A turn moves one place, so right from 3 gives 1, the next right
    // gives 2, and one more changes nothing.
    struct Case {
        Step step;
        uint8_t after;
    } sequence[] = {
        {left, 0},  {right, 0},  // a stowed handle does not turn
        {pull, 1},  {left, 3},  {left, 3}, {right, 1}, {right, 2}, {right, 2}, {left, 1},
        {pull, 0},  {pull, 1},  {right, 2}, {pull, 0},  // a turned handle stows directly
    };
    start();
    for (const HandleCase& h : handle_cases) {
        for (const Case& c : sequence) {
            click_at(c.step == pull ? h.pull : c.step == left ? h.left : h.right);
            run();
            // Fatal, because steps after a wrong position would start from the wrong place and
            // fail as well.
            ASSERT_EQ(shared().*h.handle, c.after) << h.name << " step " << int(c.step);
            EXPECT_EQ(at(h.icon).icon_state(), c.after) << h.name;
        }
        // The path starts and ends at 0, so handles tried earlier are stowed again and must still
        // read 0 here.
        for (const HandleCase& other : handle_cases)
            EXPECT_TRUE(&other == &h || shared().*other.handle == 0) << h.name << " moved " << other.name;
    }
}

// The counts add up over the whole test: pulling starts fire_out once, then turning left,
// returning to the middle and stowing start fire_in, for totals of 1, 2 and 3.
TEST_F(FirePanel, HandleSoundsOutWhenPulledInWhenTurnedOrStowed) {
    const HandleCase& h = handle_cases[0];
    start();
    click_at(h.left);  // nothing to turn: silent
    run(30);
    EXPECT_EQ(starts(vexal::fire_in), 0);
    click_at(h.pull);
    run(30);
    EXPECT_EQ(starts(vexal::fire_out), 1);
    click_at(h.left);
    run(30);
    click_at(h.right);
    run(30);
    EXPECT_EQ(starts(vexal::fire_in), 2);
    click_at(h.pull);
    run(30);
    EXPECT_EQ(starts(vexal::fire_in), 3);
    EXPECT_EQ(starts(vexal::fire_out), 1);
}

// Pull, turn and stow still move the handle and end at 0, so the flag mutes the sounds and leaves
// the handle working.
TEST_F(FirePanel, HandlesAreSilentWithoutAircraftSounds) {
    shared().sound_enabled = 0;
    start();
    click_at(handle_cases[1].pull);
    click_at(handle_cases[1].left);
    click_at(handle_cases[1].pull);
    EXPECT_EQ(starts(vexal::fire_in), 0);
    EXPECT_EQ(starts(vexal::fire_out), 0);
    EXPECT_EQ(shared().fire_handle_apu, 0);
}

TEST_F(FirePanel, StowingBeforeTheTimerEndsResetsIt) {
    // The limit lies between 413 and 414: a stow at 413 clears the timer, a stow at 414 keeps the
    // count.
    struct Case {
        uint16_t timer;
        uint16_t after_stow;
    } cases[] = {{100, 0}, {413, 0}, {414, 414}};
    start();
    for (const HandleCase& h : handle_cases)
        for (const Case& c : cases) {
            click_at(h.pull);
            // Written between the pull and the stow, with no run() on either side, so that no
            // update can change the value the stow sees.
            shared().*h.timer = c.timer;
            click_at(h.pull);
            EXPECT_EQ(shared().*h.handle, 0) << h.name;
            EXPECT_EQ(shared().*h.timer, c.after_stow) << h.name << " stowed at " << c.timer;
        }
}

TEST_F(FirePanel, TestAtFireHoldsSixteenUpdatesAndLightsTheHandles) {
    shared().bus_1_volts = 26;
    start();
    run();
    click_at(test_fire_area);
    EXPECT_EQ(starts(vexal::toggle_light), 1);
    // The switch is clicked, not held: it reads 2 on updates 1 to 16 and is back at 1 on update
    // 17, without a second toggle_light.
    for (int update = 1; update <= 16; ++update) {
        run();
        ASSERT_EQ(shared().fire_bell_state, 2) << "update " << update;
        EXPECT_EQ(at(fire_test_switch).icon_state(), 2);
        for (const HandleCase& h : handle_cases) {
            EXPECT_TRUE(at(h.lit_icon).drawn()) << h.name;
            EXPECT_TRUE(at(h.icon).drawn()) << h.name << ": the unlit handle is always drawn";
        }
        EXPECT_TRUE(at(wheel_well).drawn());
    }
    run();
    EXPECT_EQ(shared().fire_bell_state, 1) << "springs back on the 17th update";
    EXPECT_EQ(at(fire_test_switch).icon_state(), 1);
    for (const HandleCase& h : handle_cases) EXPECT_FALSE(at(h.lit_icon).drawn()) << h.name;
    EXPECT_FALSE(at(wheel_well).drawn());
    EXPECT_EQ(starts(vexal::toggle_light), 1);
}

TEST_F(FirePanel, FireTestLightsNeedTheirPower) {
    // The lamps of one test have two power sources. The wheel well lamp goes by the bus, lit at 24
    // without battery and dark at 23 with it; the handle lights go by the battery, lit in the 23
    // row and dark in the 24 row.
    struct Case {
        uint8_t bus;
        double battery;
        bool wheel_well, handles;
    } cases[] = {{26, 1, true, true}, {24, 0, true, false}, {23, 1, false, true}, {0, 0, false, false}};
    start();
    for (const Case& c : cases) {
        shared().bus_2_volts = c.bus;
        set(ELECTRICAL_MASTER_BATTERY, c.battery);
        click_at(test_fire_area);
        run();
        EXPECT_EQ(at(wheel_well).drawn(), c.wheel_well) << "bus " << int(c.bus) << ", battery " << c.battery;
        for (const HandleCase& h : handle_cases)
            EXPECT_EQ(at(h.lit_icon).drawn(), c.handles) << h.name << ", battery " << c.battery;
    }
}

TEST_F(FirePanel, TestHeldAtOvhtClicksOnceAndLightsTheDetectorLamps) {
    start();
    press(quadrant, test_ovht_area.x, test_ovht_area.y);
    run(40);
    EXPECT_EQ(shared().fire_bell_state, 0) << "held, the switch stays at OVHT";
    EXPECT_EQ(starts(vexal::toggle_light), 1) << "no second click while held";
    for (const Light& l : ovht_test_lights) EXPECT_EQ(lamp(l.dim, l.bright), 2) << l.name;
    shared().annun_brightness = 0;
    run();
    for (const Light& l : ovht_test_lights) EXPECT_EQ(lamp(l.dim, l.bright), 1) << l.name;
    release();
    // The last held update is number 1 of the usual 16, and these 15 complete them; the update
    // after that springs the switch back to 1.
    run(15);
    EXPECT_EQ(shared().fire_bell_state, 0) << "the last held update counts as the first";
    run();
    EXPECT_EQ(shared().fire_bell_state, 1);
    for (const Light& l : ovht_test_lights) EXPECT_EQ(lamp(l.dim, l.bright), 0) << l.name;
}

TEST_F(FirePanel, OvhtDetSwitchKeepsItsEngineOutOfTheTest) {
    start();
    click_at(ovht_det_1_area);
    run();
    EXPECT_EQ(at(ovht_det_1).icon_state(), 1);
    EXPECT_EQ(at(ovht_det_2).icon_state(), 0);
    EXPECT_EQ(starts(vexal::toggle_light), 1);
    click_at(test_ovht_area);
    run();
    EXPECT_EQ(lamp(eng_1_overheat_dim, eng_1_overheat_bright), 0);
    EXPECT_EQ(lamp(apu_det_inop_dim, apu_det_inop_bright), 2);
    EXPECT_EQ(lamp(eng_2_overheat_dim, eng_2_overheat_bright), 2);
    // Long enough for the test switch to spring back, so the second test starts from rest.
    run(30);
    click_at(ovht_det_1_area);
    click_at(ovht_det_2_area);
    click_at(test_ovht_area);
    run();
    EXPECT_EQ(at(ovht_det_1).icon_state(), 0);
    EXPECT_EQ(at(ovht_det_2).icon_state(), 1);
    EXPECT_EQ(lamp(eng_1_overheat_dim, eng_1_overheat_bright), 2);
    EXPECT_EQ(lamp(eng_2_overheat_dim, eng_2_overheat_bright), 0);
}

TEST_F(FirePanel, OvhtTestNeedsTheBattery) {
    set(ELECTRICAL_MASTER_BATTERY, 0);
    start();
    click_at(test_ovht_area);
    run();
    for (const Light& l : ovht_test_lights) EXPECT_EQ(lamp(l.dim, l.bright), 0) << l.name;
}

TEST_F(FirePanel, BottleLightsShowTheDischargedBottlesWithTheBattery) {
    // The left lamp goes with bottle A, the right one with bottle B. The last row repeats the
    // fully discharged row with the battery off and expects dark lamps.
    struct Case {
        int32_t a, b, apu;
        double battery;
        int l_lamp, r_lamp, apu_lamp;
    } cases[] = {
        {0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 2, 0, 0}, {0, 1, 0, 1, 0, 2, 0},
        {0, 0, 1, 1, 0, 0, 2}, {1, 1, 1, 1, 2, 2, 2}, {1, 1, 1, 0, 0, 0, 0},
    };
    start();
    for (const Case& c : cases) {
        shared().bottle_a_discharged = c.a;
        shared().bottle_b_discharged = c.b;
        shared().apu_bottle_discharged = c.apu;
        set(ELECTRICAL_MASTER_BATTERY, c.battery);
        run();
        EXPECT_EQ(lamp(l_bottle_dim, l_bottle_bright), c.l_lamp) << c.a << c.b << c.apu << " battery " << c.battery;
        EXPECT_EQ(lamp(r_bottle_dim, r_bottle_bright), c.r_lamp) << c.a << c.b << c.apu;
        EXPECT_EQ(lamp(apu_bottle_dim, apu_bottle_bright), c.apu_lamp) << c.a << c.b << c.apu;
    }
}

TEST_F(FirePanel, LightsFollowTheAnnunciatorSwitch) {
    shared().bottle_a_discharged = 1;
    start();
    shared().annun_brightness = 0;
    run();
    EXPECT_EQ(lamp(l_bottle_dim, l_bottle_bright), 1);
    shared().annun_brightness = 1;
    run();
    EXPECT_EQ(lamp(l_bottle_dim, l_bottle_bright), 2);
    // At TEST a lit lamp keeps its image; unlit ones show bright for the test.
    shared().annun_brightness = 2;
    // Position 2 of annun_brightness and this flag are separate: the flag is what lights the unlit
    // lamps, as the end of the test shows by using position 2 without it.
    shared().annun_test = 1;
    run();
    EXPECT_EQ(lamp(l_bottle_dim, l_bottle_bright), 2);
    EXPECT_EQ(lamp(r_bottle_dim, r_bottle_bright), 2);
    EXPECT_EQ(lamp(eng_1_overheat_dim, eng_1_overheat_bright), 2);
    shared().annun_brightness = 0;
    shared().annun_test = 0;
    // This update puts the dim image in place before the switch goes to 2, which then keeps it.
    run();
    shared().annun_brightness = 2;
    run();
    EXPECT_EQ(lamp(l_bottle_dim, l_bottle_bright), 1) << "kept from the dim setting";
    EXPECT_EQ(lamp(r_bottle_dim, r_bottle_bright), 0) << "no test running";
}

TEST_F(FirePanel, ExtTestLightsTheChargedBottlesForSixteenUpdates) {
    shared().bottle_a_discharged = 1;
    start();
    run();
    for (uint32_t i : {ext_test_l, ext_test_r, ext_test_apu}) EXPECT_FALSE(at(i).drawn()) << "dark at rest";
    click_at(ext_test_area);
    for (int update = 1; update <= 16; ++update) {
        run();
        EXPECT_FALSE(at(ext_test_l).drawn()) << "update " << update << ": bottle A is discharged";
        EXPECT_TRUE(at(ext_test_r).drawn()) << "update " << update;
        EXPECT_TRUE(at(ext_test_apu).drawn()) << "update " << update;
    }
    run();
    for (uint32_t i : {ext_test_l, ext_test_r, ext_test_apu}) EXPECT_FALSE(at(i).drawn()) << i;
}

TEST_F(FirePanel, ExtTestHeldKeepsTheLampsLitAndNeedsTheBattery) {
    start();
    press(quadrant, ext_test_area.x, ext_test_area.y);
    // Longer than the 16 updates of a click, so it is the held button that keeps the lamps lit;
    // cutting the battery then darkens them although the button is still down.
    run(40);
    for (uint32_t i : {ext_test_l, ext_test_r, ext_test_apu}) EXPECT_TRUE(at(i).drawn()) << i;
    set(ELECTRICAL_MASTER_BATTERY, 0);
    run();
    for (uint32_t i : {ext_test_l, ext_test_r, ext_test_apu}) EXPECT_FALSE(at(i).drawn()) << i;
    release();
}

}  // namespace
