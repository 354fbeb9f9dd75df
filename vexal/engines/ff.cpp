// Fuel flow indicators of both engines: a pointer on the engine's fuel flow,
// pounds per hour, turning at most 4 degrees a frame. No callback: the panel
// system reads the variable itself.
#include "vexal/engines/engine_needle.h"
#include "vexal/frame/catalog.h"

namespace vexal {

namespace {

constexpr uint32_t ff_background = 4421;
constexpr uint32_t pointer_bitmap = 4418;
constexpr double pointer_degrees_per_tick = 4;

// Scale FF: pounds per hour.
NONLINEARITY flow_scale[] = {
    {{70, 18}, 0, 0},       {{79, 13}, 550, 0},    {{133, 1}, 1050, 0},   {{228, 45}, 2050, 0},
    {{260, 142}, 3050, 0},  {{206, 231}, 4050, 0}, {{104, 256}, 5050, 0}, {{19, 196}, 6050, 0},
    {{9, 175}, 7050, 0},    {{3, 154}, 8050, 0},   {{1, 131}, 9050, 0},   {{3, 109}, 10050, 0},
    {{8, 87}, 11050, 0},    {{20, 67}, 12050, 0},  {{33, 51}, 15000, 0},
};

// ---------------------------------------------------------------- elements and mouse

// The pointer reads the engine's fuel flow variable itself.
constexpr NeedleDesign ff_design(uint32_t fuel_flow) {
    return {ff_background,
            {pointer_bitmap, {24, 22}, {131, 131}, {.token = fuel_flow}, needle_scale(flow_scale),
             pointer_degrees_per_tick, zero_on_panel_failure}};
}

constexpr NeedleDesign ff_1_design = ff_design(ENGINE1_FUEL_FLOW);
constexpr NeedleDesign ff_2_design = ff_design(ENGINE2_FUEL_FLOW);

}  // namespace

GAUGEHDR ff_1_gauge = needle_gauge_header<OneNeedleGauge<ff_1_design>>("ff_1", nullptr);
GAUGEHDR ff_2_gauge = needle_gauge_header<OneNeedleGauge<ff_2_design>>("ff_2", nullptr);

}  // namespace vexal
