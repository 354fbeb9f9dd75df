/*
 * Turns panel configuration text into window and gauge records. One pass over the lines fills maps
 * keyed by window number, with titles kept apart because their section may come before or after
 * the windows they name. A second pass walks the numbers upward from 0, joins titles, checks
 * idents and sizes, and builds the result. Problems found while parsing are thrown as LoadError,
 * carrying the line held in the shared Parser.
 */
#include "host/runtime/panel_config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "host/runtime/files.h"

namespace host {

// Gives "panel.cfg:12: reason" with a line and "panel.cfg: reason" when the line is 0.
LoadError::LoadError(const std::string& f, int l, const std::string& what)
    : std::runtime_error(l > 0 ? f + ":" + std::to_string(l) + ": " + what : f + ": " + what),
      file(f),
      line(l),
      reason(what) {}

namespace {

// The casts to unsigned char matter here and in the helpers below: the character functions are
// undefined for negative values, which bytes above 127 can be where char is signed.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, ',')) parts.push_back(trim(part));
    // getline yields no last field after a closing comma, so it is added here: "a,b," gives three
    // parts, the last one empty. An empty string gives no parts at all.
    if (!s.empty() && s.back() == ',') parts.push_back("");
    return parts;
}

// A module's file name without a path: nothing that could climb out of the
// gauge folder or name a file elsewhere.
bool plain_module_name(const std::string& m) {
    // Both dot names would pass the character test below, yet they mean folders.
    if (m.empty() || m == "." || m == "..") return false;
    for (const char c : m)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Holds the file name by reference, so that string must outlive the parser. The line number is
// moved along by the parse loop, which lets the helpers report a place without being given one.
struct Parser {
    const std::string& file;
    int line = 0;

    [[noreturn]] void fail(const std::string& what) const { throw LoadError(file, line, what); }

    int integer(const std::string& s, const char* what) const {
        int v = 0;
        const char* end = s.data() + s.size();
        auto [p, ec] = std::from_chars(s.data(), end, v);
        // The whole field must be used up: "12px" stops early and is refused, as is a number too
        // large for int.
        if (s.empty() || ec != std::errc() || p != end) fail(std::string("expected a whole number for ") + what + ", got \"" + s + "\"");
        return v;
    }

    double real(const std::string& s, const char* what) const {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size()) fail(std::string("expected a number for ") + what + ", got \"" + s + "\"");
        return v;
    }

    std::pair<int, int> pair(const std::string& s, const char* what) const {
        const auto parts = split_commas(s);
        if (parts.size() != 2) fail(std::string(what) + " takes two numbers, got \"" + s + "\"");
        return {integer(parts[0], what), integer(parts[1], what)};
    }

    GaugeConfig gauge(const std::string& value) const {
        const auto parts = split_commas(value);
        if (parts.size() < 3) fail("a gauge needs Module!gauge, x, y; got \"" + value + "\"");
        GaugeConfig g;
        g.line = line;
        const std::string& name = parts[0];
        // An exclamation mark wins over a dot, so "A.B!c" is gauge c of module A.B, while "A.c" is
        // gauge c of module A.
        size_t sep = name.find('!');
        if (sep == std::string::npos) sep = name.find('.');  // older Module.gauge form
        if (sep == std::string::npos || sep == 0 || sep + 1 == name.size())
            fail("gauge \"" + name + "\" is not of the form Module!gauge");
        g.module = name.substr(0, sep);
        if (!plain_module_name(g.module))
            fail("module name " + quoted(g.module) + " must be a plain file name in the gauge folder");
        g.gauge = name.substr(sep + 1);
        g.x = integer(parts[1], "the gauge's x");
        g.y = integer(parts[2], "the gauge's y");
        // Three fields leave the size absent, five set it, and a sixth is the parameter. Four
        // would give a width alone. Since a comma always separates fields, a parameter cannot
        // contain one.
        if (parts.size() == 4) fail("a gauge's width needs a height after it");
        if (parts.size() >= 5) {
            g.w = integer(parts[3], "the gauge's width");
            g.h = integer(parts[4], "the gauge's height");
            if (*g.w <= 0 || *g.h <= 0) fail("a gauge's width and height must be above 0");
        }
        if (parts.size() >= 6) g.param = parts[5];
        if (parts.size() > 6) fail("too many fields for a gauge");
        return g;
    }
};

// Takes "window" in either case followed by digits alone, so "Window07" gives 7. "Window Titles"
// fails on its space and a bare "window" on its length; number is then left untouched.
bool is_window_section(const std::string& name, int& number) {
    const std::string l = lower(name);
    if (l.rfind("window", 0) != 0 || l.size() == 6) return false;
    const std::string digits = l.substr(6);
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    number = std::atoi(digits.c_str());
    return true;
}

}  // namespace

