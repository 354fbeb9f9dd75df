// Oil pressure, oil quantity and oil temperature indicators of both engines.
// Pressure and temperature are needles on the simulator's variables; the
// quantity needle drifts one unit at a time between the level of a stopped
// and of a running engine. An electrical panel failure freezes all of them.
#include "vexal/engines/engine_needle.h"
#include "vexal/frame/catalog.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

constexpr uint32_t oil_press_1_background = 4384;
constexpr uint32_t oil_press_2_background = 4385;
constexpr uint32_t oil_press_1_pointer = 4386;
constexpr uint32_t oil_press_2_pointer = 4387;
constexpr uint32_t oil_qty_background = 8208;
constexpr uint32_t oil_qty_pointer = 8209;
constexpr uint32_t oil_temp_background = 8224;
constexpr uint32_t oil_temp_pointer = 8225;

// Scales OP1 and OP2: oil pressure, simulator units.
NONLINEARITY pressure_scale_1[] = {
    {{195, 170}, 0, 0}, {{89, 214}, 1200, 0}, {{0, 109}, 3280, 0}, {{5, 80}, 7200, 0},
};
NONLINEARITY pressure_scale_2[] = {
    {{195, 170}, 0, 0}, {{22, 250}, 1200, 0}, {{1, 126}, 3280, 0}, {{6, 92}, 7200, 0},
};
// Scale OQ: oil quantity units.
NONLINEARITY quantity_scale[] = {{{38, 168}, 0, 0}, {{129, 178}, 500, 0}};
// Scale OT: oil temperature, simulator units.
NONLINEARITY temperature_scale[] = {
    {{142, 129}, -300, 0}, {{97, 162}, 0, 0}, {{3, 74}, 530, 0}, {{116, 13}, 1000, 0},
};

// Pressure and temperature needles read their variables themselves.
constexpr NeedleDesign oil_press_design(uint32_t background, uint32_t pointer, PIXPOINT pivot, PIXPOINT at,
                                        NeedleScale scale, uint32_t pressure) {
    return {background, {pointer, pivot, at, {.token = pressure}, scale, 0, freeze_on_panel_failure}};
}
constexpr NeedleDesign oil_press_1_design = oil_press_design(oil_press_1_background, oil_press_1_pointer, {-24, 6},
                                                             {109, 109}, needle_scale(pressure_scale_1),
                                                             ENGINE1_OIL_PRESSURE);
constexpr NeedleDesign oil_press_2_design = oil_press_design(oil_press_2_background, oil_press_2_pointer, {18, 18},
                                                             {125, 124}, needle_scale(pressure_scale_2),
                                                             ENGINE2_OIL_PRESSURE);

constexpr NeedleDesign oil_temp_design(uint32_t temperature) {
    return {oil_temp_background,
            {oil_temp_pointer, {-22, 5}, {85, 83}, {.token = temperature}, needle_scale(temperature_scale), 0,
             freeze_on_panel_failure}};
}
constexpr NeedleDesign oil_temp_1_design = oil_temp_design(ENGINE1_OIL_TEMPERATURE);
constexpr NeedleDesign oil_temp_2_design = oil_temp_design(ENGINE2_OIL_TEMPERATURE);

// Oil quantity: the needle moves one unit toward its target on these
// frames of the 41-frame slow cycle, four units a cycle.
constexpr bool oil_qty_step_frame(uint8_t slow_cycle) {
    return slow_cycle == 9 || slow_cycle == 19 || slow_cycle == 29 || slow_cycle == 39;
}
// N2 percent above which the engine counts as running: on the first frame,
// and afterwards.
constexpr double running_n2_first_frame = 0;
constexpr double running_n2 = 20;

uint16_t oil_qty_target_1 = 0;  // oil quantity the needle moves toward, set on the first frame
uint16_t oil_qty_target_2 = 0;
uint16_t oil_qty_shown_1 = 0;  // oil quantity shown, set on the first frame
uint16_t oil_qty_shown_2 = 0;
int32_t oil_qty_started_1 = 0;  // first frame done
int32_t oil_qty_started_2 = 0;

