/*
 * Checks which service calls a gauge receives, and when, over the life of the host: start, frames,
 * window toggles, kill and unload. The fixture gauge logs each service id as an event, so the
 * order of calls is read back from the host's event log. Marks taken before a step separate its
 * calls from earlier ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/host_test_support.h"

namespace {

using namespace fixture_gauges;
using fixture::FixtureModuleTest;

// The window is open from the beginning, so the connect call comes during the start. Each of the
// two frames then gives an update before a draw, and unload ends with the kill.
TEST_F(FixtureModuleTest, ServicesInLifecycleOrder) {
    place("services");
    host.start();
    host.run_frames(2);
    host.unload();
    const std::vector<uint32_t> expected = {PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_INITIALIZE,
                                            PANEL_SERVICE_CONNECT_TO_WINDOW, PANEL_SERVICE_PRE_UPDATE,
                                            PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_UPDATE,
                                            PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_KILL};
    EXPECT_EQ(reports(event_service), expected);
}

// The module holds a gauge that reports under its own event id; loading the module and placing
// another gauge must not make it run.
TEST_F(FixtureModuleTest, UnplacedGaugeNeverRuns) {
    place("services");
    host.start();
    host.run_frames(10);
    host.unload();
    EXPECT_TRUE(reports(event_unplaced_service).empty());
}

TEST_F(FixtureModuleTest, WindowOpenConnectsItsGaugesAndCloseIsBroadcast) {
    const size_t closed = host.add_window("3", 100, 100, false);
    host.place("fixture_gauges", "services", closed);
    host.start();
    const std::vector<uint32_t> at_start = reports(event_service);
    // Other services may already have run at the start; only the connect call has to wait until
    // the window opens.
    EXPECT_EQ(std::count(at_start.begin(), at_start.end(), PANEL_SERVICE_CONNECT_TO_WINDOW), 0);
    const size_t mark = host.events.size();
    // The event toggles the window with ident "3". No frame runs between the two toggles, so
    // connect and close each stand alone in the log.
    host.send_event(KEY_PANEL_3, 0);
    EXPECT_TRUE(host.windows[closed].open);
    EXPECT_EQ(reports(event_service, mark), std::vector<uint32_t>{PANEL_SERVICE_CONNECT_TO_WINDOW});
    const size_t mark2 = host.events.size();
    host.send_event(KEY_PANEL_3, 0);
    EXPECT_FALSE(host.windows[closed].open);
    EXPECT_EQ(reports(event_service, mark2), std::vector<uint32_t>{PANEL_SERVICE_PANEL_CLOSE});
}

// A killed placement is done: opening or closing a window sends it nothing.
TEST_F(FixtureModuleTest, AKilledGaugeGetsNoWindowServices) {
    const size_t closed = host.add_window("3", 100, 100, false);
    const size_t p = host.place("fixture_gauges", "services", closed);
    host.start();
    host.kill(p);
    // Taken after the kill, so that the kill service itself is not counted.
    const size_t mark = host.events.size();
    host.send_event(KEY_PANEL_3, 0);
    host.send_event(KEY_PANEL_3, 0);
    host.run_frame();
    EXPECT_TRUE(reports(event_service, mark).empty());
}

// Both placements point at the module's one header and its one element list, not at copies, so
// whatever is stored in those elements is shared by the twins.
TEST_F(FixtureModuleTest, TwinsBothRunEachFrameOnOneElementList) {
    const size_t a = place("services");
    const size_t second = host.add_window("2", 100, 100, true);
    const size_t b = host.place("fixture_gauges", "services", second);
    host.start();
    const size_t mark = host.events.size();
    host.run_frame();
    EXPECT_EQ(reports(event_service, mark).size(), 4u);  // 6 and 10 for each twin
    EXPECT_EQ(host.placements[a].header, host.placements[b].header);
    EXPECT_EQ(host.placements[a].header->elements_list[0], host.placements[b].header->elements_list[0]);
}

}  // namespace
