// The lights panel: landing, runway turnoff and taxi lights, the APU switch
// with its status text, the engine start switches, and the stabilizer,
// position and strobe, anti-collision, wing and wheel well lights.
#include <cstdio>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/frame/switches.h"

namespace vexal {

namespace {

// The element values are declared ahead because the icons and the status string below take their
// addresses, while their bodies read switch state that is defined further down.
double SIM_CALL outboard_switch_position(ELEMENT_ICON*);
double SIM_CALL runway_turnoff_position(ELEMENT_ICON*);
double SIM_CALL apu_switch_position(ELEMENT_ICON*);
double SIM_CALL apu_status_text(ELEMENT_STRING*);
double SIM_CALL start_switch_1_position(ELEMENT_ICON*);
double SIM_CALL start_switch_2_position(ELEMENT_ICON*);
double SIM_CALL position_strobe_position(ELEMENT_ICON*);
double SIM_CALL wheel_well_position(ELEMENT_ICON*);

// The mouse table stores these addresses before the handlers are defined. Some handlers send
// simulator events at once, others only change local or shared switch state that a later frame
// acts on.
int32_t SIM_CALL landing_lights_outboard(PIXPOINT*, uint32_t);
int32_t SIM_CALL landing_lights_inboard(PIXPOINT*, uint32_t);
int32_t SIM_CALL runway_turnoff(PIXPOINT*, uint32_t);
int32_t SIM_CALL taxi(PIXPOINT*, uint32_t);
int32_t SIM_CALL apu_switch_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL apu_switch_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL start_switch_1_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL start_switch_1_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL start_switch_2_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL start_switch_2_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL stab(PIXPOINT*, uint32_t);
int32_t SIM_CALL position_strobe_down(PIXPOINT*, uint32_t);
int32_t SIM_CALL position_strobe_up(PIXPOINT*, uint32_t);
int32_t SIM_CALL anti_collision(PIXPOINT*, uint32_t);
int32_t SIM_CALL wing(PIXPOINT*, uint32_t);
int32_t SIM_CALL wheel_well(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;

// An icon showing a simulator light's own state, off or on.
constexpr ELEMENT_ICON light_icon(uint32_t bitmap, PIXPOINT at, uint32_t light) {
    // With no callback given, the icon depends on the simulator variable alone. Switches built
    // this way keep no position of their own here, so they also follow a light that is changed
    // from somewhere other than this panel.
    return icon(bitmap, at, overlay, 2, nullptr, light);
}

constexpr COLOR_RGB status_text_color = {255, 176, 0};
constexpr COLOR_RGB status_back_color = {0, 0, 0};
// The fixed status texts are padded with spaces to exactly this length, so a shorter text leaves
// no old characters behind. The longest speed text also fits: 99.97 rounds to "RPM 100.0%", ten
// characters.
constexpr uint32_t status_text_chars = 10;

ELEMENT_STATIC_IMAGE panel = static_image(8496, {0, 0}, 0);
// Starts hidden; frame() decides on each update whether the panel is lit.
ELEMENT_STATIC_IMAGE lit_overlay = static_image(8497, {0, 0}, overlay | IMAGE_HIDDEN);
// Shares its spot with inboard_off below. The two form one switch picture, and frame() shows
// exactly one of them, according to landing_lights_b.
ELEMENT_STATIC_IMAGE inboard_on = static_image(8527, {116, 31}, overlay | IMAGE_HIDDEN);
ELEMENT_ICON outboard_switch = icon(8498, {13, 12}, overlay, 2, outboard_switch_position);
ELEMENT_STATIC_IMAGE inboard_off = static_image(8526, {116, 31}, overlay);
ELEMENT_ICON runway_turnoff_switch_icon = icon(8500, {250, 25}, overlay, 2, runway_turnoff_position);
ELEMENT_ICON taxi_switch = light_icon(8502, {350, 30}, TAXI_LIGHTS);
ELEMENT_ICON apu_switch_icon = icon(8504, {410, 25}, overlay, 3, apu_switch_position);
ELEMENT_STRING apu_status = string_element({295, 93}, 0, apu_status_text, {110, 18}, status_text_chars,
                                           {"Courier New", 700},
                                           {status_text_color, status_back_color, status_text_color}, STRING_ALIGN_LEFT);
ELEMENT_ICON start_switch_1 = icon(8507, {494, 36}, overlay, 4, start_switch_1_position);
ELEMENT_ICON start_switch_2 = icon(8511, {604, 36}, overlay, 4, start_switch_2_position);
ELEMENT_ICON stab_switch = light_icon(8515, {813, 25}, STAB_LIGHTS);
ELEMENT_ICON position_strobe_icon = icon(8517, {871, 24}, overlay, 3, position_strobe_position);
ELEMENT_ICON anti_collision_switch = light_icon(8520, {942, 26}, ANTI_COLLISION_LIGHTS);
ELEMENT_ICON wing_switch = light_icon(8522, {993, 22}, WING_LIGHTS);
ELEMENT_ICON wheel_well_icon = icon(8524, {1044, 23}, overlay, 2, wheel_well_position);

// The order here sets each element's index. Inserting or moving an entry means updating the
// numbered comments and the index constants below, or frame() would show and hide the wrong
// images.
ElementChain chain{
    panel,        // 0
    lit_overlay,  // 1
    inboard_on,   // 2
    outboard_switch,  // 3
    inboard_off,  // 4
    runway_turnoff_switch_icon,  // 5
    taxi_switch,  // 6
    apu_switch_icon,  // 7
    apu_status,   // 8
    start_switch_1,  // 9
    start_switch_2,  // 10
    stab_switch,  // 11
    position_strobe_icon,  // 12
    anti_collision_switch,  // 13
    wing_switch,  // 14
    wheel_well_icon,  // 15
};

constexpr uint32_t lit_overlay_index = 1;
constexpr uint32_t inboard_on_index = 2;
constexpr uint32_t inboard_off_index = 4;

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({13, 11, 99, 83}, CURSOR_HAND, MOUSE_LEFTSINGLE, landing_lights_outboard),
    mouse_area({112, 11, 110, 19}, CURSOR_HAND, MOUSE_LEFTSINGLE, landing_lights_outboard),
    mouse_area({112, 30, 110, 64}, CURSOR_HAND, MOUSE_LEFTSINGLE, landing_lights_inboard),
    mouse_area({250, 25, 71, 54}, CURSOR_HAND, MOUSE_LEFTSINGLE, runway_turnoff),
    mouse_area({350, 30, 29, 44}, CURSOR_HAND, MOUSE_LEFTSINGLE, taxi),
    mouse_area({410, 25, 45, 49}, CURSOR_UPARROW, MOUSE_LEFTSINGLE, apu_switch_up),
    mouse_area({410, 74, 45, 51}, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE, apu_switch_down),
    mouse_area({485, 27, 44, 99}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_switch_1_down),
    mouse_area({529, 27, 44, 99}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_switch_1_up),
    mouse_area({594, 27, 44, 99}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_switch_2_down),
    mouse_area({638, 27, 44, 99}, CURSOR_HAND, MOUSE_LEFTSINGLE, start_switch_2_up),
    mouse_area({813, 25, 40, 75}, CURSOR_HAND, MOUSE_LEFTSINGLE, stab),
    mouse_area({864, 13, 56, 46}, CURSOR_HAND, MOUSE_LEFTSINGLE, position_strobe_down),
    mouse_area({864, 59, 56, 46}, CURSOR_HAND, MOUSE_LEFTSINGLE, position_strobe_up),
    mouse_area({942, 26, 40, 75}, CURSOR_HAND, MOUSE_LEFTSINGLE, anti_collision),
    mouse_area({993, 22, 40, 75}, CURSOR_HAND, MOUSE_LEFTSINGLE, wing),
    mouse_area({1044, 23, 40, 75}, CURSOR_HAND, MOUSE_LEFTSINGLE, wheel_well),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// APU switch positions.
constexpr uint8_t apu_off = 0;
constexpr uint8_t apu_on = 1;
constexpr uint8_t apu_start = 2;
// START springs back to ON when the return counter reaches this; the counter stops one above.
constexpr uint8_t apu_start_hold_frames = 17;
// Being above the hold count, this value also means that no return is pending. Selecting START
// sets the counter to 0, and it then runs up through 17, where the switch springs back, to rest at
// 18.
constexpr uint8_t apu_switch_return_stop = 18;
constexpr uint8_t apu_start_blink_frames = 60;
// APU speeds, percent: the status text shows the speed from apu_rpm_shown up to apu_full_rpm.
constexpr double apu_rpm_shown = 5;
// At this speed the status text reads available, and from here on moving the switch to OFF no
// longer latches a fault.
constexpr double apu_full_rpm = 100;

// Engine start switch positions: 0 GRD, 1 OFF, 2 and 3.
constexpr uint8_t start_switch_last = 3;

// Position and strobe switch: what each position wants of the two lights.
constexpr uint8_t position_steady = 0;
constexpr uint8_t position_off = 1;
constexpr uint8_t position_strobe_steady = 2;
// One row per switch position. There is no row for strobes without the position light, which is
// why follow_position_strobe() has to turn that combination into a valid one.
struct PositionStrobe {
    bool position;
    bool strobes;
};
// Indexed directly by position_strobe_switch, so the rows must stay in the order of the three
// constants above. Position 2, for example, gives {true, true}: both lights on.
constexpr PositionStrobe position_strobe_wants[] = {{true, false}, {false, false}, {true, true}};

uint8_t apu_switch = apu_off;  // 0 OFF, 1 ON, 2 START
// Starts at the stop value, so no spring-back is pending before START is first selected.
uint8_t apu_switch_return = apu_switch_return_stop;  // frames since START was selected
// Clicks keep the two landing switches in step: turning the outboard one on also turns the inboard
// one on, and turning the inboard one off also turns the outboard one off.
int32_t landing_lights_a = 0;  // outboard landing switch
int32_t landing_lights_b = 0;  // inboard landing switch
uint8_t position_strobe_switch = position_steady;
// When this differs from position_strobe_switch, a new position is waiting to be sent to the
// simulator. When they are equal, the switch follows the simulator's lights instead.
uint8_t position_strobe_shown = position_steady;  // the position the lights were last set for
// This switch and the wheel well switch send no simulator event. Their value only selects the icon
// picture.
int32_t runway_turnoff_switch = 0;
int32_t wheel_well_switch = 0;

MODULE_VAR landing_lights{.id = LANDING_LIGHTS};
MODULE_VAR outboard_lights{.id = OUTBOARD_LIGHTS};
MODULE_VAR position_lights{.id = POSITION_LIGHTS};
MODULE_VAR strobe_lights{.id = STROBE_LIGHTS};
MODULE_VAR battery{.id = ELECTRICAL_MASTER_BATTERY};

// Looks the variable up on every call, so callers decide on a fresh value and not on one left from
// an earlier frame. Any nonzero value counts as on.
bool on(MODULE_VAR& v) {
    lookup_var(&v);
    return v.var_value.n != 0;
}

void click() {
    play_when_enabled(toggle_light);
}

// Sets the switch to what the simulator's position and strobe lights show.
// With both lights off only the switch moves (unless `both_off_too`), so a
// position light that comes back on the next frame is switched off again.
void follow_position_strobe(bool both_off_too) {
    const bool position = on(position_lights);
    const bool strobes = on(strobe_lights);
    if (strobes) {
        // Strobes alone match no switch position, so the position light is toggled on to give
        // position 2.
        if (!position) trigger_key_event(KEY_POSITION_LIGHTS_TOGGLE, 0);
        position_strobe_switch = position_strobe_shown = position_strobe_steady;
    } else if (position) {
        position_strobe_switch = position_strobe_shown = position_steady;
    } else {
        // Suppose the switch was at 0 and the position light goes out: the switch becomes 1 while
        // position_strobe_shown stays 0. The next frame sees the difference and calls
        // set_position_strobe(), which toggles only a light that is on again, and then records 1
        // as shown.
        position_strobe_switch = position_off;
        // Used at install, where recording the off position as already shown keeps the first frame
        // from treating it as a change to send.
        if (both_off_too) position_strobe_shown = position_off;
    }
}

// The simulator events are toggles, so each light is compared with the wanted state first; sending
// one unconditionally would switch off a light that is already right. Going from position 0 to 2
// with the position light on, for example, sends only the strobe toggle.
void set_position_strobe() {
    const PositionStrobe& want = position_strobe_wants[position_strobe_switch];
    if (on(position_lights) != want.position) trigger_key_event(KEY_POSITION_LIGHTS_TOGGLE, 0);
    if (on(strobe_lights) != want.strobes) trigger_key_event(KEY_STROBES_TOGGLE, 0);
    // Marks the request as done, so the next frame goes back to following the lights unless the
    // switch has been moved again.
    position_strobe_shown = position_strobe_switch;
}

// The same list is used for loading and unloading, so a sound added here is released as well.
constexpr Sound panel_sounds[] = {toggle_light, landing};

void install() {
    load_sounds(panel_sounds);
    // The switch starts where the simulator's lights are, so the first frame changes nothing.
    follow_position_strobe(true);
    // The landing switches are copied from the simulator only here. Afterwards they change by
    // clicks alone, unlike the position and strobe switch, which is compared on each frame.
    if (on(landing_lights)) landing_lights_b = 1;
    if (on(outboard_lights)) landing_lights_a = 1;
}

void frame() {
    ELEMENT_HEADER* root = chain.root();
    show_element_if(root, lit_overlay_index, panel_lit(shared.panel_lights_overhead));
    show_element_if(root, inboard_on_index, landing_lights_b != 0);
    show_element_if(root, inboard_off_index, landing_lights_b == 0);

    // Only a switch still at START springs back: one moved off START meanwhile stays where the pilot put it.
    if (spring_back_frame(apu_switch_return, apu_start_hold_frames, apu_switch_return_stop) && apu_switch == apu_start)
        apu_switch = apu_on;
    // The counter stops at 60, so it cannot wrap round to 0 and start a new blink period by
    // itself.
    if (shared.apu_start_blink < apu_start_blink_frames) ++shared.apu_start_blink;

    // A moved switch takes priority over the simulator's lights. If following came first, it would
    // overwrite the pilot's new position before any event was sent for it. Several clicks between
    // two frames are applied as one change to the final position.
    if (position_strobe_switch != position_strobe_shown)
        set_position_strobe();
    else
        follow_position_strobe(false);
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            install();
            break;
        case PANEL_SERVICE_PRE_UPDATE:
            frame();
            break;
        // Balances the load in install().
        case PANEL_SERVICE_PRE_KILL:
            unload_sounds(panel_sounds);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double SIM_CALL outboard_switch_position(ELEMENT_ICON*) { return landing_lights_a; }
double SIM_CALL runway_turnoff_position(ELEMENT_ICON*) { return runway_turnoff_switch; }
double SIM_CALL apu_switch_position(ELEMENT_ICON*) { return apu_switch; }

// Writes the status into the element's own buffer. Full speed is tested first and needs no start
// command. While starting, 3 percent gives "APU START " and 42.5 gives "RPM 42.5%". The rest is
// blank, including a start still at zero speed and an APU running down after its start command was
// cleared.
double SIM_CALL apu_status_text(ELEMENT_STRING* text) {
    const double rpm = shared.apu_rpm;
    const bool starting = shared.apu_start_cmd != 0;
    char* out = text->string;
    // The size is that of the buffer itself, so snprintf cuts a text that is too long instead of
    // writing past the end.
    const size_t size = sizeof text->string;
    if (rpm >= apu_full_rpm)
        std::snprintf(out, size, "APU AVAIL ");
    else if (starting && rpm > 0 && rpm < apu_rpm_shown)
        std::snprintf(out, size, "APU START ");
    else if (starting && rpm >= apu_rpm_shown)
        std::snprintf(out, size, "RPM %.1f%%", rpm);
    else
        std::snprintf(out, size, "          ");
    // The text has already been stored in the buffer, so this number carries no status.
    return 0;
}

// The engine start positions are kept in the shared state, so the icon shows the same value that
// the rest of the program reads.
double SIM_CALL start_switch_1_position(ELEMENT_ICON*) { return shared.engine_start_switch_1; }
double SIM_CALL start_switch_2_position(ELEMENT_ICON*) { return shared.engine_start_switch_2; }
double SIM_CALL position_strobe_position(ELEMENT_ICON*) { return position_strobe_switch; }
double SIM_CALL wheel_well_position(ELEMENT_ICON*) { return wheel_well_switch; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL landing_lights_outboard(PIXPOINT*, uint32_t) {
    // Both lights are read before any toggle is sent, so the decisions below rest on the state at
    // the moment of the click.
    const bool outboard = on(outboard_lights);
    const bool inboard = on(landing_lights);
    landing_lights_a = !landing_lights_a;
    if (landing_lights_a) {
        // Outboard on brings inboard on with it. With everything off, the first click lights both;
        // a second click clears only the outboard switch and light, leaving inboard on.
        landing_lights_b = 1;
        if (!outboard) trigger_key_event(KEY_OUTBOARD_LIGHTS_TOGGLE, 0);
        if (!inboard) trigger_key_event(KEY_LANDING_LIGHTS_TOGGLE, 0);
    } else if (outboard) {
        trigger_key_event(KEY_OUTBOARD_LIGHTS_TOGGLE, 0);
    }
    play_when_enabled(landing);
    return 0;
}

int32_t SIM_CALL landing_lights_inboard(PIXPOINT*, uint32_t) {
    const bool outboard = on(outboard_lights);
    const bool inboard = on(landing_lights);
    landing_lights_b = !landing_lights_b;
    if (landing_lights_b) {
        if (!inboard) trigger_key_event(KEY_LANDING_LIGHTS_TOGGLE, 0);
    } else {
        // Inboard off takes outboard off too. Each toggle is sent only if its light is really on,
        // since otherwise it would switch that light on.
        landing_lights_a = 0;
        if (outboard) trigger_key_event(KEY_OUTBOARD_LIGHTS_TOGGLE, 0);
        if (inboard) trigger_key_event(KEY_LANDING_LIGHTS_TOGGLE, 0);
    }
    play_when_enabled(landing);
    return 0;
}

int32_t SIM_CALL runway_turnoff(PIXPOINT*, uint32_t) {
    runway_turnoff_switch = !runway_turnoff_switch;
    click();
    return 0;
}

int32_t SIM_CALL taxi(PIXPOINT*, uint32_t) {
    // No switch value is changed here, because the taxi icon reads the simulator's light directly.
    trigger_key_event(KEY_TAXI_LIGHTS_TOGGLE, 0);
    click();
    return 0;
}

int32_t SIM_CALL apu_switch_up(PIXPOINT*, uint32_t) {
    if (step_switch_up(apu_switch, apu_start)) click();
    // Tests the position, not whether the switch moved, so a further click at START restarts the
    // hold count and repeats the start command.
    if (apu_switch == apu_start) {
        apu_switch_return = 0;
        // Without battery the switch still goes to START and springs back, but no command is
        // given. The stop command is cleared with the start so that both are never left set by
        // this handler.
        if (on(battery)) {
            shared.apu_stop_cmd = 0;
            shared.apu_start_cmd = 1;
        }
    }
    return 0;
}

// Only a move to OFF shuts the APU down: clicking the switch that is already
// at OFF while the APU spools down latches no fault.
int32_t SIM_CALL apu_switch_down(PIXPOINT*, uint32_t) {
    if (!step_switch_down(apu_switch, apu_off)) return 0;
    click();
    // A step from START to ON ends here with just the click. Moving to OFF at 60 percent replaces
    // start with stop and latches the fault; at 100 percent it stops the APU without latching. At
    // zero speed the commands stay as they were.
    if (apu_switch == apu_off && shared.apu_rpm > 0) {
        shared.apu_start_cmd = 0;
        shared.apu_stop_cmd = 1;
        if (!shared.apu_fault_latch && shared.apu_rpm < apu_full_rpm) shared.apu_fault_latch = 1;
    }
    return 0;
}

int32_t SIM_CALL start_switch_1_down(PIXPOINT*, uint32_t) {
    // The engine start switches step silently, and the helper's default lower limit applies
    // because none is passed.
    step_switch_down(shared.engine_start_switch_1);
    return 0;
}

int32_t SIM_CALL start_switch_1_up(PIXPOINT*, uint32_t) {
    step_switch_up(shared.engine_start_switch_1, start_switch_last);
    return 0;
}

int32_t SIM_CALL start_switch_2_down(PIXPOINT*, uint32_t) {
    step_switch_down(shared.engine_start_switch_2);
    return 0;
}

int32_t SIM_CALL start_switch_2_up(PIXPOINT*, uint32_t) {
    step_switch_up(shared.engine_start_switch_2, start_switch_last);
    return 0;
}

int32_t SIM_CALL stab(PIXPOINT*, uint32_t) {
    trigger_key_event(KEY_STAB_LIGHTS_TOGGLE, 0);
    click();
    return 0;
}

int32_t SIM_CALL position_strobe_down(PIXPOINT*, uint32_t) {
    // Only the switch moves here; the next frame() sends the events. The limits in this handler
    // and the next keep the value within 0 to 2, the valid rows of position_strobe_wants.
    if (position_strobe_switch > position_steady) {
        --position_strobe_switch;
        click();
    }
    return 0;
}

int32_t SIM_CALL position_strobe_up(PIXPOINT*, uint32_t) {
    if (position_strobe_switch < position_strobe_steady) {
        ++position_strobe_switch;
        click();
    }
    return 0;
}

int32_t SIM_CALL anti_collision(PIXPOINT*, uint32_t) {
    trigger_key_event(KEY_ANTI_COLLISION_LIGHTS_TOGGLE, 0);
    click();
    return 0;
}

int32_t SIM_CALL wing(PIXPOINT*, uint32_t) {
    trigger_key_event(KEY_WING_LIGHTS_TOGGLE, 0);
    click();
    return 0;
}

int32_t SIM_CALL wheel_well(PIXPOINT*, uint32_t) {
    wheel_well_switch = !wheel_well_switch;
    click();
    return 0;
}

}  // namespace

// Defined outside the unnamed namespace so that other source files can refer to it; the chain,
// mouse table and callback it ties together stay private.
GAUGEHDR lights_gauge = gauge_header<chain>("lights", mouse, callback);

}  // namespace vexal
