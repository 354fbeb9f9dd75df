// The generated art against what the plug-ins name: every bitmap id in every
// element table of every gauge has an image, at the size its description gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/art_files.h"
#include "host/render/render.h"
#include "host/runtime/host.h"
#include "host/runtime/panel_config.h"

namespace {

// One bitmap an element names, and who names it.
struct Reference {
    uint32_t bitmap;
    std::string user;   // "asi element 3 (moving image window)"
};

// `where` is carried along only for failure messages, so that a wrong size points at the row to
// edit.
struct DescribedSize {
    int width = 0, height = 0;
    std::string where;   // file:line
};

std::vector<std::string> plugin_paths() { return {VEXAL_PATH, SARROW_PATH, QUORIN_APU_PATH}; }

// The index is the element's position in the gauge's chain, counted from 0 at the background. It
// is not a resource id.
void add(std::vector<Reference>& out, uint32_t bitmap, const std::string& gauge, uint32_t index, const char* role) {
    out.push_back({bitmap, gauge + " element " + std::to_string(index) + " (" + role + ")"});
}

// Every bitmap the gauge's element chain names, the chain followed as the
// element engine follows it (the first entry of each next-element list).
void collect(ELEMENT_HEADER* root, const std::string& gauge, std::vector<Reference>& out) {
    // An element met a second time fails the insert and ends the walk, so a chain that loops back
    // on itself still terminates. A null next_element, or a null first entry in it, ends it too.
    std::set<ELEMENT_HEADER*> seen;
    uint32_t index = 0;
    for (ELEMENT_HEADER* e = root; e && seen.insert(e).second; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
        switch (e->element_type) {
            // A string element is drawn as text and names no bitmap.
            case ELEMENT_TYPE_STRING:
                break;
            case ELEMENT_TYPE_ICON: {
                const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(e);
                // An icon's states are consecutive ids: a resource_id of 100 with three states
                // names 100, 101 and 102.
                for (uint32_t s = 0; s < icon->state_count; ++s) add(out, e->resource_id + s, gauge, index, "icon state");
                break;
            }
            case ELEMENT_TYPE_MOVING_IMAGE:
                // Two bitmaps go with this type: the strip at resource_id and its window at the
                // next id. Sprites below pair texture and mask in the same way.
                add(out, e->resource_id, gauge, index, "moving image strip");
                add(out, e->resource_id + 1, gauge, index, "moving image window");
                break;
            case ELEMENT_TYPE_SPRITE:
                add(out, e->resource_id, gauge, index, "sprite texture");
                add(out, e->resource_id + 1, gauge, index, "sprite mask");
                break;
            // Needles and plain images come here, with a single bitmap each.
            default:
                add(out, e->resource_id, gauge, index, "image");
                break;
        }
    }
}

// The sizes the module's description file gives, by bitmap id.
std::map<uint32_t, DescribedSize> described_sizes(const std::string& module) {
    std::map<uint32_t, DescribedSize> sizes;
    const std::string path = std::string(ART_DESCRIPTION_DIR) + "/" + module + ".art";
    std::ifstream in(path);
    std::string line;
    // The number goes up for skipped lines too, so that `where` matches the line an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string id, kind, size;
        // Only rows whose first word is all digits describe a bitmap. This passes over scale and
        // overlap rows, and it also keeps std::stoul below from being given a word it would throw
        // on.
        if (!(words >> id >> kind >> size) || id.find_first_not_of("0123456789") != std::string::npos) continue;
        DescribedSize d;
        d.where = path + ":" + std::to_string(number);
        // The third word must read as width x height, as in 326x326; a row without that gives no
        // entry. If an id is described twice, the later row wins.
        if (std::sscanf(size.c_str(), "%dx%d", &d.width, &d.height) == 2) sizes[static_cast<uint32_t>(std::stoul(id))] = d;
    }
    return sizes;
}

