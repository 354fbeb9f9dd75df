// The performance computer's control and display unit: six 13-character
// lines that show the page model below, a keypad that turns pages, selects
// lines, types values into the pages' fields and checks them, an
// eight-position mode knob, a prompt light and a close area.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "vexal/frame/display.h"
#include "vexal/frame/gauge.h"
#include "vexal/frame/lamps.h"
#include "vexal/frame/shared_state.h"
#include "vexal/frame/sounds.h"
#include "vexal/pdcs/pdcs_state.h"

namespace vexal {

namespace {

template <uint32_t DisplayLine>
double SIM_CALL line_text(ELEMENT_STRING*);
double SIM_CALL knob_position(ELEMENT_ICON*);

int32_t SIM_CALL blank_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL engage_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL line_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL edit_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL enter_key(PIXPOINT*, uint32_t);
template <char Digit>
int32_t SIM_CALL digit_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL minus_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL mode_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL page_forward_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL page_back_key(PIXPOINT*, uint32_t);
int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t);
int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t);

// ---------------------------------------------------------------- elements

constexpr uint32_t line_chars = 13;  // characters of one display line
constexpr size_t line_size = line_chars + 1;
static_assert(line_size <= STRING_BUFFER_SIZE);

constexpr COLOR_RGB display_green = {32, 255, 32};
constexpr COLOR_RGB display_black = {0, 0, 0};
constexpr PIXPOINT line_box = {121, 15};
constexpr PIXPOINT knob_at = {59, 154};
constexpr uint32_t knob_positions = 8;

constexpr uint32_t overlay = IMAGE_USE_TRANSPARENCY;
constexpr uint32_t hidden_overlay = IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN;

// One line of the display, hidden until the display has power.
constexpr ELEMENT_STRING display_line(PIXPOINT at, STRING_UPDATE_CALLBACK text) {
    return string_element(at, IMAGE_HIDDEN, text, line_box, line_chars, {"Glass Gauge", 400},
                          {display_green, display_black, display_green}, STRING_ALIGN_RIGHT | STRING_VCENTER);
}

ELEMENT_STATIC_IMAGE face = static_image(20480, {0, 0}, overlay);
ELEMENT_STATIC_IMAGE lit_face = static_image(20481, {0, 0}, hidden_overlay);
ELEMENT_STRING line_6 = display_line({23, 110}, line_text<6>);
ELEMENT_STRING line_5 = display_line({23, 94}, line_text<5>);
ELEMENT_STRING line_4 = display_line({23, 78}, line_text<4>);
ELEMENT_STRING line_3 = display_line({23, 62}, line_text<3>);
ELEMENT_STRING line_2 = display_line({23, 46}, line_text<2>);
ELEMENT_STRING line_1 = display_line({23, 30}, line_text<1>);
ELEMENT_STATIC_IMAGE prompt = static_image(20482, {12, 189}, hidden_overlay);
ELEMENT_ICON knob = icon(20483, knob_at, overlay, knob_positions, knob_position);
ELEMENT_ICON lit_knob = icon(20491, knob_at, hidden_overlay, knob_positions, knob_position);

ElementChain chain{
    face,    // 0
    lit_face,  // 1
    line_6,  // 2
    line_5,  // 3
    line_4,  // 4
    line_3,  // 5
    line_2,  // 6
    line_1,  // 7
    prompt,  // 8
    knob,    // 9
    lit_knob,  // 10
};

constexpr uint32_t lit_face_index = 1;
constexpr uint32_t first_line_index = 2;  // line 6; line 1 is index 7
constexpr uint32_t last_line_index = 7;
constexpr uint32_t prompt_index = 8;
constexpr uint32_t lit_knob_index = 10;

// ---------------------------------------------------------------- mouse

constexpr uint32_t key = MOUSE_LEFTSINGLE;

MOUSERECT mouse[] = {
    mouse_parent(),
    mouse_event_area({213, 0, 35, 36}, CURSOR_HAND, key, KEY_PANEL_7),  // close area
    mouse_area({3, 143, 28, 28}, CURSOR_HAND, key, blank_key),
    mouse_area({3, 179, 28, 28}, CURSOR_HAND, key, engage_key),
    mouse_area({161, 76, 28, 28}, CURSOR_HAND, key, line_key),
    mouse_area({190, 76, 28, 28}, CURSOR_HAND, key, edit_key),
    mouse_area({219, 76, 28, 28}, CURSOR_HAND, key, enter_key),
    mouse_area({161, 105, 28, 28}, CURSOR_HAND, key, digit_key<'1'>),
    mouse_area({190, 105, 28, 28}, CURSOR_HAND, key, digit_key<'2'>),
    mouse_area({219, 105, 28, 28}, CURSOR_HAND, key, digit_key<'3'>),
    mouse_area({161, 134, 28, 28}, CURSOR_HAND, key, digit_key<'4'>),
    mouse_area({190, 134, 28, 28}, CURSOR_HAND, key, digit_key<'5'>),
    mouse_area({219, 134, 28, 28}, CURSOR_HAND, key, digit_key<'6'>),
    mouse_area({161, 163, 28, 28}, CURSOR_HAND, key, digit_key<'7'>),
    mouse_area({190, 163, 28, 28}, CURSOR_HAND, key, digit_key<'8'>),
    mouse_area({219, 163, 28, 28}, CURSOR_HAND, key, digit_key<'9'>),
    mouse_area({190, 192, 28, 27}, CURSOR_HAND, key, digit_key<'0'>),
    mouse_area({219, 192, 28, 27}, CURSOR_HAND, key, minus_key),
    mouse_area({132, 163, 28, 28}, CURSOR_HAND, key, mode_key),
    mouse_area({161, 192, 28, 27}, CURSOR_HAND, key, page_forward_key),
    mouse_area({132, 192, 28, 27}, CURSOR_HAND, key, page_back_key),
    mouse_area({49, 153, 33, 60}, CURSOR_DOWNARROW, key, knob_left),
    mouse_area({82, 153, 33, 60}, CURSOR_UPARROW, key, knob_right),
    mouse_end(),
};

