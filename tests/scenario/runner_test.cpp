// The runner: what a failed expectation and a wait that runs out report, the
// checkpoint rows, marks, ramps and holds, and the checks made before a run.
#include <gtest/gtest.h>

#include <sstream>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/scenario/runner.h"
#include "vexal/frame/module.h"

namespace {

// Keeps the report beside the text written to Options::log, so a test can compare the two after
// the run's stream is gone.
struct Ran {
    host::scenario::Report report;
    std::string log;
};

class Runner : public ::testing::Test {
protected:
    // The module has to be attached before load() runs, because set_up() resolves names such as
    // Vexal!lights against the modules of h.
    Runner() { h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable); }

    // Parses under the name r.scn, which is why that name starts the expected failure texts, and
    // places the gauges on h without running a frame. The parse check is an EXPECT, so it records
    // a failure but does not stop the function.
    host::scenario::Scenario load(const std::string& text) {
        const auto parsed = host::scenario::parse(text, "r.scn");
        EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front().text());
        host::scenario::set_up(h, parsed.scenario, "", "");
        return parsed.scenario;
    }

    // Runs a whole scenario through load(). The snapshot callback only records the name it is
    // given and reports success, so the tests see which pictures were asked for and in what order
    // without drawing them.
    Ran go(const std::string& text) {
        const host::scenario::Scenario s = load(text);
        std::ostringstream log;
        host::scenario::Options o;
        o.log = &log;
        o.snapshot = [this](const std::string& name, std::string&) {
            snapshots.push_back(name);
            return true;
        };
        Ran r{host::scenario::run(h, s, o), ""};
        // The stream can only be read once run() has returned, so the log starts empty in the line
        // above and is filled in here.
        r.log = log.str();
        return r;
    }

    host::Host h{host::read_art_sizes};
    std::vector<std::string> snapshots;
};

TEST_F(Runner, AFailedExpectationSaysWhatWasExpectedAndWhatWasThere) {
    const Ran r = go("place Vexal!lights\nafter 1s\nexpect lights[7] icon == 2\nexpect TICK18 == 18\n");
    EXPECT_FALSE(r.report.ok());
    EXPECT_EQ(r.report.failed, 1);
    EXPECT_EQ(r.report.passed, 1);
    ASSERT_EQ(r.report.failures.size(), 1u);
    EXPECT_EQ(r.report.failures[0].line, 3);
    EXPECT_EQ(r.report.failures[0].text(), "r.scn:3: expected lights[7] icon == 2, got 0 (at 1s, frame 18)");
    EXPECT_EQ(r.log, r.report.failures[0].text() + "\n");
}

TEST_F(Runner, SpriteConditionsReadTheTurnedFrameAndTheTurn) {
    const Ran r = go("place Vexal!adi\nplace Vexal!hsi\nsetting flight-model off\nset PLANE_HEADING 45\n"
                     "set ATTITUDE_PITCH 5\nframes 1\nexpect hsi[1] rotation == 45\nexpect adi[1] sprite-y == 24\n"
                     "expect adi[1] sprite-x == 0\nexpect hsi[2] rotation == 0\n");
    EXPECT_EQ(r.report.passed, 3);
    ASSERT_EQ(r.report.failures.size(), 1u);
    EXPECT_EQ(r.report.failures[0].line, 10);
    EXPECT_NE(r.report.failures[0].text().find("not a sprite"), std::string::npos) << r.report.failures[0].text();
}

TEST_F(Runner, AWaitThatRunsOutFailsAtItsLimit) {
    const Ran r = go("place Vexal!lights\nuntil ALTITUDE > 100 within 2s\nexpect TICK18 == 36\n");
    ASSERT_EQ(r.report.failures.size(), 1u);
    EXPECT_EQ(r.report.failures[0].text(), "r.scn:2: until ALTITUDE > 100: not within 2s, got 0 (at 2s, frame 36)");
    EXPECT_EQ(r.report.passed, 1);
    EXPECT_EQ(r.report.frames, 36u);
}

