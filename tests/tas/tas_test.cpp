/*
 * Drives a true airspeed gauge on a simulated panel: a test sets indicated airspeed, altitude and
 * temperature, runs updates, then checks the computed speed and what the gauge's elements show.
 * The gauge tests share a fixture that places the gauge and starts it at sea level and fifteen
 * degrees. The number of updates matters, because the tens and hundreds drums show a value one
 * update after the units drum and the flag do. The last test instead starts the host program and
 * reads its output.
 */
#include <gtest/gtest.h>

#include <string>

#include "sarrow/module.h"
#include "sarrow/tas.h"
#include "tests/support/panel_fixture.h"
#include "tests/support/command.h"

namespace {

// Positions in the gauge's element chain, where 0 is the static image; reordering the elements in
// the gauge breaks these.
constexpr uint32_t hundreds = 1, tens = 2, units = 3, flag = 4;

class Tas : public fixture::PanelTest {
protected:
    // At altitude 0 and 15 degrees true airspeed equals indicated, so tests that set only the
    // indicated speed can expect that same number.
    Tas() {
        attach("Sarrow", &sarrow::Linkage, sarrow::ImportTable);
        tas = place("TAS", main_window, "Sarrow");
        set(ALTITUDE, 0);
        set(AMBIENT_TEMPERATURE, 15);
    }

    void fly(double ias, double altitude, double temperature) {
        set(AIRSPEED_INDICATED, ias);
        set(ALTITUDE, altitude);
        set(AMBIENT_TEMPERATURE, temperature);
    }

    double drum(uint32_t i) { return element(tas, i).moving_value_y(); }

