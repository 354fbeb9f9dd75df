/*
 * Builds the JSON texts for pages: a hello with the whole panel, a frame message with what
 * changed, a list of variables and a notice. SentState is the memory between calls: frame_message
 * compares the panel with it and updates it, and fonts and sounds take their indexes and URLs from
 * their places in its lists. Drawing a string or starting a sound may announce a new file, which
 * happens before the message naming it is returned. SentState is changed without a lock, so calls
 * sharing one must not overlap.
 */
#include "host/web/messages.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "host/render/render.h"
#include "host/runtime/host.h"

namespace host::web {

namespace {

using nlohmann::json;

// Windows font weights from this one up are drawn bold, as the renderer does.
constexpr int32_t bold_weight = 600;

// Eight characters hold the hash sign, six hex digits and the terminator, with components from 0
// to 255.
std::string colour(COLOR_RGB c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The font file fontconfig gives for a family and weight; empty when none.
std::string font_file(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern. The
    // match is the closest font available, so the file may belong to another family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to `match`, so it is copied before that pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// The index of the font a string is drawn in, announcing its file the first time.
size_t font_index(const std::string& family, bool bold, SentState& sent, const AnnounceFile& announce) {
    const std::string key = family + (bold ? "|bold" : "|normal");
    for (size_t i = 0; i < sent.fonts.size(); ++i)
        if (sent.fonts[i] == key) return i;
    const size_t index = sent.fonts.size();
    const std::string path = font_file(family, bold);
    // A font without a file gets an empty URL but keeps its index, so fontconfig is not asked for
    // it again. With a file, index 0 gives /font/0.ttf.
    const std::string url = path.empty() ? "" : "/font/" + std::to_string(index) + ".ttf";
    if (!path.empty() && announce) announce({url, path, "font/ttf"});
    // The two lists grow together, because fonts_json reads the same index from both.
    sent.fonts.push_back(key);
    sent.font_urls.push_back(url);
    return index;
}

json fonts_json(const SentState& sent, size_t from) {
    json fonts = json::array();
    for (size_t i = from; i < sent.fonts.size(); ++i) {
        const std::string& key = sent.fonts[i];
        // Searching from the end keeps a bar inside the family name intact: "A|B|bold" splits into
        // "A|B" and "bold".
        const size_t bar = key.rfind('|');
        fonts.push_back({{"index", i}, {"family", key.substr(0, bar)}, {"bold", key.substr(bar + 1) == "bold"},
                         {"url", sent.font_urls[i]}});
    }
    return fonts;
}

// Gauge texts are single bytes in the panel system's code page; what is not
// UTF-8 goes out as the replacement character rather than failing the message.
std::string dump(const json& m) { return m.dump(-1, ' ', false, json::error_handler_t::replace); }

// A number as JSON: whole numbers as integers, which are shorter.
json number(double v) {
    // JSON has no NaN or infinity, so these go out as null.
    if (!std::isfinite(v)) return nullptr;
    // Whole numbers below 1e15 are exact in a double and fit a long long, so the cast loses
    // nothing. Others are rounded to four decimals: 12.34567 becomes 12.3457.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return std::round(v * 1e4) / 1e4;
}

std::string sound_url(const std::string& path, SentState& sent, const AnnounceFile& announce) {
    if (path.empty()) return "";
    size_t index = 0;
    while (index < sent.sound_paths.size() && sent.sound_paths[index] != path) ++index;
    const std::string url = "/sound/" + std::to_string(index) + ".wav";
    // When the path is new, `index` equals the list's size, which is the place the path now takes.
    // The same path later gives the same URL and no second announcement.
    if (index == sent.sound_paths.size()) {
        sent.sound_paths.push_back(path);
        if (announce) announce({url, path, "audio/wav"});
    }
    return url;
}

json placement_json(const Host& h, size_t index, SentState& sent, const AnnounceFile& announce) {
    const Placement& p = h.placements[index];
    return {{"index", index},
            {"module", h.modules.at(p.module)->name},
            {"name", p.header && p.header->gauge_name ? p.header->gauge_name : ""},
            {"window", p.window},
            {"rect", {p.rect.x, p.rect.y, p.rect.w, p.rect.h}},
            {"size", {p.gauge_size.x, p.gauge_size.y}},
            {"draw", draw_list_json(p.draw, sent, announce)}};
}

}  // namespace

// The sizes follow the order of h.placements, so a gauge's place here is the index that pages are
// given for it.
PanelShape panel_shape(const Host& h) {
    PanelShape shape;
    for (const Placement& p : h.placements) shape.gauges.push_back({p.gauge_size.x, p.gauge_size.y});
    shape.windows = h.windows.size();
    return shape;
}

json draw_list_json(const DrawList& draw, SentState& sent, const AnnounceFile& announce) {
    json items = json::array();
    for (const DrawItem& d : draw) {
        json item = {{"t", d.type}, {"i", d.chain_index}, {"x", d.at.x}, {"y", d.at.y}};
        if (d.type != ELEMENT_TYPE_STRING) item["b"] = d.bitmap;
        // A zero mask or flags value is left out, so a missing key stands for 0.
        if (d.mask) item["m"] = d.mask;
        if (d.flags) item["f"] = d.flags;
        switch (d.type) {
            case ELEMENT_TYPE_NEEDLE:
                item["px"] = d.pivot.x;
                item["py"] = d.pivot.y;
                item["a"] = number(d.angle);
                break;
            case ELEMENT_TYPE_SLIDER:
            case ELEMENT_TYPE_MOVING_IMAGE:
                item["ox"] = number(d.offset_x);
                item["oy"] = number(d.offset_y);
                break;
            case ELEMENT_TYPE_SPRITE:
                item["a"] = number(d.angle);
                item["ox"] = number(d.offset_x);
                item["oy"] = number(d.offset_y);
                item["cx"] = d.center.x;
                item["cy"] = d.center.y;
                item["sx"] = number(d.scale_x);
                item["sy"] = number(d.scale_y);
                break;
            case ELEMENT_TYPE_STRING:
                // A string item without text still goes out, with the common keys alone.
                if (d.text) {
                    const ELEMENT_STRING& s = *d.text;
                    item["s"] = std::string(draw.text_of(d));
                    // This may add a font to `sent`, so callers list the fonts after the draw
                    // lists are built.
                    item["font"] = font_index(font_family_for(s.font_name), s.font_weight >= bold_weight, sent, announce);
                    item["box"] = {s.box.x, s.box.y};
                    item["n"] = s.max_chars;
                    item["sf"] = s.string_flags;
                    item["fg"] = colour(s.fore_color);
                    item["bg"] = colour(s.back_color);
                }
                break;
            default:
                break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string hello_message(const Host& h, const HelloOptions& options, SentState& sent, const AnnounceFile& announce) {
    // True while no earlier message has filled `sent`. Later hellos leave the remembered draw
    // lists alone, because pages already connected still need the next frame's differences from
    // what they were sent. The new page may then get the same gauge list twice.
    const bool first = sent.draws.empty() && !h.placements.empty();
    json windows = json::array();
    for (size_t w = 0; w < h.windows.size(); ++w) {
        const Window& win = h.windows[w];
        windows.push_back({{"index", w},
                           {"ident", win.ident},
                           {"title", win.title},
                           {"width", win.width},
                           {"height", win.height},
                           {"open", win.open},
                           {"placements", win.placements}});
        if (auto it = options.positions.find(win.section); it != options.positions.end())
            windows.back()["position"] = {it->second.first, it->second.second};
    }
    json gauges = json::array();
    // Built before the message below, so that fonts_json includes the fonts these gauges have just
    // added.
    for (size_t p = 0; p < h.placements.size(); ++p) gauges.push_back(placement_json(h, p, sent, announce));
    if (first) {
        for (const Placement& p : h.placements) sent.draws.push_back(p.draw);
        for (const Window& w : h.windows) sent.open.push_back(w.open);
    }
    const json m = {{"kind", "hello"},
                    {"version", protocol_version},
                    {"frame", h.frame()},
                    {"fps", frames_per_second},
                    {"speed", options.speed},
                    {"controls", options.controls},
                    {"poke", options.poke},
                    {"windows", std::move(windows)},
                    {"gauges", std::move(gauges)},
                    {"fonts", fonts_json(sent, 0)}};
    return dump(m);
}

std::string frame_message(const Host& h, const std::vector<PageSound>& sounds, SentState& sent,
                          const AnnounceFile& announce) {
    // Fonts past this count were added while building this message, and they alone are listed in
    // it.
    const size_t fonts_before = sent.fonts.size();
    // Without an earlier hello the added entries are empty draw lists and closed windows, so
    // whatever is drawn or open counts as a change.
    sent.draws.resize(h.placements.size());
    sent.open.resize(h.windows.size(), false);
    json gauges = json::array();
    for (size_t p = 0; p < h.placements.size(); ++p) {
        if (h.placements[p].draw == sent.draws[p]) continue;
        sent.draws[p] = h.placements[p].draw;
        // A changed gauge is sent with its complete draw list, as a pair of index and items, even
        // if one item moved.
        gauges.push_back({p, draw_list_json(sent.draws[p], sent, announce)});
    }
    json windows = json::array();
    for (size_t w = 0; w < h.windows.size(); ++w) {
        if (h.windows[w].open == sent.open[w]) continue;
        sent.open[w] = h.windows[w].open;
        windows.push_back({w, h.windows[w].open});
    }
    json page_sounds = json::array();
    for (const PageSound& s : sounds) {
        json sound = {{"event", s.event}, {"id", s.id}};
        // A start needs the file and the loop flag; other events carry just the id it was started
        // with.
        if (s.event == "start") {
            sound["url"] = sound_url(s.path, sent, announce);
            sound["loop"] = s.loop;
        }
        page_sounds.push_back(std::move(sound));
    }
    // "gauges" is present even when empty, while the windows, sounds and fonts keys are left out
    // when there is nothing to tell.
    json m = {{"kind", "frame"}, {"frame", h.frame()}, {"gauges", std::move(gauges)}};
    if (!windows.empty()) m["windows"] = std::move(windows);
    if (!page_sounds.empty()) m["sounds"] = std::move(page_sounds);
    if (sent.fonts.size() > fonts_before) m["fonts"] = fonts_json(sent, fonts_before);
    std::string text = dump(m);
    // Counts frame messages alone; hello_message does not add to it.
    sent.bytes += text.size();
    return text;
}

// Lists the whole catalogue with present values, not changes, and so needs no SentState. A value
// that is not finite appears as null.
std::string variables_message(const Host& h) {
    json vars = json::array();
    for (const VariableInfo& v : variable_catalog) vars.push_back({v.name, number(h.aircraft.get(v.token))});
    return dump(json{{"kind", "variables"}, {"frame", h.frame()}, {"variables", std::move(vars)}});
}

// Going through dump replaces invalid UTF-8 in the text, where the library's default handling
// would throw.
std::string notice_message(const std::string& text) { return dump(json{{"kind", "notice"}, {"text", text}}); }

}  // namespace host::web
