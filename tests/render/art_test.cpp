// The generated art against what the plug-ins name: every bitmap id in every
// element table of every gauge has an image, at the size its description gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/render.h"
#include "host/runtime/host.h"

namespace {

// One bitmap an element names, and who names it.
struct Reference {
    uint32_t bitmap;
    std::string user;   // "asi element 3 (moving image window)"
};

struct DescribedSize {
    int width = 0, height = 0;
    std::string where;   // file:line
};

std::vector<std::string> plugin_paths() { return {VEXAL_PATH, SARROW_PATH, QUORIN_APU_PATH}; }

void add(std::vector<Reference>& out, uint32_t bitmap, const std::string& gauge, uint32_t index, const char* role) {
    out.push_back({bitmap, gauge + " element " + std::to_string(index) + " (" + role + ")"});
}

// Every bitmap the gauge's element chain names, the chain followed as the
// element engine follows it (the first entry of each next-element list).
void collect(ELEMENT_HEADER* root, const std::string& gauge, std::vector<Reference>& out) {
    std::set<ELEMENT_HEADER*> seen;
    uint32_t index = 0;
    for (ELEMENT_HEADER* e = root; e && seen.insert(e).second; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
        switch (e->element_type) {
            case ELEMENT_TYPE_STRING:
                break;
            case ELEMENT_TYPE_ICON: {
                const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(e);
                for (uint32_t s = 0; s < icon->state_count; ++s) add(out, e->resource_id + s, gauge, index, "icon state");
                break;
            }
            case ELEMENT_TYPE_MOVING_IMAGE:
                add(out, e->resource_id, gauge, index, "moving image strip");
                add(out, e->resource_id + 1, gauge, index, "moving image window");
                break;
            case ELEMENT_TYPE_SPRITE:
                add(out, e->resource_id, gauge, index, "sprite texture");
                add(out, e->resource_id + 1, gauge, index, "sprite mask");
                break;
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
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string id, kind, size;
        if (!(words >> id >> kind >> size) || id.find_first_not_of("0123456789") != std::string::npos) continue;
        DescribedSize d;
        d.where = path + ":" + std::to_string(number);
        if (std::sscanf(size.c_str(), "%dx%d", &d.width, &d.height) == 2) sizes[static_cast<uint32_t>(std::stoul(id))] = d;
    }
    return sizes;
}

TEST(Art, EveryBitmapThePluginsNameHasAnImageOfItsDescribedSize) {
    host::Host h;
    for (const std::string& path : plugin_paths()) h.load_module(path);
    ASSERT_EQ(h.modules.size(), 3u);
    host::ArtStore art{ART_DIR, {}, {}, {}};
    size_t checked = 0;
    for (const auto& m : h.modules) {
        const auto sizes = described_sizes(m->name);
        EXPECT_FALSE(sizes.empty()) << "no description file tools/art/" << m->name << ".art";
        std::vector<Reference> refs;
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g) {
            if ((*g)->elements_list) collect((*g)->elements_list[0], (*g)->gauge_name, refs);
        }
        std::string missing, undescribed, wrong_size;
        std::set<uint32_t> reported;
        for (const Reference& r : refs) {
            if (!reported.insert(r.bitmap).second) continue;
            ++checked;
            const host::Image* image = host::find_art(art, m->name, r.bitmap);
            auto d = sizes.find(r.bitmap);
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
    EXPECT_GT(checked, 86u);   // at least every gauge's background
}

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
                if (std::sscanf(p.c_str(), "%lf@%d,%d", &value, &pt.x, &pt.y) == 3) scales[second][value] = pt;
            }
        } else if (second == "dial") {
            DialScale d;
            for (std::string w; words >> w;) {
                if (w.rfind("scale=", 0) == 0) d.name = w.substr(6);
                if (w.rfind("pivot=", 0) == 0) std::sscanf(w.c_str() + 6, "%d,%d", &d.pivot.x, &d.pivot.y);
            }
            if (!d.name.empty()) dials[static_cast<uint32_t>(std::stoul(first))] = d;
        }
    }
    for (auto& [id, d] : dials) d.points = scales[d.name];
    return dials;
}

// The marks of a dial are where its gauge's needles point: every needle that
// turns about the dial's pivot has, for each value the dial marks, the same point.
TEST(Art, DialMarksSitWhereTheGaugesNeedlesPoint) {
    host::Host h;
    for (const std::string& path : plugin_paths()) h.load_module(path);
    size_t needles_checked = 0;
    for (const auto& m : h.modules) {
        const auto dials = dial_scales(m->name);
        for (GAUGEHDR* const* g = m->linkage->gauge_header_ptr; g && *g; ++g) {
            ELEMENT_HEADER* root = (*g)->elements_list ? (*g)->elements_list[0] : nullptr;
            if (!root) continue;
            auto dial = dials.find(root->resource_id);
            if (dial == dials.end()) continue;
            const DialScale& d = dial->second;
            uint32_t index = 0;
            for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
                if (e->element_type != ELEMENT_TYPE_NEEDLE || e->position.x != d.pivot.x || e->position.y != d.pivot.y) continue;
                const auto* n = reinterpret_cast<const ELEMENT_NEEDLE*>(e);
                if (!n->nonlinearity) continue;
                int shared = 0;
                for (uint32_t i = 0; i < n->nonlinearity_count; ++i) {
                    const NONLINEARITY& p = n->nonlinearity[i];
                    auto mark = d.points.find(p.value);
                    if (mark == d.points.end()) continue;
                    ++shared;
                    EXPECT_TRUE(mark->second.x == p.pt.x && mark->second.y == p.pt.y)
                        << m->name << " " << (*g)->gauge_name << " element " << index << ": value " << p.value << " points at "
                        << p.pt.x << "," << p.pt.y << " but scale " << d.name << " marks it at " << mark->second.x << ","
                        << mark->second.y;
                }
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
    host::Host h;
    h.set_art_dir(ART_DIR);
    for (const std::string& path : plugin_paths()) h.load_module(path);
    const size_t w = h.add_window("MAIN", 800, 600, true);
    struct Case {
        const char* module;
        const char* gauge;
        PIXPOINT size;
    } cases[] = {{"Vexal", "asi", {326, 326}}, {"Vexal", "adi", {446, 420}}, {"Vexal", "epr_1", {181, 193}},
                 {"Vexal", "toggle_radio", {19, 19}}, {"Sarrow", "TAS", {75, 32}},
                 {"quorin_apu", "Quorin Jet Auxiliary Power Unit", {428, 110}}};
    for (const Case& c : cases) {
        const size_t p = h.place(c.module, c.gauge, w);
        EXPECT_EQ(h.placements[p].gauge_size.x, c.size.x) << c.gauge;
        EXPECT_EQ(h.placements[p].gauge_size.y, c.size.y) << c.gauge;
    }
}

}  // namespace