// ---------------------------------------------------------------- fields

constexpr PdcsState& state = pdcs_state;

// The two outside air temperature fields of a takeoff page and the limit they give.
struct TemperaturePair {
    Text3& celsius_text;
    int32_t& celsius;
    Text3& fahrenheit_text;
    int32_t& fahrenheit;
    void (*compute_limit)(int32_t celsius);
};

const TemperaturePair takeoff_temperature = {state.oat_c_text, state.oat_c, state.oat_f_text, state.oat_f,
                                             compute_full_epr};
const TemperaturePair assumed_temperature = {state.red_oat_c_text, state.red_oat_c, state.red_oat_f_text,
                                             state.red_oat_f, compute_reduced_epr};

// Where a field's parsed number is kept: the record holds whole numbers,
// knots and thousands of weight units.
struct Number {
    int32_t* whole;
    uint32_t* knots;
    double* thousands;
};
constexpr Number number(int32_t& n) { return {&n, nullptr, nullptr}; }
constexpr Number number(uint32_t& n) { return {nullptr, &n, nullptr}; }
constexpr Number number(double& n) { return {nullptr, nullptr, &n}; }

// What an accepted value sets besides its own number.
enum class Derived {
    nothing,
    fahrenheit,  // the pair's deg F field and its EPR limit, from deg C
    celsius,  // the pair's deg C field and its EPR limit, from deg F
    isa_text,  // the ISA deviation text from the flight level and temperature
};

enum class Typing {
    digits,
    tenths,  // on LOAD 1-2 a point goes in before the last digit
};

struct Field {
    char* text;  // as shown and typed; holds `width` characters and a terminator
    int32_t width;
    int32_t lowest;  // accepted range of the parsed number
    int32_t highest;
    Number number;
    Derived derived;
    const TemperaturePair* pair;  // the temperatures a conversion writes
    Typing typing;
    bool never_too_low;  // a rejected value always shows TOO HIGH
};

template <size_t N>
constexpr Field field(char (&text)[N], int32_t lowest, int32_t highest, Number n, Derived derived = Derived::nothing,
                      const TemperaturePair* pair = nullptr, Typing typing = Typing::digits, bool never_too_low = false) {
    return {text, static_cast<int32_t>(N - 1), lowest, highest, n, derived, pair, typing, never_too_low};
}

enum FieldId : int32_t {
    no_field = 0,
    oat_c_field,
    oat_f_field,
    field_elev_field,
    reserve_field,
    zfw_field,
    index_field,
    below_fl_field,
    max_ias_field,
    red_oat_c_field,
    red_oat_f_field,
    temp_fl_field,
    temp_sat_field,
    temp_isa_field,
    field_count,
};

const Field fields[field_count] = {
    {},
    field(state.oat_c_text, -50, 54, number(state.oat_c), Derived::fahrenheit, &takeoff_temperature),
    field(state.oat_f_text, -58, 122, number(state.oat_f), Derived::celsius, &takeoff_temperature),
    field(state.field_elev_text, -100, 9999, number(state.field_elev)),
    field(state.reserve_text, 0, 9, number(state.reserve), Derived::nothing, nullptr, Typing::tenths),
    field(state.zfw_text, 50, 99, number(state.zfw), Derived::nothing, nullptr, Typing::tenths),
    field(state.index_text, 0, 99, number(state.index)),
    field(state.below_fl_text, 0, 500, number(state.below_fl)),
    field(state.max_ias_text, 100, 440, number(state.max_ias)),
    field(state.red_oat_c_text, -50, 54, number(state.red_oat_c), Derived::fahrenheit, &assumed_temperature),
    field(state.red_oat_f_text, -58, 122, number(state.red_oat_f), Derived::celsius, &assumed_temperature),
    field(state.temp_fl_text, 0, 500, number(state.temp_fl), Derived::nothing, nullptr, Typing::digits, true),
    field(state.temp_sat_text, -99, 99, number(state.temp_sat)),
    field(state.temp_isa_text, -99, 99, number(state.temp_isa), Derived::isa_text),
};

