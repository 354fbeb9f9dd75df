// Bitmap sizes read from an art folder's PNG headers, and the host placing
// gauges with what its art reader gives it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "tests/support/command.h"
#include "vexal/frame/module.h"

namespace {

// The first 24 bytes of a PNG file: signature, header chunk length and type, width, height.
std::string png_header(uint32_t width, uint32_t height) {
    std::string b = "\x89PNG\r\n\x1A\n";
    // The explicit length keeps the three zero bytes, which would otherwise end the string at
    // once. The chunk length is 13.
    b += std::string("\0\0\0\x0D", 4) + "IHDR";
    // Both sides are written with the highest byte first, as PNG stores them: 5000 is 0x1388 and
    // becomes 00 00 13 88.
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    return b;
}

struct ArtFileCase {
    const char* name;
    const char* file;
    std::string bytes;
    bool read;                // the size is taken
    // Looked at only when the size is taken, so the refused cases leave it at 0.
    uint32_t bitmap = 0;      // under this id
};

class ArtFiles : public ::testing::TestWithParam<ArtFileCase> {};

// Each case writes a single file into a scratch folder named after it, then reads module M's sizes
// into an empty map. An accepted case has to use a 20 by 30 header, since those numbers are
// expected below.
TEST_P(ArtFiles, TakeTheSizeOfEveryNumberedPngTheHostDraws) {
    const ArtFileCase& c = GetParam();
    const auto dir = command::scratch(std::string("art_") + c.name);
    std::filesystem::create_directories(dir / "M");
    command::write_file(dir / "M" / c.file, c.bytes);
    host::BitmapSizes sizes;
    host::read_art_sizes(dir.string(), "M", sizes);
    if (c.read) {
        // The count and the id are asserted first because operator[] would insert a missing entry.
        ASSERT_EQ(sizes.size(), 1u);
        ASSERT_EQ(sizes.count(c.bitmap), 1u);
        EXPECT_EQ(sizes[c.bitmap].x, 20);
        EXPECT_EQ(sizes[c.bitmap].y, 30);
    } else {
        EXPECT_TRUE(sizes.empty());
    }
    std::filesystem::remove_all(dir);
}

// The ids sit on both sides of the 32-bit limit: 4294967295 fits, while 4294967296 would become 0
// if it were cut to 32 bits. The 20-byte header lacks its height, and the 24 x's have the right
// length but no signature. 5000 by 5000 is refused for its 25,000,000 pixels, though each side is
// shorter than the 8193 refused before it. 0x80000000 would turn negative as a signed width and so
// pass a check of the upper bound alone.
INSTANTIATE_TEST_SUITE_P(
    Art, ArtFiles,
    ::testing::Values(ArtFileCase{"numbered_png", "7.png", png_header(20, 30), true, 7},
                      ArtFileCase{"largest_id", "4294967295.png", png_header(20, 30), true, 4294967295u},
                      ArtFileCase{"id_beyond_32_bits", "4294967296.png", png_header(20, 30), false},
                      ArtFileCase{"id_beyond_64_bits", "123456789012345678901234.png", png_header(20, 30), false},
                      ArtFileCase{"name_not_a_number", "7a.png", png_header(20, 30), false},
                      ArtFileCase{"not_png_extension", "7.bmp", png_header(20, 30), false},
                      ArtFileCase{"not_a_png", "7.png", std::string(24, 'x'), false},
                      ArtFileCase{"header_cut_short", "7.png", png_header(20, 30).substr(0, 20), false},
                      ArtFileCase{"side_too_long", "7.png", png_header(8193, 30), false},
                      ArtFileCase{"too_many_pixels", "7.png", png_header(5000, 5000), false},
                      ArtFileCase{"empty", "7.png", png_header(0, 30), false},
                      ArtFileCase{"width_negative_as_signed", "7.png", png_header(0x80000000u, 30), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtFolder, KeepsASizeAlreadyKnownAndReadsNothingFromAMissingFolder) {
    const auto dir = command::scratch("art_kept");
    std::filesystem::create_directories(dir / "M");
    command::write_file(dir / "M" / "1.png", png_header(20, 30));
    command::write_file(dir / "M" / "2.png", png_header(40, 50));
    // Bitmap 1 starts with a size unlike its file's 20 by 30, so an overwrite would show.
    host::BitmapSizes sizes{{1, {5, 6}}};
    host::read_art_sizes(dir.string(), "M", sizes);
    EXPECT_EQ(sizes[1].x, 5);
    EXPECT_EQ(sizes[1].y, 6);
    EXPECT_EQ(sizes[2].x, 40);
    EXPECT_EQ(sizes[2].y, 50);
    host::BitmapSizes none;
    host::read_art_sizes(dir.string(), "Other", none);
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(dir);
}

// What a host asked its art reader for, in order, and the bitmap it gives a size.
std::vector<std::pair<std::string, std::string>> asked;
// Kept at file level, where the plain function below can reach it; the test sets it before a
// module is attached.
uint32_t sized_bitmap = 0;
// Differs from the 100 by 100 fallback, so a gauge of this size must have got it from the reader.
constexpr PIXPOINT given_size = {123, 45};

void recording_reader(const std::string& art_dir, const std::string& module, host::BitmapSizes& into) {
    asked.emplace_back(art_dir, module);
    into[sized_bitmap] = given_size;
}

// The first of the module's gauges that has an element list.
const GAUGEHDR* first_drawn_gauge() {
    for (GAUGEHDR* const* g = vexal::Linkage.gauge_header_ptr; g && *g; ++g)
        if ((*g)->elements_list && (*g)->elements_list[0]) return *g;
    return nullptr;
}

TEST(ArtReader, IsAskedForEveryModuleAndSizesTheGaugesPlacedFromIt) {
    const GAUGEHDR* gauge = first_drawn_gauge();
    ASSERT_NE(gauge, nullptr);
    // The gauge takes its size from the bitmap of its first element, so that is the id the reader
    // has to fill in.
    sized_bitmap = gauge->elements_list[0]->resource_id;
    host::Host h{recording_reader};
    h.set_art_dir("first");   // no module yet: nothing to read
    EXPECT_TRUE(asked.empty());
    // Attaching makes the host ask the reader, with the folder set earlier; this has to come
    // before place, which uses the sizes.
    h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    const size_t w = h.add_window("MAIN", 800, 600, true);
    const size_t p = h.place("Vexal", gauge->gauge_name, w);
    EXPECT_EQ(h.placements[p].gauge_size.x, given_size.x);
    EXPECT_EQ(h.placements[p].gauge_size.y, given_size.y);
    // The place call gives no size of its own, so the rectangle in the window takes the gauge's.
    EXPECT_EQ(h.placements[p].rect.w, given_size.x);
    EXPECT_EQ(h.placements[p].rect.h, given_size.y);
    h.set_art_dir("second");   // read again for the module already there
    // Exactly two requests are expected, one from attaching and one from the second folder:
    // placing a gauge asks for nothing.
    const std::vector<std::pair<std::string, std::string>> expected = {{"first", "Vexal"}, {"second", "Vexal"}};
    EXPECT_EQ(asked, expected);
}

TEST(ArtReader, WithoutOneAGaugeTakesTheFallbackSize) {
    const GAUGEHDR* gauge = first_drawn_gauge();
    ASSERT_NE(gauge, nullptr);
    // Built without a reader, this host has no bitmap sizes to place the gauge with.
    host::Host h;
    h.attach_module("Vexal", &vexal::Linkage, vexal::ImportTable);
    const size_t p = h.place("Vexal", gauge->gauge_name, h.add_window("MAIN", 800, 600, true));
    EXPECT_EQ(h.placements[p].gauge_size.x, 100);
    EXPECT_EQ(h.placements[p].gauge_size.y, 100);
}

}  // namespace
