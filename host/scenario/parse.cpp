/*
 * Turns the text of a scenario into a list of steps and set-up records, collecting errors with
 * their line numbers instead of stopping at the first. Each line is split into tokens, its first
 * word is looked up in the statement table, and the method found there checks the remaining words
 * and appends at most one step. Names of marks, kept values, snapshots and windows are remembered
 * from line to line, so a name has to be defined above the line that refers to it. After the last
 * line finish must run, because some mistakes show only in the scenario as a whole.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "host/scenario/apu_sounds.h"
#include "host/scenario/scenario.h"
#include "sim/catalog.h"
#include "sim/gauges.h"

namespace host::scenario {

namespace {

constexpr double frames_per_second = 18.0;
constexpr double longest_wait_s = 24 * 3600.0;   // a day of simulated time
// A day is 86400 s, and at 18 frames a second that makes 1555200 frames. The same bound limits the
// passes of a repeat.
constexpr uint64_t most_frames = static_cast<uint64_t>(longest_wait_s * frames_per_second);
// Below 2^53 (about 9.007e15), so whole numbers within the bound are held exactly in a double and
// the comparisons with std::floor further down are exact too.
constexpr double largest_value = 1e15;
constexpr size_t longest_file_name = 100;

struct FailureName {
    const char* name;
    uint32_t key;
};
// The names that "fail" and "repair" take besides plain numbers.
constexpr FailureName failure_names[] = {
    {"FAIL_SYSTEM_ELECTRICAL_PANELS", FAIL_SYSTEM_ELECTRICAL_PANELS},
};

// One word of a line. At most one of index and bad_index is set; when either is, text has already
// lost its bracket part and index_text holds what stood inside.
struct Token {
    std::string text;
    bool quoted = false;
    std::optional<uint32_t> index;   // NAME[INDEX] or "NAME"[INDEX]
    bool bad_index = false;
    std::string index_text;   // what stood between the brackets, for messages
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
        // Reached only between words. A # inside a word or right after a closing quote is decided
        // further down.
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
                } else if (line[i] == '\\' && i + 3 < line.size() && line[i + 1] == 'x' &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 3]))) {
                    // \xHH: one byte, such as \xB0 for the degree sign in Latin-1
                    t.text += static_cast<char>(std::stoi(std::string(line.substr(i + 2, 2)), nullptr, 16));
                    i += 4;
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
            // "NAME"#N: the n-th placement
            if (i + 1 < line.size() && line[i] == '#' && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
                // The number is joined to the name, so "ASI"#2 becomes the text ASI#2, which
                // split_placement takes apart later. A # without a digit after it is left in the
                // line and begins a comment on the next turn of the loop.
                t.text += line[i++];
                while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) t.text += line[i++];
            }
            // Brackets inside the quotes belong to the name. For "A[1]"[2] name_end is 4, so the
            // search for an index starts behind the quoted part and finds 2, leaving A[1] as the
            // text.
            name_end = t.text.size();
            if (i < line.size() && line[i] == '[') {
                const size_t end = line.find(']', i);
                // Without a closing bracket the rest of the line is taken, spaces included. Such
                // text does not end in ], so no index is read from it.
                const std::string_view index = end == std::string_view::npos ? line.substr(i) : line.substr(i, end - i + 1);
                t.text += std::string(index);
                i += index.size();
            }
        } else {
            // A # ends the word and begins a comment, unless it follows a name and a digit follows it (NAME#N).
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   (line[i] != '#' || (!t.text.empty() && std::isalpha(static_cast<unsigned char>(t.text[0])) &&
                                       i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))))
                t.text += line[i++];
        }
        // NAME[INDEX]
        const size_t open = t.text.find('[', name_end);
        // An unquoted word that begins with a bracket, such as [3], has no name in front of it and
        // stays ordinary text. In a quoted token even an empty name may carry an index.
        if (!t.text.empty() && t.text.back() == ']' && open != std::string::npos && (open > 0 || t.quoted)) {
            // For asi[13] the size is 7 and open is 3, so two characters from position 4 are
            // taken: 13. The resize below then leaves asi.
            const std::string digits = t.text.substr(open + 1, t.text.size() - open - 2);
            t.index_text = digits;
            uint32_t n = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // from_chars refuses a sign, a space and a number that does not fit 32 bits, and the
            // pointer test refuses trailing characters, as in 12x. This is not an error yet: the
            // statement that uses the token reports it in its own terms.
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

// Reads a decimal number or a 0x number of at most 32 bits. The output may have been written even
// when the answer is false, so a caller must not use it then.
bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        uint64_t v = 0;
        // Starts behind the 0x because from_chars does not accept that prefix, even in base 16.
        // 0xFF gives 255, and 0x100000000 is refused as above UINT32_MAX.
        const auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > UINT32_MAX) return false;
        out = static_cast<double>(v);
        return true;
    }
    const char* begin = s.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so the end must be the end of the word:
    // 12abc is refused. 1e999 overflows to infinity and is refused by isfinite.
    return end == begin + s.size() && std::isfinite(out) && std::fabs(out) <= largest_value &&
           s.find_first_of("nNiI") == std::string::npos;  // no "nan" or "inf"
}

// "12.5s" or "250ms".
bool parse_duration(const std::string& s, double& seconds) {
    double scale = 1;
    std::string number;
    // The ms ending has to be tried first. 250ms also ends in s, and the other branch would be
    // left with 250m, which is not a number.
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
    // The limit applies to the scaled time: 90000ms is 90 s and passes, while 90000s is more than
    // the 86400 s of a day and does not.
    return seconds <= longest_wait_s;
}

// Stricter than parse_number: digits only, with no sign, fraction, exponent or 0x. A number that
// parses but lies above the limit is still stored in out, so only a true answer makes out usable.
bool parse_whole(const std::string& s, uint64_t limit, uint64_t& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && out <= limit;
}

// from_chars takes a leading minus but not a leading plus, so -5 is a valid coordinate and +5 is
// not.
bool parse_int(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A key-event value: 0..4294967295, or negative down to -2147483648 (sent as its 32-bit pattern).
bool parse_event_value(const std::string& s, uint32_t& out) {
    double v = 0;
    if (!parse_number(s, v) || v != std::floor(v) || v < INT32_MIN || v > UINT32_MAX) return false;
    // A negative value goes through int32_t because converting a negative double straight to an
    // unsigned type is undefined. -1 becomes 4294967295 this way. The range test above guarantees
    // that both casts fit.
    out = v < 0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint32_t>(v);
    return true;
}

// The comparison is exact, case included, unlike the one for sounds. Null means that the catalog
// has no such name, and callers use that both to report an error and to test whether a word is a
// variable.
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

// The main module's sound table: each sound's name and its file name
// ("Oskel_" + file + ".wav" under the aircraft folder). A scenario may name a
// sound either way.
struct SoundName {
    const char* name;
    const char* file;
};
constexpr SoundName sound_table[] = {
    {"tone_400hz", "400hz"}, {"command_bars", "command_bars"}, {"rotary_click", "rotary_click"},
    {"double_click", "double_click"}, {"toggle_light", "toggle_light"}, {"pull_up", "pull_up"},
    {"glideslope", "glideslope"}, {"trim_up", "trim_up"}, {"trim_down", "trim_down"},
    {"trim_short", "trim_short"}, {"takeoff_config", "takeoff_config"}, {"horn", "horn"},
    {"park_brake_set", "park_brake_set"}, {"park_brake_release", "park_brake_release"}, {"reverse_on", "reverse_on"},
    {"reverse_off", "reverse_off"}, {"continuous_horn", "continuous_horn"}, {"air_cond_start", "air_cond_start"},
    {"air_cond_run", "air_cond_run"}, {"stall1", "stall1"}, {"stall2", "stall2"},
    {"gear_up", "gear_up"}, {"gear_down", "gear_down"}, {"speed_brake_deploy", "speed_brake_deploy"},
    {"speed_brake_retract", "speed_brake_retract"}, {"ap_sys", "ap_sys"}, {"ap_click1", "ap_click1"},
    {"ap_click2", "ap_click2"}, {"paddle_on", "paddle_on"}, {"paddles_off", "paddles_off"},
    {"paddle_off", "paddle_off"}, {"ap_alt_on", "ap_alt_on"}, {"ap_alt_off", "ap_alt_off"},
    {"ap_hdg", "ap_hdg"}, {"ap_mode_right", "ap_mode_right"}, {"ap_mode_left", "ap_mode_left"},
    {"ap_mode_all", "ap_mode_all"}, {"windshear", "windshear"}, {"alt_alert", "alt_alert"},
    {"landing", "landing"}, {"starter_pop", "starter_pop"}, {"cabin_door_switch", "cabin_door_switch"},
    {"stab_brake_release", "stab_brake_release"}, {"acp_toggle_on", "acp_toggle_on"}, {"acp_toggle_off", "acp_toggle_off"},
    {"ptt", "ptt"}, {"acp_selector", "acp_selector"}, {"comm_test", "comm_test"},
    {"fuel_lever_up", "fuel_lever_up"}, {"fuel_lever_down", "fuel_lever_down"}, {"fire_bell", "fire_bell"},
    {"fire_in", "fire_in"}, {"fire_out", "fire_out"}, {"callout_2500", "2500"},
    {"callout_1000", "1000"}, {"callout_500", "500"}, {"callout_100", "100"},
    {"callout_50", "50"}, {"callout_40", "40"}, {"callout_30", "30"},
    {"callout_20", "20"}, {"callout_10", "10"}, {"vee_one", "vee_one"},
    {"rotate", "rotate"}, {"eighty_knots", "eighty_knots"}, {"minimums", "minimums"},
    {"app_min", "app_min"}, {"pdcs_button", "pdcs_button"}, {"attend", "attend"},
    {"chime", "chime"}, {"guard_open", "guard_open"}, {"guard_close", "guard_close"},
    {"push_button", "push_button"}, {"wipers_park", "wipers_park"}, {"wipers_1", "wipers_1"},
    {"wipers_2", "wipers_2"}, {"wipers_3", "wipers_3"}, {"wipers_4", "wipers_4"},
};
constexpr const char* sound_file_prefix = "Oskel_";
constexpr const char* sound_file_suffix = ".wav";

// Compares without regard to ASCII case. The sizes are compared first because this form of
// std::equal does not know where b ends and would read past a shorter one. The casts matter too:
// tolower is undefined for a negative char other than EOF.
bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A sound by its table name, its file name (with or without "Oskel_" and
// ".wav") or an APU sound's name: the file name or APU name it stands for.
bool sound_named(const std::string& name, std::string& file, bool& apu) {
    std::string_view n = name;
    // Table names and bare file names share one pass, so callout_2500 and 2500 both give the file
    // 2500.
    for (const SoundName& s : sound_table)
        if (same_text(n, s.name) || same_text(n, s.file)) {
            file = s.file;
            apu = false;
            return true;
        }
    for (const char* a : apu_sound_names)
        if (same_text(n, a)) {
            file = a;
            apu = true;
            return true;
        }
    const std::string_view prefix = sound_file_prefix, suffix = sound_file_suffix;
    if (n.size() > prefix.size() && same_text(n.substr(0, prefix.size()), prefix)) {
        // Oskel_2500.wav matches neither table above. Dropping the prefix leaves 2500.wav,
        // dropping the suffix leaves 2500, and that is the file of callout_2500. The size tests
        // ensure that something is left after each cut. From here on only file names are compared,
        // so Oskel_callout_2500 is not found.
        n.remove_prefix(prefix.size());
        if (n.size() > suffix.size() && same_text(n.substr(n.size() - suffix.size()), suffix)) n.remove_suffix(suffix.size());
        for (const SoundName& s : sound_table)
            if (same_text(n, s.file)) {
                file = s.file;
                apu = false;
                return true;
            }
    }
    return false;
}

// Aircraft variables read by number rather than through a token, with their unit.
struct AircraftVariable {
    const char* name;
    uint32_t number;
};
constexpr AircraftVariable aircraft_variables[] = {
    {"GROSS_WEIGHT", AIRCRAFT_VAR_GROSS_WEIGHT},   // kilograms
};

const AircraftVariable* aircraft_variable_named(std::string_view name) {
    for (const AircraftVariable& v : aircraft_variables)
        if (name == v.name) return &v;
    return nullptr;
}

struct MouseFlagName {
    const char* name;
    uint32_t flag;
};
constexpr MouseFlagName mouse_flag_names[] = {
    {"MOUSE_NONE", MOUSE_NONE},
    {"MOUSE_RIGHTSINGLE", MOUSE_RIGHTSINGLE},
    {"MOUSE_MIDDLESINGLE", MOUSE_MIDDLESINGLE},
    {"MOUSE_LEFTSINGLE", MOUSE_LEFTSINGLE},
    {"MOUSE_LEFTDRAG", MOUSE_LEFTDRAG},
    {"MOUSE_MOVE", MOUSE_MOVE},
    {"MOUSE_DOWN_REPEAT", MOUSE_DOWN_REPEAT},
    {"MOUSE_LEFTRELEASE", MOUSE_LEFTRELEASE},
    {"MOUSE_RIGHTRELEASE", MOUSE_RIGHTRELEASE},
};

// A mouse flag word: flag names joined by |, or a number.
bool parse_mouse_flags(const std::string& s, uint32_t& out) {
    double v = 0;
    // A number is tried first; a word that is not one goes on to be read as flag names. A number
    // that is negative, fractional or too large for 32 bits is refused here and not looked up as a
    // name.
    if (parse_number(s, v)) {
        if (v != std::floor(v) || v < 0 || v > UINT32_MAX) return false;
        out = static_cast<uint32_t>(v);
        return true;
    }
    out = 0;
    size_t begin = 0;
    // The test is <= so that an empty last part is looked at as well. MOUSE_MOVE| has 11
    // characters and its bar at 10, so begin becomes 11, the part is empty, no name matches and
    // the word is refused. Without a further bar, min turns npos into the size and the loop ends
    // after that part.
    while (begin <= s.size()) {
        const size_t bar = std::min(s.find('|', begin), s.size());
        const std::string part = s.substr(begin, bar - begin);
        const auto f = std::find_if(std::begin(mouse_flag_names), std::end(mouse_flag_names),
                                    [&](const MouseFlagName& m) { return part == m.name; });
        if (f == std::end(mouse_flag_names)) return false;
        out |= f->flag;
        begin = bar + 1;
    }
    return true;
}

// Text from a UTF-8 file as the Latin-1 a gauge shows: two-byte sequences
// for U+0080..U+00FF become one byte; other bytes are kept as they are.
// False when the text holds a character beyond Latin-1.
bool latin1_from_utf8(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        // A lead byte counts only when a continuation byte (10xxxxxx) follows. A lone Latin-1 byte
        // written as an escape, such as \xE9 before a plain letter, is therefore kept as it is.
        const bool continues = i + 1 < in.size() && (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80;
        if ((c == 0xC2 || c == 0xC3) && continues) {
            // The two low bits of the lead byte become the top bits of the result. The degree sign
            // is C2 B0: 2 shifted by 6 is 80 hex, the low six bits of B0 are 30 hex, and together
            // they give B0.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3F));
            ++i;
        } else if (c >= 0xC4 && c <= 0xF4 && continues) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

// NAME or NAME#N, the n-th placement of a gauge (from 1).
bool split_placement(std::string& name, uint32_t& placement) {
    placement = 1;
    const size_t hash = name.rfind('#');
    // No # means the first placement. A # at the very start has no name before it, so the text is
    // left whole.
    if (hash == std::string::npos || hash == 0) return true;
    uint64_t n = 0;
    // The name is shortened only on success: ASI#2 becomes ASI with placement 2, while ASI#0 and
    // ASI#x are refused and left untouched for the caller's message.
    if (!parse_whole(name.substr(hash + 1), UINT32_MAX, n) || n == 0) return false;
    placement = static_cast<uint32_t>(n);
    name.resize(hash);
    return true;
}

// The leading letter matters because operand tries to read a number first, and a name that begins
// with a letter cannot be mistaken for one.
bool kept_name(const std::string& s) {
    return !s.empty() && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

struct CompareName {
    const char* text;
    Compare op;
};
// Read in both directions: comparison turns the text into an operator, and compare_text turns the
// operator back into text.
constexpr CompareName compare_names[] = {
    {"==", Compare::eq}, {"!=", Compare::ne}, {"<", Compare::lt}, {"<=", Compare::le}, {">", Compare::gt}, {">=", Compare::ge},
};

struct ElementProperty {
    const char* name;
    Condition::Kind kind;
};
// The element properties that have a number, and so can be compared or kept. shown, hidden and
// text have none and are handled separately in element_condition.
constexpr ElementProperty numeric_properties[] = {
    {"needle", Condition::Kind::needle},   {"angle", Condition::Kind::angle},
    {"icon", Condition::Kind::icon},       {"image-x", Condition::Kind::image_x},
    {"image-y", Condition::Kind::image_y}, {"slider-x", Condition::Kind::slider_x},
    {"slider-y", Condition::Kind::slider_y},
    {"sprite-x", Condition::Kind::sprite_x},   {"sprite-y", Condition::Kind::sprite_y},
    {"rotation", Condition::Kind::sprite_rotation},
};

// A plain name for a file in the output folder: letters, digits, '-', '_' and
// '.', not beginning with '.', so that it cannot name anything outside it.
bool plain_file_name(const std::string& s) {
    // Refusing a leading dot also rules out "." and "..", and the set of characters below contains
    // no path separator.
    if (s.empty() || s[0] == '.' || s.size() > longest_file_name) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

// Used for the names of marks. The characters are those of plain_file_name, but the length is not
// limited and a leading dot is allowed.
bool plain_name(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

// Holds the state that must survive from one line to the next. The file name and the result are
// kept by reference, so both must outlive the parser. The parsing methods work on tokens_, which
// line fills anew, and report their errors themselves, so a caller that gets false simply returns.
// A line that fails leaves no step behind.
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
        // Stored in the member because the parsing methods take no arguments and read their words
        // from it. An empty or comment line has returned before this and changes nothing.
        tokens_ = std::move(t);
        const std::string& word = tokens_[0].text;
        if (tokens_[0].quoted) return fail("a line begins with a statement, not a quoted string");
        for (const Statement& s : statement_table())
            if (word == s.name) {
                // Steps that parsed are what counts here; an earlier line that failed added none
                // and does not close the set-up part.
                if (s.setup && !result_.scenario.steps.empty())
                    return fail("\"" + word + "\" sets up the panel and must come before the first step");
                (this->*s.parse)();
                return;
            }
        fail("unknown statement \"" + word + "\"");
    }

    // Checks what a single line cannot show. The panel and the gauges may be named in either
    // order, and windows are made before the gauges that use them, so these conflicts can be
    // judged only at the end. The errors carry the line of the statement concerned, not of the
    // last line, and so may come after errors with higher line numbers.
    void finish() {
        // What is left on the stack are repeats without an end; the stack holds step indexes, and
        // the step knows its line.
        for (size_t open : open_repeats_)
            add_error(result_.scenario.steps[open].line, "\"repeat\" has no \"end\"");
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
        // True for statements that describe the panel and are refused once there is a step.
        bool setup;
    };
    static const std::vector<Statement>& statement_table();

    // Returns nothing, so that a parsing method can write "return fail(...)" and leave with one
    // error for its line.
    void fail(const std::string& message) { add_error(line_, message); }
    void add_error(int line, const std::string& message) { result_.errors.push_back({file_, line, message}); }

    size_t count() const { return tokens_.size(); }
    const std::string& word(size_t i) const { return tokens_[i].text; }
    // The count includes the statement word itself: want(2, ...) means the statement and one word
    // after it. The usage text completes the sentence of the error message.
    bool want(size_t n, const char* usage) {
        if (count() == n) return true;
        fail("\"" + word(0) + "\" takes " + usage);
        return false;
    }
    // A bare word, neither quoted nor indexed. Without this test "5" in quotes would pass as a
    // number, and a variable's name with an index, which has already been cut off the text, would
    // pass as the variable.
    bool plain(size_t i) const { return !tokens_[i].quoted && !tokens_[i].index && !tokens_[i].bad_index; }

    // Call this only when the whole line has been checked, since the step is in the result at
    // once. The reference points into a vector: adding another step may move the steps and leave
    // it dangling, so it is filled in immediately and not kept.
    Step& step(Step::Kind kind) {
        Step s;
        s.kind = kind;
        s.line = line_;
        result_.scenario.steps.push_back(s);
        return result_.scenario.steps.back();
    }

    // Reports its own error, like number and duration below. Callers join these with ||, which
    // stops at the first failure and so gives one message a line.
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

    // start is known without being defined. Other names count from the line that made them,
    // because marks_ grows as the lines are read.
    bool mark_known(const std::string& name) { return name == "start" || marks_.count(name) != 0; }

    // GAUGE or GAUGE#N, without an element index.
    bool gauge_ref(size_t i, std::string& gauge, uint32_t& placement) {
        gauge = word(i);
        // The tokenizer has already cut the brackets off the text, so without this test asi[3]
        // would quietly pass as the gauge asi.
        if (tokens_[i].index || tokens_[i].bad_index) {
            fail("a gauge is named here, not an element: \"" + word(i) + "\"");
            return false;
        }
        if (split_placement(gauge, placement)) return true;
        fail("a gauge's placement is NAME#N with N from 1, got \"" + word(i) + "\"");
        return false;
    }

    bool inside_repeat() const { return !open_repeats_.empty(); }

    // ---------------------------------------------------------------- set-up

    void parse_panel() {
        if (!want(2, "the panel configuration file")) return;
        if (!result_.scenario.panel.empty()) return fail("the panel configuration is already named");
        result_.scenario.panel = word(1);
        // Kept because finish may have to report a conflict with "place" long after this line.
        result_.scenario.panel_line = line_;
    }

    void parse_world() {
        if (!want(2, "the world file")) return;
        if (!result_.scenario.world.empty()) return fail("the world file is already named");
        result_.scenario.world = word(1);
        result_.scenario.world_line = line_;
    }

    // window IDENT [open|closed]
    void parse_window() {
        if (count() < 2 || count() > 3) return fail("\"window\" takes an ident and optionally open or closed");
        // A window is open unless the line says closed.
        WindowSetup w{line_, word(1), true};
        if (count() == 3) {
            if (word(2) != "open" && word(2) != "closed") return fail("a window is open or closed, got \"" + word(2) + "\"");
            w.open = word(2) == "open";
        }
        // Idents have to be unique, since "place" finds its window by ident alone.
        for (const WindowSetup& other : result_.scenario.windows)
            if (other.ident == w.ident) return fail("window \"" + w.ident + "\" is already made");
        result_.scenario.windows.push_back(w);
    }

    // place MODULE!GAUGE [in IDENT]
    void parse_place() {
        if (count() != 2 && count() != 4) return fail("\"place\" takes MODULE!GAUGE and optionally in WINDOW");
        const std::string& what = word(1);
        const size_t bang = what.find('!');
        // There must be text on both sides of the mark. The first ! divides them, so a further one
        // belongs to the gauge's name.
        if (bang == std::string::npos || bang == 0 || bang + 1 == what.size())
            return fail("a gauge is placed as MODULE!GAUGE, got \"" + what + "\"");
        GaugePlacement p{line_, what.substr(0, bang), what.substr(bang + 1), ""};
        // Only the module is held to the rules of a plain file name; the gauge's name may hold
        // other characters.
        if (!plain_file_name(p.module)) return fail("the module name \"" + p.module + "\" is not a plain file name");
        if (count() == 4) {
            if (word(2) != "in") return fail("expected \"in WINDOW\", got \"" + word(2) + "\"");
            p.window = word(3);
            const auto& ws = result_.scenario.windows;
            // Searches the windows made so far, so a "window" line has to stand above the gauges
            // placed in it.
            if (std::none_of(ws.begin(), ws.end(), [&](const WindowSetup& w) { return w.ident == p.window; }))
                return fail("no window \"" + p.window + "\" is made before this line");
        }
        result_.scenario.placements.push_back(p);
    }

    // ---------------------------------------------------------------- time

    void parse_at() {
        if (!want(2, "a time since the start, such as 12.5s")) return;
        // A second pass would ask for a moment that has already gone by.
        if (inside_repeat()) return fail("\"at\" names one moment and cannot be repeated; use after");
        double s = 0;
        if (!duration(1, s)) return;
        // Times may repeat but not go back: at 10s, at 10s, at 12s is accepted, at 10s, at 8s is
        // not. Only "at" lines are compared with each other; time spent in "after" or "frames" is
        // not added up here.
        if (s < last_at_) return fail("at " + word(1) + " comes before an earlier \"at\"");
        last_at_ = s;
        step(Step::Kind::at).seconds = s;
    }

    void parse_after() {
        // This form has three words and must be handled before want(2, ...), which would refuse
        // it. It yields the same kind of step as the "frames" statement.
        if (count() == 3 && word(2) == "frames") {
            uint64_t n = 0;
            if (!plain(1) || !parse_whole(word(1), most_frames, n))
                return fail("\"after N frames\" takes a whole number of frames up to a day's worth, got \"" + word(1) + "\"");
            step(Step::Kind::frames).count = n;
            return;
        }
        if (!want(2, "a time, such as 2s, or N frames")) return;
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
        // Only "set" has this form. "hold named X 1" goes on to the three-word check and is
        // refused there.
        if (kind == Step::Kind::set && count() == 4 && word(1) == "named") {
            double v = 0;
            // The name is not looked up in a catalog, so a misspelt one is not noticed while
            // parsing.
            if (!plain(2) || word(2).empty()) return fail("\"set named\" takes a named variable's name and a value");
            if (!number(3, v, "the value")) return;
            Step& s = step(Step::Kind::set_named);
            s.name = word(2);
            s.value = v;
            return;
        }
        if (!want(3, "a variable and a value")) return;
        // Aircraft variables are looked up first, as they are addressed by number and not through
        // a token. In a set_aircraft step the token field therefore carries that number, and the
        // step's kind tells which of the two it is.
        if (const AircraftVariable* a = plain(1) ? aircraft_variable_named(word(1)) : nullptr) {
            if (kind != Step::Kind::set) return fail(word(1) + " is set, not held: nothing but a scenario moves it");
            double v = 0;
            if (!number(2, v, "the value")) return;
            Step& s = step(Step::Kind::set_aircraft);
            s.token = a->number;
            s.value = v;
            s.name = word(1);
            return;
        }
        uint32_t token = 0;
        double v = 0;
        // Both words are checked before the step is made, so a bad value leaves nothing behind.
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
        // The words sit at fixed places: the variable at 1, the value at 3, the time at 5. ramp X
        // to 250 over 10s gives a value of 250 and 10 seconds.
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
        // A step without a value carries 0. In a condition a missing value stays unset instead,
        // which keeps it distinct from 0.
        uint32_t v = 0;
        if (count() == 3 && (!plain(2) || !parse_event_value(word(2), v)))
            return fail("a key event's value is a whole number from -2147483648 to 4294967295, got \"" + word(2) + "\"");
        Step& s = step(Step::Kind::event);
        s.token = e->number;
        s.event_value = v;
        s.name = e->name;
    }

    // ---------------------------------------------------------------- mouse and windows

    // click|press GAUGE X Y [left|right|flags WORD]
    void mouse(Step::Kind kind) {
        // The number of words selects the form: 4 for a point alone, 5 with left or right, 6 with
        // flags and a flag word. The order of the checks decides which mistake is reported when a
        // line has several.
        if (count() < 4 || count() > 6)
            return fail("\"" + word(0) + "\" takes GAUGE X Y and optionally left, right or flags WORD");
        int x = 0, y = 0;
        if (!parse_int(word(2), x) || !parse_int(word(3), y))
            return fail("a point is two whole numbers of gauge pixels, got \"" + word(2) + " " + word(3) + "\"");
        Button b = Button::left;
        // Stays unset unless the line gives a flag word, so a word of 0 can be told from none.
        // With a flag word the button remains left.
        std::optional<uint32_t> flags;
        if (count() == 5) {
            if (word(4) != "left" && word(4) != "right") return fail("a button is left or right, got \"" + word(4) + "\"");
            b = word(4) == "left" ? Button::left : Button::right;
        }
        if (count() == 6) {
            uint32_t f = 0;
            if (word(4) != "flags") return fail("expected \"flags WORD\", got \"" + word(4) + "\"");
            if (!plain(5) || !parse_mouse_flags(word(5), f))
                return fail("a mouse flag word is a number or MOUSE_ flag names joined by |, got \"" + word(5) + "\"");
            flags = f;
        }
        // gauge_ref would refuse an index as well; this test only words the message for a click. A
        // malformed index has no value here and is left to gauge_ref.
        if (tokens_[1].index) return fail("a click names a gauge, not an element");
        std::string gauge;
        uint32_t placement = 1;
        if (!gauge_ref(1, gauge, placement)) return;
        Step& s = step(kind);
        s.gauge = gauge;
        s.placement = placement;
        s.flags = flags;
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
        // The step carries no gauge. Its point is relative to the gauge that an earlier press
        // named.
        Step& s = step(Step::Kind::drag);
        s.x = x;
        s.y = y;
    }

    void parse_release() {
        if (want(1, "nothing")) step(Step::Kind::release);
    }

    // service GAUGE N
    void parse_service() {
        if (!want(3, "GAUGE and a service number")) return;
        uint64_t n = 0;
        // The number has to fit a signed 32-bit integer. It travels in the step's count field,
        // which other kinds of step use for frames or passes.
        if (!plain(2) || !parse_whole(word(2), INT32_MAX, n))
            return fail("a service is a whole number, got \"" + word(2) + "\"");
        std::string gauge;
        uint32_t placement = 1;
        if (!gauge_ref(1, gauge, placement)) return;
        Step& s = step(Step::Kind::service);
        s.gauge = gauge;
        s.placement = placement;
        s.count = n;
    }

    // kill GAUGE
    void parse_kill() {
        if (!want(2, "a gauge")) return;
        std::string gauge;
        uint32_t placement = 1;
        if (!gauge_ref(1, gauge, placement)) return;
        Step& s = step(Step::Kind::kill);
        s.gauge = gauge;
        s.placement = placement;
    }

    void parse_open() { window_step(Step::Kind::open); }
    void parse_close() { window_step(Step::Kind::close); }
    void window_step(Step::Kind kind) {
        // The ident is not compared with the "window" lines.
        if (want(2, "a window ident")) step(kind).name = word(1);
    }

    // ---------------------------------------------------------------- settings, failures, pictures, marks

    void parse_setting() {
        if (!want(3, "a setting and on or off")) return;
        const auto known = std::find_if(std::begin(setting_names), std::end(setting_names),
                                         [&](const char* n) { return word(1) == n; });
        if (known == std::end(setting_names)) {
            // Builds the list from the table itself, so the message stays right when a setting is
            // added.
            std::string names;
            for (const char* n : setting_names) names += std::string(names.empty() ? "" : ", ") + n;
            return fail("no setting \"" + word(1) + "\" (the settings are " + names + ")");
        }
        // The one setting that takes a number or "follow" in place of on and off. It must also be
        // in setting_names, or the check above refuses it.
        if (word(1) == "internal-trim") {
            Step& s = step(Step::Kind::trim);
            if (word(2) == "follow") {
                s.on = true;
                return;
            }
            double v = 0;
            if (!plain(2) || !parse_number(word(2), v) || v != std::floor(v) || v < INT16_MIN || v > INT16_MAX) {
                // Here the step was made before its value was checked, unlike in the other
                // methods, so it has to be taken out again when the value is bad.
                result_.scenario.steps.pop_back();
                return fail("the internal trim is a whole number from -32768 to 32767, or follow, got \"" + word(2) + "\"");
            }
            s.value = v;
            return;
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
        // A name is no number, so found stays false until the table below supplies its key. The
        // number that stands for no failure is refused as well.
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
        // The name is used for picture files, so it must not lead out of the output folder.
        if (!plain_file_name(word(1)))
            return fail("a snapshot name may hold only letters, digits, '-', '_' and '.', and may not begin with '.': \"" +
                        word(1) + "\"");
        // The same name twice would write the second pictures over the first.
        if (const auto [it, fresh] = snapshot_lines_.emplace(word(1), line_); !fresh)
            return fail("the snapshot name \"" + word(1) + "\" is already used on line " + std::to_string(it->second));
        step(Step::Kind::snapshot).name = word(1);
    }

    void parse_checkpoint() {
        if (!want(2, "a name (quoted when it has spaces)")) return;
        if (word(1).empty()) return fail("a checkpoint needs a name");
        // A checkpoint stands for a single point of the run, whereas a mark may be passed again
        // and again.
        if (inside_repeat()) return fail("a checkpoint cannot be repeated");
        // insert tests and records in one go. Marks and checkpoints share one set because "since"
        // may refer to either, so a name can belong to only one of them.
        if (!marks_.insert(word(1)).second) return fail("\"" + word(1) + "\" is already a mark or checkpoint");
        step(Step::Kind::checkpoint).name = word(1);
    }

    void parse_mark() {
        if (!want(2, "a name")) return;
        if (!plain(1) || !plain_name(word(1))) return fail("a mark's name is a plain word, got \"" + word(1) + "\"");
        // mark_known accepts start without looking in the set, so a mark of that name could not be
        // told from the beginning.
        if (word(1) == "start") return fail("\"start\" is the beginning of the run and cannot be a mark");
        if (!marks_.insert(word(1)).second) return fail("\"" + word(1) + "\" is already a mark or checkpoint");
        step(Step::Kind::mark).name = word(1);   // inside a repeat it marks each pass anew
    }

    // ---------------------------------------------------------------- conditions

    // The words from `from` to `to` (exclusive) as a condition.
    bool condition(size_t from, size_t to, Condition& c) {
        // Chooses the kind of condition by its first word and hands the rest to the matching
        // method. While keeping_ is set, just the kinds that have a number are accepted, and they
        // come without a comparison.
        if (from >= to) {
            fail(keeping_ ? "\"keep\" takes NAME = and what to keep" : "a condition is missing");
            return false;
        }
        // The text is rebuilt from the tokens, which leaves single spaces and no comment: "asi[13]
        // needle > 5  # check" becomes "asi[13] needle > 5". The escapes inside quotes are not put
        // back.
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
            // The malformed index is shown as it was typed, since it has no number to print.
            if (tokens_[i].bad_index) {
                source += '[';
                source += tokens_[i].index_text;
                source += ']';
            }
        }
        c.source = source;
        const Token& first = tokens_[from];
        if (first.bad_index) {
            fail("an element index is a whole number: \"" + source + "\"");
            return false;
        }
        // An index makes the word an element whatever its name is, so this comes before the
        // keywords: sound[2] is element 2 of a gauge named sound, not a sound condition.
        if (first.index) return element_condition(from, to, c);
        const std::string& w = word(from);
        // While keeping, sound, event and marker are not recognised and end in the message at the
        // bottom, unless a variable has that name.
        if (w == "sound" && !keeping_) return sound_condition(from, to, c);
        if (w == "event" && !keeping_) return event_condition(from, to, c);
        if (w == "named") {
            // A kept value needs "named NAME"; a condition needs an operator and a value as well.
            // These are minimums, and comparison deals with whatever follows.
            if (to - from < (keeping_ ? 2u : 4u)) {
                fail(keeping_ ? "\"named\" takes NAME" : "\"named\" takes NAME OP VALUE");
                return false;
            }
            c.kind = Condition::Kind::named;
            c.name = word(from + 1);
            return comparison(from + 2, to, c);
        }
        if (w == "marker" && !keeping_) {
            if (to - from != 3 || word(from + 1) != "tone" ||
                (word(from + 2) != "outer" && word(from + 2) != "middle" && word(from + 2) != "inner" &&
                 word(from + 2) != "none")) {
                fail("\"marker\" takes tone outer, middle, inner or none");
                return false;
            }
            c.kind = Condition::Kind::marker_tone;
            c.name = word(from + 2);
            return true;
        }
        // The direction is checked here, because comparison sees only the words behind it.
        if (w == "position") {
            if (to - from < (keeping_ ? 2u : 4u)) {
                fail(keeping_ ? "\"position\" takes east, north, along or right"
                              : "\"position\" takes east, north, along or right, then OP VALUE");
                return false;
            }
            const std::string& what = word(from + 1);
            if (what != "east" && what != "north" && what != "along" && what != "right") {
                fail("the aircraft's position is east, north, along or right, got \"" + what + "\"");
                return false;
            }
            c.kind = Condition::Kind::position;
            c.name = what;
            return comparison(from + 2, to, c);
        }
        // Variables come after the keywords, so a keyword wins if a variable should have the same
        // name. plain keeps a quoted word from being read as a variable.
        if (const VariableInfo* v = plain(from) ? variable_named(w) : nullptr) {
            c.kind = Condition::Kind::variable;
            c.token = v->token;
            c.name = w;
            return comparison(from + 1, to, c);
        }
        if (const AircraftVariable* a = plain(from) ? aircraft_variable_named(w) : nullptr) {
            c.kind = Condition::Kind::aircraft_variable;
            c.token = a->number;
            c.name = w;
            return comparison(from + 1, to, c);
        }
        // Two messages, since a keep accepts fewer kinds than a condition does.
        if (keeping_)
            fail("what is kept is GAUGE[INDEX] and a numeric property, a variable or named NAME; got \"" + w + "\"");
        else
            fail("a condition begins with GAUGE[INDEX], a variable, named, sound or event; got \"" + w + "\"");
        return false;
    }

    bool element_condition(size_t from, size_t to, Condition& c) {
        c.element = {word(from), *tokens_[from].index, 1};
        // The gauge name may still carry its placement. asi#2[13] arrives as the text asi#2 with
        // index 13 and becomes the gauge asi, element 13, placement 2.
        if (!split_placement(c.element.gauge, c.element.placement)) {
            fail("a gauge's placement is NAME#N with N from 1, got \"" + word(from) + "\"");
            return false;
        }
        if (to - from < 2) {
            fail("say what the element shows: shown, hidden, text, needle, angle, icon, image-x, image-y, slider-x, "
                 "slider-y, sprite-x, sprite-y or rotation");
            return false;
        }
        const std::string& p = word(from + 1);
        // These two have no number, so they cannot be kept, and nothing may follow them.
        if ((p == "shown" || p == "hidden") && !keeping_) {
            c.kind = p == "shown" ? Condition::Kind::shown : Condition::Kind::hidden;
            if (to - from == 2) return true;
            fail("nothing may follow \"" + p + "\"");
            return false;
        }
        if (p == "text" && !keeping_) {
            size_t t = from + 2;
            c.kind = Condition::Kind::text;
            // Only an unquoted word selects the other comparison, so text "starts" still compares
            // with the word starts itself.
            if (t < to && !tokens_[t].quoted && (word(t) == "starts" || word(t) == "matches")) {
                c.kind = word(t) == "starts" ? Condition::Kind::text_starts : Condition::Kind::text_matches;
                ++t;
            }
            // The count is tested first, so tokens_[t] is read only when there is a word at t. t
            // cannot be beyond to, as at least two words are known to be there and t moves on only
            // while it is below to.
            if (to - t != 1 || !tokens_[t].quoted) {
                fail("\"text\" takes the text in quotes (after starts or matches, if given)");
                return false;
            }
            // Scenario files are UTF-8 and gauge text is Latin-1, so the expected text is
            // converted once here.
            if (!latin1_from_utf8(word(t), c.text)) {
                fail("the text holds a character that a gauge cannot show (only Latin-1 characters)");
                return false;
            }
            return true;
        }
        for (const ElementProperty& e : numeric_properties)
            if (p == e.name) {
                c.kind = e.kind;
                // comparison also finishes a keep: it then merely checks that no word follows the
                // property.
                return comparison(from + 2, to, c);
            }
        fail("an element is shown, hidden, text, needle, angle, icon, image-x, image-y, slider-x, slider-y, sprite-x, "
             "sprite-y or rotation; got \"" + p + "\"");
        return false;
    }

    // A compared value at word i: NUMBER, KEPT, or KEPT + NUMBER / KEPT - NUMBER. Moves i past it.
    bool operand(size_t& i, size_t to, Operand& o) {
        double v = 0;
        // A plain number is held as an offset with no kept name, so a number and a kept value
        // share one form.
        if (plain(i) && parse_number(word(i), v)) {
            o.offset = v;
            ++i;
            return true;
        }
        if (!plain(i) || !kept_.count(word(i))) {
            // A word that looks like a kept name and is not a variable is most likely a missing or
            // later "keep", and gets a message saying so. For the rest a number is asked for.
            if (plain(i) && kept_name(word(i)) && !variable_named(word(i)))
                fail("no value is kept as \"" + word(i) + "\" before this line");
            else
                fail("the compared value must be a number, got \"" + word(i) + "\"");
            return false;
        }
        o.kept = word(i++);
        // The sign must be a word of its own: v + 10 is three tokens, while v+10 is a single one
        // that matches no kept name.
        if (i < to && (word(i) == "+" || word(i) == "-")) {
            if (i + 1 >= to) {
                fail("a kept value is followed by + NUMBER or - NUMBER");
                return false;
            }
            if (!number(i + 1, v, "the number added to a kept value")) return false;
            // v - 10 is stored as the name v with the offset -10, so the subtraction needs no flag
            // of its own.
            o.offset = word(i) == "+" ? v : -v;
            i += 2;
        }
        return true;
    }

    // OP VALUE [or VALUE ...] [+- TOLERANCE]; a VALUE may be a kept value (v, v + 10).
    bool comparison(size_t from, size_t to, Condition& c) {
        // A keep names only what is observed. The callers reach this point with from at the first
        // word they did not use.
        if (keeping_) {
            if (from == to) return true;
            fail("\"keep\" takes what to keep, without a comparison");
            return false;
        }
        if (to - from < 2) {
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
        size_t i = from + 1;
        // Collects the alternatives: "== 1 or 2 or 3" gives three operands. operand moves i past
        // what it used, which may be one word or three.
        for (;;) {
            Operand o;
            if (!operand(i, to, o)) return false;
            c.operands.push_back(o);
            if (i < to && word(i) == "or") {
                // Alternatives have a meaning only for equality; the other operators take one
                // value.
                if (c.op != Compare::eq) {
                    fail("\"or\" goes with == only");
                    return false;
                }
                // Steps over the "or" and makes sure that a word is left, because operand reads
                // word i without checking the end.
                if (++i >= to) {
                    fail("\"or\" is followed by another value");
                    return false;
                }
                continue;
            }
            break;
        }
        // Repeats the first operand when it is a plain number. For a kept value the number is not
        // known while parsing, so 0 is stored and the operands have to be used.
        c.value = c.operands.front().kept.empty() ? c.operands.front().offset : 0;
        if (i == to) return true;
        // After the values there may be nothing or exactly two words, +- and the tolerance, as in
        // "== 100 +- 5".
        if (to - i != 2) {
            fail(word(i) == "+-" ? "a comparison is OP VALUE [+- TOLERANCE] with OP one of == != < <= > >="
                                 : "a tolerance is written +- TOLERANCE, got \"" + word(i) + "\"");
            return false;
        }
        if (word(i) != "+-") {
            fail("a tolerance is written +- TOLERANCE, got \"" + word(i) + "\"");
            return false;
        }
        // With <, <=, > and >= a margin can be written into the value itself.
        if (c.op != Compare::eq && c.op != Compare::ne) {
            fail("a tolerance goes with == or != only");
            return false;
        }
        if (!number(i + 1, c.tolerance, "the tolerance")) return false;
        // Checked after the fact, since number accepts a minus sign. The message ends the line, so
        // the stored value is never part of a step.
        if (c.tolerance < 0) {
            fail("a tolerance is not negative");
            return false;
        }
        return true;
    }

    // Takes "since MARK" off the end by moving to back two words, so that the later checks see
    // only what stands before it. Without that ending nothing changes and the answer is still
    // true; false means an error has been reported.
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

    // ... N times, at the end of the words before since: the exact count.
    bool times(size_t& to, size_t least, Condition& c) {
        // least is the index behind the words that must remain. In "expect sound horn started 3
        // times" to is 6 and least is 4, so the two words fit and to becomes 4. With fewer words,
        // or another ending, the line has no count and this is not an error.
        if (to < least + 2 || word(to - 1) != "times") return true;
        uint64_t n = 0;
        if (!plain(to - 2) || !parse_whole(word(to - 2), UINT32_MAX, n)) {
            fail("\"times\" follows a whole number, got \"" + word(to - 2) + "\"");
            return false;
        }
        c.times = n;
        to -= 2;
        return true;
    }

    // sound NAME started [N times]|not started|playing|looping|stopped [since MARK]
    bool sound_condition(size_t from, size_t to, Condition& c) {
        // The endings are removed from the back, so "since" has to go before "N times". What
        // remains must be three words, or four with "not".
        if (!since(to, c)) return false;
        if (!times(to, from + 3, c)) return false;
        const bool negated = to - from == 4 && word(from + 2) == "not";
        if (to - from != 3 && !negated) {
            fail("\"sound\" takes NAME started, not started, playing or stopped, and started optionally since MARK");
            return false;
        }
        c.name = word(from + 1);
        // Fills in the file name or APU name to look for, while c.name keeps the spelling of the
        // scenario.
        if (!sound_named(c.name, c.sound_file, c.apu_sound)) {
            fail("no sound named \"" + c.name + "\" (a sound is named by its sound-table name, its file name or an APU sound's name)");
            return false;
        }
        // With the endings gone the last word is the state, with or without "not" before it.
        const std::string& what = word(to - 1);
        if (negated && what != "started") {
            fail("\"not\" goes with started only, got \"" + what + "\"");
            return false;
        }
        if (what == "started") c.kind = negated ? Condition::Kind::sound_not_started : Condition::Kind::sound_started;
        else if (what == "playing") c.kind = Condition::Kind::sound_playing;
        else if (what == "looping") c.kind = Condition::Kind::sound_looping;
        else if (what == "stopped") c.kind = Condition::Kind::sound_stopped;
        else {
            fail("a sound is started, playing or stopped, got \"" + what + "\"");
            return false;
        }
        // This also refuses a count after "not started", since that has a kind of its own.
        if (c.times && c.kind != Condition::Kind::sound_started) {
            fail("\"N times\" goes with started only");
            return false;
        }
        // The other states describe a moment, not a span of time, so a mark has nothing to limit.
        if (!c.since.empty() && c.kind != Condition::Kind::sound_started && c.kind != Condition::Kind::sound_not_started) {
            fail("only \"started\" looks back since a mark");
            return false;
        }
        return true;
    }

    // NAME [VALUE] at i: a key event and optionally its value.
    bool event_and_value(size_t& i, size_t to, std::string& name, uint32_t& token, std::optional<uint32_t>& value) {
        // i may already be at the end, so it is tested before the word is read; the message makes
        // the same distinction.
        const EventInfo* e = i < to && plain(i) ? event_named(word(i)) : nullptr;
        if (!e) {
            fail(i < to ? "no key event named \"" + word(i) + "\"" : "\"event\" takes a key event name");
            return false;
        }
        name = e->name;
        token = e->number;
        ++i;
        // The value is optional, so the next word is taken as one unless it begins the "sent" or
        // "not sent" part. Without a value the output stays unset. i ends behind the words used,
        // and the caller goes on from there.
        if (i < to && word(i) != "sent" && word(i) != "not") {
            uint32_t v = 0;
            if (!plain(i) || !parse_event_value(word(i), v)) {
                fail("a key event's value is a whole number, got \"" + word(i) + "\"");
                return false;
            }
            value = v;
            ++i;
        }
        return true;
    }

    // event NAME [VALUE] sent [N times]|not sent [since MARK]
    // event NAME [VALUE] sent before event NAME [VALUE] [since MARK]
    bool event_condition(size_t from, size_t to, Condition& c) {
        if (!since(to, c)) return false;
        size_t i = from + 1;
        if (!event_and_value(i, to, c.name, c.token, c.event_value)) return false;
        // Tried before the count is looked for, so the form with two events cannot carry "N
        // times". "since" has already been removed and applies to it too.
        if (i + 1 < to && word(i) == "sent" && word(i + 1) == "before") {
            i += 2;
            if (i >= to || word(i) != "event") {
                fail("\"sent before\" is followed by event NAME [VALUE]");
                return false;
            }
            ++i;
            // The second event goes into the other_ fields. Nothing may remain behind it, so i has
            // to meet to exactly.
            if (!event_and_value(i, to, c.other, c.other_token, c.other_value)) return false;
            if (i != to) {
                fail("nothing may follow the second event but since MARK");
                return false;
            }
            c.kind = Condition::Kind::event_before;
            return true;
        }
        if (!times(to, i + 1, c)) return false;
        if (to - i == 1 && word(i) == "sent") {
            c.kind = Condition::Kind::event_sent;
            return true;
        }
        // The test of c.times refuses "not sent 2 times", which otherwise would have been reduced
        // to "not sent".
        if (to - i == 2 && word(i) == "not" && word(i + 1) == "sent" && !c.times) {
            c.kind = Condition::Kind::event_not_sent;
            return true;
        }
        fail("\"event\" takes NAME [VALUE] sent or not sent, optionally since MARK");
        return false;
    }

    void parse_expect() {
        Condition c;
        // The condition is built in a local object and a step is made only if it parsed.
        if (condition(1, count(), c)) step(Step::Kind::expect).condition = c;
    }

    // ... within TIME or within N frames at the end of the line: the limit. Moves `to` before it.
    bool within(size_t& to, Step& st) {
        // "within N frames" is three words and "within TIME" is two, which is why to moves back by
        // different amounts.
        if (to >= 4 && word(to - 1) == "frames" && word(to - 3) == "within") {
            if (!plain(to - 2) || !parse_whole(word(to - 2), most_frames, st.count)) {
                fail("\"within N frames\" takes a whole number of frames up to a day's worth, got \"" + word(to - 2) + "\"");
                return false;
            }
            st.in_frames = true;
            to -= 3;
            return true;
        }
        // Relies on parse_until having found "within" just before the time; it is not tested again
        // here.
        if (!duration(to - 1, st.seconds)) return false;
        to -= 2;
        return true;
    }

    // until CONDITION within TIME|N frames
    void parse_until() {
        const bool frames = count() >= 5 && word(count() - 1) == "frames" && word(count() - 3) == "within";
        if (count() < 4 || (!frames && word(count() - 2) != "within"))
            return fail("\"until\" takes a condition and within TIME, such as until AIRSPEED_INDICATED > 80 within 60s"
                        " (or within N frames)");
        // A local step holds the limit, because the limit is read first and the condition may
        // still fail. In "until X > 80 within 60s" there are 6 words, to becomes 4, and the
        // condition is words 1 to 3.
        Step st;
        size_t to = count();
        if (!within(to, st)) return;
        Condition c;
        if (!condition(1, to, c)) return;
        Step& s = step(Step::Kind::until);
        s.condition = c;
        s.seconds = st.seconds;
        s.count = st.count;
        s.in_frames = st.in_frames;
    }

    // keep NAME = WHAT
    void parse_keep() {
        if (count() < 4 || word(2) != "=") return fail("\"keep\" takes NAME = and what to keep, such as keep v = asi[13] needle");
        // A kept name must not equal that of a variable, so that a word in a scenario has one
        // meaning.
        if (!plain(1) || !kept_name(word(1)) || variable_named(word(1)) || aircraft_variable_named(word(1)))
            return fail("a kept value's name is a word of letters, digits and _, not a variable's name; got \"" + word(1) + "\"");
        Condition c;
        // Set only around this call and cleared before the result is looked at, so a failed keep
        // cannot change how later conditions are read.
        keeping_ = true;
        const bool ok = condition(3, count(), c);
        keeping_ = false;
        if (!ok) return;
        // The result of insert is ignored on purpose of the rule here: unlike a mark, a name may
        // be kept again. It becomes usable from the next line on.
        kept_.insert(word(1));
        Step& s = step(Step::Kind::keep);
        s.name = word(1);
        s.condition = c;
    }

    // repeat N | repeat until CONDITION at most N times; the steps up to end
    void parse_repeat() {
        if (count() == 2) {
            uint64_t n = 0;
            if (!plain(1) || !parse_whole(word(1), most_frames, n))
                return fail("\"repeat\" takes a whole number of passes, got \"" + word(1) + "\"");
            // Taken before the step is added, because the size is then the index the step will
            // get: with four steps so far, the repeat becomes step 4.
            open_repeats_.push_back(result_.scenario.steps.size());
            step(Step::Kind::repeat).count = n;
            return;
        }
        // Seven words are the least: repeat until, one word of condition, at most N times. The
        // fixed words are counted from the end, as the length of the condition varies.
        if (count() < 7 || word(1) != "until" || word(count() - 4) != "at" || word(count() - 3) != "most" ||
            word(count() - 1) != "times")
            return fail("\"repeat\" takes N, or until CONDITION at most N times");
        uint64_t n = 0;
        if (!plain(count() - 2) || !parse_whole(word(count() - 2), most_frames, n))
            return fail("\"at most N times\" takes a whole number, got \"" + word(count() - 2) + "\"");
        Condition c;
        // The repeat is opened only after its condition has parsed, so the stack never holds the
        // index of a step that was not made.
        if (!condition(2, count() - 4, c)) return;
        open_repeats_.push_back(result_.scenario.steps.size());
        Step& s = step(Step::Kind::repeat);
        s.count = n;
        s.condition = c;
        s.on = true;   // until a condition
    }

    void parse_end() {
        if (!want(1, "nothing")) return;
        if (open_repeats_.empty()) return fail("\"end\" without a \"repeat\"");
        // The last repeat opened is the first one closed, which is what makes repeats nest.
        const size_t open = open_repeats_.back();
        open_repeats_.pop_back();
        Step& e = step(Step::Kind::end);
        e.end = open;
        // The two steps point at each other. If the repeat is step 4 and holds two steps, its end
        // is step 7: step 7 gets the end 4 and step 4 gets the end 7.
        result_.scenario.steps[open].end = result_.scenario.steps.size() - 1;
    }

    const std::string& file_;
    ParseResult& result_;
    int line_ = 0;
    std::vector<Token> tokens_;
    // Marks and checkpoints together, as "since" does not distinguish them.
    std::set<std::string> marks_;
    std::map<std::string, int> snapshot_lines_;   // snapshot name -> the line that took it
    std::set<std::string> kept_;          // names of kept values
    std::vector<size_t> open_repeats_;    // steps of repeats not yet ended
    bool keeping_ = false;                // parsing what a keep observes: no comparison
    // The latest "at" in seconds; it starts at 0, the beginning of the run.
    double last_at_ = 0;
};

// Maps the first word of a line to its method. The match is exact, case included. A new statement
// needs a row here besides its method, with true in the last column if it has to come before the
// steps.
const std::vector<Parser::Statement>& Parser::statement_table() {
    static const std::vector<Statement> statements = {
        {"panel", &Parser::parse_panel, true},
        {"world", &Parser::parse_world, true},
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
        {"keep", &Parser::parse_keep, false},
        {"repeat", &Parser::parse_repeat, false},
        {"end", &Parser::parse_end, false},
        {"service", &Parser::parse_service, false},
        {"kill", &Parser::parse_kill, false},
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

// Does not stop at a bad line: the result holds the steps that parsed along with the errors, so a
// caller has to look at the errors before using the steps.
ParseResult parse(std::string_view text, const std::string& file) {
    ParseResult result;
    Parser parser(file, result);
    int number = 0;
    size_t begin = 0;
    // <= lets an empty text, and the empty piece after a final line break, pass through as an
    // empty line, which does nothing. The break below ends the loop once a line has reached the
    // end of the text.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        // Removes the carriage return of files with Windows line ends before the line is split.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        parser.line(++number, line);
        if (end == text.size()) break;
        begin = end + 1;
    }
    parser.finish();
    return result;
}

}  // namespace host::scenario
