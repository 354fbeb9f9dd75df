// Drives the performance computer's control and display unit by its keys and
// reads its six lines the way a pilot does.
#pragma once

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "tests/support/panel_fixture.h"
#include "vexal/pdcs/pdcs_state.h"

namespace cdu {

// The keys by the character a key sequence names them with.
struct Key {
    char name;
    int x, y;  // centre of the key's area, gauge pixels
};
inline constexpr Key keys[] = {
    {'0', 204, 205}, {'1', 175, 119}, {'2', 204, 119}, {'3', 233, 119}, {'4', 175, 148}, {'5', 204, 148},
    {'6', 233, 148}, {'7', 175, 177}, {'8', 204, 177}, {'9', 233, 177}, {'-', 233, 205},
    {'B', 17, 157},   // blank key
    {'G', 17, 193},   // engage
    {'L', 175, 90},   // line
    {'E', 204, 90},   // edit
    {'N', 233, 90},   // enter
    {'M', 146, 177},  // mode
    {'>', 175, 205},  // page forward
    {'<', 146, 205},  // page back
    {'[', 65, 183},   // knob left
    {']', 98, 183},   // knob right
    {'X', 230, 18},   // close area
};

// Element indices of the unit.
inline constexpr uint32_t lit_face = 1, prompt = 8, knob = 9, lit_knob = 10;
inline constexpr uint32_t line_index(int line) { return static_cast<uint32_t>(8 - line); }

using Lines = std::array<std::string, 6>;

// A table row's name as a test name: letters and digits, the rest '_'.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

inline std::string show(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines) s += "[" + l + "]\n";
    return s;
}

class Unit : public fixture::PanelTest {
protected:
    vexal::PdcsState& p = vexal::pdcs_state;

    void power(bool on) { shared().bus_1_volts = shared().bus_2_volts = on ? 26 : 0; }

    // Clicks the keys named by `sequence`, one after the other, then runs a frame.
    void press(size_t unit, const std::string& sequence) {
        for (char c : sequence) {
            const Key* k = nullptr;
            for (const Key& key : keys)
                if (key.name == c) k = &key;
            ASSERT_NE(k, nullptr) << "no key " << c;
            click(unit, k->x, k->y);
        }
        run();
    }

    std::string line(size_t unit, int n) { return element(unit, line_index(n)).text(); }
    Lines lines(size_t unit) {
        Lines l;
        for (int n = 1; n <= 6; ++n) l[n - 1] = line(unit, n);
        return l;
    }
};

// The unit with the computer placed before it, so that each frame the unit
// shows what the computer wrote.
class Cdu : public Unit {
protected:
    size_t pdcs = place("pdcs");
    size_t unit = place("pdcs_cdu");

    void press(const std::string& sequence) { Unit::press(unit, sequence); }
    std::string line(int n) { return Unit::line(unit, n); }
    Lines lines() { return Unit::lines(unit); }
    // A line read on a frame on which a typed field's marker is on.
    std::string marker_on(int n) {
        p.pdcs_blink = 0;  // the computer advances it to 1 first
        run();
        return line(n);
    }

    // Power on, STANDBY -> CONFIG -> SELF TEST (the computer becomes ready),
    // start the self test: from now on digits 1 and 7 open their pages.
    void ready() {
        power(true);
        run();
        press(">>");
        press("G");
        ASSERT_EQ(p.pdcs_ready, 1);
        ASSERT_EQ(p.test_running, 1);
    }
};

}  // namespace cdu