    size_t tas = 0;
};

TEST_F(Tas, AtSeaLevelAndFifteenDegreesTrueEqualsIndicated) {
    for (double ias : {0.0, 87.5, 199.0, 250.25, 412.0}) {
        set(AIRSPEED_INDICATED, ias);
        run();
        EXPECT_DOUBLE_EQ(sarrow::true_airspeed, ias) << ias;
    }
}

TEST_F(Tas, TwentyThousandFeetMinusTwentyFiveDegrees) {
    fly(250, 20000, -25);
    run(2);
    EXPECT_NEAR(sarrow::true_airspeed, 350.0, 0.05);
    EXPECT_FALSE(element(tas, flag).drawn());
}

TEST_F(Tas, FlagCoversTheCounterBelow199) {
    struct Case {
        double ias;
        bool flag_drawn;
    } cases[] = {{0, true}, {198.9, true}, {199.0, false}, {300, false}};
    for (const Case& c : cases) {
        set(AIRSPEED_INDICATED, c.ias);
        run();  // the flag follows the value computed in the same update
        EXPECT_EQ(element(tas, flag).drawn(), c.flag_drawn) << c.ias;
        // An icon that is not drawn reports state -1.
        EXPECT_EQ(element(tas, flag).icon_state(), c.flag_drawn ? 0 : -1) << c.ias;
    }
}

// A tens or hundreds position is the digit times ten plus how far it has rolled: 129.95 puts tens
// at 29, digit 2 plus 9 of roll, while 385.4 leaves it at a plain 80.
TEST_F(Tas, DrumPositions) {
    struct Case {
        double tas;
        double units, tens, hundreds;
    } cases[] = {
        {129.95, 9.95, 29, 10},   // tens digit 2 rolling to 3
        {199.95, 9.95, 99, 19},   // tens and hundreds both rolling
        {99.0, 9.0, 90, 0},       // the roll starts above .0 of the last knot
        {250.0, 0.0, 50, 20},
        {385.4, 5.4, 80, 30},
    };
    for (const Case& c : cases) {
        set(AIRSPEED_INDICATED, c.tas);
        // The second update lets the tens and hundreds drums catch up.
        run(2);
        // 129.95 has no exact binary form, hence the tolerance; the other two drums hold whole
        // numbers.
        EXPECT_NEAR(drum(units), c.units, 1e-9) << c.tas;
        EXPECT_EQ(drum(tens), c.tens) << c.tas;
        EXPECT_EQ(drum(hundreds), c.hundreds) << c.tas;
    }
}

TEST_F(Tas, NegativeOrUndefinedAirspeedShowsZero) {
    struct Case {
        const char* what;
        double ias, altitude, temperature;
    } cases[] = {
        {"negative indicated airspeed", -40, 0, 15},
        {"altitude where a is zero", 250, 144000, 15},
        {"altitude where a is negative", 250, 200000, 15},
        {"temperature term zero", 250, 0, -273},
        {"temperature term negative", 250, 0, -300},
    };
    for (const Case& c : cases) {
        // A nonzero reading first moves the drums to 5.4, 80 and 30, so the zeros below cannot be
        // left over from load.
        fly(385.4, 0, 15);
        run(2);
        fly(c.ias, c.altitude, c.temperature);
        run(2);
        EXPECT_EQ(sarrow::true_airspeed, 0) << c.what;
        EXPECT_EQ(drum(units), 0) << c.what;
        EXPECT_EQ(drum(tens), 0) << c.what;
        EXPECT_EQ(drum(hundreds), 0) << c.what;
        EXPECT_TRUE(element(tas, flag).drawn()) << c.what;
    }
}

TEST_F(Tas, HundredsAndTensLagOneUpdateBehindTheUnits) {
    set(AIRSPEED_INDICATED, 123.4);
    run();
    EXPECT_NEAR(drum(units), 3.4, 1e-9);
    EXPECT_EQ(drum(tens), 0) << "still the load value";
    EXPECT_EQ(drum(hundreds), 0);
    run();
    EXPECT_EQ(drum(tens), 20);
    EXPECT_EQ(drum(hundreds), 10);

    set(AIRSPEED_INDICATED, 456.7);
    run();
    EXPECT_NEAR(drum(units), 6.7, 1e-9);
    EXPECT_EQ(drum(tens), 20);
    EXPECT_EQ(drum(hundreds), 10);
    run();
    EXPECT_EQ(drum(tens), 50);
    EXPECT_EQ(drum(hundreds), 40);
}

TEST_F(Tas, ElementListInOrder) {
    run();
    const uint32_t expected[][2] = {
        {ELEMENT_TYPE_STATIC_IMAGE, 4096}, {ELEMENT_TYPE_MOVING_IMAGE, 4128}, {ELEMENT_TYPE_MOVING_IMAGE, 4128},
        {ELEMENT_TYPE_MOVING_IMAGE, 4128}, {ELEMENT_TYPE_ICON, 4112},
    };
    const int x[] = {0, 0, 25, 50, 0};
    for (uint32_t i = 0; i < 5; ++i) {
        const auto e = element(tas, i);
        // The assert stops the test before e.element is read for an element that is not there.
        ASSERT_TRUE(e.exists()) << i;
        EXPECT_EQ(e.element->element_type, expected[i][0]) << i;
        EXPECT_EQ(e.element->resource_id, expected[i][1]) << i;
        EXPECT_EQ(e.element->position.x, x[i]) << i;
    }
    // Nothing at index 5 pins the chain at five elements.
    EXPECT_FALSE(element(tas, 5).exists());
    EXPECT_EQ(element(tas, flag).element->position.y, 9);
    EXPECT_EQ(host.placements[tas].header->gauge_header_version, GAUGE_HEADER_VERSION_700);
    EXPECT_EQ(element(tas, units).moving_value_x(), 1.0);
}

TEST(TasModule, GaugesCommandListsTas) {
    const std::string command = std::string(PANELHOST) + " gauges " PANEL_GAUGE_DIR "/Sarrow.gau";
    const command::Result r = command::run(command);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "TAS\n");
}

}  // namespace
