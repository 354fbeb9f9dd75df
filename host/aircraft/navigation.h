// The host's navigation world: the aircraft's position over the ground, the
// home runway and the radio navaids around it, and every navigation variable
// the gauges read, computed from where the aircraft is.
//
// Positions are metres east and north of the home airfield's reference point
// on a flat earth; bearings over the ground are true, courses and headings
// magnetic (true = magnetic + the world's variation, degrees east). The world
// comes from a small text file (docs/world.md); a receiver hears a station only
// when tuned to its frequency, within its range and with NAV_RECEIVER_POWER on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct Aircraft;

struct Runway {
    bool present = false;
    std::string ident;
    double east_m = 0, north_m = 0;   // the landing threshold on the centreline
    double heading_deg = 0;           // magnetic, the direction of landing
    double length_m = 0;              // from the threshold to the stop end
    double elevation_ft = 0;          // the field; radio height is measured over it
};

enum class NavaidKind { vor, ils, ndb };

struct Navaid {
    NavaidKind kind = NavaidKind::vor;
    std::string ident;
    int line = 0;                     // where the world file gives it
    // NAV stations: packed decimal of the four digits after the leading 1
    // (0x0990 = 109.90 MHz), as NAV1_FREQUENCY holds it; NDBs: tenths of kHz.
    uint32_t frequency = 0;
    double east_m = 0, north_m = 0;   // the antenna (an ILS: its localizer)
    double elevation_ft = 0;
    double range_nm = 0;
    bool dme = false;                 // a DME at the antenna
    // ILS only.
    double course_deg = 0;            // magnetic localizer course
    double localizer_full_scale_deg = 0;  // deviation that pegs the needle
    double glideslope_deg = 0;        // 0: no glideslope
    double glideslope_east_m = 0, glideslope_north_m = 0;  // where the glide path meets the runway
    double glideslope_range_nm = 0;
};

enum class MarkerKind { outer = 1, middle = 2, inner = 3 };   // MARKER_BEACON_STATE

struct Marker {
    MarkerKind kind = MarkerKind::outer;
    double east_m = 0, north_m = 0;
    double cone_half_angle_deg = 0;   // heard within this angle of the vertical over it
};

struct World {
    std::string file;                 // where it was read from; empty: no world
    double variation_deg = 0;         // magnetic variation, east positive
    Runway runway;
    double start_east_m = 0, start_north_m = 0;   // where the aircraft stands at load
    std::vector<Navaid> navaids;
    std::vector<Marker> markers;
};

// Parses a world file's text; `file` names it in errors. Throws LoadError
// (FILE:LINE: what is wrong).
World parse_world(const std::string& text, const std::string& file);
// Reads and parses a world file.
World read_world(const std::string& path);

// The world and where the aircraft is in it, with the simulator autopilot's
// radio captures.
struct Navigation {
    World world;
    double east_m = 0, north_m = 0;
    bool nav_captured = false;        // the NAV or approach hold flies the beam
    bool glideslope_captured = false; // the approach hold flies the glide path
};

// Puts the aircraft at the world's start, on the ground at the field's elevation.
void place_at_start(Aircraft& a, const World& world);

// The ground's height above sea level: the home runway's elevation.
double field_elevation_ft(const Aircraft& a);

// One frame: the position moves on along the heading at the ground speed,
// then every navigation variable follows from it.
void step_navigation(Aircraft& a);

// The navigation variables for where the aircraft is now (position, ALTITUDE,
// PLANE_HEADING, the tuned frequencies, NAV1_OBS, NAV_RECEIVER_POWER).
void write_navigation_variables(Aircraft& a);

// The aircraft's place relative to the home runway: metres past the threshold
// along the landing direction, and metres right of the centreline.
double runway_along_m(const Aircraft& a);
double runway_right_m(const Aircraft& a);

// The simulator autopilot's radio holds, for the flight model. The heading the
// NAV or approach hold steers while it has the beam, else NaN; the vertical
// speed (ft/min) the approach hold flies on the glide path, else NaN.
double autopilot_nav_heading(const Aircraft& a);
double autopilot_glideslope_vertical_speed(const Aircraft& a);

// Full-scale readings the gauges' needle units are built on.
inline constexpr double needle_full_scale = 127;   // NAV1_CDI_NEEDLE and NAV1_GSI_NEEDLE at full deflection
inline constexpr double vor_full_scale_deg = 10;
inline constexpr double glideslope_full_scale_deg = 0.7;

}  // namespace host
