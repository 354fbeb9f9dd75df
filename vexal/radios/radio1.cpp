// The centre pedestal as one gauge: two ADF panels, two COMM and two NAV
// control heads, both audio control panels and the aft pedestal (cabin door
// lock, PANEL and FLOOD light knobs, rudder trim, stab brake release). This
// file holds the element chain, the mouse table, the lighting rule and the
// aft controls; each kind of head keeps its own state and handlers.
#include <initializer_list>

#include "vexal/frame/catalog.h"
#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/radios/pedestal.h"

namespace vexal::pedestal {

namespace {

// Callbacks of the aft controls, declared early because the element table names them. Those of the
// radio and audio heads come from pedestal.h.
double SIM_CALL flood_knob_position(ELEMENT_ICON*);
double SIM_CALL panel_knob_position(ELEMENT_ICON*);
double SIM_CALL rudder_trim_pointer(ELEMENT_NEEDLE*);

// Handlers of the aft controls, named by the mouse table before their bodies. Rudder trim has
// none: its areas send simulator key events directly.
int32_t SIM_CALL panel_knob(PIXPOINT*, uint32_t);
int32_t SIM_CALL flood_knob(PIXPOINT*, uint32_t);
int32_t SIM_CALL cab_door_lock(PIXPOINT*, uint32_t);
int32_t SIM_CALL stab_brake_release_knob(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

// Draw flags by the letters of the element table.
constexpr uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t E = IMAGE_USE_ERASE;
constexpr uint32_t B = IMAGE_USE_BRIGHT;
constexpr uint32_t L = IMAGE_BILINEAR_COLOR;

// Digit strips roll vertically over 0 to 9, so the value picks the glyph.
constexpr ELEMENT_MOVING_IMAGE digit(uint32_t strip, PIXPOINT at, uint32_t flags, MOVING_IMAGE_UPDATE_CALLBACK value,
                                     uint32_t source = 0) {
    // The range 0 to last_digit matches what strip_value() can return, so the drum is never asked
    // for a position beyond its glyphs.
    ELEMENT_MOVING_IMAGE m = vertical_drum(strip, at, flags, 0, last_digit, value);
    // source_digit callbacks read this variable from the element they receive, so they need a
    // source here. The COMM and ADF 2 callbacks ignore their element and work out the value
    // themselves, which is why the source defaults to 0.
    m.y.source_var.id = source;
    return m;
}

// `count` is the number of pictures in the set; the value callback has to stay within 0 to count -
// 1.
constexpr ELEMENT_ICON states(uint32_t bitmap, PIXPOINT at, uint32_t flags, uint32_t count, ICON_UPDATE_CALLBACK value) {
    return icon(bitmap, at, flags, count, value);
}

// The rudder trim knob face: turned by the panel system from RUDDER_TRIM.
constexpr double trim_knob_turn = -2000.0;  // per unit of RUDDER_TRIM
constexpr ELEMENT_SPRITE trim_knob_face() {
    return sprite(12304, {167, 749}, T | E | L, {284, 869}, {1.0, 1.0}, {}, {},
                  {.source = RUDDER_TRIM, .scale = trim_knob_turn});
}

// The strips: 11 x 200 for the NAV and COMM windows, 11 x 220 for the ADF windows.
constexpr uint32_t right_strip = 12327, left_strip = 12329, adf_strip = 12341;
// The leading 1 of a COMM or NAV frequency is no part of the packed value, so it is a fixed image
// beside the four drums.
constexpr uint32_t right_leading_one = 12331, left_leading_one = 12332;
constexpr uint32_t small_lamp = 12319;
constexpr uint32_t audio_button_image = 12307;
constexpr uint32_t filter_image = 12309;
constexpr uint32_t fo_selector_image = 12312, captain_selector_image = 12320;
constexpr uint32_t nav_switch_image = 12335, dme_hold_image = 12333, rech_alert_image = 12338;
constexpr uint32_t transfer_image = 12339, adf_mode_image = 12343, adf_tone_image = 12346;

// Rows shared by both audio panels, which differ only in their x positions; moving one of these
// moves the row on both.
constexpr uint32_t audio_y_lower = 578, audio_y_upper = 434, lamp_y = 406;
constexpr int32_t com_y = 173, com_one_y = 175, nav_y = 331, nav_one_y = 333, adf_y = 29;

// An icon callback is not told which control it serves, so panel and button are built into the
// callback as template arguments, one instance per control.
template <int P, int Btn>
constexpr ELEMENT_ICON button(PIXPOINT at) {
    return states(audio_button_image, at, T | E, 2, audio_button_position<P, Btn>);
}

// A COMM window of one light set: four digits right to left, then the leading 1.
template <int Head, int Window>
struct ComWindow {
    // `n` counts digits from the right and picks both the x position and the nibble, so the two
    // cannot drift apart. The array reference accepts exactly four positions, which catches a
    // wrong table at compile time.
    static constexpr ELEMENT_MOVING_IMAGE digits(uint32_t strip, const int32_t (&x)[4], uint32_t flags, int n) {
        // `n` is an ordinary argument and cannot be used as a template argument, so this table
        // turns it into the matching com_digit instance.
        constexpr MOVING_IMAGE_UPDATE_CALLBACK by_nibble[] = {com_digit<Head, Window, 0>, com_digit<Head, Window, 1>,
                                                              com_digit<Head, Window, 2>, com_digit<Head, Window, 3>};
        return digit(strip, {x[n], com_y}, flags, by_nibble[n]);
    }
};

// x positions, rightmost digit first.
constexpr int32_t com2_right_x[] = {580, 566, 545, 531};
constexpr int32_t com2_left_x[] = {446, 432, 412, 399};
constexpr int32_t com1_right_x[] = {258, 245, 224, 210};
constexpr int32_t com1_left_x[] = {126, 113, 92, 78};
// Index 0 holds the lowest nibble. The wider step between the second and third position separates
// the channel digits from the MHz digits.
constexpr int32_t nav2_x[] = {513, 499, 479, 465};
constexpr int32_t nav1_x[] = {192, 179, 158, 144};
// Five positions, as the ADF windows also show thousands and tenths. The wider step after index 0
// sets the tenths apart.
constexpr int32_t adf2_x[] = {513, 497, 485, 473, 461};
constexpr int32_t adf1_x[] = {189, 173, 161, 149, 137};

using Com2Right = ComWindow<com2, right_window>;
using Com2Left = ComWindow<com2, left_window>;
using Com1Right = ComWindow<com1, right_window>;
using Com1Left = ComWindow<com1, left_window>;

// The unlit and the lit copy of an element differ by the bright flag alone, so that both sets line
// up when the lighting changes.
constexpr uint32_t TE = T | E, TEB = T | E | B;

ELEMENT_STATIC_IMAGE background = static_image(12288, {0, 0}, 0);
// Sits directly after the background in the chain and is switched by the FLOOD light alone,
// independently of the PANEL lights.
ELEMENT_STATIC_IMAGE flood_overlay = static_image(12289, {0, 0}, E | B);
ELEMENT_STATIC_IMAGE backlit_legends = static_image(12290, {14, 14}, TEB);
// The unlit pictures of the FLOOD and PANEL knobs are in neither light set, so show_lights()
// leaves them alone. The lit pictures follow them at the same spot and are switched with the
// backlight.
ELEMENT_ICON flood_knob_unlit = states(12291, {75, 912}, TE, 2, flood_knob_position);
ELEMENT_ICON flood_knob_lit = states(12293, {75, 912}, TEB, 2, flood_knob_position);
ELEMENT_ICON panel_knob_unlit = states(12295, {62, 794}, TE, 2, panel_knob_position);
ELEMENT_ICON panel_knob_lit = states(12297, {62, 794}, TEB, 2, panel_knob_position);
// Two pictures of the pressed switch, without and with flood light. cab_door_step() shows one of
// them for a few updates after a press.
ELEMENT_STATIC_IMAGE door_switch_pressed = static_image(12299, {88, 721}, E);
ELEMENT_STATIC_IMAGE door_switch_pressed_flood = static_image(12300, {88, 721}, E);
// Dim and bright picture of one lamp at one spot; door_unlocked_light names the pair by index.
ELEMENT_STATIC_IMAGE door_unlocked_dim = static_image(12301, {94, 733}, TEB);
ELEMENT_STATIC_IMAGE door_unlocked_bright = static_image(12302, {94, 733}, TEB);
// The needle carries RUDDER_TRIM as its own source, and rudder_trim_pointer() reads it from there.
// PedestalVars holds no copy of it.
ELEMENT_NEEDLE trim_pointer_unlit =
    needle(12303, {83, 128}, {285, 869}, T | E | L, {RUDDER_TRIM, rudder_trim_pointer}, {});
ELEMENT_NEEDLE trim_pointer_lit =
    needle(12303, {83, 128}, {285, 869}, T | E | B | L, {RUDDER_TRIM, rudder_trim_pointer}, {});
// Belongs to neither light set, so the same picture stays in use with the backlight on or off.
ELEMENT_SPRITE trim_knob = trim_knob_face();
// Only the pressed state has a picture of its own; while it is hidden, what lies beneath it is
// seen.
ELEMENT_STATIC_IMAGE stab_knob_pressed = static_image(12306, {526, 882}, TE);

// First officer's audio panel.
ELEMENT_ICON fo_lower[] = {
    button<first_officer, nav2_button>({593, audio_y_lower}),
    button<first_officer, adf2_button>({538, audio_y_lower}),
    button<first_officer, mkr_button>({484, audio_y_lower}),
    button<first_officer, adf1_button>({429, audio_y_lower}),
    button<first_officer, nav1_button>({374, audio_y_lower}),
};
// The boom button sits on a row of its own and is therefore a separate chain entry between the two
// button rows.
ELEMENT_ICON fo_boom = button<first_officer, boom_button>({368, 506});
// Listed right to left, the reverse of the AudioButton order. The template arguments tie each
// picture to its control, so the row order affects the chain indices and not which button is
// shown.
ELEMENT_ICON fo_upper[] = {
    button<first_officer, pa_button>({593, audio_y_upper}),
    button<first_officer, hf_button>({539, audio_y_upper}),
    button<first_officer, vhf2_button>({484, audio_y_upper}),
    button<first_officer, vhf1_button>({429, audio_y_upper}),
    button<first_officer, int_button>({374, audio_y_upper}),
};
// Three pictures for the filter knob and, below, seven for the selector; the position callbacks
// have to stay within these counts.
ELEMENT_ICON fo_filter = states(filter_image, {568, 505}, TE, 3, audio_filter_position<first_officer>);
ELEMENT_ICON fo_selector = states(fo_selector_image, {455, 492}, TE, 7, audio_selector_position<first_officer>);
// Five lamps above the upper button row, listed left to right and so opposite to the buttons.
// Neither light set covers them, so the backlight does not switch them.
ELEMENT_STATIC_IMAGE fo_lamps[] = {
    static_image(small_lamp, {373, lamp_y}, TEB), static_image(small_lamp, {429, lamp_y}, TEB),
    static_image(small_lamp, {483, lamp_y}, TEB), static_image(small_lamp, {538, lamp_y}, TEB),
    static_image(small_lamp, {592, lamp_y}, TEB),
};

// Captain's audio panel.
ELEMENT_ICON captain_lower[] = {
    button<captain, nav2_button>({272, audio_y_lower}),
    button<captain, adf2_button>({217, audio_y_lower}),
    button<captain, mkr_button>({163, audio_y_lower}),
    button<captain, adf1_button>({108, audio_y_lower}),
    button<captain, nav1_button>({53, audio_y_lower}),
};
ELEMENT_ICON captain_boom = button<captain, boom_button>({47, 506});
// Same right-to-left order as the first officer's row, so an element's offset within the panel
// means the same control on both sides.
ELEMENT_ICON captain_upper[] = {
    button<captain, pa_button>({272, audio_y_upper}),
    button<captain, hf_button>({218, audio_y_upper}),
    button<captain, vhf2_button>({163, audio_y_upper}),
    button<captain, vhf1_button>({108, audio_y_upper}),
    button<captain, int_button>({53, audio_y_upper}),
};
// Shares its bitmap with the first officer's filter knob, while the two selectors each have a
// bitmap of their own.
ELEMENT_ICON captain_filter = states(filter_image, {247, 505}, TE, 3, audio_filter_position<captain>);
ELEMENT_ICON captain_selector = states(captain_selector_image, {134, 492}, TE, 7, audio_selector_position<captain>);
ELEMENT_STATIC_IMAGE captain_lamps[] = {
    static_image(small_lamp, {52, lamp_y}, TEB), static_image(small_lamp, {108, lamp_y}, TEB),
    static_image(small_lamp, {162, lamp_y}, TEB), static_image(small_lamp, {217, lamp_y}, TEB),
    static_image(small_lamp, {271, lamp_y}, TEB),
};

// NAV 2 head.
ELEMENT_ICON nav2_switch = states(nav_switch_image, {598, 363}, TE, 3, nav_switch_position<nav2>);
// Each drum shows one nibble of the packed frequency. For 112.50 MHz the value is 0x1250, so the
// drums show 0, 5, 2 and 1 from the right, and the fixed image supplies the leading 1.
ELEMENT_MOVING_IMAGE nav2_digits_unlit[] = {
    digit(right_strip, {nav2_x[0], nav_y}, TE, source_digit<0>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[1], nav_y}, TE, source_digit<1>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[2], nav_y}, TE, source_digit<2>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[3], nav_y}, TE, source_digit<3>, NAV2_FREQUENCY),
};
// Follows its four digits in the chain so that digits and leading 1 form a single run, here 52 to
// 56, that is switched as a whole.
ELEMENT_STATIC_IMAGE nav2_one_unlit = static_image(right_leading_one, {457, nav_one_y}, E);
// Second copy for the backlit panel. It reads the same source as the unlit one, so both hold the
// same digits and only visibility changes.
ELEMENT_MOVING_IMAGE nav2_digits_lit[] = {
    digit(right_strip, {nav2_x[0], nav_y}, TEB, source_digit<0>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[1], nav_y}, TEB, source_digit<1>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[2], nav_y}, TEB, source_digit<2>, NAV2_FREQUENCY),
    digit(right_strip, {nav2_x[3], nav_y}, TEB, source_digit<3>, NAV2_FREQUENCY),
};
ELEMENT_STATIC_IMAGE nav2_one_lit = static_image(right_leading_one, {457, nav_one_y}, E | B);
ELEMENT_ICON nav2_dme_hold = states(dme_hold_image, {376, 366}, TE, 2, dme_hold_position<nav2>);
// nav_lamps() finds this lamp by the number 63 in the NAV head table, so a shift in the chain has
// to be carried over there too.
ELEMENT_STATIC_IMAGE nav2_dme_hold_lamp = static_image(small_lamp, {372, 338}, TEB);
// Kept in the chain but hidden at the end of every update, through rech_alert_and_selcal.
ELEMENT_STATIC_IMAGE nav2_rech_alert = static_image(rech_alert_image, {391, 361}, TEB);

