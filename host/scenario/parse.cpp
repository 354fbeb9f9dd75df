#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "host/scenario/scenario.h"
#include "sim/catalog.h"
#include "sim/gauges.h"

namespace host::scenario {

namespace {

constexpr double frames_per_second = 18.0;
constexpr double longest_wait_s = 24 * 3600.0;   // a day of simulated time
constexpr uint64_t most_frames = static_cast<uint64_t>(longest_wait_s * frames_per_second);
constexpr double largest_value = 1e15;
constexpr size_t longest_file_name = 100;

struct FailureName {
    const char* name;
    uint32_t key;
};
constexpr FailureName failure_names[] = {
    {"FAIL_SYSTEM_ELECTRICAL_PANELS", FAIL_SYSTEM_ELECTRICAL_PANELS},
};

struct Token {
    std::string text;
    bool quoted = false;
    std::optional<uint32_t> index;   // NAME[INDEX] or "NAME"[INDEX]
    bool bad_index = false;
};

// Splits a line into words and "quoted strings" (with \" and \\), stopping at a # outside quotes.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        size_t name_end = 0;  // where an [INDEX] may begin
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    t.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    t.text += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted string is not closed";
                return false;
            }
            name_end = t.text.size();
            if (i < line.size() && line[i] == '[') {
                const size_t end = line.find(']', i);
                const std::string_view index = end == std::string_view::npos ? line.substr(i) : line.substr(i, end - i + 1);
                t.text += std::string(index);
                i += index.size();
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') t.text += line[i++];
        }
        // NAME[INDEX]
        const size_t open = t.text.find('[', name_end);
        if (!t.text.empty() && t.text.back() == ']' && open != std::string::npos && (open > 0 || t.quoted)) {
            const std::string digits = t.text.substr(open + 1, t.text.size() - open - 2);
            uint32_t n = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                t.bad_index = true;
            else
                t.index = n;
            t.text.resize(open);
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        uint64_t v = 0;
        const auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > UINT32_MAX) return false;
        out = static_cast<double>(v);
        return true;
    }
    const char* begin = s.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    return end == begin + s.size() && std::isfinite(out) && std::fabs(out) <= largest_value &&
           s.find_first_of("nNiI") == std::string::npos;  // no "nan" or "inf"
}

// "12.5s" or "250ms".
bool parse_duration(const std::string& s, double& seconds) {
    double scale = 1;
    std::string number;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "ms") == 0) {
        scale = 0.001;
        number = s.substr(0, s.size() - 2);
    } else if (s.size() > 1 && s.back() == 's') {
        number = s.substr(0, s.size() - 1);
    } else {
        return false;
    }
    if (!parse_number(number, seconds) || seconds < 0) return false;
    seconds *= scale;
    return seconds <= longest_wait_s;
}

bool parse_whole(const std::string& s, uint64_t limit, uint64_t& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && out <= limit;
}

