// The renderer, element by element, on bitmaps that cannot hide a mistake.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "host/render/render.h"
#include "tests/render/test_images.h"
#include "tests/support/case_name.h"

namespace {

// Parameterised cases are named by the values of their row.
const auto needle_name = [](const auto& info) {
    // The test framework demands a different name for every row of a suite. Angle 90 occurs with
    // three pivots, so the pivot is part of the name.
    return case_name::of("angle", info.param.angle, "pivot", info.param.pivot.x, info.param.pivot.y);
};
const auto moving_name = [](const auto& info) {
    return case_name::of("offset", info.param.offset_x, info.param.offset_y);
};
const auto sprite_name = [](const auto& info) {
    return case_name::of("angle", info.param.angle, "offset", info.param.offset_x, info.param.offset_y);
};
const auto align_name = [](const auto& info) { return case_name::of("flags", info.param.flags); };

using namespace render_test;
using host::DrawItem;
using host::Image;

constexpr PIXPOINT gauge_size = {64, 64};

struct Bitmaps {
    std::map<uint32_t, Image> images;
    // The returned function keeps a pointer to this object and hands out pointers into its map, so
    // both hold only while the Bitmaps lives. draw() makes and uses it within one call, which is
    // why a temporary Bitmaps{} will do. An id without an image gives null, the case of a missing
    // bitmap.
    host::BitmapLookup lookup() const {
        return [this](uint32_t id) -> const Image* {
            auto it = images.find(id);
            return it == images.end() ? nullptr : &it->second;
        };
    }
};

// Sets what every element kind needs; the rest keeps DrawItem's defaults. Tests that leave scale,
// angle and offsets alone expect a bitmap at its own size, unturned and undisplaced.
DrawItem item(uint32_t type, uint32_t bitmap, PIXPOINT at) {
    DrawItem d;
    d.type = type;
    d.bitmap = bitmap;
    d.at = at;
    return d;
}

Image draw(const host::DrawList& list, const Bitmaps& b, PIXPOINT size = gauge_size) {
    return host::render_gauge(list, size, b.lookup());
}

Image draw(const std::vector<DrawItem>& items, const Bitmaps& b, PIXPOINT size = gauge_size) {
    return draw(host::DrawList{items, {}}, b, size);
}

// Where the centre of source pixel (u, v) lands after turning `quarter`
// quarter turns clockwise about `pivot` (in the source) placed at `at`.
PIXPOINT turned(int u, int v, PIXPOINT pivot, PIXPOINT at, int quarter) {
    // The half pixel aims at the pixel's centre, so that a turn cannot land on a border between
    // pixels. Source (0, 0) with pivot (1, 2) is (-0.5, -1.5) from it; one quarter turn makes that
    // (1.5, -0.5), and with the pivot at (32, 32) it falls in pixel (33, 31). Corners instead of
    // centres would give column 34.
    double dx = u + 0.5 - pivot.x, dy = v + 0.5 - pivot.y;
    for (int i = 0; i < quarter; ++i) {
        const double x = -dy, y = dx;   // one quarter turn clockwise, y down
        dx = x;
        dy = y;
    }
    // floor, since a cast alone rounds towards zero and would put -0.5 in pixel 0 instead of -1.
    return {static_cast<int>(std::floor(at.x + dx)), static_cast<int>(std::floor(at.y + dy))};
}

// Every source pixel appears where the turn puts it, and nothing else is drawn.
void expect_turned(const Image& out, const Image& src, PIXPOINT pivot, PIXPOINT at, int quarter) {
    int opaque = 0;
    for (int v = 0; v < src.height; ++v)
        for (int u = 0; u < src.width; ++u) {
            const uint32_t c = host::pixel_at(src, u, v);
            if (c == clear) continue;
            ++opaque;
            const PIXPOINT p = turned(u, v, pivot, at, quarter);
            ASSERT_EQ(host::pixel_at(out, p.x, p.y), c) << "source pixel " << u << "," << v << " at " << p.x << "," << p.y;
        }
    // Each glyph pixel has already been found in its place, so a larger total means stray or
    // repeated pixels. This holds only for sources made of red and green, on a ground with neither
    // colour.
    EXPECT_EQ(count_of(out, red) + count_of(out, green), opaque);
}

// ---------------------------------------------------------------- static images

TEST(RenderStatic, DrawsTheBitmapAtItsPositionWithItsTransparency) {
    Bitmaps b;
    b.images[1] = filled(64, 64, backdrop);
    b.images[2] = f_glyph(2);
    const Image out = draw({item(ELEMENT_TYPE_STATIC_IMAGE, 1, {0, 0}), item(ELEMENT_TYPE_STATIC_IMAGE, 2, {10, 20})}, b);
    expect_turned(out, b.images[2], {0, 0}, {10, 20}, 0);
    // The F's transparent cells show the background beneath.
    EXPECT_EQ(host::pixel_at(out, 10 + 7, 20 + 3), backdrop);
    EXPECT_EQ(host::pixel_at(out, 9, 20), backdrop);
    // Each of the 4096 pixels is background, red or green, so the glyph's edges have no blended
    // colours.
    EXPECT_EQ(count_of(out, backdrop), 64 * 64 - count_of(out, red) - count_of(out, green));
}

TEST(RenderStatic, LaterElementsCoverEarlierOnesAndMissingBitmapsAreSkipped) {
    Bitmaps b;
    b.images[1] = filled(8, 8, red);
    b.images[2] = filled(4, 4, green);
    // Id 99 has no image. It stands between the two others, so the green square shows that drawing
    // goes on after it.
    const Image out = draw({item(ELEMENT_TYPE_STATIC_IMAGE, 1, {0, 0}), item(ELEMENT_TYPE_STATIC_IMAGE, 99, {0, 0}),
                            item(ELEMENT_TYPE_STATIC_IMAGE, 2, {2, 2})},
                           b);
    EXPECT_EQ(count_of(out, green), 16);
    EXPECT_EQ(count_of(out, red), 64 - 16);
    EXPECT_EQ(host::pixel_at(out, 2, 2), green);
    EXPECT_EQ(host::pixel_at(out, 1, 1), red);
}

// ---------------------------------------------------------------- needles

struct NeedleCase {
    // Degrees clockwise; quarter is the same turn in whole quarters from 0 to 3, so -90 pairs with
    // 3 and 450 with 1.
    double angle;
    int quarter;
    PIXPOINT pivot;   // in the needle bitmap
};

class RenderNeedle : public ::testing::TestWithParam<NeedleCase> {};

TEST_P(RenderNeedle, TurnsClockwiseAboutItsPivot) {
    const NeedleCase c = GetParam();
    Bitmaps b;
    b.images[5] = f_glyph(2);
    DrawItem d = item(ELEMENT_TYPE_NEEDLE, 5, {32, 32});
    d.pivot = c.pivot;
    d.angle = c.angle;
    const Image out = draw({d}, b);
    expect_turned(out, b.images[5], c.pivot, {32, 32}, c.quarter);
}

// Pivot (-20, 4) keeps the 8 pixel wide glyph at 20 to 28 pixels from (32, 32), so it stays within
// the 64 pixel gauge at each quarter turn. Pivot (4, 25) lies below the glyph, which the quarter
// turn carries to the right.
INSTANTIATE_TEST_SUITE_P(Quarters, RenderNeedle,
                         ::testing::Values(NeedleCase{0, 0, {1, 2}}, NeedleCase{90, 1, {1, 2}}, NeedleCase{180, 2, {1, 2}},
                                           NeedleCase{270, 3, {1, 2}}, NeedleCase{-90, 3, {1, 2}},
                                           NeedleCase{450, 1, {1, 2}},
                                           // Pivots outside the bitmap: a bug that rides around the dial.
                                           NeedleCase{0, 0, {-20, 4}}, NeedleCase{90, 1, {-20, 4}},
                                           NeedleCase{180, 2, {-20, 4}}, NeedleCase{270, 3, {-20, 4}},
                                           NeedleCase{90, 1, {4, 25}}), needle_name);

TEST(RenderNeedleFilter, BilinearSmoothsOnlyWhenTheElementAsksForIt) {
    Bitmaps b;
    b.images[5] = filled(20, 4, red);
    DrawItem d = item(ELEMENT_TYPE_NEEDLE, 5, {32, 32});
    d.pivot = {0, 2};
    // At 30 degrees the bar's edges cut across pixels, so a smoothing filter has something to
    // blend; quarter turns line up with the pixel grid.
    d.angle = 30;
    const Image sharp = draw({d}, b);
    d.flags = IMAGE_BILINEAR_COLOR;
    const Image smooth = draw({d}, b);
    auto partial = [](const Image& im) {
        int n = 0;
        for (uint32_t p : im.pixels) n += p != clear && p != red;
        return n;
    };
    EXPECT_EQ(partial(sharp), 0);
    EXPECT_GT(partial(smooth), 10);
}

// ---------------------------------------------------------------- moving images

struct MovingCase {
    // A growing offset_y moves the strip up behind its window: 7 puts strip row 7 in the window's
    // top row. At 30 the window shows rows 30 to 39, the strip's last.
    double offset_x, offset_y;
    int first_row;   // strip row seen at the window's top
};

class RenderMoving : public ::testing::TestWithParam<MovingCase> {};

TEST_P(RenderMoving, ShowsTheStripThroughItsWindowOnly) {
    const MovingCase c = GetParam();
    Bitmaps b;
    b.images[20] = numbered_strip(6, 40);
    b.images[21] = filled(6, 10, 0xFFFFFFFF);
    DrawItem d = item(ELEMENT_TYPE_MOVING_IMAGE, 20, {10, 12});
    d.mask = 21;
    d.offset_x = c.offset_x;
    d.offset_y = c.offset_y;
    const Image out = draw({d}, b);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(host::pixel_at(out, 12, 12 + y), strip_row_colour(c.first_row + y)) << y;
    EXPECT_EQ(ink_box(out, clear).x, 10);
    EXPECT_EQ(ink_box(out, clear).y, 12);
    EXPECT_EQ(ink_box(out, clear).w, 6);
    EXPECT_EQ(ink_box(out, clear).h, 10);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RenderMoving,
                         ::testing::Values(MovingCase{0, 0, 0}, MovingCase{0, 30, 30}, MovingCase{0, 7, 7}), moving_name);

TEST(RenderMovingMask, TheWindowsShapeClipsTheStrip) {
    Bitmaps b;
    b.images[20] = numbered_strip(8, 40);
    Image window = filled(8, 10, 0xFFFFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x) window.pixels[y * 8 + x] = clear;   // left half closed
    b.images[21] = window;
    DrawItem d = item(ELEMENT_TYPE_MOVING_IMAGE, 20, {0, 0});
    d.mask = 21;
    const Image out = draw({d}, b);
    EXPECT_EQ(host::pixel_at(out, 2, 5), clear);
    EXPECT_EQ(host::pixel_at(out, 6, 5), strip_row_colour(5));
    // Without its window a moving image shows nothing.
    d.mask = 22;
    // No image is stored under 22. ink_box gives width 0 when nothing is drawn.
    EXPECT_EQ(ink_box(draw({d}, b), clear).w, 0);
}

// ---------------------------------------------------------------- sliders

TEST(RenderSlider, DrawsTheBitmapDisplacedByItsOffsets) {
    Bitmaps b;
    b.images[30] = f_glyph(2);
    DrawItem d = item(ELEMENT_TYPE_SLIDER, 30, {20, 20});
    // A slider's offsets are added to its position, so the glyph's corner goes from (20, 20) to
    // (14, 29).
    d.offset_x = -6;
    d.offset_y = 9;
    expect_turned(draw({d}, b), b.images[30], {0, 0}, {14, 29}, 0);
}

// ---------------------------------------------------------------- sprites

struct SpriteCase {
    double angle;        // counter-clockwise
    int quarter;         // the same as clockwise quarter turns
    double offset_x, offset_y;
    PIXPOINT shift;      // where the offset moves the texture on the gauge
};

class RenderSprite : public ::testing::TestWithParam<SpriteCase> {};

// expect_turned takes the texture's centre (8, 10) as pivot and the shifted gauge point as its
// place. The opaque mask covers the whole gauge, so it clips nothing and the turn is tested alone.
TEST_P(RenderSprite, TurnsCounterClockwiseAboutItsCentreWithOffsetsInItsOwnFrame) {
    const SpriteCase c = GetParam();
    Bitmaps b;
    b.images[40] = f_glyph(4);                 // 16 x 20, centre (8, 10)
    b.images[41] = filled(64, 64, 0xFFFFFFFF);
    DrawItem d = item(ELEMENT_TYPE_SPRITE, 40, {0, 0});
    d.mask = 41;
    d.center = {30, 30};
    d.angle = c.angle;
    d.offset_x = c.offset_x;
    d.offset_y = c.offset_y;
    expect_turned(draw({d}, b), b.images[40], {8, 10}, {30 + c.shift.x, 30 + c.shift.y}, c.quarter);
}

// An offset of (0, 5) turned by three clockwise quarters goes through (-5, 0) and (0, -5) to (5,
// 0), the shift expected at 90. At -90 one quarter gives (-5, 0).
INSTANTIATE_TEST_SUITE_P(Turns, RenderSprite,
                         ::testing::Values(SpriteCase{0, 0, 0, 0, {0, 0}}, SpriteCase{90, 3, 0, 0, {0, 0}},
                                           SpriteCase{180, 2, 0, 0, {0, 0}}, SpriteCase{-90, 1, 0, 0, {0, 0}},
                                           SpriteCase{0, 0, 3, -5, {3, -5}},
                                           // Turned a quarter counter-clockwise, "down" in the texture is "right".
                                           SpriteCase{90, 3, 0, 5, {5, 0}}, SpriteCase{-90, 1, 0, 5, {-5, 0}}), sprite_name);

TEST(RenderSpriteMask, ShowsOnlyWhereTheMaskIsOpaque) {
    Bitmaps b;
    b.images[40] = filled(40, 40, red);
    Image mask = filled(20, 20, 0xFFFFFFFF);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) mask.pixels[y * 20 + x] = clear;   // right half closed
    b.images[41] = mask;
    // The mask is placed by at, the texture by center, and both are gauge coordinates: if center
    // counted from at, the texture would sit around (50, 50) and not reach the mask's corner at
    // (20, 20).
    DrawItem d = item(ELEMENT_TYPE_SPRITE, 40, {20, 20});
    d.mask = 41;
    d.center = {30, 30};
    // Turned by 45 degrees the 40 x 40 texture is a diamond reaching 28 pixels from (30, 30) along
    // the axes, still enough to cover the mask's open half. What shows is the mask's shape: 10 x
    // 20, or 200 pixels.
    d.angle = 45;
    const Image out = draw({d}, b);
    const PIXBOX box = ink_box(out, clear);
    EXPECT_EQ(box.x, 20);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.w, 10);
    EXPECT_EQ(box.h, 20);
    EXPECT_EQ(count_of(out, red), 200);
}