// COM 2 head.
ELEMENT_ICON com2_transfer_switch = states(transfer_image, {478, 260}, TE, 2, com_transfer_position<com2>);
// A pair of lamps, one at each side of the head. They are in neither light set and so do not
// follow the backlight.
ELEMENT_STATIC_IMAGE com2_on_lamps[] = {static_image(small_lamp, {367, 249}, TEB), static_image(small_lamp, {603, 249}, TEB)};
// These drums have no source variable: com_digit asks com_window_value() for what the window
// shows, because that is decided by the COMM head's state and not by one fixed variable.
ELEMENT_MOVING_IMAGE com2_right_unlit[] = {
    Com2Right::digits(right_strip, com2_right_x, TE, 0), Com2Right::digits(right_strip, com2_right_x, TE, 1),
    Com2Right::digits(right_strip, com2_right_x, TE, 2), Com2Right::digits(right_strip, com2_right_x, TE, 3),
};
ELEMENT_STATIC_IMAGE com2_right_one_unlit = static_image(right_leading_one, {525, com_one_y}, E);
// Right and left window stand next to each other in the chain, so one run, 68 to 77, switches both
// together with their leading ones.
ELEMENT_MOVING_IMAGE com2_left_unlit[] = {
    Com2Left::digits(right_strip, com2_left_x, TE, 0), Com2Left::digits(right_strip, com2_left_x, TE, 1),
    Com2Left::digits(right_strip, com2_left_x, TE, 2), Com2Left::digits(right_strip, com2_left_x, TE, 3),
};
ELEMENT_STATIC_IMAGE com2_left_one_unlit = static_image(right_leading_one, {392, com_one_y}, E);
// The lit copies repeat the order of the unlit ones, right window first, and form the run 78 to
// 87.
ELEMENT_MOVING_IMAGE com2_right_lit[] = {
    Com2Right::digits(right_strip, com2_right_x, TEB, 0), Com2Right::digits(right_strip, com2_right_x, TEB, 1),
    Com2Right::digits(right_strip, com2_right_x, TEB, 2), Com2Right::digits(right_strip, com2_right_x, TEB, 3),
};
ELEMENT_STATIC_IMAGE com2_right_one_lit = static_image(right_leading_one, {525, com_one_y}, E | B);
ELEMENT_MOVING_IMAGE com2_left_lit[] = {
    Com2Left::digits(right_strip, com2_left_x, TEB, 0), Com2Left::digits(right_strip, com2_left_x, TEB, 1),
    Com2Left::digits(right_strip, com2_left_x, TEB, 2), Com2Left::digits(right_strip, com2_left_x, TEB, 3),
};
ELEMENT_STATIC_IMAGE com2_left_one_lit = static_image(right_leading_one, {392, com_one_y}, E | B);
ELEMENT_STATIC_IMAGE com2_selcal = static_image(small_lamp, {484, 158}, TEB);

