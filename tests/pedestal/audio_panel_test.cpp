// The audio control panels: the captain's receiver buttons and filter keep
// the simulator's idents and marker audio, the selectors its transmitter and
// receive-both; every other control shows only its own state.
#include <string>

#include "tests/pedestal/pedestal_test.h"
#include "tests/support/case_name.h"

namespace {

using pedestal_test::At;
using pedestal_test::Pedestal;

// One receiver button: where to press, which element shows it and its state at start. Only the
// first officer's marker button starts at 1.
struct ButtonRow {
    const char* name;
    At at;
    uint32_t icon;
    int initial;
};
void PrintTo(const ButtonRow& c, std::ostream* os) { pedestal_test::print_name(c, os); }

// A static inside the function is built on first use, so the list is ready for the test
// registration below whatever the order in which globals are initialized.
const std::vector<ButtonRow>& buttons() {
    static const std::vector<ButtonRow> rows = {
        {"captain_int", {60, 455}, 43, 0},      {"captain_vhf1", {114, 455}, 42, 0},
        {"captain_vhf2", {170, 455}, 41, 0},    {"captain_hf", {225, 455}, 40, 0},
        {"captain_pa", {278, 455}, 39, 0},      {"captain_boom", {53, 528}, 38, 0},
        {"captain_nav1", {59, 599}, 37, 0},     {"captain_adf1", {114, 599}, 36, 0},
        {"captain_mkr", {172, 599}, 35, 0},     {"captain_adf2", {226, 599}, 34, 0},
        {"captain_nav2", {279, 599}, 33, 0},    {"fo_int", {381, 455}, 25, 0},
        {"fo_vhf1", {435, 455}, 24, 0},         {"fo_vhf2", {491, 455}, 23, 0},
        {"fo_hf", {546, 455}, 22, 0},           {"fo_pa", {599, 455}, 21, 0},
        {"fo_boom", {374, 528}, 20, 0},         {"fo_nav1", {380, 599}, 19, 0},
        {"fo_adf1", {435, 599}, 18, 0},         {"fo_mkr", {493, 599}, 17, 1},
        {"fo_adf2", {547, 599}, 16, 0},         {"fo_nav2", {600, 599}, 15, 0},
    };
    return rows;
}

// The captain's receiver buttons that the simulator follows.
bool drives_the_simulator(const ButtonRow& b) {
    // Copied to a std::string so that == compares the characters; on the bare pointers it would
    // compare addresses.
    const std::string n = b.name;
    return n == "captain_nav1" || n == "captain_nav2" || n == "captain_adf1" || n == "captain_mkr";
}

class AudioButton : public Pedestal, public ::testing::WithParamInterface<ButtonRow> {};

// Presses twice to cover both directions. A button that starts on plays the off sound first, which
// is why the expected sound depends on its initial state.
TEST_P(AudioButton, TogglesItsIconWithItsSound) {
    const ButtonRow& b = GetParam();
    begin();
    EXPECT_EQ(icon(b.icon), b.initial);
    const size_t mark = events_mark();
    press_at(b.at);
    EXPECT_EQ(icon(b.icon), 1 - b.initial);
    EXPECT_EQ(sound_files::starts(b.initial ? vexal::acp_toggle_off : vexal::acp_toggle_on), 1);
    press_at(b.at);
    EXPECT_EQ(icon(b.icon), b.initial);
    // The sum is 2 after two presses, so each press started exactly one sound.
    EXPECT_EQ(sound_files::starts(vexal::acp_toggle_on) + sound_files::starts(vexal::acp_toggle_off), 2);
    if (!drives_the_simulator(b)) {
        EXPECT_EQ(events_mark(), mark) << "only its own icon changes";
    }
    // Guards against two buttons that share an element or a click area: all others must still show
    // their initial state.
    for (const ButtonRow& other : buttons()) {
        if (other.icon != b.icon) {
            EXPECT_EQ(icon(other.icon), other.initial) << other.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioButton, ::testing::ValuesIn(buttons()), case_name::row_name);

// The second argument of begin() turns sound off. The icon must still change, so the button does
// not depend on its sound.
TEST_F(Pedestal, AudioButtonsAreSilentWithSoundOff) {
    begin(true, false);
    press_at({60, 455});
    EXPECT_EQ(sound_files::starts(vexal::acp_toggle_on), 0);
    EXPECT_EQ(icon(43), 1);
}

// ---------------------------------------------------------------- idents and marker

struct IdentRow {
    // The NAV and ADF rows use separate events for on and off, with value 0. The marker row uses
    // one event for both and tells them apart by value, which is why each event is stored with its
    // value.
    const char* name;
    At button;
    uint32_t audio;
    uint32_t on_event, on_value, off_event, off_value;
};
void PrintTo(const IdentRow& c, std::ostream* os) { pedestal_test::print_name(c, os); }

constexpr At voice{255, 533};  // captain's filter, one step left from BOTH

class Ident : public Pedestal, public ::testing::WithParamInterface<IdentRow> {};

// The audio is on only while the button is pressed, the filter is off VOICE and there is power.
// Each condition is taken away in turn while the others hold, so every change can be traced to one
// cause.
TEST_P(Ident, FollowsTheCaptainsButtonPowerAndFilter) {
    const IdentRow& r = GetParam();
    begin();
    size_t mark = events_mark();
    press_at(r.button);
    EXPECT_TRUE(sent(r.on_event, r.on_value, mark));
    EXPECT_EQ(var(r.audio), 1) << "the simulator reads it back";
    // Moved past the events of the press, so the next check sees only what the updates send. Once
    // the simulator agrees with the panel, three updates must stay quiet.
    mark = events_mark();
    run(3);
    EXPECT_EQ(events_mark(), mark) << "settled: nothing more is sent";

    set(r.audio, 0);  // changed elsewhere in the simulator
    // The panel compares the simulator's value with its own on each update and sends again when
    // they differ, so a change from outside lasts until the next one.
    run(1);
    EXPECT_TRUE(sent(r.on_event, r.on_value, mark)) << "undone on the next update";

    mark = events_mark();
    press_at(voice);
    EXPECT_TRUE(sent(r.off_event, r.off_value, mark)) << "VOICE turns it off";
    EXPECT_EQ(var(r.audio), 0);
    press_at({283, 533});  // back to BOTH
    EXPECT_EQ(var(r.audio), 1);

    power(false);
    run(1);
    EXPECT_EQ(var(r.audio), 0) << "no power, no ident";
    power(true);
    run(1);
    // Taken after the update that follows the return of power, so the off event found below
    // belongs to the button press.
    mark = events_mark();
    press_at(r.button);
    EXPECT_TRUE(sent(r.off_event, r.off_value, mark));
    EXPECT_EQ(var(r.audio), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, Ident,
    ::testing::Values(IdentRow{"nav1", {59, 599}, NAV1_IDENT_AUDIO, KEY_RADIO_VOR1_IDENT_ENABLE, 0, KEY_RADIO_VOR1_IDENT_DISABLE, 0},
                      IdentRow{"nav2", {279, 599}, NAV2_IDENT_AUDIO, KEY_RADIO_VOR2_IDENT_ENABLE, 0, KEY_RADIO_VOR2_IDENT_DISABLE, 0},
                      IdentRow{"adf", {114, 599}, ADF_IDENT_AUDIO, KEY_RADIO_ADF_IDENT_ENABLE, 0, KEY_RADIO_ADF_IDENT_DISABLE, 0},
                      IdentRow{"marker", {172, 599}, MARKER_AUDIO, KEY_MARKER_SOUND_SET, 1, KEY_MARKER_SOUND_SET, 0}),
    case_name::row_name);

// The values are set after begin(), because begin() would take them over as the buttons' starting
// state. With both buttons off, a reading of 0.5 is left alone for the ADF but switched off for
// NAV 1.
TEST_F(Pedestal, AdfIdentIsTurnedOffOnlyWhenItReadsExactlyOn) {
    begin();
    set(ADF_IDENT_AUDIO, 0.5);
    set(NAV1_IDENT_AUDIO, 0.5);
    const size_t mark = events_mark();
    run(1);
    EXPECT_EQ(count_sent(KEY_RADIO_ADF_IDENT_DISABLE, mark), 0);
    EXPECT_EQ(count_sent(KEY_RADIO_VOR1_IDENT_DISABLE, mark), 1) << "the NAV idents go off when nonzero";
}

// Here the values are set before begin(), so that the buttons take them over. A button that
// started off instead would make the first update send a disable event, hence the checks for none.
TEST_F(Pedestal, CaptainsButtonsStartFromTheSimulatorsIdents) {
    set(NAV1_IDENT_AUDIO, 1);
    set(NAV2_IDENT_AUDIO, 1);
    set(ADF_IDENT_AUDIO, 1);
    begin();
    EXPECT_EQ(icon(37), 1);
    EXPECT_EQ(icon(33), 1);
    EXPECT_EQ(icon(36), 1);
    EXPECT_EQ(icon(35), 0) << "MKR is not seeded";
    EXPECT_EQ(count_sent(KEY_RADIO_VOR1_IDENT_DISABLE), 0);
    EXPECT_EQ(count_sent(KEY_RADIO_ADF_IDENT_DISABLE), 0);
}

// ---------------------------------------------------------------- selectors

constexpr At captain_selector_left{150, 528}, captain_selector_right{189, 528};
// The first officer's panel repeats the captain's 321 units further right: 150 becomes 471 and 189
// becomes 510.
constexpr At fo_selector_left{471, 528}, fo_selector_right{510, 528};

// The selector starts at INT, so the first step right is VHF-1 and the second VHF-2. A select
// event is sent only when the simulator's transmitter differs from the selected one.
TEST_F(Pedestal, CaptainsSelectorChoosesTheTransmitterAndHoldsIt) {
    begin();
    press_at(captain_selector_right);  // VHF-1
    EXPECT_EQ(count_sent(KEY_COM1_TRANSMIT_SELECT), 0) << "COM 1 already transmits";
    press_at(captain_selector_right);  // VHF-2
    EXPECT_EQ(count_sent(KEY_COM2_TRANSMIT_SELECT), 1);
    EXPECT_EQ(var(COM2_TRANSMIT), 1);
    EXPECT_EQ(var(COM1_TRANSMIT), 0);
    // Sent straight to the simulator, not through the panel, so the selector still stands at VHF-2
    // and must win.
    host.send_event(KEY_COM1_TRANSMIT_SELECT, 0);  // chosen elsewhere
    run(1);
    EXPECT_EQ(var(COM2_TRANSMIT), 1) << "put back on the next update";
    press_at(captain_selector_left);  // VHF-1
    EXPECT_EQ(var(COM1_TRANSMIT), 1);
    power(false);
    press_at(captain_selector_right);  // VHF-2: selection does not need power
    EXPECT_EQ(var(COM2_TRANSMIT), 1);
    // Four selector presses give four sounds; putting the transmitter back made none.
    EXPECT_EQ(sound_files::starts(vexal::acp_selector), 4);
}

// Receive-both is on while one selector stands at VHF-1 and the other at VHF-2. It runs without
// power from the start, so the supply plays no part here.
TEST_F(Pedestal, ReceiveBothFollowsOpposedVhfSelectorsWithOrWithoutPower) {
    begin(false);
    press_at(captain_selector_right);
    press_at(captain_selector_right);  // captain VHF-2
    press_at(fo_selector_right);       // first officer VHF-1
    EXPECT_TRUE(sent(KEY_COM_RECEIVE_ALL_SET, 1));
    EXPECT_EQ(var(COM_RECEIVE_ALL), 1);
    const size_t mark = events_mark();
    // The first step puts both selectors on VHF-2, the second moves the first officer to HF. The
    // pair is no longer opposed after the first, so the off event must come once, not with each
    // step.
    press_at(fo_selector_right);
    press_at(fo_selector_right);  // first officer HF
    EXPECT_TRUE(sent(KEY_COM_RECEIVE_ALL_SET, 0, mark));
    EXPECT_EQ(var(COM_RECEIVE_ALL), 0);
    EXPECT_EQ(count_sent(KEY_COM_RECEIVE_ALL_SET, mark), 1);
}

// lit counts lamps from INT. The value -1 matches no lamp in the loop, so it means that all five
// stay dark.
struct LampCase {
    const char* name;
    int steps;  // from INT: negative left, positive right
    int lit;    // 0..4 INT to PA, -1 none
};
void PrintTo(const LampCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class SelectorLamps : public Pedestal, public ::testing::WithParamInterface<LampCase> {};

// Both selectors are moved by the same steps and checked together. The lamps are five elements in
// a row, from 46 for the captain and from 28 for the first officer.
TEST_P(SelectorLamps, LightTheSelectedTransmitter) {
    const LampCase& c = GetParam();
    begin();
    for (int i = 0; i < std::abs(c.steps); ++i) {
        press_at(c.steps < 0 ? captain_selector_left : captain_selector_right);
        press_at(c.steps < 0 ? fo_selector_left : fo_selector_right);
    }
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(shown(46 + k), k == c.lit) << "captain lamp " << k;
        EXPECT_EQ(shown(28 + k), k == c.lit) << "first officer lamp " << k;
    }
    // INT is position 2, so two steps left give 0 and four steps right give 6, the two ends of the
    // selector.
    EXPECT_EQ(icon(45), 2 + c.steps);
    EXPECT_EQ(icon(27), 2 + c.steps);
    power(false);
    run(1);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(shown(46 + k) || shown(28 + k)) << "dark without power";
}

// The seven rows cover every position from 0 to 6. The two left of INT have no lamp.
INSTANTIATE_TEST_SUITE_P(Audio, SelectorLamps,
                         ::testing::Values(LampCase{"off", -2, -1}, LampCase{"serv_int", -1, -1}, LampCase{"int", 0, 0},
                                           LampCase{"vhf1", 1, 1}, LampCase{"vhf2", 2, 2}, LampCase{"hf", 3, 3},
                                           LampCase{"pa", 4, 4}), case_name::row_name);

// The sound count tells a real step from a press against a stop: the icon alone would look the
// same if the press had been taken and then limited.
TEST_F(Pedestal, SelectorAndFilterEndStopsChangeNothingAndAreSilent) {
    begin();
    for (int i = 0; i < 4; ++i) press_at(fo_selector_right);
    EXPECT_EQ(icon(27), 6);
    EXPECT_EQ(sound_files::starts(vexal::acp_selector), 4);
    press_at(fo_selector_right);
    EXPECT_EQ(icon(27), 6);
    EXPECT_EQ(sound_files::starts(vexal::acp_selector), 4) << "PA is the end stop";

    // The filter starts at 1, so one step right reaches 2 and a second is refused. Its steps use
    // the toggle-off sound, not the selector's.
    press_at({604, 533});
    EXPECT_EQ(icon(26), 2);
    EXPECT_EQ(sound_files::starts(vexal::acp_toggle_off), 1);
    press_at({604, 533});
    EXPECT_EQ(icon(26), 2);
    EXPECT_EQ(sound_files::starts(vexal::acp_toggle_off), 1) << "RANGE is the end stop";
    // Three presses left from 2 give 1, 0 and a refused step. Two more sounds join the earlier
    // one, which makes three.
    press_at({576, 533});
    press_at({576, 533});
    press_at({576, 533});
    EXPECT_EQ(icon(26), 0);
    EXPECT_EQ(sound_files::starts(vexal::acp_toggle_off), 3);
}

// The same button is pressed before and after power comes on, so the supply is the only
// difference. The second spot is the first officer's; the total of 2 needs one sound from each
// side.
TEST_F(Pedestal, PushToTalkPlaysOnlyWithPower) {
    begin(false);
    press_at({93, 531});
    EXPECT_EQ(sound_files::starts(vexal::ptt), 0);
    power(true);
    press_at({93, 531});
    press_at({414, 531});
    EXPECT_EQ(sound_files::starts(vexal::ptt), 2);
}

}  // namespace
