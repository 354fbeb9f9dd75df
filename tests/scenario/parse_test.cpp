// The scenario language's parser: a table of good lines and what they mean,
// and a table of bad lines and what the parser says about them.
#include <gtest/gtest.h>

#include <string>

#include "host/scenario/runner.h"
#include "host/scenario/scenario.h"
#include "sim/catalog.h"

namespace {

using host::scenario::Condition;
using host::scenario::parse;
using host::scenario::world_file;
using host::scenario::Step;

// Prints up to six significant digits without trailing zeros, so 250ms reads "0.25" and 53070
// stays "53070". A seventh digit would be rounded away, and 1234567 would come out as 1.23457e+06,
// so values in the tables keep within six digits.
std::string n(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Capital digits and no padding, the form in which the tables write mouse flags, such as
// 0x20200000. The longest result is ten characters, which the buffer holds with its terminator.
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// Placement 1 is what a gauge name without a number means, so it prints nothing: "lights" stays
// "lights", while the second dimmer reads "dimmer#2". A line that spelled out #1 would therefore
// read the same as one without it.
std::string placement(uint32_t p) { return p == 1 ? "" : "#" + std::to_string(p); }

// A condition in a few words; what the first words of the language give stays as it was.
std::string condition(const Condition& c) {
    // The kind goes in as its number. The tables build the same number through k(), so both sides
    // move together if the enum is reordered.
    std::string out = std::to_string(static_cast<int>(c.kind));
    // Only conditions on a gauge's element fill in the gauge; for variables, sounds, events and
    // positions it is empty and this part is left out.
    if (!c.element.gauge.empty())
        out += " " + c.element.gauge + placement(c.element.placement) + "[" + std::to_string(c.element.index) + "]";
    if (!c.name.empty()) out += " " + c.name;
    // A token is the number a name was looked up to, as in "ENGINE1_N2 #625". Named variables and
    // sounds have none and leave it at 0, which prints nothing.
    if (c.token) out += " #" + std::to_string(c.token);
    if (!c.text.empty()) out += " '" + c.text + "'";
    // Written for every condition, even one that compares nothing. "lights[8] shown" leaves the
    // operator and the value at their defaults, which is why its row ends in "== 0".
    out += std::string(" ") + host::scenario::compare_text(c.op) + " ";
    // A single number, or no operand at all, is printed from c.value; anything with a kept name or
    // an "or" is printed from the operands. "== 60" takes the first way, "== 60 or 61" and "== v +
    // 10" the second.
    const bool plain = c.operands.size() <= 1 && (c.operands.empty() || c.operands[0].kept.empty());
    if (plain) {
        // Reading c.value here also checks that the parser fills it in for a single number, beside
        // the list of operands.
        out += n(c.value);
    } else {
        // A kept value prints as name, plus sign and offset, so a bare v reads "v+0" and "x - 2.5"
        // reads "x+-2.5". A plain number has no kept name and prints alone.
        for (size_t i = 0; i < c.operands.size(); ++i)
            out += (i ? " or " : "") + (c.operands[i].kept.empty() ? "" : c.operands[i].kept + "+") + n(c.operands[i].offset);
    }
    // A tolerance of 0 prints nothing, so the summary cannot tell "+- 0" from no tolerance.
    if (c.tolerance) out += " +-" + n(c.tolerance);
    // The value is optional, and it is its presence that is tested, not its size: "KEY_FLAPS_SET 0
    // sent 0 times" must read "value 0 times 0", while an event named without a value shows
    // neither.
    if (c.event_value) out += " value " + std::to_string(*c.event_value);
    if (c.times) out += " times " + std::to_string(*c.times);
    // Filled in only for "sent before", where the condition holds a second event. That event's own
    // value follows when the line gives one.
    if (!c.other.empty()) out += " before " + c.other + " #" + std::to_string(c.other_token);
    if (c.other_value) out += " value " + std::to_string(*c.other_value);
    // Sets apart the names that belong to the APU module, such as MASTER and apu_const, from the
    // other sounds, which are written the same way in a script.
    if (c.apu_sound) out += " apu";
    // "since start" leaves this empty, since the whole run is what a condition without a mark
    // looks back over; its row therefore shows no "since".
    if (!c.since.empty()) out += " since " + c.since;
    return out;
}

// A step in a few words, to compare with the table.
std::string summary(const Step& s) {
    using K = Step::Kind;
    // Worked out for every step, though only click and press print it. A line that names no button
    // gives left.
    const std::string button = s.button == host::scenario::Button::left ? "left" : "right";
    // Each case prints only the fields that its kind uses. A field that the parser fills in by
    // mistake for another kind does not show up here.
    switch (s.kind) {
        case K::at: return "at " + n(s.seconds);
        case K::after: return "after " + n(s.seconds);
        // Also what "after 3 frames" becomes: a wait counted in frames is the same step as "frames
        // 3", while a wait in seconds stays an "after".
        case K::frames: return "frames " + std::to_string(s.count);
        // Variables are compared by number, so a row also checks the lookup of the name:
        // AIRSPEED_INDICATED must come out as 61.
        case K::set: return "set " + std::to_string(s.token) + "=" + n(s.value);
        case K::hold: return "hold " + std::to_string(s.token) + "=" + n(s.value);
        case K::unhold: return "unhold " + std::to_string(s.token);
        case K::ramp: return "ramp " + std::to_string(s.token) + " to " + n(s.value) + " over " + n(s.seconds);
        // The value is unsigned in the step. A script may write -16384, which is kept as
        // 4294967296 - 16384 = 4294950912.
        case K::event: return "event " + std::to_string(s.token) + "=" + std::to_string(s.event_value);
        case K::click:
        case K::press: {
            std::string out = (s.kind == K::click ? "click " : "press ") + s.gauge + placement(s.placement) + " " +
                              std::to_string(s.x) + "," + std::to_string(s.y) + " " + button;
            // Printed only when the line ends in "flags WORD". Names joined by | are combined into
            // one word, and the button still reads left because it was not given.
            if (s.flags) out += " flags " + hex(*s.flags);
            return out;
        }
        case K::set_named: return "set named " + s.name + "=" + n(s.value);
        // Aircraft variables have their own numbers, apart from the simulator's, so 175 here and
        // 175 in a plain "set" would be different things. The script writes "set" for both, and
        // the name decides which kind of step it becomes.
        case K::set_aircraft: return "set aircraft " + std::to_string(s.token) + "=" + n(s.value);
        // The service number travels in count, the field that holds the passes of a repeat and the
        // length of a wait.
        case K::service: return "service " + s.gauge + placement(s.placement) + " " + std::to_string(s.count);
        case K::kill: return "kill " + s.gauge + placement(s.placement);
        // Either the trim follows or it has a fixed value; when on is set, the value means nothing
        // and is not shown.
        case K::trim: return s.on ? "trim follows" : "trim " + n(s.value);
        // With on set, the repeat has a condition and count is the most passes it may take;
        // without it, count is the exact number. The end is the index of the matching end step,
        // not a line number.
        case K::repeat: return "repeat " + std::to_string(s.count) + (s.on ? " until " + condition(s.condition) : "") +
                               " to " + std::to_string(s.end);
        // The way back: the index of the repeat that this end closes, so each of the pair names
        // the other.
        case K::end: return "end of " + std::to_string(s.end);
        // What is kept is stored as a condition without a comparison, so it too prints with the
        // default "== 0" at its tail.
        case K::keep: return "keep " + s.name + " = " + condition(s.condition);
        case K::drag: return "drag " + std::to_string(s.x) + "," + std::to_string(s.y);
        case K::release: return "release";
        // The ident stays text even when it looks like a number, as in "open 4".
        case K::open: return "open " + s.name;
        case K::close: return "close " + s.name;
        case K::setting: return "setting " + s.name + (s.on ? " on" : " off");
        // A failure can be written as a number or a FAIL_ name, and both end as the same key:
        // FAIL_SYSTEM_ELECTRICAL_PANELS reads 20.
        case K::fail: return "fail " + std::to_string(s.token);
        case K::repair: return "repair " + std::to_string(s.token);
        case K::snapshot: return "snapshot " + s.name;
        case K::checkpoint: return "checkpoint " + s.name;
        case K::mark: return "mark " + s.name;
        case K::expect: return "expect " + condition(s.condition);
        case K::until:
            // The limit is in frames or in seconds, never both: "within 3 frames" gives "until(3
            // frames)" from count, "within 60s" gives "until(60)" from seconds.
            return (s.in_frames ? "until(" + std::to_string(s.count) + " frames) " : "until(" + n(s.seconds) + ") ") +
                   condition(s.condition);
    }
    // Reached by a kind that has no case above. No row expects "?", so a statement added to the
    // language without a summary fails its row.
    return "?";
}

struct Good {
    const char* line;
    const char* meaning;
};

// Short names for the kinds, so that a row of the table stays readable. They take their numbers
// from the enum and need no care when it changes, but a new kind needs a line here before a row
// can use it.
constexpr int shown = static_cast<int>(Condition::Kind::shown);
constexpr int hidden = static_cast<int>(Condition::Kind::hidden);
// The whole text, its start and a pattern are three separate kinds. They keep the quoted string in
// the same field, so in a summary only the kind tells "text" from "text starts" and "text
// matches".
constexpr int text = static_cast<int>(Condition::Kind::text);
constexpr int needle = static_cast<int>(Condition::Kind::needle);
constexpr int icon = static_cast<int>(Condition::Kind::icon);
// A simulator variable, found by name and number. An aircraft variable such as GROSS_WEIGHT is
// written the same way in a script but is a different kind, with numbers of its own.
constexpr int variable = static_cast<int>(Condition::Kind::variable);
constexpr int named = static_cast<int>(Condition::Kind::named);
// "started" and "not started" are two kinds, not one kind with a flag, and the same goes for
// events sent and not sent. The difference is therefore in the number at the front of the summary.
constexpr int started = static_cast<int>(Condition::Kind::sound_started);
constexpr int not_started = static_cast<int>(Condition::Kind::sound_not_started);
constexpr int playing = static_cast<int>(Condition::Kind::sound_playing);
constexpr int stopped = static_cast<int>(Condition::Kind::sound_stopped);
constexpr int sent = static_cast<int>(Condition::Kind::event_sent);
constexpr int not_sent = static_cast<int>(Condition::Kind::event_not_sent);
constexpr int slider_y = static_cast<int>(Condition::Kind::slider_y);
constexpr int image_x = static_cast<int>(Condition::Kind::image_x);
constexpr int angle = static_cast<int>(Condition::Kind::angle);
constexpr int text_starts = static_cast<int>(Condition::Kind::text_starts);
constexpr int text_matches = static_cast<int>(Condition::Kind::text_matches);
constexpr int sprite_x = static_cast<int>(Condition::Kind::sprite_x);
constexpr int sprite_y = static_cast<int>(Condition::Kind::sprite_y);
constexpr int rotation = static_cast<int>(Condition::Kind::sprite_rotation);
constexpr int aircraft_variable = static_cast<int>(Condition::Kind::aircraft_variable);
constexpr int position = static_cast<int>(Condition::Kind::position);
constexpr int marker_tone = static_cast<int>(Condition::Kind::marker_tone);
constexpr int looping = static_cast<int>(Condition::Kind::sound_looping);
// Still begins with "sent" in the script; the word "before" after it turns the condition into this
// kind and brings in the second event.
constexpr int before = static_cast<int>(Condition::Kind::event_before);

// Has to print a kind just as condition() does at its start, or no row with a condition would
// match.
std::string k(int kind) { return std::to_string(kind); }

// Each good line is parsed after "mark m" so that "since m" has a mark to name.
const std::vector<std::pair<std::string, std::string>>& good_lines() {
    // Built once, on the first call, and kept for the run, so the reference stays good. The rows
    // are strings because many are joined at run time from k() and event numbers. In the Latin-1
    // rows the literal is split after \xB0: without the break the C behind it would be read as
    // another hex digit. The script may give that character as UTF-8 or as an escape, and both
    // must end as the single byte B0.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"at 12.5s", "at 12.5"},
        {"at 250ms", "at 0.25"},
        {"after 2s", "after 2"},
        {"frames 40", "frames 40"},
        {"set AIRSPEED_INDICATED 250", "set 61=250"},
        {"set NAV1_FREQUENCY 0x1090", "set 24=4240"},
        {"hold ALTITUDE -20.5", "hold 74=-20.5"},
        {"unhold ALTITUDE", "unhold 74"},
        {"ramp AIRSPEED_INDICATED to 140 over 10s", "ramp 61 to 140 over 10"},
        {"event KEY_FLAPS_SET 2048", "event 65698=2048"},
        {"event KEY_STROBES_TOGGLE", "event 65560=0"},
        {"event KEY_AXIS_LEFT_BRAKE_SET -16384", "event 66387=4294950912"},
        {"click lights 430 40", "click lights 430,40 left"},
        {"click \"Quorin Jet Auxiliary Power Unit\" 10 20 right", "click Quorin Jet Auxiliary Power Unit 10,20 right"},
        {"press throttles2 50 300", "press throttles2 50,300 left"},
        {"drag 50 -20", "drag 50,-20"},
        {"release", "release"},
        {"open 4", "open 4"},
        {"close MAIN_PANEL", "close MAIN_PANEL"},
        {"setting sound off", "setting sound off"},
        {"setting panel-unlit on", "setting panel-unlit on"},
        {"setting flight-model off", "setting flight-model off"},
        {"fail 20", "fail 20"},
        {"repair FAIL_SYSTEM_ELECTRICAL_PANELS", "repair 20"},
        {"snapshot after-start_2.png", "snapshot after-start_2.png"},
        {"checkpoint \"engines running\"", "checkpoint engines running"},
        {"mark n", "mark n"},
        {"expect lights[8] shown", "expect " + k(shown) + " lights[8] == 0"},
        {"expect lights[8] hidden   # a comment", "expect " + k(hidden) + " lights[8] == 0"},
        {"expect lights[8] text \"APU AVAIL \"", "expect " + k(text) + " lights[8] 'APU AVAIL ' == 0"},
        {"expect lights[8] text \"a \\\"quoted\\\" # word\"", "expect " + k(text) + " lights[8] 'a \"quoted\" # word' == 0"},
        {"expect asi[13] needle == 140 +- 0.5", "expect " + k(needle) + " asi[13] == 140 +-0.5"},
        {"expect asi[13] angle >= 90", "expect " + k(angle) + " asi[13] >= 90"},
        {"expect lights[7] icon != 2", "expect " + k(icon) + " lights[7] != 2"},
        {"expect asi[1] image-x < 3", "expect " + k(image_x) + " asi[1] < 3"},
        {"expect throttles[4] slider-y > -10", "expect " + k(slider_y) + " throttles[4] > -10"},
        {"expect adi[1] sprite-y == 24 +- 0.5", "expect " + k(sprite_y) + " adi[1] == 24 +-0.5"},
        {"expect hsi[1] rotation < 90", "expect " + k(rotation) + " hsi[1] < 90"},
        {"expect \"Quorin Jet Auxiliary Power Unit\"[2] shown",
         "expect " + k(shown) + " Quorin Jet Auxiliary Power Unit[2] == 0"},
        {"expect ENGINE1_N2 > 38", "expect " + k(variable) + " ENGINE1_N2 #625 > 38"},
        {"expect named gen1_ok == 1", "expect " + k(named) + " gen1_ok == 1"},
        {"expect sound eighty_knots started", "expect " + k(started) + " eighty_knots == 0"},
        {"expect sound eighty_knots started since m", "expect " + k(started) + " eighty_knots == 0 since m"},
        {"expect sound 2500 not started since m", "expect " + k(not_started) + " 2500 == 0 since m"},
        {"expect sound fire_bell playing", "expect " + k(playing) + " fire_bell == 0"},
        {"expect sound fire_bell stopped", "expect " + k(stopped) + " fire_bell == 0"},
        {"expect event KEY_PANEL_4 sent", "expect " + k(sent) + " KEY_PANEL_4 #65910 == 0"},
        {"expect event KEY_FLAPS_SET 14336 sent since m", "expect " + k(sent) + " KEY_FLAPS_SET #65698 == 0 value 14336 since m"},
        {"expect event KEY_SMOKE_ON not sent since start", "expect " + k(not_sent) + " KEY_SMOKE_ON #66049 == 0"},
        {"until AIRSPEED_INDICATED >= 80 within 60s", "until(60) " + k(variable) + " AIRSPEED_INDICATED #61 >= 80"},
        {"until lights[8] text \"APU AVAIL \" within 2s", "until(2) " + k(text) + " lights[8] 'APU AVAIL ' == 0"},
        // aircraft variables read by number, named variables written
        {"set GROSS_WEIGHT 53070", "set aircraft 175=53070"},
        {"expect GROSS_WEIGHT == 53070 +- 1", "expect " + k(aircraft_variable) + " GROSS_WEIGHT #175 == 53070 +-1"},
        {"expect position along > 0", "expect " + k(position) + " along > 0"},
        {"until marker tone outer within 2s", "until(2) " + k(marker_tone) + " outer == 0"},
        {"until position right == 0 +- 10 within 2s", "until(2) " + k(position) + " right == 0 +-10"},
        {"set named gen1_ok 1", "set named gen1_ok=1"},
        // the n-th placement of a gauge
        {"click dimmer#2 10 20", "click dimmer#2 10,20 left"},
        {"press \"Quorin Jet Auxiliary Power Unit\"#3 1 2 right", "press Quorin Jet Auxiliary Power Unit#3 1,2 right"},
        {"expect dimmer#2[1] shown", "expect " + k(shown) + " dimmer#2[1] == 0"},
        {"expect \"Quorin Jet Auxiliary Power Unit\"#2[4] hidden",
         "expect " + k(hidden) + " Quorin Jet Auxiliary Power Unit#2[4] == 0"},
        {"service dimmer#2 14", "service dimmer#2 14"},
        {"kill lights", "kill lights"},
        // mouse flag words
        {"click lights 430 40 flags MOUSE_MIDDLESINGLE", "click lights 430,40 left flags 0x40000000"},
        {"press lights 1 2 flags MOUSE_LEFTSINGLE|MOUSE_DOWN_REPEAT", "press lights 1,2 left flags 0x20200000"},
        {"click lights 1 2 flags 0x80000000", "click lights 1,2 left flags 0x80000000"},
        // frames as limits
        {"after 3 frames", "frames 3"},
        {"until AIRSPEED_INDICATED > 80 within 3 frames", "until(3 frames) " + k(variable) + " AIRSPEED_INDICATED #61 > 80"},
        // the models and the internal trim
        {"setting engine-model off", "setting engine-model off"},
        {"setting flap-travel off", "setting flap-travel off"},
        {"setting clock off", "setting clock off"},
        {"setting event-effects off", "setting event-effects off"},
        {"setting models on", "setting models on"},
        {"setting internal-trim -1200", "trim -1200"},
        {"setting internal-trim follow", "trim follows"},
        // sprites
        {"expect adi[3] sprite-x == 2", "expect " + k(sprite_x) + " adi[3] == 2"},
        {"expect adi[3] sprite-y < -4.5", "expect " + k(sprite_y) + " adi[3] < -4.5"},
        {"expect adi[3] rotation >= 10", "expect " + k(rotation) + " adi[3] >= 10"},
        // texts: prefixes, patterns, Latin-1 from UTF-8 or \xHH
        {"expect lights[8] text starts \"APU\"", "expect " + k(text_starts) + " lights[8] 'APU' == 0"},
        {"expect lights[8] text matches \"RPM *.?%\"", "expect " + k(text_matches) + " lights[8] 'RPM *.?%' == 0"},
        {"expect lights[8] text \"OAT\u00B0C\"", "expect " + k(text) + " lights[8] 'OAT\xB0" "C' == 0"},
        {"expect lights[8] text \"OAT\\xB0C\"", "expect " + k(text) + " lights[8] 'OAT\xB0" "C' == 0"},
        // one of several values
        {"expect asi[13] needle == 60 or 61", "expect " + k(needle) + " asi[13] == 60 or 61"},
        {"expect asi[13] needle == 60 or 61 or 62 +- 0.5", "expect " + k(needle) + " asi[13] == 60 or 61 or 62 +-0.5"},
        // sounds by table name, file name and the APU module's names; counts and looping
        {"expect sound tone_400hz not started", "expect " + k(not_started) + " tone_400hz == 0"},
        {"expect sound Oskel_fire_bell.wav playing", "expect " + k(playing) + " Oskel_fire_bell.wav == 0"},
        {"expect sound callout_2500 started 2 times since m", "expect " + k(started) + " callout_2500 == 0 times 2 since m"},
        {"expect sound fire_bell looping", "expect " + k(looping) + " fire_bell == 0"},
        {"expect sound MASTER started", "expect " + k(started) + " MASTER == 0 apu"},
        {"expect sound apu_const looping", "expect " + k(looping) + " apu_const == 0 apu"},
        // events: counts and order
        {"expect event KEY_FLAPS_SET sent 3 times since m", "expect " + k(sent) + " KEY_FLAPS_SET #65698 == 0 times 3 since m"},
        {"expect event KEY_FLAPS_SET 0 sent 0 times", "expect " + k(sent) + " KEY_FLAPS_SET #65698 == 0 value 0 times 0"},
        {"expect event KEY_FLAPS_SET 2048 sent before event KEY_SPOILERS_SET since m",
         "expect " + k(before) + " KEY_FLAPS_SET #65698 == 0 value 2048 before KEY_SPOILERS_SET #" +
             std::to_string(KEY_SPOILERS_SET) + " since m"},
    };
    return table;
}

TEST(ScenarioParser, GoodLines) {
    for (const auto& [line, meaning] : good_lines()) {
        // Each row is a script of its own, so an error or a mark in one cannot reach the next.
        const auto r = parse("mark m\n" + line + "\n", "t.scn");
        // Stops at the first row that does not parse, since the checks below read a second step
        // that would not be there. The parser's own words go into the failure.
        ASSERT_TRUE(r.ok()) << line << ": " << r.errors.front().text();
        // The mark is a step too, so one good line must add exactly one more. A line that gave two
        // steps, or was dropped as a comment, is caught here.
        ASSERT_EQ(r.scenario.steps.size(), 2u) << line;
        EXPECT_EQ(summary(r.scenario.steps[1]), meaning) << line;
        // Lines count from 1 and the mark has the first, so the row's line is 2.
        EXPECT_EQ(r.scenario.steps[1].line, 2) << line;
    }
}

struct Bad {
    // May hold several lines when the mistake needs something before it, such as a second "panel"
    // or a mark to look back to.
    const char* text;
    // The line that must get the blame, counted from 1 within text. It is not always the last one:
    // a repeat without an end is reported at the repeat.
    int line;
    // A part of the message is enough, so a row can quote just the words that matter to it, and
    // several rows can share one message.
    const char* message;
};

// Each row stands alone and is judged by its first error only. Some mistakes show only once the
// whole script has been read: "window W" is fine as a line, and fails because no gauge is ever
// placed. Numbers are tried at their edges as well, with 1e400 too large for a double and
// 5000000000 too large for an event's 32 bits.
const Bad bad_lines[] = {
    {"fly to the moon", 1, "unknown statement \"fly\""},
    {"\"quoted\" 3", 1, "a line begins with a statement, not a quoted string"},
    {"at 12", 1, "a time is a number of seconds such as 2s, 12.5s or 250ms, at most a day, got \"12\""},
    {"at -1s", 1, "a time is a number of seconds"},
    {"at nans", 1, "a time is a number of seconds"},
    {"at 100000s", 1, "at most a day"},
    {"at 5s\nat 2s", 2, "at 2s comes before an earlier \"at\""},
    {"after", 1, "\"after\" takes a time, such as 2s"},
    {"frames -3", 1, "\"frames\" takes a whole number of frames"},
    {"frames 99999999999", 1, "\"frames\" takes a whole number of frames"},
    {"set AIRSPEED 3", 1, "no simulator variable named \"AIRSPEED\""},
    {"set ALTITUDE high", 1, "the value must be a number, got \"high\""},
    {"set ALTITUDE 1e400", 1, "the value must be a number"},
    {"set ALTITUDE", 1, "\"set\" takes a variable and a value"},
    {"ramp ALTITUDE 100 over 2s", 1, "\"ramp\" takes NAME to VALUE over TIME"},
    {"event KEY_NOTHING", 1, "no key event named \"KEY_NOTHING\""},
    {"event KEY_FLAPS_SET 1.5", 1, "a key event's value is a whole number"},
    {"event KEY_FLAPS_SET 5000000000", 1, "a key event's value is a whole number"},
    {"click lights 1", 1, "\"click\" takes GAUGE X Y"},
    {"click lights a b", 1, "a point is two whole numbers of gauge pixels, got \"a b\""},
    {"click lights 1 2 middle", 1, "a button is left or right, got \"middle\""},
    {"click lights[3] 1 2", 1, "a click names a gauge, not an element"},
    {"drag 1", 1, "\"drag\" takes X Y"},
    {"release now", 1, "\"release\" takes nothing"},
    {"open", 1, "\"open\" takes a window ident"},
    {"setting volume on", 1, "no setting \"volume\""},
    {"setting sound loud", 1, "a setting is on or off, got \"loud\""},
    {"fail 0", 1, "a failure key is a number above 0 or a FAIL_ name"},
    {"snapshot ../../etc/x", 1, "a snapshot name may hold only letters, digits"},
    {"snapshot .hidden", 1, "may not begin with '.'"},
    {"snapshot a/b", 1, "a snapshot name may hold only"},
    {"checkpoint a\ncheckpoint a", 2, "\"a\" is already a mark or checkpoint"},
    {"mark start", 1, "\"start\" is the beginning of the run"},
    {"mark \"two words\"", 1, "a mark's name is a plain word"},
    {"expect", 1, "a condition is missing"},
    {"expect lights[x] shown", 1, "an element index is a whole number: \"lights[x] shown\""},
    {"expect lights[8]", 1, "say what the element shows"},
    {"expect lights[8] glows", 1, "an element is shown, hidden, text"},
    {"expect lights[8] shown now", 1, "nothing may follow \"shown\""},
    {"expect lights[8] text APU", 1, "\"text\" takes the text in quotes"},
    {"expect lights[8] text \"APU", 1, "a quoted string is not closed"},
    {"expect asi[1] needle = 3", 1, "a comparison is one of == != < <= > >=, got \"=\""},
    {"expect asi[1] needle == 3 ~ 1", 1, "a tolerance is written +- TOLERANCE"},
    {"expect asi[1] needle > 3 +- 1", 1, "a tolerance goes with == or != only"},
    {"expect asi[1] needle == 3 +- -1", 1, "a tolerance is not negative"},
    {"expect asi[1] needle ==", 1, "a comparison is OP VALUE"},
    {"expect airspeed > 3", 1, "a condition begins with GAUGE[INDEX], a variable, named, sound or event"},
    {"expect sound horn", 1, "\"sound\" takes NAME started, not started, playing or stopped"},
    {"expect sound horn not playing", 1, "\"not\" goes with started only, got \"playing\""},
    {"expect sound horn loud", 1, "a sound is started, playing or stopped, got \"loud\""},
    {"expect sound horn started since nowhere", 1, "no mark or checkpoint \"nowhere\" comes before this line"},
    {"mark m\nexpect sound horn playing since m", 2, "only \"started\" looks back since a mark"},
    {"expect event KEY_FLAPS_SET", 1, "\"event\" takes NAME [VALUE] sent or not sent"},
    {"expect event KEY_FLAPS_SET x sent", 1, "a key event's value is a whole number, got \"x\""},
    {"expect event FLAPS sent", 1, "no key event named \"FLAPS\""},
    {"until ALTITUDE > 3", 1, "\"until\" takes a condition and within TIME"},
    {"until ALTITUDE > 3 within soon", 1, "a time is a number of seconds"},
    {"after 1s\npanel x.cfg", 2, "\"panel\" sets up the panel and must come before the first step"},
    {"panel a.cfg\npanel b.cfg", 2, "the panel configuration is already named"},
    {"panel a.cfg\nplace Vexal!asi", 1, "a scenario names a panel configuration or places its gauges, not both"},
    {"place Vexal.asi", 1, "a gauge is placed as MODULE!GAUGE, got \"Vexal.asi\""},
    {"place ../x!asi", 1, "the module name \"../x\" is not a plain file name"},
    {"place Vexal!asi in 2", 1, "no window \"2\" is made before this line"},
    {"window W\nwindow W", 2, "window \"W\" is already made"},
    {"window W ajar", 1, "a window is open or closed, got \"ajar\""},
    {"window W", 1, "\"window\" makes a window for \"place\"; no gauge is placed"},
    {"expect sound tone_400 not started", 1, "no sound named \"tone_400\""},
    {"mark m\nuntil sound bell started since m within 2s", 2, "no sound named \"bell\""},
    {"expect sound horn playing 2 times", 1, "\"N times\" goes with started only"},
    {"expect sound horn started x times", 1, "\"times\" follows a whole number"},
    {"hold GROSS_WEIGHT 1", 1, "GROSS_WEIGHT is set, not held"},
    {"expect position up > 0", 1, "the aircraft's position is east, north, along or right, got \"up\""},
    {"expect marker tone loud", 1, "\"marker\" takes tone outer, middle, inner or none"},
    {"expect position along", 1, "\"position\" takes east, north, along or right, then OP VALUE"},
    {"world a.world\nworld b.world", 2, "the world file is already named"},
    {"after 1s\nworld a.world", 2, "\"world\" sets up the panel and must come before the first step"},
    {"set named", 1, "\"set\" takes a variable and a value"},
    {"set named gen1_ok on", 1, "the value must be a number, got \"on\""},
    {"click dimmer#0 1 2", 1, "a gauge's placement is NAME#N with N from 1"},
    {"expect dimmer#0[1] shown", 1, "a gauge's placement is NAME#N with N from 1"},
    {"click lights 1 2 flags MOUSE_SIDEWAYS", 1, "a mouse flag word is a number or MOUSE_ flag names"},
    {"click lights 1 2 flags MOUSE_LEFTSINGLE|", 1, "a mouse flag word is a number"},
    {"click lights 1 2 with MOUSE_LEFTSINGLE", 1, "expected \"flags WORD\""},
    {"expect asi[1] needle == v", 1, "no value is kept as \"v\" before this line"},
    {"expect asi[1] needle < 1 or 2", 1, "\"or\" goes with == only"},
    {"expect asi[1] needle == 1 or", 1, "\"or\" is followed by another value"},
    {"keep v = asi[1] needle\nexpect asi[1] needle == v +", 2, "a kept value is followed by + NUMBER or - NUMBER"},
    {"keep v = asi[1] needle\nexpect asi[1] needle == v * 2", 2, "a tolerance is written +- TOLERANCE"},
    {"keep 1v = asi[1] needle", 1, "a kept value's name is a word of letters"},
    {"keep ALTITUDE = asi[1] needle", 1, "not a variable's name"},
    {"keep v asi[1] needle", 1, "\"keep\" takes NAME = and what to keep"},
    {"keep v = asi[1] shown", 1, "an element is shown, hidden"},
    {"keep v = asi[1] needle > 3", 1, "\"keep\" takes what to keep, without a comparison"},
    {"keep v = sound horn playing", 1, "what is kept is GAUGE[INDEX]"},
    {"repeat 3\nframes 1", 1, "\"repeat\" has no \"end\""},
    {"end", 1, "\"end\" without a \"repeat\""},
    {"repeat x\nend", 1, "\"repeat\" takes a whole number of passes"},
    {"repeat 2\nat 1s\nend", 2, "\"at\" names one moment and cannot be repeated"},
    {"repeat 2\ncheckpoint c\nend", 2, "a checkpoint cannot be repeated"},
    {"repeat until ALTITUDE > 3\nend", 1, "\"repeat\" takes N, or until CONDITION at most N times"},
    {"repeat until ALTITUDE > 3 at most x times\nend", 1, "\"at most N times\" takes a whole number"},
    {"until ALTITUDE > 3 within x frames", 1, "\"within N frames\" takes a whole number of frames"},
    {"after x frames", 1, "\"after N frames\" takes a whole number of frames"},
    {"setting internal-trim 40000", 1, "the internal trim is a whole number from -32768 to 32767, or follow"},
    {"setting internal-trim on", 1, "the internal trim is a whole number"},
    {"service lights", 1, "\"service\" takes GAUGE and a service number"},
    {"service lights x", 1, "a service is a whole number, got \"x\""},
    {"kill lights[2]", 1, "a gauge is named here, not an element"},
    {"expect lights[8] text \"\xE2\x82\xAC\"", 1, "only Latin-1 characters"},
    {"expect lights[8] text starts APU", 1, "\"text\" takes the text in quotes"},
    {"expect event KEY_FLAPS_SET sent before KEY_SPOILERS_SET", 1, "\"sent before\" is followed by event NAME [VALUE]"},
    {"expect event KEY_FLAPS_SET sent before event KEY_NONE", 1, "no key event named \"KEY_NONE\""},
    {"expect event KEY_FLAPS_SET not sent 2 times", 1, "\"event\" takes NAME [VALUE] sent or not sent"},
};

TEST(ScenarioParser, BadLinesNameFileLineAndWhatIsWrong) {
    for (const Bad& b : bad_lines) {
        const auto r = parse(b.text, "dir/bad.scn");
        // Has to stop the test here, because front() on an empty list of errors is undefined.
        ASSERT_FALSE(r.ok()) << b.text;
        const auto& e = r.errors.front();
        EXPECT_EQ(e.file, "dir/bad.scn") << b.text;
        EXPECT_EQ(e.line, b.line) << b.text;
        // A search, not an exact match; when it fails, the full message is printed beside the row
        // to show what the parser really said.
        EXPECT_NE(e.message.find(b.message), std::string::npos) << b.text << "\n  said: " << e.message;
        // rfind from position 0 can match only at the very start, so this asks whether the text
        // begins with file and line, such as "dir/bad.scn:2: ".
        EXPECT_EQ(e.text().rfind("dir/bad.scn:" + std::to_string(b.line) + ": ", 0), 0u) << e.text();
    }
}

TEST(ScenarioParser, EveryBadLineIsReportedNotJustTheFirst) {
    const auto r = parse("set X 1\nafter 1s\n\n# fine\nevent KEY_NONE\nat 2s\r\nexpect Y > 1\n", "f.scn");
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].line, 1);
    EXPECT_EQ(r.errors[1].line, 5);
    EXPECT_EQ(r.errors[2].line, 7);
    EXPECT_EQ(r.scenario.steps.size(), 2u);  // after and at (its \r is not part of the line)
}

