// panelhost given bad input: a clear error and the right exit status, never a
// crash, and never an earlier output file lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/runtime/files.h"
#include "host/runtime/module_file.h"
#include "host/runtime/panel_config.h"
#include "tests/support/case_name.h"
#include "tests/support/command.h"

namespace {

namespace fs = std::filesystem;

// Expected when the command line itself is refused: a value out of range, a click or event past
// the last frame, or an output that names an input or another output.
constexpr int exit_usage = 64;
// Expected when something the command line names cannot be loaded, and also when a snapshot cannot
// be written during the run.
constexpr int exit_load = 2;

// Pasted into shell command lines by most tests but passed straight to execl by the interrupt
// test. execl does not search PATH, so this has to be a path and not a bare program name.
const std::string panelhost = PANELHOST;
const std::string panel = std::string(PANEL_SOURCE_DIR) + "/assets/panel/panel.cfg";

std::string one_gauge_panel(const std::string& gauge_line) {
    return "[Window00]\nsize_mm=200,200\n" + gauge_line + "\n";
}

// ---------------------------------------------------------------- refused inputs

struct RefusedCase {
    // Goes into the name of the scratch folder, so two rows with one name would ask for the same
    // folder.
    const char* name;
    const char* panel_text;   // written as p.cfg in the scratch folder; null: none
    const char* args;         // after "panelhost run"; {dir} is the scratch folder
    int status;
    // Matched as a substring anywhere in the output, so a row can give just the part of the
    // message that matters.
    const char* says;
};

const RefusedCase refused_cases[] = {
    {"scenario_is_a_folder", nullptr, "--scenario {dir}", exit_load, "is a folder"},
    {"panel_is_a_folder", nullptr, "--panel {dir}", exit_load, "is a folder"},
    {"panel_is_missing", nullptr, "--panel {dir}/none.cfg", exit_load, "no such file"},
    {"window_too_large", "[Window00]\nsize_mm=100000,100000\n", "--panel {dir}/p.cfg", exit_load,
     "p.cfg:2: size_mm 100000,100000 is larger than a window can be"},
    {"window_too_many_pixels", "[Window00]\nsize_mm=8000,8000\n", "--panel {dir}/p.cfg", exit_load,
     "is larger than a window can be"},
    {"module_climbs_out", "[Window00]\nsize_mm=100,100\ngauge00=../../x/Evil!asi, 0, 0\n", "--panel {dir}/p.cfg",
     exit_load, "p.cfg:3: module name \"../../x/Evil\" must be a plain file name"},
    {"module_is_absolute", "[Window00]\nsize_mm=100,100\ngauge00=/tmp/Evil!asi, 0, 0\n", "--panel {dir}/p.cfg",
     exit_load, "must be a plain file name"},
    {"duplicate_ident", "[Window00]\nsize_mm=100,100\nident=main\n[Window01]\nsize_mm=100,100\nident=MAIN\n",
     "--panel {dir}/p.cfg", exit_load, "p.cfg:6: window ident \"MAIN\" is already the ident of [Window00]"},
    {"integer_variable_out_of_range", nullptr, "--panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --set NAV1_FREQUENCY=99999999999",
     exit_usage, "takes a whole number"},
    {"click_coordinates_overflow", nullptr, "--panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --click asi,99999999999,1@0",
     exit_usage, "--click takes"},
    {"click_after_the_last_frame", nullptr, "--panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames 10 --click asi,1,1@10",
     exit_usage, "comes after the last frame"},
    {"event_after_the_last_frame", nullptr, "--panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --frames 10 --event KEY_PANEL_1@50",
     exit_usage, "comes after the last frame"},
    {"art_folder_missing", nullptr, "--panel " PANEL_SOURCE_DIR "/assets/panel/panel.cfg --art {dir}/none", exit_load,
     "is not a folder"},
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failing row would be printed
// as raw bytes, which here are mostly pointers.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Runs one row from start to end: fill the scratch folder, put its path into the arguments, run
// the program, then compare exit status and message. The output is attached to both checks, so a
// failure shows what the program really said.
TEST_P(Refused, WithAClearMessageAndItsExitStatus) {
    const RefusedCase& c = GetParam();
    const fs::path dir = command::scratch(std::string("refused_") + c.name);
    // Rows without panel text leave the folder without a p.cfg. They use the folder itself, a
    // missing name inside it, or the panel from the source tree.
    if (c.panel_text) command::write_file(dir / "p.cfg", c.panel_text);
    std::string args = c.args;
    // Each search starts again from the front, so a row may use {dir} more than once. The loop
    // ends because the inserted path does not itself contain "{dir}"; the 5 is the length of that
    // marker.
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
    const command::Result r = command::run(panelhost + " run " + args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BadInput, Refused, ::testing::ValuesIn(refused_cases), case_name::row_name);

// On POSIX systems, touching a mapped page that lies past the end of its file raises SIGBUS, which
// would kill the host instead of giving an error. A cut module therefore has to be turned down
// while it is still plain data.
TEST(BadInput, ATruncatedModuleIsRefusedBeforeTheLoaderMapsIt) {
    const fs::path dir = command::scratch("truncated_module");
    const std::string whole = command::read_file(fs::path(PANEL_GAUGE_DIR) / "Vexal.gau");
    // Makes sure that keeping 4096 bytes really cuts the file. With a smaller module, substr would
    // return all of it and the loop would demand that a whole module be refused.
    ASSERT_GT(whole.size(), 4096u);
    for (const size_t keep : {size_t{3}, size_t{64}, size_t{4096}, whole.size() / 2, whole.size() - 1}) {
        // Each pass overwrites the same file, from 3 bytes up to one byte short of the whole
        // module, so even the smallest loss has to be noticed.
        command::write_file(dir / "Vexal.gau", whole.substr(0, keep));
        command::write_file(dir / "p.cfg", one_gauge_panel("gauge00=Vexal!asi, 0, 0"));
        const command::Result r =
            command::run(panelhost + " run --frames 1 --gauges " + dir.string() + " --panel " + (dir / "p.cfg").string());
        EXPECT_EQ(r.status, exit_load) << "kept " << keep << " bytes: " << r.out;
        EXPECT_NE(r.out.find("p.cfg:3: cannot load module Vexal"), std::string::npos) << r.out;
    }
    fs::remove_all(dir);
}

// Calls the check directly, without starting the program, so that a PE image can be built by hand
// and tested on either side of its limit.
TEST(BadInput, ModuleImagesWholeOrCutAsTable) {
    const std::string so = command::read_file(fs::path(PANEL_GAUGE_DIR) / "Vexal.gau");
    std::string error;
    EXPECT_TRUE(host::complete_module_image(reinterpret_cast<const uint8_t*>(so.data()), so.size(), error)) << error;
    EXPECT_FALSE(host::complete_module_image(reinterpret_cast<const uint8_t*>(so.data()), so.size() - 100, error));
    // A PE image whose one section lies past the end of the file.
    std::vector<uint8_t> pe(512, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    // In a PE file the four bytes at 0x3C give the offset of the "PE" signature, here 0x80. The
    // file header follows the signature at 0x84, and its section count is at offset 2.
    pe[0x3C] = 0x80;
    std::memcpy(&pe[0x80], "PE\0\0", 4);
    pe[0x84 + 2] = 1;   // one section
    // The size of the optional header is left zero, so the section table starts right after the
    // 20-byte file header, at 0x98.
    const size_t section = 0x84 + 20;
    pe[section + 16] = 0x00;
    // Fields are little-endian: the bytes 00 10 read as 0x1000. With its data starting at 0x100,
    // the section ends at 0x1100, or 4352, far past the 512 bytes present.
    pe[section + 17] = 0x10;   // raw size 0x1000
    pe[section + 20] = 0x00;
    pe[section + 21] = 0x01;   // at 0x100
    EXPECT_FALSE(host::complete_module_image(pe.data(), pe.size(), error));
    EXPECT_NE(error.find("section lies past its end"), std::string::npos) << error;
    // Grows the image to exactly the section's end, so a section that finishes on the last byte
    // must be accepted.
    pe.resize(0x1100);
    EXPECT_TRUE(host::complete_module_image(pe.data(), pe.size(), error)) << error;
    const uint8_t text[] = "not a module at all";
    EXPECT_FALSE(host::complete_module_image(text, sizeof text, error));
}

// The shell runs printf, so the program receives a real escape byte (octal 033, hex 1B) where a
// command is expected. The message must show it as the text \x1B, since a raw one could change the
// state of the user's terminal.
TEST(BadInput, EchoedInputIsQuotedEscapedAndCut) {
    const command::Result r = command::run(panelhost + " \"$(printf 'x\\033[31m')\"");
    EXPECT_EQ(r.status, exit_usage);
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << "an escape sequence reached the terminal";
    EXPECT_NE(r.out.find("\"x\\x1B[31m\""), std::string::npos) << r.out;
    // Long input is cut to 80 characters, then gets two quotes and a note of the full length. The
    // note "... (10000000 bytes)" has 20 characters, which makes 102 in all.
    EXPECT_EQ(host::quoted(std::string(10'000'000, 'a')).size(), 80u + 2 + std::string("... (10000000 bytes)").size());
}

TEST(BadInput, ABitmapClaimingAHugeSizeIsNotDrawnAndIsNamed) {
    const fs::path dir = command::scratch("huge_png");
    fs::create_directories(dir / "art" / "Vexal");
    // 33 bytes: the signature and a header chunk claiming 100000 x 100000.
    const unsigned char png[33] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,    0,
                                   13,   'I',  'H',  'D',  'R',  0,    1,    0x86, 0xA0, 0,    1,
                                   0x86, 0xA0, 8,    6,    0,    0,    0,    0,    0,    0,    0};
    // The length is passed explicitly because the data contains zero bytes, at which a C string
    // would end. Width and height are each 00 01 86 A0, which is 100000. At 8 bits for each of
    // four channels, decoding would take 40,000,000,000 bytes, so the claim has to be rejected
    // from the header.
    command::write_file(dir / "art" / "Vexal" / "4096.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    command::write_file(dir / "p.cfg", one_gauge_panel("gauge00=Vexal!asi, 0, 0"));
    const command::Result r = command::run(panelhost + " snapshot --panel " + (dir / "p.cfg").string() + " --art " +
                                           (dir / "art").string() + " --out " + (dir / "shots").string());
    // An unreadable bitmap is reported but is not fatal: the run succeeds and the window's picture
    // is still written.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "shots" / "0.png"));
    EXPECT_NE(r.out.find("bitmaps could not be read"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4096.png: the bitmap claims 100000 x 100000 pixels"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(BadInput, AnEmptySoundRootIsSaidOnceWithTheFirstNames) {
    const fs::path dir = command::scratch("empty_sound_root");
    const command::Result r =
        command::run(panelhost + " run --frames 2 --panel " + panel + " --sound-root " + dir.string());
    EXPECT_EQ(r.status, 0) << r.out;
    const size_t said = r.out.find("sounds could not be loaded from " + dir.string());
    // Has to stop the test here: the next search starts at said + 1, which would wrap to 0 if
    // nothing had been found.
    ASSERT_NE(said, std::string::npos) << r.out;
    // Starting one character past the first match means that any hit is a second copy of the
    // message.
    EXPECT_EQ(r.out.find("sounds could not be loaded", said + 1), std::string::npos) << "said once";
    EXPECT_NE(r.out.find(".wav: no such file under", said), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- earlier outputs kept

TEST(BadInput, AFailedRunLeavesEarlierOutputsAsTheyWere) {
    const fs::path dir = command::scratch("outputs_kept");
    command::write_file(dir / "trace.jsonl", "earlier trace\n");
    command::write_file(dir / "audio.wav", "earlier audio");
    // The module exists but the gauge does not, so the run fails while loading, after the output
    // names have been given.
    command::write_file(dir / "p.cfg", one_gauge_panel("gauge00=Vexal!no_such_gauge, 0, 0"));
    const std::string outputs = " --trace " + (dir / "trace.jsonl").string() + " --audio " + (dir / "audio.wav").string();
    const command::Result failed = command::run(panelhost + " run --frames 5 --panel " + (dir / "p.cfg").string() + outputs);
    EXPECT_EQ(failed.status, exit_load) << failed.out;
    EXPECT_EQ(command::read_file(dir / "trace.jsonl"), "earlier trace\n");
    EXPECT_EQ(command::read_file(dir / "audio.wav"), "earlier audio");
    // No half-written file may stay behind next to the earlier output either.
    EXPECT_FALSE(fs::exists(dir / "trace.jsonl.partial"));

    // The trace is pointed at the panel that the run has to read. Opening it for writing would
    // empty the panel, so the clash must be found first; the content is read back to prove it.
    const command::Result trace_is_panel =
        command::run(panelhost + " run --frames 5 --panel " + (dir / "p.cfg").string() + " --trace " + (dir / "p.cfg").string());
    EXPECT_EQ(trace_is_panel.status, exit_usage) << trace_is_panel.out;
    EXPECT_NE(command::read_file(dir / "p.cfg").find("no_such_gauge"), std::string::npos) << "the panel was emptied";

    // The two paths differ as text but name one file, and that file does not exist yet. Comparing
    // the strings would miss the clash, and so would a check that needs the file to be there.
    const command::Result same_output = command::run(panelhost + " run --frames 5 --panel " + panel + " --trace " +
                                                     (dir / "x").string() + " --audio " + (dir / "." / "x").string());
    EXPECT_EQ(same_output.status, exit_usage) << same_output.out;
    EXPECT_NE(same_output.out.find("name the same file"), std::string::npos) << same_output.out;

    command::write_file(dir / "s.scn", "at 1s\nexpect TICK18 == 18\n");
    const command::Result audio_is_scenario = command::run(panelhost + " run --scenario " + (dir / "s.scn").string() +
                                                           " --audio " + (dir / "s.scn").string());
    EXPECT_EQ(audio_is_scenario.status, exit_usage) << audio_is_scenario.out;
    EXPECT_EQ(command::read_file(dir / "s.scn"), "at 1s\nexpect TICK18 == 18\n");
    fs::remove_all(dir);
}

TEST(BadInput, AnInterruptedRunFinishesItsOutputsAndExitsWith130) {
    const fs::path dir = command::scratch("interrupted");
    // The one step lies 20000 simulated seconds ahead, which keeps the run busy until the signal
    // comes.
    const std::string scenario = command::write_file(dir / "long.scn", "at 20000s\nexpect TICK18 == 0\n");
    const std::string trace = (dir / "trace.jsonl").string(), audio = (dir / "audio.wav").string();
    // Forks by hand because the test needs the process id of the program itself. Through a shell,
    // the signal could reach the shell instead.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(panelhost.c_str(), panelhost.c_str(), "run", "--scenario", scenario.c_str(), "--trace", trace.c_str(),
              "--audio", audio.c_str(), static_cast<char*>(nullptr));
        // Reached if execl fails. _exit leaves without running the exit handlers or flushing the
        // buffers that the child copied from the test process.
        _exit(127);
    }
    // The outputs are opened after the signals are taken: once the audio has begun, a signal stops the run.
    while (!fs::exists(audio + ".partial") || fs::file_size(audio + ".partial") <= 44)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above ends when the partial file is longer than 44 bytes, the size of its WAV
    // header, so at least some sound has been written by now.
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    // A process killed by SIGINT would not count as exited. The program has to catch the signal,
    // finish its files and exit by itself, with 130 as 128 plus signal number 2.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string wav = command::read_file(audio);
    ASSERT_GT(wav.size(), 44u);
    uint32_t data_bytes = 0;
    // The data size sits at offset 40 of the 44-byte header. A file of 1044 bytes must say 1000
    // here; a header written at the start and not updated at the end would not match.
    std::memcpy(&data_bytes, wav.data() + 40, 4);
    EXPECT_EQ(data_bytes, wav.size() - 44) << "the header counts every frame written";
    EXPECT_NE(command::read_file(trace).find("\"kind\""), std::string::npos);
    EXPECT_FALSE(fs::exists(audio + ".partial"));
    fs::remove_all(dir);
}

TEST(BadInput, TwoIdentsThatWereOneFileNameGiveTwoPictures) {
    const fs::path dir = command::scratch("idents");
    command::write_file(dir / "p.cfg", "[Window00]\nsize_mm=50,50\nident=a/b\n[Window01]\nsize_mm=50,50\nident=a_b\n");
    const command::Result r =
        command::run(panelhost + " snapshot --panel " + (dir / "p.cfg").string() + " --out " + (dir / "shots").string());
    EXPECT_EQ(r.status, 0) << r.out;
    // The slash is written as %2F, its hex code, so it neither opens a subfolder nor becomes the
    // underscore that the other ident already has.
    EXPECT_TRUE(fs::exists(dir / "shots" / "a%2Fb.png"));
    EXPECT_TRUE(fs::exists(dir / "shots" / "a_b.png"));
    fs::remove_all(dir);
}

TEST(BadInput, HostWindowsCanBeOpenedByAScenarioBeforeTheirEvent) {
    const fs::path dir = command::scratch("atc");
    // Opens one window and closes another without any gauge having asked for them first. The clean
    // exit status is the whole check.
    const std::string scenario = command::write_file(dir / "s.scn", "place Vexal!lights\nopen ATC\nafter 1s\nclose MAP\n");
    const command::Result r = command::run(panelhost + " run --scenario " + scenario);
    EXPECT_EQ(r.status, 0) << r.out;
    fs::remove_all(dir);
}

TEST(BadInput, APictureThatCannotBeWrittenSaysWhyAndExitsWithTwo) {
    const fs::path dir = command::scratch("snapshot_unwritable");
    const std::string scenario = command::write_file(dir / "s.scn", "place Vexal!lights\nafter 1s\nsnapshot here\n");
    // A plain file stands where the snapshot folder should be, so the system's own reason, "Not a
    // directory", must show up in the message.
    command::write_file(dir / "not_a_folder", "a file");
    command::write_file(dir / "trace.jsonl", "earlier trace\n");
    const command::Result r = command::run(panelhost + " run --scenario " + scenario + " --snapshot " +
                                           (dir / "not_a_folder").string() + " --trace " + (dir / "trace.jsonl").string());
    EXPECT_EQ(r.status, exit_load) << r.out;
    EXPECT_NE(r.out.find("s.scn:3: cannot write the snapshot here"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Not a directory"), std::string::npos) << r.out;
    // This failure comes in the middle of a run and not while loading, yet the earlier trace must
    // survive it as well.
    EXPECT_EQ(command::read_file(dir / "trace.jsonl"), "earlier trace\n");
    fs::remove_all(dir);
}

TEST(BadInput, ASnapshotNameUsedTwiceIsRefused) {
    const fs::path dir = command::scratch("snapshot_twice");
    const std::string scenario =
        command::write_file(dir / "s.scn", "place Vexal!lights\nsnapshot here\nafter 1s\nsnapshot here\n");
    const command::Result r = command::run(panelhost + " run --scenario " + scenario);
    EXPECT_EQ(r.status, exit_load) << r.out;
    // The message names both lines: 4, where the name is used again, and 2, where it was first
    // taken.
    EXPECT_NE(r.out.find("s.scn:4: the snapshot name \"here\" is already used on line 2"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
