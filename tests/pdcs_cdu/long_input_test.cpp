// Typed input far longer than any field: each field takes what its width
// holds and nothing lands beyond it, on the field's page and on its INVALID
// page. Run under the sanitizer build as well.
#include <cstring>
#include <string>
#include <vector>

#include "tests/pdcs_cdu/cdu_support.h"

namespace {

using vexal::PdcsState;

// Every text of the record, by name, with its full size (terminator included).
struct TextRef {
    const char* name;
    char* text;
    size_t size;
};

template <size_t N>
TextRef ref(const char* name, char (&text)[N]) {
    return {name, text, N};
}

std::vector<TextRef> all_texts(PdcsState& s) {
    return {ref("oat_c", s.oat_c_text),           ref("oat_f", s.oat_f_text),         ref("field_elev", s.field_elev_text),
            ref("reserve", s.reserve_text),       ref("zfw", s.zfw_text),             ref("index", s.index_text),
            ref("below_fl", s.below_fl_text),     ref("max_ias", s.max_ias_text),     ref("red_oat_c", s.red_oat_c_text),
            ref("red_oat_f", s.red_oat_f_text),   ref("temp_fl", s.temp_fl_text),     ref("temp_sat", s.temp_sat_text),
            ref("temp_isa", s.temp_isa_text),     ref("full_epr_1", s.full_epr_1_text), ref("full_epr_2", s.full_epr_2_text),
            ref("red_epr_1", s.red_epr_1_text),   ref("red_epr_2", s.red_epr_2_text), ref("backup", s.backup_text)};
}

std::vector<std::string> bytes_of(const std::vector<TextRef>& texts) {
    std::vector<std::string> b;
    for (const TextRef& t : texts) b.emplace_back(t.text, t.size);
    return b;
}

// The whole numbers that typing must not touch before the enter key.
std::vector<double> numbers_of(const PdcsState& s) {
    return {double(s.oat_c), double(s.oat_f), double(s.field_elev), s.reserve, s.zfw, double(s.index),
            double(s.below_fl), double(s.max_ias), double(s.red_oat_c), double(s.red_oat_f), double(s.temp_fl),
            double(s.temp_sat), double(s.temp_isa), double(s.full_epr_1), double(s.red_epr_1)};
}

constexpr const char* signed_input = "-98765432109876543210-5-4";
constexpr const char* digit_input = "98765432109876543210985";

class CduLongInput : public cdu::Cdu {
protected:
    void SetUp() override { ready(); }

    // Opens the field, types far too much into it and checks every text.
    void type_too_much(const char* name, const char* open, const char* select, const char* target,
                       const char* input, const char* expected) {
        press(open);
        press(select);
        std::vector<TextRef> texts = all_texts(p);
        const TextRef* field = nullptr;
        for (const TextRef& t : texts)
            if (std::strcmp(t.name, target) == 0) field = &t;
        ASSERT_NE(field, nullptr) << name;
        press("E");
        const std::vector<std::string> before = bytes_of(texts);
        const std::vector<double> numbers = numbers_of(p);
        press(input);
        const std::vector<std::string> after = bytes_of(texts);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].text == field->text) continue;
            EXPECT_EQ(after[i], before[i]) << name << ": " << texts[i].name << " changed";
        }
        EXPECT_EQ(numbers_of(p), numbers) << name;
        EXPECT_STREQ(field->text, expected) << name;
        EXPECT_EQ(field->text[field->size - 1], '\0') << name;
        for (int n = 1; n <= 6; ++n) EXPECT_LE(line(n).size(), 13u) << name;
        // Whatever the enter key makes of it, every text keeps its terminator.
        press("N");
        for (const TextRef& t : texts) EXPECT_LT(std::strlen(t.text), t.size) << name << ": " << t.name;
        press("[[");
    }
};

struct Case {
    const char* name;
    const char* open;
    const char* select;  // keys that select the field's line and, for INVALID pages, reject a value first
    const char* field;
    const char* signed_text;  // the field after signed_input
    const char* digit_text;   // the field after digit_input
};

const Case cases[] = {
    {"oat C on load", "1", "", "oat_c", "-98", "987"},
    {"oat F on load", "1", "L", "oat_f", "-98", "987"},
    {"elevation", "1", "LL", "field_elev", "-987", "9876"},
    {"reserve", "1", "LLL", "reserve", "-.9", "9.8"},
    {"zero-fuel weight", "1", "LLLL", "zfw", "-9.8", "98.7"},
    {"index", "1>", "", "index", "-9", "98"},
    {"below", "1>", "L", "below_fl", "-98", "987"},
    {"max IAS", "1>", "LL", "max_ias", "-98", "987"},
    {"oat C on full", "]", "", "oat_c", "-98", "987"},
    {"oat F on full", "]", "L", "oat_f", "-98", "987"},
    {"oat C on reduced", "]>", "", "red_oat_c", "-98", "987"},
    {"oat F on reduced", "]>", "L", "red_oat_f", "-98", "987"},
    {"flight level", "7>", "", "temp_fl", "-98", "987"},
    {"temperature", "7>", "L", "temp_sat", "-98", "987"},
    {"deviation", "7>", "LL", "temp_isa", "-98", "987"},
    // On INVALID pages, with no decimal point.
    {"oat C invalid", "1", "E-51N", "oat_c", "-98", "987"},
    {"zero-fuel weight invalid", "1", "LLLLE8N", "zfw", "-987", "9876"},
    {"index invalid", "1>", "E-1N", "index", "-9", "98"},
    {"max IAS invalid", "1>", "LLE99N", "max_ias", "-98", "987"},
    {"oat F invalid on reduced", "]>", "LE200N", "red_oat_f", "-98", "987"},
    {"flight level invalid", "7>", "E-5N", "temp_fl", "-98", "987"},
};

TEST_F(CduLongInput, SignedInputStaysWithinEveryField) {
    for (const Case& c : cases) type_too_much(c.name, c.open, c.select, c.field, signed_input, c.signed_text);
}

TEST_F(CduLongInput, DigitInputStaysWithinEveryField) {
    for (const Case& c : cases) type_too_much(c.name, c.open, c.select, c.field, digit_input, c.digit_text);
}

// Typing begun in a three-character field and carried to a page whose line
// holds the two-character index never reaches the index or its neighbours.
TEST_F(CduLongInput, TypingCarriedToAnotherPageWritesNothing) {
    press("1");
    press("E");
    std::vector<TextRef> texts = all_texts(p);
    press(">");
    const std::vector<std::string> before = bytes_of(texts);
    press(digit_input);
    press(signed_input);
    EXPECT_EQ(bytes_of(texts), before);
    EXPECT_STREQ(p.index_text, "30");
    EXPECT_STREQ(p.oat_c_text, "???");
}

}  // namespace
