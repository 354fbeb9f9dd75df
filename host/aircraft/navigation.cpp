#include "host/aircraft/navigation.h"

#include <algorithm>
#include <cmath>

#include "host/aircraft/aircraft.h"
#include "host/aircraft/radios.h"

namespace host {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degrees = pi / 180;
constexpr double dt = 1 / frames_per_second;
constexpr double feet_per_metre = 3.280840;
constexpr double metres_per_nm = 1852;
constexpr double fpm_per_mps = 196.8504;

// The glideslope is received over the approach side within this angle of the course.
constexpr double glideslope_sector_deg = 10;
// An ADF needle with no station parks pointing at the right wing.
constexpr double adf_parked_deg = 90;
constexpr double no_dme = -1;   // NAVn_DME_DISTANCE with no DME heard
constexpr uint32_t nav_frequency_mask = 0xFFFF;

// The autopilot's radio holds.
constexpr double nav_intercept_limit_deg = 30;   // largest angle it flies toward the beam
constexpr double nav_gain_deg_per_m = 0.03;      // heading off the course per metre off the beam
constexpr double glideslope_capture_needle = -10;  // the needle, coming up from below, that captures
constexpr double glideslope_gain_fpm_per_ft = 8;

double wrap_180(double d) { return std::remainder(d, 360.0); }
double wrap_360(double d) {
    const double w = std::fmod(d, 360.0);
    return w < 0 ? w + 360 : w;
}

// Where a point lies relative to a line through `east, north` along a true
// direction: metres ahead along it and metres to its left.
struct Offset {
    double ahead_m, left_m;
};
Offset offset_from(double east, double north, double true_deg, double point_east, double point_north) {
    const double t = true_deg * degrees;
    const double de = point_east - east, dn = point_north - north;
    return {de * std::sin(t) + dn * std::cos(t), -de * std::cos(t) + dn * std::sin(t)};
}

struct Geometry {
    double distance_m;       // over the ground
    double slant_m;
    double bearing_deg;      // magnetic, from the aircraft to the point
};

// ALTITUDE is what the altimeter reads; the radios see the true altitude.
double true_altitude_ft(const Aircraft& a) { return a.get(ALTITUDE) - altimeter_setting_offset_ft(a); }

double height_over_field_m(const Aircraft& a) {
    return (true_altitude_ft(a) - a.navigation.world.runway.elevation_ft) / feet_per_metre;
}

Geometry geometry_to(const Aircraft& a, double east, double north, double elevation_ft) {
    const Navigation& n = a.navigation;
    const double de = east - n.east_m, dn = north - n.north_m;
    const double d = std::hypot(de, dn);
    const double dh = (true_altitude_ft(a) - elevation_ft) / feet_per_metre;
    return {d, std::hypot(d, dh), wrap_360(std::atan2(de, dn) / degrees - n.world.variation_deg)};
}

double needle(double deviation_deg, double full_scale_deg) {
    return std::clamp(deviation_deg / full_scale_deg * needle_full_scale, -needle_full_scale, needle_full_scale);
}

bool receivers_powered(const Aircraft& a) { return a.get(NAV_RECEIVER_POWER) > 0; }

// The nearest station of the kind tuned to `frequency` within its range, or null.
const Navaid* received(const Aircraft& a, uint32_t frequency, bool nav) {
    if (!receivers_powered(a)) return nullptr;
    const Navaid* best = nullptr;
    double best_m = 0;
    for (const Navaid& s : a.navigation.world.navaids) {
        if ((s.kind == NavaidKind::ndb) == nav || s.frequency != frequency) continue;
        const double slant = geometry_to(a, s.east_m, s.north_m, s.elevation_ft).slant_m;
        if (slant > s.range_nm * metres_per_nm || (best && slant >= best_m)) continue;
        best = &s;
        best_m = slant;
    }
    return best;
}

uint32_t nav_frequency(const Aircraft& a, uint32_t token) { return static_cast<uint32_t>(a.get(token)) & nav_frequency_mask; }

// ADF_FREQUENCY's hundreds, tens and units of kHz and ADF_EXTENDED_FREQUENCY's
// thousands and tenths, in tenths of a kHz.
uint32_t adf_frequency(const Aircraft& a) {
    const uint32_t f = static_cast<uint32_t>(a.get(ADF_FREQUENCY)), x = static_cast<uint32_t>(a.get(ADF_EXTENDED_FREQUENCY));
    auto nibble = [](uint32_t v, int n) { return (v >> (4 * n)) & 0xF; };
    return nibble(x, 2) * 10000 + nibble(f, 2) * 1000 + nibble(f, 1) * 100 + nibble(f, 0) * 10 + nibble(x, 0);
}

double true_of(const Aircraft& a, double magnetic_deg) { return magnetic_deg + a.navigation.world.variation_deg; }

// The line a NAV station's beam lies along: an ILS's localizer course, a VOR's
// selected radial; the aircraft's offset from it.
Offset beam_offset(const Aircraft& a, const Navaid& s, double& course_deg) {
    course_deg = s.kind == NavaidKind::ils ? s.course_deg : a.get(NAV1_OBS);
    const Offset o = offset_from(s.east_m, s.north_m, true_of(a, course_deg), a.navigation.east_m, a.navigation.north_m);
    return {-o.ahead_m, o.left_m};   // ahead: how far the station still lies ahead along the course
}

struct Glideslope {
    bool received = false;
    double needle = 0;
    double distance_m = 0;   // to where the glide path meets the runway
};

Glideslope glideslope_of(const Aircraft& a, const Navaid& s) {
    Glideslope g;
    if (s.kind != NavaidKind::ils || s.glideslope_deg <= 0) return g;
    const Navigation& n = a.navigation;
    const Offset o = offset_from(s.glideslope_east_m, s.glideslope_north_m, true_of(a, s.course_deg), n.east_m, n.north_m);
    const double ahead = -o.ahead_m;   // metres before the glide path's origin
    g.distance_m = std::hypot(o.ahead_m, o.left_m);
    if (ahead <= 0 || g.distance_m > s.glideslope_range_nm * metres_per_nm ||
        std::fabs(std::atan2(o.left_m, ahead)) > glideslope_sector_deg * degrees)
        return g;
    g.received = true;
    const double elevation = std::atan2(height_over_field_m(a), g.distance_m) / degrees;
    g.needle = needle(elevation - s.glideslope_deg, glideslope_full_scale_deg);
    return g;
}

void write_nav1(Aircraft& a) {
    auto& v = a.vars;
    const Navaid* s = received(a, nav_frequency(a, NAV1_FREQUENCY), true);
    v[NAV1_SIGNAL] = s ? 1 : 0;
    v[NAV1_HAS_LOCALIZER] = s && s->kind == NavaidKind::ils ? 1 : 0;
    v[NAV1_CDI_NEEDLE] = 0;
    v[NAV1_GSI_NEEDLE] = 0;
    v[NAV1_HAS_GLIDESLOPE] = 0;
    v[NAV1_TOFROM] = 0;
    v[NAV1_DME_DISTANCE] = no_dme;
    v[NAV1_RELATIVE_BEARING] = 0;
    if (!s) return;
    const Geometry g = geometry_to(a, s->east_m, s->north_m, s->elevation_ft);
    v[NAV1_RELATIVE_BEARING] = wrap_360(g.bearing_deg - a.get(PLANE_HEADING));
    if (s->dme) v[NAV1_DME_DISTANCE] = g.slant_m / metres_per_nm;
    if (s->kind == NavaidKind::ils) {
        double course = 0;
        const Offset o = beam_offset(a, *s, course);
        // Behind the localizer the needle keeps the front course's sense.
        v[NAV1_CDI_NEEDLE] = needle(std::atan2(o.left_m, std::fabs(o.ahead_m)) / degrees, s->localizer_full_scale_deg);
        v[NAV1_TOFROM] = o.ahead_m >= 0 ? 1 : 2;
        const Glideslope gs = glideslope_of(a, *s);
        v[NAV1_HAS_GLIDESLOPE] = gs.received ? 1 : 0;
        v[NAV1_GSI_NEEDLE] = gs.needle;
    } else {
        // The selected course on the TO side, or its radial on the FROM side.
        const double d = wrap_180(g.bearing_deg - a.get(NAV1_OBS));
        const bool to = std::fabs(d) <= 90;
        v[NAV1_TOFROM] = to ? 1 : 2;
        v[NAV1_CDI_NEEDLE] = needle(to ? d : wrap_180(180 - d), vor_full_scale_deg);
    }
}

void write_nav2(Aircraft& a) {
    auto& v = a.vars;
    const Navaid* s = received(a, nav_frequency(a, NAV2_FREQUENCY), true);
    v[NAV2_SIGNAL] = s ? 1 : 0;
    v[NAV2_DME_DISTANCE] = no_dme;
    v[NAV2_RELATIVE_BEARING] = 0;
    if (!s) return;
    const Geometry g = geometry_to(a, s->east_m, s->north_m, s->elevation_ft);
    v[NAV2_RELATIVE_BEARING] = wrap_360(g.bearing_deg - a.get(PLANE_HEADING));
    if (s->dme) v[NAV2_DME_DISTANCE] = g.slant_m / metres_per_nm;
}

void write_adf(Aircraft& a) {
    const Navaid* s = received(a, adf_frequency(a), false);
    a.vars[ADF_SIGNAL] = s ? 1 : 0;
    a.vars[ADF_NEEDLE] =
        s ? wrap_360(geometry_to(a, s->east_m, s->north_m, s->elevation_ft).bearing_deg - a.get(PLANE_HEADING)) : adf_parked_deg;
}

void write_markers(Aircraft& a) {
    double state = 0;
    const double height = height_over_field_m(a);
    if (receivers_powered(a) && height > 0)
        for (const Marker& m : a.navigation.world.markers)
            if (std::hypot(m.east_m - a.navigation.east_m, m.north_m - a.navigation.north_m) <=
                height * std::tan(m.cone_half_angle_deg * degrees))
                state = static_cast<double>(m.kind);
    a.vars[MARKER_BEACON_STATE] = state;
}

// The GPS's flight plan: one leg, down the final approach course to the threshold.
void write_gps(Aircraft& a) {
    auto& v = a.vars;
    const Runway& r = a.navigation.world.runway;
    v[GPS_ACTIVE] = r.present ? 1 : 0;
    v[GPS_WP_DISTANCE] = v[GPS_WP_CROSS_TRACK] = v[GPS_WP_DESIRED_TRACK] = 0;
    if (!r.present) return;
    const Offset o = offset_from(r.east_m, r.north_m, true_of(a, r.heading_deg), a.navigation.east_m, a.navigation.north_m);
    v[GPS_WP_DISTANCE] = std::hypot(o.ahead_m, o.left_m);
    v[GPS_WP_DESIRED_TRACK] = r.heading_deg * degrees;
    v[GPS_WP_CROSS_TRACK] = o.left_m;   // the needle's sense: positive with the track to the right
}

// The NAV hold has the beam once the needle comes off its stop; the approach
// hold has the glide path once the needle comes up to it. Both let go when
// the hold goes off or the station is lost.
void update_captures(Aircraft& a) {
    Navigation& n = a.navigation;
    const auto& v = a.vars;
    const bool armed = v[AUTOPILOT_MASTER] != 0 && (v[AP_NAV1_HOLD] != 0 || v[AP_APPROACH_HOLD] != 0);
    if (!armed || v[NAV1_SIGNAL] <= 0) n.nav_captured = false;
    else if (std::fabs(v[NAV1_CDI_NEEDLE]) < needle_full_scale) n.nav_captured = true;
    const bool approach = armed && v[AP_APPROACH_HOLD] != 0 && n.nav_captured && v[NAV1_HAS_GLIDESLOPE] != 0;
    if (!approach) {
        n.glideslope_captured = false;
    } else if (!n.glideslope_captured && v[NAV1_GSI_NEEDLE] > glideslope_capture_needle) {
        // The glide path takes the pitch from the vertical-speed and altitude holds.
        n.glideslope_captured = true;
        a.vars[AP_VS_HOLD] = 0;
        a.vars[AP_ALTITUDE_HOLD] = 0;
    }
}

const Navaid* nav1_station(const Aircraft& a) { return received(a, nav_frequency(a, NAV1_FREQUENCY), true); }

}  // namespace

