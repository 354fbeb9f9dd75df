/*
 * Pins aircraft variables by placing a one-gauge module whose callback copies a token-to-value map
 * into the current host. Setting a value stores it in the map and writes it to the aircraft at
 * once, and the callback repeats that write on each pre-update. The map is static, so it outlives
 * a single test; the fixture's destructor empties it to keep one test's values out of the next.
 */
#include "tests/engines/engine_test.h"

#include <map>

#include "host/runtime/host.h"

namespace engine_tests {

namespace {

// Values held by the running test, by token.
std::map<uint32_t, double>& held_variables() {
    static std::map<uint32_t, double> held;
    return held;
}

void SIM_CALL hold_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    for (const auto& [token, value] : held_variables()) host::current_host()->aircraft.set(token, value);
}

ELEMENT_STATIC_IMAGE hold_image = {};
ELEMENT_HEADER* hold_elements[] = {&hold_image.header, nullptr};
MOUSERECT hold_mouse[] = {{MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr, nullptr},
                          {MOUSE_RECT_EOL, {0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr, nullptr}};

GAUGEHDR hold_gauge = [] {
    GAUGEHDR h{};
    h.gauge_header_version = GAUGE_HEADER_VERSION_800;
    h.gauge_name = "hold";
    h.elements_list = hold_elements;
    h.mouse_rect = hold_mouse;
    h.gauge_callback = hold_callback;
    return h;
}();
GAUGEHDR* const hold_headers[] = {&hold_gauge, nullptr};

GAUGESIMPORT_ENTRY hold_imports[] = {{PANELS_IMPORT_ID, nullptr}, {0, nullptr}};
GAUGESLINKAGE hold_linkage = {0x13, nullptr, nullptr, 0, 0, 0x900, hold_headers};

// The panel is powered unless a test says otherwise.
constexpr double main_bus_volts = 24;

}  // namespace

void hold_variable(host::Host& h, uint32_t token, double value) {
    held_variables()[token] = value;
    h.aircraft.set(token, value);
}

EngineTest::EngineTest() {
    // This runs before a derived fixture or test body can place anything, which puts the hold
    // gauge first. The module is attached before place names it.
    attach("held_variables", &hold_linkage, hold_imports);
    place("hold", main_window, "held_variables");
    set(MAIN_BUS_POWER, main_bus_volts);
}

EngineTest::~EngineTest() { held_variables().clear(); }

void EngineTest::set(uint32_t token, double value) { hold_variable(host, token, value); }

}  // namespace engine_tests
