#include "host/aircraft/flight.h"

#include <algorithm>
#include <cmath>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/radios.h"

namespace host {

namespace {

constexpr double dt = 1 / frames_per_second;
constexpr double pi = 3.14159265358979323846;
constexpr double degrees = pi / 180;
constexpr double gravity = 9.80665;                 // m/s2
constexpr double knots_per_mps = 1.943844;
constexpr double feet_per_metre = 3.280840;
constexpr double newtons_per_pound = 4.448222;
constexpr double fpm_per_mps = 196.8504;
constexpr double vertical_speed_scale = 256;        // VERTICAL_SPEED is m/s x 256
constexpr double mach_scale = 20480;                // MACH is Mach x 20480
constexpr double tat_scale = 256;                   // TOTAL_AIR_TEMPERATURE is degrees C / 256

// Standard atmosphere, troposphere.
constexpr double sea_level_kelvin = 288.15;
constexpr double celsius_zero = 273.15;
constexpr double lapse_c_per_ft = 0.0019812;
constexpr double pressure_exponent = 5.25588;
constexpr double sea_level_density = 1.225;         // kg/m3
constexpr double sea_level_pressure_lbf_ft2 = 2116.22;
constexpr double air_gamma_r = 1.4 * 287.053;       // speed of sound squared per kelvin
constexpr double air_cp = 1005;                     // J/(kg K), for the ram rise

// The airframe.
constexpr double wing_area = 105;                   // m2
constexpr double lift_per_degree = 0.1;
constexpr double lift_zero_clean = 0.25;            // lift coefficient at zero angle of attack
constexpr double lift_flaps_full = 1.2;             // added by full flaps (square root of the share)
constexpr double stall_degrees = 14;
constexpr double stall_warning_margin = 2;
constexpr double drag_zero = 0.022;
constexpr double drag_induced = 0.045;              // per lift coefficient squared
constexpr double drag_flaps_full = 0.07;
constexpr double drag_gear = 0.02;
constexpr double drag_speed_brakes = 0.08;
constexpr double flaps_full = 16383, gear_down = 16383, speed_brakes_full = 16383;
constexpr double gear_travel_per_frame = gear_down / (8 * frames_per_second);  // 8 s up or down

// On the ground.
constexpr double rolling_friction = 0.02;           // share of the weight
constexpr double braking_full = 0.4;                // deceleration in g at full brakes
constexpr double brake_full = 16384;                // BRAKE_POSITION at full application
constexpr double tail_strike_degrees = 11;
constexpr double nose_lowering_rate = 3;            // degrees per second with the column released
constexpr double full_authority_speed = 62;         // m/s (120 knots): the elevator's full rate

// Control.
constexpr double pitch_rate_full = 3;               // degrees per second at full column
constexpr double roll_rate_full = 10;
constexpr double pitch_limit_up = 25, pitch_limit_down = -15;
constexpr double bank_limit = 45;
constexpr double path_limit_degrees = 30;
constexpr double slowest_for_path = 30;             // m/s, below which the path is not integrated

// Autopilot.
constexpr double ap_pitch_gain = 0.004;             // degrees per second per ft/min of error
constexpr double ap_pitch_rate = 2;
constexpr double ap_altitude_gain = 4;              // ft/min per foot away from the target
constexpr double ap_altitude_vs_limit = 2000;
constexpr double ap_bank_per_degree = 1.5;
constexpr double ap_bank_limit = 25;
constexpr double ap_roll_rate = 5;

// Electrics.
constexpr double battery_volts = 24, generator_volts = 28;

// Brings a heading difference into -180..180 so that turns take the short way: bug 10 minus
// heading 350 is -340, which becomes 20 to the right.
double wrap_180(double d) { return std::remainder(d, 360.0); }

struct Air {
    double kelvin, density, pressure_ratio, sound_speed;
};

// Pressure follows the standard temperature alone, while the deviation changes density and the
// speed of sound. At 10000 ft and no deviation the standard temperature is 268.3 K, the pressure
// ratio about 0.688 and the density about 0.905.
Air air_at(double altitude_ft, double deviation_c) {
    const double standard_k = sea_level_kelvin - lapse_c_per_ft * altitude_ft;
    const double kelvin = standard_k + deviation_c;
    const double pressure_ratio = std::pow(standard_k / sea_level_kelvin, pressure_exponent);
    return {kelvin, sea_level_density * pressure_ratio * sea_level_kelvin / kelvin, pressure_ratio,
            std::sqrt(air_gamma_r * kelvin)};
}

double lift_coefficient(double alpha_deg, double flaps_share) {
    return lift_zero_clean + lift_flaps_full * std::sqrt(flaps_share) +
           lift_per_degree * std::min(alpha_deg, stall_degrees);
}

// The vertical speed the autopilot asks for, or NaN when it flies nothing in pitch.
double autopilot_vertical_speed(Aircraft& a, double altitude_ft) {
    // NaN marks "no target", because 0 is a real one: level flight.
    if (a.vars[AUTOPILOT_MASTER] == 0) return NAN;
    const AutopilotTargets& t = a.autopilot;
    if (a.vars[AP_VS_HOLD] != 0) {
        // The vertical speed's sign tells which side of the target altitude counts as reached.
        // Without an altitude target or the altitude hold, the vertical speed is flown with no
        // end.
        const bool reached = t.altitude_ft != 0 && a.vars[AP_ALTITUDE_HOLD] != 0 &&
                             ((t.vertical_speed_fpm > 0 && altitude_ft >= t.altitude_ft) ||
                              (t.vertical_speed_fpm < 0 && altitude_ft <= t.altitude_ft));
        if (!reached) return t.vertical_speed_fpm;
        // This changes the aircraft's mode, so calling the function is not a mere query.
        a.vars[AP_VS_HOLD] = 0;   // captured: the altitude hold takes over
    }
    // 100 ft low asks for 400 ft/min; from 500 ft away the request stays at 2000.
    if (a.vars[AP_ALTITUDE_HOLD] != 0 && t.altitude_ft != 0)
        return std::clamp((t.altitude_ft - altitude_ft) * ap_altitude_gain, -ap_altitude_vs_limit, ap_altitude_vs_limit);
    return NAN;
}

}  // namespace

void step_flight(Aircraft& a) {
    auto& v = a.vars;
    // ALTITUDE is what the altimeter reads; the model flies the true altitude.
    const double indicated_offset = altimeter_setting_offset_ft(a);
    const double altitude = std::max(0.0, v[ALTITUDE] - indicated_offset);
    const double deviation = v[AMBIENT_TEMPERATURE] - v[STANDARD_AIR_TEMPERATURE];
    const Air air = air_at(altitude, deviation);
    const double sigma = air.density / sea_level_density;
    const double mass = a.gross_weight_kg;
    const double weight = mass * gravity;
    bool on_ground = v[ON_GROUND] != 0;

    // Speed along the path, m/s true, from the indicated airspeed.
    double tas = std::max(0.0, v[AIRSPEED_INDICATED]) / knots_per_mps / std::sqrt(sigma);
    double path = on_ground || tas < slowest_for_path
                      ? 0
                      : std::asin(std::clamp(v[VERTICAL_SPEED] / vertical_speed_scale / tas, -1.0, 1.0)) / degrees;
    // The model banks right-wing-down positive; ATTITUDE_BANK, as the
    // instruments read it, is positive with the left wing down.
    double pitch = v[ATTITUDE_PITCH], bank = -v[ATTITUDE_BANK];

    const double flaps_share = std::clamp(v[FLAPS_POSITION] / flaps_full, 0.0, 1.0);
    const double alpha = pitch - path;
    const double q = 0.5 * air.density * tas * tas;
    const double cl = lift_coefficient(alpha, flaps_share);
    const double lift = q * wing_area * std::max(0.0, cl);
    const double cd = drag_zero + drag_induced * cl * cl + drag_flaps_full * flaps_share +
                      drag_gear * std::clamp(v[GEAR_LEFT_POSITION] / gear_down, 0.0, 1.0) +
                      drag_speed_brakes * std::clamp(v[SPOILERS_LEFT_POSITION] / speed_brakes_full, 0.0, 1.0);
    const double drag = q * wing_area * cd;
    const double thrust = (v[ENG1_THRUST] + v[ENG2_THRUST]) * newtons_per_pound;

    // Pitch: the column, and the autopilot in the air.
    const double authority = std::min(1.0, tas * tas / (full_authority_speed * full_authority_speed));
    double pitch_rate = std::clamp(v[YOKE_PITCH_INPUT], -1.0, 1.0) * pitch_rate_full * authority;
    const double target_vs = on_ground ? NAN : autopilot_vertical_speed(a, v[ALTITUDE]);
    if (!std::isnan(target_vs)) {
        const double vs_fpm = v[VERTICAL_SPEED] / vertical_speed_scale * fpm_per_mps;
        pitch_rate += std::clamp((target_vs - vs_fpm) * ap_pitch_gain, -ap_pitch_rate, ap_pitch_rate);
    }

    double accel = (thrust - drag) / mass - gravity * std::sin(path * degrees);
    if (on_ground) {
        const double brakes = std::max(v[PARKING_BRAKE_POSITION] > 0 ? 1.0 : 0.0,
                                       std::clamp(v[BRAKE_POSITION] / brake_full, 0.0, 1.0));
        const double resisting = (rolling_friction + braking_full * brakes) * std::max(0.0, weight - lift) / mass;
        // Friction and brakes stop the aircraft; they do not push it backwards.
        if (tas <= 0 && accel <= resisting)
            accel = 0;
        else
            accel -= resisting;
        if (pitch_rate <= 0 && lift < weight) pitch_rate = std::min(pitch_rate, -nose_lowering_rate);
        pitch = std::clamp(pitch + pitch_rate * dt, 0.0, tail_strike_degrees);
        bank = 0;
        if (lift > weight && pitch > 0) on_ground = false;   // lift-off
    } else {
        pitch = std::clamp(pitch + pitch_rate * dt, pitch_limit_down, pitch_limit_up);
        // The wheel rolls right-wing-down positive, the aileron command left-wing-down positive.
        double roll_rate = std::clamp(v[YOKE_ROLL_INPUT] - a.aileron_command, -1.0, 1.0) * roll_rate_full;
        if (v[AUTOPILOT_MASTER] != 0 && v[AP_HEADING_HOLD] != 0) {
            const double want = std::clamp(wrap_180(v[HEADING_BUG] - v[PLANE_HEADING]) * ap_bank_per_degree, -ap_bank_limit,
                                           ap_bank_limit);
            roll_rate += std::clamp((want - bank) / dt, -ap_roll_rate, ap_roll_rate);
        }
        bank = std::clamp(bank + roll_rate * dt, -bank_limit, bank_limit);
        // The path bends by the share of the weight that the lift does not carry.
        const double speed = std::max(tas, slowest_for_path);
        const double bend = (lift * std::cos(bank * degrees) / mass - gravity * std::cos(path * degrees)) / speed;
        path = std::clamp(path + bend * dt / degrees, -path_limit_degrees, path_limit_degrees);
        if (tas > 0) {
            const double turn = gravity * std::tan(bank * degrees) / std::max(tas, slowest_for_path);
            v[PLANE_HEADING] = std::fmod(v[PLANE_HEADING] + turn * dt / degrees + 360, 360);
        }
    }

    tas = std::max(0.0, tas + accel * dt);
    double new_altitude = std::max(0.0, altitude + tas * std::sin(path * degrees) * dt * feet_per_metre);
    if (!on_ground && new_altitude <= 0 && path < 0) on_ground = true;   // touchdown
    if (on_ground) path = 0;
    const Air there = air_at(new_altitude, deviation);
    const double sat = there.kelvin - celsius_zero;

    v[AIRSPEED_INDICATED] = tas * std::sqrt(there.density / sea_level_density) * knots_per_mps;
    v[ALTITUDE] = new_altitude + indicated_offset;
    v[RADIO_HEIGHT] = new_altitude / feet_per_metre;
    v[VERTICAL_SPEED] = tas * std::sin(path * degrees) * vertical_speed_scale;
    v[ATTITUDE_PITCH] = pitch;
    v[ATTITUDE_BANK] = -bank;
    v[ON_GROUND] = on_ground ? 1 : 0;
    v[GROUND_VELOCITY] = tas * std::cos(path * degrees);
    v[MACH] = tas / there.sound_speed * mach_scale;
    v[STANDARD_AIR_TEMPERATURE] = sat - deviation;
    v[AMBIENT_TEMPERATURE] = sat;
    v[TOTAL_AIR_TEMPERATURE] = (sat + tas * tas / (2 * air_cp)) / tat_scale;
    v[EPR_PRESSURE_TERM] = sea_level_pressure_lbf_ft2 * there.pressure_ratio;
    v[STALL_WARNING] = !on_ground && pitch - path > stall_degrees - stall_warning_margin ? 1 : 0;
}

void step_gear(Aircraft& a) {
    // Any handle position above 0 means down. The legs stop exactly at the end of their travel, as
    // the last step is only what remains.
    const double handle = a.vars[GEAR_HANDLE_POSITION] > 0 ? gear_down : 0;
    for (uint32_t leg : {GEAR_LEFT_POSITION, GEAR_RIGHT_POSITION}) {
        double& position = a.vars[leg];
        position += std::clamp(handle - position, -gear_travel_per_frame, gear_travel_per_frame);
    }
}

void step_electrical_master(Aircraft& a) {
    const bool battery = a.vars[ELECTRICAL_MASTER_BATTERY] != 0;
    const bool generator = a.vars[ENG1_RUNNING] != 0 || a.vars[ENG2_RUNNING] != 0;
    // The battery switch governs the bus even with a generator running: off gives 0, on gives 28
    // with either engine running and 24 with neither.
    a.vars[MAIN_BUS_POWER] = !battery ? 0 : generator ? generator_volts : battery_volts;
    a.vars[NAV_RECEIVER_POWER] = battery ? 1 : 0;
}

}  // namespace host
