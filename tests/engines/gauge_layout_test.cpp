// The element tables of the engine and fuel gauges: backgrounds, needle
// bitmaps, pivots, flags, calibration points, rate limits and failure
// records, and which gauges have a callback.
#include "tests/engines/scale_points.h"
#include "tests/engines/engine_test.h"

namespace {

using namespace engine_tests;

constexpr uint32_t background_flags = 0x4001;
constexpr uint32_t needle_flags = 0x4083;
// Differs from needle_flags by bit 0x80 alone, and belongs to element 1 of the n1 and n2 gauges;
// the small fuel dials use needle_flags.
constexpr uint32_t digit_dial_flags = 0x4003;

struct GaugeLayout {
    const char* gauge;
    uint32_t background;
    uint32_t flags;
    // One more than the gauge's rows in the needles table: n1_1 has two needles, so 3. No test
    // compares the two tables, so change them together.
    uint32_t elements;  // in the chain, background included
    bool has_callback;
};

// Two tests walk this table, so a gauge added here must also pass the check that it has no mouse
// areas, or be excepted there as fuel_ptt is.
const GaugeLayout gauges[] = {
    {"n1_1", 4416, background_flags, 3, true},          {"n1_2", 4416, background_flags, 3, true},
    {"n2_1", 4417, background_flags, 3, true},          {"n2_2", 4417, background_flags, 3, true},
    {"ff_1", 4421, background_flags, 2, false},         {"ff_2", 4421, background_flags, 2, false},
    {"egt_1", 4432, background_flags, 2, true},         {"egt_2", 4432, background_flags, 2, true},
    {"oil_press_1", 4384, background_flags, 2, true},   {"oil_press_2", 4385, background_flags, 2, true},
    {"oil_qty_1", 8208, background_flags, 2, true},     {"oil_qty_2", 8208, background_flags, 2, true},
    {"oil_temp_1", 8224, background_flags, 2, true},    {"oil_temp_2", 8224, background_flags, 2, true},
    {"fuel_qty_left", 4357, background_flags, 3, true}, {"fuel_qty_center", 4358, background_flags, 3, true},
    {"fuel_qty_right", 4359, background_flags, 3, true}, {"fuel_ptt", 4362, 0x1, 1, true},
};

// What one needle's element must hold. The element number counts along the chain, with the
// background at 0.
struct NeedleLayout {
    const char* gauge;
    uint32_t element;
    uint32_t bitmap;
    // A negative x, as for oil_press_1 and the oil_temp gauges, puts the pivot left of the bitmap,
    // so the drawn needle stays clear of its centre.
    PIXPOINT pivot;  // in the needle bitmap
    PIXPOINT at;     // on the background
    uint32_t flags;
    const Scale* scale;
    uint32_t source;  // simulator variable the panel system reads, or 0
    // 0 sets no limit in degrees. The fuel pointers have 0 too, because they are slowed in pounds
    // a frame instead.
    double max_degrees_per_tick;
    uint32_t failure;  // action on an electrical panel failure
};

// Where a gauge has two needles, element 1 is the small dial and element 2 the main pointer.
// Source 0 marks values that have to be worked out first, such as a speed's last digit or EGT in
// degrees. The right fuel gauge has pivots of its own, {128, 198} and {125, 125}, so its rows
// can't be copied from the left one.
const NeedleLayout needles[] = {
    {"n1_1", 1, 4419, {28, 28}, {126, 57}, digit_dial_flags, &digit_d, 0, 0, FAIL_ACTION_NONE},
    {"n1_1", 2, 4418, {24, 22}, {131, 131}, needle_flags, &percent_t, ENG1_N1, 0, FAIL_ACTION_NONE},
    {"n1_2", 1, 4419, {28, 28}, {126, 57}, digit_dial_flags, &digit_d, 0, 0, FAIL_ACTION_NONE},
    {"n1_2", 2, 4418, {24, 22}, {131, 131}, needle_flags, &percent_t, ENG2_N1, 0, FAIL_ACTION_NONE},
    {"n2_1", 1, 4419, {28, 28}, {126, 57}, digit_dial_flags, &digit_d, 0, 0, FAIL_ACTION_NONE},
    {"n2_1", 2, 4418, {24, 22}, {131, 131}, needle_flags, &percent_t, ENGINE1_N2, 0, FAIL_ACTION_NONE},
    {"n2_2", 1, 4419, {28, 28}, {126, 57}, digit_dial_flags, &digit_d, 0, 0, FAIL_ACTION_NONE},
    {"n2_2", 2, 4418, {24, 22}, {131, 131}, needle_flags, &percent_t, ENGINE2_N2, 0, FAIL_ACTION_NONE},
    {"ff_1", 1, 4418, {24, 22}, {131, 131}, needle_flags, &flow_ff, ENGINE1_FUEL_FLOW, 4, FAIL_ACTION_ZERO},
    {"ff_2", 1, 4418, {24, 22}, {131, 131}, needle_flags, &flow_ff, ENGINE2_FUEL_FLOW, 4, FAIL_ACTION_ZERO},
    {"egt_1", 1, 4433, {28, 28}, {114, 114}, needle_flags, &egt_e, 0, 4, FAIL_ACTION_ZERO},
    {"egt_2", 1, 4433, {28, 28}, {114, 114}, needle_flags, &egt_e, 0, 4, FAIL_ACTION_ZERO},
    {"oil_press_1", 1, 4386, {-24, 6}, {109, 109}, needle_flags, &pressure_op1, ENGINE1_OIL_PRESSURE, 0, FAIL_ACTION_FREEZE},
    {"oil_press_2", 1, 4387, {18, 18}, {125, 124}, needle_flags, &pressure_op2, ENGINE2_OIL_PRESSURE, 0, FAIL_ACTION_FREEZE},
    {"oil_qty_1", 1, 8209, {18, 4}, {93, 93}, needle_flags, &quantity_oq, 0, 0, FAIL_ACTION_FREEZE},
    {"oil_qty_2", 1, 8209, {18, 4}, {93, 93}, needle_flags, &quantity_oq, 0, 0, FAIL_ACTION_FREEZE},
    {"oil_temp_1", 1, 8225, {-22, 5}, {85, 83}, needle_flags, &temperature_ot, ENGINE1_OIL_TEMPERATURE, 0, FAIL_ACTION_FREEZE},
    {"oil_temp_2", 1, 8225, {-22, 5}, {85, 83}, needle_flags, &temperature_ot, ENGINE2_OIL_TEMPERATURE, 0, FAIL_ACTION_FREEZE},
    {"fuel_qty_left", 1, 4361, {14, 3}, {123, 202}, needle_flags, &hundreds_hl, 0, 0, FAIL_ACTION_NONE},
    {"fuel_qty_left", 2, 4360, {27, 6}, {123, 124}, needle_flags, &pounds_ql, 0, 0, FAIL_ACTION_NONE},
    {"fuel_qty_center", 1, 4361, {14, 3}, {123, 202}, needle_flags, &hundreds_hc, 0, 0, FAIL_ACTION_NONE},
    {"fuel_qty_center", 2, 4360, {27, 6}, {123, 124}, needle_flags, &pounds_qc, 0, 0, FAIL_ACTION_NONE},
    {"fuel_qty_right", 1, 4361, {14, 3}, {128, 198}, needle_flags, &hundreds_hr, 0, 0, FAIL_ACTION_NONE},
    {"fuel_qty_right", 2, 4360, {27, 6}, {125, 125}, needle_flags, &pounds_qr, 0, 0, FAIL_ACTION_NONE},
};

// Gives the action of the first electrical panel record. A needle with no records, or with none
// for that system, gives FAIL_ACTION_NONE, so the tables can't tell a missing record from one that
// asks for no action.
uint32_t panel_failure_action(const ELEMENT_HEADER& e) {
    if (!e.failure_systems) return FAIL_ACTION_NONE;
    // The list carries no count; a record with key FAIL_NONE ends it.
    for (const FAILURE_RECORD* f = e.failure_systems; f->key != FAIL_NONE; ++f)
        if (f->key == FAIL_SYSTEM_ELECTRICAL_PANELS) return f->action;
    return FAIL_ACTION_NONE;
}

using GaugeTables = EngineTest;

// Reads the tables straight after placing each gauge, without start() or a frame, so what it sees
// is the declared layout and not a drawn state.
TEST_F(GaugeTables, BackgroundsChainsAndCallbacks) {
    for (const GaugeLayout& g : gauges) {
        SCOPED_TRACE(g.gauge);
        const size_t p = place(g.gauge);
        const ELEMENT_HEADER* root = element(p, 0).element;
        // Stops the whole test, later gauges included, because the lines below read through root.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(root->resource_id, g.background);
        EXPECT_EQ(root->image_flags, g.flags);
        EXPECT_EQ(root->position.x, 0);
        EXPECT_EQ(root->position.y, 0);
        // The count starts at the background itself, so fuel_ptt, which has no needle, gives 1.
        EXPECT_EQ(host::chain_length(host.placements[p].header->elements_list[0]), g.elements);
        EXPECT_EQ(host.placements[p].header->gauge_callback != nullptr, g.has_callback);
    }
}

// Compares each needle with its row exactly, without tolerance, since both sides are constants and
// nothing is computed.
TEST_F(GaugeTables, NeedlesAndTheirCalibrationPoints) {
    for (const NeedleLayout& n : needles) {
        SCOPED_TRACE(std::string(n.gauge) + " element " + std::to_string(n.element));
        const size_t p = place(n.gauge);
        ELEMENT_HEADER* e = element(p, n.element).element;
        ASSERT_NE(e, nullptr);
        // Must come before the cast: reading another element type as a needle would take unrelated
        // memory for its fields.
        ASSERT_EQ(e->element_type, ELEMENT_TYPE_NEEDLE);
        const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(e);
        EXPECT_EQ(e->resource_id, n.bitmap);
        EXPECT_EQ(e->ofs.x, n.pivot.x);
        EXPECT_EQ(e->ofs.y, n.pivot.y);
        EXPECT_EQ(e->position.x, n.at.x);
        EXPECT_EQ(e->position.y, n.at.y);
        EXPECT_EQ(e->image_flags, n.flags);
        EXPECT_EQ(needle->source_var.id, n.source);
        // Requires exactly one supplier of the value. With ENG1_N1 as source the callback must be
        // null; with source 0, as for egt_1, it must be set.
        EXPECT_EQ(needle->update_cb == nullptr, n.source != 0);
        EXPECT_EQ(needle->max_degrees_per_tick, n.max_degrees_per_tick);
        EXPECT_EQ(panel_failure_action(*e), n.failure);
        // Stops here on a different count, as the loop runs to the expected size and would read
        // past the end of a shorter table.
        ASSERT_EQ(needle->nonlinearity_count, n.scale->size());
        for (size_t i = 0; i < n.scale->size(); ++i) {
            EXPECT_EQ(needle->nonlinearity[i].value, (*n.scale)[i].value) << "point " << i;
            EXPECT_EQ(needle->nonlinearity[i].pt.x, (*n.scale)[i].pt.x) << "point " << i;
            EXPECT_EQ(needle->nonlinearity[i].pt.y, (*n.scale)[i].pt.y) << "point " << i;
        }
    }
}

TEST_F(GaugeTables, TestButtonArea) {
    const size_t p = place("fuel_ptt");
    start();
    const MOUSERECT* list = host.mouse_list(host.placements[p]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].rect_flags, MOUSE_RECT_PARENT);
    // Has to hold before going on: if the list ended here, list[2] would lie beyond its end
    // marker.
    ASSERT_EQ(list[1].rect_flags, MOUSE_RECT_CHILD);
    EXPECT_EQ(list[1].relative_box.x, 0);
    EXPECT_EQ(list[1].relative_box.y, 0);
    // With its origin at 0, a width of 19 and a height of 14 make (18, 13) the last point inside.
    // The fuel quantity tests click there to start the test, and at (19, 14) to show that nothing
    // happens.
    EXPECT_EQ(list[1].relative_box.w, 19);
    EXPECT_EQ(list[1].relative_box.h, 14);
    EXPECT_EQ(list[1].cursor, CURSOR_HAND);
    EXPECT_EQ(list[1].mouse_flags, 0x20200000u);
    EXPECT_NE(list[1].mouse_function, nullptr);
    // The end marker right after the first child proves that the button has a single area.
    EXPECT_EQ(list[2].rect_flags, MOUSE_RECT_EOL);
}

TEST_F(GaugeTables, OtherGaugesHaveNoMouseAreas) {
    for (const GaugeLayout& g : gauges) {
        if (std::string(g.gauge) == "fuel_ptt") continue;
        SCOPED_TRACE(g.gauge);
        const GAUGEHDR* header = host.placements[place(g.gauge)].header;
        // A gauge without areas still needs a list: the parent entry followed directly by the end
        // marker.
        ASSERT_NE(header->mouse_rect, nullptr);
        EXPECT_EQ(header->mouse_rect[0].rect_flags, MOUSE_RECT_PARENT);
        EXPECT_EQ(header->mouse_rect[1].rect_flags, MOUSE_RECT_EOL);
    }
}

}  // namespace
