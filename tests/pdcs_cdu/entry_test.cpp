#include <cstring>
#include <string>
#include <vector>

#include "tests/pdcs_cdu/cdu_support.h"
#include "tests/support/case_name.h"

namespace {

using vexal::PdcsState;

constexpr const char* blank = "             ";

// Key sequences that open a page once the computer is ready (knob at 0).
constexpr const char* load_1_2 = "1";
constexpr const char* load_2_2 = "1>";
constexpr const char* full = "]";
constexpr const char* reduced = "]>";
constexpr const char* temp_2_2 = "7>";

class CduEntry : public cdu::Cdu {
protected:
    void SetUp() override { ready(); }
};

// One entry: open a page, then press keys (L line, E edit, N enter ...).
struct Typed {
    const char* name;
    const char* open;
    const char* keys;
    int32_t page;     // shown afterwards
    uint32_t cursor;  // selected afterwards
    int line;         // a line to read ...
    const char* shown;  // ... and what it shows
    const char* line_4;  // line 4, or null to skip
};

class CduTyped : public CduEntry, public ::testing::WithParamInterface<Typed> {};

TEST_P(CduTyped, FieldsWithTheirRangeLimits) {
    const Typed& c = GetParam();
    press(c.open);
    press(c.keys);
    EXPECT_EQ(p.pdcs_page, c.page);
    EXPECT_EQ(p.pdcs_cursor, c.cursor);
    EXPECT_EQ(line(c.line), c.shown) << cdu::show(lines());
    if (c.line_4) {
        EXPECT_EQ(line(4), c.line_4);
    }
    EXPECT_EQ(p.pdcs_edit_field, 0);
    EXPECT_EQ(p.digits_left, 0);
}

const Typed typed_cases[] = {
    {"oat C -50", load_1_2, "E-50N", 25, 4, 2, "OAT\260C    -50*", "D ELEV  ????" "<"},
    {"oat C -51", load_1_2, "E-51N", 26, 4, 3, "OAT\260C -51<", "TOO LOW      "},
    {"oat C 54", load_1_2, "E54N", 25, 4, 3, "OAT\260F    129*", nullptr},
    {"oat C 55", load_1_2, "E55N", 26, 4, 3, "OAT\260C  55<", "TOO HIGH     "},
    {"oat F 122", load_1_2, "LE122N", 25, 4, 2, "OAT\260C     49*", nullptr},
    {"oat F 123", load_1_2, "LE123N", 27, 4, 3, "OAT\260F 123<", "TOO HIGH     "},
    {"oat F -58", load_1_2, "LE-58N", 25, 4, 2, "OAT\260C    -49*", nullptr},
    {"oat F -59", load_1_2, "LE-59N", 27, 4, 4, "TOO LOW      ", nullptr},
    {"elevation -100", load_1_2, "LLE-100N", 25, 5, 4, "D ELEV  -100*", nullptr},
    {"elevation -101", load_1_2, "LLE-101N", 28, 4, 3, "D ELEV -101< ", "TOO LOW      "},
    {"elevation 9999", load_1_2, "LLE9999N", 25, 5, 4, "D ELEV  9999*", nullptr},
    {"reserve 5", load_1_2, "LLLE5N", 25, 6, 5, "RES+ALT  5.0*", nullptr},
    {"reserve 9 9", load_1_2, "LLLE99N", 25, 6, 5, "RES+ALT  9.9*", nullptr},
    {"reserve blank", load_1_2, "LLLEN", 25, 6, 5, "RES+ALT     *", nullptr},
    {"zero-fuel weight 8 5 3", load_1_2, "LLLLE853N", 25, 2, 6, "ZFW     85.3*", nullptr},
    {"zero-fuel weight 8 5", load_1_2, "LLLLE85N", 25, 2, 6, "ZFW     85.0*", nullptr},
    {"zero-fuel weight 5 0", load_1_2, "LLLLE50N", 25, 2, 6, "ZFW     50.0*", nullptr},
    {"zero-fuel weight 9 9 9", load_1_2, "LLLLE999N", 25, 2, 6, "ZFW     99.9*", nullptr},
    {"zero-fuel weight 4 9 9", load_1_2, "LLLLE499N", 30, 4, 3, "ZFW 49.9<    ", "TOO LOW      "},
    {"zero-fuel weight 8", load_1_2, "LLLLE8N", 30, 4, 3, "ZFW  8.0<    ", "TOO LOW      "},
    {"index 0", load_2_2, "E0N", 31, 5, 2, "INDEX      0*", nullptr},
    {"index 99", load_2_2, "E99N", 31, 5, 2, "INDEX     99*", nullptr},
    {"index -1", load_2_2, "E-1N", 32, 3, 3, "INDEX   -1<", "TOO LOW      "},
    {"below 500", load_2_2, "LE500N", 31, 5, 3, "BELOW FL 500*", nullptr},
    {"below 501", load_2_2, "LE501N", 33, 3, 3, "BELOW FL 501<", "TOO HIGH     "},
    {"below -1", load_2_2, "LE-1N", 33, 3, 4, "TOO LOW      ", nullptr},
    {"max IAS 99", load_2_2, "LLE99N", 34, 3, 3, "MAX IAS  99<", "TOO LOW      "},
    {"max IAS 100", load_2_2, "LLE100N", 31, 2, 5, "MAX IAS 100*", nullptr},
    {"max IAS 440", load_2_2, "LLE440N", 31, 2, 5, "MAX IAS 440*", nullptr},
    {"max IAS 441", load_2_2, "LLE441N", 34, 3, 3, "MAX IAS 441<", "TOO HIGH     "},
    {"full oat C 40", full, "E40N", 3, 2, 6, "2.04     2.04", nullptr},
    {"full oat C -51", full, "E-51N", 4, 4, 4, "TOO LOW      ", nullptr},
    {"full oat F 86", full, "LE86N", 3, 3, 2, "OAT\260C     29*", nullptr},
    {"full oat F 123", full, "LE123N", 5, 4, 4, "TOO HIGH     ", nullptr},
    {"reduced oat C 54", reduced, "E54N", 6, 2, 6, "1.90     1.90", nullptr},
    {"reduced oat C 55", reduced, "E55N", 7, 4, 3, "OAT\260C  55<", "TOO HIGH     "},
    {"reduced oat F -59", reduced, "LE-59N", 8, 4, 4, "TOO LOW      ", nullptr},
    // Before a flight level is entered the deviation stays as typed.
    {"deviation 99", temp_2_2, "LLE99N", 54, 2, 4, "ISA^\260C    99*", nullptr},
    {"deviation 100", temp_2_2, "LLE100N", 57, 2, 4, "TOO HIGH     ", nullptr},
    {"flight level 500", temp_2_2, "E500N", 54, 3, 2, "FL       500*", nullptr},
    {"flight level 501", temp_2_2, "E501N", 55, 2, 4, "TOO HIGH     ", nullptr},
    {"flight level -5", temp_2_2, "E-5N", 55, 2, 3, "FL        -5<", "TOO HIGH     "},
    {"temperature -99", temp_2_2, "LE-99N", 54, 4, 3, "SAT\260C    -99*", nullptr},
    {"temperature 100", temp_2_2, "LE100N", 56, 2, 4, "TOO HIGH     ", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Entry, CduTyped, ::testing::ValuesIn(typed_cases), cdu::case_name<Typed>);

TEST_F(CduEntry, ValuesAndConversions) {
    press(load_1_2);
    press("E54N");
    EXPECT_EQ(p.oat_c, 54);
    EXPECT_EQ(p.oat_f, 129);
    EXPECT_STREQ(p.oat_f_text, "129");
    EXPECT_EQ(p.full_epr_1, 190);
    EXPECT_EQ(p.full_epr_2, 190);
    // 122 F reads 49 C: the unit's factor, truncated.
    press("LLLLE122N");
    EXPECT_EQ(p.oat_f, 122);
    EXPECT_EQ(p.oat_c, 49);
    EXPECT_STREQ(p.oat_c_text, " 49");
    EXPECT_EQ(p.full_epr_1, 195);
    press("LE5N");
    EXPECT_STREQ(p.reserve_text, "5.0");
    EXPECT_EQ(p.reserve, 5.0);
    press("LLLLE99N");
    EXPECT_STREQ(p.reserve_text, "9.9");
    EXPECT_EQ(p.reserve, 9.0);
    press("E853N");
    EXPECT_STREQ(p.zfw_text, "85.3");
    EXPECT_EQ(p.zfw, 85.0);
    press("LLE-100N");
    EXPECT_EQ(p.field_elev, -100);
    press(">E45N");  // the selection moves on to the maximum airspeed
    EXPECT_EQ(p.index, 45);
    press("E300N");
    EXPECT_EQ(p.max_ias, 300u);
    press("LE250N");
    EXPECT_EQ(p.below_fl, 250);
    // A blank field parses as 0.
    press("[]");
    press("EN");
    EXPECT_EQ(p.oat_c, 0);
    EXPECT_STREQ(p.oat_f_text, " 32");
    EXPECT_EQ(p.full_epr_1, 215);
    press(">E40N");
    EXPECT_EQ(p.red_oat_c, 40);
    EXPECT_EQ(p.red_oat_f, 104);
    EXPECT_EQ(p.red_epr_1, 204);
    EXPECT_EQ(p.full_epr_1, 215);
}

TEST_F(CduEntry, TypingFillsFromTheRightAndStopsAtTheFieldWidth) {
    press(load_1_2);
    press("E");
    EXPECT_EQ(marker_on(2), "OAT\260C       <");
    EXPECT_STREQ(p.backup_text, "???");
    press("1");
    EXPECT_EQ(marker_on(2), "OAT\260C      1<");
    press("-");  // a minus only as the first character
    EXPECT_EQ(marker_on(2), "OAT\260C      1<");
    press("2");
    press("3");
    EXPECT_EQ(marker_on(2), "OAT\260C    123<");
    press("4");  // the field is full
    EXPECT_STREQ(p.oat_c_text, "123");
    EXPECT_EQ(marker_on(2), "OAT\260C    123<");
    EXPECT_STREQ(p.oat_f_text, "???");
    // The two-character index keeps its first two.
    press("[");  // leaves the page: the field gets its text back
    EXPECT_STREQ(p.oat_c_text, "???");
    press(load_2_2);
    press("E123");
    EXPECT_STREQ(p.index_text, "12");
    EXPECT_EQ(marker_on(2), "INDEX     12<");
    EXPECT_STREQ(p.below_fl_text, "100");
}

TEST_F(CduEntry, EditAgainKeepsTheTextTypingBeganFrom) {
    press(load_1_2);
    press("E4E");
    EXPECT_STREQ(p.backup_text, "???");
    EXPECT_STREQ(p.oat_c_text, "   ");
    press("5L");  // leaving the line restores the text typing began from
    EXPECT_STREQ(p.oat_c_text, "???");
    EXPECT_EQ(p.pdcs_edit_field, 0);
    EXPECT_EQ(line(2), "OAT\260C    ???*");
    EXPECT_EQ(line(3), "OAT\260F    ???" "<");
    press("4");  // nothing is being typed
    EXPECT_STREQ(p.oat_f_text, "???");
    EXPECT_STREQ(p.oat_c_text, "???");
}

// A key or the knob that changes the page ends the typing and gives the field
// the text it had when typing began.
struct PageChange {
    const char* name;
    const char* open;
    const char* leave;
    const char* text_before;
    const char* restored;  // the text typing began in, afterwards
};

class CduPageChange : public CduEntry, public ::testing::WithParamInterface<PageChange> {};

TEST_P(CduPageChange, WhileTypingRestoresTheField) {
    const PageChange& c = GetParam();
    press(load_1_2);
    press("E12N");  // oat_c 12
    press("[");
    press(c.open);
    ASSERT_STREQ(p.oat_c_text, c.text_before);
    press("E4");
    ASSERT_STREQ(p.oat_c_text, "  4");
    const std::string index_before = p.index_text;
    press(c.leave);
    EXPECT_STREQ(p.oat_c_text, c.restored);
    EXPECT_EQ(p.pdcs_edit_field, 0);
    EXPECT_EQ(p.digits_left, 0);
    EXPECT_EQ(p.backup_field, 0);
    // What is typed now goes nowhere.
    press("568");
    EXPECT_STREQ(p.oat_c_text, c.restored);
    EXPECT_EQ(p.index_text, index_before);
    EXPECT_STREQ(p.red_oat_c_text, "???");
    EXPECT_EQ(p.oat_c, 12);
}

const PageChange page_change_cases[] = {
    {"page forward", load_1_2, ">", " 12", " 12"},
    {"page back", load_1_2, "<", " 12", " 12"},
    {"knob to 1", load_1_2, "]", " 12", " 12"},
    {"knob at 0", load_1_2, "[", " 12", " 12"},
    {"full to reduced", full, ">", " 12", " 12"},
    {"knob back to 1 on full", "]]", "[", " 12", " 12"},
    {"mode key", load_1_2, "M", " 12", " 12"},
};

INSTANTIATE_TEST_SUITE_P(Entry, CduPageChange, ::testing::ValuesIn(page_change_cases), cdu::case_name<PageChange>);

TEST_F(CduEntry, TypingBegunOnLoad12NeverReachesTheIndex) {
    press(load_1_2);
    press("E4>");
    EXPECT_EQ(line(1), "LOAD      2-2");
    EXPECT_STREQ(p.index_text, "30");
    press("5689");
    EXPECT_STREQ(p.index_text, "30");
    EXPECT_EQ(p.index, 30);
    EXPECT_EQ(line(2), "INDEX     30<");
    press("N");
    EXPECT_EQ(p.index, 30);
    press("<");
    EXPECT_EQ(line(2), "OAT\260C    ???" "<");
    EXPECT_EQ(p.oat_c, -999);
}

// Re-entry: on each INVALID page enter alone checks the text again; typing a
// good value takes the unit back to the field's page.
struct Reentry {
    const char* name;
    const char* open;
    const char* reject;  // keys that show the INVALID page
    int32_t invalid;
    uint32_t rests_on;  // selected line after a rejected entry
    const char* accept;  // keys that enter a good value there
    int32_t parent;
    uint32_t cursor;  // on the parent page afterwards
    int line;
    const char* shown;
};

class CduReentry : public CduEntry, public ::testing::WithParamInterface<Reentry> {};

TEST_P(CduReentry, FromEveryInvalidPage) {
    const Reentry& c = GetParam();
    press(c.open);
    press(c.reject);
    ASSERT_EQ(p.pdcs_page, c.invalid);
    EXPECT_EQ(p.pdcs_cursor, c.rests_on);
    const cdu::Lines rejected = lines();
    EXPECT_EQ(rejected[1], "INVALID      ");
    // Enter alone finds the same text invalid again.
    press("N");
    EXPECT_EQ(p.pdcs_page, c.invalid);
    EXPECT_EQ(p.pdcs_cursor, c.rests_on);
    EXPECT_EQ(lines(), rejected);
    // On the pages that have it the line key selects line 3.
    press("L");
    press(c.accept);
    EXPECT_EQ(p.pdcs_page, c.parent);
    EXPECT_EQ(p.pdcs_cursor, c.cursor);
    EXPECT_EQ(line(c.line), c.shown) << cdu::show(lines());
}

const Reentry reentry_cases[] = {
    {"oat C", load_1_2, "E-51N", 26, 4, "E20N", 25, 4, 3, "OAT\260F     68*"},
    {"oat F", load_1_2, "LE130N", 27, 4, "E86N", 25, 4, 2, "OAT\260C     29*"},
    {"elevation", load_1_2, "LLE-101N", 28, 4, "E1200N", 25, 5, 4, "D ELEV  1200*"},
    {"zero-fuel weight", load_1_2, "LLLLE8N", 30, 4, "E85N", 25, 2, 6, "ZFW     85.0*"},
    {"index", load_2_2, "E-1N", 32, 3, "E45N", 31, 3, 2, "INDEX     45*"},
    {"below", load_2_2, "LE501N", 33, 3, "E350N", 31, 5, 3, "BELOW FL 350*"},
    {"max IAS", load_2_2, "LLE99N", 34, 3, "E300N", 31, 2, 5, "MAX IAS 300*"},
    {"full C", full, "E55N", 4, 4, "E30N", 3, 2, 3, "OAT\260F     86*"},
    {"full F", full, "LE200N", 5, 4, "E50N", 3, 2, 2, "OAT\260C      9<"},
    {"reduced C", reduced, "E-51N", 7, 4, "E35N", 6, 2, 6, "2.09     2.09"},
    {"reduced F", reduced, "LE-59N", 8, 4, "E95N", 6, 2, 2, "OAT\260C     34<"},
    {"flight level", temp_2_2, "E-5N", 55, 2, "E350N", 54, 3, 2, "FL       350*"},
    {"temperature", temp_2_2, "LE100N", 56, 2, "E-50N", 54, 4, 3, "SAT\260C    -50*"},
    // With a flight level and a temperature entered first, they replace the typed deviation.
    {"deviation", "7>E350NE-50N", "E100N", 57, 2, "E-5N", 54, 2, 4, "ISA^\260C   004*"},
};

INSTANTIATE_TEST_SUITE_P(Entry, CduReentry, ::testing::ValuesIn(reentry_cases), cdu::case_name<Reentry>);

// The line key selects the field's line 3 on the INVALID pages of LOAD 1-2
// and REDUCED only; FULL's leave the selection where the rejection put it.
struct LineKeyCase {
    const char* name;
    const char* open;
    const char* reject;
    int32_t invalid;
    uint32_t cursor;  // after the line key
};

class CduLineKeyOnInvalid : public CduEntry, public ::testing::WithParamInterface<LineKeyCase> {};

TEST_P(CduLineKeyOnInvalid, SelectsLineThreeOnlyWhereThePageHasIt) {
    const LineKeyCase& c = GetParam();
    press(c.open);
    press(c.reject);
    ASSERT_EQ(p.pdcs_page, c.invalid);
    ASSERT_EQ(p.pdcs_cursor, 4u);
    press("L");
    EXPECT_EQ(p.pdcs_page, c.invalid);
    EXPECT_EQ(p.pdcs_cursor, c.cursor);
}

const LineKeyCase line_key_cases[] = {
    {"Load12OatC", load_1_2, "E-51N", 26, 3}, {"Load12Zfw", load_1_2, "LLLLE8N", 30, 3},
    {"FullOatC", full, "E55N", 4, 4},         {"FullOatF", full, "LE200N", 5, 4},
    {"ReducedOatC", reduced, "E-51N", 7, 3},  {"ReducedOatF", reduced, "LE-59N", 8, 3},
};

INSTANTIATE_TEST_SUITE_P(Invalid, CduLineKeyOnInvalid, ::testing::ValuesIn(line_key_cases), case_name::row_name);

TEST_F(CduEntry, ReserveReentry) {
    // Typing on LOAD 1-2 always gives a reserve from 0 to 9; a text rejected
    // on the INVALID page is typed there.
    press(load_1_2);
    p.pdcs_page = 29;
    press("E-5N");
    EXPECT_EQ(p.pdcs_page, 29);
    EXPECT_EQ(line(3), "RES+ALT  -5< ");
    EXPECT_EQ(line(4), "TOO LOW      ");
    press("E25N");  // no decimal point off LOAD 1-2
    EXPECT_EQ(line(4), "TOO HIGH     ");
    press("E7N");
    EXPECT_EQ(p.pdcs_page, 25);
    EXPECT_STREQ(p.reserve_text, "7.0");
    EXPECT_EQ(p.reserve, 7.0);
    EXPECT_EQ(p.pdcs_cursor, 6u);
}

TEST_F(CduEntry, LeavingAnInvalidPageByAPageKey) {
    press(load_1_2);
    press("E-51N");
    ASSERT_EQ(p.pdcs_page, 26);
    press(">");  // the page keys do not turn INVALID pages
    EXPECT_EQ(p.pdcs_page, 26);
    press("E-5");
    press("M");  // the mode key does, and ends the typing
    EXPECT_EQ(line(1), "STANDBY   1-3");
    EXPECT_STREQ(p.oat_c_text, "-51");
    EXPECT_EQ(p.pdcs_edit_field, 0);
}

TEST_F(CduEntry, EnterWithNothingTypedAdvancesTheSelection) {
    press(load_2_2);
    const uint32_t expected[] = {3, 5, 6, 2, 3};
    for (uint32_t cursor : expected) {
        press("N");
        EXPECT_EQ(p.pdcs_cursor, cursor);
    }
    EXPECT_STREQ(p.index_text, "30");
    EXPECT_STREQ(p.below_fl_text, "100");
    press("<");
    press("LLLL");
    EXPECT_EQ(p.pdcs_cursor, 6u);
    press("N");
    EXPECT_EQ(p.pdcs_cursor, 2u);
    EXPECT_STREQ(p.zfw_text, "????");
}

TEST_F(CduEntry, IsaDeviationFromTheEnteredFlightLevelAndTemperature) {
    press(temp_2_2);
    press("E350NE-50NE12N");
    EXPECT_EQ(p.temp_fl, 350);
    EXPECT_EQ(p.temp_sat, -50);
    EXPECT_EQ(p.temp_isa, 12);  // as typed
    EXPECT_STREQ(p.temp_isa_text, "004");  // -50 - (15 - 1.98 x 35) = 4.3
    EXPECT_EQ(p.pdcs_cursor, 2u);
    EXPECT_EQ(line(4), "ISA^\260C   004*");
    EXPECT_EQ(line(2), "FL       350<");
    // A flight level below the tropopause's temperature floor and a cold day.
    press("E400NE-99NE5N");
    EXPECT_STREQ(p.temp_isa_text, "-42");
}

// ---------------------------------------------------------------- engaging

class CduEngage : public cdu::Cdu {
protected:
    size_t epr_1 = place("epr_1");
    size_t epr_2 = place("epr_2");
    static constexpr uint32_t epr_reference_bug = 7;
    double bug(size_t gauge) { return element(gauge, epr_reference_bug).needle_value(); }
    void SetUp() override { ready(); }
};

TEST_F(CduEngage, OutsideAirTemperatureOnLoadDrivesBothEprBugs) {
    press(load_1_2);
    press("E40N");
    press("]");
    EXPECT_EQ(line(1), "FULL      1-2");
    EXPECT_EQ(line(6), "2.04     2.04");
    EXPECT_TRUE(element(unit, cdu::prompt).shown());
    press("G");
    EXPECT_EQ(p.full_epr_engaged, 1);
    EXPECT_FALSE(element(unit, cdu::prompt).shown());
    // 0.01 a frame toward the limit, both engines.
    const double from = bug(epr_1);
    ASSERT_LT(from, 190);
    EXPECT_EQ(bug(epr_2), from);
    run(10);
    EXPECT_EQ(bug(epr_1), from + 10);
    EXPECT_EQ(bug(epr_2), from + 10);
    run(200);
    EXPECT_EQ(bug(epr_1), 204);
    EXPECT_EQ(bug(epr_2), 204);
}

TEST_F(CduEngage, FullAndReducedAndTheTargetsThatFollow) {
    press(full);
    press("G");  // no temperature entered: nothing to engage
    EXPECT_EQ(p.full_epr_engaged, 0);
    EXPECT_TRUE(element(unit, cdu::prompt).shown());
    press("E30N");
    press("G");
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 214u);
    // A new entry clears the engagement: the limit must be engaged again.
    press("E50N");
    EXPECT_EQ(p.full_epr_engaged, 0);
    EXPECT_EQ(p.full_epr_1, 194);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 100u);
    press("G");
    run();
    EXPECT_EQ(p.pdcs_epr_target_2, 194u);
    // Turning to REDUCED disengages FULL.
    press(">");
    EXPECT_EQ(p.full_epr_engaged, 0);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 100u);
    press("E54NG");
    EXPECT_EQ(p.reduced_epr_engaged, 1);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 190u);
    EXPECT_EQ(p.pdcs_epr_target_2, 190u);
    // A rejected entry keeps the engaged limit and the entered temperature.
    press("E60N");
    EXPECT_EQ(p.pdcs_page, 7);
    EXPECT_EQ(p.reduced_epr_engaged, 1);
    EXPECT_EQ(p.red_oat_c, 54);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 190u);
    // The mode key at 1 opens FULL and disengages both.
    press("M");
    EXPECT_EQ(line(1), "FULL      1-2");
    EXPECT_EQ(p.reduced_epr_engaged, 0);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 100u);
}

