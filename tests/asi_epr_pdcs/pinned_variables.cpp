/*
 * Keeps a table of variable tokens and values, and registers a one-gauge module whose callback
 * writes the table into the current host's aircraft.
 */
#include "tests/asi_epr_pdcs/pinned_variables.h"

#include <map>

namespace pinned {

namespace {

// Shared by the whole program: nothing here removes an entry, so a pin outlasts the test that made
// it.
std::map<uint32_t, double> pins;

void SIM_CALL write_pins(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    for (const auto& [token, value] : pins) host::current_host()->aircraft.set(token, value);
}

GAUGEHDR pin_gauge = [] {
    GAUGEHDR h{};
    h.gauge_header_version = GAUGE_HEADER_VERSION_800;
    h.gauge_name = "pins";
    h.gauge_callback = write_pins;
    return h;
}();
GAUGEHDR* const headers[] = {&pin_gauge, nullptr};
GAUGESIMPORT_ENTRY imports[] = {{PANELS_IMPORT_ID, nullptr}, {0, nullptr}};
GAUGESLINKAGE linkage = {0x77, nullptr, nullptr, 0, 0, 0x900, headers};

}  // namespace

void pin(uint32_t token, double value) {
    pins[token] = value;
    // Also written at once, so the value is there before the first frame.
    host::current_host()->aircraft.set(token, value);
}

size_t place_first(host::Host& host) {
    host.attach_module("pins", &linkage, imports);
    return host.place("pins", "pins", 0);
}

}  // namespace pinned
