// The renderer of a build without Cairo (the Windows host): the panel runs,
// sounds and traces as everywhere, and every picture asked for is refused
// with that reason.
#include "host/render/render.h"

namespace host {

namespace {

const char* const unavailable = "snapshots are unavailable: this build of panelhost has no renderer (it needs Cairo)";

}  // namespace

bool can_draw() { return false; }
const char* cannot_draw_reason() { return unavailable; }

Image make_image(int width, int height, uint32_t fill) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, fill);
    return image;
}

uint32_t pixel_at(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

bool read_png(const std::string& path, Image&, std::string& error) {
    error = path + ": " + unavailable;
    return false;
}

bool write_png(const Image&, const std::string& path, std::string& error) {
    error = path + ": " + unavailable;
    return false;
}

const Image* find_art(ArtStore&, const std::string&, uint32_t) { return nullptr; }

Image render_gauge(const DrawList&, PIXPOINT, const BitmapLookup&) { return {}; }

const Image& render_window(const Host&, size_t window, ArtStore&, RenderCache& cache) {
    if (cache.windows.size() <= window) cache.windows.resize(window + 1);
    return cache.windows[window].image;
}

Image render_window(const Host&, size_t, ArtStore&) { return {}; }

std::string font_family_for(const char*) { return {}; }

}  // namespace host
