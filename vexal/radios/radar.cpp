// The weather radar's control panel: RANGE selector, the OFF / STBY / WX /
// CYC / MAP push buttons, TILT, GAIN, INT and STAB knobs. There is no radar
// picture and nothing goes to the simulator: each control only turns its
// own image, and the mode buttons click.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// The element table below stores these callbacks before their bodies appear, so they are declared
// here first. A new knob needs its declaration, element, chain entry and body together.
double SIM_CALL range_position(ELEMENT_ICON*);
double SIM_CALL tilt_angle(ELEMENT_NEEDLE*);
double SIM_CALL gain_value(ELEMENT_NEEDLE*);
double SIM_CALL intensity_value(ELEMENT_NEEDLE*);
double SIM_CALL stab_angle(ELEMENT_NEEDLE*);

// The mouse table takes the addresses of these handlers, hence the early declarations. Each
// handler changes one state variable and returns 0; the images follow from that variable later.
int32_t SIM_CALL range_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL range_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL tilt_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL tilt_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_off(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_stby(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_wx(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_cyc(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_map(PIXPOINT*, uint32_t);
int32_t SIM_CALL gain_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL gain_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL stab_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL stab_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL intensity_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL intensity_up(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT, L = IMAGE_BILINEAR_COLOR;

// A mode button's three images over one spot: out, pressed, pressed and lit.
constexpr uint32_t button_out = 20605, button_pressed = 20606, button_pressed_lit = 20607;
// Shared by all fifteen button images, so the three images of a button lie exactly over each other
// and swapping them moves nothing.
constexpr int32_t button_y = 13;

// Each row pairs a point on the panel with a knob level: level 0 points at x 91 and level 27 at x
// 114, with the levels between interpolated. The last level must stay equal to level_last.
NONLINEARITY gain_scale[] = {{{91, 77}, 0, 0}, {{114, 77}, 27, 0}};
NONLINEARITY intensity_scale[] = {{{210, 77}, 0, 0}, {{233, 77}, 27, 0}};

// The background is fully transparent: the panel's own background shows through.
ELEMENT_STATIC_IMAGE background = static_image(20592, {0, 0}, T);
ELEMENT_STATIC_IMAGE legends = static_image(20593, {0, 0}, T | E | B);
// Eight pictures, one for each selector value 0 to 7. A change here must go with range_last, or
// the selector could ask for a picture that is not in the set.
ELEMENT_ICON range_selector = icon(20594, {9, 21}, T | E, 8, range_position);
// No scale table is given, so the value of tilt_angle() serves as the angle itself. The GAIN and
// INT knobs differ: their levels go through a table first.
ELEMENT_NEEDLE tilt_knob = needle(20601, {25, 25}, {289, 49}, T | E | L, {0, tilt_angle}, {});
// The order carries meaning: buttons follow RadarMode and each has its images as out, pressed,
// pressed and lit. frame() computes indices from this layout, so a swapped row would show the
// wrong button or state.
ELEMENT_STATIC_IMAGE buttons[] = {
    static_image(button_out, {86, button_y}, E),               // 4 OFF
    static_image(button_pressed, {86, button_y}, E),           // 5
    static_image(button_pressed_lit, {86, button_y}, E | B),   // 6
    static_image(button_out, {117, button_y}, E),              // 7 STBY
    static_image(button_pressed, {117, button_y}, E),          // 8
    static_image(button_pressed_lit, {117, button_y}, E | B), // 9
    static_image(button_out, {149, button_y}, E),             // 10 WX
    static_image(button_pressed, {149, button_y}, E),         // 11
    static_image(button_pressed_lit, {149, button_y}, E | B), // 12
    static_image(button_out, {182, button_y}, E),             // 13 CYC
    static_image(button_pressed, {182, button_y}, E),         // 14
    static_image(button_pressed_lit, {182, button_y}, E | B), // 15
    static_image(button_out, {215, button_y}, E),             // 16 MAP
    static_image(button_pressed, {215, button_y}, E),         // 17
    static_image(button_pressed_lit, {215, button_y}, E | B), // 18
};
ELEMENT_NEEDLE gain_knob =
    needle(20602, {11, 11}, {104, 66}, T | E | L, {0, gain_value}, needle_scale(gain_scale));
ELEMENT_NEEDLE intensity_knob =
    needle(20603, {11, 11}, {221, 66}, T | E | L, {0, intensity_value}, needle_scale(intensity_scale));
ELEMENT_NEEDLE stab_knob = needle(20604, {12, 12}, {162, 65}, T | E | L, {0, stab_angle}, {});

// The position in this list is the element index. Inserting an element before the buttons shifts
// them, and legends_index and first_button_index must then be changed to match.
ElementChain chain{
    background,       // 0
    legends,          // 1
    range_selector,   // 2
    tilt_knob,        // 3
    buttons,          // 4-18
    gain_knob,        // 19
    intensity_knob,   // 20
    stab_knob,        // 21
};

// Must match the numbers noted in the chain above; nothing checks them at compile time.
constexpr uint32_t legends_index = 1;
constexpr uint32_t first_button_index = 4;
constexpr uint32_t images_per_button = 3;

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_flags = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// Each knob is split into a left half that turns it down and a right half that turns it up; RANGE,
// for example, changes hands at x = 34. Areas with knob_flags repeat while the button is held,
// whereas RANGE and the mode buttons act once per click.
MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_tooltip("Weather Radar\nSecond Line\nThird Line"),
    mouse_area({0, 19, 34, 58}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, range_down),
    mouse_area({34, 19, 34, 58}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, range_up),
    mouse_area({255, 19, 34, 58}, CURSOR_DOWNARROW, knob_flags, tilt_down),
    mouse_area({289, 19, 34, 58}, CURSOR_UPARROW, knob_flags, tilt_up),
    mouse_area({85, 12, 27, 27}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_off),
    mouse_area({116, 12, 27, 27}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_stby),
    mouse_area({148, 12, 27, 27}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_wx),
    mouse_area({181, 12, 27, 27}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_cyc),
    mouse_area({214, 12, 27, 27}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_map),
    mouse_area({82, 47, 21, 38}, CURSOR_DOWNARROW, knob_flags, gain_down),
    mouse_area({103, 47, 21, 38}, CURSOR_UPARROW, knob_flags, gain_up),
    mouse_area({141, 47, 21, 38}, CURSOR_DOWNARROW, knob_flags, stab_down),
    mouse_area({162, 47, 21, 38}, CURSOR_UPARROW, knob_flags, stab_up),
    mouse_area({201, 47, 21, 38}, CURSOR_DOWNARROW, knob_flags, intensity_down),
    mouse_area({222, 47, 21, 38}, CURSOR_UPARROW, knob_flags, intensity_up),
    mouse_end(),
};

// ---------------------------------------------------------------- state

enum RadarMode : uint8_t { radar_off, radar_stby, radar_wx, radar_cyc, radar_map, mode_count };
// Highest selector value, one less than the eight pictures of range_selector.
constexpr uint8_t range_last = 7;
constexpr int16_t tilt_limit = 135, tilt_step = 5;                    // degrees either side
constexpr int16_t level_last = 27, level_step = 3;                    // GAIN and INT, 0..27
// Limits for level_down() and level_up(). They keep a step of 3 from leaving 0..27, whatever level
// it starts from: 4 may still drop to 1, and 23 may still rise to 26.
constexpr int16_t level_step_down_floor = 4, level_step_up_ceiling = 24;
constexpr int16_t stab_full_turn = 360, stab_step = 3;                // STAB turns endlessly

// The value doubles as the button number in frame(), so one variable guarantees that exactly one
// button is drawn pressed. The panel starts with OFF pressed.
uint8_t radar_mode = radar_off;  // the mode button pressed
uint8_t radar_range = 2;         // RANGE selector 0..7
int16_t radar_tilt = 0;          // TILT knob, degrees -135..135
// The starting levels 9 and 18 are multiples of level_step, so steps from them land exactly on 0
// and 27.
int16_t radar_gain = 9;          // GAIN knob 0..27
int16_t radar_intensity = 18;    // INT knob 0..27
int16_t radar_stab = 279;        // STAB knob, degrees 0..360

// Makes the visibility of the legends and buttons anew from the state and the panel lighting. The
// knobs need nothing here, because their elements fetch their values through callbacks.
void frame() {
    ELEMENT_HEADER* root = chain.root();
    const bool lit = panel_lit(shared.panel_lights_main);
    show_element_if(root, legends_index, lit);
    for (uint8_t k = 0; k < mode_count; ++k) {
        // Index of the button's first image. For CYC, k = 3 gives 4 + 3 * 3 = 13, so its images
        // are 13, 14 and 15.
        const uint32_t out = first_button_index + k * images_per_button;
        const bool pressed = radar_mode == k;
        // The three conditions exclude each other and cover every case, so one image per button is
        // visible at a time.
        show_element_if(root, out, !pressed);
        show_element_if(root, out + 1, pressed && !lit);
        show_element_if(root, out + 2, pressed && lit);
    }
}

// Below the floor a turn down goes to 0; from the ceiling a turn up goes to the top.
void level_down(int16_t& level) { level = level < level_step_down_floor ? 0 : static_cast<int16_t>(level - level_step); }
// From 21 the level goes to 24, from 24 to 27, and at 27 it stays there.
void level_up(int16_t& level) {
    level = level < level_step_up_ceiling ? static_cast<int16_t>(level + level_step) : level_last;
}

// Every mode button clicks, also when its mode is already selected.
void select_mode(uint8_t mode) {
    // Replacing the old value also releases the button pressed before; frame() swaps the images
    // when it next runs.
    radar_mode = mode;
    play_when_enabled(toggle_light);
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {toggle_light};

// frame() is passed along with the service it belongs to, PANEL_SERVICE_PRE_DRAW, and the sound
// list goes with it, so that select_mode() has its click available.
void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
}

// ---------------------------------------------------------------- element values

double SIM_CALL range_position(ELEMENT_ICON*) { return radar_range; }
double SIM_CALL tilt_angle(ELEMENT_NEEDLE*) { return radar_tilt; }
double SIM_CALL gain_value(ELEMENT_NEEDLE*) { return radar_gain; }
double SIM_CALL intensity_value(ELEMENT_NEEDLE*) { return radar_intensity; }
double SIM_CALL stab_angle(ELEMENT_NEEDLE*) { return radar_stab; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL range_down(PIXPOINT*, uint32_t) {
    // No upper limit is passed here, unlike in range_up(), since a step down can only meet the
    // bottom of the range.
    step_switch_down(radar_range);
    return 0;
}

int32_t SIM_CALL range_up(PIXPOINT*, uint32_t) {
    step_switch_up(radar_range, range_last);
    return 0;
}

int32_t SIM_CALL tilt_down(PIXPOINT*, uint32_t) {
    // The tilt starts at 0 and moves by 5, so it meets -135 exactly after 27 steps. With a step
    // that does not divide the limit, this test would let the angle run past it.
    if (radar_tilt > -tilt_limit) radar_tilt = static_cast<int16_t>(radar_tilt - tilt_step);
    return 0;
}

int32_t SIM_CALL tilt_up(PIXPOINT*, uint32_t) {
    if (radar_tilt < tilt_limit) radar_tilt = static_cast<int16_t>(radar_tilt + tilt_step);
    return 0;
}

int32_t SIM_CALL mode_off(PIXPOINT*, uint32_t) {
    select_mode(radar_off);
    return 0;
}

int32_t SIM_CALL mode_stby(PIXPOINT*, uint32_t) {
    select_mode(radar_stby);
    return 0;
}

int32_t SIM_CALL mode_wx(PIXPOINT*, uint32_t) {
    select_mode(radar_wx);
    return 0;
}

int32_t SIM_CALL mode_cyc(PIXPOINT*, uint32_t) {
    select_mode(radar_cyc);
    return 0;
}

int32_t SIM_CALL mode_map(PIXPOINT*, uint32_t) {
    select_mode(radar_map);
    return 0;
}

int32_t SIM_CALL gain_down(PIXPOINT*, uint32_t) {
    level_down(radar_gain);
    return 0;
}

int32_t SIM_CALL gain_up(PIXPOINT*, uint32_t) {
    level_up(radar_gain);
    return 0;
}

int32_t SIM_CALL stab_down(PIXPOINT*, uint32_t) {
    // Below one step the knob wraps to 360 instead of going negative: 3 goes to 0, 0 to 360 and
    // 360 to 357.
    radar_stab = radar_stab < stab_step ? stab_full_turn : static_cast<int16_t>(radar_stab - stab_step);
    return 0;
}

int32_t SIM_CALL stab_up(PIXPOINT*, uint32_t) {
    // The mirror of stab_down(): 357 goes to 360, and 360 goes to 0. Both 0 and 360 are therefore
    // values the knob can rest at.
    radar_stab = radar_stab < stab_full_turn ? static_cast<int16_t>(radar_stab + stab_step) : 0;
    return 0;
}

int32_t SIM_CALL intensity_down(PIXPOINT*, uint32_t) {
    level_down(radar_intensity);
    return 0;
}

int32_t SIM_CALL intensity_up(PIXPOINT*, uint32_t) {
    level_up(radar_intensity);
    return 0;
}

}  // namespace

// Defined outside the unnamed namespace so that other source files can link to it, while the
// chain, mouse table and callback it joins stay private.
GAUGEHDR radar_gauge = gauge_header<chain>("radar", mouse, callback);

}  // namespace vexal
