// The element engine: walks a gauge's element chain, reads source variables,
// calls value functions, applies scales, rate limits, ranges and failures,
// and turns what is visible into a draw list. No pixels are drawn here.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/gauges.h"

namespace host {

inline bool operator==(PIXPOINT a, PIXPOINT b) { return a.x == b.x && a.y == b.y; }

// One visible element, as the renderer needs it.
struct DrawItem {
    bool operator==(const DrawItem&) const = default;

    uint32_t type = ELEMENT_TYPE_STATIC_IMAGE;
    uint32_t chain_index = 0;  // position in the gauge's chain
    uint32_t bitmap = 0;       // image drawn (icon: base + state; moving image, sprite: strip/texture)
    uint32_t mask = 0;         // moving image window, sprite mask; 0 none
    PIXPOINT at{};             // top left on the gauge (needle: pivot on the background)
    PIXPOINT pivot{};          // needle: pivot inside its bitmap
    uint32_t flags = 0;        // image flags
    double angle = 0;          // needle: degrees clockwise; sprite: degrees counter-clockwise
    double offset_x = 0;       // moving image: strip pixels before the window; slider, sprite: displacement
    double offset_y = 0;
    PIXPOINT center{};         // sprite: texture centre on the gauge
    double scale_x = 1;        // sprite texture scale
    double scale_y = 1;
    const ELEMENT_STRING* text = nullptr;  // string: the record (font, colours, box)
    uint32_t text_begin = 0;               // string: its text in the list's text, clipped
    uint32_t text_size = 0;                //   to its character count
};

// What a gauge's last plot drew: its visible elements in chain order, and
// the texts of its strings one after another.
struct DrawList {
    std::vector<DrawItem> items;
    std::string text;

    bool operator==(const DrawList&) const = default;
    bool empty() const { return items.empty(); }
    void clear() {
        items.clear();
        text.clear();
    }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    std::string_view text_of(const DrawItem& d) const { return std::string_view(text).substr(d.text_begin, d.text_size); }
};

// Sizes of a module's bitmaps by resource id.
using BitmapSizes = std::unordered_map<uint32_t, PIXPOINT>;

// What the engine keeps of a needle beside its record. A gauge placed twice
// shares its needle records, so this is kept per record: the scale's angles
// from this needle's own pivot (a scale table may serve needles with other
// pivots), and the rate limit's step of the current frame, which a second
// placement's update repeats from the same start instead of stepping again.
struct NeedleState {
    std::vector<double> degrees;                   // per scale point, as NONLINEARITY::degrees
    uint64_t stepped_frame = UINT64_MAX;           // frame of the last rate-limited step
    double frame_start_angle = 0;                  // the angle that step started from
};
using NeedleStates = std::unordered_map<const ELEMENT_NEEDLE*, NeedleState>;

// What the engine needs from the panel system around it.
struct ElementContext {
    void (*lookup)(void* panel, MODULE_VAR*) = nullptr;  // lookup_var of `panel`
    void* panel = nullptr;
    const std::set<uint32_t>* failures = nullptr;      // failure keys active
    const BitmapSizes* bitmap_sizes = nullptr;         // of the module whose list it is
    NeedleStates* needles = nullptr;                   // null: scales read the tables' own angles, no twins
    uint64_t frame = 0;                                // the panel's frame count
};

// A bitmap's size; {0,0} when unknown.
PIXPOINT bitmap_size(const BitmapSizes* sizes, uint32_t bitmap);

// The element reached by following the first next-element entry `index` times; null past the end.
ELEMENT_HEADER* element_at(ELEMENT_HEADER* root, uint32_t index);
uint32_t chain_length(ELEMENT_HEADER* root);

// The action of the first active failure in the element's record.
uint32_t failure_action(const ELEMENT_HEADER& e, const ElementContext& ctx);

// Clockwise angle of a needle's scale for a value, interpolated between the
// scale's points and clamped to its ends.
double needle_scale_angle(const NONLINEARITY* table, uint32_t count, double value);
// The same with the scale's angles given apart from the table.
double needle_scale_angle(const NONLINEARITY* table, const double* degrees, uint32_t count, double value);
// Fills each scale point's unwrapped clockwise angle from the needle's pivot.
void compute_scale_angles(NONLINEARITY* table, uint32_t count, PIXPOINT pivot);
// The same into `degrees` (count entries), leaving the table as it is.
void compute_scale_angles(const NONLINEARITY* table, uint32_t count, PIXPOINT pivot, double* degrees);

void install_elements(ELEMENT_HEADER* root, GAUGEHDR* header, const ElementContext& ctx);
void update_elements(ELEMENT_HEADER* root, const ElementContext& ctx);
void plot_elements(ELEMENT_HEADER* root, const ElementContext& ctx, DrawList& out);

// One bitmap an element chain names: an icon names one per state, a moving
// image its strip and window, a sprite its texture and mask.
struct ChainBitmap {
    uint32_t bitmap;
    uint32_t element;   // position in the chain
    const char* role;   // "image", "icon state", "moving image window" ...
};
// Every bitmap the chain from `root` names, in chain order, the chain followed
// as the engine follows it.
std::vector<ChainBitmap> chain_bitmaps(ELEMENT_HEADER* root);

}  // namespace host
