// Fuel quantity indicators of the left, center and right tanks, and their
// press-to-test button. Each indicator has a pounds pointer and a small dial
// for the pounds within the thousand; the pointer follows the tank at most
// 10 pounds a frame. While the test runs, all three pointers run down at
// that rate and, once it ends, come back up to the tank contents.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vexal/engines/engine_needle.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

constexpr uint32_t fuel_qty_left_background = 4357;
constexpr uint32_t fuel_qty_center_background = 4358;
constexpr uint32_t fuel_qty_right_background = 4359;
constexpr uint32_t pointer_bitmap = 4360;
constexpr uint32_t hundreds_dial_bitmap = 4361;
constexpr uint32_t fuel_ptt_background = 4362;

constexpr double pounds_per_gallon = 6.6992;
constexpr double pounds_per_frame = 10;  // pointer travel per frame, following the tank or in the test
constexpr uint16_t fuel_test_end = 16;   // fuel_test_frames: the test runs while below this

// Scales QL, QC, QR: pounds.
NONLINEARITY pounds_scale_left[] = {
    {{39, 212}, 0, 0},     {{8, 166}, 1000, 0},   {{2, 111}, 2000, 0},    {{20, 58}, 3000, 0},
    {{59, 20}, 4000, 0},   {{109, 3}, 5000, 0},   {{163, 8}, 6000, 0},    {{209, 34}, 7000, 0},
    {{238, 81}, 8000, 0},  {{245, 136}, 9000, 0}, {{228, 189}, 10000, 0}, {{198, 220}, 11000, 0},
};
NONLINEARITY pounds_scale_center[] = {
    {{43, 216}, 0, 0},     {{20, 190}, 1000, 0},  {{8, 159}, 2000, 0},    {{6, 124}, 3000, 0},
    {{9, 90}, 4000, 0},    {{23, 60}, 5000, 0},   {{47, 33}, 6000, 0},    {{75, 16}, 7000, 0},
    {{107, 7}, 8000, 0},   {{141, 6}, 9000, 0},   {{174, 12}, 10000, 0},  {{203, 29}, 11000, 0},
    {{225, 56}, 12000, 0}, {{240, 86}, 13000, 0}, {{247, 122}, 14000, 0}, {{246, 157}, 15000, 0},
    {{232, 188}, 16000, 0},
};
NONLINEARITY pounds_scale_right[] = {
    {{43, 218}, 0, 0},     {{11, 170}, 1000, 0},  {{0, 118}, 2000, 0},    {{15, 66}, 3000, 0},
    {{53, 24}, 4000, 0},   {{102, 3}, 5000, 0},   {{158, 4}, 6000, 0},    {{206, 31}, 7000, 0},
    {{240, 78}, 8000, 0},  {{251, 129}, 9000, 0}, {{235, 183}, 10000, 0}, {{209, 217}, 11000, 0},
};

// Scales HL, HC, HR: pounds within the thousand; a full turn (or nearly) per thousand.
NONLINEARITY hundreds_scale_left[] = {
    {{123, 158}, 0, 0},   {{147, 167}, 100, 0}, {{162, 189}, 200, 0}, {{161, 215}, 300, 0},
    {{145, 235}, 400, 0}, {{122, 243}, 500, 0}, {{97, 235}, 600, 0},  {{82, 213}, 700, 0},
    {{82, 186}, 800, 0},  {{98, 166}, 900, 0},  {{122, 158}, 1000, 0},
};
NONLINEARITY hundreds_scale_center[] = {
    {{126, 161}, 0, 0},   {{151, 169}, 100, 0}, {{166, 190}, 200, 0}, {{166, 216}, 300, 0},
    {{150, 238}, 400, 0}, {{126, 245}, 500, 0}, {{101, 238}, 600, 0}, {{87, 217}, 700, 0},
    {{86, 190}, 800, 0},  {{101, 170}, 900, 0}, {{126, 161}, 1000, 0},
};
NONLINEARITY hundreds_scale_right[] = {
    {{126, 157}, 0, 0},   {{150, 163}, 100, 0}, {{166, 184}, 200, 0}, {{167, 209}, 300, 0},
    {{153, 229}, 400, 0}, {{129, 238}, 500, 0}, {{105, 231}, 600, 0}, {{88, 212}, 700, 0},
    {{88, 186}, 800, 0},  {{101, 165}, 900, 0}, {{126, 157}, 1000, 0},
};

// Fuel shown, pounds, 0..capacity; set at initialize.
double fuel_shown_left = 0;
double fuel_shown_center = 0;
double fuel_shown_right = 0;
// Pounds within the thousand of the fuel shown, for the small dial; set at initialize.
uint32_t fuel_hundreds_left = 0;
uint32_t fuel_hundreds_center = 0;
uint32_t fuel_hundreds_right = 0;

struct Tank {
    uint32_t background;
    PIXPOINT hundreds_at;  // pivot of the small dial on the background
    NeedleScale hundreds_scale;
    PIXPOINT pointer_at;  // pivot of the pointer on the background
    NeedleScale pounds_scale;
    uint32_t quantity;  // simulator variable, gallons
    double capacity;    // C: pounds at the end of the pointer's scale
    double* shown;
    uint32_t* hundreds;
};

