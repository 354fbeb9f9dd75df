// The radio pedestal on its own: the gauge placed on the main window, its
// sounds loadable, the buses and the sound setting held by the test.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "host/aircraft/aircraft.h"
#include "tests/overhead/sound_files.h"
#include "tests/support/panel_fixture.h"

namespace pedestal_test {

// A point inside one of the gauge's mouse areas.
using fixture::At;

// Chain indices of a light set's digits, rightmost first.
struct Digits {
    uint32_t first;
    uint32_t count;
};

// Test cases print as their names.
template <typename Case>
void print_name(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The decimal number that a packed-decimal value's digits read as.
inline int decimal(uint32_t packed) {
    int n = 0;
    for (int shift = 28; shift >= 0; shift -= 4) n = n * 10 + static_cast<int>((packed >> shift) & 0xF);
    return n;
}

class Pedestal : public fixture::PanelTest {
protected:
    sound_files::Folder sounds{{vexal::cabin_door_switch, vexal::stab_brake_release, vexal::acp_toggle_on,
                                vexal::acp_toggle_off, vexal::ptt, vexal::acp_selector, vexal::rotary_click,
                                vexal::comm_test}};
    size_t radio = place("radio1");

    // Starts the gauge powered and with sound, and runs its first update.
    void begin(bool powered = true, bool sound = true) {
        start();
        power(powered);
        shared().sound_enabled = sound ? 1 : 0;
        run(1);
    }
    void power(bool on) {
        shared().bus_1_volts = on ? 26 : 0;
        shared().bus_2_volts = 0;
    }
    // Clicks and lets one update look the simulator up again.
    void press_at(At a, host::MouseButton b = host::MouseButton::left) {
        click(radio, a, b);
        run(1);
    }
    bool shown(uint32_t index) { return element(radio, index).shown(); }
    int icon(uint32_t index) { return element(radio, index).icon_state(); }
    double digit(uint32_t index) { return element(radio, index).moving_value_y(); }
    // The digits of a window read left to right, as a number.
    int window(Digits d) {
        int n = 0;
        for (uint32_t k = d.count; k-- > 0;) n = n * 10 + static_cast<int>(digit(d.first + k));
        return n;
    }
    int clicks_since(int before) { return sound_files::starts(vexal::rotary_click) - before; }
    int clicks() { return sound_files::starts(vexal::rotary_click); }
};

}  // namespace pedestal_test