TEST(ScenarioParser, RepeatsAndTheirEnds) {
    // A repeat inside a repeat. The steps are numbered 0 to 6: outer repeat, click, inner repeat,
    // frames, inner end, outer end and the mark.
    const auto r = parse("repeat 40\nclick hf 10 10\nrepeat until asi[1] needle > 3 at most 5 times\nframes 1\nend\nend\n"
                         "mark m\n",
                         "r.scn");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    // Both ends are steps of their own, which is why seven lines give seven steps.
    ASSERT_EQ(r.scenario.steps.size(), 7u);
    // Points past the inner pair to the second end, at index 5; taking the first end it meets
    // would give 4.
    EXPECT_EQ(summary(r.scenario.steps[0]), "repeat 40 to 5");
    // The 5 is the limit from "at most 5 times", and the 4 is the index of the inner end.
    EXPECT_EQ(summary(r.scenario.steps[2]), "repeat 5 until " + k(needle) + " asi[1] > 3 to 4");
    // An end closes the repeat opened last, so the first end goes back to step 2 and the second to
    // step 0. The two must agree with the ends that the repeats name.
    EXPECT_EQ(summary(r.scenario.steps[4]), "end of 2");
    EXPECT_EQ(summary(r.scenario.steps[5]), "end of 0");
}