TEST(Art, EveryBitmapThePluginsNameHasAnImageOfItsDescribedSize) {
    host::Host h{host::read_art_sizes};
    for (const std::string& path : plugin_paths()) h.load_module(path);
    // Stops the test here if a module is absent, since the loop below would otherwise pass without
    // having looked at it.
    ASSERT_EQ(h.modules.size(), 3u);
    host::ArtStore art{ART_DIR, {}, {}, {}};
    size_t checked = 0;
    for (const auto& m : h.modules) {
        const auto sizes = described_sizes(m->name);
        EXPECT_FALSE(sizes.empty()) << "no description file tools/art/" << m->name << ".art";
        std::vector<Reference> refs;
        // The header list ends with a null pointer. A gauge's first elements_list entry is the
        // root of its chain, and a gauge without a list is passed over.
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g) {
            if ((*g)->elements_list) collect((*g)->elements_list[0], (*g)->gauge_name, refs);
        }
        std::string missing, undescribed, wrong_size;
        std::set<uint32_t> reported;
        for (const Reference& r : refs) {
            // Several elements may name the same bitmap. It is checked once for each module, and
            // messages name the first element that used it.
            if (!reported.insert(r.bitmap).second) continue;
            ++checked;
            const host::Image* image = host::find_art(art, m->name, r.bitmap);
            auto d = sizes.find(r.bitmap);
            // A bitmap can be reported both as undescribed and as missing. The size comparison
            // needs the image and the row, so it is made only when both exist.
            if (d == sizes.end()) undescribed += "\n  " + std::to_string(r.bitmap) + ", named by " + r.user;
            if (!image) {
                missing += "\n  " + std::to_string(r.bitmap) + ", named by " + r.user;
            } else if (d != sizes.end() && (image->width != d->second.width || image->height != d->second.height)) {
                wrong_size += "\n  " + std::to_string(r.bitmap) + " is " + std::to_string(image->width) + "x" +
                              std::to_string(image->height) + ", described as " + std::to_string(d->second.width) + "x" +
                              std::to_string(d->second.height) + " at " + d->second.where;
            }
        }
        EXPECT_TRUE(undescribed.empty()) << m->name << ": bitmaps without a row in tools/art/" << m->name << ".art:" << undescribed;
        EXPECT_TRUE(missing.empty()) << m->name << ": bitmaps without an image in assets/art/" << m->name
                                     << " (run tools/art/make_art.py):" << missing;
        EXPECT_TRUE(wrong_size.empty()) << m->name << ": images whose size differs from their description "
                                        << "(run tools/art/make_art.py):" << wrong_size;
    }
    // Guards against a pass with nothing checked, as would happen if the element chains came back
    // empty.
    EXPECT_GT(checked, 86u);   // at least every gauge's background
}

// The reverse of the test above: it starts from the description rows and the files in the art
// folder instead of from the gauges. That catches rows without a current image and images without
// a row.
TEST(Art, EveryDescribedBitmapHasBeenGeneratedAtItsSize) {
    for (const char* module : {"Vexal", "Sarrow", "quorin_apu"}) {
        host::ArtStore art{ART_DIR, {}, {}, {}};
        std::string stale;
        const auto sizes = described_sizes(module);
        for (const auto& [id, d] : sizes) {
            const host::Image* image = host::find_art(art, module, id);
            if (!image || image->width != d.width || image->height != d.height)
                stale += "\n  " + std::to_string(id) + " (" + d.where + ")";
        }
        EXPECT_TRUE(stale.empty()) << module << ": described but not generated, or generated at another size "
                                   << "(run tools/art/make_art.py):" << stale;
        // And nothing is in the art folder that no row describes.
        std::string extra;
        for (const auto& f : std::filesystem::directory_iterator(std::string(ART_DIR) + "/" + module)) {
            const std::string stem = f.path().stem().string();
            // The digits test stands before the lookup because std::stoul throws on a name that
            // does not begin with a number; the || skips the conversion for such names, which
            // count as extra at once. Files other than .png are ignored.
            if (f.path().extension() == ".png" &&
                (stem.find_first_not_of("0123456789") != std::string::npos || !sizes.count(std::stoul(stem))))
                extra += " " + f.path().filename().string();
        }
        EXPECT_TRUE(extra.empty()) << module << ": images without a description:" << extra;
    }
}

// A dial row's scale: the points its marks are drawn at, and the pivot they are seen from.
struct DialScale {
    std::string name;
    PIXPOINT pivot{};
    std::map<double, PIXPOINT> points;   // value -> point on the dial
};

