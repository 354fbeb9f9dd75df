/*
 * Turns one text message from a page into a checked Command, or into an error string when a check
 * fails. The parser screens length, JSON syntax and object shape first, then branches on the
 * "kind" string and has small readers pull out the fields, testing type and range. Gauge and
 * window numbers are tested against the PanelShape handed in, so an accepted command holds indexes
 * that exist in that shape. Nothing is kept between calls.
 */
#include "host/web/protocol.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace host::web {

namespace {

using nlohmann::json;

struct ControlName {
    Control control;
    const char* name;
};

// Both lookups below scan this one table, so a control missing from it has an empty name and is
// refused when a page sends it.
const ControlName control_names[] = {
    {Control::pitch_down, "pitch_down"}, {Control::pitch_up, "pitch_up"},   {Control::roll_left, "roll_left"},
    {Control::roll_right, "roll_right"}, {Control::brakes, "brakes"},
};

ParseResult fail(std::string why) {
    ParseResult r;
    r.error = std::move(why);
    return r;
}

// A whole number in [lo, hi] at `key`.
bool whole(const json& m, const char* key, long long lo, long long hi, long long& out) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, so with hi at zero or above, a value
    // too big for the signed type is dropped before the cast. With no gauges hi is -1, which casts
    // to the largest unsigned value; the range test at the end then refuses gauge 0, since 0 <= -1
    // is false.
    if (it->is_number_unsigned()) {
        const unsigned long long u = it->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<long long>(u);
    } else {
        out = it->get<long long>();
    }
    return out >= lo && out <= hi;
}

bool boolean(const json& m, const char* key, bool& out) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// The gauge and point of a press or move; `inside`: the point must lie on the gauge.
std::string gauge_point(const json& m, const PanelShape& shape, bool inside, Command& c) {
    long long gauge = 0, x = 0, y = 0;
    if (!whole(m, "gauge", 0, static_cast<long long>(shape.gauges.size()) - 1, gauge)) return "unknown gauge";
    const PanelShape::Gauge& g = shape.gauges[static_cast<size_t>(gauge)];
    // On a gauge 200 pixels wide a press takes x from 0 to 199, while a move takes -4096 to 4296.
    // A gauge of width 0 accepts no press, because its upper limit is -1.
    const long long lo = inside ? 0 : -max_drag_reach;
    if (!whole(m, "x", lo, inside ? g.width - 1 : g.width + max_drag_reach, x) ||
        !whole(m, "y", lo, inside ? g.height - 1 : g.height + max_drag_reach, y))
        return "point outside the gauge";
    c.gauge = static_cast<size_t>(gauge);
    c.x = static_cast<int>(x);
    c.y = static_cast<int>(y);
    return "";
}

}  // namespace

const char* control_name(Control c) {
    for (const ControlName& n : control_names)
        if (n.control == c) return n.name;
    return "";
}

// Leaves `out` untouched when the name is unknown.
bool find_control(std::string_view name, Control& out) {
    for (const ControlName& n : control_names)
        if (name == n.name) {
            out = n.control;
            return true;
        }
    return false;
}

ParseResult parse_client_message(std::string_view text, const PanelShape& shape, bool allow_poke) {
    if (text.size() > max_client_message_bytes) return fail("message too long");
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, which
    // the next line tests.
    const json m = json::parse(text.begin(), text.end(), nullptr, false);
    if (m.is_discarded()) return fail("bad JSON");
    if (!m.is_object()) return fail("a message is a JSON object");
    const auto kind = m.find("kind");
    if (kind == m.end() || !kind->is_string()) return fail("message without a kind");
    const std::string& k = kind->get_ref<const std::string&>();
    // The command is filled in step by step, but each failure returns a fresh result from fail(),
    // so a half-filled command never reaches the caller.
    ParseResult r;
    Command& c = r.command;
    if (k == "press" || k == "move") {
        c.kind = k == "press" ? Command::press : Command::move;
        if (std::string why = gauge_point(m, shape, c.kind == Command::press, c); !why.empty()) return fail(why);
        // The button is optional, and a press without one counts as left because `right` starts
        // false. The contains test has to come first: operator[] on a const object must not be
        // given a missing key.
        if (c.kind == Command::press && m.contains("button")) {
            const auto& b = m["button"];
            if (!b.is_string() || (b != "left" && b != "right")) return fail("button is left or right");
            c.right = b == "right";
        }
    } else if (k == "release") {
        c.kind = Command::release;
    } else if (k == "window") {
        c.kind = Command::window;
        long long w = 0;
        if (!whole(m, "window", 0, static_cast<long long>(shape.windows) - 1, w)) return fail("unknown window");
        if (!boolean(m, "open", c.open)) return fail("window needs open: true or false");
        c.window_index = static_cast<size_t>(w);
    } else if (k == "control") {
        c.kind = Command::control;
        const auto name = m.find("control");
        if (name == m.end() || !name->is_string() || !find_control(name->get_ref<const std::string&>(), c.control_name))
            return fail("unknown control");
        if (!boolean(m, "down", c.down)) return fail("control needs down: true or false");
    } else if (k == "poke") {
        if (!allow_poke) return fail("variable writes are not allowed (start with --allow-poke)");
        c.kind = Command::poke;
        const auto name = m.find("variable");
        const auto value = m.find("value");
        if (name == m.end() || !name->is_string()) return fail("poke needs a variable name");
        if (value == m.end() || !value->is_number() || !std::isfinite(value->get<double>()))
            return fail("poke needs a finite number");
        c.variable = name->get<std::string>();
        c.value = value->get<double>();
    } else if (k == "variables") {
        if (!allow_poke) return fail("the variable inspector is not allowed (start with --allow-poke)");
        c.kind = Command::variables;
    } else {
        return fail("unknown kind");
    }
    r.ok = true;
    return r;
}

}  // namespace host::web
