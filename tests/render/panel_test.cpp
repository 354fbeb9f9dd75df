// Gauges of the test module, loaded through the real loader, drawn from art
// on disk and composed into a window: what a snapshot would show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/render/art_files.h"
#include "host/render/render.h"
#include "host/runtime/host.h"
#include "tests/fixtures/fixture_gauges.h"
#include "tests/render/test_images.h"

namespace {

using namespace render_test;
using namespace fixture_gauges;

constexpr uint32_t icon_colours[] = {0xFFFF8000, 0xFF00A0FF, 0xFFFFFFFF};
constexpr uint32_t lamp_colour = 0xFFFF00FF;
constexpr PIXPOINT background_size = {200, 200};
constexpr PIXPOINT strip_size = {6, 40};
constexpr PIXPOINT window_size = {6, 10};
constexpr PIXPOINT drum_at = {20, 20};   // the test module's drum window
constexpr PIXPOINT icon_at = {10, 10};

// Writes the test module's art: every bitmap its element gauge names.
void write_fixture_art(const std::string& dir) {
    const std::string m = "fixture_gauges";
    save_art(filled(background_size.x, background_size.y, backdrop), dir, m, bitmap_background);
    save_art(f_glyph(3), dir, m, bitmap_needle);
    for (uint32_t i = 0; i < 3; ++i) save_art(filled(8, 8, icon_colours[i]), dir, m, bitmap_icon + i);
    save_art(numbered_strip(strip_size.x, strip_size.y), dir, m, bitmap_strip);
    // The drum's window is the bitmap with the id after the strip's. It is opaque all over, so its
    // whole 6 x 10 rectangle lets the strip through.
    save_art(filled(window_size.x, window_size.y, 0xFFFFFFFF), dir, m, bitmap_strip + 1);
    save_art(f_glyph(2), dir, m, bitmap_slider);
    save_art(filled(10, 10, lamp_colour), dir, m, bitmap_lamp);
    save_art(f_glyph(4), dir, m, bitmap_sprite);
    save_art(filled(30, 30, 0xFFFFFFFF), dir, m, bitmap_sprite + 1);
}

// Each test gets a new art directory, a host with the test module loaded and one empty window. It
// places gauges, sets aircraft variables and calls frame() to see the result.
class PanelRender : public ::testing::Test {
protected:
    // The art is on disk and the host knows its directory before the module loads, so sizes can be
    // read from then on. The art store needs the same directory for drawing.
    PanelRender() : art_dir(fresh_dir("panel")) {
        write_fixture_art(art_dir);
        host.set_art_dir(art_dir);
        art.dir = art_dir;
        window = host.add_window("MAIN", 300, 220, true);
        host.load_module(FIXTURE_GAUGES_PATH);
    }
    ~PanelRender() override { std::filesystem::remove_all(art_dir); }

    // Runs one host frame and then draws the window without a cache. Variables must be set before
    // the call, since the picture shows what the gauges made of them in run_frame.
    host::Image frame() {
        host.run_frame();
        return host::render_window(host, window, art);
    }