// NAV 1 head.
ELEMENT_ICON nav1_switch = states(nav_switch_image, {276, 363}, TE, 3, nav_switch_position<nav1>);
// The captain's side uses the left strip and the left leading-one image; apart from that it is
// built like NAV 2.
ELEMENT_MOVING_IMAGE nav1_digits_unlit[] = {
    digit(left_strip, {nav1_x[0], nav_y}, TE, source_digit<0>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[1], nav_y}, TE, source_digit<1>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[2], nav_y}, TE, source_digit<2>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[3], nav_y}, TE, source_digit<3>, NAV1_FREQUENCY),
};
ELEMENT_STATIC_IMAGE nav1_one_unlit = static_image(left_leading_one, {137, nav_one_y}, E);
ELEMENT_MOVING_IMAGE nav1_digits_lit[] = {
    digit(left_strip, {nav1_x[0], nav_y}, TEB, source_digit<0>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[1], nav_y}, TEB, source_digit<1>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[2], nav_y}, TEB, source_digit<2>, NAV1_FREQUENCY),
    digit(left_strip, {nav1_x[3], nav_y}, TEB, source_digit<3>, NAV1_FREQUENCY),
};
ELEMENT_STATIC_IMAGE nav1_one_lit = static_image(left_leading_one, {137, nav_one_y}, E | B);
ELEMENT_ICON nav1_dme_hold = states(dme_hold_image, {55, 366}, TE, 2, dme_hold_position<nav1>);
// Chain index 101, which the NAV head table repeats as a number; the two have to agree.
ELEMENT_STATIC_IMAGE nav1_dme_hold_lamp = static_image(small_lamp, {53, 338}, TEB);
ELEMENT_STATIC_IMAGE nav1_rech_alert = static_image(rech_alert_image, {70, 360}, TEB);

