// `panelhost run --scenario`: exit status, what it prints and what it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command.h"

namespace {

using command::run;

std::filesystem::path temp_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("panelhost_scenario_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string write(const std::filesystem::path& dir, const std::string& text) {
    const auto file = dir / "s.scn";
    std::ofstream(file) << text;
    return file.string();
}

TEST(ScenarioCommand, PassingScenarioWritesTraceAudioAndSnapshots) {
    const auto dir = temp_dir("pass");
    const std::string file = write(dir, "place Vexal!lights\ncheckpoint \"lights up\"\nafter 1s\nexpect TICK18 == 18\n"
                                        "event KEY_STROBES_TOGGLE\nexpect STROBE_LIGHTS == 1\n");
    const command::Result r = run(std::string(PANELHOST) + " run --scenario " + file + " --out " + (dir / "out").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("lights up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 expectations passed, 0 failed"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "audio.wav"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "snapshots" / "01-lights_up-MAIN_PANEL.png"));
    std::ifstream trace(dir / "out" / "trace.jsonl");
    const std::string lines((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("{\"frame\":18,\"kind\":\"event\",\"name\":\"KEY_STROBES_TOGGLE\",\"value\":0}"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ScenarioCommand, AFailedExpectationPrintsBothSidesAndExitsWithOne) {
    const auto dir = temp_dir("fail");
    const std::string file = write(dir, "place Vexal!lights\nafter 1s\nexpect TICK18 == 5\n");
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
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --frames 3");
    EXPECT_EQ(r.status, 64);
    std::filesystem::remove_all(dir);
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The main job recorded, then replayed in place of the aircraft model: the
// panel sees the same aircraft frame by frame, so the traces are the same.
TEST(ScenarioCommand, ARecordedFlightReplaysToTheSameTrace) {
    const auto dir = temp_dir("replay");
    const std::string scenario = std::string(PANEL_SOURCE_DIR) + "/scenarios/default.scn";
    const std::string recording = (dir / "flight.jsonl").string();
    command::Result r = run(std::string(PANELHOST) + " run --scenario " + scenario + " --record " + recording + " --trace " +
                    (dir / "a.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string recorded = read_all(recording);
    EXPECT_NE(recorded.find("{\"frame\":1,\"name\":\"PLANE_HEADING\",\"value\":90}"), std::string::npos);
    EXPECT_NE(recorded.find("\"name\":\"position_east\""), std::string::npos);
    r = run(std::string(PANELHOST) + " run --scenario " + scenario + " --replay " + recording + " --trace " +
            (dir / "b.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string a = read_all(dir / "a.jsonl"), b = read_all(dir / "b.jsonl");
    EXPECT_GT(a.size(), 20000u);
    EXPECT_TRUE(a == b) << "the replayed trace differs";
    // Without a scenario the replay runs the frames the recording holds.
    r = run(std::string(PANELHOST) + " run --panel " + PANEL_SOURCE_DIR + "/assets/panel/panel.cfg --replay " + recording);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ran 2"), std::string::npos) << r.out.substr(0, 300);
    std::filesystem::remove_all(dir);
}

TEST(ScenarioCommand, BadWorldsAndRecordingsNameTheirFileAndLine) {
    const auto dir = temp_dir("world");
    const std::string file = write(dir, "place Vexal!lights\nworld w.world\nafter 1s\n");
    std::ofstream(dir / "w.world") << "variation 0\nrunway 27 threshold 0 0 heading 270\n";
    command::Result r = run(std::string(PANELHOST) + " run --scenario " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find((dir / "w.world").string() + ":2: the runway needs \"length METRES\""), std::string::npos) << r.out;
    std::ofstream(dir / "good.world") << "runway 27 threshold 0 0 heading 270 length 2000\n";
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --world " + (dir / "good.world").string());
    EXPECT_EQ(r.status, 0) << r.out;   // the command line's world wins
    std::ofstream(dir / "r.jsonl") << "{\"frame\":2,\"name\":\"ALTITUDE\",\"value\":5}\n{\"frame\":1,\"name\":\"ALTITUDE\",\"value\":5}\n";
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --world " + (dir / "good.world").string() + " --replay " +
            (dir / "r.jsonl").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find((dir / "r.jsonl").string() + ":2: frame 1 comes after frame 2: a recording runs forward"),
              std::string::npos)
        << r.out;
    std::ofstream(dir / "r.jsonl") << "{\"frame\":2,\"name\":\"NO_SUCH\",\"value\":5}\n";
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --replay " + (dir / "r.jsonl").string() +
            " --world " + (dir / "good.world").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(":1: no simulator variable named \"NO_SUCH\""), std::string::npos) << r.out;
    r = run(std::string(PANELHOST) + " run --scenario " + file + " --world " + (dir / "good.world").string() +
            " --record " + file);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.out.find("is the scenario being read"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
