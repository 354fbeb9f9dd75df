/*
 * Drives VERTICAL_SPEED and checks the needle of the "vsi" gauge in two ways: the value it shows,
 * and the angle at which it points on the dial. The angle is compared with pixel positions of the
 * scale marks, turned into degrees by clockwise(). The value follows the input within a frame,
 * while the angle turns by at most 8 degrees a frame, so tests of the angle run many frames first.
 */
#include <cmath>

#include "tests/support/panel_fixture.h"

namespace {

constexpr uint32_t needle_index = 1;
constexpr uint32_t vsi_failure = 19;
constexpr double fpm_per_unit = 0.76894;  // VERTICAL_SPEED is metres per second x 256
constexpr double pi = 3.14159265358979323846;

struct ScalePoint {
    double fpm;
    int x, y;
};
// The marks are unevenly spaced, so the angle can't be had from one factor; x and y are pixels
// around the centre 125, 125.
constexpr ScalePoint scale[] = {
    {-6000, 233, 149}, {-5000, 219, 187}, {-4000, 192, 219}, {-3000, 152, 239}, {-2500, 128, 243},
    {-2000, 101, 240}, {-1500, 69, 234},  {-1000, 39, 211},  {-500, 14, 174},   {0, 4, 126},
    {500, 12, 77},     {1000, 38, 39},    {1500, 69, 16},    {2000, 101, 4},    {2500, 130, 2},
    {3000, 157, 6},    {4000, 199, 30},   {5000, 229, 63},   {6000, 244, 105},
};

// With y growing downwards, atan2 already counts clockwise from the right. The 6000 mark gives
// about -9.5, folded to 350.5.
double clockwise(int x, int y) {
    const double a = std::atan2(y - 125, x - 125) * 180.0 / pi;
    return a < 0 ? a + 360 : a;
}

class Vsi : public fixture::PanelTest {
protected:
    size_t vsi = place("vsi");

    void climb(double fpm) { set(VERTICAL_SPEED, fpm / fpm_per_unit); }
    double value() { return element(vsi, needle_index).needle_value(); }
    double angle() { return element(vsi, needle_index).needle_angle(); }
};

TEST_F(Vsi, NeedleSettlesOnEveryScalePoint) {
    for (const ScalePoint& p : scale) {
        climb(p.fpm);
        run(60);
        EXPECT_NEAR(value(), p.fpm, 1e-6) << p.fpm;
        // remainder() drops whole turns, so 350 and -10 count as the same direction.
        EXPECT_NEAR(std::remainder(angle() - clockwise(p.x, p.y), 360.0), 0, 1e-9) << p.fpm;
    }
}

TEST_F(Vsi, ScaleIsLimitedToSixThousand) {
    struct Case {
        double fpm, shown;
    };
    const Case cases[] = {{-7000, -6000}, {-6000, -6000}, {6500, 6000}, {1e9, 6000}, {-1e9, -6000}};
    for (const Case& c : cases) {
        climb(c.fpm);
        run();
        EXPECT_NEAR(value(), c.shown, 1e-6) << c.fpm;
    }
}

TEST_F(Vsi, NeedleTurnsAtMostEightDegreesAFrame) {
    climb(0);
    run();  // the first frame puts the needle where its value is
    const double start = angle();
    climb(6000);
    double last = start;
    int frames = 0;
    // The limit of 100 frames ends the loop when the needle never arrives; the count below then
    // fails.
    while (std::fabs(angle() - clockwise(244, 105)) > 1e-9 && frames < 100) {
        run();
        ++frames;
        EXPECT_LE(std::fabs(angle() - last), 8 + 1e-9);
        last = angle();
    }
    const double travel = std::fabs(clockwise(244, 105) - start);
    // From 179.5 to 350.5 degrees is about 170.9, which takes 22 frames of 8 degrees, the last one
    // shorter.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(travel / 8)));
}

TEST_F(Vsi, Failures) {
    climb(2000);
    run(40);
    host.set_failure(vsi_failure, true);
    // The input must change after the failure is set, or a frozen needle would look the same as a
    // live one.
    climb(-2000);
    run(40);
    EXPECT_NEAR(value(), 2000, 1e-6) << "an indicator failure freezes the needle";
    host.set_failure(vsi_failure, false);
    host.set_failure(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    run(40);
    EXPECT_EQ(value(), 0) << "an electrical panel failure zeroes it";
}

TEST_F(Vsi, Elements) {
    run();
    ELEMENT_HEADER* dial = element(vsi, 0).element;
    ELEMENT_HEADER* needle = element(vsi, needle_index).element;
    EXPECT_EQ(dial->resource_id, 4144u);
    EXPECT_EQ(dial->image_flags, 0x4003u);
    EXPECT_EQ(needle->resource_id, 4145u);
    EXPECT_EQ(needle->image_flags, 0x4083u);
    EXPECT_EQ(needle->position.x, 125);
    EXPECT_EQ(needle->position.y, 125);
    EXPECT_EQ(needle->ofs.x, 48);
    EXPECT_EQ(needle->ofs.y, 8);
    EXPECT_FALSE(element(vsi, 2).exists());
}

}  // namespace