const Field* field_of(int32_t id) { return id > no_field && id < field_count ? &fields[id] : nullptr; }

// ---------------------------------------------------------------- pages

constexpr int32_t page_standby = 0;
constexpr int32_t page_config = 1;
constexpr int32_t page_full = 3;
constexpr int32_t page_reduced = 6;
constexpr int32_t page_load_1_2 = 25;
constexpr int32_t page_load_2_2 = 31;
constexpr int32_t page_temp_2_2 = 54;

constexpr uint32_t title_line = 1;
constexpr uint32_t first_field_line = 2;
constexpr uint32_t last_line = 6;
constexpr int32_t invalid_field_line = 3;  // an INVALID page's field is typed on line 3

// A field line's four forms: being typed (marker on, then off while the
// marker blinks), selected, and not selected.
struct FieldFormats {
    const char* typing;
    const char* typing_blink;
    const char* selected;
    const char* unselected;  // null on INVALID pages that have no unselected form
};

// "\260" is the degree sign of the display's Latin-1 font.
constexpr FieldFormats oat_c_line = {"OAT\260C    %c%c%c<", "OAT\260C    %c%c%c ", "OAT\260C    %c%c%c<",
                                     "OAT\260C    %c%c%c*"};
constexpr FieldFormats oat_f_line = {"OAT\260F    %c%c%c<", "OAT\260F    %c%c%c ", "OAT\260F    %c%c%c<",
                                     "OAT\260F    %c%c%c*"};
constexpr FieldFormats field_elev_line = {"D ELEV  %c%c%c%c<", "D ELEV  %c%c%c%c ", "D ELEV  %c%c%c%c<",
                                          "D ELEV  %c%c%c%c*"};
constexpr FieldFormats reserve_line = {"RES+ALT  %c%c%c<", "RES+ALT  %c%c%c ", "RES+ALT  %c%c%c<",
                                       "RES+ALT  %c%c%c*"};
constexpr FieldFormats zfw_line = {"ZFW     %c%c%c%c<", "ZFW     %c%c%c%c ", "ZFW     %c%c%c%c<",
                                   "ZFW     %c%c%c%c*"};
constexpr FieldFormats index_line = {"INDEX     %c%c<", "INDEX     %c%c ", "INDEX     %c%c<", "INDEX     %c%c*"};
constexpr FieldFormats below_fl_line = {"BELOW FL %c%c%c<", "BELOW FL %c%c%c ", "BELOW FL %c%c%c<",
                                        "BELOW FL %c%c%c*"};
constexpr FieldFormats max_ias_line = {"MAX IAS %c%c%c<", "MAX IAS %c%c%c ", "MAX IAS %c%c%c<", "MAX IAS %c%c%c*"};
constexpr FieldFormats temp_fl_line = {"FL       %c%c%c<", "FL       %c%c%c ", "FL       %c%c%c<",
                                       "FL       %c%c%c*"};
constexpr FieldFormats temp_sat_line = {"SAT\260C    %c%c%c<", "SAT\260C    %c%c%c ", "SAT\260C    %c%c%c<",
                                        "SAT\260C    %c%c%c*"};
constexpr FieldFormats temp_isa_line = {"ISA^\260C   %c%c%c<", "ISA^\260C   %c%c%c ", "ISA^\260C   %c%c%c<",
                                        "ISA^\260C   %c%c%c*"};

// What a line of a normal page shows besides fixed text and fields.
enum class Shows { text, field, weights, full_epr, reduced_epr, isa_deviation, tat, sat_c, sat_f, tas };

struct Line {
    Shows shows;
    const char* text;  // fixed text, or the format of a computed value
    FieldId field;
    const FieldFormats* formats;
    uint32_t accepted_cursor;  // line selected after the field's value is accepted
};

constexpr Line text(const char* t) { return {Shows::text, t, no_field, nullptr, 0}; }
constexpr Line value(Shows shows, const char* format) { return {shows, format, no_field, nullptr, 0}; }
constexpr Line entry(FieldId f, const FieldFormats& formats, uint32_t accepted_cursor) {
    return {Shows::field, nullptr, f, &formats, accepted_cursor};
}

constexpr const char* blank = "             ";

// Line key rules: the next field line, from the last one back to line 2.
template <uint32_t Last>
uint32_t next_line_up_to(uint32_t cursor) {
    return cursor < Last ? cursor + 1 : first_field_line;
}
// LOAD 2-2 has no field on line 4.
uint32_t next_line_load_2_2(uint32_t cursor) {
    if (cursor == 2) return 3;
    if (cursor == 3) return 5;
    return first_field_line;
}

struct NormalPage {
    int32_t code;
    const char* title;
    Line lines[last_line - title_line];  // lines 2 to 6
    uint32_t (*next_line)(uint32_t cursor);  // the line key; null: the page has no fields
};

