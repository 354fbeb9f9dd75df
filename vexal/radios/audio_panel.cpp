// The captain's and first officer's audio control panels. The captain's
// receiver buttons and filter switch the simulator's station idents and
// marker audio, its transmitter selector chooses the COM transmitter, and
// the two selectors together switch receive-both; everything else only
// shows its own state.
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/radios/pedestal.h"

namespace vexal::pedestal {

namespace {

// Filter knob: 0 VOICE, 1 BOTH, 2 RANGE.
constexpr uint8_t filter_voice = 0;
constexpr uint8_t filter_highest = 2;
// Transmitter selector: 0 OFF, 1 SERV INT, 2 INT, 3 VHF-1, 4 VHF-2, 5 HF, 6 PA.
constexpr uint8_t selector_int = 2;
// The transmitter test, the receive-both test and the lamp loop all compare against these
// positions, so renumbering one position affects all three.
constexpr uint8_t selector_vhf1 = 3;
constexpr uint8_t selector_vhf2 = 4;
constexpr uint8_t selector_highest = 6;
// OFF and SERV INT have no lamp, so the five lamps stand for positions 2 to 6.
constexpr int selector_lamp_count = 5;  // INT, VHF-1, VHF-2, HF, PA

// One panel's whole state. The mouse handlers write it, the position callbacks draw from it, and
// audio_update turns the captain's copy into simulator events.
struct AudioPanel {
    int32_t buttons[audio_button_count];
    uint8_t filter;
    uint8_t selector;  // acp1_mic, acp2_mic
    // The five lamp elements must be consecutive: with 46 for INT, VHF-1 is 47 and PA is 50.
    uint32_t first_selector_lamp;  // element index of the INT lamp; VHF-1 to PA follow
};

// Indexed by captain and first_officer, so the row order must match those constants. The buttons
// in each row follow the button constants in the same way.
AudioPanel panels[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, selector_int, 46},
    // The first officer's MKR button starts pushed in.
    {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 1, selector_int, 28},
};

// Keeps a knob silent when it is turned against its stop.
void click_if_moved(bool moved, Sound entry) {
    if (moved) play_if_enabled(entry);
}

// Lamp n belongs to selector position 2 + n, so at most one lamp shows. With the captain's
// selector at 4 (VHF-2), lamp 2 matches and element 46 + 2 = 48 is shown. In OFF or SERV INT, or
// without bus power, all five are hidden.
void show_selector_lamps(const AudioPanel& p) {
    for (int lamp = 0; lamp < selector_lamp_count; ++lamp)
        show_element_if(root(), p.first_selector_lamp + static_cast<uint32_t>(lamp),
                        either_bus_powered() && p.selector == selector_int + lamp);
}

bool on(const MODULE_VAR& v) { return value(v) != 0; }

// Whether the captain's panel wants the audio of this receiver button on.
bool audio_wanted(int32_t button) {
    // VOICE silences the idents and the marker while leaving the buttons pushed in, so they sound
    // again when the filter leaves VOICE. BOTH and RANGE count the same here.
    return either_bus_powered() && panels[captain].filter != filter_voice && button != 0;
}

// Keeps an ident as the captain's panel wants it, sending an event only
// when the simulator differs.
void follow_ident(int32_t button, const MODULE_VAR& audio, uint32_t enable, uint32_t disable) {
    const bool wanted = audio_wanted(button);
    // Comparing with the simulator's own reading means nothing is sent once the two agree, and an
    // ident switched elsewhere is brought back to the panel's setting at the next update.
    if (!wanted && on(audio)) trigger_key_event(disable, 0);
    if (wanted && !on(audio)) trigger_key_event(enable, 0);
}

}  // namespace

// Takes over idents that are already on, so that the first audio_update does not switch them off
// because the captain's buttons start out. It has to run before that update. It only pushes
// buttons in and never releases one.
void audio_install() {
    int32_t* b = panels[captain].buttons;
    if (value(vars.nav1_ident) == 1) b[nav1_button] = 1;
    if (value(vars.nav2_ident) == 1) b[nav2_button] = 1;
    if (value(vars.adf_ident) == 1) b[adf1_button] = 1;
}

