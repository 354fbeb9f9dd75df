// The pedestal as a whole: its element chain and mouse table, the unlit and
// backlit image sets, the aft pedestal controls and the close box.
#include <string>

#include "tests/pedestal/pedestal_test.h"
#include "tests/support/case_name.h"

namespace {

using pedestal_test::At;
using pedestal_test::Pedestal;

// Short names that keep each row of the chain table on one line. The flag words are compared
// whole, so a row must list every flag its elements carry.
constexpr uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT, L = IMAGE_BILINEAR_COLOR;
// Equals the last group's first index, 153, plus its one element.
constexpr uint32_t element_count = 154;

// Consecutive elements of one kind, bitmap and flags at the given points.
struct Group {
    // Repeats what the sizes of the earlier groups already imply. The chain test compares the two,
    // so a row that is left out or has a point too many is caught at the group after it.
    uint32_t first;
    uint32_t type;
    uint32_t bitmap;
    uint32_t flags;
    // One point for each element, so the size of this list is also the length of the group.
    std::vector<PIXPOINT> at;
    uint32_t states = 0;  // icons
};

// The expected chain, in the order in which the gauge links its elements. Tests address elements
// by these indices, so inserting one shifts every later index used in the pedestal tests.
const std::vector<Group>& chain_rows() {
    constexpr uint32_t S = ELEMENT_TYPE_STATIC_IMAGE, I = ELEMENT_TYPE_ICON, M = ELEMENT_TYPE_MOVING_IMAGE,
                       N = ELEMENT_TYPE_NEEDLE, P = ELEMENT_TYPE_SPRITE;
    // Places several elements at one height. Digit rows list x from right to left because a light
    // set's digits are chained rightmost first: element 52 stands at x 513 and element 55 at x
    // 465.
    auto row = [](int32_t y, std::initializer_list<int32_t> xs) {
        std::vector<PIXPOINT> v;
        for (int32_t x : xs) v.push_back({x, y});
        return v;
    };
    static const std::vector<Group> rows = {
        {0, S, 12288, 0, {{0, 0}}},
        {1, S, 12289, E | B, {{0, 0}}},
        {2, S, 12290, T | E | B, {{14, 14}}},
        {3, I, 12291, T | E, {{75, 912}}, 2},
        {4, I, 12293, T | E | B, {{75, 912}}, 2},
        {5, I, 12295, T | E, {{62, 794}}, 2},
        {6, I, 12297, T | E | B, {{62, 794}}, 2},
        {7, S, 12299, E, {{88, 721}}},
        {8, S, 12300, E, {{88, 721}}},
        {9, S, 12301, T | E | B, {{94, 733}}},
        {10, S, 12302, T | E | B, {{94, 733}}},
        {11, N, 12303, T | E | L, {{285, 869}}},
        {12, N, 12303, T | E | B | L, {{285, 869}}},
        {13, P, 12304, T | E | L, {{167, 749}}},
        {14, S, 12306, T | E, {{526, 882}}},
        {15, I, 12307, T | E, row(578, {593, 538, 484, 429, 374}), 2},
        {20, I, 12307, T | E, {{368, 506}}, 2},
        {21, I, 12307, T | E, row(434, {593, 539, 484, 429, 374}), 2},
        {26, I, 12309, T | E, {{568, 505}}, 3},
        {27, I, 12312, T | E, {{455, 492}}, 7},
        {28, S, 12319, T | E | B, row(406, {373, 429, 483, 538, 592})},
        {33, I, 12307, T | E, row(578, {272, 217, 163, 108, 53}), 2},
        {38, I, 12307, T | E, {{47, 506}}, 2},
        {39, I, 12307, T | E, row(434, {272, 218, 163, 108, 53}), 2},
        {44, I, 12309, T | E, {{247, 505}}, 3},
        {45, I, 12320, T | E, {{134, 492}}, 7},
        {46, S, 12319, T | E | B, row(406, {52, 108, 162, 217, 271})},
        {51, I, 12335, T | E, {{598, 363}}, 3},
        {52, M, 12327, T | E, row(331, {513, 499, 479, 465})},
        {56, S, 12331, E, {{457, 333}}},
        {57, M, 12327, T | E | B, row(331, {513, 499, 479, 465})},
        {61, S, 12331, E | B, {{457, 333}}},
        {62, I, 12333, T | E, {{376, 366}}, 2},
        {63, S, 12319, T | E | B, {{372, 338}}},
        {64, S, 12338, T | E | B, {{391, 361}}},
        {65, I, 12339, T | E, {{478, 260}}, 2},
        {66, S, 12319, T | E | B, {{367, 249}, {603, 249}}},
        {68, M, 12327, T | E, row(173, {580, 566, 545, 531})},
        {72, S, 12331, E, {{525, 175}}},
        {73, M, 12327, T | E, row(173, {446, 432, 412, 399})},
        {77, S, 12331, E, {{392, 175}}},
        {78, M, 12327, T | E | B, row(173, {580, 566, 545, 531})},
        {82, S, 12331, E | B, {{525, 175}}},
        {83, M, 12327, T | E | B, row(173, {446, 432, 412, 399})},
        {87, S, 12331, E | B, {{392, 175}}},
        {88, S, 12319, T | E | B, {{484, 158}}},
        {89, I, 12335, T | E, {{276, 363}}, 3},
        {90, M, 12329, T | E, row(331, {192, 179, 158, 144})},
        {94, S, 12332, E, {{137, 333}}},
        {95, M, 12329, T | E | B, row(331, {192, 179, 158, 144})},
        {99, S, 12332, E | B, {{137, 333}}},
        {100, I, 12333, T | E, {{55, 366}}, 2},
        {101, S, 12319, T | E | B, {{53, 338}}},
        {102, S, 12338, T | E | B, {{70, 360}}},
        {103, I, 12339, T | E, {{157, 260}}, 2},
        {104, S, 12319, T | E | B, {{45, 249}, {280, 249}}},
        {106, M, 12329, T | E, row(173, {258, 245, 224, 210})},
        {110, S, 12332, E, {{203, 175}}},
        {111, M, 12329, T | E, row(173, {126, 113, 92, 78})},
        {115, S, 12332, E, {{72, 175}}},
        {116, M, 12329, T | E | B, row(173, {258, 245, 224, 210})},
        {120, S, 12332, E | B, {{203, 175}}},
        {121, M, 12329, T | E | B, row(173, {126, 113, 92, 78})},
        {125, S, 12332, E | B, {{72, 175}}},
        {126, S, 12319, T | E | B, {{162, 158}}},
        {127, I, 12346, T | E, {{570, 92}}, 2},
        {128, I, 12343, T | E, {{388, 78}}, 3},
        {129, I, 12343, T | E | B, {{388, 78}}, 3},
        {130, M, 12341, T | E, row(29, {513, 497, 485, 473, 461})},
        {135, M, 12341, T | E | B, row(29, {513, 497, 485, 473, 461})},
        {140, I, 12346, T | E, {{246, 92}}, 2},
        {141, I, 12343, T | E, {{64, 78}}, 3},
        {142, I, 12343, T | E | B, {{64, 78}}, 3},
        {143, M, 12341, T | E, row(29, {189, 173, 161, 149, 137})},
        {148, M, 12341, T | E | B, row(29, {189, 173, 161, 149, 137})},
        {153, S, 12348, 0, {{461, 61}}},
    };
    return rows;
}

// Inspects the chain as placed, without starting the gauge, so no update has yet changed the
// visibility of an element.
TEST_F(Pedestal, ElementChainHoldsEveryElementInOrder) {
    uint32_t next = 0;
    for (const Group& g : chain_rows()) {
        // Fatal, because after a gap every later row would be compared with the wrong element and
        // bury the real cause.
        ASSERT_EQ(g.first, next) << "the table covers the chain without gaps";
        for (size_t k = 0; k < g.at.size(); ++k, ++next) {
            SCOPED_TRACE("element " + std::to_string(next));
            const ELEMENT_HEADER* e = element(radio, next).element;
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->element_type, g.type);
            EXPECT_EQ(e->resource_id, g.bitmap);
            EXPECT_EQ(e->position.x, g.at[k].x);
            EXPECT_EQ(e->position.y, g.at[k].y);
            // Compares the whole word, so a hidden flag or any other extra bit fails.
            EXPECT_EQ(e->image_flags, g.flags) << "all elements start visible";
            if (g.type == ELEMENT_TYPE_ICON) {
                EXPECT_EQ(reinterpret_cast<const ELEMENT_ICON*>(e)->state_count, g.states);
            }
        }
    }
    EXPECT_EQ(next, element_count);
    // Together with the count above this pins the length at both ends: index 153 exists and 154
    // does not.
    EXPECT_FALSE(element(radio, element_count).exists());
}