const NormalPage normal_pages[] = {
    {page_standby,
     "STANDBY   1-3",
     {text("541954-01-01 "), text(blank), text("   PART NO   "), text("  10-61962   "), text("   -047-04   ")},
     nullptr},
    {page_config,
     "CONFIG    2-3",
     {text("  TR4-510    "), value(Shows::weights, nullptr), text("ENGINES JT8D "), text(blank), text("-17       -17")},
     nullptr},
    {page_self_test, "SELF TEST 3-3", {text(blank), text("  VALID      "), text(blank), text(blank), text(blank)}, nullptr},
    {page_load_1_2,
     "LOAD      1-2",
     {entry(oat_c_field, oat_c_line, 3), entry(oat_f_field, oat_f_line, 3), entry(field_elev_field, field_elev_line, 4),
      entry(reserve_field, reserve_line, 5), entry(zfw_field, zfw_line, 6)},
     next_line_up_to<6>},
    {page_load_2_2,
     "LOAD      2-2",
     {entry(index_field, index_line, 3), entry(below_fl_field, below_fl_line, 3), text(blank),
      entry(max_ias_field, max_ias_line, 1), text(blank)},
     next_line_load_2_2},
    {page_full,
     "FULL      1-2",
     {entry(oat_c_field, oat_c_line, 1), entry(oat_f_field, oat_f_line, 2), text(blank), text("EPR          "),
      value(Shows::full_epr, "%c.%c%c     %c.%c%c")},
     next_line_up_to<3>},
    {page_reduced,
     "REDUCED   2-2",
     {entry(red_oat_c_field, oat_c_line, 1), entry(red_oat_f_field, oat_f_line, 2), text(blank),
      text("EPR          "), value(Shows::reduced_epr, "%c.%c%c     %c.%c%c")},
     next_line_up_to<3>},
    {page_temp_1_2,
     "TEMP      1-2",
     {value(Shows::isa_deviation, "ISA ^\260C  % 3d "), value(Shows::tat, "TAT \260C   % 3d "),
      value(Shows::sat_c, "SAT \260C   % 3d "), value(Shows::sat_f, "SAT \260F   % 3d "),
      value(Shows::tas, "TAS KT   %3d ")},
     nullptr},
    {page_temp_2_2,
     "TEMP      2-2",
     {entry(temp_fl_field, temp_fl_line, 2), entry(temp_sat_field, temp_sat_line, 3),
      entry(temp_isa_field, temp_isa_line, 1), text(blank), text(blank)},
     next_line_up_to<4>},
};

constexpr const char* weights_lbs = "WEIGHTS   LBS";
constexpr const char* weights_kgs = "WEIGHTS   KGS";

// INVALID pages show the rejected field on line 3 under its parent page's title.
struct InvalidPage {
    int32_t code;
    int32_t parent;
    FieldId field;
    FieldFormats formats;  // of line 3
    uint32_t rejected_cursor;  // line selected when the value is rejected again
    uint32_t accepted_cursor;  // line selected on the parent page when it is accepted
    bool line_key_selects;  // the line key selects line 3
};

constexpr FieldFormats invalid_oat_c_line = {"OAT\260C %c%c%c<   ", "OAT\260C %c%c%c    ", "OAT\260C %c%c%c<",
                                             nullptr};
constexpr FieldFormats invalid_oat_f_line = {"OAT\260F %c%c%c<   ", "OAT\260F %c%c%c    ", "OAT\260F %c%c%c<",
                                             nullptr};

const InvalidPage invalid_pages[] = {
    {26, page_load_1_2, oat_c_field, invalid_oat_c_line, 3, 3, true},
    {27, page_load_1_2, oat_f_field, invalid_oat_f_line, 3, 3, true},
    {28, page_load_1_2, field_elev_field,
     {"D ELEV %c%c%c%c< ", "D ELEV %c%c%c%c  ", "D ELEV %c%c%c%c< ", nullptr}, 3, 4, true},
    {29, page_load_1_2, reserve_field, {"RES+ALT %c%c%c< ", "RES+ALT %c%c%c  ", "RES+ALT %c%c%c< ", nullptr}, 3, 5,
     true},
    {30, page_load_1_2, zfw_field, {"ZFW %c%c%c%c<    ", "ZFW %c%c%c%c     ", "ZFW %c%c%c%c<    ", nullptr}, 3, 6,
     true},
    {32, page_load_2_2, index_field, {"INDEX   %c%c<", "INDEX   %c%c ", "INDEX   %c%c<", "INDEX   %c%c*"}, 2, 2, false},
    {33, page_load_2_2, below_fl_field, below_fl_line, 2, 3, false},
    {34, page_load_2_2, max_ias_field, max_ias_line, 2, 1, false},
    {4, page_full, oat_c_field, invalid_oat_c_line, 3, 1, false},
    {5, page_full, oat_f_field, invalid_oat_f_line, 3, 1, false},
    {7, page_reduced, red_oat_c_field, invalid_oat_c_line, 3, 1, true},
    {8, page_reduced, red_oat_f_field, invalid_oat_f_line, 3, 1, true},
    {55, page_temp_2_2, temp_fl_field, {temp_fl_line.typing, temp_fl_line.typing_blink, temp_fl_line.selected, nullptr},
     1, 2, false},
    {56, page_temp_2_2, temp_sat_field,
     {temp_sat_line.typing, temp_sat_line.typing_blink, temp_sat_line.selected, nullptr}, 1, 3, false},
    {57, page_temp_2_2, temp_isa_field,
     {temp_isa_line.typing, temp_isa_line.typing_blink, temp_isa_line.selected, nullptr}, 1, 1, false},
};