TEST(ScenarioParser, KeptValuesAndTheirUses) {
    // Three sources to keep from: an element, a named variable and a simulator variable. They come
    // first because a kept name may be used only on a line after the one that keeps it.
    const auto r = parse("keep v = altimeter[13] needle\nkeep w = named gen1_ok\nkeep x = ALTITUDE\n"
                         "expect altimeter[13] needle == v + 10\nexpect ALTITUDE > x - 2.5\n"
                         "expect asi[1] needle == v or w or 3 +- 1\n",
                         "k.scn");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    ASSERT_EQ(r.scenario.steps.size(), 6u);
    EXPECT_EQ(summary(r.scenario.steps[0]), "keep v = " + k(needle) + " altimeter[13] == 0");
    EXPECT_EQ(summary(r.scenario.steps[1]), "keep w = " + k(named) + " gen1_ok == 0");
    // One operand, but with a kept name, so it is printed from the operands and not from c.value.
    EXPECT_EQ(summary(r.scenario.steps[3]), "expect " + k(needle) + " altimeter[13] == v+10");
    // The minus becomes a negative offset and so shows as "+-2.5". It is not a tolerance, which
    // could not go with > anyway.
    EXPECT_EQ(summary(r.scenario.steps[4]), "expect " + k(variable) + " ALTITUDE #74 > x+-2.5");
    // Kept names and a plain number may be mixed. The two names carry an offset of 0, the 3 has no
    // name, and the single tolerance at the end belongs to the condition as a whole.
    EXPECT_EQ(summary(r.scenario.steps[5]), "expect " + k(needle) + " asi[1] == v+0 or w+0 or 3 +-1");
}