constexpr Tank tanks[] = {
    {fuel_qty_left_background, {123, 202}, needle_scale(hundreds_scale_left), {123, 124},
     needle_scale(pounds_scale_left), FUEL_TANK_LEFT_QUANTITY, 11000, &fuel_shown_left, &fuel_hundreds_left},
    {fuel_qty_center_background, {123, 202}, needle_scale(hundreds_scale_center), {123, 124},
     needle_scale(pounds_scale_center), FUEL_TANK_CENTER_QUANTITY, 16000, &fuel_shown_center, &fuel_hundreds_center},
    {fuel_qty_right_background, {128, 198}, needle_scale(hundreds_scale_right), {125, 125},
     needle_scale(pounds_scale_right), FUEL_TANK_RIGHT_QUANTITY, 11000, &fuel_shown_right, &fuel_hundreds_right},
};

template <int T>
double SIM_CALL hundreds_value(ELEMENT_NEEDLE*);
template <int T>
double SIM_CALL pounds_value(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements and mouse

template <int T>
constexpr DialDesign fuel_qty_design = {
    tanks[T].background,
    {hundreds_dial_bitmap, {14, 3}, tanks[T].hundreds_at, {.value = hundreds_value<T>}, tanks[T].hundreds_scale},
    {pointer_bitmap, {27, 6}, tanks[T].pointer_at, {.value = pounds_value<T>}, tanks[T].pounds_scale},
    tanks[T].quantity,
};

template <int T>
using FuelQtyGauge = DialGauge<fuel_qty_design<T>>;

// The test button: its background and one area.
int32_t SIM_CALL fuel_test_pressed(PIXPOINT*, uint32_t);

ELEMENT_STATIC_IMAGE fuel_ptt_image = static_image(fuel_ptt_background, {0, 0}, IMAGE_USE_TRANSPARENCY);
ElementChain fuel_ptt_chain{fuel_ptt_image};

MOUSERECT fuel_ptt_mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 19, 14}, CURSOR_HAND, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, fuel_test_pressed),
    mouse_end(),
};

// ---------------------------------------------------------------- callbacks

// Tank contents in pounds, at least 0 (an unreadable quantity reads 0).
double tank_pounds(double gallons) {
    const double pounds = gallons * pounds_per_gallon;
    return pounds > 0 ? pounds : 0;
}

// The same, limited to the end of the tank's scale.
double tank_pounds(const Tank& tank, double gallons) { return std::min(tank_pounds(gallons), tank.capacity); }

// The small dial's value: pounds within the thousand, truncated (pounds >= 0).
uint32_t pounds_within_thousand(double pounds) {
    return static_cast<uint32_t>(std::trunc(pounds - std::trunc(pounds / 1000) * 1000));
}

// Initialize: the pointer starts at the tank contents. Per frame: it runs
// down while the test runs, else moves toward the tank contents.
template <int T>
void SIM_CALL fuel_qty_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    const Tank& tank = tanks[T];
    MODULE_VAR& quantity = FuelQtyGauge<T>::variable;
    double& shown = *tank.shown;
    switch (service) {
        case PANEL_SERVICE_PRE_INITIALIZE:
            // The small dial takes the contents before the pointer is limited to its scale.
            lookup_var(&quantity);
            shown = tank_pounds(quantity.var_value.n);
            *tank.hundreds = pounds_within_thousand(std::min(shown, static_cast<double>(UINT32_MAX)));
            shown = std::min(shown, tank.capacity);
            return;
        case PANEL_SERVICE_PRE_UPDATE: {
            lookup_var(&quantity);
            const double target = tank_pounds(tank, quantity.var_value.n);
            if (shared.fuel_test_frames < fuel_test_end)
                shown = std::max(shown - pounds_per_frame, 0.0);
            else
                shown += std::clamp(target - shown, -pounds_per_frame, pounds_per_frame);
            break;
        }
        default:
            return;
    }
    *tank.hundreds = pounds_within_thousand(shown);
}

// Test button, per frame: the test runs for fuel_test_end frames after the
// button was last pressed.
void SIM_CALL fuel_ptt_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_UPDATE && shared.fuel_test_frames < fuel_test_end) ++shared.fuel_test_frames;
}

// ---------------------------------------------------------------- element values

template <int T>
double SIM_CALL hundreds_value(ELEMENT_NEEDLE*) {
    return *tanks[T].hundreds;
}

template <int T>
double SIM_CALL pounds_value(ELEMENT_NEEDLE*) {
    return *tanks[T].shown;
}

// ---------------------------------------------------------------- mouse handlers

// Pressed or held: the test starts again, if either bus has power.
int32_t SIM_CALL fuel_test_pressed(PIXPOINT*, uint32_t) {
    if (either_bus_powered()) shared.fuel_test_frames = 0;
    return 0;
}

}  // namespace

GAUGEHDR fuel_qty_left_gauge = needle_gauge_header<FuelQtyGauge<0>>("fuel_qty_left", &fuel_qty_callback<0>);
GAUGEHDR fuel_qty_center_gauge = needle_gauge_header<FuelQtyGauge<1>>("fuel_qty_center", &fuel_qty_callback<1>);
GAUGEHDR fuel_qty_right_gauge = needle_gauge_header<FuelQtyGauge<2>>("fuel_qty_right", &fuel_qty_callback<2>);
GAUGEHDR fuel_ptt_gauge = gauge_header<fuel_ptt_chain>("fuel_ptt", fuel_ptt_mouse, &fuel_ptt_callback);

}  // namespace vexal