struct OilTank {
    uint32_t n2;       // simulator variable, percent
    uint16_t stopped;  // quantity shown with the engine stopped
    uint16_t running;  // quantity shown with the engine running
    uint16_t* target;
    uint16_t* shown;
    int32_t* started;
};

constexpr OilTank oil_tanks[] = {
    {ENGINE1_N2, 360, 310, &oil_qty_target_1, &oil_qty_shown_1, &oil_qty_started_1},
    {ENGINE2_N2, 400, 360, &oil_qty_target_2, &oil_qty_shown_2, &oil_qty_started_2},
};

// Every oil gauge looks these up on each frame, as the panel gauges do;
// none of them uses the values.
struct PanelReads {
    MODULE_VAR panel_lights = {PANEL_LIGHTS, nullptr, 0, {}, {}};
    MODULE_VAR main_bus = {MAIN_BUS_POWER, nullptr, 0, {}, {}};
};

template <int E>
double SIM_CALL oil_qty_value(ELEMENT_NEEDLE*);

// ---------------------------------------------------------------- elements and mouse

template <int E>
constexpr NeedleDesign oil_qty_design = {oil_qty_background,
                                         {oil_qty_pointer, {18, 4}, {93, 93}, {.value = oil_qty_value<E>},
                                          needle_scale(quantity_scale), 0, freeze_on_panel_failure}};

// Each gauge's own lookups: pressure 1 and 2, quantity 1 and 2, temperature 1 and 2.
PanelReads press_1_panel, press_2_panel, temp_1_panel, temp_2_panel;
PanelReads qty_panel[2];
MODULE_VAR qty_n2[] = {{.id = oil_tanks[0].n2}, {.id = oil_tanks[1].n2}};

// ---------------------------------------------------------------- callbacks

void look_up(PanelReads& panel) {
    lookup_var(&panel.panel_lights);
    lookup_var(&panel.main_bus);
}

// Oil pressure and temperature: per frame, the panel reads only.
template <PanelReads& Panel>
void SIM_CALL oil_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) look_up(Panel);
}

// Oil quantity: per frame, N2 for the needle; on the first frame the needle
// starts at the level that N2 calls for.
template <int E>
void SIM_CALL oil_qty_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_DRAW) return;
    const OilTank& tank = oil_tanks[E];
    look_up(qty_panel[E]);
    lookup_var(&qty_n2[E]);
    if (*tank.started) return;
    const uint16_t level = qty_n2[E].var_value.n > running_n2_first_frame ? tank.running : tank.stopped;
    *tank.target = level;
    *tank.shown = level;
    *tank.started = 1;
}

// ---------------------------------------------------------------- element values

template <int E>
double SIM_CALL oil_qty_value(ELEMENT_NEEDLE*) {
    const OilTank& tank = oil_tanks[E];
    *tank.target = qty_n2[E].var_value.n > running_n2 ? tank.running : tank.stopped;
    if (*tank.shown != *tank.target && oil_qty_step_frame(shared.slow_cycle))
        *tank.shown = *tank.shown < *tank.target ? *tank.shown + 1 : *tank.shown - 1;
    return *tank.shown;
}

}  // namespace

GAUGEHDR oil_press_1_gauge =
    needle_gauge_header<OneNeedleGauge<oil_press_1_design>>("oil_press_1", &oil_callback<press_1_panel>);
GAUGEHDR oil_press_2_gauge =
    needle_gauge_header<OneNeedleGauge<oil_press_2_design>>("oil_press_2", &oil_callback<press_2_panel>);
GAUGEHDR oil_qty_1_gauge =
    needle_gauge_header<OneNeedleGauge<oil_qty_design<0>>>("oil_qty_1", &oil_qty_callback<0>);
GAUGEHDR oil_qty_2_gauge =
    needle_gauge_header<OneNeedleGauge<oil_qty_design<1>>>("oil_qty_2", &oil_qty_callback<1>);
GAUGEHDR oil_temp_1_gauge =
    needle_gauge_header<OneNeedleGauge<oil_temp_1_design>>("oil_temp_1", &oil_callback<temp_1_panel>);
GAUGEHDR oil_temp_2_gauge =
    needle_gauge_header<OneNeedleGauge<oil_temp_2_design>>("oil_temp_2", &oil_callback<temp_2_panel>);

}  // namespace vexal