TEST(RenderSpriteScale, ScalesTheTextureAboutItsCentre) {
    Bitmaps b;
    b.images[40] = filled(10, 10, red);
    b.images[41] = filled(64, 64, 0xFFFFFFFF);
    DrawItem d = item(ELEMENT_TYPE_SPRITE, 40, {0, 0});
    d.mask = 41;
    d.center = {30, 30};
    d.scale_x = 2;
    d.scale_y = 1;
    const PIXBOX box = ink_box(draw({d}, b), clear);
    EXPECT_EQ(box.x, 20);
    EXPECT_EQ(box.w, 20);
    EXPECT_EQ(box.y, 25);
    EXPECT_EQ(box.h, 10);
}

// Placements the drawing library cannot take are left out; the rest of the list still draws.
struct UnplaceableCase {
    const char* name;
    // angle goes to both the sprite and the needle, scale and offset to the sprite alone, pivot to
    // the needle alone.
    double angle, scale, offset;
    int32_t pivot;
};

class RenderUnplaceable : public ::testing::TestWithParam<UnplaceableCase> {};

TEST_P(RenderUnplaceable, IsLeftOutAndTheRestDraws) {
    const UnplaceableCase c = GetParam();
    Bitmaps b;
    b.images[40] = filled(10, 10, red);
    b.images[41] = filled(64, 64, 0xFFFFFFFF);
    b.images[42] = filled(4, 4, 0xFF0000FF);
    DrawItem sprite = item(ELEMENT_TYPE_SPRITE, 40, {0, 0});
    sprite.mask = 41;
    sprite.center = {30, 30};
    sprite.angle = c.angle;
    sprite.scale_x = sprite.scale_y = c.scale;
    sprite.offset_x = c.offset;
    DrawItem needle = item(ELEMENT_TYPE_NEEDLE, 40, {30, 30});
    needle.angle = c.angle;
    needle.pivot = {c.pivot, 0};
    // Last in the list, so its 16 pixels prove that the two dropped items did not stop the
    // drawing.
    const DrawItem after = item(ELEMENT_TYPE_STATIC_IMAGE, 42, {0, 0});
    const Image out = draw({sprite, needle, after}, b);
    EXPECT_EQ(count_of(out, red), 0);
    EXPECT_EQ(count_of(out, 0xFF0000FF), 16);
}