// Which simulator variable each self-sourced element reads.
struct Source {
    // A run of count elements starting at first, all reading the variable named by token.
    uint32_t first, count, token;
};

// Checks the elements that name a variable themselves. An ADF window draws on two: its first and
// last digits, such as 143 and 147, read the extended frequency, and the three between read the
// plain one. The COM digits and elements 130 to 139 are not in the table, so this test says
// nothing about them.
TEST_F(Pedestal, DigitsAndTrimElementsCarryTheirOwnSourceVariables) {
    const Source sources[] = {
        {52, 4, NAV2_FREQUENCY}, {57, 4, NAV2_FREQUENCY}, {90, 4, NAV1_FREQUENCY}, {95, 4, NAV1_FREQUENCY},
        {143, 1, ADF_EXTENDED_FREQUENCY}, {144, 3, ADF_FREQUENCY}, {147, 1, ADF_EXTENDED_FREQUENCY},
        {148, 1, ADF_EXTENDED_FREQUENCY}, {149, 3, ADF_FREQUENCY}, {152, 1, ADF_EXTENDED_FREQUENCY},
    };
    for (const Source& s : sources)
        for (uint32_t i = s.first; i < s.first + s.count; ++i) {
            const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(element(radio, i).element);
            EXPECT_EQ(m->y.source_var.id, s.token) << "element " << i;
            EXPECT_FALSE(m->x.active) << "element " << i << " moves vertically only";
            // The limits span one decimal digit, 0 to 9, which is what window() relies on when it
            // joins the digits into a number.
            EXPECT_EQ(m->y.min_value, 0);
            EXPECT_EQ(m->y.max_value, 9);
        }
    // The unlit pointer and its backlit twin must share variable and offset, or the pointer would
    // jump when the lighting changes sets.
    for (uint32_t i : {11u, 12u}) {
        const auto* n = reinterpret_cast<const ELEMENT_NEEDLE*>(element(radio, i).element);
        EXPECT_EQ(n->source_var.id, RUDDER_TRIM);
        EXPECT_EQ(n->header.ofs.x, 83);
        EXPECT_EQ(n->header.ofs.y, 128);
        // With no nonlinearity table the needle follows the trim in a straight line.
        EXPECT_EQ(n->nonlinearity, nullptr);
    }
    const auto* s = reinterpret_cast<const ELEMENT_SPRITE*>(element(radio, 13).element);
    EXPECT_EQ(s->texture_center.x, 284);
    EXPECT_EQ(s->texture_center.y, 869);
    EXPECT_EQ(s->texture_scale_x, 1.0);
    EXPECT_EQ(s->texture_scale_y, 1.0);
    EXPECT_EQ(s->rotation.source_var.id, RUDDER_TRIM);
    // Negative, so the face turns against the pointer, whose factor is 450: a trim of -0.01 would
    // give the face 20 and the pointer -4.5.
    EXPECT_EQ(s->rotation.scale, -2000.0);
    EXPECT_FALSE(s->x.active || s->y.active) << "no translation";
}