void place_at_start(Aircraft& a, const World& world) {
    a.navigation.world = world;
    a.navigation.east_m = world.start_east_m;
    a.navigation.north_m = world.start_north_m;
    a.navigation.nav_captured = a.navigation.glideslope_captured = false;
    if (a.get(ON_GROUND) != 0) a.set(ALTITUDE, world.runway.elevation_ft + altimeter_setting_offset_ft(a));
}

double field_elevation_ft(const Aircraft& a) { return a.navigation.world.runway.elevation_ft; }

void write_navigation_variables(Aircraft& a) {
    write_nav1(a);
    write_nav2(a);
    write_adf(a);
    write_markers(a);
    write_gps(a);
    a.vars[RADIO_HEIGHT] = std::max(0.0, height_over_field_m(a));
}

void step_navigation(Aircraft& a) {
    Navigation& n = a.navigation;
    const double track = true_of(a, a.get(PLANE_HEADING)) * degrees;
    const double speed = a.get(GROUND_VELOCITY);
    n.east_m += speed * std::sin(track) * dt;
    n.north_m += speed * std::cos(track) * dt;
    write_navigation_variables(a);
    update_captures(a);
}

double runway_along_m(const Aircraft& a) {
    const Runway& r = a.navigation.world.runway;
    return offset_from(r.east_m, r.north_m, true_of(a, r.heading_deg), a.navigation.east_m, a.navigation.north_m).ahead_m;
}