constexpr uint32_t invalid_message_line = 2;  // "INVALID", then the field on line 3
constexpr uint32_t limit_message_line = 4;  // TOO LOW or TOO HIGH
constexpr const char* invalid_text = "INVALID      ";
constexpr const char* too_low_text = "TOO LOW      ";
constexpr const char* too_high_text = "TOO HIGH     ";

const NormalPage* normal_page(int32_t code) {
    for (const NormalPage& page : normal_pages)
        if (page.code == code) return &page;
    return nullptr;
}

const InvalidPage* invalid_page(int32_t code) {
    for (const InvalidPage& page : invalid_pages)
        if (page.code == code) return &page;
    return nullptr;
}

const InvalidPage* invalid_page_for(int32_t parent, FieldId field) {
    for (const InvalidPage& page : invalid_pages)
        if (page.parent == parent && page.field == field) return &page;
    return nullptr;
}

const Line* field_line(const NormalPage& page, uint32_t line) {
    if (line < first_field_line || line > last_line) return nullptr;
    const Line& l = page.lines[line - first_field_line];
    return l.shows == Shows::field ? &l : nullptr;
}

// The field on a line of the page shown: a normal page's field on that line,
// or an INVALID page's field on line 3.
FieldId field_on_line(int32_t line) {
    const int32_t page = state.pdcs_page;
    if (const NormalPage* normal = normal_page(page)) {
        if (line <= 0) return no_field;
        const Line* l = field_line(*normal, static_cast<uint32_t>(line));
        return l ? l->field : no_field;
    }
    if (const InvalidPage* invalid = invalid_page(page)) return line == invalid_field_line ? invalid->field : no_field;
    return no_field;
}

// ---------------------------------------------------------------- state

constexpr uint32_t blink_off_from = 6;  // pdcs_blink 6..10: a typed field's marker is off
constexpr int32_t last_knob_position = 7;

// A rejected value never becomes the field's number, so that the computer
// never uses it; the INVALID page keeps it for its TOO LOW / TOO HIGH line.
int32_t rejected_value = 0;

bool prompt_lit() {
    const PdcsState& p = state;
    return (p.pdcs_page == page_self_test && !p.test_running) || (p.pdcs_page == page_full && !p.full_epr_engaged) ||
           (p.pdcs_page == page_reduced && !p.reduced_epr_engaged);
}

void cdu_frame() {
    ELEMENT_HEADER* root = chain.root();
    const bool lit = panel_lit(shared.panel_lights_main);
    show_element_if(root, lit_face_index, lit);
    show_element_if(root, lit_knob_index, lit);
    const bool on = either_bus_powered();
    for (uint32_t i = first_line_index; i <= last_line_index; ++i) show_element_if(root, i, on);
    show_element_if(root, prompt_index, on && prompt_lit());
}

// ---------------------------------------------------------------- callback

