// Simulator variables held at a test's values whatever the host's aircraft
// model writes: a gauge placed first in the frame writes them back at the
// start of every frame, before any gauge reads them.
#pragma once

#include <cstdint>

#include "tests/support/panel_fixture.h"

namespace pinned {

void pin(uint32_t token, double value);

// Attaches the pinning module and places its gauge; call before placing the gauges under test.
size_t place_first(host::Host& host);

}  // namespace pinned
