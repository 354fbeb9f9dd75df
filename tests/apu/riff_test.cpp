/*
 * Builds small RIFF/WAVE images byte by byte and checks what parse_wave makes of them. chunk() and
 * format() produce the parts, riff() puts the file header in front, and the named builders above
 * them bend one property at a time. One table holds images that must parse, with the values
 * expected, and another holds images that must be refused with no samples reported. The samples
 * pointer of a parsed image aims into the buffer given to parse_wave, so parse() hands that buffer
 * back to the test, which keeps it alive while the result is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorin_apu/riff.h"

namespace {

using quorin_apu::parse_wave;
using quorin_apu::WaveImage;

using Bytes = std::vector<uint8_t>;

// Low byte first, the order RIFF uses for its sizes: 22050 (0x5622) is written as 22 56 00 00.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The size field takes `claimed` when it is zero or more, else the body's real length. `claimed`
// is 64 bits wide so that 0xFFFFFFFF can be passed and still differ from the -1 default. The pad
// byte after an odd body is written but not counted: a 5-byte body has size 5 and takes up 6
// bytes.
void chunk(Bytes& b, const char* id, const Bytes& body, bool pad = true, int64_t claimed = -1) {
    b.insert(b.end(), id, id + 4);
    put32(b, claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && (body.size() & 1)) b.push_back(0);
}

// PCM mono 22050 Hz 16 bit, `bytes` bytes long.
Bytes format(size_t bytes = 16) {
    Bytes f = {1, 0, 1, 0};
    put32(f, 22050);
    // Bytes per second: 22050 samples of 2 bytes each.
    put32(f, 44100);
    f.push_back(2);
    f.push_back(0);
    f.push_back(16);
    f.push_back(0);
    while (f.size() < bytes) f.push_back(0xEE);
    // Cuts the chunk when fewer than 16 bytes are asked for: 14 drops the bits per sample, 12 the
    // block size as well, and 0 leaves nothing.
    f.resize(bytes);
    return f;
}

Bytes samples(size_t n) {
    Bytes s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 7 + 1);
    return s;
}

// "RIFF", size (the real one unless given), "WAVE", then the chunks.
Bytes riff(const Bytes& chunks, int64_t claimed = -1) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks but not the first 8 bytes, so an intact image is 8
    // bytes longer than its size field says.
    put32(b, claimed < 0 ? static_cast<uint32_t>(4 + chunks.size()) : static_cast<uint32_t>(claimed));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

Bytes fmt_then_data(size_t data_bytes, size_t fmt_bytes = 16) {
    Bytes c;
    chunk(c, "fmt ", format(fmt_bytes));
    chunk(c, "data", samples(data_bytes));
    return riff(c);
}

// Parses a copy of exactly the image's bytes on the heap, so that a read past
// its end is caught by the address sanitizer.
bool parse(const Bytes& image, WaveImage& out, std::unique_ptr<uint8_t[]>& copy) {
    // The caller owns the copy because out.samples points into it. An empty image still gets one
    // allocated byte, and the memcpy is skipped for it since an empty vector's data() may be null.
    copy = std::make_unique<uint8_t[]>(image.size() ? image.size() : 1);
    if (!image.empty()) std::memcpy(copy.get(), image.data(), image.size());
    return parse_wave(copy.get(), image.size(), out);
}

TEST(Riff, ValidImage) {
    const Bytes image = fmt_then_data(100);
    WaveImage w;
    std::unique_ptr<uint8_t[]> copy;
    // An ASSERT, because w.samples is dereferenced below.
    ASSERT_TRUE(parse(image, w, copy));
    EXPECT_EQ(w.format.format_tag, 1);
    EXPECT_EQ(w.format.channels, 1);
    EXPECT_EQ(w.format.samples_per_sec, 22050u);
    EXPECT_EQ(w.format.block_align, 2);
    EXPECT_EQ(w.format.bits_per_sample, 16);
    EXPECT_EQ(w.format.extra_size, 0) << "past a 16-byte chunk the format stays zero";
    EXPECT_EQ(w.sample_bytes, 100u);
    // RIFF header 12, format chunk header 8, format 16, data chunk header 8: the samples start at
    // byte 44 of the same buffer, not in a copy of their own.
    EXPECT_EQ(w.samples, copy.get() + 12 + 8 + 16 + 8);
    EXPECT_EQ(w.samples[0], 1);
}

struct Accepted {
    const char* what;
    Bytes image;
    uint32_t sample_bytes;
    uint16_t bits;        // of the format as parsed
    uint16_t extra_size;
};

Bytes with_odd_chunk_before_data() {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "LIST", samples(5));  // padded to 6
    chunk(c, "data", samples(10));
    return riff(c);
}

Bytes data_before_fmt() {
    Bytes c;
    chunk(c, "data", samples(10));
    chunk(c, "fmt ", format());
    return riff(c);
}

// The data chunk is last here, so its pad byte is the final byte of the image; sample_bytes must
// still come out as 9, not 10.
Bytes odd_data_padded() {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "data", samples(9));
    return riff(c);
}

Bytes riff_size_smaller_than_file_but_covering_both() {
    Bytes image = fmt_then_data(10);
    // The intact part is 54 bytes long with a RIFF size of 46; the 50 added bytes are not chunks
    // and must not be read as such.
    image.insert(image.end(), 50, 0xAB);  // trailing bytes outside the RIFF size
    return image;
}

Bytes two_data_chunks() {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "data", samples(10));
    chunk(c, "data", samples(20));
    return riff(c);
}

const Accepted accepted[] = {
    {"14-byte format chunk: the bits stay zero", fmt_then_data(10, 14), 10, 0, 0},
    {"40-byte format chunk: only the format's bytes are taken", fmt_then_data(10, 40), 10, 16, 0xEEEE},
    {"odd chunk before data, padded", with_odd_chunk_before_data(), 10, 16, 0},
    {"data before the format", data_before_fmt(), 10, 16, 0},
    {"odd data size with its pad byte", odd_data_padded(), 9, 16, 0},
    {"trailing bytes past the RIFF size", riff_size_smaller_than_file_but_covering_both(), 10, 16, 0},
    {"the first data chunk counts", two_data_chunks(), 10, 16, 0},
};

TEST(Riff, AcceptedImages) {
    for (const Accepted& a : accepted) {
        WaveImage w;
        std::unique_ptr<uint8_t[]> copy;
        ASSERT_TRUE(parse(a.image, w, copy)) << a.what;
        EXPECT_EQ(w.sample_bytes, a.sample_bytes) << a.what;
        EXPECT_EQ(w.format.bits_per_sample, a.bits) << a.what;
        EXPECT_EQ(w.format.extra_size, a.extra_size) << a.what;
        // Together these two checks pin the whole sample range inside the heap copy, wherever the
        // data chunk stands in the image.
        EXPECT_GE(w.samples, copy.get()) << a.what;
        EXPECT_LE(w.samples + w.sample_bytes, copy.get() + a.image.size()) << a.what;
    }
}

struct Broken {
    const char* what;
    Bytes image;
};

Bytes truncated(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// Only the size field lies; ten sample bytes are really there, and the image ends right after
// them. A claim of 11 is one too many. 0xFFFFFFF0 added to the data offset 44 gives 28 in 32 bits,
// which would look as if it were inside the 54-byte image.
Bytes data_claims(int64_t claimed) {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "data", samples(10), true, claimed);
    return riff(c);
}

// Here the bad size belongs to a chunk the parser merely skips. With 0xFFFFFFF9 a 32-bit position
// would run from 44 round to 37, or 38 with the pad byte, back into chunks already passed.
Bytes chunk_claims_before_data(int64_t claimed) {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "junk", samples(4), true, claimed);
    chunk(c, "data", samples(10));
    return riff(c);
}

Bytes fmt_claims(int64_t claimed) {
    Bytes c;
    chunk(c, "fmt ", format(), true, claimed);
    chunk(c, "data", samples(10));
    return riff(c);
}

Bytes only(const char* id, const Bytes& body) {
    Bytes c;
    chunk(c, id, body);
    return riff(c);
}

// The data chunk is complete before the bad format chunk is met, so finding good samples first
// must not be enough to accept the image.
Bytes short_fmt_after_data() {
    Bytes c;
    chunk(c, "data", samples(10));
    chunk(c, "fmt ", format(12));
    return riff(c);
}

// All nine sample bytes are present; just the pad byte is missing, and that alone makes the image
// refused.
Bytes odd_data_at_the_end_without_pad() {
    Bytes c;
    chunk(c, "fmt ", format());
    chunk(c, "data", samples(9), false);
    return riff(c);
}

Bytes riff_size_cuts_the_data() {
    Bytes image = fmt_then_data(100);
    // Gives 86, so the RIFF part ends at byte 94, while the samples run from 44 to 144. The bytes
    // are in the buffer, but outside the declared size. The memcpy writes the host's byte order,
    // which agrees with put32 on a little-endian machine.
    const uint32_t size = 4 + 8 + 16 + 8 + 50;  // covers half the samples
    std::memcpy(image.data() + 4, &size, 4);
    return image;
}

Bytes riff_size(const Bytes& image, uint32_t size) {
    Bytes b = image;
    std::memcpy(b.data() + 4, &size, 4);
    return b;
}

// `at` must leave four bytes in the image: 0 replaces "RIFF", 8 replaces "WAVE".
Bytes renamed(Bytes b, size_t at, const char* id) {
    std::memcpy(b.data() + at, id, 4);
    return b;
}

const Broken broken[] = {
    {"empty", {}},
    {"shorter than the header", truncated(fmt_then_data(10), 11)},
    {"not RIFF", renamed(fmt_then_data(10), 0, "RIFX")},
    {"not WAVE", renamed(fmt_then_data(10), 8, "AVI ")},
    {"no chunks", riff({})},
    {"data chunk size past the end", data_claims(11)},
    {"data chunk size near 4 GiB", data_claims(0xFFFFFFFFll)},
    {"data chunk size wraps a 32-bit sum", data_claims(0xFFFFFFF0ll)},
    {"a chunk before data past the end", chunk_claims_before_data(1000)},
    {"a chunk before data near 4 GiB", chunk_claims_before_data(0xFFFFFFF9ll)},
    {"format chunk past the end", fmt_claims(0xFFFFFFFFll)},
    {"no format chunk", only("data", samples(10))},
    {"short format chunk", fmt_then_data(10, 12)},
    {"empty format chunk", fmt_then_data(10, 0)},
    {"no data chunk", only("fmt ", format())},
    {"short format chunk after the data", short_fmt_after_data()},
    {"odd data size at the end without its pad byte", odd_data_at_the_end_without_pad()},
    {"file cut inside the data", truncated(fmt_then_data(100), 12 + 8 + 16 + 8 + 40)},
    {"file cut inside a chunk header", truncated(fmt_then_data(100), 12 + 8 + 16 + 5)},
    {"RIFF size cuts the data", riff_size_cuts_the_data()},
    {"RIFF size zero", riff_size(fmt_then_data(10), 0)},
    {"RIFF size 4 GiB with a short file", truncated(riff_size(fmt_then_data(100), 0xFFFFFFFFu), 60)},
};

TEST(Riff, BrokenImagesAreRefusedWithoutReadingOutside) {
    for (const Broken& b : broken) {
        // A new WaveImage for each case, so that values from an earlier case cannot pass for this
        // one's result.
        WaveImage w;
        std::unique_ptr<uint8_t[]> copy;
        EXPECT_FALSE(parse(b.image, w, copy)) << b.what;
        EXPECT_EQ(w.samples, nullptr) << b.what;
        EXPECT_EQ(w.sample_bytes, 0u) << b.what;
    }
}

TEST(Riff, NullImage) {
    WaveImage w;
    // The length is not zero, so the refusal has to come from the null pointer and not from the
    // size check.
    EXPECT_FALSE(parse_wave(nullptr, 100, w));
}

}  // namespace
