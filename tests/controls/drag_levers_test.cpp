#include <cstdint>
#include <vector>

#include "tests/controls/controls_test.h"

namespace {

using namespace controls_test;

// The drawn heights of the drag gauges' backgrounds.
constexpr PIXPOINT thrust_size = {223, 368};
constexpr PIXPOINT speed_brake_size = {68, 228};
constexpr PIXPOINT flap_size = {52, 327};

class DragLevers : public Quadrant {
protected:
    DragLevers() {
        host.set_bitmap_size("Vexal", 12379, thrust_size);
        host.set_bitmap_size("Vexal", 12380, speed_brake_size);
        host.set_bitmap_size("Vexal", 12381, flap_size);
        thrust = place("throttles2", quadrant_window);
        speed_brake = place("throttles3", quadrant_window);
        flaps = place("throttles4", quadrant_window);
    }

    // Calls a drag handler the way the platform does, with any point, even
    // one the host's mouse engine would clamp into the area.
    void drag_handler(size_t placement, int area, int32_t y) {
        const MOUSERECT& rect = host.placements[placement].header->mouse_rect[1 + area];
        ASSERT_NE(rect.mouse_function, nullptr);
        PIXPOINT p = {rect.relative_box.w / 2, y};
        rect.mouse_function(&p, MOUSE_LEFTDRAG);
    }

    // Values of the key events sent since `from`.
    std::vector<uint32_t> values(uint32_t event, size_t from) const {
        std::vector<uint32_t> out;
        for (size_t i = from; i < host.events.size(); ++i)
            if (host.events[i].event == event) out.push_back(host.events[i].value);
        return out;
    }

    size_t thrust = 0, speed_brake = 0, flaps = 0;
};

// The three areas of the thrust gauge, left to right.
enum ThrustArea { lever_1_area, both_area, lever_2_area };

TEST_F(DragLevers, ThrustMappingTable) {
    struct Case {
        int32_t y;
        uint32_t value;
    } cases[] = {
        {0, 16384},    // top: full thrust
        {368, 0},      // bottom: idle
        {184, 5461},   // halfway down: steepest near the bottom
        {367, 22},     // the area's last pixel row
        {92, 9830},    // a quarter down: 276 x 16384 / 460
        {-10, 16384},  // above the area counts as the top
        {-400, 16384}, // far above: without the clamp this would be idle
        {-368, 16384}, // where the formula divides by zero
        {500, 0},      // below counts as the bottom
    };
    start();
    run();
    for (const Case& c : cases) {
        const size_t mark = events_mark();
        drag_handler(thrust, both_area, c.y);
        EXPECT_EQ(values(KEY_THROTTLE1_SET, mark), std::vector<uint32_t>{c.value}) << "y " << c.y;
        EXPECT_EQ(values(KEY_THROTTLE2_SET, mark), std::vector<uint32_t>{c.value}) << "y " << c.y;
    }
}

TEST_F(DragLevers, EachThrustAreaCommandsItsLevers) {
    struct Case {
        ThrustArea area;
        int lever_1, lever_2;  // events sent
    } cases[] = {{lever_1_area, 1, 0}, {both_area, 1, 1}, {lever_2_area, 0, 1}};
    start();
    run();
    for (const Case& c : cases) {
        const size_t mark = events_mark();
        drag_handler(thrust, c.area, 0);
        EXPECT_EQ(count_sent(KEY_THROTTLE1_SET, mark), c.lever_1) << c.area;
        EXPECT_EQ(count_sent(KEY_THROTTLE2_SET, mark), c.lever_2) << c.area;
        EXPECT_EQ(host.events.size() - mark, static_cast<size_t>(c.lever_1 + c.lever_2));
    }
}

TEST_F(DragLevers, SpeedBrakeAndFlapMappingTable) {
    struct Point {
        int32_t y;
        uint32_t value;
    };
    struct Gauge {
        const char* name;
        size_t placement;
        uint32_t event;
        std::vector<Point> points;
    } gauges[] = {
        {"speed brake", speed_brake, KEY_SPOILERS_SET,
         {
             {0, 0},        // top: stowed (16383 - 16384 = -1, sent as 0)
             {228, 16383},  // bottom: fully out
             {114, 10921},  // halfway: 16383 - 5461.33
             {-5, 0},       // above the area counts as the top
             {-400, 0},     // far above: without the clamp this would be fully out
             {300, 16383},  // below counts as the bottom
         }},
        {"flaps", flaps, KEY_FLAPS_SET,
         {
             {0, 0},          // flaps up
             {327, 16383},    // full flap
             {163, 10899},    // 16383 - 164 x 16384 / 490
             {-1, 0},
             {-327, 0},       // where the formula divides by zero
             {-1000, 0},      // without the clamp: full flap
             {400, 16383},
         }},
    };
    start();
    run();
    for (const Gauge& g : gauges)
        for (const Point& p : g.points) {
            const size_t mark = events_mark();
            drag_handler(g.placement, 0, p.y);
            EXPECT_EQ(values(g.event, mark), std::vector<uint32_t>{p.value}) << g.name << " y " << p.y;
            EXPECT_EQ(host.events.size() - mark, 1u) << g.name;
        }
}

TEST_F(DragLevers, NothingIsSentBeforeTheFirstDraw) {
    start();
    for (size_t p : {thrust, speed_brake, flaps}) drag_handler(p, 0, 100);
    drag_handler(thrust, both_area, 0);
    EXPECT_TRUE(host.events.empty());
    run();
    drag_handler(speed_brake, 0, 100);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET), 1);
}

