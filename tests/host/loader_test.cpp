/*
 * Loads gauge modules in two ways: in process through host::Host, and from outside by running the
 * panelhost command and reading its exit status and text. The in-process tests follow the order
 * the host needs: load a module, add a window, place a gauge, run frames. The command tests tell a
 * usage error (status 64) from a file that cannot be loaded (status 2), and they write their
 * scratch panels and trace into the test temp directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/runtime/panel_config.h"
#include "tests/support/command.h"

namespace {

using command::run;

// Returns std::string so that callers can append a file name with +, which does not work on two
// plain string literals.
std::string gauge_dir() { return PANEL_GAUGE_DIR; }

// Follows one module from file to drawing: its linkage is found, its import entry is filled with
// the host's panel table, and a gauge placed in an open window has something to draw after three
// frames.
TEST(Loader, LoadsTheMainModuleThroughTheLibraryLoader) {
    host::Host h{host::read_art_sizes};
    host::Module& m = h.load_module(gauge_dir() + "/Vexal.gau");
    EXPECT_EQ(m.name, "Vexal");
    EXPECT_EQ(m.linkage->module_id, 0x13u);
    int n = 0;
    // The header list has no stored length; a null pointer ends it.
    for (GAUGEHDR* const* g = m.linkage->gauge_header_ptr; *g; ++g) ++n;
    EXPECT_EQ(n, 84);
    EXPECT_EQ(m.imports[0].fnptr, host::panel_table()) << "the panel table is stored before any gauge runs";
    const size_t w = h.add_window("MAIN", 100, 100, true);
    const size_t p = h.place("Vexal", "systems", w);
    h.run_frames(3);
    EXPECT_FALSE(h.placements[p].draw.empty());
}

// A missing file fails in load_module and an unknown gauge name in place, both with LoadError. The
// lower-case "tas" must still find the gauge that the bitmap listing calls TAS.
TEST(Loader, MissingModuleAndGaugeAreErrors) {
    host::Host h{host::read_art_sizes};
    EXPECT_THROW(h.load_module(gauge_dir() + "/Nothing.gau"), host::LoadError);
    h.load_module(gauge_dir() + "/Sarrow.gau");
    const size_t w = h.add_window("MAIN", 100, 100, true);
    EXPECT_THROW(h.place("Sarrow", "nope", w), host::LoadError);
    EXPECT_NO_THROW(h.place("Sarrow", "tas", w)) << "gauge names match without regard to case";
}

// Repeats the import check on another module, and ties the written entry to PANELS_IMPORT_ID, so
// the pointer is known to sit beside the right id.
TEST(Loader, OnlyThePanelEntryOfTheImportTableIsWritten) {
    host::Host h{host::read_art_sizes};
    host::Module& m = h.load_module(gauge_dir() + "/quorin_apu.gau");
    EXPECT_EQ(m.imports[0].fn_id, PANELS_IMPORT_ID);
    EXPECT_EQ(m.imports[0].fnptr, host::panel_table());
}

// Compares header pointers, not names, so each gauge in the modules' own lists must have exactly
// one placement: 0 means the panel file leaves it out, 2 that it is placed twice.
TEST(Loader, DefaultPanelPlacesEveryGaugeOfEveryModule) {
    host::Host h{host::read_art_sizes};
    h.load_panel(host::read_panel_config(PANEL_SOURCE_DIR "/assets/panel/panel.cfg"), gauge_dir());
    ASSERT_EQ(h.modules.size(), 3u);
    for (const auto& m : h.modules) {
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; *g; ++g) {
            int placed = 0;
            // The comparison yields 0 or 1, so the sum is the number of placements that use this
            // header.
            for (const host::Placement& p : h.placements) placed += p.header == *g;
            EXPECT_EQ(placed, 1) << m->name << "!" << (*g)->gauge_name;
        }
    }
    ASSERT_GE(h.windows.size(), 8u);
    // Windows are looked up by ident, here the text "1" to "7"; together with the main window at
    // index 0 that accounts for the minimum of eight.
    for (int n = 1; n <= 7; ++n) EXPECT_NE(h.find_window(std::to_string(n)), nullptr) << "window " << n;
    EXPECT_TRUE(h.windows[0].open);
}

TEST(CommandLine, GaugesListsTheCatalogInOrder) {
    const command::Result r = run(std::string(PANELHOST) + " gauges " + gauge_dir() + "/Vexal.gau");
    EXPECT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    // An ASSERT, because the checks below index the list and would read past its end if the
    // command printed fewer lines.
    ASSERT_EQ(names.size(), 84u);
    EXPECT_EQ(names.front(), "test");
    EXPECT_EQ(names[23], "effects");
    EXPECT_EQ(names.back(), "ovhd_compass_2");
}

TEST(CommandLine, BitmapsListsEachBitmapOfTheChainsOnceWithItsSize) {
    // The moving image names its strip and the window after it, the icon each
    // state; the size is the host's (the art's), 0x0 for one it has none of.
    const command::Result r = run(std::string(PANELHOST) + " bitmaps " + gauge_dir() + "/Sarrow.gau");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "4096 75x32 TAS element 0 (image)\n"
              "4128 25x352 TAS element 1 (moving image strip)\n"
              "4129 25x32 TAS element 1 (moving image window)\n"
              "4112 75x14 TAS element 4 (icon state)\n");
    // The spaces around 0x0 keep a size that merely ends in those characters, such as 10x0, from
    // matching. No match means that the host has art for every bitmap this module lists.
    const command::Result main = run(std::string(PANELHOST) + " bitmaps " + gauge_dir() + "/Vexal.gau");
    EXPECT_EQ(main.status, 0);
    EXPECT_EQ(main.out.find(" 0x0 "), std::string::npos) << main.out;
    EXPECT_EQ(run(std::string(PANELHOST) + " bitmaps /nonexistent/x.gau").status, 2);
}

// The first run must stop on the unknown name with 64. The second sets two real variables and must
// reach its summary and leave a trace. Values may be given in hexadecimal but are traced in
// decimal: 0x1090 is 4096 + 144 = 4240.
TEST(CommandLine, RunsTheDefaultPanelAndSummarises) {
    const std::string trace = testing::TempDir() + "/trace.jsonl";
    const command::Result r = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames 36" +
                      " --set KEY_NOT_A_VARIABLE=1 ");
    EXPECT_EQ(r.status, 64) << "an unknown variable is a usage error: " << r.out;
    const command::Result ok = run(std::string(PANELHOST) + " run --panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames 36" +
                       " --set AIRSPEED_INDICATED=120 --set NAV1_FREQUENCY=0x1090 --trace " + trace);
    ASSERT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("ran 36 frames"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("window MAIN_PANEL"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("key events sent"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("variables read"), std::string::npos) << ok.out;
    std::ifstream t(trace);
    std::stringstream s;
    s << t.rdbuf();
    EXPECT_NE(s.str().find(R"({"frame":0,"kind":"set","name":"AIRSPEED_INDICATED","value":120})"), std::string::npos) << s.str();
    EXPECT_NE(s.str().find(R"("name":"NAV1_FREQUENCY","value":4240)"), std::string::npos) << s.str();
}

TEST(CommandLine, MalformedPanelExitsWithTwoAndNamesTheLine) {
    const std::string cfg = testing::TempDir() + "/bad_panel.cfg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(cfg) << "[Window00]\nsize_mm=100,100\ngauge00=Vexal!asi, 10\n";
    const command::Result r = run(std::string(PANELHOST) + " run --panel " + cfg + " --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(cfg + ":3: "), std::string::npos) << r.out;
}

TEST(CommandLine, UnknownGaugeInPanelExitsWithTwo) {
    const std::string cfg = testing::TempDir() + "/unknown_gauge.cfg";
    std::ofstream(cfg) << "[Window00]\nsize_mm=100,100\n\ngauge00=Vexal!nonesuch, 10, 10\n";
    const command::Result r = run(std::string(PANELHOST) + " run --panel " + cfg + " --frames 1 --gauges " + gauge_dir());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(cfg + ":4: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nonesuch"), std::string::npos) << r.out;
}

TEST(CommandLine, UsageErrors) {
    // Each entry starts with a space because it is appended directly to the program's path; the
    // empty one runs the program with no arguments.
    for (const char* args : {"", " frobnicate", " run", " run --panel", " run --panel x --frames -3", " gauges", " bitmaps"}) {
        const command::Result r = run(std::string(PANELHOST) + args);
        EXPECT_EQ(r.status, 64) << args << ": " << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
    }
    EXPECT_EQ(run(std::string(PANELHOST) + " --help").status, 0);
}

}  // namespace
