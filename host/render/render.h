// The renderer: draws a gauge's draw list into an image with Cairo, and
// composes a panel window from the gauges placed on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/runtime/elements.h"
#include "sim/gauges.h"

namespace host {

class Host;

// An image in Cairo's ARGB32 layout: one premultiplied 0xAARRGGBB word per
// pixel, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// False in a build without a renderer (no Cairo): every picture asked for is then refused with the reason.
bool can_draw();
const char* cannot_draw_reason();

Image make_image(int width, int height, uint32_t fill = 0);
uint32_t pixel_at(const Image& image, int x, int y);   // 0 outside the image

// Reads and writes PNG files; false with a message in `error` on failure.
bool read_png(const std::string& path, Image& out, std::string& error);
bool write_png(const Image& image, const std::string& path, std::string& error);

// A gauge's bitmaps by resource id; null when the gauge has none of that id.
using BitmapLookup = std::function<const Image*(uint32_t bitmap)>;

// The generated art of every module, read from `dir`/<module>/<id>.png on
// first use and kept.
struct ArtStore {
    std::string dir;
    std::map<std::pair<std::string, uint32_t>, Image> images;
    std::set<std::pair<std::string, uint32_t>> missing;   // looked for and not found
    std::vector<std::string> problems;                      // why, for the first few of them
};

const Image* find_art(ArtStore& art, const std::string& module, uint32_t bitmap);

// Draws one gauge's draw list at its own size (gauge pixels). Bitmaps that
// cannot be found are skipped.
Image render_gauge(const DrawList& draw, PIXPOINT gauge_size, const BitmapLookup& bitmaps);

// What the last drawing of every gauge and window gave, so that a window is
// drawn again only where the gauges on it drew something else.
struct RenderCache {
    struct Gauge {
        std::string module;
        DrawList draw;                     // the draw list the image shows
        PIXPOINT size{};
        Image image;
        uint64_t version = 0;              // which drawing the image is; 0 none yet
    };
    struct Layer {                         // a gauge as a window image shows it
        size_t placement;
        PIXBOX rect;
        PIXPOINT size;
        uint64_t version;
    };
    struct WindowImage {
        std::vector<Layer> layers;         // in drawing order
        Image image;
    };
    std::vector<Gauge> gauges;             // by placement
    std::vector<WindowImage> windows;      // by window
    uint64_t drawings = 0;                 // gauge images drawn so far
};

// Draws a window at its design size: every placement of the window, drawn
// from its last frame's draw list and scaled into its rectangle, in
// placement order. Gauges whose draw lists are those `cache` last drew are
// not drawn again, and of the window only what they cover changes.
const Image& render_window(const Host& host, size_t window, ArtStore& art, RenderCache& cache);
// The same, drawn afresh.
Image render_window(const Host& host, size_t window, ArtStore& art);

// The font family a gauge's font name is drawn with (always one that exists).
std::string font_family_for(const char* gauge_font);

}  // namespace host
