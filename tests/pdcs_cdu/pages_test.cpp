/*
 * Checks a six-line display unit and its keypad by putting state in a record, running an update
 * and reading back what the unit's elements show. The display tests write the record themselves,
 * so state flows one way, from record to lines, lamps and knob. The key tests press keys and check
 * both the page, cursor and flags in the record and the lines that follow from them. A value
 * written directly to the record or to the shared simulator data needs a run() before the display
 * is read, whereas the key tests read the lines straight after press().
 */
#include <cstring>
#include <functional>

#include "tests/overhead/sound_files.h"
#include "tests/pdcs_cdu/cdu_support.h"

namespace {

using cdu::Lines;
using vexal::PdcsState;

// Thirteen blanks, the full width of a line. A blank line differs from an empty string, which the
// tables expect where a line has no text at all.
constexpr const char* blank = "             ";
// Marks an expected line that the page test skips. At 14 characters it is one longer than a line
// can hold, so it cannot be confused with real expected text.
constexpr const char* any = "(not compared)";

// Takes the array by reference so that N is its real size; a plain pointer would not compile here.
// Text that is too long is cut to N - 1 characters and still ends in a null.
template <size_t N>
void set_text(char (&text)[N], const char* value) {
    std::snprintf(text, N, "%s", value);
}

// The unit alone: the record holds exactly what a test puts in it.
class CduDisplay : public cdu::Unit {
protected:
    // Initialized before the constructor body runs, so the unit is already placed when power_up()
    // fills the record.
    size_t unit = place("pdcs_cdu");

    CduDisplay() { power_up(); }

