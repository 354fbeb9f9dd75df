// The runner on the words for checking a gauge against what it must do:
// sounds by name and count, the models one by one, placements past the
// first, kept values, repeats, mouse flag words, sprites, texts, services
// and kills. The test module's gauges report what reaches them as key events.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/render/art_files.h"
#include "host/aircraft/electrical_names.h"
#include "host/aircraft/sim_state.h"
#include "host/runtime/host.h"
#include "host/scenario/runner.h"
#include "quorin_apu/module.h"
#include "sim/sound_library.h"
#include "tests/fixtures/fixture_gauges.h"
#include "vexal/frame/module.h"

namespace {

using namespace fixture_gauges;

// The report and the log text of one run; the log is printed with a failing check to show which
// lines went wrong.
struct Ran {
    host::scenario::Report report;
    std::string log;
};

class Words : public ::testing::Test {
protected:
    Words() { h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable); }

    // Parses under the name w.scn and sets up h. A parse error is recorded but does not end the
    // test.
    host::scenario::Scenario load(const std::string& text) {
        const auto parsed = host::scenario::parse(text, "w.scn");
        EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front().text());
        // The last argument is the directory that holds the test module. The constructor attaches
        // only Vexal, so fixture_gauges has to be found there when a scenario places one of its
        // gauges.
        host::scenario::set_up(h, parsed.scenario, "", std::filesystem::path(FIXTURE_GAUGES_PATH).parent_path().string());
        return parsed.scenario;
    }

    // Loads and runs a scenario on h. No snapshot callback is set, and the parsed scenario stays
    // in the member after the call. Whatever a test did to h before the call, such as attaching a
    // module, is in effect for the run.
    Ran go(const std::string& text) {
        scenario = load(text);
        std::ostringstream log;
        host::scenario::Options o;
        o.log = &log;
        Ran r{host::scenario::run(h, scenario, o), ""};
        r.log = log.str();
        return r;
    }

    // Values the test module reported with `event`.
    std::vector<uint32_t> reports(uint32_t event) const {
        // h.events holds the events of the scenario itself as well as those of the gauges, so the
        // list is filtered by event. The values keep the order in which they were sent.
        std::vector<uint32_t> out;
        for (const host::SentEvent& e : h.events)
            if (e.event == event) out.push_back(e.value);
        return out;
    }

    // The failures' lines, in order.
    static std::vector<int> lines(const Ran& r) {
        // Scenario lines count from 1, and each failed statement gives one entry, so a single
        // comparison shows both which statements failed and that no others did.
        std::vector<int> out;
        for (const auto& f : r.report.failures) out.push_back(f.line);
        return out;
    }

    host::Host h{host::read_art_sizes};
    host::scenario::Scenario scenario;
};