void SIM_CALL pdcs_cdu_callback(GAUGEHDR*, int32_t service, uintptr_t) {
    switch (service) {
        case PANEL_SERVICE_PRE_INSTALL:
            load_sound(pdcs_button);
            break;
        case PANEL_SERVICE_PRE_DRAW:
            cdu_frame();
            break;
        case PANEL_SERVICE_PRE_KILL:
            unload_sound(pdcs_button);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- element values

// Character i of a field's text for a format with one %c per character; a
// narrower field gives blanks for the rest.
char field_char(const Field& f, int32_t i) { return i < f.width ? f.text[i] : ' '; }

// A fixed text as a display line, cut to the line's characters.
void write_text_line(char* out, const char* text) {
    size_t n = 0;
    for (; text && n < line_chars && text[n] != '\0'; ++n) out[n] = text[n];
    out[n] = '\0';
}

void write_field_line(char* out, const char* format, const Field& f) {
    std::snprintf(out, line_size, format, field_char(f, 0), field_char(f, 1), field_char(f, 2), field_char(f, 3));
}

const char* typing_format(const FieldFormats& formats) {
    return state.pdcs_blink < blink_off_from ? formats.typing : formats.typing_blink;
}

// A computed value as its format writes it; one wider than the format's
// three characters pushes the line past 13 characters, and the line keeps its
// first 13.
void write_shown_value(char* out, const char* format, int64_t value) {
    const int64_t shown = std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    std::snprintf(out, line_size, format, static_cast<int>(shown));
}

void write_epr(char* out, const char* format, const Text3& engine_1, const Text3& engine_2) {
    std::snprintf(out, line_size, format, engine_1[0], engine_1[1], engine_1[2], engine_2[0], engine_2[1], engine_2[2]);
}

void write_normal_line(char* out, const NormalPage& page, uint32_t line) {
    const PdcsState& p = state;
    if (line == title_line) {
        write_text_line(out, page.title);
        return;
    }
    const Line& l = page.lines[line - first_field_line];
    switch (l.shows) {
        case Shows::text: write_text_line(out, l.text); break;
        case Shows::field: {
            const bool selected = p.pdcs_cursor == line;
            const bool typed = selected && p.pdcs_edit_field == static_cast<int32_t>(line);
            const FieldFormats& formats = *l.formats;
            const char* format = typed ? typing_format(formats) : selected ? formats.selected : formats.unselected;
            write_field_line(out, format, fields[l.field]);
            break;
        }
        case Shows::weights: write_text_line(out, p.weights_in_kg ? weights_kgs : weights_lbs); break;
        case Shows::full_epr: write_epr(out, l.text, p.full_epr_1_text, p.full_epr_2_text); break;
        case Shows::reduced_epr: write_epr(out, l.text, p.red_epr_1_text, p.red_epr_2_text); break;
        case Shows::isa_deviation: write_shown_value(out, l.text, p.isa_deviation); break;
        case Shows::tat: write_shown_value(out, l.text, p.tat); break;
        case Shows::sat_c: write_shown_value(out, l.text, p.sat_c); break;
        case Shows::sat_f: write_shown_value(out, l.text, p.sat_f); break;
        case Shows::tas: write_shown_value(out, l.text, p.tas); break;
    }
}

void write_invalid_line(char* out, const InvalidPage& page, uint32_t line) {
    const PdcsState& p = state;
    const Field& f = fields[page.field];
    const char* shown = blank;
    switch (line) {
        case title_line:
            // Every INVALID page has a normal parent page.
            if (const NormalPage* parent = normal_page(page.parent)) shown = parent->title;
            break;
        case invalid_message_line: shown = invalid_text; break;
        case invalid_field_line: {
            const FieldFormats& formats = page.formats;
            const bool unselected = formats.unselected && p.pdcs_cursor != invalid_field_line;
            const char* format = p.pdcs_edit_field == invalid_field_line ? typing_format(formats)
                                 : unselected                            ? formats.unselected
                                                                         : formats.selected;
            write_field_line(out, format, f);
            return;
        }
        case limit_message_line: shown = !f.never_too_low && rejected_value < f.lowest ? too_low_text : too_high_text; break;
        default: break;
    }
    write_text_line(out, shown);
}

template <uint32_t DisplayLine>
double SIM_CALL line_text(ELEMENT_STRING* s) {
    if (const InvalidPage* invalid = invalid_page(state.pdcs_page))
        write_invalid_line(s->string, *invalid, DisplayLine);
    else if (const NormalPage* page = normal_page(state.pdcs_page))
        write_normal_line(s->string, *page, DisplayLine);
    else
        s->string[0] = '\0';
    return 0;
}

double SIM_CALL knob_position(ELEMENT_ICON*) { return state.pdcs_knob; }

// ---------------------------------------------------------------- typing

// Ends the typing in progress: the field typing began in gets back the text
// it had then, and nothing is being typed afterwards.
void end_typing() {
    PdcsState& p = state;
    if (const Field* f = field_of(p.backup_field)) std::snprintf(f->text, f->width + 1, "%s", p.backup_text);
    p.pdcs_edit_field = 0;
    p.digits_left = 0;
    p.backup_text[0] = '\0';
    p.backup_field = no_field;
}

// A key or the knob that changes the page ends the typing in progress.
void show_page(int32_t code) {
    if (code != state.pdcs_page) end_typing();
    state.pdcs_page = code;
}

// Moves the text one character to the left and puts `c` in the last position.
void shift_in(char* text, int32_t width, char c) {
    std::memmove(text, text + 1, static_cast<size_t>(width - 1));
    text[width - 1] = c;
}

void type_character(char c) {
    PdcsState& p = state;
    p.key_char = c;
    const Field* f = field_of(field_on_line(p.pdcs_edit_field));
    if (!f || p.digits_left <= 0) return;
    // Every write stays within the target field's own width.
    const int32_t width = std::min(p.field_width, f->width);
    if (width <= 0) return;
    if (p.digits_left == p.field_width) {
        f->text[width - 1] = c;
        --p.digits_left;
        return;
    }
    if (c == '-') return;
    if (f->typing == Typing::tenths && p.pdcs_page == page_load_1_2 && p.digits_left == 2) {
        shift_in(f->text, width, '.');
        --p.digits_left;
    }
    shift_in(f->text, width, c);
    --p.digits_left;
}

// The field's text read as atoi reads it, within the field's width: leading
// blanks, an optional minus, digits up to the first other character.
int32_t parse(const Field& f) {
    int32_t i = 0;
    while (i < f.width && f.text[i] == ' ') ++i;
    const bool negative = i < f.width && f.text[i] == '-';
    if (negative) ++i;
    int32_t n = 0;
    for (; i < f.width && f.text[i] >= '0' && f.text[i] <= '9'; ++i) n = n * 10 + (f.text[i] - '0');
    return negative ? -n : n;
}

void store(const Number& n, int32_t v) {
    if (n.whole) *n.whole = v;
    if (n.knots) *n.knots = static_cast<uint32_t>(v);
    if (n.thousands) *n.thousands = v;
}

bool accepted(const Field& f, int32_t v) { return v >= f.lowest && v <= f.highest; }

// One or two digits typed into a tenths field, with no point yet: the
// digits become the whole part and the tenths are 0 (5 gives 5.0, 8 5 gives 85.0).
void complete_tenths(const Field& f) {
    const PdcsState& p = state;
    if (f.typing != Typing::tenths || p.digits_left < 2 || p.digits_left >= f.width) return;
    std::memmove(f.text, f.text + 2, static_cast<size_t>(f.width - 2));
    f.text[f.width - 2] = '.';
    f.text[f.width - 1] = '0';
}

void derive(const Field& f, int32_t v) {
    switch (f.derived) {
        case Derived::nothing: break;
        case Derived::fahrenheit: {
            const TemperaturePair& t = *f.pair;
            t.fahrenheit = celsius_to_fahrenheit(v);
            write_temperature_text(t.fahrenheit_text, t.fahrenheit);
            t.compute_limit(v);
            break;
        }
        case Derived::celsius: {
            const TemperaturePair& t = *f.pair;
            t.celsius = fahrenheit_to_celsius(v);
            write_temperature_text(t.celsius_text, t.celsius);
            t.compute_limit(t.celsius);
            break;
        }
        case Derived::isa_text: compute_isa_text(); break;
    }
}

// The field being typed on a normal page: accepted, or shown on its INVALID page.
void check_typed_field(const NormalPage& page) {
    PdcsState& p = state;
    const Line* l = p.pdcs_edit_field > 0 ? field_line(page, static_cast<uint32_t>(p.pdcs_edit_field)) : nullptr;
    if (!l) return;
    const Field& f = fields[l->field];
    complete_tenths(f);
    const int32_t v = parse(f);
    if (!accepted(f, v)) {
        rejected_value = v;
        if (const InvalidPage* invalid = invalid_page_for(page.code, l->field)) p.pdcs_page = invalid->code;
        return;
    }
    store(f.number, v);
    p.pdcs_cursor = l->accepted_cursor;
    derive(f, v);
}

// The field of an INVALID page, typed again or not.
void recheck_field(const InvalidPage& page) {
    PdcsState& p = state;
    const Field& f = fields[page.field];
    const int32_t v = parse(f);
    if (!accepted(f, v)) {
        rejected_value = v;
        p.pdcs_cursor = page.rejected_cursor;
        p.pdcs_edit_field = 0;
        return;
    }
    store(f.number, v);
    complete_tenths(f);
    p.pdcs_page = page.parent;
    p.pdcs_cursor = page.accepted_cursor;
    derive(f, v);
}

// After the enter key the selection moves on; on LOAD 2-2 from line 3 past the empty line 4.
void advance_selection() {
    PdcsState& p = state;
    if (p.pdcs_page == page_load_2_2 && p.pdcs_cursor == 3)
        p.pdcs_cursor = 5;
    else
        p.pdcs_cursor = p.pdcs_cursor < last_line ? p.pdcs_cursor + 1 : first_field_line;
}

// ---------------------------------------------------------------- mouse handlers

void key_sound() {
    play_when_enabled(pdcs_button);
}

int32_t SIM_CALL blank_key(PIXPOINT*, uint32_t) {
    key_sound();
    return 0;
}

int32_t SIM_CALL engage_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (p.pdcs_page == page_self_test && !p.test_running)
        p.test_running = 1;
    else if (p.pdcs_page == page_full && !p.full_epr_engaged && p.oat_c != not_entered)
        p.full_epr_engaged = 1;
    else if (p.pdcs_page == page_reduced && !p.reduced_epr_engaged && p.red_oat_c != not_entered)
        p.reduced_epr_engaged = 1;
    key_sound();
    return 0;
}

int32_t SIM_CALL line_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (const NormalPage* page = normal_page(p.pdcs_page)) {
        if (page->next_line) {
            p.pdcs_cursor = page->next_line(p.pdcs_cursor);
            // Leaving the line being typed abandons the typing.
            if (p.pdcs_edit_field != 0 && p.pdcs_cursor != static_cast<uint32_t>(p.pdcs_edit_field)) end_typing();
        }
    } else if (const InvalidPage* invalid = invalid_page(p.pdcs_page); invalid && invalid->line_key_selects) {
        p.pdcs_cursor = invalid_field_line;
    }
    key_sound();
    return 0;
}

