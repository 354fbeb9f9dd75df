// A host with the test gauge module loaded through the real loader.
#pragma once

#include <gtest/gtest.h>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "tests/fixtures/fixture_gauges.h"

namespace fixture {

class FixtureModuleTest : public ::testing::Test {
protected:
    FixtureModuleTest() {
        window = host.add_window("MAIN", 800, 600, true);
        host.load_module(FIXTURE_GAUGES_PATH);
    }

    size_t place(const char* gauge, size_t on_window = 0) { return host.place("fixture_gauges", gauge, on_window); }

    // Values reported with `event` since `from`, in order.
    std::vector<uint32_t> reports(uint32_t event, size_t from = 0) const {
        std::vector<uint32_t> values;
        for (size_t i = from; i < host.events.size(); ++i)
            if (host.events[i].event == event) values.push_back(host.events[i].value);
        return values;
    }

    static uint32_t point(int x, int y) { return (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y); }

    host::Host host{host::read_art_sizes};
    size_t window = 0;
};

}  // namespace fixture
