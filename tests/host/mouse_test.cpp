/*
 * Drives the host's mouse handling with presses, moves, releases and frames, and reads the outcome
 * from the host's event log, where the fixture gauge reports the flags and point of each callback.
 * One window and one gauge serve every test on the fixture, and the areas lie side by side along
 * x, so the x of a click picks the area. The log only grows, so a test that clicks repeatedly
 * marks its length first. The last test calls the hit test directly on a hand-built list.
 */
#include <gtest/gtest.h>

#include "host/runtime/mouse.h"
#include "tests/host/host_test_support.h"

namespace {

using namespace fixture_gauges;
using fixture::FixtureModuleTest;

// The base constructor has already opened the window and loaded the module when this one runs; the
// gauge must be placed before host.start() so that it takes part in the start.
class MouseEngine : public FixtureModuleTest {
protected:
    MouseEngine() {
        gauge = place("mouse");
        host.start();
    }
    size_t gauge = 0;
};

TEST_F(MouseEngine, LeftClickCallsTheFirstAreaWithItsFlagsAndPoint) {
    host.click(gauge, {5, 7});
    EXPECT_EQ(reports(event_click_flags), std::vector<uint32_t>{MOUSE_LEFTSINGLE});
    EXPECT_EQ(reports(event_click_point), std::vector<uint32_t>{point(5, 7)});
    EXPECT_TRUE(reports(event_repeat_flags).empty()) << "the overlapping later area must not be called";
}

// The area starts at x = 20, so a click at 27 is reported as 7; y stays 13 because the area starts
// at the top.
TEST_F(MouseEngine, PointIsRelativeToTheArea) {
    host.click(gauge, {27, 13});
    EXPECT_EQ(reports(event_repeat_point), std::vector<uint32_t>{point(7, 13)});
}

// The whole log must be empty: a button outside the area's flags causes neither a callback nor an
// event.
TEST_F(MouseEngine, AreaIgnoresButtonsItDoesNotTake) {
    host.click(gauge, {5, 5}, host::MouseButton::right);
    EXPECT_TRUE(host.events.empty());
}

// Left and top edges belong to an area, right and bottom edges do not: with a 20 pixel area, 19
// hits and 20 misses.
TEST_F(MouseEngine, MissesAndEdgesTable) {
    struct Case {
        PIXPOINT at;
        bool hit;
    } cases[] = {{{0, 0}, true}, {{19, 19}, true}, {{20, 19}, false /* next area, repeat */}, {{5, 20}, false}, {{-1, 5}, false}, {{300, 300}, false}};
    for (const Case& c : cases) {
        // Limits the count to this click, since reports from earlier cases are still in the log.
        const size_t mark = host.events.size();
        host.click(gauge, c.at);
        EXPECT_EQ(reports(event_click_flags, mark).size(), c.hit ? 1u : 0u) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MouseEngine, RightClickCarriesTheRightFlagWord) {
    host.click(gauge, {25, 5}, host::MouseButton::right);
    EXPECT_EQ(reports(event_repeat_flags), std::vector<uint32_t>{MOUSE_RIGHTSINGLE});
}

// The press gives one call and each of the three held frames another, 4 in all. The two frames
// after the release add none.
TEST_F(MouseEngine, HeldAreaRepeatsEveryFrameWithThePressFlags) {
    host.mouse_press(gauge, {25, 5});
    host.run_frames(3);
    host.mouse_release();
    host.run_frames(2);
    EXPECT_EQ(reports(event_repeat_flags), std::vector<uint32_t>(4, MOUSE_LEFTSINGLE));
}

TEST_F(MouseEngine, AreaWithoutRepeatIsCalledOnceWhileHeld) {
    host.mouse_press(gauge, {5, 5});
    host.run_frames(3);
    host.mouse_release();
    EXPECT_EQ(reports(event_click_flags).size(), 1u);
}

// A drag keeps its area until the release, so points are not clipped and can turn negative: (30,
// -5) less the origin (40, 0) is (-10, -5). The helper masks y to 16 bits because a negative y
// would otherwise set every bit of the half that holds x. One press and three moves make four
// reports; the move after the release makes none.
TEST_F(MouseEngine, DragDeliversPressAndEveryMoveEvenPastTheArea) {
    // The fixture reports x in the high half and y, cut to 16 bits, in the low half.
    auto signed_point = [](int x, int y) { return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xFFFF); };
    host.mouse_press(gauge, {45, 10});
    host.mouse_move({50, 60});
    host.mouse_move({90, 150});  // past the area's right and bottom edges: delivered as it is
    host.mouse_move({30, -5});   // past its left and top edges
    host.mouse_release();
    host.mouse_move({45, 30});   // no longer held
    EXPECT_EQ(reports(event_drag_flags), std::vector<uint32_t>(4, MOUSE_LEFTDRAG));
    EXPECT_EQ(reports(event_drag_point), (std::vector<uint32_t>{point(5, 10), point(10, 60), point(50, 150),
                                                                signed_point(-10, -5)}));
}

// This area sends an event instead of calling the gauge. The host also acts on that event itself,
// which is why the window that was added closed ends up open.
TEST_F(MouseEngine, EventAreaSendsItsEventWithValueZero) {
    const size_t pedestal = host.add_window("1", 100, 100, false);
    host.click(gauge, {65, 5});
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].event, event_area_event);
    EXPECT_EQ(host.events[0].value, 0u);
    EXPECT_TRUE(host.windows[pedestal].open) << "KEY_PANEL_1 toggles the window with ident 1";
}

