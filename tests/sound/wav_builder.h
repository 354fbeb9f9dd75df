// Builds WAV images byte by byte, so tests can make good and broken files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}

// A chunk with its id, the size it claims and its body.
inline Bytes chunk(const char id[4], const Bytes& body, int64_t claimed_size = -1) {
    Bytes b(id, id + 4);
    put32(b, claimed_size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed_size));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
    return b;
}

inline Bytes fmt_body(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, int block = -1) {
    Bytes b;
    const uint16_t align = block < 0 ? static_cast<uint16_t>(channels * bits / 8) : static_cast<uint16_t>(block);
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return b;
}

inline Bytes samples16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    return b;
}

// RIFF/WAVE around the given chunks; riff_size < 0 claims the true size.
inline Bytes riff(std::initializer_list<Bytes> chunks, int64_t riff_size = -1) {
    Bytes body;
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b = {'R', 'I', 'F', 'F'};
    put32(b, riff_size < 0 ? static_cast<uint32_t>(body.size() + 4) : static_cast<uint32_t>(riff_size));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A plain 16-bit mono file.
inline Bytes mono16(uint32_t rate, const std::vector<int16_t>& s) {
    Bytes data;
    for (int16_t v : s) put16(data, static_cast<uint16_t>(v));
    return riff({chunk("fmt ", fmt_body(1, 1, rate, 16)), chunk("data", data)});
}

}  // namespace sound_test
