#include "host/render/render.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/render/art_files.h"
#include "host/runtime/files.h"
#include "host/runtime/host.h"

namespace host {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degrees_to_radians = pi / 180.0;

// Windows font weights: 400 regular, 700 bold; from this one up we draw bold.
constexpr int32_t bold_weight = 600;
// Pixel height of the font relative to the text box height.
constexpr double font_fill_of_box = 0.82;
// Text without a box is drawn at this pixel height, unclipped.
constexpr double unboxed_font_size = 14.0;
// What lies behind the gauges of a window: a dark instrument-panel grey.
constexpr uint32_t panel_colour = 0xFF2E3236;

struct FontChoice {
    const char* gauge_font;             // name a gauge asks for
    std::vector<const char*> families;  // free fonts to use, best first
    const char* generic;                // fontconfig's generic family, always resolvable
};

// Gauge font names and the free fonts that stand in for them.
const FontChoice font_table[] = {
    {"Glass Gauge", {"B612 Mono", "DejaVu Sans Mono", "Liberation Mono"}, "monospace"},
    {"Tahoma", {"Liberation Sans", "DejaVu Sans"}, "sans-serif"},
};
const FontChoice default_font = {"", {"DejaVu Sans", "Liberation Sans"}, "sans-serif"};

bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

bool family_installed(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    const bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// ---- Cairo surfaces over our images

cairo_surface_t* surface_of(const Image& image) {
    // Cairo does not write through a source surface; the cast only satisfies its signature.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height,
                                               image.width * static_cast<int>(sizeof(uint32_t)));
}

void paint_image(cairo_t* cr, const Image& image, double x, double y, cairo_filter_t filter) {
    cairo_surface_t* s = surface_of(image);
    cairo_set_source_surface(cr, s, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

cairo_filter_t filter_for(uint32_t flags) {
    return (flags & IMAGE_BILINEAR_COLOR) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

void set_colour(cairo_t* cr, COLOR_RGB c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// ---- one element of each kind

// The needle bitmap points right at angle 0 and turns clockwise about its
// pivot, which may lie outside the bitmap.
void draw_needle(cairo_t* cr, const DrawItem& d, const Image& needle) {
    cairo_save(cr);
    cairo_translate(cr, d.at.x, d.at.y);
    cairo_rotate(cr, d.angle * degrees_to_radians);
    paint_image(cr, needle, -static_cast<double>(d.pivot.x), -static_cast<double>(d.pivot.y), filter_for(d.flags));
    cairo_restore(cr);
}

// The strip slides behind its window; only what the window's pixels cover shows.
void draw_moving_image(cairo_t* cr, const DrawItem& d, const Image& strip, const Image& window) {
    cairo_save(cr);
    cairo_push_group(cr);
    paint_image(cr, strip, d.at.x - d.offset_x, d.at.y - d.offset_y, CAIRO_FILTER_NEAREST);
    cairo_pop_group_to_source(cr);
    cairo_surface_t* mask = surface_of(window);
    cairo_mask_surface(cr, mask, d.at.x, d.at.y);
    cairo_surface_destroy(mask);
    cairo_restore(cr);
}

// The texture is centred on its rotation centre, offset in its own (rotated)
// frame, turned counter-clockwise, scaled, and seen only through the mask.
void draw_sprite(cairo_t* cr, const DrawItem& d, const Image& texture, const Image& mask) {
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, d.center.x, d.center.y);
    cairo_rotate(cr, -d.angle * degrees_to_radians);
    cairo_translate(cr, d.offset_x, d.offset_y);
    cairo_scale(cr, d.scale_x, d.scale_y);
    paint_image(cr, texture, -texture.width / 2.0, -texture.height / 2.0, filter_for(d.flags));
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_surface_t* m = surface_of(mask);
    cairo_mask_surface(cr, m, d.at.x, d.at.y);
    cairo_surface_destroy(m);
    cairo_restore(cr);
}

void draw_string(cairo_t* cr, const DrawItem& d, const std::string& text_to_draw) {
    const ELEMENT_STRING& s = *d.text;
    const bool boxed = s.box.x > 0 && s.box.y > 0;
    cairo_save(cr);
    if (boxed) {
        cairo_rectangle(cr, d.at.x, d.at.y, s.box.x, s.box.y);
        cairo_clip(cr);
        // A transparent string leaves its background to what lies beneath.
        if (!(d.flags & IMAGE_USE_TRANSPARENCY)) {
            set_colour(cr, s.back_color);
            cairo_paint(cr);
        }
    }
    const std::string family = font_family_for(s.font_name);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           s.font_weight >= bold_weight ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = boxed ? s.box.y * font_fill_of_box : unboxed_font_size;
    cairo_set_font_size(cr, size);
    if (boxed && s.max_chars > 0) {
        // The font is chosen so that the element's full character count fits the box.
        cairo_text_extents_t digit;
        cairo_text_extents(cr, "0", &digit);
        const double needed = digit.x_advance * s.max_chars;
        if (needed > s.box.x) {
            size *= s.box.x / needed;
            cairo_set_font_size(cr, size);
        }
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t text;
    cairo_text_extents(cr, text_to_draw.c_str(), &text);
    double x = d.at.x;
    if (boxed && (s.string_flags & STRING_ALIGN_RIGHT)) x += s.box.x - text.x_advance;
    else if (boxed && (s.string_flags & STRING_ALIGN_CENTER)) x += (s.box.x - text.x_advance) / 2;
    double baseline = d.at.y + font.ascent;
    if (boxed && (s.string_flags & STRING_VCENTER)) baseline = d.at.y + (s.box.y + font.ascent - font.descent) / 2;
    set_colour(cr, s.fore_color);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text_to_draw.c_str());
    cairo_restore(cr);
}

// An element whose placement cannot be drawn (NaN or infinite angles and
// offsets, positions beyond the drawing library's fixed-point range, a scale
// at or near zero) is left out rather than handed to the drawing library,
// which asserts on such transforms.
bool placeable(const DrawItem& d) {
    constexpr double farthest = 1e6;   // pixels: far outside any window, well inside the library's range
    constexpr double smallest_scale = 1e-4, largest_scale = 1e4;
    const auto near = [&](double v) { return std::isfinite(v) && std::fabs(v) < farthest; };
    const auto scale = [&](double v) { return std::isfinite(v) && std::fabs(v) >= smallest_scale && std::fabs(v) <= largest_scale; };
    return std::isfinite(d.angle) && near(d.offset_x) && near(d.offset_y) && near(d.at.x) && near(d.at.y) &&
           near(d.pivot.x) && near(d.pivot.y) && near(d.center.x) && near(d.center.y) &&
           (d.type != ELEMENT_TYPE_SPRITE || (scale(d.scale_x) && scale(d.scale_y)));
}

void draw_item(cairo_t* cr, const DrawList& list, const DrawItem& d, const BitmapLookup& bitmaps) {
    if (!placeable(d)) return;
    if (d.type == ELEMENT_TYPE_STRING) {
        if (d.text) draw_string(cr, d, std::string(list.text_of(d)));
        return;
    }
    const Image* image = bitmaps(d.bitmap);
    if (!image) return;
    switch (d.type) {
        case ELEMENT_TYPE_NEEDLE:
            draw_needle(cr, d, *image);
            break;
        case ELEMENT_TYPE_SLIDER:
            paint_image(cr, *image, d.at.x + d.offset_x, d.at.y + d.offset_y, CAIRO_FILTER_NEAREST);
            break;
        case ELEMENT_TYPE_MOVING_IMAGE:
            if (const Image* window = bitmaps(d.mask)) draw_moving_image(cr, d, *image, *window);
            break;
        case ELEMENT_TYPE_SPRITE:
            if (const Image* mask = bitmaps(d.mask)) draw_sprite(cr, d, *image, *mask);
            break;
        default:  // static images and icons (the engine has already chosen the icon's image)
            paint_image(cr, *image, d.at.x, d.at.y, CAIRO_FILTER_NEAREST);
            break;
    }
}

// Sizes `image` to width x height filled with `fill`, keeping its buffer.
void reset_image(Image& image, int width, int height, uint32_t fill) {
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    const size_t n = static_cast<size_t>(image.width) * image.height;
    if (fill == 0) {
        image.pixels.resize(n);
        if (n > 0) std::memset(image.pixels.data(), 0, n * sizeof(uint32_t));
    } else {
        image.pixels.assign(n, fill);
    }
}

}  // namespace

bool can_draw() { return true; }
const char* cannot_draw_reason() { return ""; }

Image make_image(int width, int height, uint32_t fill) {
    Image image;
    reset_image(image, width, height, fill);
    return image;
}

uint32_t pixel_at(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

bool read_png(const std::string& path, Image& out, std::string& error) {
    if (const PngHeader header = read_png_header(path); header.is_png && header.too_large()) {
        error = path + ": the bitmap claims " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels, more than the " + std::to_string(max_bitmap_side) + " a side and " +
                std::to_string(max_bitmap_pixels) + " in all that are drawn";
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        cairo_surface_destroy(s);
        return false;
    }
    // Whatever format the file had, copy it into ARGB32.
    Image image = make_image(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_surface_t* target = surface_of(image);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(s);
    out = std::move(image);
    return true;
}

bool write_png(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = path + ": the image is empty";
        return false;
    }
    // Written beside its place and renamed into it, so that a picture is never half a file.
    const std::string partial = path + ".partial";
    if (std::FILE* probe = std::fopen(partial.c_str(), "wb")) {
        std::fclose(probe);
    } else {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    cairo_surface_t* s = surface_of(image);
    const cairo_status_t status = cairo_surface_write_to_png(s, partial.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS || std::rename(partial.c_str(), path.c_str()) != 0) {
        error = path + ": " + (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

const Image* find_art(ArtStore& art, const std::string& module, uint32_t bitmap) {
    const auto key = std::make_pair(module, bitmap);
    if (auto it = art.images.find(key); it != art.images.end()) return &it->second;
    if (art.missing.count(key)) return nullptr;
    Image image;
    std::string error;
    if (!read_png(art.dir + "/" + module + "/" + std::to_string(bitmap) + ".png", image, error)) {
        constexpr size_t problems_kept = 5;
        if (art.problems.size() < problems_kept) art.problems.push_back(error);
        art.missing.insert(key);
        return nullptr;
    }
    return &art.images.emplace(key, std::move(image)).first->second;
}

std::string font_family_for(const char* gauge_font) {
    static std::map<std::string, std::string> chosen;   // gauge font name -> family, decided once
    const std::string key = gauge_font ? gauge_font : "";
    if (auto it = chosen.find(key); it != chosen.end()) return it->second;
    const FontChoice* choice = &default_font;
    for (const FontChoice& f : font_table)
        if (gauge_font && same_name(gauge_font, f.gauge_font)) choice = &f;
    std::string family = choice->generic;
    for (const char* candidate : choice->families)
        if (family_installed(candidate)) {
            family = candidate;
            break;
        }
    chosen[key] = family;
    return family;
}

namespace {

// Draws the list over all of `image`, whatever it held: a first static image
// or icon replaces every pixel (those it does not cover with transparency),
// which is what drawing it over a cleared image gives; otherwise the image is
// cleared first.
void draw_gauge_into(Image& image, const DrawList& draw, const BitmapLookup& bitmaps) {
    if (image.pixels.empty()) return;
    auto item = draw.begin();
    const bool first_is_image = item != draw.end() &&
                                (item->type == ELEMENT_TYPE_STATIC_IMAGE || item->type == ELEMENT_TYPE_ICON);
    const Image* first = first_is_image ? bitmaps(item->bitmap) : nullptr;
    if (!first) std::memset(image.pixels.data(), 0, image.pixels.size() * sizeof(uint32_t));
    cairo_surface_t* s = surface_of(image);
    cairo_t* cr = cairo_create(s);
    if (first) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        paint_image(cr, *first, item->at.x, item->at.y, CAIRO_FILTER_NEAREST);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        ++item;
    }
    for (; item != draw.end(); ++item) draw_item(cr, draw, *item, bitmaps);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
}

// An opaque 0xAARRGGBB colour as the source.
void set_colour_argb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
}

bool same_box(const PIXBOX& a, const PIXBOX& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool overlap(const PIXBOX& a, const PIXBOX& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The same gauges in the same places and sizes, whatever they show.
bool same_layout(const std::vector<RenderCache::Layer>& a, const std::vector<RenderCache::Layer>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].placement != b[i].placement || !same_box(a[i].rect, b[i].rect) || !(a[i].size == b[i].size))
            return false;
    return true;
}

// The placement's gauge image, drawn again only when its draw list, size or module changed.
const RenderCache::Gauge& gauge_image(const Host& host, size_t placement, ArtStore& art, RenderCache& cache) {
    const Placement& p = host.placements[placement];
    const std::string& module = host.modules.at(p.module)->name;
    RenderCache::Gauge& g = cache.gauges[placement];
    if (g.version != 0 && g.size == p.gauge_size && g.module == module && g.draw == p.draw) return g;
    g.module = module;
    g.size = p.gauge_size;
    g.draw = p.draw;
    if (g.image.width != p.gauge_size.x || g.image.height != p.gauge_size.y)
        reset_image(g.image, p.gauge_size.x, p.gauge_size.y, 0);
    draw_gauge_into(g.image, g.draw, [&](uint32_t bitmap) { return find_art(art, module, bitmap); });
    g.version = ++cache.drawings;
    return g;
}

void paint_layer(cairo_t* cr, const RenderCache::Layer& layer, const Image& gauge) {
    cairo_save(cr);
    cairo_translate(cr, layer.rect.x, layer.rect.y);
    cairo_scale(cr, static_cast<double>(layer.rect.w) / layer.size.x, static_cast<double>(layer.rect.h) / layer.size.y);
    paint_image(cr, gauge, 0, 0, CAIRO_FILTER_GOOD);
    cairo_restore(cr);
}

}  // namespace

Image render_gauge(const DrawList& draw, PIXPOINT gauge_size, const BitmapLookup& bitmaps) {
    Image image = make_image(gauge_size.x, gauge_size.y);
    draw_gauge_into(image, draw, bitmaps);
    return image;
}

const Image& render_window(const Host& host, size_t window, ArtStore& art, RenderCache& cache) {
    const Window& w = host.windows.at(window);
    int width = w.width, height = w.height;
    if (width <= 0 || height <= 0) {
        // No design size: as large as the gauges placed on it.
        for (size_t p : w.placements) {
            const PIXBOX& r = host.placements[p].rect;
            width = std::max(width, r.x + r.w);
            height = std::max(height, r.y + r.h);
        }
    }
    if (cache.gauges.size() < host.placements.size()) cache.gauges.resize(host.placements.size());
    if (cache.windows.size() <= window) cache.windows.resize(window + 1);

    std::vector<RenderCache::Layer> layers;
    for (size_t index : w.placements) {
        const Placement& p = host.placements[index];
        if (p.draw.empty() || p.gauge_size.x <= 0 || p.gauge_size.y <= 0 || p.rect.w <= 0 || p.rect.h <= 0) continue;
        layers.push_back({index, p.rect, p.gauge_size, gauge_image(host, index, art, cache).version});
    }

    RenderCache::WindowImage& drawn = cache.windows[window];
    std::vector<PIXBOX> changed;   // where the window is drawn again; empty: all of it
    if (drawn.image.width == std::max(0, width) && drawn.image.height == std::max(0, height) &&
        same_layout(drawn.layers, layers)) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].version != drawn.layers[i].version) changed.push_back(layers[i].rect);
        if (changed.empty()) return drawn.image;
    } else {
        reset_image(drawn.image, width, height, panel_colour);
    }
    drawn.layers = std::move(layers);
    if (drawn.image.pixels.empty()) return drawn.image;

    cairo_surface_t* s = surface_of(drawn.image);
    cairo_t* cr = cairo_create(s);
    if (!changed.empty()) {
        // Only the changed rectangles: the ground again, then every gauge that reaches into them, in order.
        for (const PIXBOX& r : changed) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        set_colour_argb(cr, panel_colour);
        cairo_paint(cr);
    }
    for (const RenderCache::Layer& layer : drawn.layers) {
        const bool reaches = changed.empty() || std::any_of(changed.begin(), changed.end(), [&](const PIXBOX& r) {
                                 return overlap(r, layer.rect);
                             });
        if (reaches) paint_layer(cr, layer, cache.gauges[layer.placement].image);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return drawn.image;
}

Image render_window(const Host& host, size_t window, ArtStore& art) {
    RenderCache fresh;
    return render_window(host, window, art, fresh);
}

}  // namespace host