TEST_F(DragLevers, NothingIsSentForABackgroundWithoutHeight) {
    host.set_bitmap_size("Vexal", 12380, {68, 0});
    start();
    run();
    drag_handler(speed_brake, 0, 100);
    EXPECT_EQ(count_sent(KEY_SPOILERS_SET), 0);
}

TEST_F(DragLevers, TheMouseDragsBothThrustLeversToTheTop) {
    start();
    run();
    press(thrust, 110, 300);  // the middle area
    move(110, 150);
    move(110, -40);           // past the top: the gauge takes it as the top
    release();
    EXPECT_EQ(values(KEY_THROTTLE1_SET, 0).back(), 16384u);
    EXPECT_EQ(values(KEY_THROTTLE2_SET, 0).back(), 16384u);
    EXPECT_EQ(count_sent(KEY_THROTTLE1_SET), 3) << "the press and every move";
    run();
    EXPECT_EQ(var(THROTTLE1_LEVER), 16384);
    EXPECT_EQ(var(THROTTLE2_LEVER), 16384);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), 16384 * -0.012) << "top of its travel";
    EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), 16384 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_grip_1).slider_offset_y(), 16384 * -0.017);
    EXPECT_DOUBLE_EQ(at(thrust_grip_2).slider_offset_y(), 16384 * -0.017);
}

TEST_F(DragLevers, TheMouseDragsTheThrustLeversToIdlePastTheBottom) {
    start();
    run();
    press(thrust, 110, 100);
    move(110, 367);           // the area's last row: just above idle
    EXPECT_EQ(values(KEY_THROTTLE1_SET, 0).back(), 22u);
    move(110, 368 + 40);      // past the bottom, button still held
    release();
    EXPECT_EQ(values(KEY_THROTTLE1_SET, 0).back(), 0u) << "idle";
    EXPECT_EQ(values(KEY_THROTTLE2_SET, 0).back(), 0u);
}

TEST_F(DragLevers, TheMouseMovesOneThrustLeverAlone) {
    start();
    run();
    press(thrust, 180, 184);  // lever 2, halfway
    release();
    run();
    EXPECT_EQ(var(THROTTLE1_LEVER), 0);
    EXPECT_EQ(var(THROTTLE2_LEVER), 5461);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_2).slider_offset_y(), 5461 * -0.012);
    EXPECT_DOUBLE_EQ(at(thrust_shaft_1).slider_offset_y(), 0);
}

