// `panelhost run --scenario`: exit status, what it prints and what it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command.h"

namespace {

using command::run;

// The process id in the name keeps test processes running at the same time apart. A directory left
// behind under the same name is emptied first. The caller removes the directory at the end of its
// test.
std::filesystem::path temp_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("panelhost_scenario_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Each call writes the same s.scn and replaces what it held, so a path returned earlier stays
// valid for the new text. The temporary stream closes at the end of its statement, so the text is
// in the file before the command runs.
std::string write(const std::filesystem::path& dir, const std::string& text) {
    const auto file = dir / "s.scn";
    std::ofstream(file) << text;
    return file.string();
}

TEST(ScenarioCommand, PassingScenarioWritesTraceAudioAndSnapshots) {
    // One second is 18 frames, so TICK18 reads 18 and the event below is traced in frame 18.
    const auto dir = temp_dir("pass");
    const std::string file = write(dir, "place Vexal!lights\ncheckpoint \"lights up\"\nafter 1s\nexpect TICK18 == 18\n"
                                        "event KEY_STROBES_TOGGLE\nexpect STROBE_LIGHTS == 1\n");
    const command::Result r = run(std::string(PANELHOST) + " run --scenario " + file + " --out " + (dir / "out").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("lights up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 expectations passed, 0 failed"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "audio.wav"));
    // The name joins the checkpoint's number, its label with the space turned into an underscore,
    // and the panel.
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "snapshots" / "01-lights_up-MAIN_PANEL.png"));
    std::ifstream trace(dir / "out" / "trace.jsonl");
    const std::string lines((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    // The whole object is matched as text, so a change in key order or spacing also fails here. An
    // event given without a value is traced with 0.
    EXPECT_NE(lines.find("{\"frame\":18,\"kind\":\"event\",\"name\":\"KEY_STROBES_TOGGLE\",\"value\":0}"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ScenarioCommand, AFailedExpectationPrintsBothSidesAndExitsWithOne) {
    const auto dir = temp_dir("fail");
    const std::string file = write(dir, "place Vexal!lights\nafter 1s\nexpect TICK18 == 5\n");
    // A failed expectation gives status 1, apart from the 2 used for a scenario that cannot be
    // read or understood.
    const command::Result r = run(std::string(PANELHOST) + " run --scenario " + file);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(file + ":3: expected TICK18 == 5, got 18"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAIL"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(ScenarioCommand, ErrorsInTheFileNameItsLineAndExitWithTwo) {
    const auto dir = temp_dir("bad");
    const std::string file = write(dir, "place Vexal!lights\nafter 1\nexpect lights[99] shown\n");
    command::Result r = run(std::string(PANELHOST) + " run --scenario " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(file + ":2: a time is a number of seconds"), std::string::npos) << r.out;
    write(dir, "place Vexal!lights\nexpect lights[99] shown\n");
    r = run(std::string(PANELHOST) + " run --scenario " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(file + ":2: gauge \"lights\" has elements 0 to 15, not 99"), std::string::npos) << r.out;
    r = run(std::string(PANELHOST) + " run --scenario " + (dir / "missing.scn").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("cannot read the scenario"), std::string::npos) << r.out;
    // The file still holds the bad element index, yet the status is 64 and not 2: combining
    // --frames with a scenario is refused as a usage error first.
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --frames 3");
    EXPECT_EQ(r.status, 64);
    std::filesystem::remove_all(dir);
}

}  // namespace
