#include "vexal/pdcs/pdcs_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexal {

PdcsState pdcs_state;

namespace {

// Takeoff EPR limit: flat rated up to this temperature, then 0.01 less per degree.
constexpr int32_t flat_rating_oat_c = 29;
constexpr int32_t epr_limit_max = 215;
constexpr int32_t epr_limit_min = 186;

// Standard atmosphere: sea-level temperature, lapse per flight level (100 ft)
// and the temperature above the tropopause, deg C.
constexpr double isa_sea_level_c = 15.0;
constexpr double isa_lapse_per_fl = 0.198;
constexpr double isa_tropopause_c = -56.5;
// What a three-character "%03d" text can show.
constexpr int32_t isa_text_min = -99;
constexpr int32_t isa_text_max = 999;

constexpr double mach_to_knots_factor = 39.0;  // speed of sound is 39 x sqrt(T in kelvin) knots
constexpr double kelvin_offset = 273.0;
constexpr double recovery_factor = 0.2;  // total-to-static temperature ratio is 1 + 0.2 M^2
constexpr uint32_t tas_max = 999;

void write_limit(int32_t limit, int32_t& epr_1, int32_t& epr_2, Text3& text_1, Text3& text_2) {
    epr_1 = epr_2 = limit;
    std::snprintf(text_1, sizeof text_1, "%03d", limit);
    std::snprintf(text_2, sizeof text_2, "%03d", limit);
}

}  // namespace

int32_t takeoff_epr_limit(int32_t oat_c) {
    // Widened so that no temperature a caller passes can overflow.
    const int64_t e = epr_limit_max - (static_cast<int64_t>(oat_c) - flat_rating_oat_c);
    return static_cast<int32_t>(std::clamp<int64_t>(e, epr_limit_min, epr_limit_max));
}

void compute_full_epr(int32_t oat_c) {
    PdcsState& p = pdcs_state;
    write_limit(takeoff_epr_limit(oat_c), p.full_epr_1, p.full_epr_2, p.full_epr_1_text, p.full_epr_2_text);
    p.full_epr_engaged = 0;
}

void compute_reduced_epr(int32_t red_oat_c) {
    PdcsState& p = pdcs_state;
    write_limit(takeoff_epr_limit(red_oat_c), p.red_epr_1, p.red_epr_2, p.red_epr_1_text, p.red_epr_2_text);
    p.reduced_epr_engaged = 0;
}

// Exact integer forms of F = C x 1.8 + 32 and C = (F - 32) / 1.8; C++ division
// truncates toward zero.
int32_t celsius_to_fahrenheit(int32_t c) { return static_cast<int32_t>((9 * static_cast<int64_t>(c) + 160) / 5); }

// The unit's own factor, truncated toward zero: a whole-degree result reads
// one degree low (122 F gives 49 C).
constexpr double celsius_per_fahrenheit = 0.555555;
int32_t fahrenheit_to_celsius(int32_t f) {
    return static_cast<int32_t>(std::trunc((static_cast<double>(f) - 32) * celsius_per_fahrenheit));
}

void write_temperature_text(Text3& text, int32_t value) { std::snprintf(text, sizeof text, "%3d", value); }

void compute_isa_text() {
    PdcsState& p = pdcs_state;
    if (p.temp_isa == not_entered || p.temp_fl == not_entered) return;
    // The deviation of the entered static air temperature from the standard
    // temperature at the entered flight level; without a temperature the
    // typed deviation stays.
    if (p.temp_sat != not_entered) {
        const double standard = std::max(isa_sea_level_c - isa_lapse_per_fl * p.temp_fl, isa_tropopause_c);
        const double deviation = std::trunc(p.temp_sat - standard);
        const int32_t shown = static_cast<int32_t>(std::clamp<double>(deviation, isa_text_min, isa_text_max));
        std::snprintf(p.temp_isa_text, sizeof p.temp_isa_text, "%03d", shown);
    }
    p.pdcs_cursor = 1;
}

uint32_t true_airspeed(double mach, int32_t tat_c) {
    const double radicand = (tat_c + kelvin_offset) / (1.0 + recovery_factor * mach * mach);
    if (!(radicand >= 0.0)) return 0;  // below absolute zero, or not a number
    const double tas = std::trunc(mach_to_knots_factor * mach * std::sqrt(radicand));
    if (!std::isfinite(tas) || tas <= 0.0) return 0;
    return tas >= tas_max ? tas_max : static_cast<uint32_t>(tas);
}

}  // namespace vexal