    // The record as the computer leaves it at power-up.
    void power_up() {
        // Clearing comes first, because it would wipe the texts set below. It also leaves the page
        // and the cursor at 0, which cases that set no cursor rely on.
        p = PdcsState{};
        power(true);
        set_text(p.oat_c_text, "???");
        set_text(p.oat_f_text, "???");
        set_text(p.field_elev_text, "????");
        set_text(p.reserve_text, "???");
        set_text(p.zfw_text, "????");
        set_text(p.index_text, "30");
        set_text(p.below_fl_text, "100");
        set_text(p.max_ias_text, "250");
        set_text(p.red_oat_c_text, "???");
        set_text(p.red_oat_f_text, "???");
        set_text(p.temp_fl_text, "???");
        set_text(p.temp_sat_text, "???");
        set_text(p.temp_isa_text, "???");
    }
    // Hides the base class function of the same name, hence the qualified call that passes this
    // fixture's unit.
    Lines lines() { return Unit::lines(unit); }
    // A line's text as the unit wrote it, before the display clips it.
    const char* formatted(int line) {
        // The cast is valid only because the element at a line's index is a string element. The
        // line number counts from 1, as in the page test's loop.
        return reinterpret_cast<const ELEMENT_STRING*>(element(unit, cdu::line_index(line)).element)->string;
    }
};

// One display case: state edits the record after the fixture's power-up values are in place, so a
// case names only what differs from them. The expected lines run from top to bottom.
struct PageCase {
    const char* name;
    std::function<void(PdcsState&)> state;
    Lines shown;
};

class CduPage : public CduDisplay, public ::testing::WithParamInterface<PageCase> {};

// Each case gets a new fixture, so nothing carries over from one page to the next. The first loop
// checks the text after clipping, the second the length of the text before it. Without the second,
// a text that is too long would pass unnoticed whenever its first 13 characters were right.
TEST_P(CduPage, ShowsItsSixLines) {
    const PageCase& c = GetParam();
    c.state(p);
    run();
    const Lines shown = lines();
    for (size_t i = 0; i < shown.size(); ++i)
        if (c.shown[i] != any) {
            // The index counts from 0 and the message from 1, like the display. All six lines are
            // printed too, since one wrong line is often explained by its neighbours.
            EXPECT_EQ(shown[i], c.shown[i]) << "line " << i + 1 << "\n" << cdu::show(shown);
        }
    // The unit itself formats no more than a line holds.
    for (int n = 1; n <= 6; ++n) EXPECT_LE(std::strlen(formatted(n)), 13u) << "line " << n;
}

// \260 is one byte, the degree sign; an octal escape ends after three digits, so a following C
// stays a letter. Where question marks come right before <, the literal is split in two, because
// compilers that honour trigraphs would otherwise turn the sequence into a brace.
const PageCase page_cases[] = {
    {"standby", [](PdcsState& s) { s.pdcs_page = 0; },
     {"STANDBY   1-3", "541954-01-01 ", blank, "   PART NO   ", "  10-61962   ", "   -047-04   "}},
    {"config in pounds", [](PdcsState& s) { s.pdcs_page = 1; },
     {"CONFIG    2-3", "  TR4-510    ", "WEIGHTS   LBS", "ENGINES JT8D ", blank, "-17       -17"}},
    {"config in kilograms",
     [](PdcsState& s) {
         s.pdcs_page = 1;
         s.weights_in_kg = 1;
     },
     {"CONFIG    2-3", "  TR4-510    ", "WEIGHTS   KGS", "ENGINES JT8D ", blank, "-17       -17"}},
    {"self test", [](PdcsState& s) { s.pdcs_page = 2; },
     {"SELF TEST 3-3", blank, "  VALID      ", blank, blank, blank}},
    {"load 1-2 at power-up",
     [](PdcsState& s) {
         s.pdcs_page = 25;
         s.pdcs_cursor = 2;
     },
     {"LOAD      1-2", "OAT\260C    ???" "<", "OAT\260F    ???*", "D ELEV  ????*", "RES+ALT  ???*", "ZFW     ????*"}},
    {"load 1-2 entered, zero-fuel weight selected",
     [](PdcsState& s) {
         s.pdcs_page = 25;
         s.pdcs_cursor = 6;
         set_text(s.oat_c_text, " 15");
         set_text(s.oat_f_text, " 59");
         set_text(s.field_elev_text, "-100");
         set_text(s.reserve_text, "5.0");
         set_text(s.zfw_text, "85.3");
     },
     {"LOAD      1-2", "OAT\260C     15*", "OAT\260F     59*", "D ELEV  -100*", "RES+ALT  5.0*", "ZFW     85.3<"}},
    {"load 2-2",
     [](PdcsState& s) {
         s.pdcs_page = 31;
         s.pdcs_cursor = 2;
     },
     {"LOAD      2-2", "INDEX     30<", "BELOW FL 100*", blank, "MAX IAS 250*", blank}},
    {"load 2-2, maximum airspeed selected",
     [](PdcsState& s) {
         s.pdcs_page = 31;
         s.pdcs_cursor = 5;
     },
     {"LOAD      2-2", "INDEX     30*", "BELOW FL 100*", blank, "MAX IAS 250<", blank}},
    {"full before a limit",
     [](PdcsState& s) {
         s.pdcs_page = 3;
         s.pdcs_cursor = 2;
     },
     {"FULL      1-2", "OAT\260C    ???" "<", "OAT\260F    ???*", blank, "EPR          ", ""}},
    {"full with a limit",
     [](PdcsState& s) {
         s.pdcs_page = 3;
         s.pdcs_cursor = 3;
         set_text(s.oat_c_text, " 40");
         set_text(s.oat_f_text, "104");
         vexal::compute_full_epr(40);
     },
     {"FULL      1-2", "OAT\260C     40*", "OAT\260F    104<", blank, "EPR          ", "2.04     2.04"}},
    {"reduced with a limit",
     [](PdcsState& s) {
         s.pdcs_page = 6;
         s.pdcs_cursor = 2;
         set_text(s.red_oat_c_text, " 54");
         set_text(s.red_oat_f_text, "129");
         // Takes Celsius as well: 54 * 9 / 5 + 32 is 129.2, entered as 129.
         vexal::compute_reduced_epr(54);
     },
     {"REDUCED   2-2", "OAT\260C     54<", "OAT\260F    129*", blank, "EPR          ", "1.90     1.90"}},
    {"temp 1-2",
     [](PdcsState& s) {
         s.pdcs_page = 53;
         // A short value ends in column 12 and leaves column 13 blank: seven characters of label,
         // then three blanks, -6 and one blank make 13.
         s.isa_deviation = -6;
         s.tat = 5;
         s.sat_c = -10;
         s.sat_f = 14;
         s.tas = 474;
     },
     {"TEMP      1-2", "ISA ^\260C   -6 ", "TAT \260C     5 ", "SAT \260C   -10 ", "SAT \260F    14 ", "TAS KT   474 "}},
    // A value wider than three characters shows all its digits: the line
    // then loses the blank after them (a polar day at altitude).
    {"temp 1-2 wider values",
     [](PdcsState& s) {
         s.pdcs_page = 53;
         // The label and two blanks take nine columns, so the four characters of -150 end exactly
         // in column 13.
         s.isa_deviation = -150;
         s.tat = -100;
         s.sat_c = -80;
         s.sat_f = -112;
         s.tas = 999;
     },
     {"TEMP      1-2", "ISA ^\260C  -150", "TAT \260C   -100", "SAT \260C   -80 ", "SAT \260F   -112", "TAS KT   999 "}},
    // Out of all reason: the line keeps its first 13 characters.
    {"temp 1-2 far beyond the display",
     [](PdcsState& s) {
         s.pdcs_page = 53;
         // A positive number keeps a blank where a minus sign would stand. So 1000000 follows
         // three blanks after the seven-character label, and only 100 fits in the three columns
         // left.
         s.isa_deviation = 1000000;
         s.tat = -2147483647;
         s.sat_c = 104;
         s.sat_f = 2147483647;
         // Above the largest signed 32-bit value. The expected 2147 is the start of 2147483647, so
         // the value is held at that limit; unlimited it would start with 4000, and wrapped to
         // signed with -294.
         s.tas = 4000000000u;
     },
     {"TEMP      1-2", "ISA ^\260C   100", "TAT \260C   -214", "SAT \260C    104", "SAT \260F    214", "TAS KT   2147"}},
    {"temp 2-2",
     [](PdcsState& s) {
         s.pdcs_page = 54;
         s.pdcs_cursor = 3;
     },
     {"TEMP      2-2", "FL       ???*", "SAT\260C    ???" "<", "ISA^\260C   ???*", blank, blank}},
    // INVALID pages; their TOO LOW / TOO HIGH line follows the rejected
    // entry and is read where the keys reject one.
    {"load 1-2 invalid",
     [](PdcsState& s) {
         s.pdcs_page = 26;
         s.pdcs_cursor = 4;
         set_text(s.oat_c_text, "-51");
     },
     {"LOAD      1-2", "INVALID      ", "OAT\260C -51<", any, blank, blank}},
    {"load 1-2 invalid zero-fuel weight",
     [](PdcsState& s) {
         // The cursor stays at 0 from power-up, and the field still shows as selected.
         s.pdcs_page = 30;
         set_text(s.zfw_text, " 123");
     },
     {"LOAD      1-2", "INVALID      ", "ZFW  123<    ", any, blank, blank}},
    {"load 1-2 invalid elevation",
     [](PdcsState& s) {
         s.pdcs_page = 28;
         set_text(s.field_elev_text, "-101");
     },
     {"LOAD      1-2", "INVALID      ", "D ELEV -101< ", any, blank, blank}},
    {"load 1-2 invalid reserve",
     [](PdcsState& s) {
         s.pdcs_page = 29;
         set_text(s.reserve_text, " -5");
     },
     {"LOAD      1-2", "INVALID      ", "RES+ALT  -5< ", any, blank, blank}},
    // On the LOAD 2-2 INVALID pages the field shows selected only on line 3.
    {"load 2-2 invalid, not selected",
     [](PdcsState& s) {
         s.pdcs_page = 32;
         s.pdcs_cursor = 2;
         set_text(s.index_text, "-1");
     },
     {"LOAD      2-2", "INVALID      ", "INDEX   -1*", any, blank, blank}},
    {"load 2-2 invalid, selected",
     [](PdcsState& s) {
         s.pdcs_page = 34;
         s.pdcs_cursor = 3;
         set_text(s.max_ias_text, "441");
     },
     {"LOAD      2-2", "INVALID      ", "MAX IAS 441<", any, blank, blank}},
    {"full invalid",
     [](PdcsState& s) {
         s.pdcs_page = 5;
         s.pdcs_cursor = 4;
         set_text(s.oat_f_text, "-59");
     },
     {"FULL      1-2", "INVALID      ", "OAT\260F -59<", any, blank, blank}},
    {"reduced invalid",
     [](PdcsState& s) {
         s.pdcs_page = 7;
         set_text(s.red_oat_c_text, " 55");
     },
     {"REDUCED   2-2", "INVALID      ", "OAT\260C  55<", any, blank, blank}},
    {"temp 2-2 invalid flight level",
     [](PdcsState& s) {
         s.pdcs_page = 55;
         set_text(s.temp_fl_text, " -5");
     },
     {"TEMP      2-2", "INVALID      ", "FL        -5<", "TOO HIGH     ", blank, blank}},
    {"temp 2-2 invalid temperature",
     [](PdcsState& s) {
         s.pdcs_page = 56;
         set_text(s.temp_sat_text, "100");
     },
     {"TEMP      2-2", "INVALID      ", "SAT\260C    100<", any, blank, blank}},
    {"a page code the unit does not know", [](PdcsState& s) { s.pdcs_page = 99; }, {"", "", "", "", "", ""}},
};

// GoogleTest does not accept blanks or punctuation in a test name, and the case names have both,
// so a name function is passed. Names must stay distinct once they are converted.
INSTANTIATE_TEST_SUITE_P(Display, CduPage, ::testing::ValuesIn(page_cases), cdu::case_name<PageCase>);

// Covers one full cycle of the blink counter, 0 to 10: the marker shows for 0 to 5 and is blank
// for 6 to 10. The typed digits themselves stay visible throughout.
TEST_F(CduDisplay, TypedFieldBlinksSixFramesOnFiveOff) {
    p.pdcs_page = 25;
    p.pdcs_cursor = 4;
    // Names the line being typed. It has to match the cursor on a normal page for the marker to
    // blink, as the last part of this test shows.
    p.pdcs_edit_field = 4;
    set_text(p.field_elev_text, "  12");
    for (uint32_t blink = 0; blink <= 10; ++blink) {
        // The test sets the counter itself, so every frame is checked without depending on how the
        // counter advances.
        p.pdcs_blink = blink;
        run();
        EXPECT_EQ(cdu::Unit::line(unit, 4), blink < 6 ? "D ELEV    12<" : "D ELEV    12 ") << blink;
    }
    // Typed on an INVALID page: line 3, whatever line is selected.
    p.pdcs_page = 26;
    p.pdcs_cursor = 4;
    p.pdcs_edit_field = 3;
    set_text(p.oat_c_text, " -5");
    // 5 is the last frame with the marker and 6 the first without it, so these two checks pin the
    // change from both sides.
    p.pdcs_blink = 5;
    run();
    EXPECT_EQ(cdu::Unit::line(unit, 3), "OAT\260C  -5<   ");
    p.pdcs_blink = 6;
    run();
    EXPECT_EQ(cdu::Unit::line(unit, 3), "OAT\260C  -5    ");
    // A field being typed but not selected shows unselected.
    p.pdcs_page = 25;
    p.pdcs_cursor = 5;
    // The counter is still 6, a frame in which a blinking marker would be gone. The * therefore
    // shows that the field does not blink once the cursor has left it.
    p.pdcs_edit_field = 4;
    run();
    EXPECT_EQ(cdu::Unit::line(unit, 4), "D ELEV    12*");
}

// Either bus alone at 26 volts brings up the lines, while 22 on both does not. The lit face and
// lit knob need that power and also the panel lights on and the unlit flag clear. The plain knob
// is visible in every case.
TEST_F(CduDisplay, LightingAndPower) {
    // lines tells whether the six text lines are visible, lit whether the illuminated face and
    // knob are.
    struct Case {
        uint8_t bus_1, bus_2;
        int32_t lights, unlit;
        bool lines, lit;
    };
    const Case cases[] = {
        {26, 0, 1, 0, true, true},  {0, 26, 1, 0, true, true},   {22, 22, 1, 0, false, false},
        {0, 0, 1, 0, false, false}, {26, 26, 0, 0, true, false}, {26, 26, 1, 1, true, false},
    };
    p.pdcs_page = 0;
    p.pdcs_knob = 3;
    for (const Case& c : cases) {
        // Overrides the supply that the fixture switched on, so that each bus can be tested alone.
        shared().bus_1_volts = c.bus_1;
        shared().bus_2_volts = c.bus_2;
        shared().panel_lights_main = c.lights;
        shared().panel_unlit = c.unlit;
        run();
        const std::string name = std::to_string(c.bus_1) + "/" + std::to_string(c.bus_2);
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(element(unit, cdu::line_index(n)).shown(), c.lines) << name << n;
        EXPECT_EQ(line(unit, 1), c.lines ? "STANDBY   1-3" : "") << name;
        EXPECT_EQ(element(unit, cdu::lit_face).shown(), c.lit) << name;
        EXPECT_EQ(element(unit, cdu::lit_knob).shown(), c.lit) << name;
        EXPECT_TRUE(element(unit, cdu::knob).shown()) << name;
        EXPECT_EQ(element(unit, cdu::knob).icon_state(), 3) << name;
        // The lit knob's position is compared only while that element is visible; the plain knob's
        // is compared in every case.
        if (c.lit) {
            EXPECT_EQ(element(unit, cdu::lit_knob).icon_state(), 3) << name;
        }
    }
}

// On page 2 the light goes out once the test runs, on page 3 once full is engaged and on page 6
// once reduced is. Engaging the other limit leaves it on: page 3 with only reduced engaged still
// prompts.
TEST_F(CduDisplay, PromptLightOnTheSelfTestAndTakeoffPagesUntilEngaged) {
    struct Case {
        int32_t page, test, full, reduced;
        bool prompt;
    };
    const Case cases[] = {
        {2, 0, 0, 0, true},  {2, 1, 0, 0, false}, {3, 0, 0, 0, true},  {3, 0, 1, 0, false}, {3, 0, 0, 1, true},
        {6, 0, 0, 0, true},  {6, 0, 0, 1, false}, {6, 0, 1, 0, true},  {0, 0, 0, 0, false}, {1, 0, 0, 0, false},
        {25, 0, 0, 0, false}, {31, 0, 0, 0, false}, {4, 0, 0, 0, false}, {53, 0, 0, 0, false}, {54, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        p.pdcs_page = c.page;
        p.test_running = c.test;
        p.full_epr_engaged = c.full;
        p.reduced_epr_engaged = c.reduced;
        run();
        EXPECT_EQ(element(unit, cdu::prompt).shown(), c.prompt) << c.page << c.test << c.full << c.reduced;
    }
    // Page 2 with the test not started would show the light under power, so only the missing
    // supply can explain its absence.
    power(false);
    p.pdcs_page = 2;
    p.test_running = 0;
    run();
    EXPECT_FALSE(element(unit, cdu::prompt).shown());
}

// ---------------------------------------------------------------- keys

class CduKeys : public cdu::Cdu {};

// Walks the way from power-up to usable page keys. Each character given to press() is one key. The
// page keys need two things: SELF TEST must have been reached, which sets the ready flag, and the
// test must have been started with G.
TEST_F(CduKeys, StartUpSequence) {
    power(true);
    run();
    EXPECT_EQ(line(1), "STANDBY   1-3");
    press("1");  // not ready: no page
    EXPECT_EQ(line(1), "STANDBY   1-3");
    press(">");
    EXPECT_EQ(line(1), "CONFIG    2-3");
    // Still 0 on CONFIG; the flag is set on reaching the third page, not on leaving the first.
    EXPECT_EQ(p.pdcs_ready, 0);
    press(">");
    EXPECT_EQ(line(1), "SELF TEST 3-3");
    EXPECT_EQ(p.pdcs_ready, 1);
    EXPECT_TRUE(element(unit, cdu::prompt).shown());
    press(">");
    EXPECT_EQ(line(1), "SELF TEST 3-3");  // stops there
    press("<");
    EXPECT_EQ(line(1), "CONFIG    2-3");
    // The first press reaches STANDBY and the second finds no page before it and stays there.
    press("<<");
    EXPECT_EQ(line(1), "STANDBY   1-3");
    press(">>");
    press("1");  // ready, but the test has not been started
    EXPECT_EQ(line(1), "SELF TEST 3-3");
    press("G");
    EXPECT_EQ(p.test_running, 1);
    EXPECT_FALSE(element(unit, cdu::prompt).shown());
    press("1");
    EXPECT_EQ(line(1), "LOAD      1-2");
    EXPECT_EQ(p.pdcs_cursor, 2u);
    press("7");
    EXPECT_EQ(line(1), "TEMP      1-2");
    EXPECT_EQ(p.pdcs_cursor, 0u);
    press("1");
    EXPECT_EQ(line(1), "LOAD      1-2");
    // The mode key with the knob at 0 goes back to STANDBY and ends the test.
    press("M");
    EXPECT_EQ(line(1), "STANDBY   1-3");
    EXPECT_EQ(p.test_running, 0);
    // The page key is ignored again because the test has ended.
    press("1");
    EXPECT_EQ(line(1), "STANDBY   1-3");
}

// Turning the knob acts at once: arriving at 1 opens FULL and arriving at 0 opens STANDBY, while
// higher positions leave the page alone. FULL and REDUCED form a ring, so either page key leads
// from one to the other.
TEST_F(CduKeys, KnobOpensFullAtOneAndStandbyAtZero) {
    ready();
    press("1");
    press("]");
    EXPECT_EQ(p.pdcs_knob, 1);
    EXPECT_EQ(line(1), "FULL      1-2");
    EXPECT_EQ(p.pdcs_cursor, 2u);
    EXPECT_EQ(element(unit, cdu::knob).icon_state(), 1);
    press(">");
    EXPECT_EQ(line(1), "REDUCED   2-2");
    press("<");
    EXPECT_EQ(line(1), "FULL      1-2");
    press("<");
    EXPECT_EQ(line(1), "REDUCED   2-2");
    press("]]");
    EXPECT_EQ(p.pdcs_knob, 3);
    EXPECT_EQ(line(1), "REDUCED   2-2");  // 2 to 7 leave the page
    press("M");  // only the sound
    EXPECT_EQ(line(1), "REDUCED   2-2");
    // The page keys still work in these positions.
    press(">");
    EXPECT_EQ(line(1), "FULL      1-2");
    // Six turns from 3: four reach the stop at 7 and the last two change nothing. The six turns
    // back then end at 1, which they would miss if the extra turns had been counted.
    press("]]]]]]");
    EXPECT_EQ(p.pdcs_knob, 7);
    press("[[[[[[");
    EXPECT_EQ(p.pdcs_knob, 1);
    EXPECT_EQ(line(1), "FULL      1-2");
    p.pdcs_cursor = 3;
    press("[");
    EXPECT_EQ(line(1), "STANDBY   1-3");
    press("1");
    press("[");  // at the end stop it still re-selects STANDBY
    EXPECT_EQ(p.pdcs_knob, 0);
    EXPECT_EQ(line(1), "STANDBY   1-3");
    // The mode key at 1 opens FULL without moving the selection.
    press("]7");
    EXPECT_EQ(line(1), "TEMP      1-2");
    press("M");
    EXPECT_EQ(line(1), "FULL      1-2");
    EXPECT_EQ(p.pdcs_cursor, 0u);
}

// Unlike FULL and REDUCED, the two TEMP pages have ends: > stops at the second and < at the first.
// Moving between them also switches the cursor between 2 and 0.
TEST_F(CduKeys, TempPagesAndTheirSelection) {
    ready();
    press("7");
    press(">");
    EXPECT_EQ(line(1), "TEMP      2-2");
    EXPECT_EQ(p.pdcs_cursor, 2u);
    press(">");
    EXPECT_EQ(line(1), "TEMP      2-2");  // no page after it
    press("<");
    EXPECT_EQ(line(1), "TEMP      1-2");
    EXPECT_EQ(p.pdcs_cursor, 0u);
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(line(n).find_first_of("<*"), std::string::npos) << n;
    press("<");
    EXPECT_EQ(line(1), "TEMP      1-2");
}

// open holds the keys that lead to the page from the ready state; several keys are pressed in
// order.
struct LineKeyRow {
    const char* name;
    const char* open;
    std::vector<uint32_t> cursors;  // after each line key press
};

class CduLineKey : public CduKeys, public ::testing::WithParamInterface<LineKeyRow> {};

// Checks the cursor in the record and the markers on the display together, so that neither can
// move without the other.
TEST_P(CduLineKey, SelectsTheNextFieldLine) {
    const LineKeyRow& c = GetParam();
    ready();
    press(c.open);
    for (uint32_t cursor : c.cursors) {
        press("L");
        EXPECT_EQ(p.pdcs_cursor, cursor);
        for (int n = 2; n <= 6; ++n) {
            const std::string l = line(n);
            if (l.empty() || (l.back() != '<' && l.back() != '*')) continue;
            EXPECT_EQ(l.back(), static_cast<uint32_t>(n) == cursor ? '<' : '*') << "line " << n;
        }
    }
}

const LineKeyRow line_key_rows[] = {
    {"load 1-2", "1", {3, 4, 5, 6, 2, 3}},
    {"load 2-2", "1>", {3, 5, 2, 3}},
    {"full", "]", {3, 2, 3}},
    {"reduced", "]>", {3, 2, 3}},
    {"temp 2-2", "7>", {3, 4, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Keys, CduLineKey, ::testing::ValuesIn(line_key_rows), cdu::case_name<LineKeyRow>);

TEST_F(CduKeys, PagesWithoutFieldsKeepTheSelection) {
    ready();
    press("7");
    press("L");
    EXPECT_EQ(p.pdcs_cursor, 0u);
}

TEST_F(CduKeys, EveryKeyClicksButNotTheKnobOrTheCloseArea) {
    // Limited to the click sound, and kept in a local so that it lasts for the whole test.
    sound_files::Folder folder({vexal::pdcs_button});
    shared().sound_enabled = 1;
    power(true);
    run();
    const std::string clicking = "0123456789-BGLENM><";
    for (char k : clicking) {
        // Read anew for each key, because the count of starts keeps growing through the loop.
        const int before = sound_files::starts(vexal::pdcs_button);
        press(std::string(1, k));
        EXPECT_EQ(sound_files::starts(vexal::pdcs_button), before + 1) << k;
    }
    const int before = sound_files::starts(vexal::pdcs_button);
    const size_t mark = events_mark();
    // Turns the knob down and up, then presses the close area. These must add no click, and the
    // close area must send its panel event exactly once.
    press("[]X");
    EXPECT_EQ(sound_files::starts(vexal::pdcs_button), before);
    EXPECT_EQ(count_sent(KEY_PANEL_7, mark), 1);
    // Cleared after start-up, so the setting has to be looked up at each key press.
    shared().sound_enabled = 0;
    press("BG");
    EXPECT_EQ(sound_files::starts(vexal::pdcs_button), before);
}

// The keys change the record even while the display is dark, so the page chosen without power is
// the one that appears when power returns.
TEST_F(CduKeys, UnpoweredTheKeysStillWork) {
    power(false);
    run();
    press(">");
    EXPECT_EQ(p.pdcs_page, 1);
    EXPECT_EQ(line(1), "");
    EXPECT_FALSE(element(unit, cdu::prompt).shown());
    EXPECT_TRUE(element(unit, cdu::knob).shown());
    power(true);
    run();
    EXPECT_EQ(line(1), "CONFIG    2-3");
}

}  // namespace
