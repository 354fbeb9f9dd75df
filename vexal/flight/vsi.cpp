// The vertical speed indicator: one needle on a non-linear scale of plus
// and minus 6000 feet per minute, turning at most 8 degrees a frame.
#include <algorithm>

#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

constexpr uint32_t vertical_speed_indicator_failure = 19;  // the simulator's failure key of this instrument

double SIM_CALL vertical_speed_value(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements

// Record R: an electrical panel failure zeroes, an indicator failure freezes.
constexpr FAILURE_RECORD failure_r[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_ZERO},
                                        {vertical_speed_indicator_failure, FAIL_ACTION_FREEZE},
                                        {FAIL_NONE, 0}};

// Feet per minute and the point of the dial.
NONLINEARITY dial_points[] = {
    {{233, 149}, -6000, 0}, {{219, 187}, -5000, 0}, {{192, 219}, -4000, 0}, {{152, 239}, -3000, 0},
    {{128, 243}, -2500, 0}, {{101, 240}, -2000, 0}, {{69, 234}, -1500, 0},  {{39, 211}, -1000, 0},
    {{14, 174}, -500, 0},   {{4, 126}, 0, 0},       {{12, 77}, 500, 0},     {{38, 39}, 1000, 0},
    {{69, 16}, 1500, 0},    {{101, 4}, 2000, 0},    {{130, 2}, 2500, 0},    {{157, 6}, 3000, 0},
    {{199, 30}, 4000, 0},   {{229, 63}, 5000, 0},   {{244, 105}, 6000, 0},
};
constexpr NeedleScale dial_scale = needle_scale(dial_points);
constexpr double max_degrees_per_tick = 8;

constexpr uint32_t lit_transparent_erase = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_filtered = lit_transparent_erase | IMAGE_BILINEAR_COLOR;

ELEMENT_STATIC_IMAGE dial = static_image(4144, {0, 0}, lit_transparent_erase, failure_r);
ELEMENT_NEEDLE vertical_speed_needle = needle(4145, {48, 8}, {125, 125}, lit_filtered,
                                              {VERTICAL_SPEED, vertical_speed_value}, dial_scale,
                                              max_degrees_per_tick, failure_r);

ElementChain chain{dial, vertical_speed_needle};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// Looked up every frame although the indicator itself uses neither.
MODULE_VAR main_bus_power = {.id = MAIN_BUS_POWER};
MODULE_VAR nav_receiver_power = {.id = NAV_RECEIVER_POWER};

void vsi_frame() {
    lookup_var(&main_bus_power);
    lookup_var(&nav_receiver_power);
}

// ---------------------------------------------------------------- callback

void SIM_CALL vsi_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) vsi_frame();
}

// ---------------------------------------------------------------- element values

constexpr double fpm_per_unit = 0.76894;  // VERTICAL_SPEED is metres per second x 256
constexpr double scale_limit = 6000;  // feet per minute

double SIM_CALL vertical_speed_value(ELEMENT_NEEDLE* n) {
    return std::clamp(n->source_var.var_value.n * fpm_per_unit, -scale_limit, scale_limit);
}

}  // namespace

GAUGEHDR vsi_gauge = gauge_header<chain>("vsi", mouse, &vsi_callback);

}  // namespace vexal
