#include "tests/engines/engine_test.h"

namespace engine_tests {

namespace {

// The panel is powered unless a test says otherwise.
constexpr double main_bus_volts = 24;

}  // namespace

EngineTest::EngineTest() { set(MAIN_BUS_POWER, main_bus_volts); }

void EngineTest::set(uint32_t token, double value) { hold(token, value); }

}  // namespace engine_tests
