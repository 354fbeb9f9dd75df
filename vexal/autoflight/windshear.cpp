// The WIND SHR annunciator: an amber caution lamp over a red warning lamp.
// The wind is sampled nine frames apart on a twelve-frame cycle; a change of
// more than 3 between the samples, airborne and low, lights the caution, of
// more than 5 also the warning with its tone. The ground-proximity test lights
// both and sounds the tone.
#include <cstdint>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"

namespace vexal {

namespace {

// ---------------------------------------------------------------- elements

constexpr FAILURE_RECORD not_drawn_on_panel_failure[] = {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
                                                         {FAIL_NONE, 0}};
constexpr uint32_t lamp_flags = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

ELEMENT_STATIC_IMAGE images[] = {
    static_image(8321, {0, 0}, IMAGE_USE_TRANSPARENCY),                     // 0 background
    static_image(8322, {0, 0}, lamp_flags, not_drawn_on_panel_failure),   // 1 caution, dim
    static_image(8323, {0, 0}, lamp_flags, not_drawn_on_panel_failure),   // 2 caution, bright
    static_image(8324, {0, 17}, lamp_flags, not_drawn_on_panel_failure),  // 3 warning, dim
    static_image(8325, {0, 17}, lamp_flags, not_drawn_on_panel_failure),    // 4 warning, bright
};

ElementChain chain{images};

constexpr Lamp caution_lamp{1, 2};
constexpr Lamp warning_lamp{3, 4};

// ---------------------------------------------------------------- mouse

MOUSERECT mouse[] = {mouse_parent(), mouse_end()};

// ---------------------------------------------------------------- state

uint16_t ws_cycle = 0;  // sampling cycle 0..11
double ws_sample_a = 0.0;  // AMBIENT_WIND_VELOCITY taken when ws_cycle becomes 1
double ws_sample_b = 0.0;  // AMBIENT_WIND_VELOCITY taken when ws_cycle becomes 10
uint16_t ws_warning_frames = 80;  // frames since the last warning trigger; 80 = idle
uint16_t ws_caution_frames = 160;  // frames since the last caution trigger; 160 = idle

MODULE_VAR radio_height = {.id = RADIO_HEIGHT};
MODULE_VAR on_ground = {.id = ON_GROUND};
MODULE_VAR wind = {.id = AMBIENT_WIND_VELOCITY};

constexpr uint16_t cycle_frames = 12;
constexpr uint16_t first_sample_frame = 1, second_sample_frame = 10;
constexpr double warning_change = 5, caution_change = 3;  // wind change between the samples, exceeded
constexpr double low_metres = 500;  // below this radio height the changes count
constexpr uint16_t warning_idle = 80, caution_idle = 160;
constexpr uint16_t gpws_test_sound_frame = 200;  // the test button held this long sounds the warning
constexpr uint16_t gpws_test_lamps_after = 200, gpws_test_lamps_before = 250;

bool exceeds(double change, double limit) { return change < -limit || change > limit; }

void sample_wind() {
    ws_cycle = static_cast<uint16_t>((ws_cycle + 1) % cycle_frames);
    if (ws_cycle == first_sample_frame) ws_sample_a = wind.var_value.n;
    if (ws_cycle == second_sample_frame) ws_sample_b = wind.var_value.n;
}

void run_warning(bool triggered) {
    if (triggered && ws_warning_frames == warning_idle) ws_warning_frames = 0;
    const bool test_sound = shared.gpws_test_frames == gpws_test_sound_frame;
    if (ws_warning_frames < warning_idle || test_sound) {
        ++ws_warning_frames;
        if (ws_warning_frames == 1 || test_sound) play_when_enabled(windshear);
        if (ws_warning_frames > warning_idle - 1) ws_warning_frames = warning_idle;
    } else {
        ws_warning_frames = warning_idle;
    }
}

void run_caution(bool triggered) {
    if (triggered && ws_caution_frames == caution_idle) ws_caution_frames = 0;
    if (ws_caution_frames < caution_idle) ++ws_caution_frames;
}

// At TEST the bright lamps follow the lamp test and the dim ones keep their state.
void show_lamps(bool caution, bool warning) {
    ELEMENT_HEADER* root = chain.root();
    switch (shared.annun_brightness) {
        case brightness_dim:
        case brightness_bright: {
            const bool dim = shared.annun_brightness == brightness_dim;
            show_element_if(root, caution_lamp.dim, dim && caution);
            show_element_if(root, warning_lamp.dim, dim && warning);
            show_element_if(root, caution_lamp.bright, !dim && caution);
            show_element_if(root, warning_lamp.bright, !dim && warning);
            break;
        }
        case brightness_test:
            show_element_if(root, caution_lamp.bright, shared.annun_test);
            show_element_if(root, warning_lamp.bright, shared.annun_test);
            break;
        default:
            break;
    }
}

void frame() {
    lookup_var(&radio_height);
    lookup_var(&on_ground);
    lookup_var(&wind);

    sample_wind();
    const double d = ws_sample_a - ws_sample_b;
    const bool low_in_the_air = radio_height.var_value.n < low_metres && on_ground.var_value.n == 0;
    run_warning(low_in_the_air && exceeds(d, warning_change));
    run_caution(low_in_the_air && exceeds(d, caution_change));

    const bool test = shared.gpws_test_frames > gpws_test_lamps_after && shared.gpws_test_frames < gpws_test_lamps_before;
    show_lamps(ws_caution_frames < caution_idle || test, ws_warning_frames < warning_idle || test);
}

// ---------------------------------------------------------------- callback

constexpr Sound gauge_sounds[] = {windshear};

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    sound_gauge_service(service, PANEL_SERVICE_PRE_UPDATE, frame, gauge_sounds);
}

}  // namespace

GAUGEHDR windshear_gauge = gauge_header<chain>("windshear", mouse, &callback);

}  // namespace vexal
