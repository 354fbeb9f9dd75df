// Overhead APU panel: the exhaust temperature and A.C. amps gauges and the
// four APU lights, two of which light only on the lamp test.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

double SIM_CALL test_only_light(ELEMENT_ICON*);
double SIM_CALL low_oil_pressure_light(ELEMENT_ICON*);
double SIM_CALL over_speed_light(ELEMENT_ICON*);
double SIM_CALL exhaust_temperature(ELEMENT_NEEDLE*);
double SIM_CALL ac_amps(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

constexpr uint32_t exhaust_pointer = 16421;
constexpr PIXPOINT exhaust_pivot{3, 3};
constexpr PIXPOINT exhaust_centre{74, 68};
constexpr uint32_t amps_pointer = 16431;
constexpr PIXPOINT amps_pivot{31, 3};
constexpr PIXPOINT amps_centre{182, 81};

// Degrees C; the lit and unlit pointers of a gauge turn about one centre and share it.
NONLINEARITY exhaust_scale[] = {{{110, 72}, -100, 0}, {{110, 86}, 0, 0}, {{72, 29}, 800, 0}};
// APU speed, percent: the pointer moves only a few degrees off its rest as the APU spins up.
NONLINEARITY amps_scale[] = {{{149, 50}, 0, 0}, {{151, 46}, 100, 0}};

ELEMENT_STATIC_IMAGE panel = static_image(16416, {0, 0}, 0);
ELEMENT_STATIC_IMAGE lit_overlay = static_image(16417, {32, 28}, lit_flags);
ELEMENT_ICON low_oil_quantity = icon(16418, {35, 0}, overlay, 3, test_only_light);
ELEMENT_NEEDLE unlit_exhaust = needle(exhaust_pointer, exhaust_pivot, exhaust_centre, overlay,
                                      {.value = exhaust_temperature}, needle_scale(exhaust_scale));
ELEMENT_NEEDLE lit_exhaust = needle(exhaust_pointer, exhaust_pivot, exhaust_centre, lit_flags,
                                    {.value = exhaust_temperature}, needle_scale(exhaust_scale));
ELEMENT_ICON low_oil_pressure = icon(16422, {81, 0}, overlay, 3, low_oil_pressure_light);
ELEMENT_ICON high_oil_temp = icon(16425, {127, 0}, overlay, 3, test_only_light);
ELEMENT_ICON over_speed = icon(16428, {173, 0}, overlay, 3, over_speed_light);
ELEMENT_NEEDLE unlit_amps = needle(amps_pointer, amps_pivot, amps_centre, overlay, {.value = ac_amps},
                                   needle_scale(amps_scale));
ELEMENT_NEEDLE lit_amps = needle(amps_pointer, amps_pivot, amps_centre, lit_flags, {.value = ac_amps},
                                 needle_scale(amps_scale));
ELEMENT_STATIC_IMAGE needle_cap = static_image(16432, {165, 64}, overlay);

ElementChain chain{
    panel,       // 0
    lit_overlay,  // 1
    low_oil_quantity,  // 2
    unlit_exhaust,  // 3
    lit_exhaust,  // 4
    low_oil_pressure,  // 5
    high_oil_temp,  // 6
    over_speed,  // 7
    unlit_amps,  // 8
    lit_amps,    // 9
    needle_cap,  // 10
};

// Shown while the panel is lit, and the unlit copies while it is not.
constexpr uint32_t lit_elements[] = {1, 4, 9};
constexpr uint32_t unlit_elements[] = {3, 8};

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

bool powered_lights() { return main_bus_power.var_value.n > 0; }

void frame() {
    lookup_var(&main_bus_power);
    ELEMENT_HEADER* root = chain.root();
    const bool lit = panel_lit(shared.panel_lights_overhead);
    for (uint32_t index : lit_elements) show_element_if(root, index, lit);
    for (uint32_t index : unlit_elements) show_element_if(root, index, !lit);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

// ---------------------------------------------------------------- element values

// Nothing on this panel reports oil quantity or temperature: those lights
// show only on the lamp test.
double SIM_CALL test_only_light(ELEMENT_ICON*) { return switch_light(false, powered_lights()); }

double SIM_CALL low_oil_pressure_light(ELEMENT_ICON*) {
    return switch_light(shared.apu_starting != 0, powered_lights());
}

double SIM_CALL over_speed_light(ELEMENT_ICON*) { return switch_light(shared.apu_fault_light != 0, powered_lights()); }

double SIM_CALL exhaust_temperature(ELEMENT_NEEDLE*) { return shared.apu_egt; }

double SIM_CALL ac_amps(ELEMENT_NEEDLE*) { return shared.apu_rpm; }

}  // namespace

GAUGEHDR ovhd_apu_gauge = gauge_header<chain>("ovhd_apu", mouse, callback);

}  // namespace vexal
