// The world file: one statement a line, words separated by spaces, `#` to the
// end of the line a comment (docs/world.md).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <sstream>

#include "host/aircraft/navigation.h"
#include "host/runtime/files.h"
#include "host/runtime/panel_config.h"

namespace host {

namespace {

constexpr double pi = 3.14159265358979323846;
// Multiplying by this turns degrees into the radians that sin and cos take.
constexpr double degrees = pi / 180;

// Where the parts of an ILS stand, from the runway.
constexpr double localizer_beyond_stop_end_m = 300;
constexpr double glide_path_origin_past_threshold_m = 300;

// Defaults for what a line leaves out.
constexpr double ils_range_nm = 25;
constexpr double glideslope_range_nm = 10;
// Each side of the course, in degrees, when the ILS line gives no width.
constexpr double localizer_full_scale_deg = 2.5;
constexpr double vor_range_nm = 130;
constexpr double ndb_range_nm = 50;
constexpr double marker_cone_deg = 40;

// The NAV band, 108.00 to 117.95 MHz in 50 kHz channels; localizers use
// 108.10 to 111.95 with an odd tenth.
constexpr int nav_lowest = 10800, nav_highest = 11795, nav_step = 5;   // hundredths of a MHz
constexpr int localizer_highest = 11195;
constexpr int ndb_lowest = 1900, ndb_highest = 17999;                  // tenths of a kHz

// Holds the statement being read and the world built so far. parse_world fills words and line
// before each call to statement(). words must not be empty, because the checks and error messages
// use words[0]. The first error throws, so a half-read world is never returned.
struct Parser {
    explicit Parser(const std::string& f) : file(f) {}
    const std::string& file;
    int line = 0;
    std::vector<std::string> words;
    World world;
    // The line each once-only statement stood on. Lines count from 1, so 0 means not given yet.
    int variation_line = 0, runway_line = 0, start_line = 0;

    [[noreturn]] void fail(const std::string& what) const { throw LoadError(file, line, what); }

    // Every access to a fixed word goes through here, so a statement that is too short fails with
    // a message instead of reading past the end.
    const std::string& word(size_t i, const char* what) const {
        if (i >= words.size()) fail("\"" + words[0] + "\" needs " + what);
        return words[i];
    }

    double number(size_t i, const char* what) const {
        const std::string& s = word(i, what);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The number must use up the whole word, so "300m" is refused, and so are infinities and
        // NaN.
        if (end != s.c_str() + s.size() || !std::isfinite(v))
            fail(std::string("expected a number for ") + what + ", got " + quoted(s));
        return v;
    }

    // With low_included false the lower bound itself is refused, which is how lengths, ranges and
    // widths are kept above zero.
    double in_range(size_t i, const char* what, double low, double high, bool low_included = true) const {
        const double v = number(i, what);
        if (v > high || v < low || (!low_included && v == low)) {
            std::ostringstream o;
            o << what << " is " << (low_included ? "from " : "above ") << low << (low_included ? " to " : " up to ") << high
              << ", got " << words[i];
            fail(o.str());
        }
        return v;
    }

    // The words after the fixed ones: NAME VALUE pairs, and flags that stand alone.
    std::map<std::string, size_t> options(size_t from, std::initializer_list<const char*> valued,
                                          std::initializer_list<const char*> flags) const {
        // Maps each name found to the index of the word after it. For a valued name that is its
        // value; for a flag the index means nothing and only the name's presence counts.
        std::map<std::string, size_t> found;
        for (size_t i = from; i < words.size(); ++i) {
            const std::string& w = words[i];
            bool known = false;
            for (const char* f : flags) known |= w == f;
            bool takes_value = false;
            for (const char* v : valued) takes_value |= w == v;
            if (!known && !takes_value) {
                std::string list;
                for (const char* v : valued) list += std::string(list.empty() ? "" : ", ") + v;
                for (const char* f : flags) list += std::string(list.empty() ? "" : ", ") + f;
                fail("\"" + words[0] + "\" does not take " + quoted(w) + (list.empty() ? "" : " (it takes " + list + ")"));
            }
            if (found.count(w)) fail("\"" + w + "\" is given twice");
            found[w] = i + 1;
            if (takes_value) {
                // Checked here so that the index stored for a valued name always points at a real
                // word.
                if (i + 1 >= words.size()) fail("\"" + w + "\" needs a value");
                // Steps over the value so that it is not taken for the next option name.
                ++i;
            }
        }
        return found;
    }

    // The fallback is returned without a range check, so it may lie outside the limits: a
    // glideslope must be above 0 when given, yet 0 is its fallback and means none.
    double option(const std::map<std::string, size_t>& o, const char* name, double fallback, double low, double high,
                  bool low_included = true) const {
        const auto it = o.find(name);
        return it == o.end() ? fallback : in_range(it->second, name, low, high, low_included);
    }