// A rejected value is never entered: it cannot be engaged or reach a computation.
TEST_F(CduEngage, ARejectedTemperatureIsNotEntered) {
    press(full);
    press("E60N");
    ASSERT_EQ(p.pdcs_page, 4);
    EXPECT_EQ(line(4), "TOO HIGH     ");
    EXPECT_EQ(p.oat_c, -999);
    press("M");  // back to FULL
    press("G");
    EXPECT_EQ(p.full_epr_engaged, 0);
    EXPECT_TRUE(element(unit, cdu::prompt).shown());
    run(20);
    EXPECT_EQ(p.pdcs_epr_target_1, 100u);
    EXPECT_EQ(bug(epr_1), 100);
    // Nor does a rejected flight level count for the ISA deviation.
    press("[7>");
    press("E-5N");
    ASSERT_EQ(p.pdcs_page, 55);
    EXPECT_EQ(p.temp_fl, -999);
    press("[7>");
    press("LE-50NE12N");
    EXPECT_EQ(p.pdcs_page, 54);
    EXPECT_STREQ(p.temp_isa_text, " 12");
}

TEST_F(CduEngage, BothEngagedFullWins) {
    press(reduced);
    press("E54NG");
    press("]["); // knob to 2 and back to 1: FULL opens, REDUCED stays engaged
    EXPECT_EQ(line(1), "FULL      1-2");
    EXPECT_EQ(p.reduced_epr_engaged, 1);
    press("E20NG");
    EXPECT_EQ(p.full_epr_engaged, 1);
    run();
    EXPECT_EQ(p.pdcs_epr_target_1, 215u);
}

}  // namespace
