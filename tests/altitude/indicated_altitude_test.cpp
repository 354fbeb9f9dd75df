/*
 * Checks that the altimeter setting shifts ALTITUDE by 27.3 ft for each millibar away from
 * 1013.25, first with an altitude set by the test, then with the host's flight model running. In
 * the flight model tests RADIO_HEIGHT, in metres, stands for the true altitude, which tells a
 * changed reading from an aircraft that moved.
 */
#include <cmath>

#include "tests/support/panel_fixture.h"

namespace {

constexpr double feet_per_millibar = 27.3;
constexpr double feet_per_metre = 3.280840;
constexpr double inches_per_millibar = 29.92 / 1013.25;

class IndicatedAltitude : public fixture::PanelTest {};

TEST_F(IndicatedAltitude, SettingEventSetsBothUnitsAndMovesTheIndicatedAltitude) {
    set(ALTITUDE, 5000);
    struct Case {
        uint32_t millibars;
        double altitude;
    };
    const Case cases[] = {
        {1014, 5000 + 0.75 * feet_per_millibar},
        {1013, 5000 - 0.25 * feet_per_millibar},
        {1030, 5000 + 16.75 * feet_per_millibar},
        {980, 5000 - 33.25 * feet_per_millibar},
    };
    for (const Case& c : cases) {
        // The cases run on without a reset, yet each altitude is measured from 5000, so an offset
        // that piled up would fail: 1013 after 1014 must give 4993.175.
        host.send_event(KEY_KOHLSMAN_SET, c.millibars);
        run();
        EXPECT_EQ(var(KOHLSMAN_SETTING_MB), c.millibars);
        EXPECT_NEAR(var(KOHLSMAN_SETTING_HG), c.millibars * inches_per_millibar, 1e-9);
        EXPECT_NEAR(var(ALTITUDE), c.altitude, 1e-6) << c.millibars;
    }
}

TEST_F(IndicatedAltitude, FlightModelKeepsTheTrueAltitudeOnTheGround) {
    host.aircraft.flight_model = true;
    run();
    host.send_event(KEY_KOHLSMAN_SET, 1020);
    run(20);
    // 1020 is 6.75 above standard, so the reading is 184.275 ft while the height stays 0.
    EXPECT_NEAR(var(ALTITUDE), 6.75 * feet_per_millibar, 1e-6) << "the altimeter reads the field above sea level";
    EXPECT_EQ(var(RADIO_HEIGHT), 0);
    EXPECT_EQ(var(ON_GROUND), 1);
}

TEST_F(IndicatedAltitude, FlightModelFliesTheTrueAltitudeInTheAir) {
    host.aircraft.flight_model = true;
    set(ON_GROUND, 0);
    set(AIRSPEED_INDICATED, 250);
    set(ALTITUDE, 3000);
    run();
    const double true_feet = var(RADIO_HEIGHT) * feet_per_metre;
    EXPECT_NEAR(var(ALTITUDE), true_feet, 1e-6) << "at the standard setting both agree";
    host.send_event(KEY_KOHLSMAN_SET, 1003);
    run();
    // One frame of flight moves the aircraft only a little; the setting moves the reading by 279.8 ft.
    const double offset = (1003 - 1013.25) * feet_per_millibar;
    EXPECT_NEAR(var(ALTITUDE) - var(RADIO_HEIGHT) * feet_per_metre, offset, 1e-6);
    EXPECT_NEAR(var(RADIO_HEIGHT) * feet_per_metre, true_feet, 10);
}

}  // namespace
