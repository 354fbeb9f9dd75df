// The two overhead compass system panels: a synchronisation indicator, a
// DG/SLAVED switch and a spring-loaded SET HDG knob. The two gauges share
// their tables' shape; each has its own element records and its own state.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// Spring counters rest here; a click moves one away and the frames bring it back.
constexpr uint8_t spring_rest = 16;
constexpr uint8_t spring_far = 32;

// SET HDG knob positions, 2 the centre.
constexpr uint8_t knob_full_left = 0;
constexpr uint8_t knob_half_left = 1;
constexpr uint8_t knob_centre = 2;
constexpr uint8_t knob_half_right = 3;
constexpr uint8_t knob_full_right = 4;
constexpr uint32_t knob_positions = 5;

struct CompassPanelState {
    int32_t compass_mode = 0;        // DG/SLAVED switch: 0 DG, 1 SLAVED
    uint8_t set_hdg_knob = knob_centre;  // SET HDG knob position 0..4
    uint8_t set_hdg_full = spring_rest;  // spring counter of a full turn
    uint8_t set_hdg_half = spring_rest;  // spring counter of a half turn
};

// Element indices that the per-frame logic shows and hides.
constexpr uint32_t lit_legends_index = 1;
constexpr uint32_t slaved_lever = 3;
constexpr uint32_t dg_lever = 4;
constexpr uint32_t needle_unlit = 5;
constexpr uint32_t needle_lit = 6;

constexpr uint32_t lit_legends = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t overlay = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t needle_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE;

// The SET HDG areas take either single click and repeat it while the button is held.
constexpr uint32_t knob_area_flags = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// Synchronisation needle scale; it pivots at (21,33) and always reads 0.
constexpr PIXPOINT sync_pivot = {21, 33};

// Steps a spring counter one toward rest.
void spring_back(uint8_t& counter) {
    if (counter < spring_rest)
        ++counter;
    else if (counter > spring_rest)
        --counter;
}

uint8_t knob_position(const CompassPanelState& s) {
    if (s.set_hdg_full == spring_rest && s.set_hdg_half == spring_rest) return knob_centre;
    uint8_t position = knob_centre;
    if (s.set_hdg_full < spring_rest) position = knob_full_left;
    if (s.set_hdg_full > spring_rest) position = knob_full_right;
    if (s.set_hdg_half < spring_rest) position = knob_half_left;
    if (s.set_hdg_half > spring_rest) position = knob_half_right;
    return position;
}

// A left click turns the SET HDG knob half a step, a right click a full step;
// other flag words (a release, say) leave it.
void turn_set_heading(CompassPanelState& s, uint32_t flags, uint8_t away) {
    if (flags == MOUSE_LEFTSINGLE) {
        s.set_hdg_full = spring_rest;
        s.set_hdg_half = away;
    } else if (flags == MOUSE_RIGHTSINGLE) {
        s.set_hdg_half = spring_rest;
        s.set_hdg_full = away;
    }
}

// One compass panel gauge: `Panel` tells the two apart.
template <int Panel>
struct CompassPanel {
    static inline CompassPanelState state;

    static int32_t SIM_CALL mode_switch(PIXPOINT*, uint32_t);
    static int32_t SIM_CALL set_heading_left(PIXPOINT*, uint32_t);
    static int32_t SIM_CALL set_heading_right(PIXPOINT*, uint32_t);

    static double SIM_CALL knob_value(ELEMENT_ICON*) { return state.set_hdg_knob; }
    static double SIM_CALL sync_value(ELEMENT_NEEDLE*) { return 0; }

    static inline NONLINEARITY sync_points[] = {{{11, 15}, -10, 0}, {{21, 11}, 0, 0}, {{32, 15}, 10, 0}};

    // ------------------------------------------------------------ elements

    static inline ELEMENT_STATIC_IMAGE panel = static_image(20720, {0, 0}, IMAGE_USE_TRANSPARENCY);
    static inline ELEMENT_STATIC_IMAGE legends = static_image(20721, {0, 0}, lit_legends);
    static inline ELEMENT_ICON knob = icon(20726, {129, 10}, overlay, knob_positions, knob_value);
    static inline ELEMENT_STATIC_IMAGE slaved = static_image(20725, {76, 32}, overlay);
    static inline ELEMENT_STATIC_IMAGE dg = static_image(20724, {75, 7}, overlay);
    static inline ELEMENT_NEEDLE sync_unlit = needle(20722, {0, 1}, sync_pivot, needle_flags,
                                                     {.value = sync_value}, needle_scale(sync_points));
    static inline ELEMENT_NEEDLE sync_lit = needle(20723, {0, 1}, sync_pivot, needle_flags | IMAGE_USE_BRIGHT,
                                                   {.value = sync_value}, needle_scale(sync_points));
    static inline ElementChain chain{
        panel,  // 0
        legends,  // 1
        knob,  // 2
        slaved,  // 3
        dg,  // 4
        sync_unlit,  // 5
        sync_lit,  // 6
    };

    // ------------------------------------------------------------ mouse

    static inline MOUSERECT mouse[] = {
        mouse_parent(),
        mouse_area({69, 7, 34, 52}, CURSOR_HAND, MOUSE_LEFTSINGLE, mode_switch),
        mouse_area({129, 8, 21, 52}, CURSOR_DOWNARROW, knob_area_flags, set_heading_left),
        mouse_area({150, 8, 21, 52}, CURSOR_UPARROW, knob_area_flags, set_heading_right),
        mouse_end(),
    };

    // ------------------------------------------------------------ frame

    static void frame() {
        ELEMENT_HEADER* root = chain.root();
        const bool lit = panel_lit(shared.panel_lights_overhead);
        show_element_if(root, lit_legends_index, lit);
        show_element_if(root, needle_lit, lit);
        show_element_if(root, needle_unlit, !lit);

        show_element_if(root, dg_lever, state.compass_mode == 0);
        show_element_if(root, slaved_lever, state.compass_mode != 0);

        spring_back(state.set_hdg_half);
        spring_back(state.set_hdg_full);
        state.set_hdg_knob = knob_position(state);
    }

    static constexpr Sound gauge_sounds[] = {toggle_light};

    static void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
        sound_gauge_service(service, PANEL_SERVICE_PRE_DRAW, frame, gauge_sounds);
    }
};


// ---------------------------------------------------------------- mouse handlers

template <int Panel>
int32_t SIM_CALL CompassPanel<Panel>::mode_switch(PIXPOINT*, uint32_t) {
    state.compass_mode = 1 - state.compass_mode;
    play_when_enabled(toggle_light);
    return 0;
}

template <int Panel>
int32_t SIM_CALL CompassPanel<Panel>::set_heading_left(PIXPOINT*, uint32_t flags) {
    turn_set_heading(state, flags, 0);
    return 0;
}

template <int Panel>
int32_t SIM_CALL CompassPanel<Panel>::set_heading_right(PIXPOINT*, uint32_t flags) {
    turn_set_heading(state, flags, spring_far);
    return 0;
}

using Compass1 = CompassPanel<1>;
using Compass2 = CompassPanel<2>;

}  // namespace

GAUGEHDR ovhd_compass_1_gauge = gauge_header<Compass1::chain>("ovhd_compass_1", Compass1::mouse, Compass1::callback);
GAUGEHDR ovhd_compass_2_gauge = gauge_header<Compass2::chain>("ovhd_compass_2", Compass2::mouse, Compass2::callback);

}  // namespace vexal