// COM 1 head.
ELEMENT_ICON com1_transfer_switch = states(transfer_image, {157, 260}, TE, 2, com_transfer_position<com1>);
ELEMENT_STATIC_IMAGE com1_on_lamps[] = {static_image(small_lamp, {45, 249}, TEB), static_image(small_lamp, {280, 249}, TEB)};
// The same layout as COM 2 with the left strip. The unlit run is 106 to 115 and the lit run 116 to
// 125.
ELEMENT_MOVING_IMAGE com1_right_unlit[] = {
    Com1Right::digits(left_strip, com1_right_x, TE, 0), Com1Right::digits(left_strip, com1_right_x, TE, 1),
    Com1Right::digits(left_strip, com1_right_x, TE, 2), Com1Right::digits(left_strip, com1_right_x, TE, 3),
};
ELEMENT_STATIC_IMAGE com1_right_one_unlit = static_image(left_leading_one, {203, com_one_y}, E);
ELEMENT_MOVING_IMAGE com1_left_unlit[] = {
    Com1Left::digits(left_strip, com1_left_x, TE, 0), Com1Left::digits(left_strip, com1_left_x, TE, 1),
    Com1Left::digits(left_strip, com1_left_x, TE, 2), Com1Left::digits(left_strip, com1_left_x, TE, 3),
};
ELEMENT_STATIC_IMAGE com1_left_one_unlit = static_image(left_leading_one, {72, com_one_y}, E);
ELEMENT_MOVING_IMAGE com1_right_lit[] = {
    Com1Right::digits(left_strip, com1_right_x, TEB, 0), Com1Right::digits(left_strip, com1_right_x, TEB, 1),
    Com1Right::digits(left_strip, com1_right_x, TEB, 2), Com1Right::digits(left_strip, com1_right_x, TEB, 3),
};
ELEMENT_STATIC_IMAGE com1_right_one_lit = static_image(left_leading_one, {203, com_one_y}, E | B);
ELEMENT_MOVING_IMAGE com1_left_lit[] = {
    Com1Left::digits(left_strip, com1_left_x, TEB, 0), Com1Left::digits(left_strip, com1_left_x, TEB, 1),
    Com1Left::digits(left_strip, com1_left_x, TEB, 2), Com1Left::digits(left_strip, com1_left_x, TEB, 3),
};
ELEMENT_STATIC_IMAGE com1_left_one_lit = static_image(left_leading_one, {72, com_one_y}, E | B);
ELEMENT_STATIC_IMAGE com1_selcal = static_image(small_lamp, {162, 158}, TEB);

// ADF 2 panel.
ELEMENT_ICON adf2_tone_switch = states(adf_tone_image, {570, 92}, TE, 2, adf_tone_position<adf2>);
// The mode knob is drawn once per light set, so unlike the tone switch it changes with the
// backlight.
ELEMENT_ICON adf2_mode_unlit = states(adf_mode_image, {388, 78}, TE, 3, adf_mode_position<adf2>);
ELEMENT_ICON adf2_mode_lit = states(adf_mode_image, {388, 78}, TEB, 3, adf_mode_position<adf2>);
// All five digits come from adf2_window_value(), lowest nibble on the right. No simulator variable
// is behind them, so source stays 0 and simulator_digits has no row for them.
ELEMENT_MOVING_IMAGE adf2_digits_unlit[] = {
    digit(adf_strip, {adf2_x[0], adf_y}, TE, adf2_digit<0>), digit(adf_strip, {adf2_x[1], adf_y}, TE, adf2_digit<1>),
    digit(adf_strip, {adf2_x[2], adf_y}, TE, adf2_digit<2>), digit(adf_strip, {adf2_x[3], adf_y}, TE, adf2_digit<3>),
    digit(adf_strip, {adf2_x[4], adf_y}, TE, adf2_digit<4>),
};
ELEMENT_MOVING_IMAGE adf2_digits_lit[] = {
    digit(adf_strip, {adf2_x[0], adf_y}, TEB, adf2_digit<0>), digit(adf_strip, {adf2_x[1], adf_y}, TEB, adf2_digit<1>),
    digit(adf_strip, {adf2_x[2], adf_y}, TEB, adf2_digit<2>), digit(adf_strip, {adf2_x[3], adf_y}, TEB, adf2_digit<3>),
    digit(adf_strip, {adf2_x[4], adf_y}, TEB, adf2_digit<4>),
};

// ADF 1 panel: thousands and tenths come from the extended frequency.
ELEMENT_ICON adf1_tone_switch = states(adf_tone_image, {246, 92}, TE, 2, adf_tone_position<adf1>);
ELEMENT_ICON adf1_mode_unlit = states(adf_mode_image, {64, 78}, TE, 3, adf_mode_position<adf1>);
ELEMENT_ICON adf1_mode_lit = states(adf_mode_image, {64, 78}, TEB, 3, adf_mode_position<adf1>);
// One window fed by two variables: the middle three digits are nibbles 0 to 2 of ADF_FREQUENCY,
// the outer two are nibbles 0 and 2 of the extended one. With 0x234 and 0x105 the window reads 1,
// 2, 3, 4 and 5 from the left, the last digit being the tenths.
ELEMENT_MOVING_IMAGE adf1_digits_unlit[] = {
    digit(adf_strip, {adf1_x[0], adf_y}, TE, source_digit<0>, ADF_EXTENDED_FREQUENCY),
    digit(adf_strip, {adf1_x[1], adf_y}, TE, source_digit<0>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[2], adf_y}, TE, source_digit<1>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[3], adf_y}, TE, source_digit<2>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[4], adf_y}, TE, source_digit<2>, ADF_EXTENDED_FREQUENCY),
};
ELEMENT_MOVING_IMAGE adf1_digits_lit[] = {
    digit(adf_strip, {adf1_x[0], adf_y}, TEB, source_digit<0>, ADF_EXTENDED_FREQUENCY),
    digit(adf_strip, {adf1_x[1], adf_y}, TEB, source_digit<0>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[2], adf_y}, TEB, source_digit<1>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[3], adf_y}, TEB, source_digit<2>, ADF_FREQUENCY),
    digit(adf_strip, {adf1_x[4], adf_y}, TEB, source_digit<2>, ADF_EXTENDED_FREQUENCY),
};
// Last in the chain and in no light set, so nothing in this gauge's update switches it.
ELEMENT_STATIC_IMAGE inop_placard = static_image(12348, {461, 61}, 0);

