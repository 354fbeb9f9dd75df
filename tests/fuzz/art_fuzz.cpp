// Feeds arbitrary bytes to the art reader as the host reads a bitmap: from a
// file, header first. Whatever it accepts lies within the size bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/render/render.h"
#include "host/runtime/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/art_fuzz_" + std::to_string(getpid()) + ".png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    host::Image image;
    std::string error;
    if (host::read_png(path, image, error)) {
        if (image.width <= 0 || image.height <= 0 || image.width > host::max_bitmap_side ||
            image.height > host::max_bitmap_side ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
