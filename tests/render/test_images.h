// Test bitmaps whose every flip, turn and channel swap looks different.
#pragma once

#include <cstdint>
#include <string>

#include "host/render/render.h"

namespace render_test {

inline constexpr uint32_t clear = 0x00000000;
inline constexpr uint32_t red = 0xFFE01010;     // the F's stem and top bar
inline constexpr uint32_t green = 0xFF10C020;   // the F's middle bar
inline constexpr uint32_t backdrop = 0xFF202060;

// An "F" in two colours on a transparent ground, `scale` pixels per cell of
// its 4 x 5 cell grid:  RRRR / R... / RGG. / R... / R...
host::Image f_glyph(int scale = 2);

// A vertical strip of `rows` rows, each row one colour that names its index.
host::Image numbered_strip(int width, int rows);
uint32_t strip_row_colour(int row);

host::Image filled(int width, int height, uint32_t colour);

// Number of pixels of `image` that are exactly `colour`.
int count_of(const host::Image& image, uint32_t colour);

// Bounding box of the pixels that differ from `ground`; w = 0 when there are none.
PIXBOX ink_box(const host::Image& image, uint32_t ground);

// Writes an image to <dir>/<module>/<id>.png, creating folders.
void save_art(const host::Image& image, const std::string& dir, const std::string& module, uint32_t id);

// A fresh, empty folder under the system's temporary folder.
std::string fresh_dir(const std::string& name);

}  // namespace render_test
