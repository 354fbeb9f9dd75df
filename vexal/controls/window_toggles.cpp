// The window toggles: small icons that open and close the panel's other
// windows and the simulator's ATC and map windows. Each is one image and one
// event area; the panel system sends the area's event itself.
#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"

namespace vexal {

namespace {

struct Toggle {
    const char* name;
    uint32_t bitmap;
    uint32_t flags;
    uint32_t event;
};

constexpr uint32_t icon_flags = IMAGE_USE_LUMINOUS;
// The close spot of the overhead window: a single transparent pixel.
constexpr uint32_t invisible_flags = IMAGE_USE_TRANSPARENCY;

constexpr Toggle toggles[] = {
    {"toggle_atc", 4308, icon_flags, KEY_TOGGLE_ATC_WINDOW},            // headset
    {"toggle_gps", 4309, icon_flags, KEY_PANEL_2},                      // satellite
    {"toggle_overhead1", 4310, icon_flags, KEY_PANEL_6},                // up triangle
    {"toggle_overhead1_close", 4315, invisible_flags, KEY_PANEL_6},     // invisible hot spot
    {"toggle_lights", 4311, icon_flags, KEY_PANEL_4},                   // lamp
    {"toggle_map", 4312, icon_flags, KEY_TOGGLE_MAP_WINDOW},            // compass rose
    {"toggle_throttles", 4314, icon_flags, KEY_PANEL_3},                // aircraft
    {"toggle_radio", 4313, icon_flags, KEY_PANEL_1},                    // antenna
    {"toggle_radio2", 4313, icon_flags, KEY_PANEL_7},                   // antenna
    {"toggle_clock", 4316, icon_flags, KEY_PANEL_5},                    // clock face
};

constexpr PIXBOX toggle_area = {0, 0, 19, 19};

// One toggle's element and mouse tables, from its row.
template <int Row>
struct ToggleGauge {
    static inline ELEMENT_STATIC_IMAGE icon = static_image(toggles[Row].bitmap, {0, 0}, toggles[Row].flags);
    static inline ElementChain chain{icon};
    static inline MOUSERECT mouse[] = {
        mouse_parent(),
        mouse_event_area(toggle_area, CURSOR_HAND, MOUSE_LEFTSINGLE, toggles[Row].event),
        mouse_end(),
    };
};

template <int Row>
constexpr GAUGEHDR toggle_header() {
    using G = ToggleGauge<Row>;
    return gauge_header<G::chain>(toggles[Row].name, G::mouse, nullptr);
}

}  // namespace

GAUGEHDR toggle_atc_gauge = toggle_header<0>();
GAUGEHDR toggle_gps_gauge = toggle_header<1>();
GAUGEHDR toggle_overhead1_gauge = toggle_header<2>();
GAUGEHDR toggle_overhead1_close_gauge = toggle_header<3>();
GAUGEHDR toggle_lights_gauge = toggle_header<4>();
GAUGEHDR toggle_map_gauge = toggle_header<5>();
GAUGEHDR toggle_throttles_gauge = toggle_header<6>();
GAUGEHDR toggle_radio_gauge = toggle_header<7>();
GAUGEHDR toggle_radio2_gauge = toggle_header<8>();
GAUGEHDR toggle_clock_gauge = toggle_header<9>();

}  // namespace vexal