// Dial rows of a module's description, by bitmap id, with their scales.
std::map<uint32_t, DialScale> dial_scales(const std::string& module) {
    // Scales are gathered apart from the dials and joined after the loop, so a scale row may stand
    // before or after the dial rows that use it. Several dials can share one scale.
    std::map<std::string, std::map<double, PIXPOINT>> scales;
    std::map<uint32_t, DialScale> dials;
    std::ifstream in(std::string(ART_DESCRIPTION_DIR) + "/" + module + ".art");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, second;
        if (!(words >> first >> second)) continue;
        if (first == "scale") {
            for (std::string p; words >> p;) {
                double value = 0;
                PIXPOINT pt{};
                // Each word is one mark, value@x,y: 100@163,20 places the value 100 at x 163, y
                // 20. A word that does not give all three numbers is passed over.
                if (std::sscanf(p.c_str(), "%lf@%d,%d", &value, &pt.x, &pt.y) == 3) scales[second][value] = pt;
            }
        } else if (second == "dial") {
            DialScale d;
            for (std::string w; words >> w;) {
                // rfind with position 0 tests whether the word starts with the prefix. Both
                // prefixes are six characters long, hence the 6 in substr here and in the pointer
                // offset below. Other words of the row, such as its size, match neither and are
                // ignored.
                if (w.rfind("scale=", 0) == 0) d.name = w.substr(6);
                if (w.rfind("pivot=", 0) == 0) std::sscanf(w.c_str() + 6, "%d,%d", &d.pivot.x, &d.pivot.y);
            }
            // A dial without a scale= word is left out, so its gauge is not compared with any
            // needle.
            if (!d.name.empty()) dials[static_cast<uint32_t>(std::stoul(first))] = d;
        }
    }
    // A name with no scale row gets an empty set of points. The needle test then finds no shared
    // value for that dial and fails, so a misspelt name is noticed.
    for (auto& [id, d] : dials) d.points = scales[d.name];
    return dials;
}

// The marks of a dial are where its gauge's needles point: every needle that
// turns about the dial's pivot has, for each value the dial marks, the same point.
TEST(Art, DialMarksSitWhereTheGaugesNeedlesPoint) {
    host::Host h{host::read_art_sizes};
    for (const std::string& path : plugin_paths()) h.load_module(path);
    size_t needles_checked = 0;
    for (const auto& m : h.modules) {
        const auto dials = dial_scales(m->name);
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g) {
            ELEMENT_HEADER* root = (*g)->elements_list ? (*g)->elements_list[0] : nullptr;
            if (!root) continue;
            // The background, which is the root element, decides whether a gauge takes part: its
            // bitmap must have a dial row with a scale.
            auto dial = dials.find(root->resource_id);
            if (dial == dials.end()) continue;
            const DialScale& d = dial->second;
            uint32_t index = 0;
            for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
                // A needle with another pivot belongs to some other scale on the same gauge, so it
                // is left out instead of being compared with these marks.
                if (e->element_type != ELEMENT_TYPE_NEEDLE || e->position.x != d.pivot.x || e->position.y != d.pivot.y) continue;
                const auto* n = reinterpret_cast<const ELEMENT_NEEDLE*>(e);
                // Without a table of points there is nothing to compare with the marks.
                if (!n->nonlinearity) continue;
                int shared = 0;
                for (uint32_t i = 0; i < n->nonlinearity_count; ++i) {
                    const NONLINEARITY& p = n->nonlinearity[i];
                    // The lookup needs exactly equal values. A table value the dial does not mark
                    // is skipped, and so is a mark the table lacks, so the table and the scale may
                    // differ in detail as long as their common values agree.
                    auto mark = d.points.find(p.value);
                    if (mark == d.points.end()) continue;
                    ++shared;
                    EXPECT_TRUE(mark->second.x == p.pt.x && mark->second.y == p.pt.y)
                        << m->name << " " << (*g)->gauge_name << " element " << index << ": value " << p.value << " points at "
                        << p.pt.x << "," << p.pt.y << " but scale " << d.name << " marks it at " << mark->second.x << ","
                        << mark->second.y;
                }
                // Since unmatched values are skipped silently, at least one common value is
                // required. Otherwise a needle that has nothing to do with the scale would pass.
                EXPECT_GT(shared, 0) << m->name << " " << (*g)->gauge_name << " element " << index
                                     << " turns about the dial's pivot but shares no value with scale " << d.name;
                ++needles_checked;
            }
        }
    }
    // The airspeed pointer, barber pole, bugs and the flap needle at least, once those gauges exist.
    RecordProperty("needles_checked", static_cast<int>(needles_checked));
}