double runway_right_m(const Aircraft& a) {
    const Runway& r = a.navigation.world.runway;
    return -offset_from(r.east_m, r.north_m, true_of(a, r.heading_deg), a.navigation.east_m, a.navigation.north_m).left_m;
}

double autopilot_nav_heading(const Aircraft& a) {
    if (!a.navigation.nav_captured) return NAN;
    const Navaid* s = nav1_station(a);
    if (!s || s->kind == NavaidKind::ndb) return NAN;
    double course = 0;
    const Offset o = beam_offset(a, *s, course);
    return wrap_360(course + std::clamp(o.left_m * nav_gain_deg_per_m, -nav_intercept_limit_deg, nav_intercept_limit_deg));
}

double autopilot_glideslope_vertical_speed(const Aircraft& a) {
    if (!a.navigation.glideslope_captured) return NAN;
    const Navaid* s = nav1_station(a);
    if (!s) return NAN;
    const Glideslope g = glideslope_of(a, *s);
    if (!g.received) return NAN;
    const double slope = std::tan(s->glideslope_deg * degrees);
    const double path_ft = g.distance_m * slope * feet_per_metre;
    const double height_ft = height_over_field_m(a) * feet_per_metre;
    return -a.get(GROUND_VELOCITY) * slope * fpm_per_mps - (height_ft - path_ft) * glideslope_gain_fpm_per_ft;
}

}  // namespace host
