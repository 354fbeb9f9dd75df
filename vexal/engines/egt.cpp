// Exhaust gas temperature indicators of both engines. The pointer shows
// degrees Celsius converted from the simulator's raw value, reads 0 without
// main bus power, and turns at most 4 degrees a frame.
#include "vexal/engines/engine_needle.h"
#include "vexal/frame/catalog.h"

namespace vexal {

namespace {

constexpr uint32_t egt_background = 4432;
constexpr uint32_t pointer_bitmap = 4433;
constexpr double pointer_degrees_per_tick = 4;

// degrees C = (raw - egt_raw_offset) / egt_raw_per_degree
constexpr double egt_raw_offset = 488.94;
// Raw 488.94 gives 0 degrees, and raw 1392.74 gives (1392.74 - 488.94) / 1.8076 = 500.
constexpr double egt_raw_per_degree = 1.8076;
// These limits equal the first and last values of temperature_scale, so change them together with
// that table.
constexpr double egt_shown_min = -100;
constexpr double egt_shown_max = 850;

// Scale E: degrees Celsius.
NONLINEARITY temperature_scale[] = {
    {{208, 58}, -100, 0}, {{223, 92}, 0, 0},    {{222, 139}, 100, 0}, {{202, 181}, 200, 0},
    {{165, 212}, 300, 0}, {{119, 225}, 400, 0}, {{72, 218}, 500, 0},  {{0, 112}, 600, 0},
    {{21, 49}, 650, 0},   {{73, 9}, 700, 0},    {{120, 1}, 800, 0},   {{144, 5}, 850, 0},
};

// EGT shown, degrees C, egt_shown_min..egt_shown_max.
double egt_value_1 = 0;
double egt_value_2 = 0;

struct Engine {
    uint32_t egt;  // simulator variable, raw units
    double* shown;
};

// Indexed by the template argument, 0 for engine 1 and 1 for engine 2. The table is constant so
// that the member initializers can read it, while the doubles it points to still change from frame
// to frame.
constexpr Engine engines[] = {{ENGINE1_EGT, &egt_value_1}, {ENGINE2_EGT, &egt_value_2}};

// Declared ahead because the initializer of the pointer element takes its address before the
// definition appears.
template <int E>
double SIM_CALL pointer_value(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements and mouse

template <int E>
constexpr NeedleDesign egt_design = {egt_background,
                                     {pointer_bitmap, {28, 28}, {114, 114}, {.value = pointer_value<E>},
                                      needle_scale(temperature_scale), pointer_degrees_per_tick,
                                      zero_on_panel_failure}};

// Each gauge's own lookups.
MODULE_VAR main_bus[] = {{.id = MAIN_BUS_POWER}, {.id = MAIN_BUS_POWER}};
MODULE_VAR raw_egt[] = {{.id = engines[0].egt}, {.id = engines[1].egt}};

// ---------------------------------------------------------------- callback

template <int E>
void SIM_CALL egt_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_DRAW) return;
    lookup_var(&main_bus[E]);
    lookup_var(&raw_egt[E]);
    double shown = main_bus[E].var_value.n > 0 ? (raw_egt[E].var_value.n - egt_raw_offset) / egt_raw_per_degree : 0;
    if (shown > egt_shown_max) shown = egt_shown_max;
    if (shown < egt_shown_min) shown = egt_shown_min;
    *engines[E].shown = shown;
}

// ---------------------------------------------------------------- element values

template <int E>
double SIM_CALL pointer_value(ELEMENT_NEEDLE*) {
    // Does no conversion of its own; it returns what egt_callback stored for this engine.
    return *engines[E].shown;
}

}  // namespace

GAUGEHDR egt_1_gauge = needle_gauge_header<OneNeedleGauge<egt_design<0>>>("egt_1", &egt_callback<0>);
GAUGEHDR egt_2_gauge = needle_gauge_header<OneNeedleGauge<egt_design<1>>>("egt_2", &egt_callback<1>);

}  // namespace vexal