    // 109.90 as 0x0990, refusing what is not a channel of the band.
    uint32_t nav_frequency(size_t i, bool localizer) const {
        const double mhz = number(i, "the frequency in MHz");
        const long hundredths = std::lround(mhz * 100);
        // A decimal such as 109.90 has no exact binary form, so the product is compared with the
        // nearest whole number within a small tolerance. 109.90 gives 10990, a multiple of 5;
        // 109.92 gives 10992 and is refused.
        const bool on_channel = std::fabs(mhz * 100 - static_cast<double>(hundredths)) < 1e-6 && hundredths % nav_step == 0;
        if (!on_channel || hundredths < nav_lowest || hundredths > nav_highest)
            fail(quoted(words[i]) + " is not a NAV channel (108.00 to 117.95 MHz in steps of 0.05)");
        // The tenths digit decides between localizer and VOR: 10990 / 10 is 1099, odd, so 109.90
        // is a localizer channel, while 108.05 gives 1080 and belongs to a VOR. Above 111.95 the
        // tenth no longer matters.
        const bool odd_tenth = (hundredths / 10) % 2 == 1;
        const bool localizer_channel = hundredths <= localizer_highest && odd_tenth;
        if (localizer && !localizer_channel)
            fail(quoted(words[i]) + " is not a localizer frequency (108.10 to 111.95 MHz with an odd tenth)");
        if (!localizer && localizer_channel) fail(quoted(words[i]) + " is a localizer frequency, not a VOR's");
        const long digits = hundredths - 10000;   // the four digits after the leading 1
        // One decimal digit goes into each nibble. For 109.90 the digits are 990, which split into
        // 0, 9, 9 and 0 and pack to 0x0990.
        return static_cast<uint32_t>((digits / 1000) << 12 | (digits / 100 % 10) << 8 | (digits / 10 % 10) << 4 | digits % 10);
    }

    // Records the line on first use and fails on the second, naming the earlier line.
    void once(int& seen, const char* what) {
        if (seen) fail(std::string(what) + " is already given on line " + std::to_string(seen));
        seen = line;
    }

    void need_runway() const {
        if (!world.runway.present) fail("\"" + words[0] + "\" belongs to the runway: give the runway first");
    }

    // A point `along` metres past the threshold in the landing direction.
    void on_centreline(double along, double& east, double& north) const {
        const Runway& r = world.runway;
        // The heading is magnetic, and adding the variation makes it true. Bearings run clockwise
        // from north, so the sine gives east and the cosine north: a true track of 90 moves the
        // point due east.
        const double track = (r.heading_deg + world.variation_deg) * degrees;
        east = r.east_m + along * std::sin(track);
        north = r.north_m + along * std::cos(track);
    }

