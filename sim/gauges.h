// The panel system's records as gauge modules see them: module descriptor,
// import table, gauge header, element and mouse records, variable records and
// the panel function table. Shared by the plug-ins and the host; no logic.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define SIM_CALL __stdcall
#else
#define SIM_CALL
#endif

#if defined(_WIN32)
#define SIM_EXPORT_ATTRIBUTE __declspec(dllexport)
#else
#define SIM_EXPORT_ATTRIBUTE __attribute__((visibility("default")))
#endif

struct GAUGEHDR;
struct ELEMENT_HEADER;
struct MODULE_VAR;

struct PIXPOINT {
    int32_t x;
    int32_t y;
};

struct PIXBOX {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

// ---------------------------------------------------------------- variables

// A variable's value as the panel system stores it: read as a double, or as
// an integer in the low 32 bits for the integer-kind variables.
union UNIVERSAL_VAR {
    double n;
    uint32_t d;
    int32_t i;
    void* p;
    uint64_t raw;
};

enum VAR_TYPE : uint32_t {
    VAR_TYPE_NONE = 0,
    TYPE_FLOAT64 = 1,
    TYPE_UINT32 = 2,
    TYPE_INT32 = 3,
    TYPE_NAMED_INT32 = 19,     // a 32-bit integer exchanged by name between modules
};

// A gauge's binding of one simulator variable (by token) or of a named
// variable (var_ptr, after initialize_var_by_name).
// `MODULE_VAR v = {TOKEN};` binds a token; the rest belongs to the panel system.
struct MODULE_VAR {
    uint32_t id;                       // token number
    void* var_ptr = nullptr;           // named variable bound by the panel system, or null
    uint32_t var_type = VAR_TYPE_NONE; // VAR_TYPE of a named variable
    UNIVERSAL_VAR var_value{};         // value written by lookup_var
    UNIVERSAL_VAR var_old{};           // value before the last lookup_var
};

// ---------------------------------------------------------------- failures

enum FailureKey : uint32_t {
    FAIL_NONE = 0,
    FAIL_SYSTEM_ELECTRICAL_PANELS = 20,
};

enum FailureAction : uint32_t {
    FAIL_ACTION_NONE = 0,
    FAIL_ACTION_FREEZE = 1,   // the element keeps its last value
    FAIL_ACTION_ZERO = 2,     // the element's value reads 0
    FAIL_ACTION_NO_DRAW = 3,  // the element is not drawn
    FAIL_ACTION_COVER = 4,    // drawn as failed (treated as no draw)
};

// A list of {failure key, action}, ended by an entry with key FAIL_NONE.
struct FAILURE_RECORD {
    uint32_t key;
    uint32_t action;
};

// ---------------------------------------------------------------- elements

enum ElementType : uint32_t {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE = 1,
    ELEMENT_TYPE_STRING = 2,
    ELEMENT_TYPE_SLIDER = 3,
    ELEMENT_TYPE_ICON = 4,
    ELEMENT_TYPE_MOVING_IMAGE = 5,
    ELEMENT_TYPE_SPRITE = 6,
};

// Image flags.
inline constexpr uint32_t IMAGE_USE_TRANSPARENCY = 0x1;
inline constexpr uint32_t IMAGE_USE_ERASE = 0x2;
inline constexpr uint32_t IMAGE_USE_BRIGHT = 0x4;
inline constexpr uint32_t IMAGE_BILINEAR_COLOR = 0x80;
inline constexpr uint32_t IMAGE_USE_LUMINOUS = 0x4000;
inline constexpr uint32_t IMAGE_HIDDEN = 0x40000000;

// Fields every element record starts with. Fields marked "panel system" are
// written by the host; a gauge's static table leaves them zero.
struct ELEMENT_HEADER {
    uint32_t element_type;            // ElementType
    uint32_t resource_id;             // bitmap id in the owning module
    PIXPOINT position;                // on the gauge background (needle: its pivot)
    PIXPOINT ofs;                     // needle: pivot inside the needle bitmap
    ELEMENT_HEADER** next_element;    // null-terminated list; the first entry is the chain
    const FAILURE_RECORD* failure_systems;  // null or a list ended by FAIL_NONE
    uint32_t image_flags;             // IMAGE_* bits, hidden bit included
    PIXPOINT image_size;              // panel system: drawn size of the current image
    GAUGEHDR* gauge_header;           // panel system: header of the list it was installed from
};

// Value functions: called when the element is updated, with the element record.
struct ELEMENT_NEEDLE;
struct ELEMENT_STRING;
struct ELEMENT_SLIDER;
struct ELEMENT_ICON;
struct ELEMENT_MOVING_IMAGE;
struct ELEMENT_SPRITE;
using NEEDLE_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_NEEDLE*);
using STRING_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_STRING*);
using SLIDER_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_SLIDER*);
using ICON_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_ICON*);
using MOVING_IMAGE_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_MOVING_IMAGE*);
using SPRITE_UPDATE_CALLBACK = double(SIM_CALL*)(ELEMENT_SPRITE*);

struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
};

// One point of a needle's scale: the value and the point on the background
// the needle points at. `degrees` is the panel system's: the clockwise angle
// from the pivot to the point, unwrapped so that the scale always turns
// clockwise from one point to the next.
struct NONLINEARITY {
    PIXPOINT pt;
    double value;
    double degrees;
};

struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;            // token 0: none
    NEEDLE_UPDATE_CALLBACK update_cb; // null: the source's value
    NONLINEARITY* nonlinearity;       // null: the value is an angle in degrees, clockwise
    uint32_t nonlinearity_count;
    double max_degrees_per_tick;      // 0: no rate limit
    double value;                     // panel system: last value
    double angle;                     // panel system: drawn angle, degrees clockwise
    double target_angle;              // panel system: angle the value asks for
    int32_t updated;                  // panel system: angle valid
};

inline constexpr int STRING_BUFFER_SIZE = 64;

struct COLOR_RGB {
    uint8_t r, g, b;
};

enum StringFlags : uint32_t {
    STRING_ALIGN_LEFT = 0x0,
    STRING_ALIGN_CENTER = 0x1,
    STRING_ALIGN_RIGHT = 0x2,
    STRING_VCENTER = 0x4,
};

struct ELEMENT_STRING {
    ELEMENT_HEADER header;
    MODULE_VAR source_var[3];         // read before the callback
    STRING_UPDATE_CALLBACK update_cb; // formats into `string` on every update
    PIXPOINT box;                     // width, height of the text box
    uint32_t max_chars;               // characters drawn; the rest is clipped
    const char* font_name;
    int32_t font_weight;
    COLOR_RGB fore_color;
    COLOR_RGB back_color;
    COLOR_RGB highlight_color;
    uint32_t string_flags;            // StringFlags
    char string[STRING_BUFFER_SIZE];  // the text, written by the callback
};

struct SLIDER_AXIS {
    MODULE_VAR source_var;
    double scale;                     // pixels per unit of value
    SLIDER_UPDATE_CALLBACK update_cb;
    double value;                     // panel system
    int32_t active;                   // the axis moves the slider
};

struct ELEMENT_SLIDER {
    ELEMENT_HEADER header;
    SLIDER_AXIS x;
    SLIDER_AXIS y;
};

struct ELEMENT_ICON {
    ELEMENT_HEADER header;            // resource_id: the image of state 0
    MODULE_VAR source_var;
    ICON_UPDATE_CALLBACK update_cb;
    uint32_t state_count;             // images base .. base + count - 1
    int32_t state;                    // panel system: current state, -1 none
};

struct MOVING_AXIS {
    MODULE_VAR source_var;
    MOVING_IMAGE_UPDATE_CALLBACK update_cb;
    double min_value;                 // value that puts the strip's start at the window's start
    double max_value;                 // value that puts the strip's end at the window's end
    int32_t active;
    double value;                     // panel system
    double fraction;                  // panel system: 0..1 along the travel
    int32_t offset;                   // panel system: pixels of the strip before the window
};

// Strip bitmap = resource_id; its window (mask) bitmap is resource_id + 1.
struct ELEMENT_MOVING_IMAGE {
    ELEMENT_HEADER header;            // position: the window's top left
    MOVING_AXIS x;
    MOVING_AXIS y;
};

struct SPRITE_CHANNEL {
    MODULE_VAR source_var;
    SPRITE_UPDATE_CALLBACK update_cb;
    double scale;
    int32_t active;
    double value;                     // panel system: value x scale
};

