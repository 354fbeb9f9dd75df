// `panelhost serve` on the command line: what it refuses, and a short run
// that serves, stops by itself and says what it sent.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/command.h"

namespace {

// Status 64 is for arguments refused as written, and 2 for well-formed ones naming something that
// cannot be used, such as a panel file that does not exist.
constexpr int exit_usage = 64;
constexpr int exit_load = 2;
const std::string panelhost = PANELHOST;

struct RefusedCase {
    const char* name;
    const char* args;   // after "panelhost serve"
    int status;
    const char* says;
};

// The texts in the last column may be fragments: port_not_a_number checks just the start of the
// message that port_too_large quotes further.
const RefusedCase refused_cases[] = {
    {"speed_without_scenario", "--speed 2", exit_usage, "--speed goes with --scenario"},
    {"speed_zero", "--scenario x.scn --speed 0", exit_usage, "--speed takes a number above 0"},
    {"port_too_large", "--port 70000", exit_usage, "--port takes a port number from 0 to 65535"},
    {"port_not_a_number", "--port http", exit_usage, "--port takes a port number"},
    {"bind_not_an_address", "--port 0 --bind example.com", exit_load, "not an IP address: example.com"},
    {"unknown_option", "--open-to-all", exit_usage, "unknown option \"--open-to-all\""},
    {"option_without_value", "--panel", exit_usage, "--panel needs a value"},
    {"missing_panel", "--panel /nonexistent/panel.cfg", exit_load, "no such file"},
};

class ServeRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ServeRefused, WithAClearMessageAndItsExitStatus) {
    const RefusedCase& c = GetParam();
    // args is pasted into one command line, so spaces separate its arguments.
    const command::Result r = command::run(panelhost + " serve " + c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Serve, ServeRefused, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Serve, RunsItsFramesOnTheLoopbackAndStops) {
    // Port 0 lets the system pick a free port, so the address is matched only up to the colon
    // before it. The frame limit is what ends the run.
    const command::Result r = command::run(panelhost + " serve --port 0 --frames 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("live cockpit at http://127.0.0.1:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ran 3 frames live"), std::string::npos) << r.out;
    // The counterpart of the next test: on the loopback the word must not appear at all.
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

TEST(Serve, WarnsWhenNotOnTheLoopback) {
    const command::Result r = command::run(panelhost + " serve --port 0 --bind 0.0.0.0 --frames 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("warning: listening on 0.0.0.0, not this machine only"), std::string::npos) << r.out;
}

}  // namespace
