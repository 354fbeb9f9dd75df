#include "host/runtime/files.h"

#include <cstdio>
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
    // An empty file sets the fail bit on text, not the bad bit on in, so it comes back as an empty
    // string.
    text << in.rdbuf();
    if (in.bad()) throw LoadError(path, 0, "cannot read the file");
    return text.str();
}

bool bitmap_too_large(int32_t width, int32_t height) {
    // The product is taken in 64 bits: 8192 by 2048 meets the pixel limit exactly and passes, 8192
    // by 2049 does not.
    return width <= 0 || height <= 0 || width > max_bitmap_side || height > max_bitmap_side ||
           int64_t{width} * height > max_bitmap_pixels;
}

std::string quoted(const std::string& text) {
    constexpr size_t longest = 80;   // characters of the text shown before it is cut
    std::string out = "\"";
    size_t shown = 0;
    for (const char c : text) {
        // Counts input bytes, so a text of exactly 80 is shown whole and the 81st byte triggers
        // the cut.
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