    // Handles one statement chosen by its first word. Fixed words are read by position, and
    // options() takes over at the first index after them.
    void statement() {
        const std::string& w = words[0];
        if (w == "variation") {
            once(variation_line, "the variation");
            world.variation_deg = in_range(1, "the variation in degrees east", -180, 180);
            if (words.size() > 2) fail("\"variation\" takes one number");
        } else if (w == "runway") {
            once(runway_line, "the runway");
            // ILS and marker positions are worked out from the runway while their own lines are
            // read, so the runway has to be complete by then.
            if (!world.navaids.empty() || !world.markers.empty()) fail("the runway comes before its ILS and markers");
            Runway& r = world.runway;
            r.ident = word(1, "its name");
            if (word(2, "\"threshold EAST NORTH\"") != "threshold") fail("expected \"threshold EAST NORTH\" after the runway's name");
            r.east_m = number(3, "the threshold's metres east");
            r.north_m = number(4, "the threshold's metres north");
            const auto o = options(5, {"heading", "length", "elevation"}, {});
            // Heading and length have no sensible default. These checks come first, so the
            // fallback 0 passed for them below is never used.
            if (!o.count("heading")) fail("the runway needs \"heading DEGREES\"");
            if (!o.count("length")) fail("the runway needs \"length METRES\"");
            r.heading_deg = option(o, "heading", 0, 0, 360);
            r.length_m = option(o, "length", 0, 0, 10000, false);
            r.elevation_ft = option(o, "elevation", 0, -1500, 15000);
            // Set last, once every part has been accepted; need_runway tests it.
            r.present = true;
        } else if (w == "start") {
            once(start_line, "the start");
            world.start_east_m = number(1, "the start's metres east");
            world.start_north_m = number(2, "the start's metres north");
            if (words.size() > 3) fail("\"start\" takes EAST NORTH");
        } else if (w == "ils") {
            need_runway();
            Navaid n;
            n.kind = NavaidKind::ils;
            n.line = line;
            n.ident = word(1, "its identifier");
            n.frequency = nav_frequency(2, true);
            const auto o = options(3, {"course", "glideslope", "width", "range"}, {"dme"});
            const Runway& r = world.runway;
            // Without a course of its own the localizer takes the runway's heading. The antenna
            // stands on the runway's centreline either way.
            n.course_deg = option(o, "course", r.heading_deg, 0, 360);
            n.glideslope_deg = option(o, "glideslope", 0, 0, 10, false);
            n.localizer_full_scale_deg = option(o, "width", localizer_full_scale_deg, 0, 10, false);
            n.range_nm = option(o, "range", ils_range_nm, 0, 100, false);
            // The glideslope is never heard farther out than the localizer: with range 8 it drops
            // from 10 to 8.
            n.glideslope_range_nm = std::min(glideslope_range_nm, n.range_nm);
            n.dme = o.count("dme") != 0;
            n.elevation_ft = r.elevation_ft;
            // The antenna stands past the far end: for a 2500 m runway it is 2800 m beyond the
            // threshold.
            on_centreline(r.length_m + localizer_beyond_stop_end_m, n.east_m, n.north_m);
            on_centreline(glide_path_origin_past_threshold_m, n.glideslope_east_m, n.glideslope_north_m);
            world.navaids.push_back(n);
        } else if (w == "marker") {
            need_runway();
            Marker m;
            const std::string& kind = word(1, "outer, middle or inner");
            if (kind == "outer") m.kind = MarkerKind::outer;
            else if (kind == "middle") m.kind = MarkerKind::middle;
            else if (kind == "inner") m.kind = MarkerKind::inner;
            else fail("a marker is outer, middle or inner, got " + quoted(kind));
            const double before = in_range(2, "the marker's metres before the threshold", 0, 50000);
            const auto o = options(3, {"cone"}, {});
            m.cone_half_angle_deg = option(o, "cone", marker_cone_deg, 0, 80, false);
            // The file gives a positive distance before the threshold, but on_centreline counts in
            // the landing direction, hence the minus sign.
            on_centreline(-before, m.east_m, m.north_m);
            world.markers.push_back(m);
        } else if (w == "vor" || w == "ndb") {
            Navaid n;
            n.kind = w == "vor" ? NavaidKind::vor : NavaidKind::ndb;
            n.line = line;
            n.ident = word(1, "its identifier");
            if (n.kind == NavaidKind::vor) {
                n.frequency = nav_frequency(2, false);
            } else {
                const double khz = number(2, "the frequency in kHz");
                // Kept in tenths of a kHz as a plain integer, not packed decimal: 350.5 becomes
                // 3505.
                const long tenths = std::lround(khz * 10);
                if (std::fabs(khz * 10 - static_cast<double>(tenths)) > 1e-6 || tenths < ndb_lowest || tenths > ndb_highest)
                    fail(quoted(words[2]) + " is not an ADF frequency (190.0 to 1799.9 kHz in tenths)");
                n.frequency = static_cast<uint32_t>(tenths);
            }
            if (word(3, "\"at EAST NORTH\"") != "at") fail("expected \"at EAST NORTH\" after the frequency");
            n.east_m = number(4, "the metres east");
            n.north_m = number(5, "the metres north");
            // An NDB accepts only a range. Its elevation and DME therefore always come out below
            // as 0 and false.
            const auto o = n.kind == NavaidKind::vor ? options(6, {"range", "elevation"}, {"dme"}) : options(6, {"range"}, {});
            n.range_nm = option(o, "range", n.kind == NavaidKind::vor ? vor_range_nm : ndb_range_nm, 0, 500, false);
            n.elevation_ft = option(o, "elevation", 0, -1500, 30000);
            n.dme = o.count("dme") != 0;
            world.navaids.push_back(n);
        } else {
            fail("unknown statement " + quoted(w) + " (variation, runway, start, ils, marker, vor or ndb)");
        }
    }
};

}  // namespace

// Reads the text line by line and hands each one that still has words to the parser. Text without
// any statement gives a world with no runway and no stations, not an error.
World parse_world(const std::string& text, const std::string& file) {
    Parser p(file);
    p.world.file = file;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Counted before comments and blank lines are dropped, so errors give the line as an
        // editor shows it.
        ++p.line;
        const size_t hash = raw.find('#');
        // A # starts a comment even in the middle of a word, so an identifier cannot contain one.
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream line(raw);
        p.words.clear();
        for (std::string w; line >> w;) p.words.push_back(w);
        if (!p.words.empty()) p.statement();
    }
    return p.world;
}

World read_world(const std::string& path) { return parse_world(read_input_file(path), path); }

}  // namespace host