bool parse_int(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A key-event value: 0..4294967295, or negative down to -2147483648 (sent as its 32-bit pattern).
bool parse_event_value(const std::string& s, uint32_t& out) {
    double v = 0;
    if (!parse_number(s, v) || v != std::floor(v) || v < INT32_MIN || v > UINT32_MAX) return false;
    out = v < 0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint32_t>(v);
    return true;
}

const VariableInfo* variable_named(std::string_view name) {
    for (const VariableInfo& v : variable_catalog)
        if (name == v.name) return &v;
    return nullptr;
}

const EventInfo* event_named(std::string_view name) {
    for (const EventInfo& e : event_catalog)
        if (name == e.name) return &e;
    return nullptr;
}

struct CompareName {
    const char* text;
    Compare op;
};
constexpr CompareName compare_names[] = {
    {"==", Compare::eq}, {"!=", Compare::ne}, {"<", Compare::lt}, {"<=", Compare::le}, {">", Compare::gt}, {">=", Compare::ge},
};

struct ElementProperty {
    const char* name;
    Condition::Kind kind;
};
constexpr ElementProperty numeric_properties[] = {
    {"needle", Condition::Kind::needle},   {"angle", Condition::Kind::angle},
    {"icon", Condition::Kind::icon},       {"image-x", Condition::Kind::image_x},
    {"image-y", Condition::Kind::image_y}, {"slider-x", Condition::Kind::slider_x},
    {"slider-y", Condition::Kind::slider_y},
};

// A plain name for a file in the output folder: letters, digits, '-', '_' and
// '.', not beginning with '.', so that it cannot name anything outside it.
bool plain_file_name(const std::string& s) {
    if (s.empty() || s[0] == '.' || s.size() > longest_file_name) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

bool plain_name(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

class Parser {
public:
    Parser(const std::string& file, ParseResult& result) : file_(file), result_(result) {
        result_.scenario.file = file;
    }

    void line(int number, std::string_view text) {
        line_ = number;
        std::vector<Token> t;
        std::string error;
        if (!tokenize(text, t, error)) return fail(error);
        if (t.empty()) return;
        tokens_ = std::move(t);
        const std::string& word = tokens_[0].text;
        if (tokens_[0].quoted) return fail("a line begins with a statement, not a quoted string");
        for (const Statement& s : statement_table())
            if (word == s.name) {
                if (s.setup && !result_.scenario.steps.empty())
                    return fail("\"" + word + "\" sets up the panel and must come before the first step");
                (this->*s.parse)();
                return;
            }
        fail("unknown statement \"" + word + "\"");
    }

    void finish() {
        const Scenario& s = result_.scenario;
        if (!s.panel.empty() && !s.placements.empty())
            add_error(s.panel_line, "a scenario names a panel configuration or places its gauges, not both");
        if (!s.windows.empty() && s.placements.empty())
            add_error(s.windows.front().line, "\"window\" makes a window for \"place\"; no gauge is placed");
    }

private:
    struct Statement {
        const char* name;
        void (Parser::*parse)();
        bool setup;
    };
    static const std::vector<Statement>& statement_table();

    void fail(const std::string& message) { add_error(line_, message); }
    void add_error(int line, const std::string& message) { result_.errors.push_back({file_, line, message}); }

    size_t count() const { return tokens_.size(); }
    const std::string& word(size_t i) const { return tokens_[i].text; }
    bool want(size_t n, const char* usage) {
        if (count() == n) return true;
        fail("\"" + word(0) + "\" takes " + usage);
        return false;
    }
    bool plain(size_t i) const { return !tokens_[i].quoted && !tokens_[i].index && !tokens_[i].bad_index; }

    Step& step(Step::Kind kind) {
        Step s;
        s.kind = kind;
        s.line = line_;
        result_.scenario.steps.push_back(s);
        return result_.scenario.steps.back();
    }

    bool variable(size_t i, uint32_t& token) {
        const VariableInfo* v = plain(i) ? variable_named(word(i)) : nullptr;
        if (!v) {
            fail("no simulator variable named \"" + word(i) + "\"");
            return false;
        }
        token = v->token;
        return true;
    }

    bool number(size_t i, double& out, const char* what) {
        if (plain(i) && parse_number(word(i), out)) return true;
        fail(std::string(what) + " must be a number, got \"" + word(i) + "\"");
        return false;
    }

    bool duration(size_t i, double& out) {
        if (plain(i) && parse_duration(word(i), out)) return true;
        fail("a time is a number of seconds such as 2s, 12.5s or 250ms, at most a day, got \"" + word(i) + "\"");
        return false;
    }

    bool mark_known(const std::string& name) { return name == "start" || marks_.count(name) != 0; }

    // ---------------------------------------------------------------- set-up

    void parse_panel() {
        if (!want(2, "the panel configuration file")) return;
        if (!result_.scenario.panel.empty()) return fail("the panel configuration is already named");
        result_.scenario.panel = word(1);
        result_.scenario.panel_line = line_;
    }

    // window IDENT [open|closed]
    void parse_window() {
        if (count() < 2 || count() > 3) return fail("\"window\" takes an ident and optionally open or closed");
        WindowSetup w{line_, word(1), true};
        if (count() == 3) {
            if (word(2) != "open" && word(2) != "closed") return fail("a window is open or closed, got \"" + word(2) + "\"");
            w.open = word(2) == "open";
        }
        for (const WindowSetup& other : result_.scenario.windows)
            if (other.ident == w.ident) return fail("window \"" + w.ident + "\" is already made");
        result_.scenario.windows.push_back(w);
    }

    // place MODULE!GAUGE [in IDENT]
    void parse_place() {
        if (count() != 2 && count() != 4) return fail("\"place\" takes MODULE!GAUGE and optionally in WINDOW");
        const std::string& what = word(1);
        const size_t bang = what.find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == what.size())
            return fail("a gauge is placed as MODULE!GAUGE, got \"" + what + "\"");
        GaugePlacement p{line_, what.substr(0, bang), what.substr(bang + 1), ""};
        if (!plain_file_name(p.module)) return fail("the module name \"" + p.module + "\" is not a plain file name");
        if (count() == 4) {
            if (word(2) != "in") return fail("expected \"in WINDOW\", got \"" + word(2) + "\"");
            p.window = word(3);
            const auto& ws = result_.scenario.windows;
            if (std::none_of(ws.begin(), ws.end(), [&](const WindowSetup& w) { return w.ident == p.window; }))
                return fail("no window \"" + p.window + "\" is made before this line");
        }
        result_.scenario.placements.push_back(p);
    }

    // ---------------------------------------------------------------- time

    void parse_at() {
        if (!want(2, "a time since the start, such as 12.5s")) return;
        double s = 0;
        if (!duration(1, s)) return;
        if (s < last_at_) return fail("at " + word(1) + " comes before an earlier \"at\"");
        last_at_ = s;
        step(Step::Kind::at).seconds = s;
    }

    void parse_after() {
        if (!want(2, "a time, such as 2s")) return;
        double s = 0;
        if (duration(1, s)) step(Step::Kind::after).seconds = s;
    }

    void parse_frames() {
        if (!want(2, "a number of frames")) return;
        uint64_t n = 0;
        if (!plain(1) || !parse_whole(word(1), most_frames, n))
            return fail("\"frames\" takes a whole number of frames up to a day's worth, got \"" + word(1) + "\"");
        step(Step::Kind::frames).count = n;
    }

    // ---------------------------------------------------------------- variables and events

    void parse_set() { set_or_hold(Step::Kind::set); }
    void parse_hold() { set_or_hold(Step::Kind::hold); }

    void set_or_hold(Step::Kind kind) {
        if (!want(3, "a variable and a value")) return;
        uint32_t token = 0;
        double v = 0;
        if (!variable(1, token) || !number(2, v, "the value")) return;
        Step& s = step(kind);
        s.token = token;
        s.value = v;
        s.name = word(1);
    }

    void parse_unhold() {
        if (!want(2, "a variable")) return;
        uint32_t token = 0;
        if (!variable(1, token)) return;
        Step& s = step(Step::Kind::unhold);
        s.token = token;
        s.name = word(1);
    }

    // ramp NAME to VALUE over TIME
    void parse_ramp() {
        if (count() != 6 || word(2) != "to" || word(4) != "over") return fail("\"ramp\" takes NAME to VALUE over TIME");
        uint32_t token = 0;
        double v = 0, s = 0;
        if (!variable(1, token) || !number(3, v, "the value") || !duration(5, s)) return;
        Step& st = step(Step::Kind::ramp);
        st.token = token;
        st.value = v;
        st.seconds = s;
        st.name = word(1);
    }

    // event NAME [VALUE]
    void parse_event() {
        if (count() < 2 || count() > 3) return fail("\"event\" takes a key event and optionally its value");
        const EventInfo* e = plain(1) ? event_named(word(1)) : nullptr;
        if (!e) return fail("no key event named \"" + word(1) + "\"");
        uint32_t v = 0;
        if (count() == 3 && (!plain(2) || !parse_event_value(word(2), v)))
            return fail("a key event's value is a whole number from -2147483648 to 4294967295, got \"" + word(2) + "\"");
        Step& s = step(Step::Kind::event);
        s.token = e->number;
        s.event_value = v;
        s.name = e->name;
    }

    // ---------------------------------------------------------------- mouse and windows

    // click|press GAUGE X Y [left|right]
    void mouse(Step::Kind kind) {
        if (count() < 4 || count() > 5) return fail("\"" + word(0) + "\" takes GAUGE X Y and optionally left or right");
        int x = 0, y = 0;
        if (!parse_int(word(2), x) || !parse_int(word(3), y))
            return fail("a point is two whole numbers of gauge pixels, got \"" + word(2) + " " + word(3) + "\"");
        Button b = Button::left;
        if (count() == 5) {
            if (word(4) != "left" && word(4) != "right") return fail("a button is left or right, got \"" + word(4) + "\"");
            b = word(4) == "left" ? Button::left : Button::right;
        }
        if (tokens_[1].index) return fail("a click names a gauge, not an element");
        Step& s = step(kind);
        s.gauge = word(1);
        s.x = x;
        s.y = y;
        s.button = b;
    }
    void parse_click() { mouse(Step::Kind::click); }
    void parse_press() { mouse(Step::Kind::press); }

    void parse_drag() {
        if (!want(3, "X Y in the pressed gauge's pixels")) return;
        int x = 0, y = 0;
        if (!parse_int(word(1), x) || !parse_int(word(2), y))
            return fail("a point is two whole numbers of gauge pixels, got \"" + word(1) + " " + word(2) + "\"");
        Step& s = step(Step::Kind::drag);
        s.x = x;
        s.y = y;
    }

    void parse_release() {
        if (want(1, "nothing")) step(Step::Kind::release);
    }

    void parse_open() { window_step(Step::Kind::open); }
    void parse_close() { window_step(Step::Kind::close); }
    void window_step(Step::Kind kind) {
        if (want(2, "a window ident")) step(kind).name = word(1);
    }

    // ---------------------------------------------------------------- settings, failures, pictures, marks

    void parse_setting() {
        if (!want(3, "a setting and on or off")) return;
        const auto known = std::find_if(std::begin(setting_names), std::end(setting_names),
                                         [&](const char* n) { return word(1) == n; });
        if (known == std::end(setting_names)) {
            std::string names;
            for (const char* n : setting_names) names += std::string(names.empty() ? "" : ", ") + n;
            return fail("no setting \"" + word(1) + "\" (the settings are " + names + ")");
        }
        if (word(2) != "on" && word(2) != "off") return fail("a setting is on or off, got \"" + word(2) + "\"");
        Step& s = step(Step::Kind::setting);
        s.name = word(1);
        s.on = word(2) == "on";
    }

    void parse_fail() { failure(Step::Kind::fail); }
    void parse_repair() { failure(Step::Kind::repair); }
    void failure(Step::Kind kind) {
        if (!want(2, "a failure key")) return;
        uint64_t key = 0;
        bool found = parse_whole(word(1), UINT32_MAX, key) && key != FAIL_NONE;
        for (const FailureName& f : failure_names)
            if (word(1) == f.name) {
                key = f.key;
                found = true;
            }
        if (!found) return fail("a failure key is a number above 0 or a FAIL_ name, got \"" + word(1) + "\"");
        Step& s = step(kind);
        s.token = static_cast<uint32_t>(key);
        s.name = word(1);
    }

    void parse_snapshot() {
        if (!want(2, "a name for the pictures")) return;
        if (!plain_file_name(word(1)))
            return fail("a snapshot name may hold only letters, digits, '-', '_' and '.', and may not begin with '.': \"" +
                        word(1) + "\"");
        step(Step::Kind::snapshot).name = word(1);
    }

    void parse_checkpoint() {
        if (!want(2, "a name (quoted when it has spaces)")) return;
        if (word(1).empty()) return fail("a checkpoint needs a name");
        if (!marks_.insert(word(1)).second) return fail("\"" + word(1) + "\" is already a mark or checkpoint");
        step(Step::Kind::checkpoint).name = word(1);
    }

    void parse_mark() {
        if (!want(2, "a name")) return;
        if (!plain(1) || !plain_name(word(1))) return fail("a mark's name is a plain word, got \"" + word(1) + "\"");
        if (word(1) == "start") return fail("\"start\" is the beginning of the run and cannot be a mark");
        if (!marks_.insert(word(1)).second) return fail("\"" + word(1) + "\" is already a mark or checkpoint");
        step(Step::Kind::mark).name = word(1);
    }

    // ---------------------------------------------------------------- conditions

    // The words from `from` to `to` (exclusive) as a condition.
    bool condition(size_t from, size_t to, Condition& c) {
        if (from >= to) {
            fail("a condition is missing");
            return false;
        }
        std::string source;
        for (size_t i = from; i < to; ++i) {
            if (!source.empty()) source += ' ';
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + word.
            if (tokens_[i].quoted) source += '"';
            source += word(i);
            if (tokens_[i].quoted) source += '"';
            if (tokens_[i].index) {
                source += '[';
                source += std::to_string(*tokens_[i].index);
                source += ']';
            }
        }
        c.source = source;
        const Token& first = tokens_[from];
        if (first.bad_index) {
            fail("an element index is a whole number: \"" + source + "\"");
            return false;
        }
        if (first.index) return element_condition(from, to, c);
        const std::string& w = word(from);
        if (w == "sound") return sound_condition(from, to, c);
        if (w == "event") return event_condition(from, to, c);
        if (w == "named") {
            if (to - from < 4) {
                fail("\"named\" takes NAME OP VALUE");
                return false;
            }
            c.kind = Condition::Kind::named;
            c.name = word(from + 1);
            return comparison(from + 2, to, c);
        }
        if (const VariableInfo* v = plain(from) ? variable_named(w) : nullptr) {
            c.kind = Condition::Kind::variable;
            c.token = v->token;
            c.name = w;
            return comparison(from + 1, to, c);
        }
        fail("a condition begins with GAUGE[INDEX], a variable, named, sound or event; got \"" + w + "\"");
        return false;
    }

    bool element_condition(size_t from, size_t to, Condition& c) {
        c.element = {word(from), *tokens_[from].index};
        if (to - from < 2) {
            fail("say what the element shows: shown, hidden, text, needle, angle, icon, image-x, image-y, slider-x or slider-y");
            return false;
        }
        const std::string& p = word(from + 1);
        if (p == "shown" || p == "hidden") {
            c.kind = p == "shown" ? Condition::Kind::shown : Condition::Kind::hidden;
            if (to - from == 2) return true;
            fail("nothing may follow \"" + p + "\"");
            return false;
        }
        if (p == "text") {
            if (to - from != 3 || !tokens_[from + 2].quoted) {
                fail("\"text\" takes the text in quotes");
                return false;
            }
            c.kind = Condition::Kind::text;
            c.text = word(from + 2);
            return true;
        }
        for (const ElementProperty& e : numeric_properties)
            if (p == e.name) {
                c.kind = e.kind;
                return comparison(from + 2, to, c);
            }
        fail("an element is shown, hidden, text, needle, angle, icon, image-x, image-y, slider-x or slider-y; got \"" + p + "\"");
        return false;
    }

    // OP VALUE [+- TOLERANCE]
    bool comparison(size_t from, size_t to, Condition& c) {
        if (to - from != 2 && to - from != 4) {
            fail("a comparison is OP VALUE [+- TOLERANCE] with OP one of == != < <= > >=");
            return false;
        }
        const auto op = std::find_if(std::begin(compare_names), std::end(compare_names),
                                     [&](const CompareName& n) { return word(from) == n.text; });
        if (op == std::end(compare_names)) {
            fail("a comparison is one of == != < <= > >=, got \"" + word(from) + "\"");
            return false;
        }
        c.op = op->op;
        if (!number(from + 1, c.value, "the compared value")) return false;
        if (to - from == 4) {
            if (word(from + 2) != "+-") {
                fail("a tolerance is written +- TOLERANCE, got \"" + word(from + 2) + "\"");
                return false;
            }
            if (c.op != Compare::eq && c.op != Compare::ne) {
                fail("a tolerance goes with == or != only");
                return false;
            }
            if (!number(from + 3, c.tolerance, "the tolerance")) return false;
            if (c.tolerance < 0) {
                fail("a tolerance is not negative");
                return false;
            }
        }
        return true;
    }

    bool since(size_t& to, Condition& c) {
        if (to >= 2 && word(to - 2) == "since") {
            if (!mark_known(word(to - 1))) {
                fail("no mark or checkpoint \"" + word(to - 1) + "\" comes before this line");
                return false;
            }
            c.since = word(to - 1) == "start" ? "" : word(to - 1);
            to -= 2;
        }
        return true;
    }

    // sound NAME started|not started|playing|stopped [since MARK]
    bool sound_condition(size_t from, size_t to, Condition& c) {
        if (!since(to, c)) return false;
        const bool negated = to - from == 4 && word(from + 2) == "not";
        if (to - from != 3 && !negated) {
            fail("\"sound\" takes NAME started, not started, playing or stopped, and started optionally since MARK");
            return false;
        }
        c.name = word(from + 1);
        const std::string& what = word(to - 1);
        if (negated && what != "started") {
            fail("\"not\" goes with started only, got \"" + what + "\"");
            return false;
        }
        if (what == "started") c.kind = negated ? Condition::Kind::sound_not_started : Condition::Kind::sound_started;
        else if (what == "playing") c.kind = Condition::Kind::sound_playing;
        else if (what == "stopped") c.kind = Condition::Kind::sound_stopped;
        else {
            fail("a sound is started, playing or stopped, got \"" + what + "\"");
            return false;
        }
        if (!c.since.empty() && c.kind != Condition::Kind::sound_started && c.kind != Condition::Kind::sound_not_started) {
            fail("only \"started\" looks back since a mark");
            return false;
        }
        return true;
    }

    // event NAME [VALUE] sent|not sent [since MARK]
    bool event_condition(size_t from, size_t to, Condition& c) {
        if (!since(to, c)) return false;
        const EventInfo* e = to - from >= 2 && plain(from + 1) ? event_named(word(from + 1)) : nullptr;
        if (!e) {
            fail(to - from >= 2 ? "no key event named \"" + word(from + 1) + "\"" : "\"event\" takes a key event name");
            return false;
        }
        c.name = e->name;
        c.token = e->number;
        size_t i = from + 2;
        if (i < to && word(i) != "sent" && word(i) != "not") {
            uint32_t v = 0;
            if (!plain(i) || !parse_event_value(word(i), v)) {
                fail("a key event's value is a whole number, got \"" + word(i) + "\"");
                return false;
            }
            c.event_value = v;
            ++i;
        }
        if (to - i == 1 && word(i) == "sent") {
            c.kind = Condition::Kind::event_sent;
            return true;
        }
        if (to - i == 2 && word(i) == "not" && word(i + 1) == "sent") {
            c.kind = Condition::Kind::event_not_sent;
            return true;
        }
        fail("\"event\" takes NAME [VALUE] sent or not sent, optionally since MARK");
        return false;
    }

    void parse_expect() {
        Condition c;
        if (condition(1, count(), c)) step(Step::Kind::expect).condition = c;
    }

    // until CONDITION within TIME
    void parse_until() {
        if (count() < 4 || word(count() - 2) != "within")
            return fail("\"until\" takes a condition and within TIME, such as until AIRSPEED_INDICATED > 80 within 60s");
        double s = 0;
        if (!duration(count() - 1, s)) return;
        Condition c;
        if (!condition(1, count() - 2, c)) return;
        Step& st = step(Step::Kind::until);
        st.condition = c;
        st.seconds = s;
    }

    const std::string& file_;
    ParseResult& result_;
    int line_ = 0;
    std::vector<Token> tokens_;
    std::set<std::string> marks_;
    double last_at_ = 0;
};

const std::vector<Parser::Statement>& Parser::statement_table() {
    static const std::vector<Statement> statements = {
        {"panel", &Parser::parse_panel, true},
        {"window", &Parser::parse_window, true},
        {"place", &Parser::parse_place, true},
        {"at", &Parser::parse_at, false},
        {"after", &Parser::parse_after, false},
        {"frames", &Parser::parse_frames, false},
        {"set", &Parser::parse_set, false},
        {"hold", &Parser::parse_hold, false},
        {"unhold", &Parser::parse_unhold, false},
        {"ramp", &Parser::parse_ramp, false},
        {"event", &Parser::parse_event, false},
        {"click", &Parser::parse_click, false},
        {"press", &Parser::parse_press, false},
        {"drag", &Parser::parse_drag, false},
        {"release", &Parser::parse_release, false},
        {"open", &Parser::parse_open, false},
        {"close", &Parser::parse_close, false},
        {"setting", &Parser::parse_setting, false},
        {"fail", &Parser::parse_fail, false},
        {"repair", &Parser::parse_repair, false},
        {"snapshot", &Parser::parse_snapshot, false},
        {"checkpoint", &Parser::parse_checkpoint, false},
        {"mark", &Parser::parse_mark, false},
        {"expect", &Parser::parse_expect, false},
        {"until", &Parser::parse_until, false},
    };
    return statements;
}

}  // namespace

std::string Error::text() const { return file + ":" + std::to_string(line) + ": " + message; }

const char* compare_text(Compare op) {
    for (const CompareName& n : compare_names)
        if (n.op == op) return n.text;
    return "?";
}

ParseResult parse(std::string_view text, const std::string& file) {
    ParseResult result;
    Parser parser(file, result);
    int number = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        parser.line(++number, line);
        if (end == text.size()) break;
        begin = end + 1;
    }
    parser.finish();
    return result;
}

}  // namespace host::scenario
