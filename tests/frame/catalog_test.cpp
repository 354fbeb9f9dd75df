/*
 * Checks the gauge module's static tables, and the callbacks behind them, against a hand-written
 * list of gauge names and services. The list and the null-terminated header array in Linkage are
 * matched by index, so the first test pins both length and order, and the tests that index both
 * rely on that match. Two tests walk the headers to the null entry instead and look into each
 * gauge's element list. The last test calls the callbacks with services their rows leave out and
 * compares the shared state and the event count before and after each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/panel_fixture.h"

namespace {

// One expected gauge, matched to its header by index. The services are the ones whose callback may
// change shared state or send events; the last test skips them and expects the other numbers it
// tries to do nothing.
struct CatalogRow {
    const char* name;
    std::vector<int> services;  // empty: the gauge has no callback
};

// The gauge catalog in Linkage order, with the services each callback acts on.
const CatalogRow catalog[] = {
    {"test", {6, 10}},
    {"asi", {10}},
    {"altimeter", {10}},
    {"vsi", {10}},
    {"adi", {2, 10, 12}},
    {"rmi", {2, 10, 12}},
    {"epr_1", {2, 10}},
    {"epr_2", {2, 10}},
    {"ra", {2, 10}},
    {"flap", {}},
    {"dimmer", {2, 6, 12}},
    {"gear_lights", {10}},
    {"toggle_go_around", {}},
    {"toggle_atc", {}},
    {"toggle_gps", {}},
    {"toggle_overhead1", {}},
    {"toggle_overhead1_close", {}},
    {"toggle_lights", {}},
    {"toggle_map", {}},
    {"toggle_throttles", {}},
    {"toggle_radio", {}},
    {"toggle_radio2", {}},
    {"toggle_clock", {}},
    {"effects", {2, 10, 12, 14, 17}},
    {"systems", {2, 10, 12}},
    {"fuel_qty_left", {4, 6}},
    {"fuel_qty_center", {4, 6}},
    {"fuel_qty_right", {4, 6}},
    {"fuel_ptt", {6}},
    {"oil_press_1", {10}},
    {"oil_press_2", {10}},
    {"sb_lights", {2, 6, 12}},
    {"n1_1", {10}},
    {"n1_2", {10}},
    {"n2_1", {10}},
    {"n2_2", {10}},
    {"ff_1", {}},
    {"ff_2", {}},
    {"egt_1", {10}},
    {"egt_2", {10}},
    {"hsi", {2, 10}},
    {"fd_cont", {4, 6, 12}},
    {"oil_qty_1", {10}},
    {"oil_qty_2", {10}},
    {"oil_temp_1", {10}},
    {"oil_temp_2", {10}},
    {"ap", {2, 10, 12}},
    {"apd", {6}},
    {"ap_disc", {6}},
    {"engine_lights", {10}},
    {"windshear", {2, 6, 12}},
    {"alt_alert", {2, 10, 12}},
    {"out_of_trim", {10}},
    {"autobrake", {2, 10}},
    {"antiskid", {10}},
    {"le_lights", {10}},
    {"caution", {10}},
    {"omi", {6}},
    {"comparator", {10}},
    {"marker_switch", {2, 6, 12}},
    {"lights", {2, 6, 12}},
    {"yaw_damp_ind", {6}},
    {"timer", {10}},
    {"radio1", {2, 6, 12}},
    {"throttles", {2, 10, 12}},
    {"throttles2", {10}},
    {"throttles3", {10}},
    {"throttles4", {10}},
    {"gps_switch", {10}},
    {"ovhd_fuel", {2, 10, 12}},
    {"ovhd_apu", {10}},
    {"pdcs", {10}},
    {"transp", {2, 10, 12}},
    {"alt_alert_cont", {10}},
    {"ovhd_seat_belt", {2, 10, 12}},
    {"radar", {2, 10, 12}},
    {"memory", {10}},
    {"pdcs_cdu", {2, 10, 12}},
    {"fo_gyro", {2, 10, 12}},
    {"capt_gyro", {2, 10, 12}},
    {"hf", {2, 10, 12}},
    {"ovhd_flt_cont", {2, 10, 12}},
    {"ovhd_compass_1", {2, 10, 12}},
    {"ovhd_compass_2", {2, 10, 12}},
};

TEST(Catalog, LinkageListsTheEightyFourGaugesInOrder) {
    ASSERT_EQ(std::size(catalog), 84u);
    GAUGEHDR* const* headers = vexal::Linkage.gauge_header_ptr;
    for (size_t i = 0; i < std::size(catalog); ++i) {
        // Has to stop the test: a null here means the array ended early, and the next line reads
        // through the pointer.
        ASSERT_NE(headers[i], nullptr) << "entry " << i;
        EXPECT_STREQ(headers[i]->gauge_name, catalog[i].name) << "entry " << i;
    }
    // Index 84 is one past the last gauge. The null there is what ends the header walks in the
    // tests below.
    EXPECT_EQ(headers[84], nullptr);
}

TEST(Catalog, GaugesWithoutServicesHaveNoCallback) {
    int without = 0;
    for (size_t i = 0; i < std::size(catalog); ++i) {
        const bool none = catalog[i].services.empty();
        // A bool adds as 0 or 1. The flap gauge, eleven toggles and the two ff gauges make the 14
        // expected below.
        without += none;
        if (none) {
            EXPECT_EQ(vexal::Linkage.gauge_header_ptr[i]->gauge_callback, nullptr) << catalog[i].name;
        }
    }
    EXPECT_EQ(without, 14);
}

TEST(Catalog, ModuleDescriptorAndImportTable) {
    EXPECT_EQ(vexal::Linkage.module_id, 0x13u);
    EXPECT_EQ(vexal::Linkage.module_version, 0x900u);
    EXPECT_EQ(vexal::Linkage.module_flags, 0u);
    EXPECT_EQ(vexal::Linkage.module_priority, 0u);
    EXPECT_EQ(vexal::ImportTable[0].fn_id, PANELS_IMPORT_ID);
    // An entry with id zero and a null pointer ends the table, so there is exactly one import
    // before it.
    EXPECT_EQ(vexal::ImportTable[1].fn_id, 0u);
    EXPECT_EQ(vexal::ImportTable[1].fnptr, nullptr);
}

TEST(Catalog, EveryHeaderHasTheCommonFields) {
    std::set<const void*> roots;
    for (GAUGEHDR* const* g = vexal::Linkage.gauge_header_ptr; *g; ++g) {
        const GAUGEHDR& h = **g;
        SCOPED_TRACE(h.gauge_name);
        EXPECT_EQ(h.gauge_header_version, 800u);
        EXPECT_EQ(h.size_x_mm, 100u);
        EXPECT_EQ(h.user_data, 0u);
        ASSERT_NE(h.elements_list, nullptr);
        ASSERT_NE(h.elements_list[0], nullptr);
        EXPECT_EQ(h.elements_list[1], nullptr);
        // The second member is false when the pointer is already in the set, so two gauges that
        // start from the same element fail here.
        EXPECT_TRUE(roots.insert(h.elements_list[0]).second) << "root shared with another gauge";
        EXPECT_EQ(h.elements_list[0]->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        ASSERT_NE(h.mouse_rect, nullptr);
        EXPECT_EQ(h.mouse_rect[0].rect_flags, MOUSE_RECT_PARENT);
        EXPECT_EQ(h.mouse_rect[0].relative_box.w, 0);
        EXPECT_EQ(h.mouse_rect[0].relative_box.h, 0);
        // The casts give the braced list a single element type, which the range-for needs whatever
        // the routines' own types are.
        for (auto routine : {(void*)h.query_routine, (void*)h.install_routine, (void*)h.initialize_routine,
                             (void*)h.update_routine, (void*)h.generate_routine, (void*)h.draw_routine,
                             (void*)h.kill_routine})
            EXPECT_NE(routine, nullptr);
    }
}

// Each record is linked into one chain only: a record taken into a second
// chain would cut the first one short.
TEST(Catalog, EveryElementBelongsToOneGaugeChain) {
    std::set<const ELEMENT_HEADER*> seen;
    for (GAUGEHDR* const* g = vexal::Linkage.gauge_header_ptr; *g; ++g) {
        SCOPED_TRACE((*g)->gauge_name);
        size_t length = 0;
        // The step reads next_element[0], so the assertion in the body must come before it. The
        // last record needs a list as well, one that holds null.
        for (const ELEMENT_HEADER* e = (*g)->elements_list[0]; e; e = e->next_element[0], ++length) {
            ASSERT_NE(e->next_element, nullptr) << "element " << length << " ends its chain without a list";
            EXPECT_TRUE(seen.insert(e).second) << "element " << length << " is in another gauge's chain";
        }
        EXPECT_GT(length, 0u);
    }
}

// Services a gauge does not list change nothing: no shared field, no event.
class UnlistedServices : public fixture::PanelTest {};

TEST_F(UnlistedServices, ChangeNothing) {
    // 99 and -1 are in no row, so each callback also meets numbers outside the run from 0 to 18.
    const int all_services[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 99, -1};
    for (size_t i = 0; i < std::size(catalog); ++i) {
        GAUGEHDR* g = vexal::Linkage.gauge_header_ptr[i];
        if (!g->gauge_callback) continue;
        for (int service : all_services) {
            if (std::find(catalog[i].services.begin(), catalog[i].services.end(), service) != catalog[i].services.end())
                continue;
            // Taken afresh for each call, so a change is blamed on the service that made it and
            // does not spoil later checks. For adi, which lists 2, 10 and 12, 18 of the 21 numbers
            // are called.
            const vexal::SharedState before = vexal::shared;
            const size_t events = host.events.size();
            g->gauge_callback(g, service, 0);
            EXPECT_EQ(std::memcmp(&before, &vexal::shared, sizeof before), 0) << g->gauge_name << " service " << service;
            EXPECT_EQ(host.events.size(), events) << g->gauge_name << " service " << service;
        }
    }
}

}  // namespace