TEST_F(Runner, TimeStatementsAndAWaitThatIsMetAtOnce) {
    // TICK18 goes 5, then 5 + 18 = 23, then 36, since "at" counts from the start of the run and
    // "after" from the current moment. The wait is already met at 36 and takes no frame. The last
    // "after" leads to frame 54, which is 3s, so "at 2.5s" lies in the past and fails instead of
    // turning time back.
    const Ran r = go("place Vexal!lights\nframes 5\nexpect TICK18 == 5\nafter 1s\nexpect TICK18 == 23\nat 2s\n"
                     "expect TICK18 == 36\nuntil TICK18 == 36 within 5s\nexpect TICK18 == 36\nafter 1s\nat 2.5s\n");
    EXPECT_EQ(r.report.passed, 5);   // four expectations and the wait
    ASSERT_EQ(r.report.failures.size(), 1u);   // at 2.5s when the run is at 3s
    EXPECT_EQ(r.report.failures[0].text(), "r.scn:11: at 2.5s: the run is already at 3s (at 3s, frame 54)");
}

TEST_F(Runner, CheckpointsGroupTheirExpectationsAndTakeTheirPictures) {
    const Ran r = go("place Vexal!lights\nexpect TICK18 == 0\ncheckpoint \"first part\"\nexpect TICK18 == 0\n"
                     "expect TICK18 == 1\ncheckpoint second\nafter 1s\nsnapshot here\nexpect TICK18 == 18\n");
    ASSERT_EQ(r.report.checkpoints.size(), 3u);
    EXPECT_EQ(r.report.checkpoints[0].line, 0);
    EXPECT_EQ(r.report.checkpoints[0].passed, 1);
    EXPECT_EQ(r.report.checkpoints[1].name, "first part");
    EXPECT_EQ(r.report.checkpoints[1].passed, 1);
    EXPECT_EQ(r.report.checkpoints[1].failed, 1);
    // A row's frame is the one its checkpoint was reached at, not the one it ended at: the second
    // checkpoint stands before the "after 1s".
    EXPECT_EQ(r.report.checkpoints[2].frame, 0u);
    EXPECT_EQ(r.report.checkpoints[2].passed, 1);
    // A checkpoint's picture is taken when its part ends, so 02-second comes after the explicit
    // snapshot inside that part. Its name is the checkpoint's number and its name with the space
    // replaced, while an explicit snapshot keeps its bare name.
    EXPECT_EQ(snapshots, (std::vector<std::string>{"01-first_part", "here", "02-second"}));
    std::ostringstream table;
    host::scenario::print_table(table, r.report);
    EXPECT_NE(table.str().find("first part"), std::string::npos);
    EXPECT_NE(table.str().find("FAIL"), std::string::npos);
    EXPECT_NE(table.str().find("3 expectations passed, 1 failed"), std::string::npos);
}

TEST_F(Runner, EventsSinceAMark) {
    const Ran r = go("place Vexal!lights\nevent KEY_STROBES_TOGGLE\nmark m\nevent KEY_FLAPS_SET 2048\n"
                     "expect event KEY_STROBES_TOGGLE sent\nexpect event KEY_STROBES_TOGGLE not sent since m\n"
                     "expect event KEY_FLAPS_SET 2048 sent since m\nexpect event KEY_FLAPS_SET 100 sent\n");
    EXPECT_EQ(r.report.passed, 3);
    ASSERT_EQ(r.report.failures.size(), 1u);
    EXPECT_EQ(r.report.failures[0].line, 8);
    EXPECT_NE(r.report.failures[0].message.find("got sent with 2048"), std::string::npos) << r.report.failures[0].message;
}