// Texture bitmap = resource_id; mask bitmap = resource_id + 1, placed at position.
struct ELEMENT_SPRITE {
    ELEMENT_HEADER header;
    PIXPOINT texture_center;          // on the gauge: rotation centre
    double texture_scale_x;
    double texture_scale_y;
    SPRITE_CHANNEL x;                 // offset in pixels, rotated frame
    SPRITE_CHANNEL y;
    SPRITE_CHANNEL rotation;          // degrees, positive counter-clockwise
};

// ---------------------------------------------------------------- mouse

enum MouseRectType : uint32_t {
    MOUSE_RECT_EOL = 0,
    MOUSE_RECT_PARENT = 1,
    MOUSE_RECT_CHILD = 2,
    MOUSE_RECT_END_PARENT = 3,
    MOUSE_RECT_USER = 4,              // a tooltip entry: api_data points at its text; takes no events
};

// Mouse flags: what an area reacts to, and what a handler is told.
inline constexpr uint32_t MOUSE_NONE = 0;
inline constexpr uint32_t MOUSE_RIGHTSINGLE = 0x80000000;
inline constexpr uint32_t MOUSE_MIDDLESINGLE = 0x40000000;
inline constexpr uint32_t MOUSE_LEFTSINGLE = 0x20000000;
inline constexpr uint32_t MOUSE_LEFTDRAG = 0x00800000;
inline constexpr uint32_t MOUSE_MOVE = 0x00400000;
inline constexpr uint32_t MOUSE_DOWN_REPEAT = 0x00200000;
inline constexpr uint32_t MOUSE_LEFTRELEASE = 0x00020000;
inline constexpr uint32_t MOUSE_RIGHTRELEASE = 0x00080000;

enum CursorType : uint32_t {
    CURSOR_NONE = 0,
    CURSOR_NORMAL = 1,
    CURSOR_UPARROW = 2,
    CURSOR_DOWNARROW = 3,
    CURSOR_LEFTARROW = 4,
    CURSOR_RIGHTARROW = 5,
    CURSOR_HAND = 6,
    CURSOR_CROSSHAIR = 7,
    CURSOR_GRAB = 8,
};

// A handler gets the point relative to its area and the event's flag word; returns 0.
using MOUSE_FUNCTION = int32_t(SIM_CALL*)(PIXPOINT* relative_point, uint32_t mouse_flags);

struct MOUSERECT {
    uint32_t rect_flags;              // MouseRectType
    PIXBOX relative_box;              // in gauge pixels
    uint32_t cursor;                  // CursorType
    uint32_t help_id;
    uint32_t mouse_flags;             // events the area takes
    uint32_t event_id;                // event area: key event sent with value 0, no handler
    MOUSE_FUNCTION mouse_function;
    void* api_data;
};

// ---------------------------------------------------------------- gauges

enum PanelService : int32_t {
    PANEL_SERVICE_PRE_QUERY = 0,
    PANEL_SERVICE_POST_QUERY = 1,
    PANEL_SERVICE_PRE_INSTALL = 2,
    PANEL_SERVICE_POST_INSTALL = 3,
    PANEL_SERVICE_PRE_INITIALIZE = 4,
    PANEL_SERVICE_POST_INITIALIZE = 5,
    PANEL_SERVICE_PRE_UPDATE = 6,
    PANEL_SERVICE_POST_UPDATE = 7,
    PANEL_SERVICE_PRE_GENERATE = 8,
    PANEL_SERVICE_POST_GENERATE = 9,
    PANEL_SERVICE_PRE_DRAW = 10,
    PANEL_SERVICE_POST_DRAW = 11,
    PANEL_SERVICE_PRE_KILL = 12,
    PANEL_SERVICE_POST_KILL = 13,
    PANEL_SERVICE_CONNECT_TO_WINDOW = 14,
    PANEL_SERVICE_DISCONNECT = 15,
    PANEL_SERVICE_PANEL_OPEN = 16,
    PANEL_SERVICE_PANEL_CLOSE = 17,
};

inline constexpr uint32_t GAUGE_HEADER_VERSION_800 = 800;
inline constexpr uint32_t GAUGE_HEADER_VERSION_700 = 700;
inline constexpr uint32_t GAUGE_HEADER_VERSION_610 = 610;

