// The radio altimeter: a pointer over a non-linear scale of 0 to 3500 feet,
// a decision-height bug set by a knob, a TEST button and an OFF flag. It
// publishes the radio altitude, the decision height and whether the aircraft
// is below it, for the DH lamp and the minimums callouts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "vexal/frame/catalog.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

namespace {

double SIM_CALL radio_altitude_pointer(ELEMENT_NEEDLE*);
double SIM_CALL dh_bug_value(ELEMENT_NEEDLE*);
int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t);
int32_t SIM_CALL test_button(PIXPOINT*, uint32_t);
int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t lit = IMAGE_USE_LUMINOUS;
constexpr uint32_t pointer_flags = lit | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Feet and the point of the dial the pointer points at; it pivots at (166,148).
constexpr PIXPOINT pivot = {166, 148};
NONLINEARITY altitude_points[] = {
    {{166, 5}, 0, 0},     {{250, 32}, 100, 0},  {{298, 103}, 200, 0}, {{301, 188}, 300, 0},
    {{250, 256}, 400, 0}, {{169, 283}, 500, 0}, {{99, 266}, 1000, 0}, {{47, 217}, 1500, 0},
    {{28, 148}, 2000, 0}, {{44, 76}, 2500, 0},  {{84, 28}, 3000, 0},  {{165, 5}, 3500, 0},
};
// The bug's scale is a full turn: its value is the angle in degrees from the top.
NONLINEARITY bug_points[] = {{{166, 5}, 0, 0}, {{165, 5}, 359, 0}};

ELEMENT_STATIC_IMAGE dial = static_image(4241, {0, 0}, lit | IMAGE_USE_TRANSPARENCY);
ELEMENT_NEEDLE altitude_pointer = needle(4242, {23, 23}, pivot, pointer_flags,
                                         {RADIO_HEIGHT, radio_altitude_pointer}, needle_scale(altitude_points));
ELEMENT_NEEDLE dh_bug = needle(4245, {-114, 5}, pivot, pointer_flags, {.value = dh_bug_value},
                               needle_scale(bug_points));
ELEMENT_STATIC_IMAGE upper_dial_mask = static_image(4244, {44, 5}, IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY);
ELEMENT_STATIC_IMAGE off_flag_image = static_image(4243, {102, 55}, lit | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY);

ElementChain chain{
    dial,  // 0
    altitude_pointer,  // 1
    dh_bug,  // 2
    upper_dial_mask,  // 3
    off_flag_image,  // 4
};

constexpr uint32_t off_flag = 4;

// ---------------------------------------------------------------- mouse

constexpr uint32_t knob_turn = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_area({0, 222, 31, 86}, CURSOR_DOWNARROW, knob_turn, knob_left),
    mouse_area({31, 222, 17, 86}, CURSOR_HAND, MOUSE_LEFTSINGLE, test_button),
    mouse_area({48, 222, 31, 86}, CURSOR_UPARROW, knob_turn, knob_right),
    mouse_end(),
};

// ---------------------------------------------------------------- state

constexpr double feet_per_metre = 3.28084;
constexpr uint8_t test_frames = 8;         // the test runs while the counter is below this
constexpr double test_altitude = 50;       // feet the pointer shows during the test
constexpr double pointer_ceiling = 3000;   // feet; the pointer stops here
constexpr uint8_t flag_bus_volts = 26;     // the OFF flag shows while both buses are below this
constexpr uint16_t dh_tracking_limit = 2500;  // from this decision height up, below_dh keeps its value

// Bug angles: a multiple of 6 in 0..354.
constexpr uint16_t bug_step = 6;
constexpr uint16_t bug_last = 354;

uint16_t dh_bug_angle = 0;   // bug angle on the dial, degrees from the top; set at install
uint8_t ra_test_frames = test_frames;  // frames since TEST was pressed, counting to 8
int32_t ra_dh_initialised = 0;  // the install-time decision height has been chosen

