/*
 * Decodes PCM WAV data into interleaved 16-bit samples and writes 16-bit stereo WAV files piece by
 * piece. Coming in, read_wav_file gathers the bytes and hands them to parse_wav, which locates the
 * format and data chunks, checks them and then converts. Going out, open_wav_out writes a header
 * for zero frames, write_wav_out appends samples and counts frames in WavOut, and close_wav_out
 * goes back to write the real sizes. A failed write is remembered in WavOut and reported at
 * closing.
 */
#include "host/sound/wav.h"

#include <cstring>

namespace host::sound {

namespace {

constexpr uint64_t chunk_header_bytes = 8;
constexpr uint64_t riff_header_bytes = 12;          // "RIFF", size, "WAVE"
constexpr uint64_t fmt_pcm_bytes = 16;              // the PCM format record
constexpr uint16_t format_pcm = 1;
constexpr uint32_t max_rate = 384000;
constexpr int unsigned_8_bit_centre = 128;
constexpr int shift_8_to_16_bit = 8;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The numbers travel as unsigned long long to match the %llu in the callers' formats. Returning
// false lets a check report and leave in one statement.
bool fail(std::string& error, const char* fmt, unsigned long long a = 0, unsigned long long b = 0,
          unsigned long long c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    error = buf;
    return false;
}

// Stores the low byte first whatever the host's byte order. Bits above the sixteenth are dropped,
// which put32 relies on for its lower half.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

constexpr uint32_t wav_header_bytes = 44;
// The RIFF size counts the file after its own chunk header.
constexpr uint32_t riff_bytes_before_data = wav_header_bytes - static_cast<uint32_t>(chunk_header_bytes);
constexpr uint16_t out_channels = 2;
constexpr uint16_t out_bits = 16;
constexpr uint32_t out_block = out_channels * out_bits / 8;

// The canonical 44-byte header of a 16-bit stereo PCM file with `frames` frames.
void wav_header(uint8_t* h, uint32_t rate, uint64_t frames) {
    const uint64_t data = frames * out_block;
    // The cap keeps the sum for the RIFF size from wrapping past 32 bits. For 48000 frames the
    // data size is 192000 and the RIFF size 192036.
    const uint32_t data32 = data > UINT32_MAX - wav_header_bytes ? UINT32_MAX - wav_header_bytes : static_cast<uint32_t>(data);
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, data32 + riff_bytes_before_data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, fmt_pcm_bytes);
    put16(h + 20, format_pcm);
    put16(h + 22, out_channels);
    put32(h + 24, rate);
    put32(h + 28, rate * out_block);
    put16(h + 32, out_block);
    put16(h + 34, out_bits);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data32);
}

}  // namespace

bool parse_wav(const uint8_t* data, size_t size, Pcm& out, std::string& error) {
    out = Pcm{};
    const uint64_t file_size = size;
    if (!data || file_size < riff_header_bytes) return fail(error, "too short for a WAV file (%llu bytes)", file_size);
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE file");
    // Summed in 64 bits, since a size field near 0xFFFFFFFF plus 8 would wrap in 32. Bytes after
    // the RIFF end are ignored.
    const uint64_t riff_end = chunk_header_bytes + static_cast<uint64_t>(le32(data + 4));
    if (riff_end > file_size)
        return fail(error, "truncated: the RIFF header promises %llu bytes, the file has %llu", riff_end, file_size);
    // A size field of 0 to 3 would put the end before `at`, and the unsigned subtraction in the
    // loop below would wrap.
    if (riff_end < riff_header_bytes) return fail(error, "the RIFF header claims %llu bytes, less than its own", riff_end - chunk_header_bytes);

    const uint8_t* fmt = nullptr;
    const uint8_t* samples = nullptr;
    uint64_t samples_bytes = 0;
    uint64_t at = riff_header_bytes;
    // `at` stays at or below riff_end, so the subtraction cannot wrap. A tail of fewer than 8
    // bytes cannot hold a chunk header and ends the walk.
    while (riff_end - at >= chunk_header_bytes) {
        const uint8_t* chunk = data + at;
        const uint64_t chunk_size = le32(chunk + 4);
        const uint64_t body = at + chunk_header_bytes;
        if (chunk_size > riff_end - body)
            return fail(error, "chunk at byte %llu claims %llu bytes, only %llu remain", at, chunk_size, riff_end - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (fmt) return fail(error, "second fmt chunk at byte %llu", at);
            if (chunk_size < fmt_pcm_bytes)
                return fail(error, "fmt chunk at byte %llu is %llu bytes, needs %llu", at, chunk_size, fmt_pcm_bytes);
            fmt = data + body;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // An empty data chunk still sets the pointer, so it counts as found and is refused
            // later for holding no samples.
            if (samples) return fail(error, "second data chunk at byte %llu", at);
            samples = data + body;
            samples_bytes = chunk_size;
        }
        // Chunks are padded to an even size; the last pad byte may be missing.
        const uint64_t next = body + chunk_size + (chunk_size & 1);
        at = next < riff_end ? next : riff_end;
    }
    if (!fmt) return fail(error, "no fmt chunk");
    if (!samples) return fail(error, "no data chunk");

    // Read after the walk, so the fmt and data chunks may come in either order. Bytes of the fmt
    // chunk beyond the first 16 are ignored.
    const uint16_t format = le16(fmt);
    const uint16_t channels = le16(fmt + 2);
    const uint32_t rate = le32(fmt + 4);
    const uint16_t block = le16(fmt + 12);
    const uint16_t bits = le16(fmt + 14);
    if (format != format_pcm) return fail(error, "format %llu is not PCM (1)", format);
    if (channels != 1 && channels != 2) return fail(error, "%llu channels; only mono and stereo are played", channels);
    if (bits != 8 && bits != 16) return fail(error, "%llu bits a sample; only 8 and 16 are played", bits);
    if (rate == 0 || rate > max_rate) return fail(error, "sample rate %llu is outside 1 to %llu", rate, max_rate);
    const uint32_t bytes_per_sample = bits / 8u;
    if (block != channels * bytes_per_sample)
        return fail(error, "block size %llu does not match %llu channels of %llu bits", block, channels, bits);
    // The checks above leave a block size of at least 1, so the division is defined. A partial
    // last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    const uint64_t frames = samples_bytes / block;
    if (frames == 0) return fail(error, "the data chunk holds no samples");

    out.rate = rate;
    out.channels = channels;
    // No more samples than bytes in the data chunk, which lies within `size`: the count fits a size_t.
    out.samples.resize(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const uint8_t* p = samples + i * bytes_per_sample;
        // The 8-bit values 0, 128 and 255 become -32768, 0 and 32512. The 16-bit path goes through
        // le16 because the data need not be aligned for int16_t.
        out.samples[i] = bits == 8 ? static_cast<int16_t>((p[0] - unsigned_8_bit_centre) * (1 << shift_8_to_16_bit))
                                   : static_cast<int16_t>(le16(p));
    }
    return true;
}

