/*
 * Makes the simple pictures that the render tests draw, measures the results, and manages art and
 * scratch folders on disk. Pictures are arrays of 32-bit colours stored row by row, and the
 * measuring helpers compare those values exactly, so the slightest blending counts as a different
 * colour. Saved art is laid out as one folder per module with one PNG per bitmap id.
 */
#include "tests/render/test_images.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace render_test {

namespace {

constexpr int f_cells_x = 4;
constexpr int f_cells_y = 5;
// The shape has no symmetry, and its green bar marks the middle, so a turned or mirrored copy
// cannot pass for the original.
constexpr const char* f_cells[f_cells_y] = {"RRRR", "R...", "RGG.", "R...", "R..."};

}  // namespace

host::Image f_glyph(int scale) {
    host::Image image = host::make_image(f_cells_x * scale, f_cells_y * scale, clear);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Integer division gives each cell a block of scale x scale pixels: at scale 2, pixel
            // (5,4) reads row 2, column 2, a G.
            const char c = f_cells[y / scale][x / scale];
            image.pixels[static_cast<size_t>(y) * image.width + x] = c == 'R' ? red : c == 'G' ? green : clear;
        }
    return image;
}

// Row 5 gives green 25 and blue 250, 0xFF0019FA. Up to row 51 both values stay within their own
// byte.
uint32_t strip_row_colour(int row) { return 0xFF000000u | (static_cast<uint32_t>(row) * 5u << 8) | (255u - row); }

host::Image numbered_strip(int width, int rows) {
    host::Image image = host::make_image(width, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) image.pixels[static_cast<size_t>(y) * width + x] = strip_row_colour(y);
    return image;
}

host::Image filled(int width, int height, uint32_t colour) { return host::make_image(width, height, colour); }

int count_of(const host::Image& image, uint32_t colour) {
    int n = 0;
    for (uint32_t p : image.pixels) n += p == colour;
    return n;
}

PIXBOX ink_box(const host::Image& image, uint32_t ground) {
    // The limits start inside out, so the first pixel found sets all four; x1 still at -1 means
    // there was none.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (host::pixel_at(image, x, y) != ground) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    // Both ends are inclusive, hence the + 1: a single pixel gives a 1 x 1 box.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void save_art(const host::Image& image, const std::string& dir, const std::string& module, uint32_t id) {
    std::filesystem::create_directories(dir + "/" + module);
    std::string error;
    // A failure is recorded against the running test but returns only from this function.
    ASSERT_TRUE(host::write_png(image, dir + "/" + module + "/" + std::to_string(id) + ".png", error)) << error;
}

std::string fresh_dir(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep parallel runs apart, and leftovers under the same name are
    // removed first.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("panel_render_" + name + "_" + (test ? test->name() : "") + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace render_test