// One event comes from the press and two from the held frames, 3 in all; the frame after the
// release sends nothing.
TEST_F(MouseEngine, EventAreaWithRepeatSendsEveryFrameWhileHeld) {
    host.mouse_press(gauge, {85, 5});
    host.run_frames(2);
    host.mouse_release();
    host.run_frame();
    int sent = 0;
    for (const host::SentEvent& e : host.events) sent += e.event == event_area_repeat_event;
    EXPECT_EQ(sent, 3);
}

TEST_F(MouseEngine, ClosedWindowTakesNoClicks) {
    host.set_window_open(window, false);
    host.click(gauge, {5, 5});
    EXPECT_TRUE(host.events.empty());
}

// The press yields a drag report and no click report, so the position in the list decides, not the
// kind of area.
TEST_F(MouseEngine, TheFirstListedAreaWinsWhateverItsKind) {
    host.mouse_press(gauge, {area_drag_before_click.x + 5, 5});
    host.mouse_release();
    EXPECT_EQ(reports(event_drag_flags), (std::vector<uint32_t>{MOUSE_LEFTDRAG}));
    EXPECT_TRUE(reports(event_click_flags).empty());
}

// Three reports come from the press and two frames. Closing the window ends the hold for good:
// reopening it with the button still down must not resume the calls, so the count stays 3.
TEST_F(MouseEngine, AHeldRepeatStopsWhenItsWindowCloses) {
    host.mouse_press(gauge, {area_repeat.x + 5, 5});
    host.run_frames(2);
    ASSERT_EQ(reports(event_repeat_flags).size(), 3u);
    host.set_window_open(window, false);
    host.run_frames(3);
    host.set_window_open(window, true);
    host.run_frames(2);
    host.mouse_release();
    EXPECT_EQ(reports(event_repeat_flags).size(), 3u);
}

// Point (30, 30) lies inside the first child's own 50 by 50 rectangle but outside its 10 by 10
// parent, so that child is passed over and the one after the end of the parent is found. A button
// that no area takes and a null list both give null.
TEST(MouseHitTest, ParentOfNonZeroSizeBoundsItsChildren) {
    MOUSERECT list[] = {
        {MOUSE_RECT_PARENT, {0, 0, 10, 10}, CURSOR_NONE, 0, 0, 0, nullptr, nullptr},
        {MOUSE_RECT_CHILD, {0, 0, 50, 50}, CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 1, nullptr, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr, nullptr},
        {MOUSE_RECT_CHILD, {0, 0, 50, 50}, CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 2, nullptr, nullptr},
        {MOUSE_RECT_EOL, {0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr, nullptr},
    };
    EXPECT_EQ(host::find_mouse_area(list, {5, 5}, MOUSE_LEFTSINGLE)->event_id, 1u);
    EXPECT_EQ(host::find_mouse_area(list, {30, 30}, MOUSE_LEFTSINGLE)->event_id, 2u);
    EXPECT_EQ(host::find_mouse_area(list, {30, 30}, MOUSE_RIGHTSINGLE), nullptr);
    EXPECT_EQ(host::find_mouse_area(nullptr, {0, 0}, MOUSE_LEFTSINGLE), nullptr);
}

}  // namespace
