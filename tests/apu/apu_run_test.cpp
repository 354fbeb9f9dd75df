// The APU module through the real loading path: the default panel run
// headless with clicks on the APU, and its sounds regenerated from the script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/command.h"

namespace {

// What the command printed, with its exit status in front when it failed.
std::string run(const std::string& line) {
    const command::Result r = command::run(line);
    return r.status == 0 ? r.out : "exit " + std::to_string(r.status) + ": " + r.out;
}

// Reads in binary so that sound files compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ApuRun, DefaultPanelWithClicksPlaysTheApuAndWritesTheElectricalVariables) {
    const std::string trace = testing::TempDir() + "/apu_trace.jsonl";
    const std::string audio = testing::TempDir() + "/apu_mix.wav";
    const std::string apu = "Quorin Jet Auxiliary Power Unit";
    // The single quotes keep the gauge name, which has spaces, as one shell argument. The selector
    // click waits until frame 320 because the APU, started at frame 5, becomes available about 301
    // frames later, and selecting it earlier would leave the bus unpowered.
    const std::string out = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg" +
                                " --frames 340 --trace " + trace + " --audio " + audio +
                                " --event KEY_PANEL_6@0 --click '" + apu + ",170,30@5' --click '" + apu + ",220,40@320'");
    ASSERT_EQ(out.find("exit"), std::string::npos) << out;
    const std::string t = read(trace);
    // The rocker's click and the spool-up at the START click, the running sound at 140 frames later.
    EXPECT_NE(t.find(R"({"frame":5,"kind":"buffer","action":"start","buffer":3,"rate":22050,"channels":1,"bits":8)"),
              std::string::npos) << t.substr(0, 2000);
    EXPECT_NE(t.find(R"({"frame":5,"kind":"buffer","action":"start","buffer":4,)"), std::string::npos);
    // Buffer 5 starts when the counter reaches 141, one count per frame after the click: 5 + 141 =
    // 146.
    EXPECT_NE(t.find(R"({"frame":146,"kind":"buffer","action":"start","buffer":5,)"), std::string::npos);
    // 83790 bytes are 1.9 seconds of 16-bit mono sound at 22050 Hz.
    EXPECT_NE(t.find(R"("bytes":83790,"loop":true})"), std::string::npos);
    // The selector to APU once it runs: all 33 go to 1.
    for (const char* name : {"volts_on", "gen_on", "spare9", "volts4_ok"})
        EXPECT_NE(t.find(std::string(R"("kind":"named","name":")") + name + R"(","value":1})"), std::string::npos) << name;
    // A loose lower bound: 340 * 2450 * 4 is 3332000 bytes, half of that is 1666000, and the WAV
    // header adds 44.
    EXPECT_GT(std::filesystem::file_size(audio), 44u + 340u * 2450u * 4u / 2u) << "the mix holds the run";
}

// Covers two kinds of bad click: a well-formed one naming an unknown gauge, then one whose
// position lacks its Y.
TEST(ApuRun, ClickOptionIsCheckedBeforeTheRun) {
    const std::string out = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg" +
                                " --frames 1 --click 'No Such Gauge,1,2@0'");
    EXPECT_NE(out.find("exit"), std::string::npos) << out;
    EXPECT_NE(out.find("No Such Gauge"), std::string::npos) << out;
    const std::string bad = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg" +
                                " --frames 1 --click 'TAS,1@0'");
    EXPECT_NE(bad.find("--click takes GAUGE,X,Y@FRAME"), std::string::npos) << bad;
}

TEST(ApuRun, SoundsAreTheGeneratorsOutputByteForByte) {
    // tools/setup installs sox; without it the generator cannot be checked.
    ASSERT_EQ(std::system("command -v sox >/dev/null 2>&1"), 0) << "sox is not installed: run tools/setup";
    const std::string dir = testing::TempDir() + "/apu_sounds";
    const std::string out = run(PANEL_SOURCE_DIR "/tools/apu_sounds/generate.sh " + dir);
    ASSERT_EQ(out.find("exit"), std::string::npos) << out;
    for (const char* name : {"GPUCRASH", "DAMPROP", "MASTER", "APU_UP", "APU_CONST", "APU_DN"}) {
        const std::string committed = read(std::string(PANEL_SOURCE_DIR "/assets/sounds/apu/") + name + ".wav");
        // Without this check a missing committed file would read as empty and match an equally
        // missing generated one.
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_EQ(read(dir + "/" + name + ".wav"), committed) << name;
    }
}

}  // namespace
