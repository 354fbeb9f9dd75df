/*
 * Clicks the small gauges that open and close panel windows, and checks the event sent, the
 * window's state, the image and the click area. A click sends an event, and the host finds the
 * window by its ident and flips its open state; windows 1 to 7 must exist already, while ATC and
 * MAP are made by the host on first use. toggle_cases holds the expected values, and events_mark()
 * separates the events of one step from earlier ones.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/controls/controls_test.h"
#include "tests/fixtures/fixture_gauges.h"

namespace {

using namespace controls_test;

struct ToggleCase {
    const char* gauge;
    uint32_t bitmap;
    uint32_t flags;
    uint32_t event;
    const char* window;  // ident of the window it toggles
};

// Two gauges share KEY_PANEL_6 and window 6: both send the same event, but the close spot has its
// own bitmap and is drawn with transparency.
constexpr ToggleCase toggle_cases[] = {
    {"toggle_radio", 4313, IMAGE_USE_LUMINOUS, KEY_PANEL_1, "1"},
    {"toggle_gps", 4309, IMAGE_USE_LUMINOUS, KEY_PANEL_2, "2"},
    {"toggle_throttles", 4314, IMAGE_USE_LUMINOUS, KEY_PANEL_3, "3"},
    {"toggle_lights", 4311, IMAGE_USE_LUMINOUS, KEY_PANEL_4, "4"},
    {"toggle_clock", 4316, IMAGE_USE_LUMINOUS, KEY_PANEL_5, "5"},
    {"toggle_overhead1", 4310, IMAGE_USE_LUMINOUS, KEY_PANEL_6, "6"},
    {"toggle_overhead1_close", 4315, IMAGE_USE_TRANSPARENCY, KEY_PANEL_6, "6"},
    {"toggle_radio2", 4313, IMAGE_USE_LUMINOUS, KEY_PANEL_7, "7"},
    {"toggle_atc", 4308, IMAGE_USE_LUMINOUS, KEY_TOGGLE_ATC_WINDOW, "ATC"},
    {"toggle_map", 4312, IMAGE_USE_LUMINOUS, KEY_TOGGLE_MAP_WINDOW, "MAP"},
};

class WindowToggles : public fixture::PanelTest {
protected:
    WindowToggles() {
        // ATC and MAP are left out so that the tests can see the host make them.
        for (const char* ident : {"1", "2", "3", "4", "5", "6", "7"}) add_window(ident, false);
    }

    bool is_open(const std::string& ident) {
        const host::Window* w = host.find_window(ident);
        // A window that does not exist counts as closed, so the same check covers ATC and MAP
        // before their first click.
        return w && w->open;
    }
};

TEST_F(WindowToggles, EachToggleOpensAndClosesItsWindow) {
    for (const ToggleCase& c : toggle_cases) {
        const size_t toggle = place(c.gauge);
        start();
        const size_t mark = events_mark();
        ASSERT_FALSE(is_open(c.window)) << c.gauge;
        click(toggle, 9, 9);
        EXPECT_EQ(count_sent(c.event, mark), 1) << c.gauge;
        EXPECT_TRUE(sent(c.event, 0, mark)) << c.gauge;
        EXPECT_TRUE(is_open(c.window)) << c.gauge;
        run();
        // A corner of the area, where the first click used its centre. It also closes the window
        // again, which a later case needs if it shares the window, as the two for window 6 do.
        click(toggle, 0, 18);
        EXPECT_FALSE(is_open(c.window)) << c.gauge;
        EXPECT_EQ(host.events.size() - mark, 2u) << c.gauge << " sends nothing else";
    }
}

TEST_F(WindowToggles, EachToggleIsOneImageAndOneArea) {
    // Placed in table order before anything else, so the index of a case is also the index of its
    // placement below.
    for (const ToggleCase& c : toggle_cases) place(c.gauge);
    start();
    run();
    for (size_t i = 0; i < std::size(toggle_cases); ++i) {
        const ToggleCase& c = toggle_cases[i];
        const fixture::ElementView icon = element(i, 0);
        EXPECT_TRUE(icon.drawn()) << c.gauge;
        EXPECT_EQ(icon.drawn_bitmap(), c.bitmap) << c.gauge;
        EXPECT_EQ(icon.element->image_flags, c.flags) << c.gauge;
        EXPECT_EQ(icon.element->position.x, 0);
        EXPECT_FALSE(element(i, 1).exists()) << c.gauge;
        EXPECT_EQ(host.placements[i].header->gauge_callback, nullptr) << c.gauge << " has no callback";
    }
}

TEST_F(WindowToggles, TheAreaCoversNineteenPixelsSquare) {
    const size_t toggle = place("toggle_overhead1_close");
    start();
    // The area runs from 0 to 18 both ways: 19 in x, in y or in both misses, and 18, 18 still
    // hits.
    for (PIXPOINT p : {PIXPOINT{19, 5}, PIXPOINT{5, 19}, PIXPOINT{19, 19}}) click(toggle, p.x, p.y);
    EXPECT_TRUE(host.events.empty()) << "outside the 19 x 19 area";
    click(toggle, 18, 18);
    EXPECT_EQ(count_sent(KEY_PANEL_6), 1);
    EXPECT_TRUE(is_open("6"));
}

TEST_F(WindowToggles, TheOverheadCloseSpotClosesTheWindowItsToggleOpened) {
    const size_t toggle = place("toggle_overhead1");
    // place() takes a window index here; subtracting data() turns the pointer from find_window()
    // into one, which relies on the constructor having added window 6.
    const size_t close_spot = place("toggle_overhead1_close", host.find_window("6") - host.windows.data());
    start();
    click(toggle, 9, 9);
    ASSERT_TRUE(is_open("6"));
    click(close_spot, 9, 9);
    EXPECT_FALSE(is_open("6"));
}

TEST_F(WindowToggles, TheQuadrantCloseBoxClosesTheWindowItsToggleOpened) {
    const size_t toggle = place("toggle_throttles");
    const size_t quadrant = place("throttles", host.find_window("3") - host.windows.data());
    start();
    click(toggle, 9, 9);
    ASSERT_TRUE(is_open("3"));
    run();
    EXPECT_FALSE(host.placements[quadrant].draw.empty()) << "the open window draws the quadrant";
    click(quadrant, close_box.x, close_box.y);
    EXPECT_FALSE(is_open("3"));
    // The close box and the toggle act on the same open state, so a single click is enough to open
    // the window again.
    click(toggle, 9, 9);
    EXPECT_TRUE(is_open("3"));
}

TEST_F(WindowToggles, TheHostMakesItsAtcAndMapWindowsWhenFirstToggled) {
    const size_t atc = place("toggle_atc");
    const size_t map = place("toggle_map");
    start();
    ASSERT_EQ(host.find_window("ATC"), nullptr);
    click(atc, 9, 9);
    ASSERT_NE(host.find_window("ATC"), nullptr);
    EXPECT_TRUE(is_open("ATC"));
    EXPECT_TRUE(host.find_window("ATC")->placements.empty()) << "the window holds nothing";
    EXPECT_EQ(host.find_window("MAP"), nullptr) << "only the toggled window is made";
    click(map, 9, 9);
    EXPECT_TRUE(is_open("MAP"));
    EXPECT_TRUE(is_open("ATC"));
    // Counted once both windows exist, so an equal count after the closing clicks shows that they
    // were reused.
    const size_t windows = host.windows.size();
    click(atc, 9, 9);
    click(map, 9, 9);
    EXPECT_FALSE(is_open("ATC"));
    EXPECT_FALSE(is_open("MAP"));
    EXPECT_EQ(host.windows.size(), windows) << "made once";
}

TEST_F(WindowToggles, AnAtcWindowOfThePanelConfigurationIsUsedAsItIs) {
    const size_t own = add_window("ATC", true);
    const size_t atc = place("toggle_atc");
    start();
    const size_t windows = host.windows.size();
    click(atc, 9, 9);
    // The window starts open, so the first click closes it.
    EXPECT_FALSE(host.windows[own].open);
    EXPECT_EQ(host.windows.size(), windows);
}

TEST_F(WindowToggles, PanelWindowsAreNeverMadeByTheirEvents) {
    host.windows.clear();
    // clear() has removed the main window as well, so main_window is set again before a gauge is
    // placed.
    main_window = add_window("MAIN_PANEL", true);
    const size_t toggle = place("toggle_clock");
    start();
    click(toggle, 9, 9);
    EXPECT_EQ(count_sent(KEY_PANEL_5), 1);
    EXPECT_EQ(host.find_window("5"), nullptr);
    EXPECT_EQ(host.windows.size(), 1u);
}

TEST_F(WindowToggles, OpeningConnectsTheWindowsGaugesAndClosingIsBroadcast) {
    host.load_module(FIXTURE_GAUGES_PATH);
    const size_t radio_window = host.find_window("1") - host.windows.data();
    // One service gauge sits in the window to be opened and one in the main window: opening
    // reaches the first alone, closing reaches both.
    host.place("fixture_gauges", "services", radio_window);
    host.place("fixture_gauges", "services", main_window);
    const size_t radio = place("toggle_radio");
    const size_t atc = place("toggle_atc");
    start();
    auto services = [this](size_t from) {
        std::vector<uint32_t> out;
        for (size_t i = from; i < host.events.size(); ++i)
            if (host.events[i].event == fixture_gauges::event_service) out.push_back(host.events[i].value);
        return out;
    };
    const std::vector<uint32_t> connect = {PANEL_SERVICE_CONNECT_TO_WINDOW};
    const std::vector<uint32_t> close_broadcast = {PANEL_SERVICE_PANEL_CLOSE, PANEL_SERVICE_PANEL_CLOSE};
    size_t mark = events_mark();
    click(radio, 9, 9);
    EXPECT_EQ(services(mark), connect) << "the radio window's gauge connects";
    mark = events_mark();
    click(radio, 9, 9);
    EXPECT_EQ(services(mark), close_broadcast) << "every gauge hears a window close";
    mark = events_mark();
    click(atc, 9, 9);
    EXPECT_TRUE(services(mark).empty()) << "the ATC window holds no gauge to connect";
    mark = events_mark();
    click(atc, 9, 9);
    // Closing the empty ATC window still tells both gauges, as the broadcast does not depend on
    // where they sit.
    EXPECT_EQ(services(mark), close_broadcast);
}

}  // namespace