// Works from present state rather than from clicks: the mouse handlers only change the panels, and
// the events follow from here.
void audio_update() {
    show_selector_lamps(panels[first_officer]);
    show_selector_lamps(panels[captain]);

    // From here on the first officer's panel matters only through its selector; its buttons and
    // filter reach no event.
    const AudioPanel& c = panels[captain];
    follow_ident(c.buttons[nav1_button], vars.nav1_ident, KEY_RADIO_VOR1_IDENT_ENABLE, KEY_RADIO_VOR1_IDENT_DISABLE);
    follow_ident(c.buttons[nav2_button], vars.nav2_ident, KEY_RADIO_VOR2_IDENT_ENABLE, KEY_RADIO_VOR2_IDENT_DISABLE);
    // The ADF ident is turned off only when it reads exactly on.
    const bool adf_wanted = audio_wanted(c.buttons[adf1_button]);
    // A reading such as 2 draws no event either way: it is not 1, so it is not turned off, and
    // on() already counts it as on.
    if (!adf_wanted && value(vars.adf_ident) == 1) trigger_key_event(KEY_RADIO_ADF_IDENT_DISABLE, 0);
    if (adf_wanted && !on(vars.adf_ident)) trigger_key_event(KEY_RADIO_ADF_IDENT_ENABLE, 0);
    const bool marker_wanted = audio_wanted(c.buttons[mkr_button]);
    // The marker has a single event that carries the wanted state as its parameter, so
    // follow_ident, which needs an enable and disable pair, does not fit.
    if (!marker_wanted && on(vars.marker_audio)) trigger_key_event(KEY_MARKER_SOUND_SET, 0);
    if (marker_wanted && !on(vars.marker_audio)) trigger_key_event(KEY_MARKER_SOUND_SET, 1);

    // Only the two VHF positions pick a transmitter. In any other position the simulator keeps the
    // one it last had. Bus power plays no part in this choice.
    if (c.selector == selector_vhf1 && !on(vars.com1_transmit)) trigger_key_event(KEY_COM1_TRANSMIT_SELECT, 0);
    if (c.selector == selector_vhf2 && !on(vars.com2_transmit)) trigger_key_event(KEY_COM2_TRANSMIT_SELECT, 0);

    const uint8_t f = panels[first_officer].selector;
    // True only when the pilots sit on different VHF sets: captain 3 with first officer 4, or the
    // reverse. Both on VHF-1, or one of them on INT, gives false and switches receive-both off
    // again.
    const bool both = (c.selector == selector_vhf1 && f == selector_vhf2) ||
                      (c.selector == selector_vhf2 && f == selector_vhf1);
    if (both && !on(vars.com_receive_all)) trigger_key_event(KEY_COM_RECEIVE_ALL_SET, 1);
    if (!both && on(vars.com_receive_all)) trigger_key_event(KEY_COM_RECEIVE_ALL_SET, 0);
}

// ---------------------------------------------------------------- element values

template <int Panel, int Button>
double SIM_CALL audio_button_position(ELEMENT_ICON*) {
    return panels[Panel].buttons[Button];
}

template <int Panel>
double SIM_CALL audio_filter_position(ELEMENT_ICON*) {
    return panels[Panel].filter;
}

template <int Panel>
double SIM_CALL audio_selector_position(ELEMENT_ICON*) {
    return panels[Panel].selector;
}

// ---------------------------------------------------------------- mouse handlers

template <int Panel, int Button>
int32_t SIM_CALL audio_button(PIXPOINT*, uint32_t) {
    // A reference into the panel, so the toggle is stored at once. Any nonzero value counts as
    // pushed in and becomes 0.
    int32_t& b = panels[Panel].buttons[Button];
    b = b ? 0 : 1;
    play_if_enabled(b ? acp_toggle_on : acp_toggle_off);
    return 0;
}