TEST(Art, TheHostTakesEachGaugesSizeFromItsBackground) {
    host::Host h{host::read_art_sizes};
    h.set_art_dir(ART_DIR);
    for (const std::string& path : plugin_paths()) h.load_module(path);
    const size_t w = h.add_window("MAIN", 800, 600, true);
    // The expected sizes are written out here and not read from the description files, so the
    // host's reading of the art is checked against fixed numbers.
    struct Case {
        const char* module;
        const char* gauge;
        PIXPOINT size;
    } cases[] = {{"Vexal", "asi", {326, 326}}, {"Vexal", "adi", {446, 420}}, {"Vexal", "epr_1", {181, 193}},
                 {"Vexal", "toggle_radio", {19, 19}}, {"Sarrow", "TAS", {75, 32}},
                 {"quorin_apu", "Quorin Jet Auxiliary Power Unit", {428, 110}}};
    for (const Case& c : cases) {
        // place() returns an index into h.placements, where the size the host settled on can be
        // read.
        const size_t p = h.place(c.module, c.gauge, w);
        EXPECT_EQ(h.placements[p].gauge_size.x, c.size.x) << c.gauge;
        EXPECT_EQ(h.placements[p].gauge_size.y, c.size.y) << c.gauge;
    }
}

// ---------------------------------------------------------------- texts on the art

// The smallest font size, in panel pixels as the window shows them, that a
// pilot reads without leaning in.
constexpr double readable_text_size = 6.0;

// A text the generator drew on a bitmap: its box in the bitmap's pixels.
struct DrawnText {
    double x = 0, y = 0, w = 0, h = 0, size = 0;
    std::string text;
};

// Every text of a module's art, by bitmap id, as make_art.py lists them.
std::map<uint32_t, std::vector<DrawnText>> drawn_texts(const std::string& module) {
    std::map<uint32_t, std::vector<DrawnText>> texts;
    // If the list cannot be opened the map stays empty, which the tests that use it report through
    // their own checks.
    std::ifstream in(std::string(ART_DIR) + "/" + module + ".text");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint32_t id = 0;
        DrawnText t;
        // A line must begin with six numbers: the id, then x, y, width, height and font size.
        // Other lines are dropped.
        if (!(fields >> id >> t.x >> t.y >> t.w >> t.h >> t.size)) continue;
        // Extraction of the size stops in front of the tab. Left in place, the tab would become
        // the first character of the text, and comparisons with the overlap rows would fail.
        fields.get();   // the tab before the text
        std::getline(fields, t.text);
        texts[id].push_back(t);
    }
    return texts;
}

// The texts the description file lets other elements cover: "overlap ID TEXT".
std::set<std::pair<uint32_t, std::string>> allowed_overlaps(const std::string& module) {
    std::set<std::pair<uint32_t, std::string>> allowed;
    std::ifstream in(std::string(ART_DESCRIPTION_DIR) + "/" + module + ".art");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, id, text;
        if (!(words >> first >> id) || first != "overlap") continue;
        // Skips the blanks first, so that peek() sees the first character of the text itself.
        words >> std::ws;
        // Quotes allow a text of several words: overlap 120 "A B" gives the text A B. Without
        // quotes only one word is taken.
        if (words.peek() == '"') words >> std::quoted(text);
        else words >> text;
        allowed.insert({static_cast<uint32_t>(std::stoul(id)), text});
    }
    return allowed;
}

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    // Shared edges count as inside, so a rectangle contains another of the same position and size.
    bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    // Overlap by more than a pixel's rounding both ways.
    bool overlaps(const Rect& o) const {
        // The common part must be more than half a pixel both across and down. Spans 0 to 10 and
        // 9.6 to 20 share 0.4 and do not overlap; 0 to 10 and 9 to 20 share 1 and do, if the other
        // direction agrees.
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > 0.5 && std::min(y + h, o.y + o.h) - std::max(y, o.y) > 0.5;
    }
};

