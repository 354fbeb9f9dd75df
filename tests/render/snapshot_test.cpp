// panelhost's snapshot options, run as a user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/render/render.h"
#include "tests/fixtures/fixture_gauges.h"
#include "tests/render/test_images.h"

namespace {

using namespace render_test;
namespace fs = std::filesystem;

// The status expected for a badly formed command line, distinct from the -1 that panelhost() gives
// when there is no normal exit.
constexpr int exit_usage = 64;

// Runs the real program in a child process on a small panel written to a scratch folder, then
// checks its exit status, its messages and the files it leaves.
class Snapshot : public ::testing::Test {
protected:
    Snapshot() : dir(fresh_dir("snapshot")) {
        const std::string art = dir + "/art";
        save_art(filled(200, 200, backdrop), art, "fixture_gauges", fixture_gauges::bitmap_background);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program reads it. MAIN is open and SPARE is not, which lets the
        // tests check that closed windows get no picture.
        std::ofstream(dir + "/panel.cfg") << "[Window00]\nsize_mm=300,220\nvisible=1\nident=MAIN\n"
                                             "gauge00=fixture_gauges!elements, 10, 10\n"
                                             "[Window01]\nsize_mm=100,100\nvisible=0\nident=SPARE\n"
                                             "gauge00=fixture_gauges!services, 0, 0\n";
        // Begins with a space because tests append it directly to the subcommand's name.
        options = " --panel " + dir + "/panel.cfg --gauges " + fs::path(FIXTURE_GAUGES_PATH).parent_path().string() +
                  " --art " + art;
    }
    ~Snapshot() override { fs::remove_all(dir); }

    // Both output streams go to out.txt, which each call overwrites, so output() must be read
    // before the next run. The exit status is meaningful only after a normal exit, hence the
    // check.
    int panelhost(const std::string& args) {
        const int status = std::system((std::string(PANELHOST) + " " + args + " > " + dir + "/out.txt 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output() {
        std::ifstream in(dir + "/out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir, options;
};

TEST_F(Snapshot, WritesOnePictureForEachOpenWindowAtItsDesignSize) {
    ASSERT_EQ(panelhost("snapshot" + options + " --frames 3 --out " + dir + "/shots"), 0) << output();
    host::Image main;
    std::string error;
    ASSERT_TRUE(host::read_png(dir + "/shots/MAIN.png", main, error)) << error;
    EXPECT_EQ(main.width, 300);
    EXPECT_EQ(main.height, 220);
    // The gauge's background at its placement.
    EXPECT_EQ(host::pixel_at(main, 10 + 150, 10 + 150), backdrop);
    // The gauge starts at (10,10), so this point shows the window's own ground.
    EXPECT_NE(host::pixel_at(main, 5, 5), backdrop);
    EXPECT_FALSE(fs::exists(dir + "/shots/SPARE.png"));
}

TEST_F(Snapshot, RunWritesNumberedPicturesEveryNFramesAndOneAtTheEnd) {
    ASSERT_EQ(panelhost("run" + options + " --frames 5 --snapshot " + dir + "/shots --snapshot-every 2"), 0) << output();
    // Five frames at every second one give pictures at 2 and 4. Frame 5 is no multiple of 2, so
    // the final state appears only in the unnumbered MAIN.png.
    EXPECT_TRUE(fs::exists(dir + "/shots/MAIN-000002.png"));
    EXPECT_TRUE(fs::exists(dir + "/shots/MAIN-000004.png"));
    EXPECT_FALSE(fs::exists(dir + "/shots/MAIN-000005.png"));
    EXPECT_TRUE(fs::exists(dir + "/shots/MAIN.png"));
    EXPECT_NE(output().find("ran 5 frames"), std::string::npos);
}

TEST_F(Snapshot, MissingOptionsAreUsageErrors) {
    EXPECT_EQ(panelhost("snapshot" + options), exit_usage);
    EXPECT_NE(output().find("snapshot needs --out DIR"), std::string::npos);
    EXPECT_EQ(panelhost("run" + options + " --snapshot-every 2"), exit_usage);
    EXPECT_NE(output().find("--snapshot-every needs --snapshot DIR"), std::string::npos);
    EXPECT_EQ(panelhost("run" + options + " --snapshot " + dir + "/shots --snapshot-every x"), exit_usage);
    EXPECT_NE(output().find("--snapshot-every takes a whole number"), std::string::npos);
}

TEST_F(Snapshot, AnUnwritableFolderIsReported) {
    // A regular file stands where the folder should be, so writing fails whatever rights the user
    // has.
    std::ofstream(dir + "/file") << "not a folder";
    EXPECT_NE(panelhost("snapshot" + options + " --out " + dir + "/file"), 0);
    EXPECT_NE(output().find("cannot write the snapshot"), std::string::npos);
}

}  // namespace