// An entry's position is its element index, and arrays take one index per item. The constants,
// light sets and digit runs below, and the NAV head table, refer to these numbers. Adding,
// removing or moving an entry therefore means correcting every later index in all of them.
ElementChain chain{
    background,     // 0
    flood_overlay,  // 1
    backlit_legends,  // 2
    flood_knob_unlit,  // 3
    flood_knob_lit,  // 4
    panel_knob_unlit,  // 5
    panel_knob_lit,  // 6
    door_switch_pressed,  // 7
    door_switch_pressed_flood,  // 8
    door_unlocked_dim,  // 9
    door_unlocked_bright,  // 10
    trim_pointer_unlit,  // 11
    trim_pointer_lit,  // 12
    trim_knob,      // 13
    stab_knob_pressed,  // 14
    fo_lower,       // 15-19
    fo_boom,        // 20
    fo_upper,       // 21-25
    fo_filter,      // 26
    fo_selector,    // 27
    fo_lamps,       // 28-32
    captain_lower,  // 33-37
    captain_boom,   // 38
    captain_upper,  // 39-43
    captain_filter,  // 44
    captain_selector,  // 45
    captain_lamps,  // 46-50
    nav2_switch,    // 51
    nav2_digits_unlit,  // 52-55
    nav2_one_unlit,  // 56
    nav2_digits_lit,  // 57-60
    nav2_one_lit,   // 61
    nav2_dme_hold,  // 62
    nav2_dme_hold_lamp,  // 63
    nav2_rech_alert,  // 64
    com2_transfer_switch,  // 65
    com2_on_lamps,  // 66, 67
    com2_right_unlit,  // 68-71
    com2_right_one_unlit,  // 72
    com2_left_unlit,  // 73-76
    com2_left_one_unlit,  // 77
    com2_right_lit,  // 78-81
    com2_right_one_lit,  // 82
    com2_left_lit,  // 83-86
    com2_left_one_lit,  // 87
    com2_selcal,    // 88
    nav1_switch,    // 89
    nav1_digits_unlit,  // 90-93
    nav1_one_unlit,  // 94
    nav1_digits_lit,  // 95-98
    nav1_one_lit,   // 99
    nav1_dme_hold,  // 100
    nav1_dme_hold_lamp,  // 101
    nav1_rech_alert,  // 102
    com1_transfer_switch,  // 103
    com1_on_lamps,  // 104, 105
    com1_right_unlit,  // 106-109
    com1_right_one_unlit,  // 110
    com1_left_unlit,  // 111-114
    com1_left_one_unlit,  // 115
    com1_right_lit,  // 116-119
    com1_right_one_lit,  // 120
    com1_left_lit,  // 121-124
    com1_left_one_lit,  // 125
    com1_selcal,    // 126
    adf2_tone_switch,  // 127
    adf2_mode_unlit,  // 128
    adf2_mode_lit,  // 129
    adf2_digits_unlit,  // 130-134
    adf2_digits_lit,  // 135-139
    adf1_tone_switch,  // 140
    adf1_mode_unlit,  // 141
    adf1_mode_lit,  // 142
    adf1_digits_unlit,  // 143-147
    adf1_digits_lit,  // 148-152
    inop_placard,   // 153
};

constexpr uint32_t flood_overlay_index = 1;
constexpr uint32_t door_pressed_index = 7, door_pressed_flood_index = 8;
// The dim picture comes first, then the bright one; cab_door_step() relies on these two names.
constexpr Lamp door_unlocked_light = {9, 10};
constexpr uint32_t stab_pressed_index = 14;
constexpr uint32_t rech_alert_and_selcal[] = {102, 64, 126, 88};  // this panel never lights them

// The two light sets, as runs of chain indices (first, last).
struct Run {
    // Both ends are included, so a single element is written as {11, 11}.
    uint32_t first, last;
};
// These are the elements that must vanish when the backlight comes on: trim pointer, NAV and COMM
// digits, ADF mode knobs and ADF digits. Each run has its lit counterpart in backlit_set; a run
// missing from one set would leave both copies visible, or neither.
constexpr Run unlit_set[] = {{11, 11}, {52, 56}, {68, 77}, {90, 94}, {106, 115}, {128, 128},
                             {130, 134}, {141, 141}, {143, 147}};
// The first three entries, legends and the two lit knobs, have no counterpart in unlit_set, since
// what lies under them stays visible in either light.
constexpr Run backlit_set[] = {{2, 2}, {4, 4}, {6, 6}, {12, 12}, {57, 61}, {78, 87}, {95, 99}, {116, 125},
                               {129, 129}, {135, 139}, {142, 142}, {148, 152}};

// Each digit window of a light set whose digits come from the simulator: its
// first chain index (the rightmost digit) and the packed value it shows.
enum class Window { nav1, nav2, com1_left, com1_right, com2_left, com2_right, adf1_frequency, adf1_extended };
// Ties a run of drums to the nibbles they show: element first + k shows nibble first_nibble + k.
// This works because the drums are chained from the rightmost digit leftwards.
struct DigitRun {
    uint32_t first;
    uint32_t count;
    uint32_t first_nibble;
    Window window;
};
// Every window has two rows, for its unlit and its lit copy, so that a blanked digit stays blank
// in either light. ADF 1 needs three pairs because its digits come from two variables: 147 and 152
// are the thousands, taken from nibble 2 of the extended value.
constexpr DigitRun simulator_digits[] = {
    {52, 4, 0, Window::nav2},           {57, 4, 0, Window::nav2},
    {68, 4, 0, Window::com2_right},     {78, 4, 0, Window::com2_right},
    {73, 4, 0, Window::com2_left},      {83, 4, 0, Window::com2_left},
    {90, 4, 0, Window::nav1},           {95, 4, 0, Window::nav1},
    {106, 4, 0, Window::com1_right},    {116, 4, 0, Window::com1_right},
    {111, 4, 0, Window::com1_left},     {121, 4, 0, Window::com1_left},
    {143, 1, 0, Window::adf1_extended}, {148, 1, 0, Window::adf1_extended},
    {144, 3, 0, Window::adf1_frequency}, {149, 3, 0, Window::adf1_frequency},
    {147, 1, 2, Window::adf1_extended}, {152, 1, 2, Window::adf1_extended},
};

// ---------------------------------------------------------------- mouse

// An ADF knob column and its neighbours: six columns 14 wide from `x`.
constexpr int32_t adf_ring = 14, adf_knob_y = 73, adf_knob_h = 68;
// Column n starts at x + 14 * n. For ADF 1, column 5 starts at 125 + 70 = 195, where the
// increasing half ends.
constexpr PIXBOX adf_column(int32_t x, int n) { return {x + n * adf_ring, adf_knob_y, adf_ring, adf_knob_h}; }

constexpr uint32_t left_click = MOUSE_LEFTSINGLE;
// With repeat, holding the button calls the handler again and again. For the test buttons this
// keeps setting a powered timer back to 0, so the test lasts as long as the hold plus the full
// count.
constexpr uint32_t left_repeat = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
// The COMM knobs also accept the right button, and their handlers therefore receive the mouse
// flags to tell the clicks apart.
constexpr uint32_t com_knob = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT;

constexpr int32_t button_w = 42, button_h = 54;
// One size serves all audio buttons, so only the corner has to be given.
constexpr PIXBOX button_at(int32_t x, int32_t y) { return {x, y, button_w, button_h}; }

