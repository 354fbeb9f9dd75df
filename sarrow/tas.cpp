// "TAS": a three-digit drum counter of true airspeed in knots, with a striped
// flag over the counter below 199 knots. All logic runs in the element value
// functions; the units drum computes the airspeed, so the hundreds and tens
// drums, earlier in the list, show the value of the previous update.
#include <cmath>

#include "sarrow/module.h"
#include "sarrow/tas.h"
#include "sim/catalog.h"
#include "sim/records.h"

namespace sarrow {

double true_airspeed = 0;

namespace {

constexpr uint32_t tas_background = 4096;
constexpr uint32_t drum_strip = 4128;  // window bitmap 4129
constexpr uint32_t flag_image = 4112;
constexpr uint32_t background_flags = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t drum_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

constexpr double flag_below_knots = 199.0;
constexpr double sea_level_kelvin = 288.0;
constexpr double celsius_to_kelvin = 273.0;
constexpr double pressure_altitude_feet = 144000.0;  // a = 1 - altitude / this
constexpr double density_exponent = -2.75;

constexpr double two_digit_drum_max = 99;
constexpr double units_drum_max = 9.99;
constexpr int32_t flag_shown = 0;
constexpr int32_t flag_none = -1;

MODULE_VAR airspeed = {AIRSPEED_INDICATED};
MODULE_VAR altitude = {ALTITUDE};
MODULE_VAR temperature = {AMBIENT_TEMPERATURE};

// Tenths of a knot of the last computed airspeed (never negative).
double tenths() { return std::trunc(true_airspeed * 10); }

// A drum driven in tenths of a digit: it stands on its digit and rolls toward
// the next one through the tenths of the last knot before the digit changes.
// `digit` is the place value of the drum's digit in tenths (100: tens).
double rolling_drum(double digit) {
    const double n = tenths();
    const double digit_value = std::trunc(std::fmod(n, digit * 10) / digit) * 10;
    const bool rolling = std::fmod(n, digit) > digit - 10;
    return rolling ? digit_value + std::fmod(n, 10) : digit_value;
}

double SIM_CALL hundreds_drum(ELEMENT_MOVING_IMAGE*) { return rolling_drum(1000); }
double SIM_CALL tens_drum(ELEMENT_MOVING_IMAGE*) { return rolling_drum(100); }

double SIM_CALL units_drum(ELEMENT_MOVING_IMAGE*) {
    Panel::lookup_var(&airspeed);
    Panel::lookup_var(&altitude);
    Panel::lookup_var(&temperature);
    const double theta = (temperature.var_value.n + celsius_to_kelvin) / sea_level_kelvin;
    const double a = 1 - altitude.var_value.n / pressure_altitude_feet;
    const double tas = std::pow(a, density_exponent) * std::sqrt(theta) * airspeed.var_value.n;
    // Below the air's limits (a or the temperature term at or below zero) the
    // formula has no value; such a result reads as 0 like a negative one.
    true_airspeed = std::isfinite(tas) && tas > 0 ? tas : 0;
    return (true_airspeed / 10 - std::trunc(std::trunc(true_airspeed) / 10)) * 10;
}

double SIM_CALL drum_x(ELEMENT_MOVING_IMAGE*) { return 1.0; }

double SIM_CALL flag(ELEMENT_ICON*) { return true_airspeed < flag_below_knots ? flag_shown : flag_none; }

constexpr ELEMENT_MOVING_IMAGE drum(PIXPOINT at, double max, MOVING_IMAGE_UPDATE_CALLBACK y) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, drum_strip, at, drum_flags);
    m.x = {{}, drum_x, 0, 1, 1, 0, 0, 0};
    m.y = {MODULE_VAR{AIRSPEED_INDICATED}, y, 0, max, 1, 0, 0, 0};
    return m;
}

// The element chain, in list order.
ELEMENT_STATIC_IMAGE background = static_image(tas_background, {0, 0}, background_flags);
ELEMENT_MOVING_IMAGE hundreds = drum({0, 0}, two_digit_drum_max, hundreds_drum);
ELEMENT_MOVING_IMAGE tens = drum({25, 0}, two_digit_drum_max, tens_drum);
ELEMENT_MOVING_IMAGE units = drum({50, 0}, units_drum_max, units_drum);
ELEMENT_ICON flag_icon = icon(flag_image, {0, 9}, drum_flags, 1, flag);

ElementChain chain{background, hundreds, tens, units, flag_icon};

constexpr uint32_t tas_size_mm = 100;

}  // namespace

GAUGEHDR tas_gauge = [] {
    GAUGEHDR h = list_routines_header<chain, &panels>(GAUGE_HEADER_VERSION_700, "TAS");
    h.size_x_mm = tas_size_mm;
    return h;
}();

}  // namespace sarrow