// ---------------------------------------------------------------- mouse table

std::vector<MOUSERECT> children(const host::Host& h, size_t placement) {
    // Collects copies of the child entries and skips the others, such as the parent that encloses
    // them. The walk ends at the entry flagged MOUSE_RECT_EOL, so the table has to be terminated
    // by one.
    std::vector<MOUSERECT> out;
    for (const MOUSERECT* r = h.placements.at(placement).header->mouse_rect; r->rect_flags != MOUSE_RECT_EOL; ++r)
        if (r->rect_flags == MOUSE_RECT_CHILD) out.push_back(*r);
    return out;
}

// Strict comparisons let boxes share an edge: the left rudder trim area covers x 151 up to 286 and
// the right one starts at 286, which does not count as overlapping.
bool overlap(const PIXBOX& a, const PIXBOX& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// With no overlap, any point belongs to one area at most, so a click in these tests cannot depend
// on the order of the table. The count is checked first, since a missing area would not show up as
// an overlap.
TEST_F(Pedestal, MouseTableHasNinetyThreeAreasNoTwoOverlapping) {
    const std::vector<MOUSERECT> areas = children(host, radio);
    ASSERT_EQ(areas.size(), 93u);
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(overlap(areas[i].relative_box, areas[j].relative_box)) << "areas " << i << " and " << j;
}

struct AreaRow {
    const char* name;
    PIXBOX box;
    uint32_t cursor;
    uint32_t flags;
    // An area either sends an event or calls a handler; the test below requires exactly one of the
    // two.
    uint32_t event;  // event areas; 0 for handlers
};

// Samples areas of each kind and compares size, cursor, flag word and action with the table.
TEST_F(Pedestal, AftPedestalAndKnobAreasTakeTheirFlagWords) {
    constexpr uint32_t left = MOUSE_LEFTSINGLE, repeat = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
    // The COM knobs take both buttons because the left one steps channels and the right one whole
    // MHz; the repeat flag lets a held knob go on stepping.
    constexpr uint32_t com_knob = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT;
    const AreaRow rows[] = {
        {"PANEL knob", {66, 802, 68, 72}, CURSOR_HAND, left, 0},
        {"FLOOD knob", {79, 929, 68, 72}, CURSOR_HAND, left, 0},
        {"CAB DOOR LOCK", {88, 721, 61, 47}, CURSOR_HAND, left, 0},
        {"STAB BRAKE RELEASE", {526, 883, 91, 91}, CURSOR_HAND, left, 0},
        {"rudder trim left", {151, 710, 135, 302}, CURSOR_DOWNARROW, repeat, KEY_RUDDER_TRIM_LEFT},
        {"rudder trim right", {286, 710, 135, 302}, CURSOR_UPARROW, repeat, KEY_RUDDER_TRIM_RIGHT},
        {"close box", {615, 0, 45, 45}, CURSOR_HAND, left, KEY_PANEL_1},
        {"COM 1 left knob down", {58, 213, 45, 67}, CURSOR_DOWNARROW, com_knob, 0},
        {"COM 2 right knob up", {569, 213, 36, 67}, CURSOR_UPARROW, com_knob, 0},
        {"COM 2 transfer", {472, 247, 40, 43}, CURSOR_HAND, left, 0},
        {"NAV 2 DME TEST", {507, 370, 23, 21}, CURSOR_HAND, repeat, 0},
        {"NAV 1 switch up", {266, 352, 28, 23}, CURSOR_UPARROW, left, 0},
        {"ADF 1 tens down", {139, 73, 14, 68}, CURSOR_HAND, repeat, 0},
        {"ADF 2 hundreds up", {519, 73, 14, 68}, CURSOR_UPARROW, repeat, 0},
        {"ADF 2 TEST", {561, 28, 30, 32}, CURSOR_HAND, repeat, 0},
        {"captain filter left", {241, 504, 28, 58}, CURSOR_UPARROW, left, 0},
        {"first officer NAV-2", {579, 572, 42, 54}, CURSOR_HAND, left, 0},
    };
    const std::vector<MOUSERECT> areas = children(host, radio);
    for (const AreaRow& r : rows) {
        SCOPED_TRACE(r.name);
        // An area is looked up by its top left corner alone, which is enough because no two areas
        // overlap. Width and height are then checked separately, so a wrong size is reported as
        // such and not as a missing area.
        const MOUSERECT* found = nullptr;
        for (const MOUSERECT& a : areas)
            if (a.relative_box.x == r.box.x && a.relative_box.y == r.box.y) found = &a;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->relative_box.w, r.box.w);
        EXPECT_EQ(found->relative_box.h, r.box.h);
        EXPECT_EQ(found->cursor, r.cursor);
        EXPECT_EQ(found->mouse_flags, r.flags);
        EXPECT_EQ(found->event_id, r.event);
        // True on both sides for an event area and false on both for a handler area, so an entry
        // with both or with neither fails.
        EXPECT_EQ(found->mouse_function == nullptr, r.event != 0);
    }
}