using QUERY_ROUTINE = void(SIM_CALL*)();
using INSTALL_ROUTINE = void(SIM_CALL*)(void* resource_file_handle);
using INITIALIZE_ROUTINE = void(SIM_CALL*)();
using UPDATE_ROUTINE = void(SIM_CALL*)();
using GENERATE_ROUTINE = void(SIM_CALL*)(uint32_t phase);
using DRAW_ROUTINE = void(SIM_CALL*)();
using KILL_ROUTINE = void(SIM_CALL*)();
using GAUGE_CALLBACK = void(SIM_CALL*)(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);

struct GAUGEHDR {
    uint32_t gauge_header_version;
    const char* gauge_name;
    ELEMENT_HEADER** elements_list;   // {root, null}
    QUERY_ROUTINE query_routine;
    INSTALL_ROUTINE install_routine;
    INITIALIZE_ROUTINE initialize_routine;
    UPDATE_ROUTINE update_routine;
    GENERATE_ROUTINE generate_routine;
    DRAW_ROUTINE draw_routine;
    KILL_ROUTINE kill_routine;
    void* reserved1;
    uint32_t size_x_mm;
    uint32_t size_y_mm;
    float x_adjust;
    float y_adjust;
    void* reserved2;
    void* reserved3;
    PIXPOINT position;
    void* reserved4;
    MOUSERECT* mouse_rect;
    GAUGE_CALLBACK gauge_callback;
    uint32_t user_data;
    const char* parameters;
    const char* usage;
    int32_t reserved5;
    void* reserved6;
};

// ---------------------------------------------------------------- module

struct GAUGESLINKAGE {
    uint32_t module_id;
    void(SIM_CALL* module_init)();
    void(SIM_CALL* module_deinit)();
    uint32_t module_flags;
    uint32_t module_priority;
    uint32_t module_version;
    GAUGEHDR* const* gauge_header_ptr;  // null-terminated
};

// One import entry: the panel system replaces fnptr of the entry whose id
// it knows by its function table. The list ends with {0, null}.
struct GAUGESIMPORT_ENTRY {
    uint32_t fn_id;
    void* fnptr;
};

inline constexpr uint32_t PANELS_IMPORT_ID = 0x0F;

// ---------------------------------------------------------------- panel functions

// The panel system's function table, stored into ImportTable before any
// gauge runs.
struct PANELS {
    uint32_t version;
    void(SIM_CALL* element_list_query)(ELEMENT_HEADER* element);
    void(SIM_CALL* element_list_install)(ELEMENT_HEADER* element, void* resource_file_handle);
    void(SIM_CALL* element_list_initialize)(ELEMENT_HEADER* element);
    void(SIM_CALL* element_list_update)(ELEMENT_HEADER* element);
    void(SIM_CALL* element_list_generate)(ELEMENT_HEADER* element, uint32_t phase);
    void(SIM_CALL* element_list_plot)(ELEMENT_HEADER* element);
    void(SIM_CALL* element_list_erase)(ELEMENT_HEADER* element);
    void(SIM_CALL* element_list_kill)(ELEMENT_HEADER* element);
    void(SIM_CALL* mouse_list_install)(MOUSERECT* rect, GAUGEHDR* gauge, PIXPOINT* size);
    void(SIM_CALL* mouse_list_register)(MOUSERECT* rect, GAUGEHDR* gauge);
    void(SIM_CALL* mouse_list_unregister)(MOUSERECT* rect, GAUGEHDR* gauge);
    void(SIM_CALL* lookup_var)(MODULE_VAR* var);
    void(SIM_CALL* trigger_key_event)(uint32_t event_id, uint32_t value);
    uint32_t(SIM_CALL* get_units_enum)(const char* unitname);
    double(SIM_CALL* aircraft_varget)(uint32_t simvar, uint32_t units, uint32_t index);
    void(SIM_CALL* register_var_by_name)(void* var, uint32_t var_type, const char* name);
    void(SIM_CALL* initialize_var_by_name)(MODULE_VAR* var, const char* name);
    void(SIM_CALL* unregister_var_by_name)(const char* name);
};

inline constexpr uint32_t PANELS_VERSION = 1;

// Variable number of the aircraft's total weight for aircraft_varget.
inline constexpr uint32_t AIRCRAFT_VAR_GROSS_WEIGHT = 175;
