/*
 * Writes the aircraft's changed values as text lines and plays such lines back into an aircraft.
 * Recording and replay share one flat array, the variables by token and then the two position
 * values, and both start from all zeros, so only differences need to be written. Parsing turns
 * each line into a change and insists that frames never run backwards. Replay depends on that
 * order: it walks the changes once, with an index that only moves forward, and copies the
 * accumulated state over the aircraft each frame.
 */
#include "host/aircraft/recording.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/aircraft/sim_state.h"
#include "host/runtime/files.h"
#include "host/runtime/panel_config.h"

namespace host {

namespace {

constexpr const char* position_east_name = "position_east";
constexpr const char* position_north_name = "position_north";

// The layout here must match the one step_replay copies back: variables from index 0, then east
// and north.
void current_state(const Aircraft& a, RecordedState& s) {
    std::copy(a.vars.begin(), a.vars.end(), s.begin());
    s[recorded_position_east] = a.navigation.east_m;
    s[recorded_position_north] = a.navigation.north_m;
}

// Two values are the same when their bits are: a NaN that stays NaN is no change.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The reverse of recorded_name: position names first, then catalog names, then a bare token
// number. The number must fill the whole name and be below max_token, so the position can be given
// only by name. On failure index is left untouched.
bool index_named(const std::string& name, uint32_t& index) {
    if (name == position_east_name) return index = recorded_position_east, true;
    if (name == position_north_name) return index = recorded_position_north, true;
    if (const VariableInfo* v = find_variable(name)) return index = v->token, true;
    uint32_t token = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), token);
    if (ec != std::errc() || end != name.data() + name.size() || token >= max_token) return false;
    return index = token, true;
}

// One line of a recording: a flat JSON object with "frame", "name" and "value".
struct LineParser {
    // The file name and text are held by reference, so a parser must not outlive them;
    // parse_recording uses one only as a temporary.
    const std::string& file;
    int line;
    const std::string& text;
    size_t at = 0;

    [[noreturn]] void fail(const std::string& what) const { throw LoadError(file, line, what); }

    void space() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    void expect(char c, const char* what) {
        space();
        if (at >= text.size() || text[at] != c) fail(std::string("expected ") + what);
        ++at;
    }
    std::string string() {
        expect('"', "a string in double quotes");
        std::string s;
        while (at < text.size() && text[at] != '"') {
            // Escapes are not decoded but refused, so the characters between the quotes are the
            // name exactly as it stands.
            if (text[at] == '\\' || static_cast<unsigned char>(text[at]) < 0x20) fail("a name is plain letters, digits and _");
            s += text[at++];
        }
        if (at >= text.size()) fail("a string is not closed");
        ++at;
        return s;
    }
    // A number, or null for a value that was not a finite number.
    double number() {
        space();
        if (text.compare(at, 4, "null") == 0) {
            at += 4;
            return NAN;
        }
        const char* begin = text.c_str() + at;
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        // strtod also accepts words such as "inf" and "nan" and turns an overflowing number into
        // infinity; the finite check refuses them all, leaving null as the one way to give a NaN.
        if (end == begin || !std::isfinite(v)) fail("expected a number");
        at += static_cast<size_t>(end - begin);
        return v;
    }

    // The three keys may come in any order, but each must appear exactly once.
    RecordedChange parse() {
        RecordedChange c{};
        bool frame = false, name = false, value = false;
        expect('{', "a JSON object: {\"frame\":F,\"name\":\"NAME\",\"value\":V}");
        for (bool first = true;; first = false) {
            space();
            // A closing brace counts only after at least one pair. After a comma a key must
            // follow, so both an empty object and a trailing comma fail.
            if (at < text.size() && text[at] == '}' && !first) break;
            if (!first) expect(',', "a comma or the end of the object");
            const std::string key = string();
            expect(':', "a colon after the key");
            if (key == "frame" && !frame) {
                const double f = number();
                // Written as a negated test so that the NaN from a null frame fails too. Up to
                // 1e12 a double holds whole numbers exactly, so the cast loses nothing.
                if (!(f >= 0 && f <= 1e12) || f != std::floor(f)) fail("the frame is a whole number from 0");
                c.frame = static_cast<uint64_t>(f);
                frame = true;
            } else if (key == "name" && !name) {
                const std::string n = string();
                if (!index_named(n, c.index)) fail("no simulator variable named " + quoted(n));
                name = true;
            } else if (key == "value" && !value) {
                c.value = number();
                value = true;
            } else {
                fail("unexpected or repeated key " + quoted(key));
            }
        }
        ++at;
        space();
        if (at != text.size()) fail("more after the object");
        if (!frame || !name || !value) fail("a line needs \"frame\", \"name\" and \"value\"");
        return c;
    }
};

}  // namespace

std::string recorded_name(uint32_t index) {
    if (index == recorded_position_east) return position_east_name;
    if (index == recorded_position_north) return position_north_name;
    const VariableInfo* v = find_variable(index);
    return v ? v->name : std::to_string(index);
}

void record_frame(Recorder& r, const Aircraft& a) {
    // Without an output stream recording is off, and r.last stays as it was.
    if (!r.out) return;
    RecordedState now;
    current_state(a, now);
    for (uint32_t i = 0; i < recorded_values; ++i) {
        if (same(now[i], r.last[i])) continue;
        // Remembering the written value keeps later frames silent until it changes again. On the
        // first frame, values that are still plain zero get no line.
        r.last[i] = now[i];
        char value[32];
        // Seventeen significant digits bring a double back exactly. JSON has no NaN or infinity,
        // so both become null and are read back as NaN.
        if (std::isfinite(now[i]))
            std::snprintf(value, sizeof value, "%.17g", now[i]);
        else
            std::snprintf(value, sizeof value, "null");
        *r.out << "{\"frame\":" << a.frame << ",\"name\":\"" << recorded_name(i) << "\",\"value\":" << value << "}\n";
    }
}

Replay parse_recording(const std::string& text, const std::string& file) {
    Replay r;
    r.file = file;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines are skipped but still counted, so errors name the right line.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const RecordedChange c = LineParser{file, number, line}.parse();
        // Equal frames are fine, since many values can change in one frame.
        if (!r.changes.empty() && c.frame < r.changes.back().frame)
            throw LoadError(file, number, "frame " + std::to_string(c.frame) + " comes after frame " +
                                              std::to_string(r.changes.back().frame) + ": a recording runs forward");
        r.changes.push_back(c);
    }
    return r;
}

Replay read_recording(const std::string& path) { return parse_recording(read_input_file(path), path); }

void step_replay(Replay& r, Aircraft& a) {
    ++a.frame;
    // Applies everything due up to this frame, including frames the recording has no lines for.
    // With changes at frames 1 and 4, frames 2 and 3 keep the values from frame 1. If a value is
    // given twice for one frame, the later line wins.
    while (r.next < r.changes.size() && r.changes[r.next].frame <= a.frame) {
        r.state[r.changes[r.next].index] = r.changes[r.next].value;
        ++r.next;
    }
    // All variables are overwritten every frame, so a value set elsewhere in a.vars lasts only
    // until the next step.
    std::copy(r.state.begin(), r.state.begin() + max_token, a.vars.begin());
    a.navigation.east_m = r.state[recorded_position_east];
    a.navigation.north_m = r.state[recorded_position_north];
    // The plug-ins read the trim from the simulator state record, not from a.vars, so it has to be
    // passed on separately.
    publish_elevator_trim(a.vars[ELEVATOR_TRIM]);
}

}  // namespace host
