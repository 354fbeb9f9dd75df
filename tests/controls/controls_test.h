// What the tests of the flight-deck controls share: the quadrant on its own
// window, its element indices, and a count of sounds started.
#pragma once

#include <string>

#include "host/sound/sound_host.h"
#include "tests/support/panel_fixture.h"
#include "vexal/frame/sounds.h"

namespace controls_test {

// Times the sound started playing since the program began.
inline int starts(vexal::Sound s) {
    int n = 0;
    for (const host::sound::SoundEvent& e : host::sound::events())
        n += e.kind == host::sound::SoundEvent::start && e.path == vexal::sounds[s].path;
    return n;
}

// Chain indices of the quadrant's elements.
enum QuadrantElement : uint32_t {
    legends_speed_brake = 1,
    legends_flap = 2,
    legends_fire_left = 3,
    legends_fire_right = 4,
    parking_brake_light = 5,
    start_lever_1 = 6,
    start_lever_2 = 7,
    trim_lamp = 8,
    left_trim = 9,
    left_trim_lit = 10,
    right_trim = 11,
    right_trim_lit = 12,
    speed_brake_handle = 13,
    flap_handle = 14,
    thrust_shaft_1 = 15,
    thrust_shaft_2 = 16,
    thrust_grip_1 = 17,
    thrust_grip_2 = 18,
    parking_brake_lever = 19,
    ovht_det_1 = 20,
    ovht_det_2 = 21,
    wheel_well = 22,
    eng_1_overheat_dim = 23,
    eng_1_overheat_bright = 24,
    fire_test_switch = 25,
    apu_det_inop_dim = 26,
    apu_det_inop_bright = 27,
    apu_bottle_dim = 28,
    apu_bottle_bright = 29,
    eng_2_overheat_dim = 30,
    eng_2_overheat_bright = 31,
    l_bottle_dim = 32,
    l_bottle_bright = 33,
    r_bottle_dim = 34,
    r_bottle_bright = 35,
    ext_test_l = 36,
    ext_test_r = 37,
    ext_test_apu = 38,
    eng_1_handle = 39,
    eng_1_handle_lit = 40,
    apu_handle = 41,
    apu_handle_lit = 42,
    eng_2_handle = 43,
    eng_2_handle_lit = 44,
    trim_cutout_switch = 45,
    trim_ap_cutout_switch = 46,
    quadrant_element_count = 47,
};

// Points inside the quadrant's mouse areas, in gauge pixels.
inline constexpr PIXPOINT close_box = {500, 40};
inline constexpr PIXPOINT parking_brake_area = {120, 430};
inline constexpr PIXPOINT start_lever_1_area = {240, 420};
inline constexpr PIXPOINT start_lever_2_area = {290, 420};
inline constexpr PIXPOINT trim_cutout_area = {426, 470};
inline constexpr PIXPOINT trim_ap_cutout_area = {447, 470};
inline constexpr PIXPOINT horn_cutout_area = {350, 390};
inline constexpr PIXPOINT ovht_det_1_area = {80, 520};
inline constexpr PIXPOINT ovht_det_2_area = {350, 520};
inline constexpr PIXPOINT test_ovht_area = {70, 600};
inline constexpr PIXPOINT test_fire_area = {95, 600};
inline constexpr PIXPOINT ext_test_area = {465, 555};

// The fire handles: their areas, their elements and the fields they drive.
struct HandleCase {
    const char* name;
    PIXPOINT pull;
    PIXPOINT left;
    PIXPOINT right;
    uint32_t icon;
    uint32_t lit_icon;
    uint8_t vexal::SharedState::*handle;
    uint16_t vexal::SharedState::*timer;
};

inline constexpr HandleCase handle_cases[] = {
    {"engine 1", {150, 560}, {130, 600}, {170, 600}, eng_1_handle, eng_1_handle_lit, &vexal::SharedState::fire_handle_1,
     &vexal::SharedState::fire_timer_1},
    {"APU", {284, 560}, {265, 600}, {303, 600}, apu_handle, apu_handle_lit, &vexal::SharedState::fire_handle_apu,
     &vexal::SharedState::fire_timer_apu},
    {"engine 2", {410, 560}, {390, 600}, {428, 600}, eng_2_handle, eng_2_handle_lit, &vexal::SharedState::fire_handle_2,
     &vexal::SharedState::fire_timer_2},
};

// The quadrant placed on window "3", the window its close box toggles.
class Quadrant : public fixture::PanelTest {
protected:
    Quadrant() {
        quadrant_window = add_window("3", true);
        quadrant = place("throttles", quadrant_window);
    }

    void click_at(PIXPOINT p) { click(quadrant, p.x, p.y); }
    fixture::ElementView at(uint32_t index) { return element(quadrant, index); }

    size_t quadrant_window = 0;
    size_t quadrant = 0;
};

}  // namespace controls_test