PanelConfig parse_panel_config(const std::string& text, const std::string& file) {
    Parser p{file};
    std::map<int, WindowConfig> windows;
    std::map<int, std::string> titles;
    std::map<int, int> section_line;
    // Points into the windows map, whose elements stay put as others are inserted. Null while in a
    // section that is not a window.
    WindowConfig* current = nullptr;
    bool in_titles = false;

    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++p.line;
        std::string s = raw;
        // Two slashes cut the line wherever they stand, even inside a value. A semicolon starts a
        // comment only as the first non-blank character, so one inside a value is kept.
        if (const size_t c = s.find("//"); c != std::string::npos) s.erase(c);
        if (const size_t c = s.find(';'); c != std::string::npos && trim(s).rfind(';', 0) == 0) s.erase(c);
        s = trim(s);
        if (s.empty()) continue;
        if (s.front() == '[') {
            if (s.back() != ']') p.fail("section header \"" + s + "\" has no closing ]");
            const std::string name = trim(s.substr(1, s.size() - 2));
            int number = 0;
            current = nullptr;
            in_titles = lower(name) == "window titles";
            if (is_window_section(name, number)) {
                // Compared by number, so [Window1] and [Window01] count as the same section.
                if (windows.count(number)) p.fail("section [" + name + "] appears twice");
                current = &windows[number];
                current->section = number;
                current->ident = std::to_string(number);
                section_line[number] = p.line;
            }
            continue;
        }
        const size_t eq = s.find('=');
        if (eq == std::string::npos) p.fail("expected key=value, got \"" + s + "\"");
        // Keys are lowered for matching; values keep their case.
        const std::string key = lower(trim(s.substr(0, eq)));
        const std::string value = trim(s.substr(eq + 1));
        if (in_titles) {
            int number = 0;
            if (is_window_section(key, number)) titles[number] = value;
            continue;
        }
        if (!current) continue;  // sections the panel host does not use
        // What follows "gauge" in the key is not read: gauges are kept in file order, and a
        // repeated key adds another gauge.
        if (key.rfind("gauge", 0) == 0 && key.size() > 5) {
            current->gauges.push_back(p.gauge(value));
        } else if (key == "size_mm") {
            auto [w, h] = p.pair(value, "size_mm");
            if (w <= 0 || h <= 0) p.fail("size_mm must be above 0");
            // The product is taken in 64 bits so that two large sides cannot overflow int.
            if (w > max_window_side || h > max_window_side || int64_t{w} * h > max_window_pixels)
                p.fail("size_mm " + std::to_string(w) + "," + std::to_string(h) + " is larger than a window can be (" +
                       std::to_string(max_window_side) + " a side, " + std::to_string(max_window_pixels) +
                       " pixels in all)");
            current->size_w = w;
            current->size_h = h;
        } else if (key == "position") {
            current->position = p.integer(value, "position");
        } else if (key == "window_pos") {
            const auto parts = split_commas(value);
            if (parts.size() != 2) p.fail("window_pos takes two numbers, got \"" + value + "\"");
            current->window_pos_x = p.real(parts[0], "window_pos");
            current->window_pos_y = p.real(parts[1], "window_pos");
        } else if (key == "visible") {
            current->visible = p.integer(value, "visible") != 0;
        } else if (key == "ident") {
            if (value.empty()) p.fail("ident is empty");
            current->ident = value;
            current->ident_line = p.line;
        }
    }

    PanelConfig config;
    config.file = file;
    std::map<std::string, int> ident_section;
    // Stops at the first number without a section: with windows 0, 1 and 3, the result holds 0 and
    // 1.
    for (int n = 0; windows.count(n); ++n) {
        WindowConfig w = std::move(windows[n]);
        // Idents are compared without case, defaults included, so ident=0 in [Window01] clashes
        // with [Window00] if that one gave none.
        if (auto [it, fresh] = ident_section.emplace(lower(w.ident), n); !fresh) {
            // The parser's line stands at the end of the text by now, so it is set back to the
            // place the message is about.
            p.line = w.ident_line > 0 ? w.ident_line : section_line[n];
            p.fail("window ident " + quoted(w.ident) + " is already the ident of [Window" +
                   std::string(it->second < 10 ? "0" : "") + std::to_string(it->second) + "]");
        }
        if (titles.count(n)) w.title = titles[n];
        // Zero can only mean that size_mm was not given, as the parse loop refuses sizes of 0 or
        // less.
        if (w.size_w == 0) {
            p.line = section_line[n];
            p.fail("[Window" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "] has no size_mm");
        }
        config.windows.push_back(std::move(w));
    }
    // Reached whenever section 0 is absent, even if higher numbers exist.
    if (config.windows.empty()) throw LoadError(file, 0, "no [Window00] section");
    return config;
}

PanelConfig read_panel_config(const std::string& path) { return parse_panel_config(read_input_file(path), path); }

}  // namespace host
