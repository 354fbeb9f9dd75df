// The annunciator switch rule of every lamp gauge, case by case, with the
// annunciator switch placed before the gauge (the gauge sees this frame's
// lamp test) and after it (the gauge sees last frame's).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "host/aircraft/aircraft.h"
#include "tests/support/panel_fixture.h"

namespace {

// One lamp of one gauge and how a test lights it and powers it.
struct LampGauge {
    const char* gauge;
    uint32_t dim;
    uint32_t bright;
    void (*light)(host::Aircraft&, bool lit);
};

// What each gauge's lamp shows: "", "dim", "bright" or "both".
struct Looks {
    const char* caution;
    const char* engine_lights;
    const char* gear_lights;
    const char* ovhd_seat_belt;
};

struct LampState {
    int brightness;
    bool lit;
    bool powered;
};

struct LampCase {
    const char* name;
    LampState from;
    LampState to;
    Looks settled;  // with the switch placed first, from the first frame on
    Looks lagging;  // the first frame with the switch placed last
};

const LampCase lamp_cases[] = {
    {"LitAtDim", {0, true, true}, {0, true, true}, {"dim", "dim", "dim", "dim"}, {"dim", "dim", "dim", "dim"}},
    {"LitAtBright",
     {1, true, true},
     {1, true, true},
     {"bright", "bright", "bright", "bright"},
     {"bright", "bright", "bright", "bright"}},
    {"UnlitAtDim", {0, false, true}, {0, false, true}, {"", "", "", ""}, {"", "", "", ""}},
    {"UnlitAtTest",
     {2, false, true},
     {2, false, true},
     {"bright", "bright", "bright", "bright"},
     {"bright", "bright", "bright", "bright"}},
    {"UnpoweredAtDim", {0, true, false}, {0, true, false}, {"", "", "", ""}, {"", "", "", ""}},
    {"UnpoweredAtTest", {2, true, false}, {2, true, false}, {"", "", "", ""}, {"", "", "", ""}},
    // A lit lamp keeps its images at TEST by the common rule; the other gauges light the test.
    {"DimToTestLit", {0, true, true}, {2, true, true}, {"dim", "bright", "bright", "bright"}, {"dim", "", "", ""}},
    {"BrightToTestLit",
     {1, true, true},
     {2, true, true},
     {"bright", "bright", "bright", "bright"},
     {"bright", "", "", ""}},
    {"TestToDimLit", {2, true, true}, {0, true, true}, {"dim", "dim", "dim", "dim"}, {"dim", "dim", "dim", "dim"}},
    // Last frame's lamp test still runs for a gauge placed before the switch:
    // an unlit lamp follows it by the common rule, stays dark where the gauge says so.
    {"TestToDimUnlit", {2, false, true}, {0, false, true}, {"", "", "", ""}, {"bright", "bright", "", ""}},
    // Losing power at TEST: the test branch still lights, except where it needs the lamp's power.
    {"PowerLostAtTest", {2, true, true}, {2, true, false}, {"", "", "", ""}, {"bright", "bright", "", "bright"}},
    // Power back at TEST finds a lit lamp with both images hidden: it shows bright.
    {"PowerBackAtTest",
     {2, true, false},
     {2, true, true},
     {"bright", "bright", "bright", "bright"},
     {"bright", "", "", ""}},
};

const LampGauge lamp_gauges[] = {
    {"caution", 5, 6,
     [](host::Aircraft& a, bool lit) { a.hold(YAW_DAMPER_ACTIVE, lit ? 0 : 1); }},
    {"engine_lights", 2, 10,
     [](host::Aircraft& a, bool lit) { a.hold(ENGINE1_LAMP2_SOURCE, lit ? 1 : 0); }},
    {"gear_lights", 2, 4,
     [](host::Aircraft& a, bool lit) { a.hold(GEAR_LEFT_POSITION, lit ? 8000 : 16383); }},
    {"ovhd_seat_belt", 5, 6, [](host::Aircraft&, bool lit) { vexal::shared.emer_exit_lights_armed = lit ? 0 : 1; }},
};

const char* expected(const Looks& looks, const std::string& gauge) {
    if (gauge == "caution") return looks.caution;
    if (gauge == "engine_lights") return looks.engine_lights;
    if (gauge == "gear_lights") return looks.gear_lights;
    return looks.ovhd_seat_belt;
}

enum class Placement { switch_first, switch_last };

class LampRule : public fixture::PanelTest,
                 public ::testing::WithParamInterface<std::tuple<LampGauge, Placement, LampCase>> {
protected:
    const LampGauge& gauge() const { return std::get<0>(GetParam()); }
    bool switch_first() const { return std::get<1>(GetParam()) == Placement::switch_first; }
    const LampCase& lamp_case() const { return std::get<2>(GetParam()); }

    void apply(const LampState& s) {
        shared().annun_brightness = static_cast<uint8_t>(s.brightness);
        gauge().light(host.aircraft, s.lit);
        // Main bus power for the switch and most lamps; the gear lamps take the battery or a bus.
        hold(MAIN_BUS_POWER, s.powered ? 24 : 0);
        hold(ELECTRICAL_MASTER_BATTERY, s.powered ? 1 : 0);
        shared().bus_1_volts = shared().bus_2_volts = 0;
    }

    std::string look(size_t p) {
        const bool d = element(p, gauge().dim).shown();
        const bool b = element(p, gauge().bright).shown();
        return d && b ? "both" : d ? "dim" : b ? "bright" : "";
    }
};

TEST_P(LampRule, FollowsTheAnnunciatorSwitch) {
    size_t lamps = 0;
    if (switch_first()) {
        place("dimmer");
        lamps = place(gauge().gauge);
    } else {
        lamps = place(gauge().gauge);
        place("dimmer");
    }
    start();
    apply(lamp_case().from);
    run(3);
    apply(lamp_case().to);
    run(1);
    const std::string name = gauge().gauge;
    EXPECT_EQ(look(lamps), expected(switch_first() ? lamp_case().settled : lamp_case().lagging, name))
        << "first frame";
    run(2);
    EXPECT_EQ(look(lamps), expected(lamp_case().settled, name)) << "settled";
}

std::string lamp_rule_name(const ::testing::TestParamInfo<LampRule::ParamType>& info) {
    const LampGauge& g = std::get<0>(info.param);
    const bool first = std::get<1>(info.param) == Placement::switch_first;
    return std::string(g.gauge) + (first ? "_SwitchFirst_" : "_SwitchLast_") + std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Lamps, LampRule,
                         ::testing::Combine(::testing::ValuesIn(lamp_gauges),
                                            ::testing::Values(Placement::switch_first, Placement::switch_last),
                                            ::testing::ValuesIn(lamp_cases)),
                         lamp_rule_name);

// The CALL light of the overhead sign panel lights only on the test branch.
struct CallLightCase {
    const char* name;
    int brightness;
    bool powered;
    bool test;  // the lamp test as last set
    bool shown;
};

class CallLight : public fixture::PanelTest, public ::testing::WithParamInterface<CallLightCase> {};

TEST_P(CallLight, ShowsOnlyOnTheTestBranch) {
    const CallLightCase& c = GetParam();
    const size_t panel = place("ovhd_seat_belt");
    start();
    shared().annun_brightness = static_cast<uint8_t>(c.brightness);
    shared().annun_test = c.test;
    hold(MAIN_BUS_POWER, c.powered ? 24 : 0);
    run(1);
    EXPECT_EQ(element(panel, 9).shown(), c.shown);
}

const CallLightCase call_light_cases[] = {
    {"TestPowered", 2, true, true, true},          {"TestNotRunning", 2, true, false, false},
    {"DimWithTestLeft", 0, true, true, false},     {"UnpoweredWithTestLeft", 0, false, true, true},
    {"UnpoweredNoTest", 1, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Lamps, CallLight, ::testing::ValuesIn(call_light_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