// One element of a gauge where it stands still on the gauge: its bitmaps (an
// icon's every state) and its rectangle. Needles, moving strips and sprite
// textures move; only their windows stand still.
struct PlacedElement {
    // The position in the chain, which the cover test uses as drawing order: a higher index is
    // drawn later.
    uint32_t index = 0;
    std::vector<uint32_t> bitmaps;   // bitmaps whose texts sit at `rect`
    Rect rect;
    // Stays false for needles and for elements whose bitmap has no size in the description; such
    // elements neither cover a text nor have their own texts tested for cover.
    bool has_rect = false;
};

std::vector<PlacedElement> placed_elements(ELEMENT_HEADER* root, const std::map<uint32_t, DescribedSize>& sizes) {
    std::vector<PlacedElement> out;
    std::set<ELEMENT_HEADER*> seen;
    uint32_t index = 0;
    // Fills in width and height from the description and leaves the position alone. The result
    // becomes has_rect, so an undescribed bitmap leaves the element without a usable rectangle.
    auto size_of = [&](uint32_t id, Rect& r) {
        auto s = sizes.find(id);
        if (s == sizes.end()) return false;
        r.w = s->second.width;
        r.h = s->second.height;
        return true;
    };
    for (ELEMENT_HEADER* e = root; e && seen.insert(e).second; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
        PlacedElement p;
        p.index = index;
        p.rect.x = e->position.x;
        p.rect.y = e->position.y;
        switch (e->element_type) {
            // A needle is still added to the list, but with no bitmaps and no rectangle, so the
            // tests pass over it.
            case ELEMENT_TYPE_NEEDLE:
                break;
            // The box comes from the element itself. Its empty bitmap list is what tells covers()
            // to treat the whole box as drawn.
            case ELEMENT_TYPE_STRING: {
                const auto* s = reinterpret_cast<const ELEMENT_STRING*>(e);
                p.rect.w = s->box.x;
                p.rect.h = s->box.y;
                p.has_rect = true;
                break;
            }
            case ELEMENT_TYPE_MOVING_IMAGE:
            case ELEMENT_TYPE_SPRITE:
                // Only the window, the second bitmap of the pair, stands still, so it alone gives
                // the rectangle and the texts.
                p.has_rect = size_of(e->resource_id + 1, p.rect);
                p.bitmaps = {e->resource_id + 1};
                break;
            case ELEMENT_TYPE_ICON: {
                const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(e);
                // Every state is listed because each may carry its own texts or hide something.
                // The rectangle comes from the first state and is used for all of them.
                for (uint32_t s = 0; s < icon->state_count; ++s) p.bitmaps.push_back(e->resource_id + s);
                p.has_rect = size_of(e->resource_id, p.rect);
                break;
            }
            default:
                p.bitmaps = {e->resource_id};
                p.has_rect = size_of(e->resource_id, p.rect);
                break;
        }
        out.push_back(p);
    }
    return out;
}

