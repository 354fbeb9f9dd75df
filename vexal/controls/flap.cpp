// The flap position indicator: a needle over the dial's detent marks,
// following the left flap surface. It has no logic of its own.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

// Flap surface position -> dial mark.
NONLINEARITY dial_marks[] = {
    {{29, 98}, 0, 0},       // UP
    {{42, 55}, 409, 0},     // 1
    {{82, 29}, 819, 0},     // 2
    {{127, 33}, 2048, 0},   // 5
    {{162, 65}, 4096, 0},   // 10
    {{170, 100}, 6144, 0},  // 15
    {{162, 136}, 10240, 0}, // 25
    {{135, 162}, 12288, 0}, // 30
    {{99, 172}, 16384, 0},  // 40
};

// An electrical panel failure freezes the needle.
constexpr FAILURE_RECORD freeze_on_panel_failure[] = {
    {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_FREEZE},
    {FAIL_NONE, FAIL_ACTION_NONE},
};

ELEMENT_STATIC_IMAGE dial = static_image(4256, {0, 0}, IMAGE_USE_TRANSPARENCY | IMAGE_USE_LUMINOUS);
// The pivot inside the needle bitmap, {-28, 8}, lies left of the bitmap.
ELEMENT_NEEDLE flap_needle =
    needle(4258, {-28, 8}, {98, 99}, IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_BILINEAR_COLOR | IMAGE_USE_LUMINOUS,
           {.token = FLAPS_LEFT_POSITION}, needle_scale(dial_marks), 0, freeze_on_panel_failure);

ElementChain chain{dial, flap_needle};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

}  // namespace

GAUGEHDR flap_gauge = gauge_header<chain>("flap", mouse, nullptr);

}  // namespace vexal
