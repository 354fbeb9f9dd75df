/*
 * Takes a PNG's width and height from its first 24 bytes without decoding any pixels. The folder
 * walk turns each all-digit file stem into a bitmap id, reads that file's header, and records the
 * size only if the header is valid and within the drawing limits.
 */
#include "host/render/art_files.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/runtime/files.h"

namespace host {

bool PngHeader::too_large() const { return bitmap_too_large(width, height); }

PngHeader read_png_header(const std::string& path) {
    constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t header_bytes = 24;   // signature, chunk length and type, width, height
    unsigned char b[header_bytes] = {};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened or is shorter than 24 bytes fails here, giving 0 x 0 with
    // is_png false.
    if (!in.read(reinterpret_cast<char*>(b), header_bytes) || std::memcmp(b, signature, sizeof signature) != 0 ||
        std::memcmp(b + 12, "IHDR", 4) != 0)
        return {};
    auto be32 = [&](size_t at) {
        // PNG stores the high byte first: 00 00 01 40 gives 320. Widening before the shift keeps a
        // high byte of 0x80 or more out of signed overflow.
        const uint32_t v = (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
        return static_cast<int32_t>(v);
    };
    return {be32(16), be32(20), true};
}

void read_art_sizes(const std::string& art_dir, const std::string& module, BitmapSizes& into) {
    std::error_code ec;
    // Stepped with an error code: a folder that fails part way keeps what was read.
    std::filesystem::directory_iterator it(std::filesystem::path(art_dir) / module, ec), last;
    for (; !ec && it != last; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".png" || stem.empty() ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A number too large for a bitmap id names no bitmap.
        uint32_t bitmap = 0;
        const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), bitmap);
        if (error != std::errc{} || end != stem.data() + stem.size()) continue;
        const PngHeader h = read_png_header(entry.path().string());
        // 7.png and 007.png share id 7; emplace keeps whichever the folder lists first.
        if (h.is_png && !h.too_large()) into.emplace(bitmap, PIXPOINT{h.width, h.height});
    }
}

}  // namespace host