TEST_F(Words, LibrarySoundsByTableNameOrFileNameCountedAndLooping) {
    // The sounds are loaded and started before go(), and setting up the scenario does not clear
    // their counts. The callout is played once and the bell is looped. The two paths differ in the
    // case of one directory name, and both load.
    uint32_t callout = 0, bell = 0;
    ASSERT_EQ(sound_load(&callout, "Aircraft\\Quenmar\\panel.vexal\\Oskel_2500.wav"), 1);
    ASSERT_EQ(sound_load(&bell, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fire_bell.wav"), 1);
    sound_play(callout, 0);
    sound_play(bell, 1);
    const Ran r = go("place Vexal!lights\n"
                     "expect sound callout_2500 started 1 times\n"      // 2
                     "expect sound 2500 started\n"
                     "expect sound Oskel_2500.wav playing\n"
                     "expect sound fire_bell looping\n"
                     "expect sound tone_400hz not started\n"
                     "expect sound callout_2500 looping\n"              // 7: played once
                     "expect sound callout_2500 started 2 times\n"      // 8: once
                     "expect sound tone_400hz started\n");              // 9
    EXPECT_EQ(r.report.passed, 5) << r.log;
    EXPECT_EQ(lines(r), (std::vector<int>{7, 8, 9}));
    EXPECT_NE(r.report.failures[0].message.find("got playing once"), std::string::npos) << r.log;
    EXPECT_NE(r.report.failures[1].message.find("got started once"), std::string::npos) << r.log;
}

TEST_F(Words, ApuSoundsAreTheModuleBuffersNamedByWhatTheyHold) {
    // The second module is attached and the electrical names are registered before go(), so that
    // both are there when the gauge is placed.
    h.attach_module("quorin_apu", &quorin_apu::Linkage, quorin_apu::ImportTable);
    host::register_electrical_names(h);
    // The gauge's name has spaces, so it is quoted in "place" and again in "click". The three
    // frames let the gauge run before the mark, and "since before" then limits the count to what
    // the click started.
    const Ran r = go("place \"quorin_apu!Quorin Jet Auxiliary Power Unit\"\n"
                     "frames 3\nmark before\n"
                     "click \"Quorin Jet Auxiliary Power Unit\" 170 30\n"   // the rocker to START
                     "expect sound MASTER started 1 times since before\n"
                     "expect sound APU_UP playing\n"
                     "expect sound DAMPROP not started\n"
                     "expect sound GPUCRASH started\n"                     // 8
                     "expect sound MASTER looping\n");                     // 9
    EXPECT_EQ(r.report.passed, 3) << r.log;
    EXPECT_EQ(lines(r), (std::vector<int>{8, 9}));
}

struct ModelCase {
    const char* name;
    const char* setting;      // turned off
    const char* act;          // what the model would rewrite, and a second
    const char* expectation;  // holds with the model off, fails with it on
};

// Each act changes an input and lets frames pass. With the model on, the expected value is then
// lost: the flap handle at 16383, for example, moves FLAPS_POSITION away from 0 within the second.
// The setting flap-travel governs the speed brakes too, and "models" is tried on the engine and on
// the clock to show that it covers more than one model.
const ModelCase model_cases[] = {
    {"engine", "engine-model", "set ENGINE1_N2 40\nafter 1s\n", "expect ENGINE1_N2 == 40\n"},
    {"flaps", "flap-travel", "set FLAPS_HANDLE_POSITION 16383\nafter 1s\n", "expect FLAPS_POSITION == 0\n"},
    {"speed_brakes", "flap-travel", "set SPOILERS_HANDLE_POSITION 16383\nafter 1s\n", "expect SPOILERS_LEFT_POSITION == 0\n"},
    {"clock", "clock", "set TICK18 5\nafter 1s\n", "expect TICK18 == 5\n"},
    {"events", "event-effects", "event KEY_STROBES_TOGGLE\nframes 1\n", "expect STROBE_LIGHTS == 0\n"},
    {"gear", "flight-model", "set GEAR_HANDLE_POSITION 0\nafter 1s\n", "expect GEAR_LEFT_POSITION == 16383\n"},
    {"all_engine", "models", "set ENGINE1_N2 40\nafter 1s\n", "expect ENGINE1_N2 == 40\n"},
    {"all_clock", "models", "set TICK18 5\nafter 1s\n", "expect TICK18 == 5\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// Words already derives from testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class ModelSetting : public Words, public ::testing::WithParamInterface<std::tuple<ModelCase, bool>> {};

TEST_P(ModelSetting, OffKeepsWhatItWouldWrite) {
    const auto& [c, off] = GetParam();
    const Ran r = go(std::string("place Vexal!lights\nsetting ") + c.setting + (off ? " off\n" : " on\n") + c.act +
                     c.expectation);
    // The run must pass with the model off and fail with it on. The second half proves that the
    // expectation really depends on the model; without it, a case whose value no model touches
    // would pass unnoticed.
    EXPECT_EQ(r.report.ok(), off) << r.log;
}

// Eight cases, each with the setting off and on, make sixteen tests. The names, such as clock_off
// and clock_on, must be distinct, and GoogleTest accepts only letters, digits and underscores in
// them, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Table, ModelSetting, ::testing::Combine(::testing::ValuesIn(model_cases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_off" : "_on");
                         });

TEST_F(Words, OneModelOffLeavesTheOthersRunning) {
    // TICK18 reads 18 and not 5 + 18 = 23: the running clock writes its own count over the value
    // that was set.
    const Ran r = go("place Vexal!lights\nsetting engine-model off\nset TICK18 5\nset FLAPS_HANDLE_POSITION 16383\n"
                     "after 1s\nexpect TICK18 == 18\nexpect FLAPS_POSITION > 0\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
}

TEST_F(Words, TheGrossWeightIsSetAndReadInKilograms) {
    const Ran r = go("place Vexal!lights\nset GROSS_WEIGHT 53070\nexpect GROSS_WEIGHT == 53070\nframes 1\n"
                     "expect GROSS_WEIGHT == 52000\n");
    EXPECT_EQ(lines(r), std::vector<int>{5});
    EXPECT_EQ(h.aircraft.gross_weight_kg, 53070);
    EXPECT_EQ(host::panel_table()->aircraft_varget(AIRCRAFT_VAR_GROSS_WEIGHT, host::units_enum_id, 0), 53070);
}

TEST_F(Words, NamedVariablesAreWritten) {
    host::register_electrical_names(h);
    const Ran r = go("place Vexal!lights\nset named volts_on 26\nexpect named volts_on == 26\nset named nobody 1\n");
    EXPECT_EQ(lines(r), std::vector<int>{4});
    EXPECT_NE(r.report.failures[0].message.find("no named variable nobody is registered"), std::string::npos) << r.log;
}

TEST_F(Words, ThePlacementsOfAGaugeAreAddressedInOrder) {
    // The number after # counts placements of the same gauge only, from 1, so elements#2 is the
    // third "place" here. The click must reach one of the two mouse gauges, hence exactly one
    // report.
    const Ran r = go("place fixture_gauges!elements\nplace fixture_gauges!mouse\nplace fixture_gauges!elements\n"
                     "place fixture_gauges!mouse\n"
                     "setting flight-model off\nset ATTITUDE_BANK 10\nframes 1\n"
                     "expect elements#2[9] rotation == -10\nexpect elements#1[9] rotation == -10\n"
                     "click mouse#2 5 7\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    EXPECT_EQ(reports(event_click_flags), std::vector<uint32_t>{MOUSE_LEFTSINGLE});
    // The check before a run names a placement that is not there.
    h.unload();
    host::Host other{host::read_art_sizes};
    other.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    // Two placements exist, so lights#2 is accepted while lights#3 and lights#4 are not. The error
    // is the same whether the name stands in a click, an expectation or a kill. load() works on h,
    // so the second host is set up by hand.
    const auto parsed = host::scenario::parse("place Vexal!lights\nplace Vexal!lights\nexpect lights#2[1] shown\n"
                                              "click lights#3 1 1\nexpect lights#3[1] shown\nkill lights#4\n",
                                              "p.scn");
    ASSERT_TRUE(parsed.ok());
    host::scenario::set_up(other, parsed.scenario, "", "");
    const auto errors = host::scenario::check(other, parsed.scenario);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text(), "p.scn:4: no gauge \"lights#3\" on the panel");
    EXPECT_EQ(errors[1].text(), "p.scn:5: no gauge \"lights#3\" on the panel");
    EXPECT_EQ(errors[2].text(), "p.scn:6: no gauge \"lights#4\" on the panel");
}

TEST_F(Words, EventCountsAndOrder) {
    const Ran r = go("place Vexal!lights\nmark m\n"
                     "event KEY_FLAPS_SET 1\nevent KEY_SPOILERS_SET\nevent KEY_FLAPS_SET 2\n"
                     "expect event KEY_FLAPS_SET sent 2 times since m\n"
                     "expect event KEY_FLAPS_SET 2 sent 1 times\n"
                     "expect event KEY_SMOKE_ON sent 0 times\n"
                     "expect event KEY_FLAPS_SET sent before event KEY_SPOILERS_SET\n"
                     "expect event KEY_SPOILERS_SET sent before event KEY_FLAPS_SET 2\n"
                     "expect event KEY_SPOILERS_SET sent before event KEY_FLAPS_SET\n"   // 11
                     "expect event KEY_FLAPS_SET sent 3 times\n"                        // 12
                     "expect event KEY_FLAPS_SET sent before event KEY_SMOKE_ON\n");    // 13
    EXPECT_EQ(r.report.passed, 5) << r.log;
    EXPECT_EQ(lines(r), (std::vector<int>{11, 12, 13}));
    EXPECT_NE(r.report.failures[0].message.find("got KEY_FLAPS_SET first"), std::string::npos) << r.log;
    EXPECT_NE(r.report.failures[1].message.find("got 2 sent"), std::string::npos) << r.log;
    EXPECT_NE(r.report.failures[2].message.find("got KEY_SMOKE_ON not sent"), std::string::npos) << r.log;
}

TEST_F(Words, SpritesOffsetsAndRotation) {
    // A pitch of 2 gives 2 x 4.8 = 9.6, which has no exact binary form, hence the tiny tolerance.
    // The bank turns the sprite the opposite way, so 10 reads as -10.
    const Ran r = go("place fixture_gauges!elements\nsetting flight-model off\nset ATTITUDE_PITCH 2\n"
                     "set ATTITUDE_BANK 10\nframes 1\n"
                     "expect elements[9] sprite-y == 9.6 +- 1e-9\nexpect elements[9] rotation == -10\n"
                     "expect elements[9] sprite-x == 0\n"
                     "expect elements[1] sprite-x == 0\n");   // 9: a needle
    EXPECT_EQ(r.report.passed, 3) << r.log;
    EXPECT_EQ(lines(r), std::vector<int>{9});
    EXPECT_NE(r.report.failures[0].message.find("got not a sprite"), std::string::npos) << r.log;
}

TEST_F(Words, ElementsBeforeTheFirstFrameAreNotDrawnYet) {
    const Ran r = go("place fixture_gauges!elements\nexpect elements[1] needle == 0\nexpect elements[8] hidden\n"
                     "keep v = elements[1] needle\nframes 1\nexpect elements[8] hidden\n");
    EXPECT_EQ(lines(r), (std::vector<int>{2, 3, 4}));
    EXPECT_NE(r.report.failures[0].message.find("got not drawn yet"), std::string::npos) << r.log;
    EXPECT_NE(r.report.failures[2].message.find("cannot keep elements[1] needle: not drawn yet"), std::string::npos)
        << r.log;
}

TEST_F(Words, KeptValuesAndOneOfSeveralValues) {
    const Ran r = go("place Vexal!lights\nsetting models off\nset ALTITUDE 100\nkeep a = ALTITUDE\nset ALTITUDE 110\n"
                     "expect ALTITUDE == a + 10\nexpect ALTITUDE > a - 1\nexpect ALTITUDE == 60 or 110\n"
                     "expect ALTITUDE == a or a + 5 or 120 +- 5\n"
                     "expect ALTITUDE == 60 or 61\n"          // 10
                     "expect ALTITUDE == a\n"                 // 11
                     "keep a = ALTITUDE\nexpect ALTITUDE == a\n");
    EXPECT_EQ(r.report.passed, 5) << r.log;
    EXPECT_EQ(lines(r), (std::vector<int>{10, 11}));
}

TEST_F(Words, ExplicitFlagWordsReachOnlyAreasThatTakeThem) {
    // A click with flags the area does not take is no failure; it simply causes no report, so the
    // report stays ok and the event values are what counts.
    const Ran r = go("place fixture_gauges!mouse\nframes 1\n"
                     "click mouse 5 5 flags MOUSE_MIDDLESINGLE\n"   // the click area takes the left button only
                     "click mouse 5 5 flags MOUSE_RIGHTSINGLE\n"
                     "click mouse 25 5 flags MOUSE_RIGHTSINGLE\n"   // the repeat area takes the right one too
                     "click mouse 5 5 flags MOUSE_LEFTSINGLE|MOUSE_MOVE\n"
                     "press mouse 25 5 flags 0x80000000\nframes 2\nrelease\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    // The one report that arrives carries the whole flag word, with MOUSE_MOVE still in it, and
    // not just the button the area asked for.
    EXPECT_EQ(reports(event_click_flags), std::vector<uint32_t>{MOUSE_LEFTSINGLE | MOUSE_MOVE});
    // The press is written as a number and reaches the gauge as MOUSE_RIGHTSINGLE. While it is
    // held, each of the two frames adds a repeat.
    EXPECT_EQ(reports(event_repeat_flags), std::vector<uint32_t>(4, MOUSE_RIGHTSINGLE)) << "a click, a press, two repeats";
}

TEST_F(Words, ADragFollowsTheMousePastTheAreaWhileHeld) {
    const Ran r = go("place fixture_gauges!mouse\nframes 1\npress mouse 45 10\ndrag 45 150\ndrag 45 -20\nrelease\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    // Each report packs x into the upper 16 bits and y into the lower 16. The x is relative to the
    // area, so 45 arrives as 5. The y is not clipped while the button is held: 150 arrives as it
    // is, and -20 as its 16-bit two's complement, 65516.
    EXPECT_EQ(reports(event_drag_point), (std::vector<uint32_t>{5u << 16 | 10, 5u << 16 | 150, 5u << 16 | (0x10000 - 20)}));
}

TEST_F(Words, RepeatsByCountAndUntilACondition) {
    const Ran r = go("place fixture_gauges!mouse\n"
                     "repeat 40\nclick mouse 5 5\nend\n"
                     "repeat 3\nrepeat 2\nframes 1\nend\nend\nexpect TICK18 == 6\n"
                     "repeat until TICK18 >= 9 at most 10 times\nframes 1\nend\nexpect TICK18 == 9\n"
                     "repeat until TICK18 >= 100 at most 3 times\nframes 1\nend\n"    // 15: runs out
                     "repeat 0\nframes 1\nend\nexpect TICK18 == 12\n"
                     "repeat 2\nmark pass\nframes 1\nexpect TICK18 > 12\nend\n");
    EXPECT_EQ(reports(event_click_flags).size(), 40u);
    EXPECT_EQ(r.report.passed, 6) << r.log;   // three expectations, one repeat until, two passes of the last
    EXPECT_EQ(lines(r), std::vector<int>{15});
    EXPECT_NE(r.report.failures[0].message.find("repeat until TICK18 >= 100: not after 3 passes, got 12"),
              std::string::npos)
        << r.log;
}

TEST_F(Words, LimitsAndWaitsInFrames) {
    const Ran r = go("place Vexal!lights\nafter 4 frames\nexpect TICK18 == 4\nuntil TICK18 == 6 within 2 frames\n"
                     "until TICK18 == 100 within 3 frames\n");
    EXPECT_EQ(lines(r), std::vector<int>{5});
    EXPECT_EQ(r.report.failures[0].text(), "w.scn:5: until TICK18 == 100: not within 3 frames, got 9 (at 0.5s, frame 9)");
}

TEST_F(Words, TextsByPrefixAndPattern) {
    // In a pattern ? stands for one character and * for a run of them, and the pattern has to
    // cover the whole text. "0?*1" therefore fits "0001", while "0?1" fits only three characters
    // and fails.
    const Ran r = go("place fixture_gauges!elements\nsetting models off\nset AIRSPEED_INDICATED 140\nframes 1\n"
                     "expect elements[7] text \"0001\"\nexpect elements[7] text starts \"00\"\n"
                     "expect elements[7] text matches \"0?*1\"\nexpect elements[7] text matches \"*\"\n"
                     "expect elements[7] text starts \"01\"\n"      // 9
                     "expect elements[7] text matches \"0?1\"\n");  // 10
    EXPECT_EQ(lines(r), (std::vector<int>{9, 10}));
    EXPECT_NE(r.report.failures[0].message.find("got \"0001\""), std::string::npos) << r.log;
}

TEST_F(Words, ServicesAndKillsOfOnePlacement) {
    // A name without a number means the first placement, so the kill hits that one and leaves
    // services#2 running. The click on the killed gauge afterwards is not a failure.
    const Ran r = go("place fixture_gauges!services\nplace fixture_gauges!services\nframes 1\n"
                     "service services#2 14\nkill services\nframes 1\nclick services 1 1\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    const std::vector<uint32_t> got = reports(event_service);
    // Install (0, 1, 2, 3 and connect for both), a frame of both, then service 14 once and the first one's kill.
    const auto count = [&](uint32_t s, size_t from = 0) {
        // Counting from an index allows a question about only what happened after a certain
        // report, here the kill.
        return std::count(got.begin() + static_cast<long>(from), got.end(), s);
    };
    EXPECT_EQ(count(14u), 1 + 2) << "one sent, two connects at the start";
    EXPECT_EQ(count(PANEL_SERVICE_PRE_KILL), 1);
    // If no kill was reported, find() gives the end, and the count from there is 0, so the next
    // check fails without reading past the list.
    const size_t kill = static_cast<size_t>(std::find(got.begin(), got.end(), PANEL_SERVICE_PRE_KILL) - got.begin());
    EXPECT_EQ(count(PANEL_SERVICE_PRE_UPDATE, kill), 1) << "after the kill only the second placement runs";
    EXPECT_FALSE(h.placements[0].installed);
    EXPECT_TRUE(h.placements[1].installed);
}

TEST_F(Words, TheInternalTrimIsSetOnItsOwnOrFollows) {
    // A number given to internal-trim stays in the record even though ELEVATOR_TRIM is set
    // afterwards and two frames run.
    const Ran r = go("place Vexal!lights\nsetting internal-trim -1200\nset ELEVATOR_TRIM 0.5\nframes 2\n");
    EXPECT_TRUE(r.report.ok()) << r.log;
    // The record is reached without naming a host, so this has to be read before the second run
    // below, which leaves a different value in it.
    EXPECT_EQ(host::sim_state_record().elevator_trim, -1200);
    host::Host other{host::read_art_sizes};
    other.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    const auto parsed = host::scenario::parse("place Vexal!lights\nsetting internal-trim 7\nframes 1\n"
                                              "setting internal-trim follow\nset ELEVATOR_TRIM 0.5\nframes 1\n",
                                              "t.scn");
    ASSERT_TRUE(parsed.ok());
    host::scenario::set_up(other, parsed.scenario, "", "");
    host::scenario::run(other, parsed.scenario);
    // After "follow" the record takes its value from ELEVATOR_TRIM again: 0.5 becomes 8192, which
    // is half of 16384, and the earlier 7 is gone after one frame.
    EXPECT_EQ(host::sim_state_record().elevator_trim, 8192);
}

}  // namespace
