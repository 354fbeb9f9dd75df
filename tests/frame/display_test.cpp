/*
 * Tests the display helpers: moving a number's digits from one base to another, picking a single
 * decimal digit out of a double, and hiding or showing one element of a gauge's element chain by
 * index. The number helpers are driven from tables of inputs and results. The hide and show tests
 * build small chains in memory and look at the image flags directly, so no gauge or simulator host
 * is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vexal/frame/display.h"

namespace {

using vexal::convert_digits;

// The digits are kept and only their base changes: 1090 from 10 to 16 has the digits 1, 0, 9, 0
// and becomes 0x1090, which is 4240. The eight nines give 0x99999999, which fills all 32 bits and
// is too large for a signed int.
TEST(ConvertDigits, Table) {
    struct Case {
        uint32_t value, from, to, expected;
    } cases[] = {
        {0, 10, 16, 0},          {1090, 10, 16, 0x1090}, {0x1090, 16, 10, 1090}, {1234, 10, 16, 0x1234},
        {9999, 10, 16, 0x9999},  {0x2345, 16, 10, 2345}, {7, 10, 16, 7},         {10, 10, 16, 0x10},
        {0x0350, 16, 10, 350},   {99999999, 10, 16, 0x99999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert_digits(c.value, c.from, c.to), c.expected) << c.value << " " << c.from << "->" << c.to;
}

// Splitting off digits would divide by zero in base 0 and never shrink the value in base 1, so
// such a source base hands the value back.
TEST(ConvertDigits, BaseBelowTwoReturnsTheValue) {
    EXPECT_EQ(convert_digits(123, 0, 16), 123u);
    EXPECT_EQ(convert_digits(123, 1, 16), 123u);
}

TEST(DigitHelpers, Table) {
    struct Case {
        // The helpers share one signature, which lets one table and one loop drive them all.
        int32_t (*fn)(double);
        // Printed on failure, because a function pointer would not tell which helper was wrong.
        const char* name;
        double value;
        int32_t expected;
    } cases[] = {
        {vexal::digit_thousands, "thousands", 12345.75, 2},  {vexal::digit_hundreds, "hundreds", 12345.75, 3},
        {vexal::digit_tens, "tens", 12345.75, 4},            {vexal::digit_units, "units", 12345.75, 5},
        {vexal::digit_tenths, "tenths", 12345.75, 7},        {vexal::digit_hundredths, "hundredths", 12345.75, 5},
        {vexal::ten_thousands, "ten_thousands", 12345.75, 1},
        // Values on a digit boundary give the digit itself.
        {vexal::digit_thousands, "thousands", 2000, 2},      {vexal::digit_hundreds, "hundreds", 300, 3},
        {vexal::digit_tens, "tens", 40, 4},                  {vexal::digit_units, "units", 5, 5},
        // Truncation, never rounding.
        {vexal::digit_units, "units", 9.9999, 9},            {vexal::digit_tenths, "tenths", 0.95, 9},
        // Settings stored just below their decimal value.
        {vexal::digit_hundredths, "hundredths", 28.02, 2},   {vexal::digit_tenths, "tenths", 29.9, 9},
        {vexal::digit_hundredths, "hundredths", 29.92, 2},   {vexal::digit_tenths, "tenths", 0.3, 3},
        {vexal::digit_units, "units", 0, 0},                 {vexal::ten_thousands, "ten_thousands", 9999, 1},
        {vexal::ten_thousands, "ten_thousands", 9990, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.value), c.expected) << c.name << "(" << c.value << ")";
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so these inputs
// need handling before the cast. For the digit helpers any result from 0 to 9 will do.
TEST(DigitHelpers, NonFiniteAndHugeValuesAreDefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf, 1e300}) {
        EXPECT_GE(vexal::digit_units(v), 0) << v;
        EXPECT_LE(vexal::digit_units(v), 9) << v;
        EXPECT_GE(vexal::digit_hundredths(v), 0) << v;
        EXPECT_LE(vexal::digit_hundredths(v), 9) << v;
    }
    // This helper returns a whole count, not one digit, so its results are fixed: 0 for NaN and
    // the nearest int32_t limit for values too large either way.
    EXPECT_EQ(vexal::ten_thousands(nan), 0);
    EXPECT_EQ(vexal::ten_thousands(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(vexal::ten_thousands(-1e300), std::numeric_limits<int32_t>::min());
}

// A three-element chain built by hand.
struct Chain {
    // Zeroed, so every flag starts clear and the last element has no next list.
    ELEMENT_STATIC_IMAGE e[3] = {};
    // Each link is a null-terminated list holding one element. The pointers lead into this same
    // object, so a copied Chain would still point at the elements of the original; pass it by
    // pointer or reference.
    ELEMENT_HEADER* next0[2] = {&e[1].header, nullptr};
    ELEMENT_HEADER* next1[2] = {&e[2].header, nullptr};
    Chain() {
        e[0].header.next_element = next0;
        e[1].header.next_element = next1;
    }
    ELEMENT_HEADER* root() { return &e[0].header; }
};

TEST(HideShow, ActsOnTheIndexedElementOnly) {
    Chain c;
    vexal::hide_element(c.root(), 1);
    EXPECT_EQ(c.e[0].header.image_flags, 0u);
    EXPECT_EQ(c.e[1].header.image_flags, IMAGE_HIDDEN);
    EXPECT_EQ(c.e[2].header.image_flags, 0u);
    vexal::show_element(c.root(), 1);
    EXPECT_EQ(c.e[1].header.image_flags, 0u);
}

TEST(HideShow, IndexZeroIsTheRoot) {
    Chain c;
    vexal::hide_element(c.root(), 0);
    EXPECT_EQ(c.e[0].header.image_flags, IMAGE_HIDDEN);
}

// Index 3 is the first one past the three elements; the walk has to stop at the end of the chain
// and leave the last element alone.
TEST(HideShow, IndexPastTheEndChangesNothing) {
    Chain c;
    for (uint32_t index : {3u, 4u, 152u}) {
        vexal::hide_element(c.root(), index);
        for (auto& e : c.e) EXPECT_EQ(e.header.image_flags, 0u) << index;
    }
}

TEST(HideShow, FindsTheIndexedElementWhateverTheOrderOfCallsAndChains) {
    Chain a, b;
    struct Call {
        Chain* chain;
        uint32_t index;
    };
    // The order switches chains, goes backwards, repeats a call and runs past the end with index 7
    // before returning to 0. A lookup that kept its place from an earlier call would hit the wrong
    // element somewhere in this sequence.
    const Call calls[] = {{&a, 2}, {&b, 1}, {&a, 0}, {&a, 2}, {&a, 1}, {&b, 2}, {&b, 7}, {&b, 0}, {&a, 2}, {&a, 2}};
    for (const Call& c : calls) {
        vexal::hide_element(c.chain->root(), c.index);
        // Both chains are checked after every call, so a flag set in the other chain is caught
        // too. For index 7 no element matches and all six flags must be 0.
        for (Chain* chain : {&a, &b})
            for (uint32_t i = 0; i < 3; ++i)
                EXPECT_EQ(chain->e[i].header.image_flags, chain == c.chain && i == c.index ? IMAGE_HIDDEN : 0u)
                    << "after hiding " << c.index << " of chain " << (c.chain == &a ? "a" : "b");
        // Clears the flag again so that the next call starts with nothing hidden.
        vexal::show_element(c.chain->root(), c.index);
    }
}

// Hiding may set only the hidden bit and showing may clear only that bit; assigning the whole
// field would lose the luminous and transparency flags.
TEST(HideShow, KeepsOtherFlagBits) {
    Chain c;
    c.e[2].header.image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
    vexal::hide_element(c.root(), 2);
    EXPECT_EQ(c.e[2].header.image_flags, IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN);
    vexal::show_element(c.root(), 2);
    EXPECT_EQ(c.e[2].header.image_flags, IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY);
}

}  // namespace