TEST_F(DragLevers, SpeedBrakeSurfacesFollowTheHandleAtTheirRate) {
    start();
    run();
    press(speed_brake, 30, 100);
    move(30, 400);  // past the bottom of the area: the gauge takes it as the bottom
    release();
    const double handle = var(SPOILERS_HANDLE_POSITION);
    EXPECT_EQ(handle, 16383) << "fully out: the drag is not cut at the area's last row";
    run();
    EXPECT_GT(var(SPOILERS_LEFT_POSITION), 0);
    EXPECT_LT(var(SPOILERS_LEFT_POSITION), handle / 4) << "the surfaces lag the handle";
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), var(SPOILERS_RIGHT_POSITION));
    run(36);
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), handle) << "fully out within two seconds";
    EXPECT_EQ(var(SPOILERS_RIGHT_POSITION), handle);
    EXPECT_DOUBLE_EQ(at(speed_brake_handle).slider_offset_y(), handle * 0.0105);
    press(speed_brake, 30, 0);
    release();
    EXPECT_EQ(var(SPOILERS_HANDLE_POSITION), 0);
    run(37);
    EXPECT_EQ(var(SPOILERS_LEFT_POSITION), 0);
    EXPECT_EQ(var(SPOILERS_RIGHT_POSITION), 0);
}

TEST_F(DragLevers, FlapsLagTheirHandle) {
    start();
    run();
    press(flaps, 20, 0);
    move(20, 400);  // to the bottom row
    release();
    const double handle = var(FLAPS_HANDLE_POSITION);
    EXPECT_GT(handle, 16300);
    run();
    EXPECT_GT(var(FLAPS_POSITION), 0);
    EXPECT_LT(var(FLAPS_POSITION), handle) << "FLAPS_POSITION lags FLAPS_HANDLE_POSITION";
    EXPECT_DOUBLE_EQ(at(flap_handle).slider_offset_y(), handle * 0.015);
}

// Each drag gauge: one invisible background, and its drag areas with the
// hand cursor and the left-drag flag alone.
TEST_F(DragLevers, ElementAndMouseTables) {
    struct Gauge {
        const char* name;
        size_t placement;
        uint32_t bitmap;
        std::vector<PIXBOX> areas;
    } gauges[] = {
        {"throttles2", thrust, 12379, {{0, 0, 97, 368}, {97, 0, 29, 368}, {126, 0, 97, 368}}},
        {"throttles3", speed_brake, 12380, {{0, 0, 68, 228}}},
        {"throttles4", flaps, 12381, {{0, 0, 52, 327}}},
    };
    for (const Gauge& g : gauges) {
        const ELEMENT_HEADER* background = element(g.placement, 0).element;
        ASSERT_NE(background, nullptr) << g.name;
        EXPECT_EQ(background->element_type, ELEMENT_TYPE_STATIC_IMAGE) << g.name;
        EXPECT_EQ(background->resource_id, g.bitmap) << g.name;
        EXPECT_EQ(background->image_flags, IMAGE_USE_TRANSPARENCY) << g.name;
        EXPECT_FALSE(element(g.placement, 1).exists()) << g.name;
        const MOUSERECT* m = host.placements[g.placement].header->mouse_rect;
        ASSERT_EQ(m[0].rect_flags, MOUSE_RECT_PARENT) << g.name;
        for (size_t i = 0; i < g.areas.size(); ++i) {
            const MOUSERECT& a = m[1 + i];
            ASSERT_EQ(a.rect_flags, MOUSE_RECT_CHILD) << g.name << " area " << i;
            EXPECT_EQ(a.relative_box.x, g.areas[i].x) << g.name << " area " << i;
            EXPECT_EQ(a.relative_box.y, g.areas[i].y) << g.name << " area " << i;
            EXPECT_EQ(a.relative_box.w, g.areas[i].w) << g.name << " area " << i;
            EXPECT_EQ(a.relative_box.h, g.areas[i].h) << g.name << " area " << i;
            EXPECT_EQ(a.cursor, CURSOR_HAND) << g.name << " area " << i;
            EXPECT_EQ(a.mouse_flags, MOUSE_LEFTDRAG) << g.name << " area " << i;
        }
        EXPECT_EQ(m[1 + g.areas.size()].rect_flags, MOUSE_RECT_EOL) << g.name;
    }
}

}  // namespace