// ---------------------------------------------------------------- lighting

const std::vector<uint32_t>& unlit_set() {
    // Built once, on the first call, and shared by the rows that follow.
    static const std::vector<uint32_t> s = [] {
        std::vector<uint32_t> v = {11, 128, 141};
        // Both ends of a range belong to it: 52 to 56 takes in four digits and the static image
        // that follows them. Only the first pair spells out its type; the type of the whole list
        // is deduced from it.
        for (auto [a, b] : {std::pair{52u, 56u}, {68u, 77u}, {90u, 94u}, {106u, 115u}, {130u, 134u}, {143u, 147u}})
            for (uint32_t i = a; i <= b; ++i) v.push_back(i);
        return v;
    }();
    return s;
}

// The counterpart of unlit_set(): each element there has a twin here, such as 11 and 12, 52 and 57
// or 68 and 78. Elements 2, 4 and 6 have no partner in that set: 4 and 6 lie over icons 3 and 5,
// which stay visible in either light.
const std::vector<uint32_t>& backlit_set() {
    static const std::vector<uint32_t> s = [] {
        std::vector<uint32_t> v = {2, 4, 6, 12, 129, 142};
        for (auto [a, b] : {std::pair{57u, 61u}, {78u, 87u}, {95u, 99u}, {116u, 125u}, {135u, 139u}, {148u, 152u}})
            for (uint32_t i = a; i <= b; ++i) v.push_back(i);
        return v;
    }();
    return s;
}