TEST_F(Runner, HoldRampAndSetAgainstTheModel) {
    // The ramp is halfway after 1s, at 150, and done after 2s. The value then stays at 200 through
    // the remaining second, until unhold gives the variable back to the model. A plain set does
    // not hold: one frame later the model has already pulled the speed below 50.
    const Ran r = go("place Vexal!lights\nhold AIRSPEED_INDICATED 100\nafter 1s\nexpect AIRSPEED_INDICATED == 100\n"
                     "ramp AIRSPEED_INDICATED to 200 over 2s\nafter 1s\nexpect AIRSPEED_INDICATED == 150 +- 0.1\n"
                     "after 2s\nexpect AIRSPEED_INDICATED == 200\nunhold AIRSPEED_INDICATED\nafter 1s\n"
                     "expect AIRSPEED_INDICATED < 200\nset AIRSPEED_INDICATED 50\nframes 1\nexpect AIRSPEED_INDICATED < 50\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    EXPECT_EQ(r.report.passed, 5);
}

TEST_F(Runner, SettingsFailuresAndWindows) {
    // A closed window can still have gauges placed in it and be opened later. The settings,
    // windows and failures stay on h after the run, which lets the checks below read the final
    // state directly.
    const Ran r = go("window A\nwindow B closed\nplace Vexal!lights in A\nplace Vexal!asi in B\nsetting flight-model off\n"
                     "set AIRSPEED_INDICATED 250\nopen B\nfail 20\nafter 1s\nexpect AIRSPEED_INDICATED == 250\n"
                     "close A\nrepair 20\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    EXPECT_FALSE(h.aircraft.flight_model);
    EXPECT_TRUE(h.find_window("B")->open);
    EXPECT_FALSE(h.find_window("A")->open);
    EXPECT_FALSE(h.failed(20));
}

TEST_F(Runner, ChecksNameTheLineOfEveryUnknownGaugeElementAndWindow) {
    const host::scenario::Scenario s =
        load("place Vexal!lights\nclick asi 1 1\nexpect lights[16] shown\nexpect lights[15] shown\nopen 9\n"
             "expect nothing[0] shown\n");
    const auto errors = host::scenario::check(h, s);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].text(), "r.scn:2: no gauge \"asi\" on the panel");
    EXPECT_EQ(errors[1].text(), "r.scn:3: gauge \"lights\" has elements 0 to 15, not 16");
    EXPECT_EQ(errors[2].text(), "r.scn:5: no window \"9\" on the panel");
    EXPECT_EQ(errors[3].text(), "r.scn:6: no gauge \"nothing\" on the panel");
}

TEST_F(Runner, APlacementThatFailsNamesTheScenarioLine) {
    // Calls parse() and set_up() directly, because the text is valid and the error only appears
    // when the second gauge is placed. The LoadError has to carry the scenario's own file and
    // line.
    const auto parsed = host::scenario::parse("place Vexal!lights\nplace Vexal!no_such_gauge\n", "p.scn");
    ASSERT_TRUE(parsed.ok());
    try {
        host::scenario::set_up(h, parsed.scenario, "", "");
        FAIL() << "placed a gauge that does not exist";
    } catch (const host::LoadError& e) {
        EXPECT_EQ(e.file, "p.scn");
        EXPECT_EQ(e.line, 2);
    }
}

TEST(PanelFile, RelativeToTheScenarioOrTheDefault) {
    host::scenario::Scenario s;
    s.file = "scenarios/x.scn";
    EXPECT_EQ(host::scenario::panel_file(s, "/d/panel.cfg"), "/d/panel.cfg");
    // A relative panel path starts at the scenario's directory and is then simplified:
    // scenarios/../assets/panel becomes assets/panel. With no panel named the default is used, and
    // an absolute path is taken as it is.
    s.panel = "../assets/panel/panel.cfg";
    EXPECT_EQ(host::scenario::panel_file(s, "/d/panel.cfg"), "assets/panel/panel.cfg");
    s.panel = "/abs/p.cfg";
    EXPECT_EQ(host::scenario::panel_file(s, "/d/panel.cfg"), "/abs/p.cfg");
}

}  // namespace
