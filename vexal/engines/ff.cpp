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

constexpr uint32_t fuel_flow[] = {ENGINE1_FUEL_FLOW, ENGINE2_FUEL_FLOW};

// ---------------------------------------------------------------- elements and mouse

template <int Engine>
struct FuelFlowGauge {
    static ELEMENT_HEADER* chain[3];
    static ELEMENT_HEADER* list[2];
    static ELEMENT_STATIC_IMAGE background;
    static ELEMENT_NEEDLE pointer;
    static MOUSERECT mouse[2];
};

template <int Engine>
constinit ELEMENT_HEADER* FuelFlowGauge<Engine>::chain[3] = {&background.header, &pointer.header, nullptr};
template <int Engine>
constinit ELEMENT_HEADER* FuelFlowGauge<Engine>::list[2] = {&background.header, nullptr};

template <int Engine>
constinit ELEMENT_STATIC_IMAGE FuelFlowGauge<Engine>::background =
    static_image(ff_background, {0, 0}, engine_background_flags, &chain[1]);

template <int Engine>
constinit ELEMENT_NEEDLE FuelFlowGauge<Engine>::pointer =
    needle(pointer_bitmap, {24, 22}, {131, 131}, engine_needle_flags, nullptr, {.token = fuel_flow[Engine]},
           needle_scale(flow_scale), pointer_degrees_per_tick, zero_on_panel_failure);

template <int Engine>
constinit MOUSERECT FuelFlowGauge<Engine>::mouse[2] = {mouse_parent(), mouse_end()};

template <int Engine>
constexpr GAUGEHDR fuel_flow_header(const char* name) {
    using G = FuelFlowGauge<Engine>;
    return gauge_header<G::list>(name, G::mouse, nullptr);
}

}  // namespace

GAUGEHDR ff_1_gauge = fuel_flow_header<0>("ff_1");
GAUGEHDR ff_2_gauge = fuel_flow_header<1>("ff_2");

}  // namespace vexal