// Knobs and switches come as two adjoining areas, one for each direction. Panel, head, window and
// button are fixed through template arguments, because a handler is not told which area was hit;
// the two PTT areas and the two COMM test areas share one handler each. Areas with an event send a
// simulator key and run no code of this gauge. The list has to end with mouse_end().
MOUSERECT mouse[] = {
    mouse_parent(),
    // Aft pedestal and the close box.
    mouse_area({66, 802, 68, 72}, CURSOR_HAND, left_click, panel_knob),
    mouse_area({79, 929, 68, 72}, CURSOR_HAND, left_click, flood_knob),
    mouse_area({88, 721, 61, 47}, CURSOR_HAND, left_click, cab_door_lock),
    mouse_area({526, 883, 91, 91}, CURSOR_HAND, left_click, stab_brake_release_knob),
    mouse_event_area({151, 710, 135, 302}, CURSOR_DOWNARROW, left_repeat, KEY_RUDDER_TRIM_LEFT),
    mouse_event_area({286, 710, 135, 302}, CURSOR_UPARROW, left_repeat, KEY_RUDDER_TRIM_RIGHT),
    mouse_event_area({615, 0, 45, 45}, CURSOR_HAND, left_click, KEY_PANEL_1),

    // COMM heads.
    mouse_area({58, 213, 45, 67}, CURSOR_DOWNARROW, com_knob, com_knob_decrease<com1, left_window>),
    mouse_area({103, 213, 45, 67}, CURSOR_UPARROW, com_knob, com_knob_increase<com1, left_window>),
    mouse_area({194, 213, 36, 67}, CURSOR_DOWNARROW, com_knob, com_knob_decrease<com1, right_window>),
    mouse_area({248, 213, 36, 67}, CURSOR_UPARROW, com_knob, com_knob_increase<com1, right_window>),
    mouse_area({151, 247, 40, 43}, CURSOR_HAND, left_click, com_transfer<com1>),
    mouse_area({230, 225, 18, 32}, CURSOR_HAND, left_click, comm_test_button),
    mouse_area({379, 213, 45, 67}, CURSOR_DOWNARROW, com_knob, com_knob_decrease<com2, left_window>),
    mouse_area({424, 213, 45, 67}, CURSOR_UPARROW, com_knob, com_knob_increase<com2, left_window>),
    mouse_area({515, 213, 36, 67}, CURSOR_DOWNARROW, com_knob, com_knob_decrease<com2, right_window>),
    mouse_area({569, 213, 36, 67}, CURSOR_UPARROW, com_knob, com_knob_increase<com2, right_window>),
    mouse_area({472, 247, 40, 43}, CURSOR_HAND, left_click, com_transfer<com2>),
    mouse_area({551, 225, 18, 32}, CURSOR_HAND, left_click, comm_test_button),

    // NAV heads.
    mouse_area({76, 316, 26, 56}, CURSOR_DOWNARROW, left_repeat, nav_mhz_decrease<nav1>),
    mouse_area({102, 316, 26, 56}, CURSOR_UPARROW, left_repeat, nav_mhz_increase<nav1>),
    mouse_area({212, 316, 26, 56}, CURSOR_DOWNARROW, left_repeat, nav_channel_decrease<nav1>),
    mouse_area({238, 316, 26, 56}, CURSOR_UPARROW, left_repeat, nav_channel_increase<nav1>),
    mouse_area({43, 305, 23, 21}, CURSOR_HAND, left_repeat, nav_up_left_test<nav1>),
    mouse_area({130, 370, 23, 21}, CURSOR_HAND, left_repeat, nav_vor_test<nav1>),
    mouse_area({183, 370, 23, 21}, CURSOR_HAND, left_repeat, nav_dme_test<nav1>),
    mouse_area({269, 307, 23, 21}, CURSOR_HAND, left_repeat, nav_down_right_test<nav1>),
    mouse_area({266, 375, 28, 23}, CURSOR_DOWNARROW, left_click, nav_switch_down<nav1>),
    mouse_area({266, 352, 28, 23}, CURSOR_UPARROW, left_click, nav_switch_up<nav1>),
    mouse_area({45, 365, 26, 30}, CURSOR_HAND, left_click, dme_hold<nav1>),
    mouse_area({397, 316, 26, 56}, CURSOR_DOWNARROW, left_repeat, nav_mhz_decrease<nav2>),
    mouse_area({423, 316, 26, 56}, CURSOR_UPARROW, left_repeat, nav_mhz_increase<nav2>),
    mouse_area({533, 316, 26, 56}, CURSOR_DOWNARROW, left_repeat, nav_channel_decrease<nav2>),
    mouse_area({559, 316, 26, 56}, CURSOR_UPARROW, left_repeat, nav_channel_increase<nav2>),
    mouse_area({365, 305, 23, 21}, CURSOR_HAND, left_repeat, nav_up_left_test<nav2>),
    mouse_area({454, 370, 23, 21}, CURSOR_HAND, left_repeat, nav_vor_test<nav2>),
    mouse_area({507, 370, 23, 21}, CURSOR_HAND, left_repeat, nav_dme_test<nav2>),
    mouse_area({594, 307, 23, 21}, CURSOR_HAND, left_repeat, nav_down_right_test<nav2>),
    mouse_area({587, 375, 28, 23}, CURSOR_DOWNARROW, left_click, nav_switch_down<nav2>),
    mouse_area({587, 352, 28, 23}, CURSOR_UPARROW, left_click, nav_switch_up<nav2>),
    mouse_area({366, 365, 26, 30}, CURSOR_HAND, left_click, dme_hold<nav2>),

    // ADF panels: the knob's columns run outer, middle, inner decreasing, then inner, middle, outer increasing.
    mouse_area(adf_column(125, 0), CURSOR_DOWNARROW, left_repeat, adf_hundreds_decrease<adf1>),
    mouse_area(adf_column(125, 1), CURSOR_HAND, left_repeat, adf_tens_decrease<adf1>),
    mouse_area(adf_column(125, 2), CURSOR_DOWNARROW, left_repeat, adf_units_decrease<adf1>),
    mouse_area(adf_column(125, 3), CURSOR_UPARROW, left_repeat, adf_units_increase<adf1>),
    mouse_area(adf_column(125, 4), CURSOR_HAND, left_repeat, adf_tens_increase<adf1>),
    mouse_area(adf_column(125, 5), CURSOR_UPARROW, left_repeat, adf_hundreds_increase<adf1>),
    mouse_area({53, 73, 29, 67}, CURSOR_DOWNARROW, left_click, adf_mode_left<adf1>),
    mouse_area({82, 73, 29, 67}, CURSOR_UPARROW, left_click, adf_mode_right<adf1>),
    mouse_area({237, 87, 29, 33}, CURSOR_HAND, left_click, adf_tone<adf1>),
    mouse_area({237, 28, 30, 32}, CURSOR_HAND, left_repeat, adf_test<adf1>),
    mouse_area(adf_column(449, 0), CURSOR_DOWNARROW, left_repeat, adf_hundreds_decrease<adf2>),
    mouse_area(adf_column(449, 1), CURSOR_HAND, left_repeat, adf_tens_decrease<adf2>),
    mouse_area(adf_column(449, 2), CURSOR_DOWNARROW, left_repeat, adf_units_decrease<adf2>),
    mouse_area(adf_column(449, 3), CURSOR_UPARROW, left_repeat, adf_units_increase<adf2>),
    mouse_area(adf_column(449, 4), CURSOR_HAND, left_repeat, adf_tens_increase<adf2>),
    mouse_area(adf_column(449, 5), CURSOR_UPARROW, left_repeat, adf_hundreds_increase<adf2>),
    mouse_area({377, 73, 29, 67}, CURSOR_DOWNARROW, left_click, adf_mode_left<adf2>),
    mouse_area({406, 73, 29, 67}, CURSOR_UPARROW, left_click, adf_mode_right<adf2>),
    mouse_area({562, 87, 29, 33}, CURSOR_HAND, left_click, adf_tone<adf2>),
    mouse_area({561, 28, 30, 32}, CURSOR_HAND, left_repeat, adf_test<adf2>),

    // Audio control panels: buttons, then knobs and PTT.
    mouse_area(button_at(39, 428), CURSOR_HAND, left_click, audio_button<captain, int_button>),
    mouse_area(button_at(93, 428), CURSOR_HAND, left_click, audio_button<captain, vhf1_button>),
    mouse_area(button_at(149, 428), CURSOR_HAND, left_click, audio_button<captain, vhf2_button>),
    mouse_area(button_at(204, 428), CURSOR_HAND, left_click, audio_button<captain, hf_button>),
    mouse_area(button_at(257, 428), CURSOR_HAND, left_click, audio_button<captain, pa_button>),
    mouse_area(button_at(32, 501), CURSOR_HAND, left_click, audio_button<captain, boom_button>),
    mouse_area(button_at(38, 572), CURSOR_HAND, left_click, audio_button<captain, nav1_button>),
    mouse_area(button_at(93, 572), CURSOR_HAND, left_click, audio_button<captain, adf1_button>),
    mouse_area(button_at(151, 572), CURSOR_HAND, left_click, audio_button<captain, mkr_button>),
    mouse_area(button_at(205, 572), CURSOR_HAND, left_click, audio_button<captain, adf2_button>),
    mouse_area(button_at(258, 572), CURSOR_HAND, left_click, audio_button<captain, nav2_button>),
    mouse_area(button_at(360, 428), CURSOR_HAND, left_click, audio_button<first_officer, int_button>),
    mouse_area(button_at(414, 428), CURSOR_HAND, left_click, audio_button<first_officer, vhf1_button>),
    mouse_area(button_at(470, 428), CURSOR_HAND, left_click, audio_button<first_officer, vhf2_button>),
    mouse_area(button_at(525, 428), CURSOR_HAND, left_click, audio_button<first_officer, hf_button>),
    mouse_area(button_at(578, 428), CURSOR_HAND, left_click, audio_button<first_officer, pa_button>),
    mouse_area(button_at(353, 501), CURSOR_HAND, left_click, audio_button<first_officer, boom_button>),
    mouse_area(button_at(359, 572), CURSOR_HAND, left_click, audio_button<first_officer, nav1_button>),
    mouse_area(button_at(414, 572), CURSOR_HAND, left_click, audio_button<first_officer, adf1_button>),
    mouse_area(button_at(472, 572), CURSOR_HAND, left_click, audio_button<first_officer, mkr_button>),
    mouse_area(button_at(526, 572), CURSOR_HAND, left_click, audio_button<first_officer, adf2_button>),
    mouse_area(button_at(579, 572), CURSOR_HAND, left_click, audio_button<first_officer, nav2_button>),
    mouse_area({241, 504, 28, 58}, CURSOR_UPARROW, left_click, audio_filter_left<captain>),
    mouse_area({269, 504, 28, 58}, CURSOR_DOWNARROW, left_click, audio_filter_right<captain>),
    mouse_area({131, 489, 39, 78}, CURSOR_DOWNARROW, left_click, audio_selector_left<captain>),
    mouse_area({170, 489, 39, 78}, CURSOR_UPARROW, left_click, audio_selector_right<captain>),
    mouse_area({80, 513, 26, 36}, CURSOR_HAND, left_click, push_to_talk),
    mouse_area({562, 504, 28, 58}, CURSOR_UPARROW, left_click, audio_filter_left<first_officer>),
    mouse_area({590, 504, 28, 58}, CURSOR_DOWNARROW, left_click, audio_filter_right<first_officer>),
    mouse_area({452, 489, 39, 78}, CURSOR_DOWNARROW, left_click, audio_selector_left<first_officer>),
    mouse_area({491, 489, 39, 78}, CURSOR_UPARROW, left_click, audio_selector_right<first_officer>),
    mouse_area({401, 513, 26, 36}, CURSOR_HAND, left_click, push_to_talk),
    mouse_end(),
};

