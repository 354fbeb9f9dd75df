// The host aircraft's key-event effects, one row an event: the state before,
// the event with its value, and the variable it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/engines.h"

namespace {

using host::Aircraft;

// A variable and the value it is given before the event is sent.
struct Setting {
    uint32_t token;
    double value;
};

// One event checked against one variable. An event that changes two variables takes two rows:
// selecting COM2 to transmit has one row for COM2_TRANSMIT going to 1 and another for
// COM1_TRANSMIT going to 0. Rows do not see each other's effects, because each runs on an aircraft
// of its own.
struct Row {
    uint32_t event;
    // A signed 64-bit type lets a row state a negative value as it is meant. -5000 is sent as
    // 0xFFFFEC78.
    int64_t value;                // sent as its 32-bit pattern
    // When this is empty the row relies on the state after reset_aircraft. A toggle row that
    // expects 1 with nothing set before holds only while the variable is 0 after a reset, so
    // changing a reset value can break such rows.
    std::vector<Setting> before;
    uint32_t token;               // the variable the event changes
    double after;
};

// Frequencies are binary-coded decimal without the leading 1 of the MHz, so these are 118.00 and
// 136.97. Both are ends of the 25 kHz channels within their MHz: a step up from 0x3697 gives
// 0x3600 and a step down from 0x1800 gives 0x1897, with the whole MHz unchanged. The last digit is
// cut, not rounded: .025 is written 02 and .075 is written 07, which is why 0x2305 steps to 0x2307
// and then to 0x2310.
constexpr uint32_t bcd_118_00 = 0x1800, bcd_136_97 = 0x3697;

// The table is a function-local static, built on the first call and then returned by reference, so
// callers share one copy that they cannot change. Events on the extended ADF frequency are the
// least obvious rows. Its second hex digit holds the thousands and its last digit the tenths, so
// 0x0750 with 0x0100 is 1750 kHz. A hundreds step up passes the top and wraps to 150 kHz, leaving
// 0x0150 and 0x0000. A step down from 1050.3 kHz borrows from the thousands and gives 0x0950 and
// 0x0003, with the tenths kept.
const std::vector<Row>& rows() {
    // Some expected values need working out. A course of 725 loses two full turns and becomes 5,
    // while 0 becomes 360. An altimeter setting of 1013 mb is about 29.9126 inches. An elevator
    // trim of -8192 is half of the 16384 range, so -0.5. A flap value of 16384 is held to 16383.
    // Where a row expects the same value it set before, as with the ailerons and the pilot's
    // wheel, it checks that the event leaves that variable alone.
    static const std::vector<Row> table = {
        // COM: whole MHz 118..136 wrapping, 25 kHz channels .00 .02 .05 .07 wrapping within the MHz.
        {KEY_COM_RADIO_WHOLE_INC, 0, {{COM1_FREQUENCY, 0x2345}}, COM1_FREQUENCY, 0x2445},
        {KEY_COM_RADIO_WHOLE_INC, 0, {{COM1_FREQUENCY, 0x3650}}, COM1_FREQUENCY, 0x1850},
        {KEY_COM_RADIO_WHOLE_DEC, 0, {{COM1_FREQUENCY, 0x1850}}, COM1_FREQUENCY, 0x3650},
        {KEY_COM_RADIO_FRACT_INC, 0, {{COM1_FREQUENCY, 0x2300}}, COM1_FREQUENCY, 0x2302},
        {KEY_COM_RADIO_FRACT_INC, 0, {{COM1_FREQUENCY, 0x2302}}, COM1_FREQUENCY, 0x2305},
        {KEY_COM_RADIO_FRACT_INC, 0, {{COM1_FREQUENCY, 0x2305}}, COM1_FREQUENCY, 0x2307},
        {KEY_COM_RADIO_FRACT_INC, 0, {{COM1_FREQUENCY, 0x2307}}, COM1_FREQUENCY, 0x2310},
        {KEY_COM_RADIO_FRACT_INC, 0, {{COM1_FREQUENCY, bcd_136_97}}, COM1_FREQUENCY, 0x3600},
        {KEY_COM_RADIO_FRACT_DEC, 0, {{COM1_FREQUENCY, bcd_118_00}}, COM1_FREQUENCY, 0x1897},
        {KEY_COM_RADIO_SET, 0x2212, {}, COM1_FREQUENCY, 0x2212},
        {KEY_COM2_RADIO_WHOLE_INC, 0, {{COM2_FREQUENCY, 0x2190}}, COM2_FREQUENCY, 0x2290},
        {KEY_COM2_RADIO_WHOLE_DEC, 0, {{COM2_FREQUENCY, 0x2190}}, COM2_FREQUENCY, 0x2090},
        {KEY_COM2_RADIO_FRACT_INC, 0, {{COM2_FREQUENCY, 0x2190}}, COM2_FREQUENCY, 0x2192},
        {KEY_COM2_RADIO_FRACT_DEC, 0, {{COM2_FREQUENCY, 0x2190}}, COM2_FREQUENCY, 0x2187},
        {KEY_COM2_RADIO_SET, 0x3350, {}, COM2_FREQUENCY, 0x3350},
        // NAV: whole MHz 108..117 wrapping, 50 kHz channels wrapping within the MHz.
        {KEY_NAV1_RADIO_WHOLE_INC, 0, {{NAV1_FREQUENCY, 0x1090}}, NAV1_FREQUENCY, 0x1190},
        {KEY_NAV1_RADIO_WHOLE_INC, 0, {{NAV1_FREQUENCY, 0x1795}}, NAV1_FREQUENCY, 0x0895},
        {KEY_NAV1_RADIO_WHOLE_DEC, 0, {{NAV1_FREQUENCY, 0x0800}}, NAV1_FREQUENCY, 0x1700},
        {KEY_NAV1_RADIO_FRACT_INC, 0, {{NAV1_FREQUENCY, 0x1090}}, NAV1_FREQUENCY, 0x1095},
        {KEY_NAV1_RADIO_FRACT_INC, 0, {{NAV1_FREQUENCY, 0x1095}}, NAV1_FREQUENCY, 0x1000},
        {KEY_NAV1_RADIO_FRACT_DEC, 0, {{NAV1_FREQUENCY, 0x1000}}, NAV1_FREQUENCY, 0x1095},
        {KEY_NAV2_RADIO_WHOLE_INC, 0, {{NAV2_FREQUENCY, 0x1380}}, NAV2_FREQUENCY, 0x1480},
        {KEY_NAV2_RADIO_WHOLE_DEC, 0, {{NAV2_FREQUENCY, 0x1380}}, NAV2_FREQUENCY, 0x1280},
        {KEY_NAV2_RADIO_FRACT_INC, 0, {{NAV2_FREQUENCY, 0x1380}}, NAV2_FREQUENCY, 0x1385},
        {KEY_NAV2_RADIO_FRACT_DEC, 0, {{NAV2_FREQUENCY, 0x1380}}, NAV2_FREQUENCY, 0x1375},
        // ADF hundreds 100..1700 kHz, carrying into the thousands of the extended
        // frequency and wrapping; the other digits 0..9 each, wrapping; tenths in
        // the extended frequency.
        {KEY_ADF_100_INC, 0, {{ADF_FREQUENCY, 0x0350}}, ADF_FREQUENCY, 0x0450},
        {KEY_ADF_100_INC, 0, {{ADF_FREQUENCY, 0x0950}}, ADF_FREQUENCY, 0x0050},
        {KEY_ADF_100_INC, 0, {{ADF_FREQUENCY, 0x0950}, {ADF_EXTENDED_FREQUENCY, 0x0005}}, ADF_EXTENDED_FREQUENCY, 0x0105},
        {KEY_ADF_100_INC, 0, {{ADF_FREQUENCY, 0x0750}, {ADF_EXTENDED_FREQUENCY, 0x0100}}, ADF_FREQUENCY, 0x0150},
        {KEY_ADF_100_INC, 0, {{ADF_FREQUENCY, 0x0750}, {ADF_EXTENDED_FREQUENCY, 0x0100}}, ADF_EXTENDED_FREQUENCY, 0x0000},
        {KEY_ADF_100_DEC, 0, {{ADF_FREQUENCY, 0x0050}, {ADF_EXTENDED_FREQUENCY, 0x0103}}, ADF_FREQUENCY, 0x0950},
        {KEY_ADF_100_DEC, 0, {{ADF_FREQUENCY, 0x0050}, {ADF_EXTENDED_FREQUENCY, 0x0103}}, ADF_EXTENDED_FREQUENCY, 0x0003},
        {KEY_ADF_100_DEC, 0, {{ADF_FREQUENCY, 0x0150}}, ADF_FREQUENCY, 0x0750},
        {KEY_ADF_100_DEC, 0, {{ADF_FREQUENCY, 0x0150}}, ADF_EXTENDED_FREQUENCY, 0x0100},
        {KEY_ADF_10_INC, 0, {{ADF_FREQUENCY, 0x0350}}, ADF_FREQUENCY, 0x0360},
        {KEY_ADF_1_INC, 0, {{ADF_FREQUENCY, 0x0359}}, ADF_FREQUENCY, 0x0350},
        {KEY_ADF_10_DEC, 0, {{ADF_FREQUENCY, 0x0350}}, ADF_FREQUENCY, 0x0340},
        {KEY_ADF_1_DEC, 0, {{ADF_FREQUENCY, 0x0350}}, ADF_FREQUENCY, 0x0359},
        {KEY_ADF_TENTHS_INC, 0, {{ADF_EXTENDED_FREQUENCY, 0x0109}}, ADF_EXTENDED_FREQUENCY, 0x0100},
        {KEY_ADF_TENTHS_DEC, 0, {{ADF_EXTENDED_FREQUENCY, 0x0100}}, ADF_EXTENDED_FREQUENCY, 0x0109},
        // Transponder digits 0..7, wrapping.
        {KEY_XPNDR_1000_INC, 0, {{TRANSPONDER_CODE, 0x7200}}, TRANSPONDER_CODE, 0x0200},
        {KEY_XPNDR_100_INC, 0, {{TRANSPONDER_CODE, 0x1200}}, TRANSPONDER_CODE, 0x1300},
        {KEY_XPNDR_10_INC, 0, {{TRANSPONDER_CODE, 0x1270}}, TRANSPONDER_CODE, 0x1200},
        {KEY_XPNDR_1_INC, 0, {{TRANSPONDER_CODE, 0x1206}}, TRANSPONDER_CODE, 0x1207},
        {KEY_XPNDR_1000_DEC, 0, {{TRANSPONDER_CODE, 0x1200}}, TRANSPONDER_CODE, 0x0200},
        {KEY_XPNDR_100_DEC, 0, {{TRANSPONDER_CODE, 0x1000}}, TRANSPONDER_CODE, 0x1700},
        {KEY_XPNDR_10_DEC, 0, {{TRANSPONDER_CODE, 0x1200}}, TRANSPONDER_CODE, 0x1270},
        {KEY_XPNDR_1_DEC, 0, {{TRANSPONDER_CODE, 0x1201}}, TRANSPONDER_CODE, 0x1200},
        // Idents, transmitters, receivers, marker audio, GPS.
        {KEY_RADIO_VOR1_IDENT_ENABLE, 0, {}, NAV1_IDENT_AUDIO, 1},
        {KEY_RADIO_VOR1_IDENT_DISABLE, 0, {{NAV1_IDENT_AUDIO, 1}}, NAV1_IDENT_AUDIO, 0},
        {KEY_RADIO_VOR2_IDENT_ENABLE, 0, {}, NAV2_IDENT_AUDIO, 1},
        {KEY_RADIO_VOR2_IDENT_DISABLE, 0, {{NAV2_IDENT_AUDIO, 1}}, NAV2_IDENT_AUDIO, 0},
        {KEY_RADIO_ADF_IDENT_ENABLE, 0, {}, ADF_IDENT_AUDIO, 1},
        {KEY_RADIO_ADF_IDENT_DISABLE, 0, {{ADF_IDENT_AUDIO, 1}}, ADF_IDENT_AUDIO, 0},
        {KEY_COM2_TRANSMIT_SELECT, 0, {}, COM2_TRANSMIT, 1},
        {KEY_COM2_TRANSMIT_SELECT, 0, {}, COM1_TRANSMIT, 0},
        {KEY_COM1_TRANSMIT_SELECT, 0, {{COM1_TRANSMIT, 0}, {COM2_TRANSMIT, 1}}, COM1_TRANSMIT, 1},
        {KEY_COM1_TRANSMIT_SELECT, 0, {{COM1_TRANSMIT, 0}, {COM2_TRANSMIT, 1}}, COM2_TRANSMIT, 0},
        {KEY_COM_RECEIVE_ALL_SET, 1, {}, COM_RECEIVE_ALL, 1},
        {KEY_COM_RECEIVE_ALL_SET, 0, {{COM_RECEIVE_ALL, 1}}, COM_RECEIVE_ALL, 0},
        {KEY_MARKER_SOUND_SET, 1, {}, MARKER_AUDIO, 1},
        {KEY_MARKER_SOUND_SET, 0, {{MARKER_AUDIO, 1}}, MARKER_AUDIO, 0},
        {KEY_TOGGLE_GPS_DRIVES_NAV1, 0, {}, GPS_DRIVES_NAV1, 1},
        {KEY_TOGGLE_GPS_DRIVES_NAV1, 0, {{GPS_DRIVES_NAV1, 1}}, GPS_DRIVES_NAV1, 0},
        // Course and heading bug 1..360 (0 is 360), altimeter setting in millibars.
        {KEY_VOR1_SET, 0, {}, NAV1_OBS, 360},
        {KEY_VOR1_SET, 360, {}, NAV1_OBS, 360},
        {KEY_VOR1_SET, 1, {}, NAV1_OBS, 1},
        {KEY_VOR1_SET, 725, {}, NAV1_OBS, 5},
        {KEY_HEADING_BUG_SET, 0, {}, HEADING_BUG, 360},
        {KEY_HEADING_BUG_SET, 270, {}, HEADING_BUG, 270},
        {KEY_KOHLSMAN_SET, 1000, {}, KOHLSMAN_SETTING_MB, 1000},
        {KEY_KOHLSMAN_SET, 1013, {}, KOHLSMAN_SETTING_HG, 1013 * 29.92 / 1013.25},
        // Lights and switches.
        {KEY_STROBES_TOGGLE, 0, {}, STROBE_LIGHTS, 1},
        {KEY_LANDING_LIGHTS_TOGGLE, 0, {{LANDING_LIGHTS, 1}}, LANDING_LIGHTS, 0},
        {KEY_ANTI_COLLISION_LIGHTS_TOGGLE, 0, {}, ANTI_COLLISION_LIGHTS, 1},
        {KEY_TAXI_LIGHTS_TOGGLE, 0, {}, TAXI_LIGHTS, 1},
        {KEY_STAB_LIGHTS_TOGGLE, 0, {}, STAB_LIGHTS, 1},
        {KEY_WING_LIGHTS_TOGGLE, 0, {}, WING_LIGHTS, 1},
        {KEY_POSITION_LIGHTS_TOGGLE, 0, {}, POSITION_LIGHTS, 1},
        {KEY_OUTBOARD_LIGHTS_TOGGLE, 0, {}, OUTBOARD_LIGHTS, 1},
        {KEY_PITOT_HEAT_ON, 0, {}, PITOT_HEAT, 1},
        {KEY_SMOKE_ON, 0, {}, SMOKE_ENABLE, 1},
        {KEY_SMOKE_OFF, 0, {{SMOKE_ENABLE, 1}}, SMOKE_ENABLE, 0},
        {KEY_YAW_DAMPER_ON, 0, {}, YAW_DAMPER_ACTIVE, 1},
        {KEY_YAW_DAMPER_OFF, 0, {{YAW_DAMPER_ACTIVE, 1}}, YAW_DAMPER_ACTIVE, 0},
        // Autopilot master and holds.
        {KEY_AP_MASTER_TOGGLE, 0, {}, AUTOPILOT_MASTER, 1},
        {KEY_AP_MASTER_TOGGLE, 0, {{AUTOPILOT_MASTER, 1}}, AUTOPILOT_MASTER, 0},
        {KEY_AUTOPILOT_OFF, 0, {{AUTOPILOT_MASTER, 1}}, AUTOPILOT_MASTER, 0},
        {KEY_AP_ALTITUDE_HOLD_ON, 0, {}, AP_ALTITUDE_HOLD, 1},
        {KEY_AP_ALTITUDE_HOLD_OFF, 0, {{AP_ALTITUDE_HOLD, 1}}, AP_ALTITUDE_HOLD, 0},
        {KEY_AP_ALT_HOLD_ENGAGE, 0, {}, AP_ALTITUDE_HOLD, 1},
        {KEY_AP_ALT_HOLD_ENGAGE, 0, {{AP_VS_HOLD, 1}}, AP_VS_HOLD, 0},
        {KEY_AP_ALT_HOLD_DISENGAGE, 0, {{AP_ALTITUDE_HOLD, 1}}, AP_ALTITUDE_HOLD, 0},
        {KEY_AP_VS_HOLD_ON, 0, {}, AP_VS_HOLD, 1},
        {KEY_AP_VS_HOLD_OFF, 0, {{AP_VS_HOLD, 1}}, AP_VS_HOLD, 0},
        {KEY_AP_HEADING_HOLD_ON, 0, {}, AP_HEADING_HOLD, 1},
        {KEY_AP_HEADING_HOLD_OFF, 0, {{AP_HEADING_HOLD, 1}}, AP_HEADING_HOLD, 0},
        {KEY_AP_APPROACH_ARM, 0, {}, AP_NAV1_HOLD, 1},
        {KEY_AP_APPROACH_ARM, 0, {}, AP_APPROACH_HOLD, 1},
        {KEY_AP_NAV_HOLD_OFF, 0, {{AP_NAV1_HOLD, 1}}, AP_NAV1_HOLD, 0},
        {KEY_AP_NAV_HOLD_OFF, 0, {{AP_APPROACH_HOLD, 1}}, AP_APPROACH_HOLD, 0},
        {KEY_AP_APPROACH_HOLD_OFF, 0, {{AP_APPROACH_HOLD, 1}}, AP_APPROACH_HOLD, 0},
        // Flight controls, thrust, brakes, speed brakes, fuel.
        // The ailerons act beside the pilot's wheel, which they leave where it is.
        {KEY_AILERON_SET, -5000, {{YOKE_ROLL_INPUT, 0.3}}, YOKE_ROLL_INPUT, 0.3},
        {KEY_CENTER_AILERONS, 0, {{YOKE_ROLL_INPUT, 0.3}}, YOKE_ROLL_INPUT, 0.3},
        {KEY_RUDDER_TRIM_LEFT, 0, {}, RUDDER_TRIM, -0.002},
        {KEY_RUDDER_TRIM_RIGHT, 0, {{RUDDER_TRIM, 0.1}}, RUDDER_TRIM, 0.1},
        {KEY_ELEVATOR_TRIM_SET, -8192, {}, ELEVATOR_TRIM, -0.5},
        {KEY_FLAPS_SET, 16384, {}, FLAPS_HANDLE_POSITION, 16383},
        {KEY_THROTTLE1_SET, 8192, {}, THROTTLE1_LEVER, 8192},
        {KEY_THROTTLE2_SET, 16384, {}, THROTTLE2_LEVER, 16384},
        {KEY_GO_AROUND, 250, {}, THROTTLE1_LEVER, 16384},
        {KEY_GO_AROUND, 250, {}, THROTTLE2_LEVER, 16384},
        {KEY_AXIS_LEFT_BRAKE_SET, 15000, {}, BRAKE_POSITION, 15000},
        {KEY_AXIS_RIGHT_BRAKE_SET, -16384, {{BRAKE_POSITION, 15000}}, BRAKE_POSITION, 0},
        {KEY_PARKING_BRAKES, 0, {{PARKING_BRAKE_POSITION, 32767}}, PARKING_BRAKE_POSITION, 0},
        {KEY_PARKING_BRAKES, 0, {{PARKING_BRAKE_POSITION, 0}}, PARKING_BRAKE_POSITION, 32767},
        {KEY_SPOILERS_SET, 16383, {}, SPOILERS_HANDLE_POSITION, 16383},
        {KEY_SPOILERS_ARM_TOGGLE, 0, {}, SPOILERS_ARMED, 1},
        {KEY_MIXTURE1_RICH, 0, {}, ENGINE1_FUEL_VALVE, 1},
        {KEY_MIXTURE1_LEAN, 0, {{ENGINE1_FUEL_VALVE, 1}}, ENGINE1_FUEL_VALVE, 0},
        {KEY_MIXTURE2_RICH, 0, {}, ENGINE2_FUEL_VALVE, 1},
        {KEY_MIXTURE2_LEAN, 0, {{ENGINE2_FUEL_VALVE, 1}}, ENGINE2_FUEL_VALVE, 0},
        {KEY_ENGINE1_FIRE_HANDLE, 0, {{ENGINE1_FUEL_VALVE, 1}}, ENGINE1_FUEL_VALVE, 0},
        {KEY_ENGINE2_FIRE_HANDLE, 0, {{ENGINE2_FUEL_VALVE, 1}}, ENGINE2_FUEL_VALVE, 0},
        {KEY_SET_STARTER1_HELD, 0, {}, ENGINE1_N2, 0.28},
        {KEY_SET_STARTER2_HELD, 0, {}, ENGINE2_N2, 0.28},
    };
    return table;
}

// Sends each row's event to a freshly reset aircraft and reads the one variable the row names. No
// aircraft step is run in between, so the effect has to be there as soon as the event has been
// applied. Other variables the event may have changed are not looked at unless they have a row.
TEST(EventEffects, EachRowLeavesItsVariable) {
    for (const Row& r : rows()) {
        // A new aircraft for each row keeps the rows independent, so they can be reordered or
        // added to without upsetting others.
        Aircraft a;
        host::reset_aircraft(a);
        // The settings go in after the reset, which would otherwise wipe them out, and before the
        // event, which may depend on the old value.
        for (const Setting& s : r.before) a.set(s.token, s.value);
        // An event number that is not in the catalogue gives a null pointer here. The failure text
        // then falls back to the bare number.
        const EventInfo* info = host::find_event(r.event);
        const std::string name = info ? info->name : std::to_string(r.event);
        // The cast keeps the low 32 bits, so a negative value arrives as its two's complement
        // pattern and the aircraft has to read it as signed again. A false result means the event
        // was not handled.
        EXPECT_TRUE(host::apply_aircraft_event(a, r.event, static_cast<uint32_t>(r.value))) << name;
        // The small tolerance is for rows with fractions, such as the altimeter setting in inches.
        // Whole-number rows are in effect compared exactly.
        EXPECT_NEAR(a.get(r.token), r.after, 1e-9) << name << " " << r.value;
    }
}

// These targets are read straight from the aircraft's autopilot fields and not through a variable
// token, so they cannot be rows of the table above.
TEST(EventEffects, AutopilotTargetsAreSigned) {
    Aircraft a;
    host::reset_aircraft(a);
    host::apply_aircraft_event(a, KEY_AP_ALTITUDE_SET, 12000);
    // -1500 travels as 4294965796. Read as unsigned it would become a huge climb rate in place of
    // a descent.
    host::apply_aircraft_event(a, KEY_AP_VS_VAR_SET, static_cast<uint32_t>(-1500));
    EXPECT_EQ(a.autopilot.altitude_ft, 12000);
    EXPECT_EQ(a.autopilot.vertical_speed_fpm, -1500);
    // Three different events set the same vertical speed target. Each sends a different value,
    // -1500, 800 and then 700, so an event that did nothing would leave the previous number behind
    // and fail its check.
    host::apply_aircraft_event(a, KEY_AP_VS_SET, 800);
    EXPECT_EQ(a.autopilot.vertical_speed_fpm, 800);
    host::apply_aircraft_event(a, KEY_AP_VS_VAR_SET_2, 700);
    EXPECT_EQ(a.autopilot.vertical_speed_fpm, 700);
}

// Every catalogued event has an effect in the host: the aircraft's table, or
// (the window events) the host's own.
TEST(EventEffects, EveryCataloguedEventIsHandled) {
    // Events that open or close windows are not the aircraft's business, so they are left out of
    // the check below. A new window event has to be added here, or the test will ask the aircraft
    // for an effect it does not have.
    const uint32_t window_events[] = {KEY_PANEL_1, KEY_PANEL_2, KEY_PANEL_3,           KEY_PANEL_4,          KEY_PANEL_5,
                                      KEY_PANEL_6, KEY_PANEL_7, KEY_TOGGLE_ATC_WINDOW, KEY_TOGGLE_MAP_WINDOW};
    for (const EventInfo& e : event_catalog) {
        // Compared by event number, since that is what the list above holds.
        if (std::find(std::begin(window_events), std::end(window_events), e.number) != std::end(window_events)) continue;
        Aircraft a;
        host::reset_aircraft(a);
        // This checks that the aircraft accepts the event, not what the event does, which is the
        // job of the rows. A catalogue entry added without an effect fails here under its own
        // name. The value sent is 0, so acceptance must not depend on a particular value.
        EXPECT_TRUE(host::apply_aircraft_event(a, e.number, 0)) << e.name << " has no effect row";
    }
}

TEST(EventEffects, HeldVariablesWinOverEvents) {
    Aircraft a;
    host::reset_aircraft(a);
    // The hold fixes the variable at 120.00 MHz. The event that follows would otherwise raise it
    // to 121.00.
    a.hold(COM1_FREQUENCY, 0x2000);
    host::apply_aircraft_event(a, KEY_COM_RADIO_WHOLE_INC, 0);
    // A step is run before the check so that neither the event nor the aircraft's own update can
    // get past the hold.
    host::step_aircraft(a);
    EXPECT_EQ(a.get(COM1_FREQUENCY), 0x2000);
    a.release(COM1_FREQUENCY);
    // The same event now takes effect, and the result also says something about the first one.
    // 0x2100 is one step above the held 0x2000. Had the first event been stored up behind the
    // hold, the two together would have given 0x2200.
    host::apply_aircraft_event(a, KEY_COM_RADIO_WHOLE_INC, 0);
    host::step_aircraft(a);
    EXPECT_EQ(a.get(COM1_FREQUENCY), 0x2100);
}

}  // namespace
