// Four thumbwheels of digits that the crew turns as a note. The systems
// model sets them to random digits on its first frame.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// The wheels' digits from left to right.
uint8_t* const wheel_digits[] = {&shared.memory_random_3, &shared.memory_random_2, &shared.memory_random_1,
                                 &shared.memory_random_0};

template <int W>
double SIM_CALL wheel_value(ELEMENT_MOVING_IMAGE*);
template <int W>
int32_t SIM_CALL wheel_down(PIXPOINT*, uint32_t);
template <int W>
int32_t SIM_CALL wheel_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT;

constexpr uint32_t unlit_strip = 20625, lit_strip = 20627;
constexpr uint8_t digit_last = 9;

// A wheel's strip rolls sideways in its window over the digits 0..9.
constexpr ELEMENT_MOVING_IMAGE wheel(uint32_t strip, int32_t x, uint32_t flags, MOVING_IMAGE_UPDATE_CALLBACK value) {
    ELEMENT_MOVING_IMAGE m{};
    m.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, {x, 0}, flags);
    m.x.update_cb = value;
    m.x.min_value = 0;
    m.x.max_value = digit_last;
    m.x.active = 1;
    return m;
}

// The transparent background.
ELEMENT_STATIC_IMAGE background = static_image(20624, {0, 0}, T);
// From left to right: memory_random_3, _2, _1, _0; each unlit wheel followed by its lit one.
ELEMENT_MOVING_IMAGE wheels[] = {
    wheel(unlit_strip, 29, E, wheel_value<0>),  wheel(lit_strip, 29, T | E | B, wheel_value<0>),
    wheel(unlit_strip, 89, E, wheel_value<1>),  wheel(lit_strip, 89, T | E | B, wheel_value<1>),
    wheel(unlit_strip, 151, E, wheel_value<2>), wheel(lit_strip, 151, T | E | B, wheel_value<2>),
    wheel(unlit_strip, 211, E, wheel_value<3>), wheel(lit_strip, 211, T | E | B, wheel_value<3>),
};

ElementChain chain{
    background,  // 0
    wheels,   // 1-8
};

constexpr uint32_t first_wheel_index = 1, wheel_count = 4;

// ---------------------------------------------------------------- mouse

constexpr int32_t area_y = 24, area_w = 28, area_h = 30;

constexpr MOUSERECT down_area(int32_t x, MOUSE_FUNCTION f) {
    return mouse_area({x, area_y, area_w, area_h}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, f);
}
constexpr MOUSERECT up_area(int32_t x, MOUSE_FUNCTION f) {
    return mouse_area({x, area_y, area_w, area_h}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, f);
}

MOUSERECT mouse[] = {
    mouse_parent(),
    down_area(8, wheel_down<0>),   up_area(36, wheel_up<0>),
    down_area(68, wheel_down<1>),  up_area(96, wheel_up<1>),
    down_area(130, wheel_down<2>), up_area(158, wheel_up<2>),
    down_area(190, wheel_down<3>), up_area(218, wheel_up<3>),
    mouse_end(),
};

// ---------------------------------------------------------------- state

void frame() {
    const bool lit = panel_lit(shared.panel_lights_main);
    for (uint32_t i = 0; i < wheel_count; ++i) {
        const uint32_t unlit = first_wheel_index + 2 * i;
        show_element_if(chain.root(), unlit, !lit);
        show_element_if(chain.root(), unlit + 1, lit);
    }
}

// A digit past the wheel shows as its last.
double shown(uint8_t digit) { return digit > digit_last ? digit_last : digit; }

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- element values

template <int W>
double SIM_CALL wheel_value(ELEMENT_MOVING_IMAGE*) {
    return shown(*wheel_digits[W]);
}

// ---------------------------------------------------------------- mouse handlers

template <int W>
int32_t SIM_CALL wheel_down(PIXPOINT*, uint32_t) {
    step_wheel_down(*wheel_digits[W], digit_last);
    return 0;
}

template <int W>
int32_t SIM_CALL wheel_up(PIXPOINT*, uint32_t) {
    step_wheel_up(*wheel_digits[W], digit_last);
    return 0;
}

}  // namespace

GAUGEHDR memory_gauge = gauge_header<chain>("memory", mouse, callback);

}  // namespace vexal
