/*
 * Checks the host's side of the gauge interface: variables, clock, key events and windows. Tests
 * build a fresh host::Host and, where they act as a gauge would, call through the PANELS table,
 * then read the result from a MODULE_VAR, the Host's own fields or the trace stream. The table
 * reaches the Host built just before it, so names registered through it show up in h.named. A
 * named variable has to be registered, then bound, then looked up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "host/runtime/host.h"

namespace {

// A binding keeps the variable's address, and lookup_var copies the current value from there into
// var_value. The previous value moves to var_old: after reading 1 and then 0, var_value.n is 0 and
// var_old.n is 1.
TEST(NamedVariables, RegisteredVariableIsReadThroughABinding) {
    host::Host h;
    PANELS* p = host::panel_table();
    double gen_ok = 0;
    p->register_var_by_name(&gen_ok, TYPE_FLOAT64, "gen1_ok");
    MODULE_VAR v{};
    p->initialize_var_by_name(&v, "gen1_ok");
    gen_ok = 1;
    p->lookup_var(&v);
    EXPECT_EQ(v.var_value.n, 1.0);
    gen_ok = 0;
    p->lookup_var(&v);
    EXPECT_EQ(v.var_value.n, 0.0);
    EXPECT_EQ(v.var_old.n, 1.0);
}

TEST(NamedVariables, IntegerNamedVariableReadsInTheLowWord) {
    host::Host h;
    PANELS* p = host::panel_table();
    int32_t flag = 7;
    p->register_var_by_name(&flag, TYPE_INT32, "flag");
    MODULE_VAR v{};
    p->initialize_var_by_name(&v, "flag");
    p->lookup_var(&v);
    EXPECT_EQ(v.var_value.i, 7);
}

TEST(NamedVariables, UnregisteredNameBindsToNothing) {
    host::Host h;
    PANELS* p = host::panel_table();
    MODULE_VAR v{};
    v.var_ptr = &v;  // whatever a binding held before
    p->initialize_var_by_name(&v, "volts_on");
    EXPECT_EQ(v.var_ptr, nullptr) << "a gauge tells an absent variable by its empty binding";
    // Asking for an unknown name must not leave an entry behind, as a map's operator[] would.
    EXPECT_EQ(h.named.count("volts_on"), 0u);
}

TEST(NamedVariables, UnregisterLeavesLaterBindingsEmpty) {
    host::Host h;
    PANELS* p = host::panel_table();
    double mine = 5;
    p->register_var_by_name(&mine, TYPE_FLOAT64, "x");
    MODULE_VAR before{};
    p->initialize_var_by_name(&before, "x");
    // The binding holds the address itself, so the registered variable has to outlive the lookups
    // made through it.
    EXPECT_EQ(before.var_ptr, &mine);
    p->unregister_var_by_name("x");
    MODULE_VAR v{};
    p->initialize_var_by_name(&v, "x");
    EXPECT_EQ(v.var_ptr, nullptr);
    // Unknown names and null pointers are accepted without effect; the null registration leaves no
    // entry under y.
    p->unregister_var_by_name("never registered");
    p->initialize_var_by_name(nullptr, "x");
    p->register_var_by_name(nullptr, TYPE_FLOAT64, "y");
    EXPECT_EQ(h.named.count("y"), 0u);
}

TEST(NamedVariables, NamedIntegerOfTheModulesReadsInTheLowWordAndChangesAreTraced) {
    host::Host h;
    std::ostringstream trace;
    h.set_trace(&trace);
    PANELS* p = host::panel_table();
    int32_t gen = 0;
    p->register_var_by_name(&gen, TYPE_NAMED_INT32, "gen1_ok");
    MODULE_VAR v{};
    p->initialize_var_by_name(&v, "gen1_ok");
    gen = 1;
    p->lookup_var(&v);
    EXPECT_EQ(v.var_value.i, 1);
    h.run_frames(2);
    EXPECT_NE(trace.str().find(R"("kind":"named","name":"gen1_ok","value":1})"), std::string::npos) << trace.str();
    // Both frames ran with gen at 1, so a single record is expected. The inner find gives the
    // first hit, and the outer one starts a character past it to show there is no second.
    EXPECT_EQ(trace.str().find("gen1_ok", trace.str().find("gen1_ok") + 1), std::string::npos) << "only changes are traced";
}

TEST(Variables, NeverLookedUpReadsZeroAndIntegerKindsUseTheLowWord) {
    host::Host h;
    PANELS* p = host::panel_table();
    MODULE_VAR never{};
    never.id = AIRSPEED_INDICATED;
    EXPECT_EQ(never.var_value.n, 0.0);
    h.aircraft.set(NAV1_FREQUENCY, 0x1090);
    MODULE_VAR nav{};
    nav.id = NAV1_FREQUENCY;
    p->lookup_var(&nav);
    EXPECT_EQ(nav.var_value.d, 0x1090u);
    // Converting a negative, non-finite or too large double to an unsigned integer is undefined in
    // C++, so the integer kinds are expected to read 0 for these.
    for (double bad : {-1.0, double(NAN), double(INFINITY), 1e20}) {
        h.aircraft.set(NAV1_FREQUENCY, bad);
        p->lookup_var(&nav);
        EXPECT_EQ(nav.var_value.d, 0u) << bad;
    }
    MODULE_VAR unknown{};
    unknown.id = 5000;
    p->lookup_var(&unknown);
    EXPECT_EQ(unknown.var_value.n, 0.0);
}

TEST(Variables, GrossWeightThroughTheEnumUnits) {
    host::Host h;
    PANELS* p = host::panel_table();
    const uint32_t units = p->get_units_enum("enum");
    EXPECT_NE(units, 0u);
    EXPECT_EQ(p->aircraft_varget(AIRCRAFT_VAR_GROSS_WEIGHT, units, 0), h.aircraft.gross_weight_kg);
    EXPECT_EQ(p->aircraft_varget(AIRCRAFT_VAR_GROSS_WEIGHT, units + 1, 0), 0.0);
    EXPECT_EQ(p->get_units_enum("knots"), 0u);
    EXPECT_EQ(p->get_units_enum(nullptr), 0u);
}

// Eighteen frames make a second, so 90 frames give five changes. Counting changes of the floored
// value also works when the second wraps from 59 to 0.
TEST(Clock, TickCountsFramesAndTheSecondChangesEveryEighteen) {
    host::Host h;
    h.start();
    int changes = 0;
    double last = std::floor(h.aircraft.get(CLOCK_SECOND));
    for (int f = 1; f <= 18 * 5; ++f) {
        h.run_frame();
        EXPECT_EQ(h.aircraft.get(TICK18), f);
        const double s = std::floor(h.aircraft.get(CLOCK_SECOND));
        if (s != last) ++changes;
        last = s;
    }
    EXPECT_EQ(changes, 5);
}

TEST(Events, EffectsApplyBeforeTheNextFrameAndAreTraced) {
    host::Host h;
    std::ostringstream trace;
    h.set_trace(&trace);
    h.start();
    PANELS* p = host::panel_table();
    const double before = h.aircraft.get(STROBE_LIGHTS);
    p->trigger_key_event(KEY_STROBES_TOGGLE, 0);
    h.run_frame();
    EXPECT_NE(h.aircraft.get(STROBE_LIGHTS), before);
    EXPECT_NE(trace.str().find(R"({"frame":0,"kind":"event","name":"KEY_STROBES_TOGGLE","value":0})"), std::string::npos)
        << trace.str();
    p->trigger_key_event(0x7FFFFFFF, 3);  // unknown events are accepted and traced by number
    h.run_frame();
    EXPECT_NE(trace.str().find(R"("name":"0x7FFFFFFF","value":3)"), std::string::npos) << trace.str();
}

// A hold pins a variable against two writers: the toggle event would turn the strobes from 1 to 0,
// and the frame would set the hour to 12, as it does once released.
TEST(Variables, HeldValueSurvivesTheModelAndEventsUntilReleased) {
    host::Host h;
    h.start();
    h.aircraft.hold(STROBE_LIGHTS, 1);
    h.aircraft.hold(CLOCK_HOUR, 3);
    h.send_event(KEY_STROBES_TOGGLE, 0);
    h.run_frame();
    EXPECT_EQ(h.aircraft.get(STROBE_LIGHTS), 1);
    EXPECT_EQ(h.aircraft.get(CLOCK_HOUR), 3);
    h.aircraft.release(CLOCK_HOUR);
    h.run_frame();
    EXPECT_EQ(h.aircraft.get(CLOCK_HOUR), 12);
}

TEST(Windows, PanelEventsToggleTheWindowWithThatIdent) {
    host::Host h;
    std::ostringstream trace;
    h.set_trace(&trace);
    h.add_window("MAIN", 10, 10, true);
    const size_t w = h.add_window("6", 10, 10, false);
    h.start();
    // No frame runs between the event and the check: the window changes inside send_event.
    h.send_event(KEY_PANEL_6, 0);
    EXPECT_TRUE(h.windows[w].open);
    h.send_event(KEY_PANEL_6, 0);
    EXPECT_FALSE(h.windows[w].open);
    h.send_event(KEY_PANEL_2, 0);  // no window 2: nothing happens
    EXPECT_NE(trace.str().find(R"("kind":"window","window":"6","open":true)"), std::string::npos) << trace.str();
}

}  // namespace