MODULE_VAR radio_height{.id = RADIO_HEIGHT};

// ---------------------------------------------------------------- decision height

// Up to this angle the decision height is linear in the angle ...
constexpr uint16_t linear_bug_limit = 180;
constexpr double feet_per_bug_degree = 2.777778;
// ... above it the dial's own marks, by angle.
struct BugMark {
    uint16_t angle;
    uint16_t feet;
};
constexpr BugMark bug_marks[] = {
    {186, 540},   {192, 580},   {198, 620},   {204, 670},   {210, 720},   {216, 780},   {222, 840},
    {228, 900},   {234, 950},   {240, 1000},  {246, 1100},  {252, 1200},  {258, 1300},  {264, 1400},
    {270, 1500},  {276, 1625},  {282, 1750},  {288, 1875},  {294, 2000},  {300, 2167},  {306, 2334},
    {312, 2500},  {318, 2667},  {324, 2834},  {330, 3000},  {336, 3100},  {342, 3200},  {348, 3300},
    {354, 3400},
};
constexpr uint16_t unmarked_feet = 3500;

uint16_t decision_height(uint16_t angle) {
    if (angle <= linear_bug_limit) return static_cast<uint16_t>(std::trunc(angle * feet_per_bug_degree));
    for (const BugMark& m : bug_marks)
        if (m.angle == angle) return m.feet;
    return unmarked_feet;
}

void set_bug(uint16_t angle) {
    dh_bug_angle = angle;
    shared.dh_setting = decision_height(angle);
}

// The first decision height of a module load, drawn at random: none, 200 or 400 feet.
constexpr int first_choices = 4;
constexpr uint16_t first_angles[first_choices] = {0, 0, 72, 144};

void choose_first_decision_height() {
    if (ra_dh_initialised) return;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    set_bug(first_angles[std::rand() % first_choices]);
    ra_dh_initialised = 1;
}

// ---------------------------------------------------------------- frame

void frame() {
    lookup_var(&radio_height);
    shared.radio_alt_ft = radio_height.var_value.n * feet_per_metre;

    const bool unpowered = shared.bus_1_volts < flag_bus_volts && shared.bus_2_volts < flag_bus_volts;
    show_element_if(chain.root(), off_flag, ra_test_frames < test_frames || unpowered);
    if (ra_test_frames < test_frames) ++ra_test_frames;

    if (shared.dh_setting < dh_tracking_limit) shared.below_dh = shared.radio_alt_ft < shared.dh_setting ? 1 : 0;
}

// ---------------------------------------------------------------- callback

void SIM_CALL callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            choose_first_decision_height();
            break;
        case PANEL_SERVICE_PRE_DRAW:
            frame();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

// A radio altitude that is not a number shows 0.
double SIM_CALL radio_altitude_pointer(ELEMENT_NEEDLE*) {
    if (ra_test_frames < test_frames) return test_altitude;
    const double feet = shared.radio_alt_ft;
    return std::isnan(feet) ? 0.0 : std::clamp(feet, 0.0, pointer_ceiling);
}

double SIM_CALL dh_bug_value(ELEMENT_NEEDLE*) { return dh_bug_angle; }

// ---------------------------------------------------------------- mouse handlers

int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t) {
    set_bug(dh_bug_angle == 0 ? bug_last : static_cast<uint16_t>(dh_bug_angle - bug_step));
    return 0;
}

int32_t SIM_CALL test_button(PIXPOINT*, uint32_t) {
    ra_test_frames = 0;
    return 0;
}

int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t) {
    const uint16_t next = static_cast<uint16_t>(dh_bug_angle + bug_step);
    set_bug(next > bug_last ? 0 : next);
    return 0;
}

}  // namespace

GAUGEHDR ra_gauge = gauge_header<chain>("ra", mouse, callback);

}  // namespace vexal