    std::string art_dir;
    host::Host host{host::read_art_sizes};
    host::ArtStore art;
    size_t window = 0;
};

TEST_F(PanelRender, TheGaugeTakesItsSizeFromItsBackgroundArt) {
    const size_t p = host.place("fixture_gauges", "elements", window);
    EXPECT_EQ(host.placements[p].gauge_size.x, background_size.x);
    EXPECT_EQ(host.placements[p].gauge_size.y, background_size.y);
    EXPECT_EQ(host.bitmap_size(host.placements[p].module, bitmap_strip).y, strip_size.y);
}

TEST_F(PanelRender, IconShowsTheImageOfItsStateAndNothingOutsideItsStates) {
    host.place("fixture_gauges", "elements", window);
    struct Case {
        // 2.7 must show image 2, so the state is cut to a whole number: rounding would give 3,
        // which has no image and leaves the backdrop.
        double heading;
        uint32_t colour;
    } cases[] = {{0, icon_colours[0]}, {1, icon_colours[1]}, {2.7, icon_colours[2]}, {3, backdrop}, {-1, backdrop}, {-5, backdrop}};
    for (const Case& c : cases) {
        host.aircraft.set(PLANE_HEADING, c.heading);
        const host::Image out = frame();
        EXPECT_EQ(host::pixel_at(out, icon_at.x + 3, icon_at.y + 3), c.colour) << c.heading;
    }
}

TEST_F(PanelRender, DrumShowsBothEndsOfItsRangeAndClampsBeyondThem) {
    host.place("fixture_gauges", "elements", window);
    // Range 10 to 0: 10 puts the strip's start in the window, 0 its end.
    const int travel = strip_size.y - window_size.y;
    // first_row is (10 - value) * 3, held to 0 to 30: value 5 gives row 15, 20 would give -30 and
    // stays at 0, -5 would give 45 and stays at 30.
    struct Case {
        double value;
        int first_row;
    } cases[] = {{10, 0}, {0, travel}, {5, travel / 2}, {20, 0}, {-5, travel}};
    for (const Case& c : cases) {
        host.aircraft.set(VERTICAL_SPEED, c.value);
        const host::Image out = frame();
        for (int y = 0; y < window_size.y; ++y)
            ASSERT_EQ(host::pixel_at(out, drum_at.x + 2, drum_at.y + y), strip_row_colour(c.first_row + y)) << c.value << " row " << y;
        EXPECT_EQ(host::pixel_at(out, drum_at.x + 2, drum_at.y + window_size.y), backdrop);
        EXPECT_EQ(host::pixel_at(out, drum_at.x + 2, drum_at.y - 1), backdrop);
    }
}

TEST_F(PanelRender, HiddenElementsAreNotDrawn) {
    host.place("fixture_gauges", "elements", window);
    // The lamp's art is on disk, so a count of zero means the element was held back, not that its
    // bitmap was missing.
    EXPECT_EQ(count_of(frame(), lamp_colour), 0);
}

TEST_F(PanelRender, GaugesAreScaledIntoTheirPlacementRectangle) {
    // A 200 x 200 gauge in a 100 x 100 rectangle is drawn at half size: gauge point (x, y) lands
    // at (100 + x / 2, 20 + y / 2).
    host.place("fixture_gauges", "elements", window, {100, 20, 100, 100});
    host.aircraft.set(PLANE_HEADING, 1);
    const host::Image out = frame();
    // Half size: the 8 x 8 icon at (10,10) covers (105,25) to (109,29).
    EXPECT_EQ(host::pixel_at(out, 107, 27), icon_colours[1]);
    EXPECT_EQ(host::pixel_at(out, 190, 30), backdrop);
    // Outside the rectangle the window's own ground shows.
    EXPECT_NE(host::pixel_at(out, 99, 20), backdrop);
    EXPECT_NE(host::pixel_at(out, 100, 19), backdrop);
    EXPECT_EQ(host::pixel_at(out, 190, 110), backdrop);
}

TEST_F(PanelRender, ClosedWindowsAndUnrunGaugesDrawOnlyTheWindow) {
    host.place("fixture_gauges", "elements", window);
    // No frame has run yet, so the placed gauge has nothing to draw. Its background would
    // otherwise fill 200 x 200 pixels with the backdrop colour.
    const host::Image before = host::render_window(host, window, art);
    EXPECT_EQ(count_of(before, backdrop), 0);
    host.set_window_open(window, false);
    EXPECT_EQ(count_of(frame(), backdrop), 0);
}

// A window drawn through the cache, frame after frame, is the window drawn
// afresh, with gauges over and under the one that changes.
TEST_F(PanelRender, CachedWindowIsTheWindowDrawnAfresh) {
    struct Layout {
        const char* name;
        bool static_gauge_on_top;
    };
    for (const Layout& layout : {Layout{"static gauge on top", true}, Layout{"static gauge beneath", false}}) {
        host::Host h{host::read_art_sizes};
        h.set_art_dir(art_dir);
        const size_t w = h.add_window("MAIN", 300, 220, true);
        h.load_module(FIXTURE_GAUGES_PATH);
        // Gauges placed later are drawn over earlier ones, so placing services before or after the
        // first elements gauge decides which covers the other. The two overlap in the 60 x 60
        // square at (70, 70).
        if (!layout.static_gauge_on_top) h.place("fixture_gauges", "services", w, {70, 70, 60, 60});
        h.place("fixture_gauges", "elements", w, {0, 0, 200, 200});
        if (layout.static_gauge_on_top) h.place("fixture_gauges", "services", w, {70, 70, 60, 60});
        h.place("fixture_gauges", "elements", w, {205, 10, 90, 90});
        host::RenderCache cache;
        ELEMENT_HEADER* root = nullptr;
        for (const host::Placement& p : h.placements)
            if (std::string(p.header->gauge_name) == "elements") root = p.header->elements_list[0];
        // Each frame's speed, and how many elements are hidden from the start of
        // the chain: none, the background (a needle comes first), the background
        // and the three needles (the drum comes first), or all eight before the
        // lamp, which is then shown (a small image comes first, over what the
        // gauge's image held before).
        struct Frame {
            double speed;
            uint32_t hidden;
        };
        constexpr uint32_t lamp_index = 8;
        // Frames 1 and 2 share speed 30 with nothing hidden, which is the one pair that reaches
        // the count of drawings below. Repeats such as frames 4 and 5 keep the chain partly hidden
        // and check pixels alone.
        const Frame frames[] = {{0, 0}, {30, 0}, {30, 0}, {55, 1}, {10, 4}, {10, 4}, {80, 0}, {20, 8}, {25, 8}, {20, 4}};
        for (size_t f = 0; f < std::size(frames); ++f) {
            // Flags stay set in the elements between frames, so each one is set or cleared anew:
            // going from 4 hidden to 0 must bring the first four back.
            for (uint32_t i = 0; i < lamp_index; ++i) {
                if (i < frames[f].hidden)
                    host::element_at(root, i)->image_flags |= IMAGE_HIDDEN;
                else
                    host::element_at(root, i)->image_flags &= ~IMAGE_HIDDEN;
            }
            if (frames[f].hidden == lamp_index)
                host::element_at(root, lamp_index)->image_flags &= ~IMAGE_HIDDEN;
            else
                host::element_at(root, lamp_index)->image_flags |= IMAGE_HIDDEN;
            h.aircraft.set(AIRSPEED_INDICATED, frames[f].speed);
            // Altitude rises by 40 each frame, so the elements gauges change even when the speed
            // repeats, as from 40 to 80 between frames 1 and 2.
            h.aircraft.set(ALTITUDE, 40.0 * static_cast<double>(f));
            h.run_frame();
            const uint64_t drawn_before = cache.drawings;
            const host::Image& cached = host::render_window(h, w, art, cache);
            const host::Image fresh = host::render_window(h, w, art);
            ASSERT_EQ(cached.width, fresh.width);
            ASSERT_EQ(cached.height, fresh.height);
            // Compared as one truth value, so a failure prints the layout and frame, not both
            // pixel arrays.
            EXPECT_TRUE(cached.pixels == fresh.pixels) << layout.name << ", frame " << f;
            if (f > 0 && frames[f].speed == frames[f - 1].speed && frames[f].hidden == 0 && frames[f - 1].hidden == 0) {
                EXPECT_EQ(cache.drawings, drawn_before + 2) << "only the two changed gauges are drawn again";
            }
        }
        const uint64_t drawn = cache.drawings;
        host::render_window(h, w, art, cache);
        EXPECT_EQ(cache.drawings, drawn) << "nothing changed, nothing is drawn";
    }
}

// The whole window against a committed picture, with a tolerance for the
// font rasteriser's small differences between machines.
TEST_F(PanelRender, SmallPanelMatchesItsReferenceImage) {
    host.place("fixture_gauges", "elements", window, {0, 0, 200, 200});
    host.place("fixture_gauges", "elements", window, {205, 10, 90, 90});
    host.aircraft.set(AIRSPEED_INDICATED, 30);   // scale needle at 54 degrees
    host.aircraft.set(MACH, 4);
    host.aircraft.set(ALTITUDE, 200);
    host.aircraft.set(PLANE_HEADING, 2);
    host.aircraft.set(VERTICAL_SPEED, 3);
    host.aircraft.set(RUDDER_TRIM, 4);
    host.aircraft.set(ATTITUDE_PITCH, 2);
    host.aircraft.set(ATTITUDE_BANK, 30);
    host.run_frames(5);
    const host::Image out = host::render_window(host, window, art);

    const std::string reference = std::string(RENDER_REFERENCE_DIR) + "/small_panel.png";
    std::string error;
    // The variable counts as set whatever its value. The new picture is then read back and
    // compared like a committed one, so a rewriting run also tests the file it wrote.
    if (std::getenv("RENDER_UPDATE_REFERENCE")) {
        ASSERT_TRUE(host::write_png(out, reference, error)) << error;
    }
    host::Image expected;
    ASSERT_TRUE(host::read_png(reference, expected, error)) << error;
    // The sizes must match before the loop, which uses one index for both pixel arrays.
    ASSERT_EQ(out.width, expected.width);
    ASSERT_EQ(out.height, expected.height);
    constexpr int channel_tolerance = 48;          // per channel, antialiased text edges
    // For a 300 x 220 window this is 264 of 66000 pixels.
    constexpr double allowed_fraction = 0.004;     // of all pixels
    int differing = 0;
    for (size_t i = 0; i < out.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = (out.pixels[i] >> shift) & 0xFF, b = (expected.pixels[i] >> shift) & 0xFF;
            if (std::abs(a - b) > channel_tolerance) {
                ++differing;
                // One channel out of tolerance is enough; leaving the loop here counts the pixel
                // once, however many of its four channels differ.
                break;
            }
        }
    EXPECT_LE(differing, allowed_fraction * out.pixels.size())
        << differing << " pixels differ; set RENDER_UPDATE_REFERENCE=1 to rewrite " << reference << " if the change is meant";
}

}  // namespace