bool read_wav_file(const std::string& path, Pcm& out, std::string& error) {
    out = Pcm{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes;
    bool too_big = false;
    uint8_t buf[1 << 14];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so the buffer stays within the limit without knowing the file's
        // length beforehand.
        if (bytes.size() + n > max_wav_file_bytes) {
            too_big = true;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    // fread returns 0 both at the end of the file and on an error. The flag tells them apart and
    // has to be read before fclose.
    const bool read_failed = std::ferror(f) != 0;
    std::fclose(f);
    if (too_big) fail(error, "larger than %llu bytes", max_wav_file_bytes);
    else if (read_failed) fail(error, "read error");
    else if (parse_wav(bytes.data(), bytes.size(), out, error)) return true;
    error = path + ": " + error;
    return false;
}

bool open_wav_out(WavOut& out, const std::string& path, uint32_t rate, std::string& error) {
    out = WavOut{};
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        error = path + ": cannot write the file";
        return false;
    }
    out.path = path;
    out.rate = rate;
    uint8_t header[wav_header_bytes];
    wav_header(header, rate, 0);
    out.failed = std::fwrite(header, 1, sizeof header, out.file) != sizeof header;
    return true;
}

void write_wav_out(WavOut& out, const int16_t* stereo, size_t frames) {
    if (!out.file || out.failed) return;
    // A block that would pass the limit is refused whole, and the flags make later writes return
    // at once.
    if (out.frames + frames > max_wav_out_frames) {
        out.failed = out.too_long = true;
        return;
    }
    uint8_t buf[4096];
    size_t fill = 0;
    for (size_t i = 0; i < frames * out_channels; ++i) {
        put16(buf + fill, static_cast<uint16_t>(stereo[i]));
        fill += 2;
        // Flushes when the buffer is full or the last sample is in. 1500 stereo frames make 6000
        // bytes, written as 4096 and then 1904.
        if (fill == sizeof buf || i + 1 == frames * out_channels) {
            if (std::fwrite(buf, 1, fill, out.file) != fill) out.failed = true;
            fill = 0;
        }
    }
    out.frames += frames;
}

bool close_wav_out(WavOut& out, std::string& error) {
    if (!out.file) return true;
    uint8_t header[wav_header_bytes];
    wav_header(header, out.rate, out.frames);
    if (std::fseek(out.file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, out.file) != sizeof header)
        out.failed = true;
    // fclose flushes what is still buffered, so a full disk may show up here first.
    if (std::fclose(out.file) != 0) out.failed = true;
    out.file = nullptr;
    if (out.failed)
        error = out.path + (out.too_long ? ": the sound is longer than a WAV file holds" : ": writing the audio failed (disk full?)");
    return !out.failed;
}

}  // namespace host::sound
