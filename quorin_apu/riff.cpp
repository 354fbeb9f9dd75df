/*
 * Checks the header of a RIFF WAVE image, then walks its chunks until it has one format and one
 * data chunk, in either order. Other chunks are stepped over. The format is copied out, but the
 * samples stay in the caller's image, which must outlive the result.
 */
#include "quorin_apu/riff.h"

#include <algorithm>
#include <cstring>

namespace quorin_apu {

namespace {

constexpr uint64_t riff_header_bytes = 12;   // "RIFF", size, "WAVE"
constexpr uint64_t riff_size_counts_from = 8;
constexpr uint64_t chunk_header_bytes = 8;   // id, size

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool is_id(const uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

bool parse_wave(const uint8_t* image, uint64_t image_bytes, WaveImage& out) {
    out = WaveImage{};
    if (!image || image_bytes < riff_header_bytes || !is_id(image, "RIFF") || !is_id(image + 8, "WAVE")) return false;
    // The RIFF size leaves out the first 8 bytes: a stored 36 means 44 in all.
    const uint64_t limit = std::min(image_bytes, riff_size_counts_from + le32(image + 4));
    bool have_format = false, have_data = false;
    uint64_t at = riff_header_bytes;
    while (at + chunk_header_bytes <= limit && !(have_format && have_data)) {
        const uint8_t* chunk = image + at;
        const uint64_t size = le32(chunk + 4);
        const uint64_t body = at + chunk_header_bytes;
        // Chunks are padded to even length, so 5 bytes occupy 6. The 64-bit sum cannot wrap on a
        // huge size.
        const uint64_t end = body + size + (size & 1);
        if (end > limit) break;
        if (!have_format && is_id(chunk, "fmt ")) {
            if (size < AUDIO_WAVE_FORMAT_MIN_BYTES) break;
            std::memcpy(&out.format, image + body, size < sizeof out.format ? static_cast<size_t>(size) : sizeof out.format);
            have_format = true;
        } else if (!have_data && is_id(chunk, "data")) {
            out.samples = image + body;
            out.sample_bytes = static_cast<uint32_t>(size);
            have_data = true;
        }
        at = end;
    }
    if (have_format && have_data) return true;
    // Drops a half-filled result, so failure leaves `out` empty.
    out = WaveImage{};
    return false;
}

}  // namespace quorin_apu
