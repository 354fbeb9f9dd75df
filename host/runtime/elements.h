// The element engine: walks a gauge's element chain, reads source variables,
// calls value functions, applies scales, rate limits, ranges and failures,
// and turns what is visible into a draw list. No pixels are drawn here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/gauges.h"

namespace host {

// One visible element, as the renderer needs it.
struct DrawItem {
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
    char string[STRING_BUFFER_SIZE] = {};  // string: the text, clipped to its character count
};

// What the engine needs from the panel system around it.
struct ElementContext {
    std::function<void(MODULE_VAR*)> lookup;           // lookup_var
    std::function<bool(uint32_t key)> failed;          // failure key active
    std::function<PIXPOINT(uint32_t bitmap)> bitmap_size;  // {0,0} when unknown
};

// The element reached by following the first next-element entry `index` times; null past the end.
ELEMENT_HEADER* element_at(ELEMENT_HEADER* root, uint32_t index);
uint32_t chain_length(ELEMENT_HEADER* root);

// The action of the first active failure in the element's record.
uint32_t failure_action(const ELEMENT_HEADER& e, const ElementContext& ctx);

// Clockwise angle of a needle's scale for a value, interpolated between the
// scale's points and clamped to its ends.
double needle_scale_angle(const NONLINEARITY* table, uint32_t count, double value);
// Fills each scale point's unwrapped clockwise angle from the needle's pivot.
void compute_scale_angles(NONLINEARITY* table, uint32_t count, PIXPOINT pivot);

void install_elements(ELEMENT_HEADER* root, GAUGEHDR* header, const ElementContext& ctx);
void update_elements(ELEMENT_HEADER* root, const ElementContext& ctx);
void plot_elements(ELEMENT_HEADER* root, const ElementContext& ctx, std::vector<DrawItem>& out);

}  // namespace host
