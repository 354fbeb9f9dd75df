/*
 * Checks the flap indicator's needle against points measured on the dial: the angle from the pivot
 * to a mark must equal the needle's drawn angle. set_flaps() writes the simulator variables, run()
 * lets the gauge pick them up, and element(flap, n) reads the result, with the dial as element 0
 * and the needle as element 1.
 */
#include <cmath>

#include "tests/controls/controls_test.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// The point the needle is drawn at; y grows downwards, so atan2 angles grow clockwise.
constexpr PIXPOINT pivot = {98, 99};

// The clockwise angle from the needle's pivot to a point of the dial.
double angle_to(PIXPOINT p) { return std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.0 / pi; }

class FlapIndicator : public fixture::PanelTest {
protected:
    FlapIndicator() { flap = place("flap"); }

    // Flaps at rest at `position`: the host's flaps then stay where they are.
    void set_flaps(double position) {
        set(FLAPS_HANDLE_POSITION, position);
        set(FLAPS_POSITION, position);
        set(FLAPS_LEFT_POSITION, position);
    }

    size_t flap = 0;
};

TEST_F(FlapIndicator, NeedlePointsAtEachDialMark) {
    struct Case {
        double value;
        PIXPOINT mark;
        const char* legend;
    } cases[] = {
        {0, {29, 98}, "UP"},      {409, {42, 55}, "1"},      {819, {82, 29}, "2"},
        {2048, {127, 33}, "5"},   {4096, {162, 65}, "10"},   {6144, {170, 100}, "15"},
        {10240, {162, 136}, "25"}, {12288, {135, 162}, "30"}, {16384, {99, 172}, "40"},
    };
    start();
    // atan2 gives UP as about -179.2, and starting from -1 turns that into 180.8. The mark for 15
    // comes out as 0.8 and becomes 360.8, above the 332.0 of mark 10, so the expected angles keep
    // rising.
    double previous = -1;
    for (const Case& c : cases) {
        set_flaps(c.value);
        run();
        const fixture::ElementView needle = element(flap, 1);
        EXPECT_DOUBLE_EQ(needle.needle_value(), c.value) << c.legend;
        // The scale turns clockwise from UP round to 40.
        double expected = angle_to(c.mark);
        while (expected < previous) expected += 360;
        EXPECT_NEAR(needle.needle_angle(), expected, 1e-9) << c.legend;
        previous = expected;
    }
}

TEST_F(FlapIndicator, NeedleIsBetweenMarksBetweenDetents) {
    start();
    set_flaps((4096 + 6144) / 2);
    run();
    // Both marks are on the same turn, at about 332.0 and 360.8; 5120 is halfway between the
    // detents, so the needle must stand at 346.4.
    const double ten = angle_to({162, 65}) + 360, fifteen = angle_to({170, 100}) + 360;
    EXPECT_NEAR(element(flap, 1).needle_angle(), (ten + fifteen) / 2, 1e-9);
}

TEST_F(FlapIndicator, PanelFailureFreezesTheNeedle) {
    start();
    set_flaps(2048);
    run();
    const double frozen = element(flap, 1).needle_angle();
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set_flaps(16384);
    // The new position stays unseen during the failure; once that clears, one update shows it.
    run(3);
    EXPECT_DOUBLE_EQ(element(flap, 1).needle_angle(), frozen);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, false);
    run();
    EXPECT_DOUBLE_EQ(element(flap, 1).needle_value(), 16384);
}

TEST_F(FlapIndicator, DialAndNeedleAreDrawnWithTheirImages) {
    start();
    run();
    const fixture::ElementView dial = element(flap, 0), needle = element(flap, 1);
    EXPECT_EQ(dial.drawn_bitmap(), 4256u);
    EXPECT_EQ(dial.element->image_flags, IMAGE_USE_TRANSPARENCY | IMAGE_USE_LUMINOUS);
    EXPECT_EQ(needle.drawn_bitmap(), 4258u);
    EXPECT_EQ(needle.element->image_flags,
              IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_BILINEAR_COLOR | IMAGE_USE_LUMINOUS);
    EXPECT_EQ(needle.drawn_item->pivot.x, -28);
    EXPECT_EQ(needle.drawn_item->pivot.y, 8);
    EXPECT_EQ(needle.drawn_item->at.x, 98);
    EXPECT_EQ(needle.drawn_item->at.y, 99);
}

}  // namespace
