// Drives gauges the way the simulator does: place them, set variables, run
// frames, use the mouse, then look at what a pilot would see and hear.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/runtime/elements.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/module.h"
#include "vexal/frame/shared_state.h"

namespace fixture {

// A point on a gauge, in the gauge's pixels: where a test clicks.
struct At {
    int x, y;
};

// What one element of a placed gauge shows.
struct ElementView {
    ELEMENT_HEADER* element = nullptr;
    const host::DrawItem* drawn_item = nullptr;  // null when the last frame did not draw it
    const host::DrawList* drawn_list = nullptr;  // the gauge's last draw list

    bool exists() const { return element != nullptr; }
    bool hidden() const { return element && (element->image_flags & IMAGE_HIDDEN); }
    bool shown() const { return element && !hidden(); }
    bool drawn() const { return drawn_item != nullptr; }
    double needle_value() const;
    double needle_angle() const;
    int icon_state() const;
    uint32_t drawn_bitmap() const { return drawn_item ? drawn_item->bitmap : 0; }
    double moving_value_x() const;
    double moving_value_y() const;
    double moving_fraction_x() const;
    double moving_fraction_y() const;
    double slider_offset_x() const { return drawn_item ? drawn_item->offset_x : 0; }
    double slider_offset_y() const { return drawn_item ? drawn_item->offset_y : 0; }
    std::string text() const { return drawn_item ? std::string(drawn_list->text_of(*drawn_item)) : ""; }
};

class PanelTest : public ::testing::Test {
protected:
    PanelTest();

    host::Host host{host::read_art_sizes};
    size_t main_window = 0;

    // Places a gauge of the main module (or of `module`) on a window and returns the placement.
    size_t place(const std::string& gauge, size_t window = 0, const std::string& module = "Vexal");
    size_t add_window(const std::string& ident, bool open = true);
    void attach(const std::string& name, GAUGESLINKAGE* linkage, GAUGESIMPORT_ENTRY* imports);

    void start() { host.start(); }
    void run(uint64_t frames = 1) { host.run_frames(frames); }

    void set(uint32_t token, double value) { host.aircraft.set(token, value); }
    // Keeps a variable at a value whatever the aircraft model or an event does.
    void hold(uint32_t token, double value) { host.aircraft.hold(token, value); }
    void release(uint32_t token) { host.aircraft.release(token); }
    double var(uint32_t token) const { return host.aircraft.get(token); }

    void click(size_t placement, int x, int y, host::MouseButton b = host::MouseButton::left) { host.click(placement, {x, y}, b); }
    void press(size_t placement, int x, int y, host::MouseButton b = host::MouseButton::left) { host.mouse_press(placement, {x, y}, b); }
    void click(size_t placement, At a, host::MouseButton b = host::MouseButton::left) { click(placement, a.x, a.y, b); }
    void press(size_t placement, At a, host::MouseButton b = host::MouseButton::left) { press(placement, a.x, a.y, b); }
    void move(int x, int y) { host.mouse_move({x, y}); }
    void release() { host.mouse_release(); }

    ElementView element(size_t placement, uint32_t index);

    // Key events sent since `from` (an index into host.events; 0: since load).
    size_t events_mark() const { return host.events.size(); }
    int count_sent(uint32_t event, size_t from = 0) const;
    bool sent(uint32_t event, uint32_t value, size_t from = 0) const;

    vexal::SharedState& shared() { return vexal::shared; }
};

}  // namespace fixture
