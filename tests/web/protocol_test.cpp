// What a page may send: every kind, and the malformed messages that close
// its connection, as a table.
#include <gtest/gtest.h>

#include <string>

#include "host/web/protocol.h"

namespace {

using host::web::Command;

// Two gauges (100 x 50 and 20 x 20) on three windows.
const host::web::PanelShape shape{{{100, 50}, {20, 20}}, 3};

// One row of the table; text is a std::string because the over-long message is put together at run
// time.
struct Case {
    const char* name;
    std::string text;
    bool allow_poke;
    bool ok;
    Command::Kind kind;     // when ok
    const char* error;      // when not
};

class ClientMessages : public ::testing::TestWithParam<Case> {};

TEST_P(ClientMessages, ParseAsTheTableSays) {
    const Case& c = GetParam();
    const host::web::ParseResult r = host::web::parse_client_message(c.text, shape, c.allow_poke);
    // The outcome is settled first, because the command is compared only after success and the
    // error only after failure. The kind in a refused row is therefore not compared.
    ASSERT_EQ(r.ok, c.ok) << r.error;
    if (c.ok)
        EXPECT_EQ(r.command.kind, c.kind);
    else
        EXPECT_EQ(r.error, c.error);
}

// Many rows sit on either side of a limit in shape. Gauge 0 is 100 by 50, so a press at 99, 49 is
// its last point and x 100 is refused; window 2 is the last of three and 3 is unknown. A move may
// leave the gauge, as -30, 400 does, but not by as much as 5000. The huge gauge number is the
// largest unsigned 64-bit value, which would turn into -1 if read as signed. In the last row the
// padding alone fills the limit, so the text around it puts the message over.
const Case cases[] = {
    {"press", R"({"kind":"press","gauge":0,"x":99,"y":49})", false, true, Command::press, ""},
    {"press_right", R"({"kind":"press","gauge":1,"x":0,"y":0,"button":"right"})", false, true, Command::press, ""},
    {"move_past_the_edge", R"({"kind":"move","gauge":0,"x":-30,"y":400})", false, true, Command::move, ""},
    {"release", R"({"kind":"release"})", false, true, Command::release, ""},
    {"window", R"({"kind":"window","window":2,"open":true})", false, true, Command::window, ""},
    {"control", R"({"kind":"control","control":"brakes","down":true})", false, true, Command::control, ""},
    {"poke_allowed", R"({"kind":"poke","variable":"AIRSPEED_INDICATED","value":120.5})", true, true, Command::poke, ""},
    {"variables_allowed", R"({"kind":"variables"})", true, true, Command::variables, ""},
    {"unknown_gauge", R"({"kind":"press","gauge":2,"x":0,"y":0})", false, false, Command::press, "unknown gauge"},
    {"negative_gauge", R"({"kind":"press","gauge":-1,"x":0,"y":0})", false, false, Command::press, "unknown gauge"},
    {"gauge_as_text", R"({"kind":"press","gauge":"0","x":0,"y":0})", false, false, Command::press, "unknown gauge"},
    {"huge_gauge", R"({"kind":"press","gauge":18446744073709551615,"x":0,"y":0})", false, false, Command::press, "unknown gauge"},
    {"press_past_the_right_edge", R"({"kind":"press","gauge":0,"x":100,"y":0})", false, false, Command::press, "point outside the gauge"},
    {"press_above", R"({"kind":"press","gauge":0,"x":0,"y":-1})", false, false, Command::press, "point outside the gauge"},
    {"fractional_point", R"({"kind":"press","gauge":0,"x":1.5,"y":0})", false, false, Command::press, "point outside the gauge"},
    {"move_too_far", R"({"kind":"move","gauge":0,"x":5000,"y":0})", false, false, Command::move, "point outside the gauge"},
    {"bad_button", R"({"kind":"press","gauge":0,"x":0,"y":0,"button":"middle"})", false, false, Command::press, "button is left or right"},
    {"bad_json", R"({"kind":"press",)", false, false, Command::press, "bad JSON"},
    {"not_an_object", R"([1,2,3])", false, false, Command::press, "a message is a JSON object"},
    {"no_kind", R"({"gauge":0})", false, false, Command::press, "message without a kind"},
    {"unknown_kind", R"({"kind":"explode"})", false, false, Command::press, "unknown kind"},
    {"unknown_window", R"({"kind":"window","window":3,"open":true})", false, false, Command::window, "unknown window"},
    {"window_open_as_number", R"({"kind":"window","window":0,"open":1})", false, false, Command::window, "window needs open: true or false"},
    {"unknown_control", R"({"kind":"control","control":"ejection","down":true})", false, false, Command::control, "unknown control"},
    {"poke_not_allowed", R"({"kind":"poke","variable":"AIRSPEED_INDICATED","value":1})", false, false, Command::poke,
     "variable writes are not allowed (start with --allow-poke)"},
    {"variables_not_allowed", R"({"kind":"variables"})", false, false, Command::variables,
     "the variable inspector is not allowed (start with --allow-poke)"},
    {"poke_without_value", R"({"kind":"poke","variable":"AIRSPEED_INDICATED"})", true, false, Command::poke, "poke needs a finite number"},
    {"too_long", R"({"kind":"release","pad":")" + std::string(host::web::max_client_message_bytes, 'x') + "\"}", false, false,
     Command::release, "message too long"},
};

// gtest accepts only letters, digits and underscores in these names and needs them unique, so a
// new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Protocol, ClientMessages, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Gauge 1 is 20 by 20, so y 19 is its last row. The gauge, x and y all differ, so swapped fields
// would show up.
TEST(Protocol, PressCarriesItsGaugePointAndButton) {
    const auto r = host::web::parse_client_message(R"({"kind":"press","gauge":1,"x":7,"y":19,"button":"right"})", shape, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.command.gauge, 1u);
    EXPECT_EQ(r.command.x, 7);
    EXPECT_EQ(r.command.y, 19);
    EXPECT_TRUE(r.command.right);
}

// Each listed control goes to its name and back, so the two lookups must agree. The list is
// written by hand, and a new control is covered only once it is added here.
TEST(Protocol, ControlNamesGoBothWays) {
    for (auto c : {host::web::Control::pitch_down, host::web::Control::pitch_up, host::web::Control::roll_left,
                   host::web::Control::roll_right, host::web::Control::brakes}) {
        host::web::Control back{};
        // find_control reports success in its result and writes the control into back, so back is
        // compared only after the assert.
        ASSERT_TRUE(host::web::find_control(host::web::control_name(c), back));
        EXPECT_EQ(back, c);
    }
}

}  // namespace