// Each row must rule out both items. A bad angle does so by itself; a zero scale or NaN offset
// touches only the sprite, so those rows give the needle a pivot of INT32_MIN as well.
INSTANTIATE_TEST_SUITE_P(Unplaceable, RenderUnplaceable,
                         ::testing::Values(UnplaceableCase{"nan_angle", std::nan(""), 1, 0, 0},
                                           UnplaceableCase{"infinite_angle", INFINITY, 1, 0, 0},
                                           UnplaceableCase{"zero_scale", 0, 0, 0, INT32_MIN},
                                           UnplaceableCase{"nan_offset", 0, 1, std::nan(""), INT32_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- strings

constexpr COLOR_RGB ink = {250, 250, 0};
constexpr COLOR_RGB paper = {0, 0, 160};
// The two colours above as opaque ARGB pixels, and they must change together: 250 is FA and 160 is
// A0.
constexpr uint32_t ink_argb = 0xFFFAFA00;
constexpr uint32_t paper_argb = 0xFF0000A0;

// The record keeps the font pointer, not a copy, so the name must live as long as the record. A
// literal, as here by default, does.
ELEMENT_STRING string_record(PIXPOINT box, uint32_t string_flags, uint32_t max_chars, const char* font = "Glass Gauge") {
    ELEMENT_STRING s{};
    s.box = box;
    s.max_chars = max_chars;
    s.font_name = font;
    s.font_weight = 400;
    s.fore_color = ink;
    s.back_color = paper;
    s.string_flags = string_flags;
    return s;
}

// A draw list of one string.
host::DrawList string_item(const ELEMENT_STRING& s, const std::string& text, PIXPOINT at, uint32_t image_flags = 0) {
    DrawItem d = item(ELEMENT_TYPE_STRING, 0, at);
    // The item points at the caller's record, which must therefore outlive the draw list. The
    // characters go into the list's own text, and the item carries only their count.
    d.text = &s;
    d.flags = image_flags;
    d.text_size = static_cast<uint32_t>(text.size());
    return host::DrawList{{d}, text};
}

// Box of the pixels that are neither paper nor clear: the text's ink.
PIXBOX text_box(const Image& out) {
    Image ink_only = out;
    // Only exact paper is wiped, so the half-blended edges of the glyphs still count as ink.
    for (uint32_t& p : ink_only.pixels)
        if (p == paper_argb) p = clear;
    return ink_box(ink_only, clear);
}

TEST(RenderString, FillsItsBoxWithTheBackgroundAndDrawsTheTextInside) {
    const ELEMENT_STRING s = string_record({60, 24}, STRING_ALIGN_LEFT, 4);
    const Image out = draw(string_item(s, "88", {2, 20}), Bitmaps{});
    EXPECT_EQ(ink_box(out, clear).x, 2);
    EXPECT_EQ(ink_box(out, clear).y, 20);
    EXPECT_EQ(ink_box(out, clear).w, 60);
    EXPECT_EQ(ink_box(out, clear).h, 24);
    EXPECT_GT(count_of(out, ink_argb), 10);
    EXPECT_GT(count_of(out, paper_argb), 200);
}

TEST(RenderString, ATransparentStringLeavesItsBackgroundAlone) {
    const ELEMENT_STRING s = string_record({60, 24}, STRING_ALIGN_LEFT, 4);
    const Image out = draw(string_item(s, "88", {10, 20}, IMAGE_USE_TRANSPARENCY), Bitmaps{});
    EXPECT_EQ(count_of(out, paper_argb), 0);
    EXPECT_GT(count_of(out, ink_argb), 10);
}

struct AlignCase {
    uint32_t flags;
    int expect_left;    // -1 left edge, 0 centred, 1 right edge
};

class RenderStringAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(RenderStringAlign, PlacesTheTextAsItsFlagsSay) {
    const AlignCase c = GetParam();
    constexpr PIXPOINT at = {4, 10};
    constexpr PIXPOINT box = {56, 20};
    const ELEMENT_STRING s = string_record(box, c.flags, 8);
    // Three characters in a box meant for eight leave free room, so the three alignments give
    // clearly different gaps.
    const PIXBOX t = text_box(draw(string_item(s, "1.5", at), Bitmaps{}));
    ASSERT_GT(t.w, 0);
    const int left_gap = t.x - at.x, right_gap = at.x + box.x - (t.x + t.w);
    constexpr int slack = 4;   // side bearings of the glyphs
    if (c.expect_left < 0) {
        EXPECT_LE(left_gap, slack);
        // The text must be at one edge and clearly away from the other, more than 12 pixels; a
        // text filling the box would pass a test of one edge alone.
        EXPECT_GT(right_gap, 3 * slack);
    } else if (c.expect_left > 0) {
        EXPECT_LE(right_gap, slack);
        EXPECT_GT(left_gap, 3 * slack);
    } else {
        EXPECT_NEAR(left_gap, right_gap, slack);
    }
}

// STRING_VCENTER is combined with one row to show that it does not disturb the horizontal flags.
INSTANTIATE_TEST_SUITE_P(Flags, RenderStringAlign,
                         ::testing::Values(AlignCase{STRING_ALIGN_LEFT, -1}, AlignCase{STRING_ALIGN_CENTER, 0},
                                           AlignCase{STRING_ALIGN_RIGHT, 1}, AlignCase{STRING_ALIGN_RIGHT | STRING_VCENTER, 1}), align_name);

TEST(RenderString, VerticalCentringCentresTheLineInATallBox) {
    const ELEMENT_STRING top = string_record({60, 60}, STRING_ALIGN_LEFT, 8);
    const ELEMENT_STRING centred = string_record({60, 60}, STRING_ALIGN_LEFT | STRING_VCENTER, 8);
    // Eight characters must fit 60 pixels, so the font is far lower than the box.
    const PIXBOX a = text_box(draw(string_item(top, "8", {0, 0}), Bitmaps{}));
    const PIXBOX b = text_box(draw(string_item(centred, "8", {0, 0}), Bitmaps{}));
    ASSERT_GT(a.h, 0);
    EXPECT_LT(a.y + a.h / 2, 25);
    // 30 is half the box height. Without the flag the same line has its middle above row 25.
    EXPECT_NEAR(b.y + b.h / 2.0, 30, 4);
}

TEST(RenderString, TextIsClippedToItsBox) {
    // A box sized for two characters, text of ten: nothing escapes the box.
    const ELEMENT_STRING s = string_record({30, 24}, STRING_ALIGN_LEFT, 2);
    const Image out = draw(string_item(s, "8888888888", {8, 8}), Bitmaps{});
    const PIXBOX box = ink_box(out, clear);
    EXPECT_EQ(box.x, 8);
    EXPECT_EQ(box.y, 8);
    EXPECT_EQ(box.w, 30);
    EXPECT_EQ(box.h, 24);
    EXPECT_GT(count_of(out, ink_argb), 10);
}

TEST(RenderString, UsesTheElementsForegroundColour) {
    ELEMENT_STRING s = string_record({40, 20}, STRING_ALIGN_LEFT, 3);
    s.fore_color = {255, 0, 0};
    const Image out = draw(string_item(s, "888", {0, 0}), Bitmaps{});
    EXPECT_GT(count_of(out, 0xFFFF0000), 10);
    EXPECT_EQ(count_of(out, ink_argb), 0);
}

// ---------------------------------------------------------------- fonts

TEST(RenderFonts, GaugeFontsMapOntoInstalledFreeFonts) {
    const std::string glass = host::font_family_for("Glass Gauge");
    const std::string tahoma = host::font_family_for("tahoma");
    const std::string unknown = host::font_family_for("No Such Font");
    const std::string none = host::font_family_for(nullptr);
    EXPECT_NE(glass, tahoma);
    EXPECT_FALSE(glass.empty());
    EXPECT_FALSE(unknown.empty());
    // A null name is accepted and gives the same family as a name that is not known, so a gauge
    // without a font still gets one.
    EXPECT_EQ(unknown, none);
    // Which of these comes back may depend on the fonts of the machine, so the test takes any of
    // the four.
    EXPECT_TRUE(glass == "B612 Mono" || glass == "DejaVu Sans Mono" || glass == "Liberation Mono" || glass == "monospace")
        << glass;
}

// ---------------------------------------------------------------- images and files

TEST(RenderPng, WritesAndReadsBackEveryPixel) {
    const std::string dir = fresh_dir("png");
    const Image f = f_glyph(3);
    std::string error;
    ASSERT_TRUE(host::write_png(f, dir + "/f.png", error)) << error;
    Image back;
    ASSERT_TRUE(host::read_png(dir + "/f.png", back, error)) << error;
    EXPECT_EQ(back.width, f.width);
    EXPECT_EQ(back.height, f.height);
    // The comparison covers clear pixels too, so transparency has to survive the file.
    EXPECT_EQ(back.pixels, f.pixels);
    std::filesystem::remove_all(dir);
}

TEST(RenderPng, ReportsFilesItCannotRead) {
    Image out;
    std::string error;
    EXPECT_FALSE(host::read_png("/no/such/file.png", out, error));
    EXPECT_NE(error.find("/no/such/file.png"), std::string::npos);
}

}  // namespace
