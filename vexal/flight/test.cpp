// A small text panel: the computer's engine-1 target EPR with the assumed
// temperature, and the ground speed. It keeps the simulator's pitot heat on
// and sends one key event when its flag is clicked on.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vexal/frame/gauge.h"
#include "vexal/frame/shared_state.h"
#include "vexal/pdcs/pdcs_state.h"

namespace vexal {

namespace {

double SIM_CALL ground_speed_text(ELEMENT_STRING*);
double SIM_CALL target_text(ELEMENT_STRING*);
int32_t SIM_CALL panel_click(PIXPOINT*, uint32_t);

constexpr COLOR_RGB text_red = {189, 9, 18};
constexpr COLOR_RGB black = {0, 0, 0};

constexpr ELEMENT_STRING text_line(PIXPOINT at, STRING_UPDATE_CALLBACK format, COLOR_RGB highlight) {
    return string_element(at, IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT, format, {185, 38}, 8,
                          {"Glass Gauge", 400}, {text_red, black, highlight}, STRING_ALIGN_RIGHT | STRING_VCENTER);
}

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE background = static_image(2448, {0, 0}, IMAGE_USE_TRANSPARENCY);
ELEMENT_STRING ground_speed_line = text_line({7, 52}, ground_speed_text, text_red);
ELEMENT_STRING target_line = text_line({7, 8}, target_text, {189, 30, 50});

ElementChain chain{background, ground_speed_line, target_line};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 199, 97}, CURSOR_HAND, MOUSE_LEFTSINGLE, panel_click),
    mouse_end(),
};

// ---------------------------------------------------------------- state

int32_t test_click_flag = 0;  // toggled by a click; the key event goes out when it turns on
double test_ground_speed = 0.0;  // knots, sampled once per slow cycle

MODULE_VAR pitot_heat = {.id = PITOT_HEAT};
MODULE_VAR ground_velocity = {.id = GROUND_VELOCITY};

constexpr uint8_t ground_speed_sample_cycle = 39;  // the slow_cycle value on which the ground speed is sampled
constexpr double ground_velocity_to_knots = 1.936;
constexpr uint32_t click_event_value = 10000;

// ---------------------------------------------------------------- callback

void SIM_CALL test_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_UPDATE:
            lookup_var(&pitot_heat);
            if (pitot_heat.var_value.n == 0.0) trigger_key_event(KEY_PITOT_HEAT_ON, 0);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            lookup_var(&ground_velocity);
            if (shared.slow_cycle == ground_speed_sample_cycle)
                test_ground_speed = ground_velocity.var_value.n * ground_velocity_to_knots;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

// Each number is held to what its three-digit field can show; the text
// never runs past the element's characters.
constexpr int32_t three_digits_max = 999;
constexpr int32_t three_places_min = -99;  // "%03d": the sign takes one of the three places
constexpr int32_t signed_three_digits_min = -999;

int32_t shown_in_field(double v, int32_t low, int32_t high) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), static_cast<double>(low), static_cast<double>(high)));
}

size_t text_size(const ELEMENT_STRING* s) { return std::min<size_t>(s->max_chars + 1, sizeof s->string); }

double SIM_CALL ground_speed_text(ELEMENT_STRING* s) {
    std::snprintf(s->string, text_size(s), " G/S %03d", shown_in_field(test_ground_speed, three_places_min, three_digits_max));
    return 0;
}

double SIM_CALL target_text(ELEMENT_STRING* s) {
    std::snprintf(s->string, text_size(s), "%03d % 03d",
                  shown_in_field(pdcs_state.pdcs_epr_target_1, 0, three_digits_max),
                  shown_in_field(pdcs_state.red_oat_c, signed_three_digits_min, three_digits_max));
    return 0;
}

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL panel_click(PIXPOINT*, uint32_t) {
    test_click_flag = 1 - test_click_flag;
    if (test_click_flag) trigger_key_event(KEY_EVENT_1009E, click_event_value);
    return 0;
}

}  // namespace

GAUGEHDR test_gauge = gauge_header<chain>("test", mouse, &test_callback);

}  // namespace vexal
