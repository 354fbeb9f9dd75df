/*
 * Checks the four-digit memory panel: which shared byte each wheel shows, how a click turns it,
 * and which of two wheel sets is visible. The digits live in shared data, so tests can preset them
 * there, click, run a frame and compare both the byte and the drawn wheel. A last test adds the
 * systems model, which fills the same bytes with random digits, and replays its draw from the same
 * seed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/panel_fixture.h"

namespace {

using fixture::At;

// The four wheels from left to right.
constexpr At wheel_down_at[] = {{18, 35}, {78, 35}, {140, 35}, {200, 35}};
// Wheel n uses entry n of both arrays; its up spot lies 28 to the right of its down spot.
constexpr At wheel_up_at[] = {{46, 35}, {106, 35}, {168, 35}, {228, 35}};

class Memory : public fixture::PanelTest {
protected:
    size_t memory = place("memory");

    // The digits the wheels show, left to right, from the unlit set or the lit one.
    std::vector<double> wheels(bool lit = false) {
        std::vector<double> d;
        // Unlit and lit elements alternate, so wheel 2 is element 5 unlit and element 6 lit. No
        // frame is run here; the caller has to call run() first.
        for (uint32_t i = 0; i < 4; ++i) d.push_back(element(memory, 1 + 2 * i + (lit ? 1 : 0)).moving_value_x());
        return d;
    }
    uint8_t* digit(int wheel) {
        // The shared fields count from the right, so wheel 0, the leftmost, is memory_random_3.
        // The returned pointer leads into the shared data itself, and writing through it presets
        // the wheel.
        uint8_t* right_to_left[] = {&shared().memory_random_3, &shared().memory_random_2, &shared().memory_random_1,
                                    &shared().memory_random_0};
        return right_to_left[wheel];
    }
};

TEST_F(Memory, WheelsShowTheSharedDigitsLeftToRightFromTheThird) {
    shared().memory_random_3 = 1, shared().memory_random_2 = 2, shared().memory_random_1 = 3, shared().memory_random_0 = 4;
    run();
    EXPECT_EQ(wheels(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(wheels(true), (std::vector<double>{1, 2, 3, 4}));
}

struct WheelCase {
    const char* name;
    int wheel;
    bool up;
    uint8_t before, after;
};
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class MemoryWheel : public Memory, public ::testing::WithParamInterface<WheelCase> {};

// The three other wheels are expected at 0, so this relies on the shared digits starting at zero.
TEST_P(MemoryWheel, TurnsOneDigitRound) {
    const WheelCase& c = GetParam();
    *digit(c.wheel) = c.before;
    run();
    const At a = c.up ? wheel_up_at[c.wheel] : wheel_down_at[c.wheel];
    click(memory, a);
    run();
    EXPECT_EQ(*digit(c.wheel), c.after);
    std::vector<double> expected = {0, 0, 0, 0};
    expected[c.wheel] = c.after;
    EXPECT_EQ(wheels(), expected) << "only the turned wheel moves";
}

// Each wheel turns round 0 to 9 without a carry. A stored 200 is outside that range: one click
// down must give 9, not 199, and one click up 0, not 201.
INSTANTIATE_TEST_SUITE_P(Wheels, MemoryWheel,
                         ::testing::Values(WheelCase{"first_up", 0, true, 4, 5}, WheelCase{"first_9_up_is_0", 0, true, 9, 0},
                                           WheelCase{"second_down", 1, false, 8, 7},
                                           WheelCase{"third_0_down_is_9", 2, false, 0, 9},
                                           WheelCase{"third_up", 2, true, 0, 1},
                                           WheelCase{"fourth_0_down_is_9", 3, false, 0, 9},
                                           WheelCase{"fourth_8_up", 3, true, 8, 9},
                                           WheelCase{"past_the_wheel_down_is_9", 1, false, 200, 9},
                                           WheelCase{"past_the_wheel_up_is_0", 1, true, 200, 0}), case_name::row_name);

// Here the byte is only displayed, not clicked: 57 must show as 9. Index 1 is the wheel fed by
// memory_random_2.
TEST_F(Memory, DigitPastTheWheelShowsNine) {
    shared().memory_random_2 = 57;
    run();
    EXPECT_EQ(wheels()[1], 9);
}

struct MemoryLitCase {
    const char* name;
    uint8_t bus;
    int32_t panel_unlit, lights_main;
    bool lit;
};
void PrintTo(const MemoryLitCase& c, std::ostream* os) { *os << c.name; }

class MemoryLighting : public Memory, public ::testing::WithParamInterface<MemoryLitCase> {};

// Power is set on bus 2 here. The rows after the first each break one condition, and then the
// unlit wheels must replace the lit ones, so that a wheel is never drawn twice.
TEST_P(MemoryLighting, ShowsTheLitOrTheUnlitWheels) {
    const MemoryLitCase& c = GetParam();
    shared().bus_2_volts = c.bus;
    shared().panel_unlit = c.panel_unlit;
    shared().panel_lights_main = c.lights_main;
    run();
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(element(memory, 1 + 2 * i).shown(), !c.lit) << "wheel " << i;
        EXPECT_EQ(element(memory, 2 + 2 * i).shown(), c.lit) << "wheel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryLighting,
                         ::testing::Values(MemoryLitCase{"lit", 26, 0, 1, true},
                                           MemoryLitCase{"unpowered", 0, 0, 1, false},
                                           MemoryLitCase{"panel_unlit", 26, 1, 1, false},
                                           MemoryLitCase{"switch_off", 26, 0, 0, false}), case_name::row_name);

// The systems model draws the four digits on its first frame from the C
// library's generator seeded with the time in seconds, memory_random_3 first.
class MemoryWithSystems : public Memory {
protected:
    size_t systems = place("systems");
};

TEST_F(MemoryWithSystems, SystemsModelDrawsTheDigitsFromTheTimeSeed) {
    // Begin just after a second turns, so that the seed is the second read here.
    const std::time_t begin = std::time(nullptr);
    // Waits actively for up to a second, which leaves nearly all of the next second for start()
    // and the first frame.
    std::time_t seed = begin;
    while (seed == begin) seed = std::time(nullptr);
    start();
    run();
    // Read right after the first frame. If the clock has already moved on, the model may have
    // taken a later seed, and the exact comparison below is skipped.
    const bool same_second = std::time(nullptr) == seed;
    // Another frame lets the panel show digits stored during the first one, whichever of the two
    // gauges was updated first.
    run();

    // The same seed makes rand() repeat its sequence, and the first value belongs to the leftmost
    // wheel. Reseeding comes after the frames so that it cannot disturb the model's own draw.
    std::srand(static_cast<unsigned>(seed));
    std::vector<double> expected(4);
    for (double& d : expected) d = std::rand() % 9;
    const std::vector<double> shown = wheels();
    // The remainder of a division by 9 is 0 to 8 for any seed, so this check holds even when the
    // second has changed.
    for (double d : shown) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 8);
    }
    if (same_second) {
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
