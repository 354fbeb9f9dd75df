// The COMM heads: the active knob tunes the simulator within 118 to 136 MHz,
// the preset knob steps the head's own preset, the transfer switch swaps them.
#include <string>

#include "tests/pedestal/pedestal_test.h"
#include "tests/support/case_name.h"

namespace {

using host::MouseButton;
using pedestal_test::At;
using pedestal_test::Digits;
using pedestal_test::Pedestal;

// Where to click and what to read on one COM head, so that one test body can serve both heads. The
// points lie inside the gauge's mouse areas, the digits, lamps and icon are indices in its element
// chain, and the last five fields are simulator events. Both constants below fill the fields by
// position, so a field moved or added here shifts their values.
struct Head {
    uint32_t frequency;
    At left_down, left_up, right_down, right_up, transfer, test;
    // Each window is named by its last digit: com1's left window {111, 4} has its rightmost digit
    // in element 111 and its leftmost in 114, and window() reads from 114 down to 111.
    Digits left, right;  // unlit digits
    uint32_t left_lamp, right_lamp, transfer_icon;
    uint32_t whole_dec, whole_inc, fract_dec, fract_inc, set;
};

const Head com1{COM1_FREQUENCY, {80, 246}, {125, 246}, {212, 246}, {266, 246}, {171, 268}, {239, 241},
                {111, 4}, {106, 4}, 104, 105, 103,
                KEY_COM_RADIO_WHOLE_DEC, KEY_COM_RADIO_WHOLE_INC, KEY_COM_RADIO_FRACT_DEC, KEY_COM_RADIO_FRACT_INC,
                KEY_COM_RADIO_SET};
const Head com2{COM2_FREQUENCY, {401, 246}, {446, 246}, {533, 246}, {587, 246}, {492, 268}, {560, 241},
                {73, 4}, {68, 4}, 66, 67, 65,
                KEY_COM2_RADIO_WHOLE_DEC, KEY_COM2_RADIO_WHOLE_INC, KEY_COM2_RADIO_FRACT_DEC, KEY_COM2_RADIO_FRACT_INC,
                KEY_COM2_RADIO_SET};

// ---------------------------------------------------------------- active window

enum class Knob { down, up };

struct ActiveCase {
    const char* name;
    const Head* head;
    // Packed decimal without the leading 1 of the MHz: 0x2345 stands for 123.45 MHz and its window
    // reads 2345.
    uint32_t frequency;
    Knob knob;
    MouseButton button;
    uint32_t sent_event;  // 0: nothing sent
    // Held apart from sent_event because the two differ at the lower edge: MHz down at 118 clicks
    // but sends nothing, while MHz up at 136 does neither.
    bool clicks;
};
// gtest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of its
// case type. Without it a failing row would be printed as raw bytes.
void PrintTo(const ActiveCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class ActiveKnob : public Pedestal, public ::testing::WithParamInterface<ActiveCase> {};

// Makes one press on the left knob, which is the active one until a transfer, and checks which of
// the head's events went out and whether the knob clicked.
TEST_P(ActiveKnob, TunesTheSimulatorWithinTheBand) {
    const ActiveCase& c = GetParam();
    set(c.head->frequency, c.frequency);
    // The frequency is set first because begin() already runs an update, and the press must find
    // the row's value in place.
    begin();
    // Both baselines are taken after begin(), so whatever starting the gauge sends or plays is
    // left out of the counts.
    const size_t mark = events_mark();
    const int before = clicks();
    press_at(c.knob == Knob::down ? c.head->left_down : c.head->left_up, c.button);
    const uint32_t all[] = {c.head->whole_dec, c.head->whole_inc, c.head->fract_dec, c.head->fract_inc, c.head->set};
    // The expected event must be sent exactly once and the other four not at all. A row with
    // sent_event 0 matches none of them, so all five counts must be 0.
    for (uint32_t e : all) EXPECT_EQ(count_sent(e, mark), e == c.sent_event ? 1 : 0) << std::hex << e;
    EXPECT_EQ(clicks_since(before), c.clicks ? 1 : 0);
}

// The right button steps whole MHz and the left button steps channels. The band edges hold back
// MHz steps only: at 0x1800 and 0x3697 a channel step is still sent, because the simulator wraps
// it inside the same MHz.
INSTANTIATE_TEST_SUITE_P(
    Comm, ActiveKnob,
    ::testing::Values(
        ActiveCase{"com1_mhz_down", &com1, 0x2345, Knob::down, MouseButton::right, KEY_COM_RADIO_WHOLE_DEC, true},
        ActiveCase{"com1_mhz_down_at_118_clicks_only", &com1, 0x1800, Knob::down, MouseButton::right, 0, true},
        ActiveCase{"com1_mhz_up", &com1, 0x3550, Knob::up, MouseButton::right, KEY_COM_RADIO_WHOLE_INC, true},
        ActiveCase{"com1_mhz_up_at_136_silent", &com1, 0x3650, Knob::up, MouseButton::right, 0, false},
        ActiveCase{"com1_channel_down_at_118_00", &com1, 0x1800, Knob::down, MouseButton::left, KEY_COM_RADIO_FRACT_DEC, true},
        ActiveCase{"com1_channel_up_at_136_97", &com1, 0x3697, Knob::up, MouseButton::left, KEY_COM_RADIO_FRACT_INC, true},
        ActiveCase{"com2_mhz_down_at_118_clicks_only", &com2, 0x1855, Knob::down, MouseButton::right, 0, true},
        ActiveCase{"com2_mhz_up_at_136_silent", &com2, 0x3600, Knob::up, MouseButton::right, 0, false},
        ActiveCase{"com2_mhz_up", &com2, 0x2190, Knob::up, MouseButton::right, KEY_COM2_RADIO_WHOLE_INC, true},
        ActiveCase{"com2_channel_down", &com2, 0x2190, Knob::down, MouseButton::left, KEY_COM2_RADIO_FRACT_DEC, true},
        ActiveCase{"com2_channel_up", &com2, 0x2190, Knob::up, MouseButton::left, KEY_COM2_RADIO_FRACT_INC, true}),
    case_name::row_name);

// Follows the simulator's own value over several presses, where the table above checks single
// events: 135.97 goes to 135.00, then to 136.00, and the last press leaves it there.
TEST_F(Pedestal, ActiveKnobWalksTheSimulatorAcrossTheBand) {
    set(COM1_FREQUENCY, 0x3597);
    begin();
    press_at(com1.left_up, MouseButton::left);
    EXPECT_EQ(var(COM1_FREQUENCY), 0x3500) << "the channel wraps within the MHz";
    press_at(com1.left_up, MouseButton::right);
    EXPECT_EQ(var(COM1_FREQUENCY), 0x3600);
    press_at(com1.left_up, MouseButton::right);
    EXPECT_EQ(var(COM1_FREQUENCY), 0x3600) << "stops at 136";
    // The window must agree with the variable; press_at() ends with an update, so the gauge has
    // looked the new frequency up by now.
    EXPECT_EQ(window(com1.left), 3600);
}

// A frequency set elsewhere between channels: one step reaches the next
// channel in that direction, wrapping only past .97 and .00.
struct OffGridCase {
    const char* name;
    uint32_t frequency;
    Knob knob;
    // The packed value expected in the simulator after one channel step. Channels are 25 kHz apart
    // and the third decimal is dropped, so the last two digits run 00, 02, 05, 07, 10 and so on up
    // to 97.
    uint32_t after;
};
void PrintTo(const OffGridCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class OffGridChannel : public Pedestal, public ::testing::WithParamInterface<OffGridCase> {};

// COM 1 alone is stepped, and the result is read from the simulator variable, not from the window.
TEST_P(OffGridChannel, StepsToTheNextChannel) {
    const OffGridCase& c = GetParam();
    set(COM1_FREQUENCY, c.frequency);
    begin();
    press_at(c.knob == Knob::down ? com1.left_down : com1.left_up, MouseButton::left);
    EXPECT_EQ(var(COM1_FREQUENCY), c.after);
}

// From 0x2333 the neighbours are 32 and 35, so the two directions end on different channels. 98
// and 99 lie above the last channel: up from 98 wraps to 00, while down from 99 lands on 97.
INSTANTIATE_TEST_SUITE_P(Comm, OffGridChannel,
                         ::testing::Values(OffGridCase{"up_from_98_wraps_to_00", 0x2398, Knob::up, 0x2300},
                                           OffGridCase{"up_from_33", 0x2333, Knob::up, 0x2335},
                                           OffGridCase{"down_from_33", 0x2333, Knob::down, 0x2332},
                                           OffGridCase{"down_from_01", 0x2301, Knob::down, 0x2300},
                                           OffGridCase{"down_from_99", 0x2399, Knob::down, 0x2397}),
                         case_name::row_name);

// ---------------------------------------------------------------- preset window

struct PresetCase {
    const char* name;
    uint32_t standby;  // seeds both presets at install
    Knob knob;
    MouseButton button;
    // Plain decimal as window() returns it, so a preset of 0x1950 stepped down one MHz is written
    // 1850.
    int shown;         // the preset window afterwards
    bool clicks;
};
void PrintTo(const PresetCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class PresetKnob : public Pedestal, public ::testing::WithParamInterface<PresetCase> {};

// Steps the right knob of both heads in one run, which works because the one standby value seeds
// both presets and so both windows must show the same result.
TEST_P(PresetKnob, StepsThePresetOnly) {
    const PresetCase& c = GetParam();
    set(COM_STANDBY_FREQUENCY, c.standby);
    begin();
    const size_t mark = events_mark();
    const int before = clicks();
    for (const Head* h : {&com1, &com2}) {
        press_at(c.knob == Knob::down ? h->right_down : h->right_up, c.button);
        EXPECT_EQ(window(h->right), c.shown);
    }
    // Compares the event log's position and not single events, so an event of any kind sent by
    // either head would fail here.
    EXPECT_EQ(events_mark(), mark) << "the preset knob sends nothing";
    // Two clicks are one for each head in the loop above.
    EXPECT_EQ(clicks_since(before), c.clicks ? 2 : 0);
}

// Only MHz steps that move the preset click; channel steps and presses at 118 or 136 are silent.
// Off the channel grid the preset differs from the active knob: up from 0x2333 gives 2330, where
// the simulator goes to 0x2335, and down leaves it at 2333, where the simulator goes to 0x2332.
INSTANTIATE_TEST_SUITE_P(Comm, PresetKnob,
                         ::testing::Values(PresetCase{"mhz_down", 0x1950, Knob::down, MouseButton::right, 1850, true},
                                           PresetCase{"mhz_down_at_118", 0x1850, Knob::down, MouseButton::right, 1850, false},
                                           PresetCase{"mhz_up", 0x3550, Knob::up, MouseButton::right, 3650, true},
                                           PresetCase{"mhz_up_at_136", 0x3650, Knob::up, MouseButton::right, 3650, false},
                                           PresetCase{"up_from_00", 0x2300, Knob::up, MouseButton::left, 2302, false},
                                           PresetCase{"up_from_02", 0x2302, Knob::up, MouseButton::left, 2305, false},
                                           PresetCase{"up_from_05", 0x2305, Knob::up, MouseButton::left, 2307, false},
                                           PresetCase{"up_from_07", 0x2307, Knob::up, MouseButton::left, 2310, false},
                                           PresetCase{"up_wraps_97_to_00", 0x2397, Knob::up, MouseButton::left, 2300, false},
                                           PresetCase{"up_snaps_off_grid", 0x2333, Knob::up, MouseButton::left, 2330, false},
                                           PresetCase{"down_from_10", 0x2310, Knob::down, MouseButton::left, 2307, false},
                                           PresetCase{"down_from_07", 0x2307, Knob::down, MouseButton::left, 2305, false},
                                           PresetCase{"down_from_02", 0x2302, Knob::down, MouseButton::left, 2300, false},
                                           PresetCase{"down_wraps_00_to_97", 0x2300, Knob::down, MouseButton::left, 2397, false},
                                           PresetCase{"down_off_grid_stays", 0x2333, Knob::down, MouseButton::left, 2333, false}),
                         case_name::row_name);

// ---------------------------------------------------------------- transfer

class Transfer : public Pedestal, public ::testing::WithParamInterface<const Head*> {};

// A transfer moves the active role to the other window and leaves both numbers where they are. The
// steps depend on each other: the first transfer makes the right side active, the knobs are then
// tried in their new roles, and the second transfer hands the role back.
TEST_P(Transfer, SwapsActiveAndPresetAndMovesTheOnLamp) {
    const Head& h = *GetParam();
    set(h.frequency, 0x2345);
    set(COM_STANDBY_FREQUENCY, 0x2000);
    begin();
    EXPECT_TRUE(shown(h.left_lamp));
    EXPECT_FALSE(shown(h.right_lamp));
    EXPECT_EQ(window(h.left), 2345);
    EXPECT_EQ(window(h.right), 2000);

    const size_t mark = events_mark();
    press_at(h.transfer);
    EXPECT_TRUE(sent(h.set, 0x2000, mark));
    EXPECT_EQ(var(h.frequency), 0x2000);
    EXPECT_EQ(window(h.left), 2345) << "the old active frequency stays in its window as the preset";
    EXPECT_EQ(window(h.right), 2000);
    EXPECT_EQ(icon(h.transfer_icon), 1);
    EXPECT_FALSE(shown(h.left_lamp));
    EXPECT_TRUE(shown(h.right_lamp));
    // An absolute count, so it also shows that nothing had clicked before the transfer.
    EXPECT_EQ(clicks(), 1);

    // Now the right knob tunes the simulator and the left one the preset.
    const size_t tuned = events_mark();
    press_at(h.right_up, MouseButton::right);
    EXPECT_EQ(count_sent(h.whole_inc, tuned), 1);
    EXPECT_EQ(var(h.frequency), 0x2100);
    // The left knob now steps the preset, 2345 to 2245, and the simulator has to keep the 0x2100
    // tuned on the right.
    press_at(h.left_down, MouseButton::right);
    EXPECT_EQ(window(h.left), 2245);
    EXPECT_EQ(var(h.frequency), 0x2100);

    press_at(h.transfer);
    // The mark was taken after the first transfer, so the 0x2000 sent by that one cannot satisfy
    // this check.
    EXPECT_TRUE(sent(h.set, 0x2245, tuned));
    EXPECT_EQ(window(h.left), 2245);
    EXPECT_EQ(window(h.right), 2100);
    EXPECT_TRUE(shown(h.left_lamp));
}

// The parameters are pointers, so the name is chosen by comparing addresses. Without this
// generator gtest would number the two instances.
INSTANTIATE_TEST_SUITE_P(Comm, Transfer, ::testing::Values(&com1, &com2),
                         [](const auto& info) { return std::string(info.param == &com1 ? "com1" : "com2"); });

// Starts with both buses at 0 V. Neither frequency is set here, so 2345 and 2190 are the values
// the fixture itself provides, and a change to its defaults would break these two checks.
TEST_F(Pedestal, DeadBusesDarkenOnLampsButTheHeadsStillTune) {
    begin(false);
    for (const Head* h : {&com1, &com2}) {
        EXPECT_FALSE(shown(h->left_lamp));
        EXPECT_FALSE(shown(h->right_lamp));
    }
    EXPECT_EQ(window(com1.left), 2345);
    EXPECT_EQ(window(com2.left), 2190);
    press_at(com1.left_up, MouseButton::right);
    EXPECT_EQ(var(COM1_FREQUENCY), 0x2445);
    EXPECT_EQ(window(com1.left), 2445);
}

struct TestCase {
    const char* name;
    bool powered, sound;
    // Starts of the test sound after one press on each head, so 2 means that both buttons played.
    int plays;
};
void PrintTo(const TestCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class CommTest : public Pedestal, public ::testing::WithParamInterface<TestCase> {};

// power() raises bus 1 and keeps bus 2 at 0 V, so the powered row also shows that COM 2's button
// works with bus 1 alone.
TEST_P(CommTest, PlaysOnlyWithPowerAndSound) {
    const TestCase& c = GetParam();
    begin(c.powered, c.sound);
    press_at(com1.test);
    press_at(com2.test);
    EXPECT_EQ(sound_files::starts(vexal::comm_test), c.plays);
}

INSTANTIATE_TEST_SUITE_P(Comm, CommTest,
                         ::testing::Values(TestCase{"powered", true, true, 2}, TestCase{"unpowered", false, true, 0},
                                           TestCase{"sound_off", true, false, 0}), case_name::row_name);

}  // namespace
