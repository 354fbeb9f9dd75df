/*
 * Checks how gauge elements turn simulator values into what is drawn. The first tests call the
 * scale functions directly: compute_scale_angles turns a table of points into angles around a
 * pivot, and needle_scale_angle interpolates between them. The others place gauges from a fixture
 * module, set aircraft variables and run a frame, then look at two results: the element's own
 * record and the placement's draw list. A change to a variable, a flag, a failure or a window
 * shows after the next run_frame, so each test sets first, runs, and then reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/runtime/elements.h"
#include "tests/host/host_test_support.h"

namespace {

using namespace fixture_gauges;

// Clockwise angle of a point seen from the pivot, in [0, 360).
double clockwise(PIXPOINT pivot, PIXPOINT p) {
    // Screen y grows downwards, so atan2 grows clockwise here: from pivot (100,100), the point
    // (100,200) below it gives 90.
    double a = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.0 / 3.14159265358979323846;
    // atan2 returns -180 to 180. A point straight above the pivot gives -90, which becomes 270.
    return a < 0 ? a + 360 : a;
}

TEST(NeedleScale, InterpolatesClockwiseAndClamps) {
    // Points east, south and west of the pivot: 0, 90 and 180 degrees clockwise.
    NONLINEARITY t[] = {{{200, 100}, 0, 0}, {{100, 200}, 50, 0}, {{0, 100}, 100, 0}};
    // Fills in the third field of each entry, which the tables leave at 0. It has to run before
    // any angle is looked up.
    host::compute_scale_angles(t, 3, {100, 100});
    // The value 25 is halfway between the entries 0 and 50, so it gives 45, halfway between 0 and
    // 90 degrees. Values past either end stay on the end point, and a NaN gives the angle of the
    // first.
    struct Case {
        double value, angle;
    } cases[] = {{0, 0}, {25, 45}, {50, 90}, {75, 135}, {100, 180}, {-10, 0}, {1e9, 180}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_NEAR(host::needle_scale_angle(t, 3, c.value), c.angle, 1e-9) << c.value;
}

TEST(NeedleScale, AlwaysTurnsClockwiseBetweenPoints) {
    // From north-east to just north of east: almost a full turn, not a step back.
    const PIXPOINT pivot{100, 100};
    // Seen from the pivot, the points lie at about 290.1 and 288.7 degrees. Since a scale runs
    // clockwise, the second becomes 648.7, which is 358.6 degrees on and not 1.4 back.
    NONLINEARITY t[] = {{{126, 29}, 0, 0}, {{124, 29}, 9.99, 0}};
    host::compute_scale_angles(t, 2, pivot);
    const double start = clockwise(pivot, {126, 29});
    // Lifts the second angle by a full turn when it is smaller than the first, the same rule that
    // the table must follow.
    const double end = clockwise(pivot, {124, 29}) + (clockwise(pivot, {124, 29}) < start ? 360 : 0);
    EXPECT_NEAR(t[0].degrees, start, 1e-9);
    EXPECT_NEAR(t[1].degrees, end, 1e-9);
    EXPECT_GT(t[1].degrees - t[0].degrees, 350);
}

TEST(NeedleScale, SamePointTwiceIsAFullTurn) {
    // The first and last entries are the same point, which must mean 0 and 360 and not a scale of
    // no length.
    NONLINEARITY t[] = {{{200, 100}, 0, 0}, {{100, 200}, 250, 0}, {{200, 100}, 1000, 0}};
    host::compute_scale_angles(t, 3, {100, 100});
    EXPECT_NEAR(t[2].degrees - t[0].degrees, 360, 1e-9);
    // 625 is halfway from 250 to 1000, so the angle is halfway from 90 to 360, which is 225.
    EXPECT_NEAR(host::needle_scale_angle(t, 3, 625), 225, 1e-9);
}

TEST(NeedleScale, DescendingValuesInterpolateAndClamp) {
    NONLINEARITY t[] = {{{200, 100}, 10, 0}, {{100, 200}, 0, 0}};
    host::compute_scale_angles(t, 2, {100, 100});
    // Here the first entry has the larger value. Clamping has to follow the order of the table: 20
    // lies beyond the first entry and gives 0 degrees, and -5 lies beyond the last and gives 90.
    EXPECT_NEAR(host::needle_scale_angle(t, 2, 5), 45, 1e-9);
    EXPECT_NEAR(host::needle_scale_angle(t, 2, 20), 0, 1e-9);
    EXPECT_NEAR(host::needle_scale_angle(t, 2, -5), 90, 1e-9);
}

TEST(NeedleScale, AnotherPivotSeesEachPointAtItsOwnAngle) {
    // A table written for one pivot, with angles kept apart for a needle one
    // pixel to the right, gives what a table written for that needle would.
    NONLINEARITY for_a[] = {{{148, 1}, 0, 0}, {{295, 196}, 300, 0}, {{61, 269}, 600, 0}, {{148, 1}, 1000, 0}};
    NONLINEARITY for_b[] = {{{148, 1}, 0, 0}, {{295, 196}, 300, 0}, {{61, 269}, 600, 0}, {{148, 1}, 1000, 0}};
    host::compute_scale_angles(for_a, 4, {149, 151});
    host::compute_scale_angles(for_b, 4, {150, 151});
    double b_degrees[4];
    // With a fourth argument the angles go into that array, and the table keeps those of its first
    // pivot. The last check of this test relies on that.
    host::compute_scale_angles(for_a, 4, {150, 151}, b_degrees);
    // Covers values beyond both ends, exactly on entries, and between them.
    for (double value : {-50.0, 0.0, 150.0, 300.0, 450.0, 999.0, 1000.0, 2000.0})
        EXPECT_NEAR(host::needle_scale_angle(for_a, b_degrees, 4, value), host::needle_scale_angle(for_b, 4, value), 1e-9)
            << value;
    // Shows that the pivot matters at all. At 300 the two needles differ by about 0.11 degrees; if
    // they agreed, the loop above would pass even with the separate angles ignored.
    EXPECT_GT(std::fabs(host::needle_scale_angle(for_a, 4, 300) - host::needle_scale_angle(for_b, 4, 300)), 0.05);
}

// Places the "elements" gauge for each test and gives access to its elements in two forms: at()
// and as() reach the record that the engine updates, while drawn() and text() show what the last
// frame put into the draw list.
class ElementEngine : public fixture::FixtureModuleTest {
protected:
    ElementEngine() {
        // The strip is 220 pixels high and its mask 20, which leaves the 200 pixels of travel that
        // the moving image test counts on.
        host.set_bitmap_size("fixture_gauges", bitmap_strip, {20, 220});
        host.set_bitmap_size("fixture_gauges", bitmap_strip + 1, {20, 20});
        gauge = place("elements");
    }
    // Gives null for an index past the end of the chain.
    ELEMENT_HEADER* at(uint32_t index) {
        return host::element_at(host.placements[gauge].header->elements_list[0], index);
    }
    template <class T>
    T* as(uint32_t index) {
        // The cast is not checked: T must be the type that the fixture gauge really has at this
        // index, and the index must lie inside the chain.
        return reinterpret_cast<T*>(at(index));
    }
    // Null means that the element was not drawn in the last frame. The pointer leads into the draw
    // list, which changes from frame to frame, so fetch it again after each run_frame.
    const host::DrawItem* drawn(uint32_t index) {
        for (const host::DrawItem& d : host.placements[gauge].draw)
            if (d.chain_index == index) return &d;
        return nullptr;
    }
    // Returns the text as drawn, which can be shorter than the string in the element's record.
    std::string text(uint32_t index) {
        const host::DrawItem* d = drawn(index);
        return d ? std::string(host.placements[gauge].draw.text_of(*d)) : "(not drawn)";
    }
    size_t gauge = 0;
};

TEST_F(ElementEngine, ChainIndexPastTheEndIsNull) {
    EXPECT_EQ(host::chain_length(at(0)), element_count);
    EXPECT_NE(at(element_count - 1), nullptr);
    // The count itself is the first index past the end, so this catches a walk that goes one
    // element too far.
    EXPECT_EQ(at(element_count), nullptr);
    EXPECT_EQ(at(500), nullptr);
}

TEST_F(ElementEngine, NeedleFollowsItsSourceThroughTheScale) {
    host.aircraft.set(AIRSPEED_INDICATED, 75);
    host.run_frame();
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_scale_needle)->value, 75);
    EXPECT_NEAR(as<ELEMENT_NEEDLE>(index_scale_needle)->angle, 135, 1e-9);
    // The angle is checked in the record and again in the draw list, because a correct record
    // could still be drawn wrongly.
    ASSERT_NE(drawn(index_scale_needle), nullptr);
    EXPECT_NEAR(drawn(index_scale_needle)->angle, 135, 1e-9);
}

TEST_F(ElementEngine, FullTurnScaleReachesPastThreeSixty) {
    host.aircraft.set(MACH, 10);
    host.run_frame();
    // The end of a full-turn scale must read 360. Wrapping it to 0 would look the same on screen
    // but would break steps and comparisons on the angle.
    EXPECT_NEAR(as<ELEMENT_NEEDLE>(index_turn_needle)->angle, 360, 1e-9);
    host.aircraft.set(MACH, 6.25);
    host.run_frame();
    EXPECT_NEAR(as<ELEMENT_NEEDLE>(index_turn_needle)->angle, 225, 1e-9);
}

TEST_F(ElementEngine, RateLimitMovesAtMostItsStepPerFrame) {
    host.run_frame();  // first update: the needle takes its angle at once
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_limited_needle)->angle, 0);
    host.aircraft.set(ALTITUDE, 12);
    // The target is 12 and the limit is 5 a frame, so the last step is just 2: the needle stops on
    // its target without overshooting.
    const double expected[] = {5, 10, 12, 12};
    for (double e : expected) {
        host.run_frame();
        EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_limited_needle)->angle, e);
    }
}

TEST_F(ElementEngine, TwinPlacementsStepARateLimitedNeedleOnceAFrame) {
    place("elements");  // the same records, updated twice a frame
    host.run_frame();
    host.aircraft.set(ALTITUDE, 12);
    // If each placement moved the shared needle, the first frame would already show 10 in place of
    // 5.
    const double expected[] = {5, 10, 12, 12};
    for (double e : expected) {
        host.run_frame();
        EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_limited_needle)->angle, e);
    }
}

TEST_F(ElementEngine, RateLimitedNeedleWithoutScaleTurnsTheShortWay) {
    host.aircraft.set(ALTITUDE, 350);
    host.run_frame();
    host.aircraft.set(ALTITUDE, 10);
    host.run_frame();
    // From 350 to 10 it is 20 degrees forward through north or 340 back. One step of 5 the short
    // way gives 355; the long way would give 345.
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_limited_needle)->angle, 355);
}

TEST_F(ElementEngine, IconStatesAndNothingDrawnOutOfRange) {
    // The value is cut to a whole number, so 1.9 picks state 1. There are three states, so 3 is
    // the first value too high. That, negative values and NaN all give state -1 and nothing drawn.
    struct Case {
        double value;
        int state;
        uint32_t bitmap;  // 0: not drawn
    } cases[] = {{0, 0, bitmap_icon}, {1.9, 1, bitmap_icon + 1}, {2, 2, bitmap_icon + 2},
                 {-1, -1, 0},         {3, -1, 0},               {-7, -1, 0},
                 {NAN, -1, 0}};
    for (const Case& c : cases) {
        host.aircraft.set(PLANE_HEADING, c.value);
        host.run_frame();
        EXPECT_EQ(as<ELEMENT_ICON>(index_icon)->state, c.state) << c.value;
        const host::DrawItem* d = drawn(index_icon);
        EXPECT_EQ(d ? d->bitmap : 0u, c.bitmap) << c.value;
    }
}

TEST_F(ElementEngine, MovingImageMapsItsRangeLinearlyAndClamps) {
    // Range 10 -> 0 over a strip 200 pixels longer than its window.
    struct Case {
        // The fraction is the distance from 10 towards 0: 7.5 is a quarter of the way, which moves
        // the strip by 0.25 * 200 = 50 pixels. Values outside the range stop at its ends.
        double value, fraction;
        int offset;
    } cases[] = {{10, 0, 0}, {0, 1, 200}, {5, 0.5, 100}, {7.5, 0.25, 50}, {20, 0, 0}, {-3, 1, 200}};
    for (const Case& c : cases) {
        host.aircraft.set(VERTICAL_SPEED, c.value);
        host.run_frame();
        EXPECT_DOUBLE_EQ(as<ELEMENT_MOVING_IMAGE>(index_drum)->y.fraction, c.fraction) << c.value;
        ASSERT_NE(drawn(index_drum), nullptr);
        EXPECT_EQ(drawn(index_drum)->offset_y, c.offset) << c.value;
        EXPECT_EQ(drawn(index_drum)->mask, bitmap_strip + 1);
    }
}

TEST_F(ElementEngine, SliderMovesByValueTimesScale) {
    host.aircraft.set(RUDDER_TRIM, 7.5);
    host.run_frame();
    ASSERT_NE(drawn(index_slider), nullptr);
    // 7.5 moves the slider by -15, a scale of -2. The other axis must stay where it is.
    EXPECT_DOUBLE_EQ(drawn(index_slider)->offset_y, -15);
    EXPECT_DOUBLE_EQ(drawn(index_slider)->offset_x, 0);
}

TEST_F(ElementEngine, StringIsFormattedEachFrameAndClippedToItsCharacters) {
    host.aircraft.set(AIRSPEED_INDICATED, 123456);
    host.run_frame();
    EXPECT_STREQ(as<ELEMENT_STRING>(index_text)->string, "123456");
    ASSERT_NE(drawn(index_text), nullptr);
    // The record keeps all six characters, and the cut to four is made in what is drawn.
    EXPECT_EQ(text(index_text), "1234");
    host.aircraft.set(AIRSPEED_INDICATED, 42);
    host.run_frame();
    // The cut keeps the front of the text, so for 42 the padding zeros remain and the digits
    // themselves fall away.
    EXPECT_EQ(text(index_text), "0000");
}

TEST_F(ElementEngine, SpriteChannelsAreValueTimesScale) {
    host.aircraft.set(ATTITUDE_PITCH, 2.5);
    host.aircraft.set(ATTITUDE_BANK, 30);
    host.run_frame();
    const host::DrawItem* d = drawn(index_sprite);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->offset_y, 12);
    // A bank of 30 turns the sprite by -30: the picture rolls against the aircraft.
    EXPECT_DOUBLE_EQ(d->angle, -30);
    EXPECT_EQ(d->mask, bitmap_sprite + 1);
    EXPECT_EQ(d->center.x, 80);
}

TEST_F(ElementEngine, HiddenElementsAreNotDrawnUntilShown) {
    host.run_frame();
    EXPECT_EQ(drawn(index_hidden_lamp), nullptr);
    // Clears the flag in the element's own record, as a gauge would while running. The next frame
    // picks it up.
    at(index_hidden_lamp)->image_flags &= ~IMAGE_HIDDEN;
    host.run_frame();
    EXPECT_NE(drawn(index_hidden_lamp), nullptr);
    EXPECT_NE(drawn(index_background), nullptr);
}

TEST_F(ElementEngine, FailuresZeroFreezeOrHideTheirElements) {
    // One healthy frame comes first, so that the frozen needle has a value to hold.
    host.aircraft.set(AIRSPEED_INDICATED, 50);
    host.aircraft.set(MACH, 2.5);
    host.aircraft.set(PLANE_HEADING, 1);
    host.run_frame();
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    // Changed while the failure is on: the frozen needle must stay at 2.5, then jump to 5 in the
    // first frame after the failure is lifted.
    host.aircraft.set(MACH, 5);
    host.run_frame();
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_scale_needle)->value, 0);  // zeroed
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_turn_needle)->value, 2.5);  // frozen
    EXPECT_EQ(drawn(index_icon), nullptr);                                 // not drawn
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    host.run_frame();
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_scale_needle)->value, 50);
    EXPECT_DOUBLE_EQ(as<ELEMENT_NEEDLE>(index_turn_needle)->value, 5);
    EXPECT_NE(drawn(index_icon), nullptr);
}

// A frozen element keeps what it draws, but its value function still runs
// every frame: gauge logic may live in it.
TEST_F(ElementEngine, FrozenElementsStillCallTheirValueFunctions) {
    const size_t frozen = place("frozen");
    auto element = [&](uint32_t i) { return host::element_at(host.placements[frozen].header->elements_list[0], i); };
    host.aircraft.set(AIRSPEED_INDICATED, 1);
    host.run_frame();
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    host.aircraft.set(AIRSPEED_INDICATED, 2);
    // Remembers where the event list ends, so that calls from the healthy frame before the failure
    // are not counted.
    const size_t mark = host.events.size();
    host.run_frame();
    host.run_frame();
    // Four elements over two frames make eight calls, in the same order in both frames.
    EXPECT_EQ(reports(event_value_called, mark),
              (std::vector<uint32_t>{frozen_needle, frozen_icon, frozen_text, frozen_moving, frozen_needle, frozen_icon,
                                     frozen_text, frozen_moving}));
    EXPECT_DOUBLE_EQ(reinterpret_cast<ELEMENT_NEEDLE*>(element(frozen_needle))->value, 1);
    EXPECT_EQ(reinterpret_cast<ELEMENT_ICON*>(element(frozen_icon))->state, 1);
    EXPECT_STREQ(reinterpret_cast<ELEMENT_STRING*>(element(frozen_text))->string, "1");
    EXPECT_DOUBLE_EQ(reinterpret_cast<ELEMENT_MOVING_IMAGE*>(element(frozen_moving))->y.value, 1);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    host.run_frame();
    EXPECT_DOUBLE_EQ(reinterpret_cast<ELEMENT_NEEDLE*>(element(frozen_needle))->value, 2);
    EXPECT_STREQ(reinterpret_cast<ELEMENT_STRING*>(element(frozen_text))->string, "2");
}

// One scale table serves two needles with different pivots: each needle
// gets the table's angles from its own pivot.
TEST_F(ElementEngine, ScaleAnglesAreTheNeedlesOwn) {
    const size_t twin = place("shared_scale");
    auto needle = [&](uint32_t i) {
        return reinterpret_cast<ELEMENT_NEEDLE*>(
            host::element_at(host.placements[twin].header->elements_list[0], i));
    };
    struct Case {
        double value, left, right;
    };
    // The same points sweep 90 degrees from the left pivot and 270 from the right one, where the
    // scale runs from 270 to 540. The value 25 is halfway in both: 45 and 405.
    const Case cases[] = {{0, 0, 270}, {50, 90, 540}, {25, 45, 405}};
    for (const Case& c : cases) {
        host.aircraft.set(AIRSPEED_INDICATED, c.value);
        host.run_frame();
        EXPECT_NEAR(needle(shared_scale_left)->angle, c.left, 1e-9) << c.value;
        EXPECT_NEAR(needle(shared_scale_right)->angle, c.right, 1e-9) << c.value;
    }
}

TEST_F(ElementEngine, ClosedWindowsAreNotDrawn) {
    host.run_frame();
    EXPECT_FALSE(host.placements[gauge].draw.empty());
    host.set_window_open(window, false);
    host.run_frame();
    // The old items must be cleared when the window closes, not just left without an update.
    EXPECT_TRUE(host.placements[gauge].draw.empty());
}

}  // namespace