template <int Panel>
int32_t SIM_CALL audio_filter_left(PIXPOINT*, uint32_t) {
    uint8_t& f = panels[Panel].filter;
    // Tested before the step because the position is unsigned: decrementing 0 would wrap to 255.
    const bool moved = f > 0;
    if (moved) --f;
    click_if_moved(moved, acp_toggle_off);
    return 0;
}

template <int Panel>
int32_t SIM_CALL audio_filter_right(PIXPOINT*, uint32_t) {
    uint8_t& f = panels[Panel].filter;
    const bool moved = f < filter_highest;
    if (moved) ++f;
    click_if_moved(moved, acp_toggle_off);
    return 0;
}

template <int Panel>
int32_t SIM_CALL audio_selector_left(PIXPOINT*, uint32_t) {
    // The knob passes through every position in turn, so going from HF to INT crosses both VHF
    // positions, and an update that falls in between selects that transmitter.
    uint8_t& s = panels[Panel].selector;
    const bool moved = s > 0;
    if (moved) --s;
    click_if_moved(moved, acp_selector);
    return 0;
}

template <int Panel>
int32_t SIM_CALL audio_selector_right(PIXPOINT*, uint32_t) {
    uint8_t& s = panels[Panel].selector;
    const bool moved = s < selector_highest;
    if (moved) ++s;
    click_if_moved(moved, acp_selector);
    return 0;
}

// Plays the sound only; it sends no event and does not look at the selector.
int32_t SIM_CALL push_to_talk(PIXPOINT*, uint32_t) {
    if (either_bus_powered()) play_if_enabled(ptt);
    return 0;
}

// The template bodies are in this .cpp, so other source files can link only to the instances
// listed here. A new button needs a line for its position and one for its handler.
#define AUDIO_BUTTONS(P)                                                              \
    template double SIM_CALL audio_button_position<P, int_button>(ELEMENT_ICON*);     \
    template double SIM_CALL audio_button_position<P, vhf1_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, vhf2_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, hf_button>(ELEMENT_ICON*);      \
    template double SIM_CALL audio_button_position<P, pa_button>(ELEMENT_ICON*);      \
    template double SIM_CALL audio_button_position<P, boom_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, nav1_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, adf1_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, mkr_button>(ELEMENT_ICON*);     \
    template double SIM_CALL audio_button_position<P, adf2_button>(ELEMENT_ICON*);    \
    template double SIM_CALL audio_button_position<P, nav2_button>(ELEMENT_ICON*);    \
    template int32_t SIM_CALL audio_button<P, int_button>(PIXPOINT*, uint32_t);       \
    template int32_t SIM_CALL audio_button<P, vhf1_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, vhf2_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, hf_button>(PIXPOINT*, uint32_t);        \
    template int32_t SIM_CALL audio_button<P, pa_button>(PIXPOINT*, uint32_t);        \
    template int32_t SIM_CALL audio_button<P, boom_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, nav1_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, adf1_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, mkr_button>(PIXPOINT*, uint32_t);       \
    template int32_t SIM_CALL audio_button<P, adf2_button>(PIXPOINT*, uint32_t);      \
    template int32_t SIM_CALL audio_button<P, nav2_button>(PIXPOINT*, uint32_t);      \
    template double SIM_CALL audio_filter_position<P>(ELEMENT_ICON*);                 \
    template double SIM_CALL audio_selector_position<P>(ELEMENT_ICON*);               \
    template int32_t SIM_CALL audio_filter_left<P>(PIXPOINT*, uint32_t);              \
    template int32_t SIM_CALL audio_filter_right<P>(PIXPOINT*, uint32_t);             \
    template int32_t SIM_CALL audio_selector_left<P>(PIXPOINT*, uint32_t);            \
    template int32_t SIM_CALL audio_selector_right<P>(PIXPOINT*, uint32_t);

AUDIO_BUTTONS(captain)
AUDIO_BUTTONS(first_officer)
#undef AUDIO_BUTTONS

}  // namespace vexal::pedestal