// The shared values that decide the lighting, and the result. In these rows both results need
// power and panel_unlit at 0; the backlit set then follows main, and the flood overlay follows
// pedestal.
struct LightCase {
    const char* name;
    bool powered;
    int panel_unlit;
    int main;
    int pedestal;
    bool flood_shown;
    bool backlit;
};
void PrintTo(const LightCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class Lighting : public Pedestal, public ::testing::WithParamInterface<LightCase> {};

// Checks both sets in full, so a digit left on in the wrong set, or missing from both, is reported
// by its index.
TEST_P(Lighting, ShowsOneSetAndTheFloodOverlay) {
    const LightCase& c = GetParam();
    // Does the work of begin() by hand, because begin() would run an update before the light
    // values are in place.
    start();
    power(c.powered);
    shared().panel_unlit = c.panel_unlit;
    shared().panel_lights_main = c.main;
    shared().panel_lights_pedestal = c.pedestal;
    run(1);
    EXPECT_EQ(shown(1), c.flood_shown);
    for (uint32_t i : backlit_set()) EXPECT_EQ(shown(i), c.backlit) << "backlit element " << i;
    for (uint32_t i : unlit_set()) EXPECT_EQ(shown(i), !c.backlit) << "unlit element " << i;
    for (uint32_t i : {3u, 5u, 13u}) EXPECT_TRUE(shown(i)) << "element " << i << " is never switched";
}

INSTANTIATE_TEST_SUITE_P(Pedestal, Lighting,
                         ::testing::Values(LightCase{"both_knobs_lit", true, 0, 1, 1, true, true},
                                           LightCase{"panel_only", true, 0, 1, 0, false, true},
                                           LightCase{"flood_only", true, 0, 0, 1, true, false},
                                           LightCase{"knobs_off", true, 0, 0, 0, false, false},
                                           LightCase{"panel_unlit", true, 1, 1, 1, false, false},
                                           LightCase{"no_power", false, 0, 1, 1, false, false}), case_name::row_name);

// Clicks inside the PANEL and FLOOD areas and checks that each press flips its shared value and
// turns the knob's icon.
TEST_F(Pedestal, PanelAndFloodKnobsToggleSilently) {
    begin();
    press_at({100, 838});
    EXPECT_EQ(shared().panel_lights_main, 1);
    EXPECT_EQ(icon(5), 1);
    // The backlit twin of the knob has to turn along with it, or the knob would appear to move
    // when the lights change.
    EXPECT_EQ(icon(6), 1);
    press_at({113, 965});
    EXPECT_EQ(shared().panel_lights_pedestal, 1);
    EXPECT_EQ(icon(3), 1);
    press_at({100, 838});
    EXPECT_EQ(shared().panel_lights_main, 0);
    EXPECT_EQ(icon(5), 0);
    // Starts cannot be negative, so a sum of 0 means that neither sound was played. begin() left
    // the sound setting on.
    EXPECT_EQ(sound_files::starts(vexal::toggle_light) + clicks(), 0);
}

// ---------------------------------------------------------------- aft pedestal

constexpr At door_lock{110, 740};
// Lies inside the STAB BRAKE RELEASE area, which covers x 526 to 617 and y 883 to 974.
constexpr At stab_brake{570, 920};
// Chain indices of two pairs: the pressed image plain and flood lit, and the unlocked light dim
// and bright. The tests below expect at most one of each pair at a time.
constexpr uint32_t door_pressed = 7, door_pressed_flood = 8, unlocked_dim = 9, unlocked_bright = 10;

// The press shows at once, but the lock follows only on the eighth update, the last one on which
// the pressed image is shown. The brightness is not set here, so the test relies on it standing at
// BRIGHT after the start.
TEST_F(Pedestal, CabDoorUnlocksOnTheEighthUpdateAndLocksOnTheNextPress) {
    begin();
    // click() runs no update of its own, so the loop below counts from the very first one.
    click(radio, door_lock);
    EXPECT_EQ(sound_files::starts(vexal::cabin_door_switch), 1);
    for (int update = 1; update <= 8; ++update) {
        run(1);
        SCOPED_TRACE("update " + std::to_string(update));
        EXPECT_TRUE(shown(door_pressed)) << "the pressed image shows for 8 updates";
        EXPECT_FALSE(shown(door_pressed_flood));
        EXPECT_EQ(shown(unlocked_bright), update == 8) << "bright: annunciators at BRIGHT";
        EXPECT_FALSE(shown(unlocked_dim));
    }
    run(1);
    EXPECT_FALSE(shown(door_pressed));
    EXPECT_TRUE(shown(unlocked_bright));
    click(radio, door_lock);
    // Longer than the eight updates a press takes, so the door has settled by the time it is
    // checked.
    run(10);
    EXPECT_FALSE(shown(unlocked_bright)) << "pressed again, the door locks";
    EXPECT_FALSE(shown(unlocked_dim));
}

struct DoorLightCase {
    const char* name;
    bool powered;
    // As the rows use it: 0 dims the light, 1 is bright, and 2 is the lamp test, which lights it
    // bright even while the door is locked.
    uint8_t brightness;
    bool unlock_first;
    bool dim, bright;
};
void PrintTo(const DoorLightCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class DoorLight : public Pedestal, public ::testing::WithParamInterface<DoorLightCase> {};

// Sound is switched off for every row to show that the door switch is heard anyway. That includes
// the unpowered row, where the press plays its sound but the door stays locked.
TEST_P(DoorLight, FollowsTheAnnunciatorSwitch) {
    const DoorLightCase& c = GetParam();
    begin(c.powered, /*sound=*/false);
    shared().annun_brightness = c.brightness;
    if (c.unlock_first) click(radio, door_lock);
    run(10);
    EXPECT_EQ(shown(unlocked_dim), c.dim);
    EXPECT_EQ(shown(unlocked_bright), c.bright);
    EXPECT_EQ(sound_files::starts(vexal::cabin_door_switch), c.unlock_first ? 1 : 0) << "plays whatever the sound setting";
}

INSTANTIATE_TEST_SUITE_P(Pedestal, DoorLight,
                         ::testing::Values(DoorLightCase{"unlocked_dim", true, 0, true, true, false},
                                           DoorLightCase{"unlocked_bright", true, 1, true, false, true},
                                           DoorLightCase{"locked_at_test", true, 2, false, false, true},
                                           DoorLightCase{"locked_at_bright", true, 1, false, false, false},
                                           DoorLightCase{"unpowered_press_stays_locked", false, 1, true, false, false}),
                         case_name::row_name);

// With the pedestal lights on, the flood lit image takes the place of the plain one; showing both
// or neither would fail.
TEST_F(Pedestal, CabDoorPressedImageIsFloodLitWithThePedestalLights) {
    begin();
    shared().panel_lights_pedestal = 1;
    click(radio, door_lock);
    run(1);
    EXPECT_TRUE(shown(door_pressed_flood));
    EXPECT_FALSE(shown(door_pressed));
}

// The image is on after eight updates and gone after the ninth, the same timing as the door's
// pressed image.
TEST_F(Pedestal, StabBrakeReleaseShowsPressedForEightUpdates) {
    begin(true, /*sound=*/false);
    EXPECT_FALSE(shown(14));
    click(radio, stab_brake);
    EXPECT_EQ(sound_files::starts(vexal::stab_brake_release), 1) << "plays whatever the sound setting";
    run(8);
    EXPECT_TRUE(shown(14));
    run(1);
    EXPECT_FALSE(shown(14));
}

// Holds the left half of the knob, checks the repeats, then compares the pointers and the face
// with the trim the simulator arrived at.
TEST_F(Pedestal, RudderTrimKnobRepeatsWhileHeldAndTurnsPointerAndFace) {
    begin();
    const size_t mark = events_mark();
    press(radio, 200, 800);
    run(5);
    release();
    EXPECT_EQ(count_sent(KEY_RUDDER_TRIM_LEFT, mark), 6) << "one on the press, one per frame held";
    EXPECT_EQ(count_sent(KEY_RUDDER_TRIM_RIGHT, mark), 0);
    // Lets the gauge look up the trim after the last repeat before its elements are read.
    run(1);
    // Read back and not written as a number, because the size of one trim step belongs to the
    // simulator. The sign is checked first: a trim of 0 would satisfy the products below without
    // anything having turned.
    const double trim = var(RUDDER_TRIM);
    ASSERT_LT(trim, 0);
    EXPECT_DOUBLE_EQ(element(radio, 11).needle_value(), 450 * trim);
    EXPECT_DOUBLE_EQ(element(radio, 12).needle_value(), 450 * trim);
    const auto* face = reinterpret_cast<const ELEMENT_SPRITE*>(element(radio, 13).element);
    EXPECT_DOUBLE_EQ(face->rotation.value, -2000.0 * trim);
    click(radio, 350, 800);
    // The mark dates from before the left turn, so this also confirms that holding the left half
    // sent nothing to the right.
    EXPECT_EQ(count_sent(KEY_RUDDER_TRIM_RIGHT, mark), 1);
}

TEST_F(Pedestal, CloseBoxSendsThePanelToggle) {
    begin();
    const size_t mark = events_mark();
    click(radio, 630, 20);
    EXPECT_TRUE(sent(KEY_PANEL_1, 0, mark));
    // sent() accepts one matching event; the count rules out a second, which would toggle the
    // panel back.
    EXPECT_EQ(count_sent(KEY_PANEL_1, mark), 1);
}

// Runs with the buses powered, so the lights are not dark merely for want of power.
TEST_F(Pedestal, RechAlertAndSelcalNeverLight) {
    begin();
    run(1);
    for (uint32_t i : {102u, 64u, 126u, 88u}) EXPECT_FALSE(shown(i)) << "element " << i;
}

// ---------------------------------------------------------------- digits from the simulator

struct BadNibbleCase {
    const char* name;
    uint32_t token;
    // A packed value with one hexadecimal digit above 9, held as a double like the variable it is
    // written to.
    double value;
    std::vector<uint32_t> blank;  // digits that show nothing (unlit set; backlit + offset)
    // Digits that must go on showing. Some rows add one fed by another variable or belonging to
    // the other window, such as 147 or 106, to show that the fault does not spread.
    std::vector<uint32_t> kept;
};
void PrintTo(const BadNibbleCase& c, std::ostream* os) { pedestal_test::print_name(c, os); }

class BadNibble : public Pedestal, public ::testing::WithParamInterface<BadNibbleCase> {};

// Only the digit fed by the bad nibble goes blank. In 0x10A0 the A is the second nibble from the
// right, so element 91 disappears while 90, 92 and 93 read 0, 0 and 1.
TEST_P(BadNibble, ShowsNothingForThatDigit) {
    const BadNibbleCase& c = GetParam();
    // Started without power so that the unlit set is the one on show; the indices in the table
    // belong to it, and shown() would be false for all of them if the backlit set were lit.
    begin(false);
    set(c.token, c.value);
    run(1);
    for (uint32_t i : c.blank) EXPECT_FALSE(shown(i)) << "element " << i;
    for (uint32_t i : c.kept) {
        EXPECT_TRUE(shown(i)) << "element " << i;
        // A digit that is shown must also hold a value its strip can display, so visibility alone
        // is not enough.
        EXPECT_GE(digit(i), 0);
        EXPECT_LE(digit(i), 9);
    }
}

// The bad nibble is placed at different positions, from the last digit of COM 2 (0x219C, element
// 73) to the first digit of COM 1 (0xB345, element 114).
INSTANTIATE_TEST_SUITE_P(
    Pedestal, BadNibble,
    ::testing::Values(BadNibbleCase{"nav1_tens_of_khz", NAV1_FREQUENCY, 0x10A0, {91}, {90, 92, 93}},
                      BadNibbleCase{"nav2_mhz", NAV2_FREQUENCY, 0x1F00, {54}, {52, 53, 55}},
                      BadNibbleCase{"com1_active_left_window", COM1_FREQUENCY, 0xB345, {114}, {111, 112, 113, 106}},
                      BadNibbleCase{"com2_active_left_window", COM2_FREQUENCY, 0x219C, {73}, {74, 75, 76}},
                      BadNibbleCase{"adf_tenths", ADF_EXTENDED_FREQUENCY, 0x000E, {143}, {144, 147}},
                      BadNibbleCase{"adf_hundreds", ADF_FREQUENCY, 0x0D50, {146}, {144, 145}}), case_name::row_name);

}  // namespace
