// The fixture of the engine and fuel gauge tests. The host's engine model
// rewrites the engine variables and tank quantities on every frame; here a
// variable set by the test holds its value as a scenario override would
// (the fixture's hold). The main bus is held powered unless a test sets it.
#pragma once

#include <cstdint>

#include "tests/support/panel_fixture.h"

namespace engine_tests {

class EngineTest : public fixture::PanelTest {
protected:
    EngineTest();

    // Sets the variable now and holds it there on every following frame.
    void set(uint32_t token, double value);
};

}  // namespace engine_tests
