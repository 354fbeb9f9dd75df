/*
 * Builds two chains from element records and checks how ElementChain links them: each record's
 * next_element names a list whose first entry is the following record, and the final list holds
 * null.
 */
#include <gtest/gtest.h>

#include "sim/records.h"

namespace {

ELEMENT_STATIC_IMAGE first = static_image(1, {0, 0}, 0);
// An array takes part as consecutive records, so one record, this array of two and another record
// make a chain of four.
ELEMENT_ICON lamps[] = {icon(2, {0, 0}, 0, 1, nullptr), icon(3, {0, 0}, 0, 1, nullptr)};
ELEMENT_NEEDLE last = needle(4, {0, 0}, {0, 0}, 0, {}, {});
ElementChain chain{first, lamps, last};

ELEMENT_STATIC_IMAGE alone = static_image(5, {0, 0}, 0);
// Uses a record of its own, since a record can be linked into one chain only.
ElementChain single{alone};

TEST(ElementChain, LinksRecordsAndArraysInTheOrderGiven) {
    static_assert(decltype(chain)::size == 4);
    const uint32_t expected[] = {1, 2, 3, 4};
    const ELEMENT_HEADER* e = chain.root();
    for (uint32_t place = 0; place < std::size(expected); ++place) {
        ASSERT_NE(e, nullptr) << "chain ends before place " << place;
        EXPECT_EQ(e->resource_id, expected[place]);
        EXPECT_EQ(chain[place], e);
        ASSERT_NE(e->next_element, nullptr);
        e = e->next_element[0];
    }
    EXPECT_EQ(e, nullptr) << "the last element's list holds null";
}

TEST(ElementChain, ListIsTheRootThenNull) {
    EXPECT_EQ(chain.list[0], &first.header);
    EXPECT_EQ(chain.list[1], nullptr);
    EXPECT_EQ(single.list[0], &alone.header);
    EXPECT_EQ(single.list[1], nullptr);
    ASSERT_NE(alone.header.next_element, nullptr);
    EXPECT_EQ(alone.header.next_element[0], nullptr);
}

}  // namespace
