// Four lamps per engine: running, the simulator's second engine status, low
// oil pressure, and a fourth that lights only on the lamp test.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8304, {0, 0}, 0),               // 0 panel
    static_image(8306, {0, 0}, lamp_image_flags),      // 1 engine 1 running, dim
    static_image(8310, {52, 0}, lamp_image_flags),     // 2 engine 1 second lamp, dim
    static_image(8314, {0, 24}, lamp_image_flags),     // 3 engine 1 oil pressure, dim
    static_image(8318, {52, 24}, lamp_image_flags),    // 4 engine 1 test only, dim
    static_image(8308, {102, 0}, lamp_image_flags),    // 5 engine 2 running, dim
    static_image(8312, {155, 0}, lamp_image_flags),    // 6 engine 2 second lamp, dim
    static_image(8316, {102, 24}, lamp_image_flags),   // 7 engine 2 oil pressure, dim
    static_image(8320, {155, 24}, lamp_image_flags),   // 8 engine 2 test only, dim
    static_image(8305, {0, 0}, lamp_image_flags),     // 9 engine 1 running, bright
    static_image(8309, {52, 0}, lamp_image_flags),    // 10 engine 1 second lamp, bright
    static_image(8313, {0, 24}, lamp_image_flags),    // 11 engine 1 oil pressure, bright
    static_image(8317, {52, 24}, lamp_image_flags),   // 12 engine 1 test only, bright
    static_image(8307, {102, 0}, lamp_image_flags),   // 13 engine 2 running, bright
    static_image(8311, {155, 0}, lamp_image_flags),   // 14 engine 2 second lamp, bright
    static_image(8315, {102, 24}, lamp_image_flags),  // 15 engine 2 oil pressure, bright
    static_image(8319, {155, 24}, lamp_image_flags),     // 16 engine 2 test only, bright
};

ElementChain chain{
    images,
};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

// An engine runs while its running value is above this.
constexpr double engine_running = 0.000001;
// Oil pressure below this lights the low oil pressure lamp.
constexpr double low_oil_pressure = 2000;

struct EngineLamps {
    MODULE_VAR running;
    MODULE_VAR n1;
    MODULE_VAR lamp2_source;
    MODULE_VAR oil_pressure;
    Lamp running_lamp;
    Lamp lamp2;
    Lamp oil_pressure_lamp;
    Lamp test_lamp;
};

EngineLamps engines[] = {
    {{.id = ENG1_RUNNING}, {.id = ENG1_N1}, {.id = ENGINE1_LAMP2_SOURCE}, {.id = ENGINE1_OIL_PRESSURE},
     {1, 9}, {2, 10}, {3, 11}, {4, 12}},
    {{.id = ENG2_RUNNING}, {.id = ENG2_N1}, {.id = ENGINE2_LAMP2_SOURCE}, {.id = ENGINE2_OIL_PRESSURE},
     {5, 13}, {6, 14}, {7, 15}, {8, 16}},
};

MODULE_VAR main_bus_power{.id = MAIN_BUS_POWER};

void frame() {
    lookup_var(&main_bus_power);
    const bool powered = main_bus_power.var_value.n > 0;
    for (EngineLamps& e : engines) {
        lookup_var(&e.running);
        lookup_var(&e.n1);
        lookup_var(&e.lamp2_source);
        lookup_var(&e.oil_pressure);
        const bool running = e.running.var_value.n > engine_running && e.n1.var_value.n > 0;
        show_lamp(chain.root(), e.running_lamp, running, powered, test_branch_at_test);
        show_lamp(chain.root(), e.lamp2, e.lamp2_source.var_value.n != 0, powered, test_branch_at_test);
        show_lamp(chain.root(), e.oil_pressure_lamp, e.oil_pressure.var_value.n < low_oil_pressure, powered, test_branch_at_test);
        show_lamp(chain.root(), e.test_lamp, false, powered, test_branch_at_test);
    }
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service == PANEL_SERVICE_PRE_DRAW) frame();
}

}  // namespace

GAUGEHDR engine_lights_gauge = gauge_header<chain>("engine_lights", mouse, callback);

}  // namespace vexal
