// The instrument comparator strip: MON PWR, DG, VG, GS and LOC legends. GS
// and LOC light when the two localizer receivers disagree on an approach, VG
// while the attitude director's test runs; a click acknowledges them.
#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

int32_t SIM_CALL acknowledge(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr FAILURE_RECORD lamp_failures[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW}, {FAIL_NONE, 0}};

// Each legend is two images over one spot, the second a little brighter.
constexpr uint32_t legend_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE;

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8464, {0, 0}, IMAGE_USE_TRANSPARENCY),           // 0 strip
    static_image(8465, {9, 4}, legend_flags, lamp_failures),      // 1 MON PWR
    static_image(8466, {9, 4}, legend_flags, lamp_failures),      // 2 MON PWR, brighter
    static_image(8467, {32, 4}, legend_flags, lamp_failures),     // 3 DG
    static_image(8468, {32, 4}, legend_flags, lamp_failures),     // 4 DG, brighter
    static_image(8469, {55, 4}, legend_flags, lamp_failures),     // 5 VG
    static_image(8470, {55, 4}, legend_flags, lamp_failures),     // 6 VG, brighter
    static_image(8471, {98, 4}, legend_flags, lamp_failures),     // 7 GS
    static_image(8472, {98, 4}, legend_flags, lamp_failures),     // 8 GS, brighter
    static_image(8473, {120, 4}, legend_flags, lamp_failures),   // 9 LOC
    static_image(8474, {120, 4}, legend_flags, lamp_failures),      // 10 LOC, brighter
};

ElementChain chain{
    images,
};

// A legend's images by chain index: acknowledged, alerting.
struct Legend {
    uint32_t acknowledged;
    uint32_t alerting;
};
constexpr Legend vg_legend{5, 6};
constexpr Legend gs_legend{7, 8};
constexpr Legend loc_legend{9, 10};
constexpr uint32_t never_lit[] = {1, 2, 3, 4};  // MON PWR and DG

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 0, 181, 26}, CURSOR_HAND, MOUSE_LEFTSINGLE, acknowledge),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// Comparator states.
constexpr uint8_t comparator_off = 0;
constexpr uint8_t comparator_acknowledged = 1;
constexpr uint8_t comparator_alerting = 2;

// Below this radio height, metres, the localizer receivers are compared.
constexpr double ils_compare_height = 762;
// The attitude director's test counter reads this when no test runs.
constexpr uint16_t adi_test_idle = 18;

uint8_t ils_comparator_state = comparator_off;  // GS/LOC comparator
uint8_t vg_comparator_state = comparator_off;   // VG comparator

MODULE_VAR nav1_frequency{.id = NAV1_FREQUENCY};
MODULE_VAR nav2_frequency{.id = NAV2_FREQUENCY};
MODULE_VAR radio_height{.id = RADIO_HEIGHT};

void show_legend(ELEMENT_HEADER* root, Legend l, uint8_t state) {
    show_element_if(root, l.acknowledged, state == comparator_acknowledged);
    show_element_if(root, l.alerting, state == comparator_alerting);
}

void frame() {
    lookup_var(&nav1_frequency);
    lookup_var(&nav2_frequency);
    lookup_var(&radio_height);
    const bool both_ils = shared.nav1_is_ils != 0 && shared.nav2_is_ils != 0;
    const bool same_frequency = nav1_frequency.var_value.d == nav2_frequency.var_value.d;
    const double height = radio_height.var_value.n;

    if (both_ils && !same_frequency && height < ils_compare_height && ils_comparator_state == comparator_off)
        ils_comparator_state = comparator_alerting;
    if (ils_comparator_state != comparator_off &&
        ((both_ils && same_frequency) || shared.nav2_is_ils == 0 || height >= ils_compare_height))
        ils_comparator_state = comparator_off;
    ELEMENT_HEADER* root = chain.root();
    show_legend(root, gs_legend, ils_comparator_state);
    show_legend(root, loc_legend, ils_comparator_state);

    if (shared.adi_test_frames < adi_test_idle && vg_comparator_state == comparator_off)
        vg_comparator_state = comparator_alerting;
    else if (shared.adi_test_frames == adi_test_idle && vg_comparator_state != comparator_off)
        vg_comparator_state = comparator_off;
    show_legend(root, vg_legend, vg_comparator_state);

    for (uint32_t index : never_lit) hide_element(root, index);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- mouse handlers

void acknowledge(uint8_t& state) {
    if (state == comparator_alerting) state = comparator_acknowledged;
}

int32_t SIM_CALL acknowledge(PIXPOINT*, uint32_t) {
    acknowledge(ils_comparator_state);
    acknowledge(vg_comparator_state);
    return 0;
}

}  // namespace

GAUGEHDR comparator_gauge = gauge_header<chain>("comparator", mouse, callback);

}  // namespace vexal