int32_t SIM_CALL edit_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    p.digits_left = 0;
    const int32_t line = invalid_page(p.pdcs_page) ? invalid_field_line : static_cast<int32_t>(p.pdcs_cursor);
    const FieldId id = field_on_line(line);
    if (const Field* f = field_of(id)) {
        // Pressed again on the field being typed, the backup keeps the text typing began from.
        if (p.pdcs_edit_field != line || p.backup_field != id) {
            std::snprintf(p.backup_text, sizeof p.backup_text, "%s", f->text);
            p.backup_field = id;
        }
        p.pdcs_edit_field = line;
        std::memset(f->text, ' ', static_cast<size_t>(f->width));
        f->text[f->width] = '\0';
        p.digits_left = p.field_width = f->width;
    }
    key_sound();
    return 0;
}

int32_t SIM_CALL enter_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (const NormalPage* page = normal_page(p.pdcs_page)) check_typed_field(*page);
    if (const InvalidPage* invalid = invalid_page(p.pdcs_page)) recheck_field(*invalid);
    p.pdcs_edit_field = 0;
    p.digits_left = 0;
    p.backup_text[0] = '\0';
    p.backup_field = no_field;
    advance_selection();
    key_sound();
    return 0;
}

// Digits 1 and 7 also open LOAD 1-2 and TEMP 1-2 once the self test has run.
struct DigitJump {
    char digit;
    int32_t page;
    uint32_t cursor;
};
constexpr DigitJump digit_jumps[] = {{'1', page_load_1_2, 2}, {'7', page_temp_1_2, 0}};