// Whether `other` draws over the text box: an opaque pixel of any of its
// bitmaps inside the box (a string element: its whole box), unless it draws
// the same text there itself (the backlit twin of an unlit legend).
bool covers(host::ArtStore& art, const std::string& module, const PlacedElement& other,
            const std::map<uint32_t, std::vector<DrawnText>>& texts, const Rect& box, const std::string& text) {
    // The caller passes only elements that have a rectangle, so an empty list here means a string
    // element and not a needle.
    if (other.bitmaps.empty()) return true;
    // The search for the same text runs over all the bitmaps before any pixel is looked at. One
    // icon state that repeats the text at the same place therefore excuses the whole element.
    for (uint32_t b : other.bitmaps) {
        auto t = texts.find(b);
        if (t == texts.end()) continue;
        for (const DrawnText& d : t->second)
            if (d.text == text && Rect{other.rect.x + d.x, other.rect.y + d.y, d.w, d.h}.overlaps(box)) return false;
    }
    // Compared with the top byte of the pixel, its alpha, so about half opacity counts as covering
    // and a faint glow or soft edge does not.
    constexpr uint32_t opaque = 0x80;
    for (uint32_t b : other.bitmaps) {
        const host::Image* image = host::find_art(art, module, b);
        if (!image) continue;
        // Moves the box from gauge coordinates into the other bitmap's pixels and widens it to
        // whole ones. A box from 10.3 to 15.3 over an element at x 4 spans 6.3 to 11.3, so columns
        // 6 to 11 are read. The loops then clip this to the image, since the box may reach past
        // its edges.
        const int x0 = static_cast<int>(std::floor(box.x - other.rect.x)), x1 = static_cast<int>(std::ceil(box.x + box.w - other.rect.x));
        const int y0 = static_cast<int>(std::floor(box.y - other.rect.y)), y1 = static_cast<int>(std::ceil(box.y + box.h - other.rect.y));
        for (int y = std::max(0, y0); y < std::min(image->height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(image->width, x1); ++x)
                if ((host::pixel_at(*image, x, y) >> 24) >= opaque) return true;
    }
    return false;
}

// Two texts of one bitmap drawn over each other read as neither.
TEST(Art, NoTwoTextsOfABitmapOverlap) {
    size_t bitmaps_checked = 0;
    for (const char* module : {"Vexal", "Sarrow", "quorin_apu"}) {
        std::string overlapping;
        for (const auto& [id, texts] : drawn_texts(module)) {
            ++bitmaps_checked;
            // Starting j after i looks at each pair once and never compares a text with itself.
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const Rect a{texts[i].x, texts[i].y, texts[i].w, texts[i].h};
                    const Rect b{texts[j].x, texts[j].y, texts[j].w, texts[j].h};
                    if (a.overlaps(b))
                        overlapping += "\n  " + std::to_string(id) + ": \"" + texts[i].text + "\" and \"" + texts[j].text + "\"";
                }
        }
        EXPECT_TRUE(overlapping.empty()) << module << ": texts drawn over each other:" << overlapping;
    }
    // With empty text lists there would be no pairs and no failures, so a minimum number of
    // bitmaps is required.
    EXPECT_GT(bitmaps_checked, 100u);
}

// How large the default panel shows each gauge against its own size (the
// smallest where it is placed more than once; 1 where it is not placed).
std::map<std::string, double> placement_scales(const host::Host& h) {
    std::map<std::string, double> scales;
    const host::PanelConfig panel = host::read_panel_config(PANEL_CONFIG);
    for (const auto& w : panel.windows) {
        for (const auto& g : w.gauges) {
            // Width and height are optional in the panel file. Without both there is no shown size
            // to compare, and the gauge keeps the default scale of 1.
            if (!g.w || !g.h) continue;
            for (const auto& m : h.modules) {
                if (m->name != g.module) continue;
                for (GAUGEHDR* const* hdr = m->linkage->gauge_header_ptr; hdr && *hdr; ++hdr) {
                    if (g.gauge != (*hdr)->gauge_name || !(*hdr)->elements_list) continue;
                    const auto sizes = described_sizes(m->name);
                    auto bg = sizes.find((*hdr)->elements_list[0]->resource_id);
                    // A background that is undescribed, or no more than one pixel wide or high,
                    // says nothing about the gauge's real size, so no scale is worked out from it.
                    if (bg == sizes.end() || bg->second.width <= 1 || bg->second.height <= 1) continue;
                    // The smaller ratio is the strict one for reading: a 326 x 326 gauge shown at
                    // 163 x 200 gives 0.5 and about 0.61, and 0.5 is used.
                    const double s = std::min(double(*g.w) / bg->second.width, double(*g.h) / bg->second.height);
                    // try_emplace keeps an existing entry and returns it, so a gauge placed
                    // several times ends up with its smallest scale. The key joins module and
                    // gauge because two modules may use the same gauge name.
                    auto [it, first] = scales.try_emplace(m->name + "!" + g.gauge, s);
                    if (!first) it->second = std::min(it->second, s);
                }
            }
        }
    }
    return scales;
}