TEST(ScenarioParser, AHashAfterANameAndADigitIsAPlacementAnywhereElseAComment) {
    // Four uses of #. In "dimmer#2" it follows a name and has a digit behind it, so it is a
    // placement. In "2#3" it follows a number, in "#5" it follows a space, and in "TOGGLE#x" no
    // digit comes after it, so these three begin comments.
    const auto r = parse("click dimmer#2 1 2#3\nframes 4 #5\nevent KEY_STROBES_TOGGLE#x\n", "h.scn");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    // The comments must vanish without leaving a word behind, since an extra word after the point,
    // the count or the event would be an error.
    ASSERT_EQ(r.scenario.steps.size(), 3u);
    EXPECT_EQ(r.scenario.steps[0].placement, 2u);
    EXPECT_EQ(r.scenario.steps[1].count, 4u);
    // The event's name must end before the #, or the lookup would fail; with no value given it is
    // sent with 0.
    EXPECT_EQ(summary(r.scenario.steps[2]), "event " + std::to_string(KEY_STROBES_TOGGLE) + "=0");
}

TEST(ScenarioParser, SetUpStatements) {
    // Both windows come before the gauges, since "in X" may name only a window already made. They
    // are also needed together, because a window with no gauge placed at all is an error.
    const auto r = parse("window W\nwindow X closed\nplace Vexal!asi in X\nplace Vexal!lights\nafter 1s\n", "s.scn");
    ASSERT_TRUE(r.ok());
    // The set-up lines fill lists of their own and come before the first step.
    ASSERT_EQ(r.scenario.windows.size(), 2u);
    // A window is open unless the line says closed.
    EXPECT_TRUE(r.scenario.windows[0].open);
    EXPECT_FALSE(r.scenario.windows[1].open);
    ASSERT_EQ(r.scenario.placements.size(), 2u);
    EXPECT_EQ(r.scenario.placements[0].module, "Vexal");
    EXPECT_EQ(r.scenario.placements[0].gauge, "asi");
    EXPECT_EQ(r.scenario.placements[0].window, "X");
    // Without "in", the window's name stays empty; the gauge is not put into the last window made.
    EXPECT_EQ(r.scenario.placements[1].window, "");
    // The line is kept with the placement, so that a later complaint about the gauge can name it.
    EXPECT_EQ(r.scenario.placements[1].line, 4);
    // In a script of its own, because naming a panel configuration and placing gauges exclude each
    // other.
    const auto p = parse("panel ../assets/panel/panel.cfg\n", "s.scn");
    ASSERT_TRUE(p.ok());
    // The path is stored just as written; it is not joined to the script's directory here.
    EXPECT_EQ(p.scenario.panel, "../assets/panel/panel.cfg");
    const auto w = parse("world ../assets/world/home.world\n", "dir/s.scn");
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.scenario.world, "../assets/world/home.world");
    // A relative world path starts from the directory of the script: "dir" and
    // "../assets/world/home.world" join, and the ".." cancels "dir". The scenario itself still
    // holds the path as written.
    EXPECT_EQ(world_file(w.scenario, "default.world"), "assets/world/home.world");
    // With no world line, the default comes back unchanged and is not moved under "dir", although
    // the script lies there.
    EXPECT_EQ(world_file(parse("", "dir/s.scn").scenario, "default.world"), "default.world");
}

}  // namespace
