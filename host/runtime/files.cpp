#include "host/runtime/files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/runtime/panel_config.h"

namespace host {

std::string read_input_file(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw LoadError(path, 0, "no such file");
    if (std::filesystem::is_directory(status)) throw LoadError(path, 0, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path, 0, "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(path, 0, "cannot read the file");
    return text.str();
}

bool PngHeader::too_large() const {
    return width <= 0 || height <= 0 || width > max_bitmap_side || height > max_bitmap_side ||
           int64_t{width} * height > max_bitmap_pixels;
}

PngHeader read_png_header(const std::string& path) {
    constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t header_bytes = 24;   // signature, chunk length and type, width, height
    unsigned char b[header_bytes] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(b), header_bytes) || std::memcmp(b, signature, sizeof signature) != 0 ||
        std::memcmp(b + 12, "IHDR", 4) != 0)
        return {};
    auto be32 = [&](size_t at) {
        const uint32_t v = (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
        return static_cast<int32_t>(v);
    };
    return {be32(16), be32(20), true};
}

std::string quoted(const std::string& text) {
    constexpr size_t longest = 80;   // characters of the text shown before it is cut
    std::string out = "\"";
    size_t shown = 0;
    for (const char c : text) {
        if (shown++ == longest) {
            out += "\"... (" + std::to_string(text.size()) + " bytes)";
            return out;
        }
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace host