// A legend or number the art draws is not covered by another element of its
// gauge, except where the description file says the tables place them together,
// and it is large enough to read where the panel shows it.
TEST(Art, TextsStandClearOfTheGaugesOtherElementsAndAreLargeEnoughToRead) {
    host::Host h{host::read_art_sizes};
    for (const std::string& path : plugin_paths()) h.load_module(path);
    const auto scales = placement_scales(h);
    size_t texts_checked = 0;
    for (const auto& m : h.modules) {
        const auto sizes = described_sizes(m->name);
        const auto texts = drawn_texts(m->name);
        host::ArtStore art{ART_DIR, {}, {}, {}};
        EXPECT_FALSE(texts.empty()) << "no list of texts assets/art/" << m->name << ".text (run tools/art/make_art.py)";
        auto allowed = allowed_overlaps(m->name);
        // Collects the overlap rows that excused a real cover, for comparison with the full list
        // at the end.
        std::set<std::pair<uint32_t, std::string>> used;
        std::string covered, small;
        std::set<uint32_t> small_reported;
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g) {
            if (!(*g)->elements_list) continue;
            const std::string gauge = (*g)->gauge_name;
            auto sc = scales.find(m->name + "!" + gauge);
            // A gauge the panel does not place is judged at its own size.
            const double scale = sc == scales.end() ? 1.0 : sc->second;
            const auto elements = placed_elements((*g)->elements_list[0], sizes);
            for (const PlacedElement& e : elements) {
                for (uint32_t bitmap : e.bitmaps) {
                    auto t = texts.find(bitmap);
                    if (t == texts.end()) continue;
                    for (const DrawnText& d : t->second) {
                        ++texts_checked;
                        // The 0.05 allows for rounding: a text of size 12 at scale 0.5 is 6.0 and
                        // passes, while at 0.49 it is 5.88 and fails. Being last in the condition,
                        // the insert marks a bitmap only when one of its texts is too small, and
                        // each bitmap is then reported once for the module.
                        if (d.size * scale < readable_text_size - 0.05 && small_reported.insert(bitmap).second)
                            small += "\n  " + std::to_string(bitmap) + " \"" + d.text + "\" at " + std::to_string(d.size * scale) +
                                     " px (" + gauge + ", " + sizes.at(bitmap).where + ")";
                        if (!e.has_rect) continue;
                        // The text's place on the gauge: an element at 40,30 with a text at 5,2
                        // puts the box at 45,32.
                        const Rect box{e.rect.x + d.x, e.rect.y + d.y, d.w, d.h};
                        // The cheap tests on order and rectangles come first, and covers() reads
                        // pixels only for what remains. An element with exactly the same rectangle
                        // as the text's own counts as containing it and is passed over.
                        for (const PlacedElement& other : elements) {
                            // An element drawn later, not one the text's element lies on (a backdrop).
                            if (other.index <= e.index || !other.has_rect || other.rect.contains(e.rect) || !other.rect.overlaps(box)) continue;
                            if (!covers(art, m->name, other, texts, box, d.text)) continue;
                            // Looked up only after a cover has been found, so a row is marked as
                            // used because it is needed and not merely because it exists.
                            if (allowed.count({bitmap, d.text})) {
                                used.insert({bitmap, d.text});
                                continue;
                            }
                            covered += "\n  " + gauge + ": \"" + d.text + "\" of " + std::to_string(bitmap) + " (element " +
                                       std::to_string(e.index) + ") under element " + std::to_string(other.index) +
                                       (other.bitmaps.empty() ? std::string(" (text)")
                                                              : " (bitmap " + std::to_string(other.bitmaps.front()) + ")");
                        }
                    }
                }
            }
        }
        EXPECT_TRUE(covered.empty()) << m->name << ": texts that other elements cover (move the text, or list it as "
                                     << "\"overlap ID TEXT\" in tools/art/" << m->name << ".art):" << covered;
        EXPECT_TRUE(small.empty()) << m->name << ": texts smaller than " << readable_text_size << " px where the panel shows them:" << small;
        // Overlap rows that excused nothing fail the test as well. Otherwise an old row would stay
        // in the list and hide a new cover of the same text later on.
        std::string unused;
        for (const auto& a : allowed)
            if (!used.count(a)) unused += "\n  overlap " + std::to_string(a.first) + " " + a.second;
        EXPECT_TRUE(unused.empty()) << m->name << ": overlap rows that no longer overlap anything:" << unused;
    }
    // As in the tests above, a floor on the count keeps empty lists from passing unnoticed. A text
    // is counted once for each element that shows its bitmap.
    EXPECT_GT(texts_checked, 500u);
}

}  // namespace
