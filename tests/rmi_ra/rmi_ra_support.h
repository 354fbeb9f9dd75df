// A panel for one gauge family with every sound of the table on record,
// and checks of a gauge's element chain and mouse areas against their tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/systems/systems_support.h"

namespace rmi_ra_test {

using fixture::At;

// One element as its table lists it.
struct ElementRow {
    uint32_t index;
    uint32_t type;
    uint32_t bitmap;
    PIXPOINT at;
    uint32_t flags;
};

// One child mouse area as its table lists it, in list order.
struct MouseRow {
    PIXBOX box;
    uint32_t cursor;
    uint32_t flags;
};

class GaugeTest : public systems_test::SystemsTest {
protected:
    // Every element of the chain, in order, and no more.
    void expect_elements(size_t placement, const ElementRow* rows, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const ElementRow& r = rows[i];
            SCOPED_TRACE("element " + std::to_string(r.index));
            const ELEMENT_HEADER* e = element(placement, r.index).element;
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->element_type, r.type);
            EXPECT_EQ(e->resource_id, r.bitmap);
            EXPECT_EQ(e->position.x, r.at.x);
            EXPECT_EQ(e->position.y, r.at.y);
            EXPECT_EQ(e->image_flags & ~IMAGE_HIDDEN, r.flags);
        }
        EXPECT_FALSE(element(placement, count).exists()) << "the chain is longer than its table";
    }

    // The child areas after the parent, in order, then the end of the list.
    void expect_mouse(size_t placement, const MouseRow* rows, uint32_t count) {
        const MOUSERECT* m = host.placements.at(placement).header->mouse_rect;
        ASSERT_EQ(m[0].rect_flags, MOUSE_RECT_PARENT);
        for (uint32_t i = 0; i < count; ++i) {
            SCOPED_TRACE("area " + std::to_string(i));
            const MOUSERECT& a = m[i + 1];
            const MouseRow& r = rows[i];
            EXPECT_EQ(a.rect_flags, MOUSE_RECT_CHILD);
            EXPECT_EQ(a.relative_box.x, r.box.x);
            EXPECT_EQ(a.relative_box.y, r.box.y);
            EXPECT_EQ(a.relative_box.w, r.box.w);
            EXPECT_EQ(a.relative_box.h, r.box.h);
            EXPECT_EQ(a.cursor, r.cursor);
            EXPECT_EQ(a.mouse_flags, r.flags);
        }
        EXPECT_EQ(m[count + 1].rect_flags, MOUSE_RECT_EOL);
    }
};

}  // namespace rmi_ra_test