template <char Digit>
int32_t SIM_CALL digit_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    for (const DigitJump& jump : digit_jumps) {
        if (jump.digit == Digit && p.pdcs_ready && p.test_running && p.pdcs_edit_field == 0 &&
            p.pdcs_page != jump.page) {
            show_page(jump.page);
            p.pdcs_cursor = jump.cursor;
        }
    }
    type_character(Digit);
    key_sound();
    return 0;
}

int32_t SIM_CALL minus_key(PIXPOINT*, uint32_t) {
    type_character('-');
    key_sound();
    return 0;
}

int32_t SIM_CALL mode_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (p.pdcs_knob == knob_test) {
        show_page(page_standby);
        p.test_running = 0;
    } else if (p.pdcs_knob == knob_takeoff) {
        show_page(page_full);
        p.full_epr_engaged = p.reduced_epr_engaged = 0;
    }
    key_sound();
    return 0;
}

// The page keys toggle the two LOAD pages and the two takeoff pages, and
// step between the TEMP pages; a takeoff limit engaged on the page left is
// disengaged.
struct PageTurn {
    int32_t from;
    int32_t to;
    uint32_t cursor;
    bool disengages;
};
constexpr PageTurn forward_turns[] = {{page_load_1_2, page_load_2_2, 2, true},
                                      {page_load_2_2, page_load_1_2, 2, true},
                                      {page_full, page_reduced, 2, true},
                                      {page_reduced, page_full, 2, true},
                                      {page_temp_1_2, page_temp_2_2, 2, false}};
constexpr PageTurn back_turns[] = {{page_load_2_2, page_load_1_2, 2, true},
                                   {page_load_1_2, page_load_2_2, 2, true},
                                   {page_reduced, page_full, 2, true},
                                   {page_full, page_reduced, 2, true},
                                   {page_temp_2_2, page_temp_1_2, 0, false}};

template <size_t N>
void turn_page(const PageTurn (&turns)[N]) {
    PdcsState& p = state;
    for (const PageTurn& turn : turns) {
        if (turn.from != p.pdcs_page) continue;
        show_page(turn.to);
        p.pdcs_cursor = turn.cursor;
        if (turn.disengages) p.full_epr_engaged = p.reduced_epr_engaged = 0;
        return;
    }
}

int32_t SIM_CALL page_forward_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (p.pdcs_knob == knob_test && p.pdcs_page < page_self_test)
        show_page(p.pdcs_page + 1);
    else
        turn_page(forward_turns);
    key_sound();
    return 0;
}

int32_t SIM_CALL page_back_key(PIXPOINT*, uint32_t) {
    PdcsState& p = state;
    if (p.pdcs_knob == knob_test && (p.pdcs_page == page_config || p.pdcs_page == page_self_test))
        show_page(p.pdcs_page - 1);
    else
        turn_page(back_turns);
    key_sound();
    return 0;
}

// At 1 the knob opens FULL and ends any typing; at 0 it opens STANDBY.
void knob_moved() {
    PdcsState& p = state;
    if (p.pdcs_knob == knob_takeoff) {
        show_page(page_full);
        p.pdcs_cursor = first_field_line;
        end_typing();
    } else if (p.pdcs_knob == knob_test) {
        show_page(page_standby);
    }
}

int32_t SIM_CALL knob_left(PIXPOINT*, uint32_t) {
    if (state.pdcs_knob > knob_test) --state.pdcs_knob;
    knob_moved();
    return 0;
}

int32_t SIM_CALL knob_right(PIXPOINT*, uint32_t) {
    if (state.pdcs_knob < last_knob_position) ++state.pdcs_knob;
    knob_moved();
    return 0;
}

}  // namespace

GAUGEHDR pdcs_cdu_gauge = gauge_header<chain>("pdcs_cdu", mouse, &pdcs_cdu_callback);

}  // namespace vexal