// ---------------------------------------------------------------- state

// The pressed images of the CAB DOOR LOCK switch and the STAB BRAKE RELEASE
// knob show for this many updates after a press.
constexpr uint8_t press_frames = 8;
// A trim of 0.1 turns the pointer by 45, and a negative trim turns it the other way.
constexpr double trim_pointer_turn = 450.0;  // per unit of RUDDER_TRIM

// A counter at press_frames means no press is running. Starting there keeps the pressed picture
// hidden until the first click; a click sets the counter to 0.
uint8_t door_press_counter = press_frames;
// Written by cab_door_lock() alone. A power loss puts out the lamp but leaves this value, so the
// lamp returns with the power.
int32_t cab_door_unlocked = 0;
uint8_t stab_press_counter = press_frames;

// The same list is loaded at install and unloaded at kill. It includes the sounds that the heads
// play, such as rotary_click for the NAV knobs, so a new head sound belongs here as well.
constexpr Sound pedestal_sounds[] = {cabin_door_switch, stab_brake_release, acp_toggle_on, acp_toggle_off,
                                     ptt,               acp_selector,       rotary_click,  comm_test};

void show_run(const Run& r, bool shown) {
    // The test is <= because `last` is part of the run.
    for (uint32_t i = r.first; i <= r.last; ++i) show_element_if(root(), i, shown);
}

// Switches whole sets and knows nothing of single digits, so it also shows drums that have to be
// blank. blank_invalid_digits() has to run after it.
void show_lights() {
    // One reading decides both sets, so they are exact opposites within an update and a window
    // never shows both copies or none.
    const bool backlit = panel_lit(shared.panel_lights_main);
    show_element_if(root(), flood_overlay_index, panel_lit(shared.panel_lights_pedestal));
    for (const Run& r : backlit_set) show_run(r, backlit);
    for (const Run& r : unlit_set) show_run(r, !backlit);
}

// Gives the value behind a window for the digit check. The NAV and ADF 1 drums read their own
// source variables, so this matches them only while vars is looked up afresh at each update.
uint32_t window_value(Window w) {
    switch (w) {
        case Window::nav1: return packed(vars.nav1_frequency);
        case Window::nav2: return packed(vars.nav2_frequency);
        case Window::com1_left: return com_window_value(com1, left_window);
        case Window::com1_right: return com_window_value(com1, right_window);
        case Window::com2_left: return com_window_value(com2, left_window);
        case Window::com2_right: return com_window_value(com2, right_window);
        case Window::adf1_frequency: return packed(vars.adf_frequency);
        case Window::adf1_extended: return packed(vars.adf_extended);
    }
    // Reached only by a value that is no enumerator. All nibbles of 0 are valid digits, so the
    // check would hide nothing.
    return 0;
}

// A simulator value may hold a nibble that is no decimal digit; its digit
// shows nothing rather than the strip's end.
void blank_invalid_digits() {
    // Only ever hides; showing the digit again is left to show_lights() at the next update. With
    // 0x12F0 in NAV 2, nibble 1 is 15, so elements 53 and 58 are hidden and the other digits stay.
    for (const DigitRun& d : simulator_digits) {
        const uint32_t v = window_value(d.window);
        for (uint32_t k = 0; k < d.count; ++k)
            if (nibble(v, d.first_nibble + k) > last_digit) hide_element(root(), d.first + k);
    }
}

// Runs once per update and plays out a press that cab_door_lock() began by setting the counter to
// 0. While the press runs, the lamp is hidden and the pressed switch shown; afterwards the lamp
// alone tells the door's state.
void cab_door_step() {
    if (door_press_counter < press_frames) {
        // Counting comes before the lamp test further down. The counter reaches 8 during the
        // eighth update, so the lamp may light in that update, while the pressed picture goes in
        // the ninth.
        ++door_press_counter;
        hide_element(root(), door_unlocked_light.dim);
        hide_element(root(), door_unlocked_light.bright);
        // Decides which of the two pressed pictures fits the light; one is shown and the other
        // hidden, so a change of flood light during a press swaps them.
        const bool flood_lit = shared.panel_unlit == 0 && shared.panel_lights_pedestal;
        show_element_if(root(), door_pressed_flood_index, flood_lit);
        show_element_if(root(), door_pressed_index, !flood_lit);
    } else {
        // Both are hidden because the flood light may have changed since the press, and either
        // could be the one showing.
        hide_element(root(), door_pressed_index);
        hide_element(root(), door_pressed_flood_index);
    }
    // Needs power and a finished press; then an unlocked door lights the lamp, and so does the
    // annunciator test with the door locked.
    const bool lit = either_bus_powered() && door_press_counter == press_frames &&
                     (cab_door_unlocked != 0 || shared.annun_brightness == brightness_test);
    show_switched_lamp(root(), door_unlocked_light, lit);
}

// Shows the pressed knob for eight updates after a click. A further click during that time starts
// the count again from 0.
void stab_brake_step() {
    if (stab_press_counter < press_frames) {
        ++stab_press_counter;
        show_element(root(), stab_pressed_index);
    } else {
        hide_element(root(), stab_pressed_index);
    }
}

// Lists every member of PedestalVars. A variable added there has to be added here too, or its
// value would never be refreshed.
void look_up_all() {
    for (MODULE_VAR* v : {&vars.nav1_ident, &vars.nav2_ident, &vars.adf_ident, &vars.nav1_frequency,
                          &vars.nav2_frequency, &vars.com1_frequency, &vars.com2_frequency, &vars.com_standby,
                          &vars.adf_frequency, &vars.adf_extended, &vars.marker_audio, &vars.com_receive_all,
                          &vars.com1_transmit, &vars.com2_transmit})
        lookup_var(v);
}

// Sounds and a first set of variables come before the heads' install steps, so that those steps
// find both in place.
void install() {
    load_sounds(pedestal_sounds);
    // Only the ident, standby and ADF variables are fetched this early; the rest wait for the
    // first update.
    for (MODULE_VAR* v : {&vars.nav1_ident, &vars.nav2_ident, &vars.adf_ident, &vars.com_standby,
                          &vars.adf_frequency, &vars.adf_extended})
        lookup_var(v);
    audio_install();
    comm_install();
    adf_install();
}

// The order matters. Variables come first because the digit check and the heads use them, and the
// light sets come before the steps that hide single elements, as these would otherwise be shown
// again.
void update() {
    look_up_all();
    show_lights();
    blank_invalid_digits();
    cab_door_step();
    stab_brake_step();
    audio_update();
    nav_lamps();
    comm_lamps();
    // Comes after the light sets and the heads' lamp steps, so these elements end every update
    // hidden.
    for (uint32_t i : rech_alert_and_selcal) hide_element(root(), i);
    // The timers advance once per update, so the length of a test is counted in updates and not in
    // seconds. A NAV VOR test, for instance, runs from 0 to its limit of 16.
    adf_test_timers();
    nav_test_timers();
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    // Three services matter: install once, update repeatedly, and kill at the end. Everything else
    // falls through to the empty default.
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            install();
            break;
        case PANEL_SERVICE_PRE_UPDATE:
            update();
            break;
        // Releases what install() loaded, using the same list.
        case PANEL_SERVICE_PRE_KILL:
            unload_sounds(pedestal_sounds);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

double SIM_CALL flood_knob_position(ELEMENT_ICON*) { return shared.panel_lights_pedestal; }
// The light switch has two states, so it picks directly between the two pictures of the knob.
double SIM_CALL panel_knob_position(ELEMENT_ICON*) { return shared.panel_lights_main; }
// Reads the variable from the needle itself, which serves the unlit and the lit pointer with one
// callback.
double SIM_CALL rudder_trim_pointer(ELEMENT_NEEDLE* n) { return trim_pointer_turn * n->source_var.var_value.n; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL panel_knob(PIXPOINT*, uint32_t) {
    // Changes the shared state that other gauges can read as well; this panel's own light sets
    // follow at its next update.
    shared.panel_lights_main = !shared.panel_lights_main;
    return 0;
}

int32_t SIM_CALL flood_knob(PIXPOINT*, uint32_t) {
    shared.panel_lights_pedestal = !shared.panel_lights_pedestal;
    return 0;
}

// The door unlocks only with power, and every press of an unlocked door locks it.
int32_t SIM_CALL cab_door_lock(PIXPOINT*, uint32_t) {
    // Starts the pressed picture and plays the sound before any test, so the switch moves and
    // clicks even without power.
    door_press_counter = 0;
    play_sound(cabin_door_switch, 0);
    // Without power the result is 0 whatever the state was. With power it toggles: 0 becomes 1,
    // and 1 becomes 0.
    cab_door_unlocked = (!either_bus_powered() || cab_door_unlocked) ? 0 : 1;
    return 0;
}

int32_t SIM_CALL stab_brake_release_knob(PIXPOINT*, uint32_t) {
    // Only the picture and the sound result from a press; no other state is changed here.
    stab_press_counter = 0;
    play_sound(stab_brake_release, 0);
    return 0;
}

}  // namespace

// Stands outside the unnamed namespace because the heads in other source files reach the chain
// through it.
ELEMENT_HEADER* root() { return chain.root(); }

// The single definition behind the extern in pedestal.h. The variable ids are already set by the
// member initialisers; the values arrive with the first look-ups.
PedestalVars vars;

}  // namespace vexal::pedestal

namespace vexal {

// Lies in the outer namespace like the other gauges, and so names the pedestal's chain, mouse
// table and callback with their qualifier.
GAUGEHDR radio1_gauge = gauge_header<pedestal::chain>("radio1", pedestal::mouse, pedestal::callback);

}  // namespace vexal
